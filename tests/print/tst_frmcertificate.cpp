/*
 * Drives the calibration report window as a user would: it fills it from a sample sheet, types,
 * clicks and scrolls, then reads back geometry, texts and results. Tests that need a window build
 * their own, so none depends on what another left behind. Controls are looked up by object name,
 * which makes those names part of what is tested. Expected sizes are written in twips and turned
 * into pixels before they are compared. The tests of columns, scrolling and captions fill the
 * window, show it and only then measure.
 */
#include "CertificateSample.h"

#include "platform/ControlPlace.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "print/CertificateText.h"
#include "print/PrintMessages.h"
#include "print/frmCertificate.h"
#include "support/FixedBorder.h"
#include "support/TestMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using certificatesample::GasCaptions;
using certificatesample::kFourGases;
using Widths = std::array<int, 4>;
// The columns of a QTest table hold meta types, so both types are declared here. Widths needs its
// alias: the comma in std::array<int, 4> would split the macro's single argument in two.
Q_DECLARE_METATYPE(GasCaptions)
Q_DECLARE_METATYPE(Widths)

namespace {} // namespace

class TestFrmCertificate : public QObject
{
    Q_OBJECT

private slots:
    void controlsAndCaptions();
    void captionsFitTheirPlaces_data();
    void captionsFitTheirPlaces();
    void textsTakeTheirLimit();
    void gasColumnWidths_data();
    void gasColumnWidths();
    void windowLaysOutItsGasColumns();
    void alignmentOfTheTexts();
    void fitsTheScreen();
    void lowScreenScrollsToTheBottom();
    void borderIsFixedAsItFirstShows_data();
    void borderIsFixedAsItFirstShows();
    void printAndClose();
    void textThatWouldNotPrintWholeIsRefused_data();
    void textThatWouldNotPrintWholeIsRefused();
    void contentIsWhatTheWindowShows();

private:
    // Finds a control by name anywhere below the window. A QVERIFY cannot stand here, because it
    // returns without a value, so a missing control ends the whole run with its name rather than
    // handing the caller a null pointer.
    template <typename T>
    static T *control(const QWidget &window, const QString &name)
    {
        T *found = window.findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
};

void TestFrmCertificate::controlsAndCaptions()
{
    frmCertificate window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Calibration Report"));
    QCOMPARE(window.CertificatePrint(), 0);
    QCOMPARE(control<QGroupBox>(window, "fraAlign")->title(), QStringLiteral("Align"));
    QCOMPARE(control<QRadioButton>(window, "optLeft")->text(), QStringLiteral("Left"));
    QVERIFY(control<QRadioButton>(window, "optLeft")->isChecked());
    QCOMPARE(control<QRadioButton>(window, "optCenter")->text(), QStringLiteral("Center"));
    QCOMPARE(control<QPushButton>(window, "cmdPrint")->text(), QStringLiteral("Print"));
    QCOMPARE(control<QPushButton>(window, "cmdClose")->text(), QStringLiteral("Close"));
    // The place in the list is the index in the control's name: "REPORT NUMBER" stands at 3, so
    // Label2_3 must show it. A caption added here also changes the count in
    // captionsFitTheirPlaces_data.
    const QStringList blocks{"ISSUE DATE",
                             "LABORATORY NAME",
                             "LABORATORY ADDRESS",
                             "REPORT NUMBER",
                             "GAS DETECTOR DATA",
                             "STANDARD OR REGULATION USED",
                             "TRACEABILITY",
                             "CALIBRATION RESULT",
                             "ENVIRONMENTAL CONDITIONS",
                             "OBSERVATIONS",
                             "EXECUTOR"};
    for (int k = 0; k < blocks.size(); ++k)
        QCOMPARE(control<QLabel>(window, QStringLiteral("Label2_%1").arg(k))->text(), blocks.at(k));
    const QStringList detector{"Serial", "Manufacturer", "Model", "Station ID", "User ID"};
    for (int k = 0; k < detector.size(); ++k)
        QCOMPARE(control<QLabel>(window, QStringLiteral("Label3_%1").arg(k))->text(), detector.at(k));
    const QStringList results{
        "GAS", "Range", "Gas concentration", "Reading before calibration", "Reading after calibration", "Result"};
    for (int k = 0; k < results.size(); ++k)
        QCOMPARE(control<QLabel>(window, QStringLiteral("Label4_%1").arg(k))->text(), results.at(k));
    for (const char *name : {"lblDate_val", "lblNumber_val", "lblSerial_val", "lblManu_val", "lblModel_val",
                             "lblStation_val", "lblUser_val", "pic1", "pic2", "VScroll1"})
        QVERIFY2(window.findChild<QWidget *>(QLatin1String(name)), name);
    for (const char *cell : {"Gas", "GasRange", "GasCons", "GasBefore", "GasAfter", "Result"}) {
        QVERIFY(window.findChild<QFrame *>(QStringLiteral("piclbl") + QLatin1String(cell)));
        for (int c = 0; c < 5; ++c) {
            QVERIFY(window.findChild<QFrame *>(QStringLiteral("pic%1_%2").arg(QLatin1String(cell)).arg(c)));
            QVERIFY(window.findChild<QLabel *>(QStringLiteral("lbl%1_%2").arg(QLatin1String(cell)).arg(c)));
        }
    }
    QCOMPARE(control<QTextEdit>(window, "txtOBSERV")->font().family(), QStringLiteral("IPAPGothic"));
}

// Checks each text control against its limit, for text set at once and for keys typed. QLineEdit
// has a maxLength to read; QTextEdit has none, so its limit shows only in what the box keeps.
void TestFrmCertificate::textsTakeTheirLimit()
{
    frmCertificate window;
    const QString tooLong(400, QLatin1Char('x'));
    for (const certificate::TextField &field : certificate::TextFields()) {
        if (field.control == QLatin1String("txtEXEC")) {
            auto *box = control<QLineEdit>(window, field.control);
            QCOMPARE(box->maxLength(), 26);
            box->setText(tooLong);
            QCOMPARE(box->text().size(), 26);
            continue;
        }
        auto *box = control<QTextEdit>(window, field.control);
        box->setPlainText(tooLong);
        QCOMPARE(box->toPlainText().size(), field.maxLength);
        // The box is full now. Two keys typed in front of its text must not make it longer; only
        // the length is compared, not which characters stay.
        box->setFocus();
        box->moveCursor(QTextCursor::Start);
        QTest::keyClicks(box, QStringLiteral("yz"));
        QCOMPARE(box->toPlainText().size(), field.maxLength);
    }
    // The loop above measures boxes against the table; this pins the table itself. The limits
    // stand in the order of TextFields(), so a field added or moved there has to be entered here.
    const QList<int> limits{116, 116, 116, 174, 174, 291, 26};
    for (std::size_t k = 0; k < certificate::kTexts; ++k)
        QCOMPARE(certificate::TextFields().at(k).maxLength, limits.at(int(k)));
}

// Widths are in twips and add up to 4844 in every row. A blank column just before one of the two
// CO-H2 gases shrinks to 606 so that the gas can have 1816, and the fourth column takes what the
// first three leave.
void TestFrmCertificate::gasColumnWidths_data()
{
    QTest::addColumn<GasCaptions>("gases");
    QTest::addColumn<Widths>("widths");
    QTest::newRow("four ordinary gases") << kFourGases << Widths{1211, 1211, 1211, 1211};
    QTest::newRow("CO_CO-H2 after an empty column")
        << GasCaptions{"", "CO_CO-H2(ppm)", "O2(vol%)", "CH4(%LEL)", ""} << Widths{606, 1816, 1211, 1211};
    // CH4 is no blank column, yet it gets 606: 4844 - 1211 - 1211 - 1816 = 606 is all that is
    // left.
    QTest::newRow("H2_CO-H2 in column 2")
        << GasCaptions{"CO(ppm)", "O2(vol%)", "H2_CO-H2(ppm)", "CH4(%LEL)", ""} << Widths{1211, 1211, 1816, 606};
    // A caption of spaces counts as blank.
    QTest::newRow("blank column before CO_CO-H2")
        << GasCaptions{"CO(ppm)", "  ", "CO_CO-H2(ppm)", "", ""} << Widths{1211, 606, 1816, 1211};
    // With no blank column in front of either wide gas nothing is narrowed, and the rest is 4844 -
    // 1816 - 1816 - 1211 = 1.
    QTest::newRow("both in the first columns")
        << GasCaptions{"H2_CO-H2(ppm)", "CO_CO-H2(ppm)", "", "", ""} << Widths{1816, 1816, 1211, 1};
    // A blank column keeps its full width when the gas after it is an ordinary one.
    QTest::newRow("empty column before an ordinary gas")
        << GasCaptions{"", "CO(ppm)", "", "", ""} << Widths{1211, 1211, 1211, 1211};
}

void TestFrmCertificate::gasColumnWidths()
{
    QFETCH(GasCaptions, gases);
    QFETCH(Widths, widths);
    const Widths actual = frmCertificate::GasColumnWidths(gases);
    QCOMPARE(actual, widths);
    QCOMPARE(actual[0] + actual[1] + actual[2] + actual[3], 4844);
}

void TestFrmCertificate::windowLaysOutItsGasColumns()
{
    frmCertificate window;
    // The fifth gas has a name, so the checks at the end show that its column stays hidden even
    // when filled.
    window.Fill(certificatesample::sheet({"", "CO_CO-H2(ppm)", "O2(vol%)", "CH4(%LEL)", "FIFTH"}));
    window.show();
    const Widths widths{606, 1816, 1211, 1211};
    // Each column starts where the one before ends: 4830, 5436, 7252 and 8463 twips. The sum is
    // kept in twips and converted afresh for each column, so rounding to pixels does not add up.
    int left = 4830;
    for (int c = 0; c < 4; ++c) {
        for (const char *cell : {"Gas", "Result"}) {
            const QFrame *panel = control<QFrame>(window, QStringLiteral("pic%1_%2").arg(QLatin1String(cell)).arg(c));
            QCOMPARE(panel->x(), twips::toPixelsX(left));
            QCOMPARE(panel->width(), twips::toPixelsX(widths[c]));
            QCOMPARE(control<QLabel>(window, QStringLiteral("lbl%1_%2").arg(QLatin1String(cell)).arg(c))->width(),
                     twips::toPixelsX(widths[c] - 240));
            QVERIFY(panel->isVisible());
        }
        left += widths[c];
    }
    if (qEnvironmentVariableIsSet("KVDORIN_KEEP_PDF"))
        window.grab().save(qEnvironmentVariable("KVDORIN_KEEP_PDF") + QStringLiteral("/certificate-window.png"));
    QVERIFY(control<QFrame>(window, "picGas_4")->isHidden());
    QVERIFY(control<QFrame>(window, "picResult_4")->isHidden());
}

void TestFrmCertificate::alignmentOfTheTexts()
{
    frmCertificate window;
    window.Fill(certificatesample::sheet(kFourGases));
    // Reads the alignment of every text field, in the order of TextFields(). A QTextEdit keeps it
    // in its document's default option, a QLineEdit in itself; the mask drops the vertical bits,
    // which would spoil the comparison.
    const auto alignments = [&window] {
        QList<Qt::Alignment> found;
        for (const certificate::TextField &field : certificate::TextFields()) {
            if (auto *box = window.findChild<QTextEdit *>(field.control))
                found << (box->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask);
            else
                found << (control<QLineEdit>(window, field.control)->alignment() & Qt::AlignHorizontal_Mask);
        }
        return found;
    };
    const Qt::Alignment dateAlignment = control<QLabel>(window, "lblDate_val")->alignment();
    // Center comes first because Left is checked from the start: a click on Left here would change
    // nothing and prove nothing.
    control<QRadioButton>(window, "optCenter")->click();
    QCOMPARE(alignments(), QList<Qt::Alignment>(7, Qt::AlignHCenter));
    QVERIFY(!window.Content().alignLeft);
    control<QRadioButton>(window, "optLeft")->click();
    QCOMPARE(alignments(), QList<Qt::Alignment>(7, Qt::AlignLeft));
    QVERIFY(window.Content().alignLeft);
    QCOMPARE(control<QLabel>(window, "lblDate_val")->alignment(), dateAlignment);
}

void TestFrmCertificate::fitsTheScreen()
{
    // The second argument is the height in pixels the window may take. With 5000 it keeps its full
    // size, and there is nothing to scroll. At 96 dots per inch a pixel is 15 twips, so its 10680
    // twips of height are 712 pixels.
    frmCertificate window(nullptr, 5000);
    window.show();
    QCOMPARE(window.height(), twips::toPixelsY(10680));
    QCOMPARE(window.width(), twips::toPixelsX(10170));
    QVERIFY(!control<QScrollBar>(window, "VScroll1")->isEnabled());
}

void TestFrmCertificate::lowScreenScrollsToTheBottom()
{
    frmCertificate window(nullptr, 400);
    window.Fill(certificatesample::sheet(kFourGases));
    window.show();
    QVERIFY(window.height() <= 400);
    auto *scroll = control<QScrollBar>(window, "VScroll1");
    QVERIFY(scroll->isEnabled());
    QCOMPARE(scroll->x() + scroll->width(), window.width());
    // The bottom edge in the window's coordinates, so the result follows the scrolling and has to
    // be asked for again after each move.
    const auto bottomOf = [&window](const char *name) {
        const QWidget *box = control<QWidget>(window, QLatin1String(name));
        return box->mapTo(&window, QPoint(0, box->height())).y();
    };
    QVERIFY(bottomOf("txtEXEC") > window.height());
    scroll->setValue(scroll->maximum());
    QVERIFY(bottomOf("txtEXEC") <= window.height());
    QVERIFY(bottomOf("txtOBSERV") <= window.height());
    // The end of the scroll range must not overshoot either: at most 200 twips stay empty under
    // the executor's box.
    QVERIFY(bottomOf("txtEXEC") >= window.height() - twips::toPixelsY(200));
    scroll->setValue(0);
    QCOMPARE(control<QWidget>(window, "pic2")->y(), 0);
}

void TestFrmCertificate::borderIsFixedAsItFirstShows_data()
{
    QTest::addColumn<int>("workAreaHeight");
    QTest::newRow("a screen that holds it") << 5000;
    QTest::newRow("a low screen, where it scrolls") << 400;
}

// The window's border is fixed, on a screen that holds it and on one where it scrolls, by the time
// the window system first maps it: a window manager reads its least and largest size there.
void TestFrmCertificate::borderIsFixedAsItFirstShows()
{
    QFETCH(int, workAreaHeight);
    frmCertificate window(nullptr, workAreaHeight);
    // Must be made before show(), since it observes the first showing.
    const BorderAtFirstShow atFirstShow(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both checks give an empty string when the border is fixed, so a failure prints what was not.
    // The second asks again after the window is exposed, in case the border changed on the way.
    QCOMPARE(atFirstShow.notFixed(), QString());
    QCOMPARE(borderNotFixed(window), QString());
}

// Print answers -1 with Accepted, Close answers 0 with Rejected, and the close box answers 0
// without any button. Play runs its steps in order and returns the answer.
void TestFrmCertificate::printAndClose()
{
    {
        frmCertificate window;
        window.Fill(certificatesample::sheet(kFourGases));
        QCOMPARE(window.Play({{"press", "cmdPrint"}}), -1);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.Content().texts.at(certificate::LaboName), QStringLiteral("Lab One")); // still readable
    }
    {
        frmCertificate window;
        QCOMPARE(window.Play({{"txtLABO_NAME", "typed"}, {"press", "cmdClose"}}), 0);
        QCOMPARE(window.result(), int(QDialog::Rejected));
    }
    {
        frmCertificate window;
        window.show();
        window.close(); // the close box
        QCOMPARE(window.CertificatePrint(), 0);
    }
}

// Each row gives the control, the text typed and the caption the refusal must name. The texts of
// single characters are 5 to 11 characters long, far below the limits of their boxes, so it is the
// number of lines that gets them refused.
void TestFrmCertificate::textThatWouldNotPrintWholeIsRefused_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("block");
    QTest::newRow("laboratory name of three lines") << "txtLABO_NAME"
                                                    << "a\nb\nc"
                                                    << "LABORATORY NAME";
    QTest::newRow("address of 116 characters in three lines")
        << "txtLABO_ADR" << QString(59, 'x') + "\n" + QString(50, 'y') + "\nz"
        << "LABORATORY ADDRESS";
    QTest::newRow("standard of three lines") << "txtSTD"
                                             << "1\n2\n3"
                                             << "STANDARD OR REGULATION USED";
    QTest::newRow("traceability of four lines") << "txtTRACE"
                                                << "1\n2\n3\n4"
                                                << "TRACEABILITY";
    // Two lines only, but of 100 and 70 characters: wide lines are refused as well as many short
    // ones.
    QTest::newRow("environment") << "txtENV" << QString(100, 'x') + "\n" + QString(70, 'y')
                                 << "ENVIRONMENTAL CONDITIONS";
    QTest::newRow("observations of six lines") << "txtOBSERV"
                                               << "1\n2\n3\n4\n5\n6"
                                               << "OBSERVATIONS";
}

