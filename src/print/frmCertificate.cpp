/*
 * Builds a modal window that shows one calibration report as a scaled form, lets the user edit its
 * texts and alignment, and hands the result on for storing. The constructor creates and places the
 * controls and then sizes the window, so Fill can load a sheet into them afterwards. From then on
 * the controls themselves hold the report: Content reads a sheet back from them, and Print passes
 * that sheet to the store step before the window closes. Column widths and font sizes are worked
 * out again from the captions whenever the sheet is filled or the window is resized.
 */
#include "print/frmCertificate.h"

#include "platform/ControlPlace.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "print/CaptionFit.h"
#include "print/CertificateText.h"
#include "print/PrintMessages.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>

#include <cmath>
#include <vector>

using namespace certificate;

namespace {

// The design, in twips.
constexpr int kClientHeight = 10680;
constexpr int kOuterWidth = 10170;
constexpr int kContentWidth = 11000;
constexpr int kContentHeight = 10650;
constexpr int kScrollWidth = 360;
constexpr int kSmallStep = 300;
constexpr int kLargeStep = 3000;
constexpr int kCaptionWidth = 2415;
constexpr int kValueLeft = 2415;
constexpr int kValueWidth = 7260;
constexpr int kRowHeight = 375;
constexpr int kResultTop = 5805;
// Two caption columns come before the gas cells: 2 * 2415 = 4830. This has to change together with
// kCaptionWidth.
constexpr int kGasLeft = 4830;
constexpr int kGasWidth = 1215;
constexpr int kCellLabelLeft = 120;
constexpr int kCellLabelTop = 60;
constexpr int kCaptionLabelTop = 15;  // a row caption takes the height of its cell, for two lines
constexpr int kCellLabelMargin = 240; // the cell's width less its label's
constexpr double kTextPoints = 11.25;
const QString kTextFace = QStringLiteral("IPAPGothic");

// Top and height of the rows of Label2.
struct Row
{
    int top;
    int height;
};
// The rows adjoin: each top is the top before it plus that row's height, as in 480 + 375 = 855. A
// changed height therefore shifts every row below it. Row 4 is 1875 high because it holds five
// detector lines of 375, and row 7 starts at kResultTop.
constexpr std::array<Row, 11> kRows{{{480, 375},
                                     {855, 615},
                                     {1470, 615},
                                     {2085, 375},
                                     {2460, 1875},
                                     {4335, 615},
                                     {4950, 855},
                                     {5805, 2235},
                                     {8040, 855},
                                     {8895, 1335},
                                     {10230, 375}}};

// The rows of the seven texts: the row of Label2 that each lies in.
constexpr std::array<std::size_t, kTexts> kTextRows{1, 2, 5, 6, 8, 9, 10};

const std::array<QString, 6> kCellNames{QStringLiteral("Gas"),      QStringLiteral("GasRange"),
                                        QStringLiteral("GasCons"),  QStringLiteral("GasBefore"),
                                        QStringLiteral("GasAfter"), QStringLiteral("Result")};

QString indexed(const QString &name, std::size_t index)
{
    return name + QLatin1Char('_') + QString::number(index);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, Qt::Alignment alignment)
{
    auto *control = new QLabel(text, parent);
    control->setObjectName(name);
    control->setAlignment(alignment);
    return control;
}

QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    return frame;
}