void TestFrmCertificate::textThatWouldNotPrintWholeIsRefused()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, block);
    dialogs::Script script;
    frmCertificate window;
    window.Fill(certificatesample::sheet(kFourGases));
    QCOMPARE(window.Play({{control, text}, {"press", "cmdPrint"}}), 0);
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(script.messages().at(0).text, printmessages::TextTooLong(block));
    QVERIFY(script.messages().at(0).text.contains(block));
    QVERIFY(window.result() != QDialog::Accepted);

    // Shortened, it prints.
    QCOMPARE(window.Play({{control, QStringLiteral("short")}, {"press", "cmdPrint"}}), -1);
    QCOMPARE(script.messages().size(), 1);
}

void TestFrmCertificate::contentIsWhatTheWindowShows()
{
    frmCertificate window;
    const certificate::Sheet sheet = certificatesample::sheet(kFourGases);
    window.Fill(sheet);
    window.SetNumber(QStringLiteral("id-9"));
    window.Play({{"txtEXEC", "O'Neil"}, {"optCenter", true}});
    const certificate::Sheet shown = window.Content();
    QCOMPARE(shown.number, QStringLiteral("id-9"));
    QCOMPARE(shown.issueDate, sheet.issueDate);
    QCOMPARE(shown.serial, sheet.serial);
    QCOMPARE(shown.maker, sheet.maker);
    QCOMPARE(shown.model, sheet.model);
    QCOMPARE(shown.station, sheet.station);
    QCOMPARE(shown.user, sheet.user);
    // Four gases, the columns the window shows; the fifth is left out of the comparison.
    for (std::size_t k = 0; k < 4; ++k) {
        QCOMPARE(shown.gases.at(k).gas, sheet.gases.at(k).gas);
        QCOMPARE(shown.gases.at(k).after, sheet.gases.at(k).after);
        QCOMPARE(shown.gases.at(k).result, sheet.gases.at(k).result);
    }
    certificate::Texts texts = sheet.texts;
    texts[certificate::Executor] = QStringLiteral("O'Neil");
    QCOMPARE(shown.texts, texts);
    QVERIFY(!shown.alignLeft);
}

void TestFrmCertificate::captionsFitTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::newRow("block captions") << "Label2" << 11;
    QTest::newRow("detector rows") << "Label3" << 5;
    QTest::newRow("result rows") << "Label4" << 6;
}

// Every caption is shown whole inside its label, on one line or wrapped onto two, in a smaller
// size where it must be ("Reading before calibration").
void TestFrmCertificate::captionsFitTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    frmCertificate window;
    window.Fill(certificatesample::sheet());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int k = 0; k < count; ++k) {
        const QLabel *caption = control<QLabel>(window, QStringLiteral("%1_%2").arg(name).arg(k));
        const QRect place = caption->contentsRect();
        const QFontMetrics metrics(caption->font());
        // The text is measured with the label's own alignment and wrapping; without the wrap flag
        // a caption of two lines would be measured as one long line and fail.
        const int flags = int(caption->alignment()) | (caption->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect shown = metrics.boundingRect(place, flags, caption->text());
        QVERIFY2(shown.width() <= place.width() && shown.height() <= place.height(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                                .arg(caption->text())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(place.width())
                                .arg(place.height())));
    }
}

KV_TEST_MAIN(TestFrmCertificate)
#include "tst_frmcertificate.moc"