int halfEven(double value)
{
    return int(std::nearbyint(value));
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A multi-line text box that takes at most `maxLength` characters: what goes beyond is cut off.
void limitLength(QTextEdit *box, int maxLength)
{
    // characterCount() also counts the closing paragraph mark, hence the minus one. The cut is
    // made at the end of the text, so typing into the middle of a full box pushes out its last
    // characters. Removing them raises textChanged again; that nested call finds the length within
    // the limit and returns.
    QObject::connect(box, &QTextEdit::textChanged, box, [box, maxLength] {
        if (box->document()->characterCount() - 1 <= maxLength)
            return;
        QTextCursor cursor(box->document());
        cursor.setPosition(maxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

} // namespace

frmCertificate::frmCertificate(QWidget *parent, int workAreaHeight)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_workAreaHeight(workAreaHeight)
{
    setObjectName(QStringLiteral("frmCertificate"));
    setWindowTitle(QStringLiteral("Calibration Report"));
    setModal(true);
    // The sizing step reads pic2 and VScroll1, so the controls must exist first.
    build();
    arrangeScrolling();
}

frmCertificate::~frmCertificate() = default;

void frmCertificate::build()
{
    pic1 = new QWidget(this);
    pic1->setObjectName(QStringLiteral("pic1"));
    pic2 = new QWidget(pic1);
    pic2->setObjectName(QStringLiteral("pic2"));
    place::Move(pic1, 0, 0, 11415, kContentHeight);
    place::Move(pic2, 0, 0, kContentWidth, kContentHeight);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // The scroll value is in pixels. pic2 is a child of pic1 and is clipped by it, so moving pic2
    // up by the value brings the lower part of the report into view.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) { pic2->move(0, -value); });

    fraAlign = new QGroupBox(QStringLiteral("Align"), pic2);
    fraAlign->setObjectName(QStringLiteral("fraAlign"));
    place::Move(fraAlign, 5040, 0, 2295, 495);
    optLeft = new QRadioButton(QStringLiteral("Left"), fraAlign);
    optLeft->setObjectName(QStringLiteral("optLeft"));
    optCenter = new QRadioButton(QStringLiteral("Center"), fraAlign);
    optCenter->setObjectName(QStringLiteral("optCenter"));
    place::Move(optLeft, 120, 180, 900, 255);
    place::Move(optCenter, 1140, 180, 1035, 255);
    optLeft->setChecked(true);
    // The options are tied to clicked, which setChecked does not raise. Code that checks an option
    // by setChecked, as Fill does, has to call setAlignment itself, whereas click() in Play
    // applies it.
    connect(optLeft, &QRadioButton::clicked, this, [this] { setAlignment(Qt::AlignLeft); });
    connect(optCenter, &QRadioButton::clicked, this, [this] { setAlignment(Qt::AlignHCenter); });

    cmdPrint = new QPushButton(QStringLiteral("Print"), pic2);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    place::Move(cmdPrint, 7440, 110, 1215, 375);
    cmdClose = new QPushButton(QStringLiteral("Close"), pic2);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    place::Move(cmdClose, 8760, 110, 855, 375);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCertificate::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCertificate::cmdClose_Click);

    buildRows();
    buildResultTable();
    // Fitting measures each label's place and text, so it comes after both builders have placed
    // the captions.
    fitCaptions();
}

// Every caption in a size and on as many lines as its place holds, as the printed page sets it.
void frmCertificate::fitCaptions()
{
    std::vector<QLabel *> captions(Label2.cbegin(), Label2.cend());
    captions.insert(captions.end(), Label3.cbegin(), Label3.cend());
    captions.insert(captions.end(), Label4.cbegin(), Label4.cend());
    for (QLabel *caption : captions)
        fitToLabel(caption, caption->font());
}

// Sets a label's text in the size, from `font` down, and on the lines that its place holds.
void frmCertificate::fitToLabel(QLabel *label, const QFont &font)
{
    // The room is the contents rectangle, which leaves out the label's frame. Wrapping is switched
    // on only when the fit needs more than one line.
    const CaptionFit fit = FitCaption(label->text(), font, label->contentsRect().size(), label);
    QFont fitted = font;
    fitted.setPointSizeF(fit.points);
    label->setFont(fitted);
    label->setWordWrap(fit.lines.size() > 1);
}

void frmCertificate::buildRows()
{
    for (std::size_t k = 0; k < Label2.size(); ++k) {
        Label2[k] = label(pic2, indexed(QStringLiteral("Label2"), k), kBlockCaptions.at(k), Qt::AlignCenter);
        Label2[k]->setFrameShape(QFrame::Box);
        Label2[k]->setWordWrap(true);
        place::Move(Label2[k], 0, kRows.at(k).top, kCaptionWidth, kRows.at(k).height);
    }
    // Block 8 starts from a smaller size. fitCaptions passes each label's own font as the starting
    // size, so this has to be set before it runs.
    QFont smaller = Label2[8]->font();
    smaller.setPointSizeF(8.25);
    Label2[8]->setFont(smaller);

    lblDate_val = label(pic2, QStringLiteral("lblDate_val"), QString(), Qt::AlignCenter);
    lblNumber_val = label(pic2, QStringLiteral("lblNumber_val"), QString(), Qt::AlignCenter);
    for (QLabel *value : {lblDate_val, lblNumber_val}) {
        const Row &row = kRows.at(value == lblDate_val ? 0 : 3);
        value->setFrameShape(QFrame::Box);
        place::Move(value, kValueLeft, row.top, kValueWidth, row.height);
    }

    const std::array<QString, 5> detectorNames{QStringLiteral("lblSerial_val"), QStringLiteral("lblManu_val"),
                                               QStringLiteral("lblModel_val"), QStringLiteral("lblStation_val"),
                                               QStringLiteral("lblUser_val")};
    for (std::size_t k = 0; k < Label3.size(); ++k) {
        // The five detector lines divide row 4: they start at 2460 and step by 375, so the last
        // one runs from 3960 to 4335, where row 5 begins.
        const int top = kRows.at(4).top + int(k) * kRowHeight;
        Label3[k] = label(pic2, indexed(QStringLiteral("Label3"), k), kDetectorCaptions.at(k),
                          Qt::AlignLeft | Qt::AlignVCenter);
        Label3[k]->setFrameShape(QFrame::Box);
        place::Move(Label3[k], kValueLeft, top, 1455, kRowHeight);
        detectorValues[k] = label(pic2, detectorNames.at(k), QString(), Qt::AlignLeft | Qt::AlignVCenter);
        detectorValues[k]->setFrameShape(QFrame::Box);
        place::Move(detectorValues[k], 3870, top, 5800, kRowHeight);
    }

    QFont textFont(kTextFace);
    textFont.setPointSizeF(kTextPoints);
    // One text fewer than kTexts gets a multi-line box. The Executor text has a single-line edit
    // instead, which is why textBox, textOf and setTextOf treat that index apart and use the
    // others directly as an index into multiLineTexts.
    for (std::size_t k = 0; k < multiLineTexts.size(); ++k) {
        const TextField &field = TextFields().at(k);
        auto *box = new QTextEdit(pic2);
        box->setObjectName(field.control);
        // Pasted text loses its formatting, in keeping with textOf, which reads the box as plain
        // text.
        box->setAcceptRichText(false);
        box->setFont(textFont);
        limitLength(box, field.maxLength);
        const Row &row = kRows.at(kTextRows.at(k));
        place::Move(box, kValueLeft, row.top, kValueWidth, k == LaboAddress ? 645 : row.height);
        multiLineTexts[k] = box;
    }
    txtEXEC = new QLineEdit(pic2);
    txtEXEC->setObjectName(TextFields().at(Executor).control);
    txtEXEC->setFont(textFont);
    txtEXEC->setMaxLength(TextFields().at(Executor).maxLength);
    // The edit ends at 6420 + 3255 = 9675, the same right edge as the value column (2415 + 7260).
    place::Move(txtEXEC, 6420, kRows.at(10).top, 3255, kRowHeight);
}

void frmCertificate::buildResultTable()
{
    for (std::size_t r = 0; r < cellPanels.size(); ++r) {
        const int top = kResultTop + int(r) * kRowHeight;
        rowCaptionPanels[r] = panel(pic2, QStringLiteral("piclbl") + kCellNames.at(r));
        place::Move(rowCaptionPanels[r], kCaptionWidth, top, kCaptionWidth, kRowHeight);
        // Row 0 holds the heading of the table and is centred; the other captions start at the
        // left.
        Label4[r] = label(rowCaptionPanels[r], indexed(QStringLiteral("Label4"), r), kResultCaptions.at(r),
                          r == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        place::Move(Label4[r], kCellLabelLeft, kCaptionLabelTop, kCaptionWidth - kCellLabelMargin,
                    kRowHeight - 2 * kCaptionLabelTop);
        // The equal widths are only a starting point. arrangeGasColumns sets the first four
        // columns again from their gas captions, while the fifth keeps this place.
        for (std::size_t c = 0; c < kGasColumns; ++c) {
            cellPanels[r][c] = panel(pic2, indexed(QStringLiteral("pic") + kCellNames.at(r), c));
            place::Move(cellPanels[r][c], kGasLeft + kGasWidth * int(c), top, kGasWidth, kRowHeight);
            cellLabels[r][c] = label(cellPanels[r][c], indexed(QStringLiteral("lbl") + kCellNames.at(r), c), QString(),
                                     Qt::AlignLeft | Qt::AlignVCenter);
            place::Move(cellLabels[r][c], kCellLabelLeft, kCellLabelTop, 975, 255);
        }
    }
}

// The window keeps its designed height when the work area holds it, with the scroll bar
// disabled; otherwise it takes the work area's height and the scroll bar reaches the content's
// bottom.
void frmCertificate::arrangeScrolling()
{
    // As an example, at 15 twips to the pixel the design is 712 pixels high and the content 710. A
    // work area of 600 with no frame gives a window of 600 and a scroll range of 0 to 110; one of
    // 1000 gives 712, no overflow and a disabled bar.
    const int designedHeight = twips::toPixelsY(kClientHeight);
    int workArea = m_workAreaHeight;
    if (workArea < 0) {
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        // Without a screen to ask, the designed height stands in for the work area.
        workArea = screen ? screen->availableGeometry().height() : designedHeight;
    }
    const int frameHeight = std::max(0, frameGeometry().height() - geometry().height());
    const int height = std::min(designedHeight, workArea - frameHeight);
    const int width = twips::toPixelsX(kOuterWidth) - std::max(0, frameGeometry().width() - geometry().width());
    setFixedSize(width, height);
    const int overflow = std::max(0, pic2->height() - height);
    VScroll1->setRange(0, overflow);
    VScroll1->setSingleStep(twips::toPixelsY(kSmallStep));
    VScroll1->setPageStep(twips::toPixelsY(kLargeStep));
    VScroll1->setEnabled(overflow > 0);
}

void frmCertificate::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int scrollWidth = twips::toPixelsX(kScrollWidth);
    VScroll1->setGeometry(width() - scrollWidth, 0, scrollWidth, height());
    pic1->setGeometry(0, 0, width() - scrollWidth, height());
    // The content keeps its full height and its scrolled position; only its width follows the
    // window. Placing it at 0 here would leave it out of step with the scroll bar.
    pic2->setGeometry(0, -VScroll1->value(), width() - scrollWidth, pic2->height());
    arrangeGasColumns();
}

std::array<int, 4> frmCertificate::GasColumnWidths(const std::array<QString, kGasColumns> &gases)
{
    const auto contains = [&gases](std::size_t c, const char *name) {
        return gases.at(c).contains(QLatin1String(name));
    };
    // The room is 7260 - 2415 = 4845 twips, so a quarter is 1211.25, rounded to 1211.
    const int base = halfEven((kValueWidth - kCaptionWidth) / 4.0);
    std::array<int, 4> widths{};
    int sum = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        int width = base;
        // The last column takes what is left, so the four widths add up to 4 * 1211 = 4844
        // whatever was rounded before. With the captions empty, "CO_CO-H2", "O2" and "H2S" the
        // widths are 606, 1816, 1211 and 1211. This branch also comes first so that the look at
        // column c + 1 below is made for columns 0 to 2 only.
        if (c == widths.size() - 1)
            width = 4 * base - sum;
        else if (contains(c, "H2_CO-H2") || contains(c, "CO_CO-H2"))
            width = halfEven(1.5 * base);
        else if (isBlank(gases.at(c)) && contains(c + 1, "CO_CO-H2"))
            width = halfEven(0.5 * base);
        widths[c] = width;
        sum += width;
    }
    return widths;
}

// Reads the captions from row 0 of the table, so the labels must hold the current gases before
// this runs.
void frmCertificate::arrangeGasColumns()
{
    std::array<QString, kGasColumns> gases;
    for (std::size_t c = 0; c < kGasColumns; ++c)
        gases[c] = cellLabels[0][c]->text();
    const std::array<int, 4> widths = GasColumnWidths(gases);
    int sum = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        // isHidden() tells whether the column was hidden explicitly, so the test also works before
        // the window is shown. A hidden column takes no room, and the next one moves up to its
        // place.
        if (cellPanels[0][c]->isHidden())
            continue;
        for (std::size_t r = 0; r < cellPanels.size(); ++r) {
            place::Move(cellPanels[r][c], kGasLeft + sum, kResultTop + int(r) * kRowHeight, widths[c], kRowHeight);
            place::Move(cellLabels[r][c], kCellLabelLeft, kCellLabelTop, widths[c] - kCellLabelMargin, 255);
            // Fitting starts from the panel's font, not the label's. The label's font may already
            // have been reduced by an earlier fit, and starting from it would keep the text small
            // after the column became wider or the text shorter.
            fitToLabel(cellLabels[r][c], cellPanels[r][c]->font());
        }
        sum += widths[c];
    }
}

void frmCertificate::setAlignment(Qt::Alignment alignment)
{
    for (QTextEdit *box : multiLineTexts) {
        // The document's default option applies to paragraphs without an alignment of their own,
        // and the merged block format to those already in the box. Both are needed, because a
        // paragraph's own alignment overrides the default.
        QTextOption option = box->document()->defaultTextOption();
        option.setAlignment(alignment);
        box->document()->setDefaultTextOption(option);
        QTextCursor all(box->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(alignment);
        all.mergeBlockFormat(format);
    }
    // The line edit takes horizontal and vertical alignment as one value, so the vertical centring
    // has to be given again.
    txtEXEC->setAlignment(alignment | Qt::AlignVCenter);
}

QWidget *frmCertificate::textBox(std::size_t text) const
{
    // The cast gives both branches a common type; pointers to the two edit classes do not convert
    // to each other.
    return text == Executor ? static_cast<QWidget *>(txtEXEC) : multiLineTexts.at(text);
}

QString frmCertificate::textOf(std::size_t text) const
{
    return text == Executor ? txtEXEC->text() : multiLineTexts.at(text)->toPlainText();
}

// Text set from code is held to the same length limits as typed text: the edit's maximum length
// and the handler from limitLength both cut it.
void frmCertificate::setTextOf(std::size_t text, const QString &value)
{
    if (text == Executor)
        txtEXEC->setText(value);
    else
        multiLineTexts.at(text)->setPlainText(value);
}

void frmCertificate::Fill(const Sheet &sheet)
{
    lblDate_val->setText(sheet.issueDate);
    lblNumber_val->setText(sheet.number);
    const std::array<const QString *, 5> detector{&sheet.serial, &sheet.maker, &sheet.model, &sheet.station,
                                                  &sheet.user};
    for (std::size_t k = 0; k < detector.size(); ++k)
        detectorValues[k]->setText(*detector.at(k));
    for (std::size_t c = 0; c < kGasColumns; ++c) {
        const GasColumn &gas = sheet.gases.at(c);
        // The order of these pointers is the row order of the table. Content lists the same fields
        // in the same order, and the two must change together or values would come back in the
        // wrong fields.
        const std::array<const QString *, 6> cells{&gas.gas,    &gas.range, &gas.concentration,
                                                   &gas.before, &gas.after, &gas.result};
        for (std::size_t r = 0; r < cells.size(); ++r) {
            cellLabels[r][c]->setText(*cells.at(r));
            cellPanels[r][c]->setHidden(c == kPrintedGasColumns);
        }
    }
    for (std::size_t k = 0; k < kTexts; ++k)
        setTextOf(k, sheet.texts.at(k));
    (sheet.alignLeft ? optLeft : optCenter)->setChecked(true);
    // Aligning comes after the texts are set, so that it reaches the paragraphs they have just
    // created.
    setAlignment(sheet.alignLeft ? Qt::AlignLeft : Qt::AlignHCenter);
    // The widths depend on the captions and on which columns are hidden, so this follows the loop
    // that sets both.
    arrangeGasColumns();
}

// The label is the only place where the window keeps the number: Content reads it from there, so a
// number set here is the one the store step receives.
void frmCertificate::SetNumber(const QString &number)
{
    lblNumber_val->setText(number);
}

Sheet frmCertificate::Content() const
{
    certificate::Sheet sheet;
    sheet.issueDate = lblDate_val->text();
    sheet.number = lblNumber_val->text();
    const std::array<QString *, 5> detector{&sheet.serial, &sheet.maker, &sheet.model, &sheet.station, &sheet.user};
    for (std::size_t k = 0; k < detector.size(); ++k)
        *detector.at(k) = detectorValues[k]->text();
    // The hidden column is read back as well, so its values survive the passage through the
    // window.
    for (std::size_t c = 0; c < kGasColumns; ++c) {
        GasColumn &gas = sheet.gases[c];
        const std::array<QString *, 6> cells{&gas.gas,    &gas.range, &gas.concentration,
                                             &gas.before, &gas.after, &gas.result};
        for (std::size_t r = 0; r < cells.size(); ++r)
            *cells.at(r) = cellLabels[r][c]->text();
    }
    for (std::size_t k = 0; k < kTexts; ++k)
        sheet.texts[k] = textOf(k);
    sheet.alignLeft = optLeft->isChecked();
    return sheet;
}

void frmCertificate::cmdPrint_Click()
{
    // Checks the texts in order and stops at the first one that would not print whole, putting the
    // focus in its box. Texts without a row limit are not checked. Nothing is stored until all of
    // them pass.
    for (std::size_t k = 0; k < kTexts; ++k) {
        const TextField &field = TextFields().at(k);
        if (field.rows && !PrintsWhole(textOf(k), *field.rows)) {
            dialogs::messageBox(printmessages::TextTooLong(kBlockCaptions.at(field.block)), dialogs::Buttons::Ok,
                                dialogs::Icon::Exclamation, windowTitle(), this);
            textBox(k)->setFocus();
            return;
        }
    }
    // With no store step set, Print goes straight on. With one set, a false result leaves the
    // window open and the print result unchanged.
    if (m_store && !m_store(Content()))
        return;
    m_certificatePrint = -1;
    accept();
}

void frmCertificate::cmdClose_Click()
{
    reject();
}

// Esc and the title bar's close button arrive here too, not just Close, so each of these ways of
// leaving gives 0.
void frmCertificate::reject()
{
    m_certificatePrint = 0;
    QDialog::reject();
}

qint16 frmCertificate::Play(const QVariantMap &answer)
{
    // An answer that leaves the window neither way leaves it as not printed.
    m_certificatePrint = 0;
    // The texts are typed before the button is pressed, since Print checks and stores what the
    // boxes hold at that moment. A text that the answer does not name stays as it is.
    for (std::size_t k = 0; k < kTexts; ++k) {
        const QString &control = TextFields().at(k).control;
        if (answer.contains(control))
            setTextOf(k, answer.value(control).toString());
    }
    for (QRadioButton *option : {optLeft, optCenter})
        if (answer.value(option->objectName()).toBool())
            option->click();
    const QString press = answer.value(QStringLiteral("press")).toString();
    // click() runs the connected handler before it returns, so the result below already reflects
    // the press. Any other value of "press" leaves the window as it is and returns 0.
    if (press == cmdPrint->objectName())
        cmdPrint->click();
    else if (press == cmdClose->objectName())
        cmdClose->click();
    return m_certificatePrint;
}
