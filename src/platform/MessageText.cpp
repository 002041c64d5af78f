#include "platform/MessageText.h"

#include "platform/ScreenRule.h"
#include "platform/WindowFrame.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

namespace messagetext {

namespace {

// The widest a line of the text is made, as the toolkit's own box wraps its text: half the part of
// the screen that windows may take, at most 500 pixels.
constexpr int kWidestLine = 500;

class MessageText final : public QTextEdit
{
public:
    MessageText(const QString &text, QMessageBox &box) : QTextEdit(&box), m_text(text), m_box(box)
    {
        setObjectName(QStringLiteral("messageText"));
        setFrameShape(QFrame::NoFrame);
        setReadOnly(true);
        const auto interaction =
            Qt::TextInteractionFlags(style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, &box));
        setTextInteractionFlags(interaction);
        // As a label takes the focus: by the keyboard only where the keyboard can select in it, so
        // that the box's buttons keep the keys.
        setFocusPolicy(interaction & Qt::TextSelectableByKeyboard ? Qt::StrongFocus
                       : interaction & Qt::TextSelectableByMouse  ? Qt::ClickFocus
                                                                  : Qt::NoFocus);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(0);
        setPlainText(text);
        // The box's own colours, as its label has them.
        viewport()->setAutoFillBackground(false);
        QPalette colours = palette();
        colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
        setPalette(colours);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        box.installEventFilter(this);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return int(std::ceil(laidOut(width - 2 * frameWidth())->size().height())) + 2 * frameWidth();
    }
    QSize sizeHint() const override { return {lineWidth(), heightForWidth(lineWidth())}; }
    // At least a line shows, however little room the screen leaves.
    QSize minimumSizeHint() const override { return {lineWidth(), fontMetrics().lineSpacing() + 2 * frameWidth()}; }

protected:
    // What is copied of the text, into the clipboard or the window system's selection, or dragged
    // out: the program's text as written between the ends of the selection, plain, a line it ends
    // with CR LF ended as the system ends a line (LF). (The document's own copy would give its
    // no-break spaces as blanks.)
    QMimeData *createMimeDataFromSelection() const override
    {
        const QTextCursor selection = textCursor();
        const qsizetype from = writtenOffset(selection.selectionStart());
        auto *copied = new QMimeData;
        copied->setText(m_text.mid(from, writtenOffset(selection.selectionEnd()) - from)
                            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return copied;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The box sized anew, framed (which moves it), or on another screen.
        if (watched == &m_box
            && (event->type() == QEvent::Resize || event->type() == QEvent::Move
                || event->type() == QEvent::ScreenChangeInternal))
            keepBoxWithinScreen();
        return QTextEdit::eventFilter(watched, event);
    }

private:
    // Where the document's `position` stands in the text as written: one character of the document
    // for each of the text's, but a line ended by CR LF, which the document ends with one.
    qsizetype writtenOffset(int position) const
    {
        qsizetype offset = 0;
        for (int passed = 0; passed < position && offset < m_text.size(); ++passed)
            offset += QStringView(m_text).sliced(offset).startsWith(u"\r\n") ? 2 : 1;
        return offset;
    }

    // The text laid out as it is shown, in lines `width` wide (-1: as it is written, unwrapped).
    std::unique_ptr<QTextDocument> laidOut(qreal width) const
    {
        auto text = std::make_unique<QTextDocument>();
        text->setDefaultFont(font());
        text->setDocumentMargin(document()->documentMargin());
        text->setDefaultTextOption(document()->defaultTextOption());
        text->setPlainText(m_text);
        text->setTextWidth(width);
        return text;
    }

    // The width of the text's widest line, no wider than a line is made.
    int lineWidth() const
    {
        const int widest = std::min(windowframe::availableArea(&m_box).width() / 2, kWidestLine);
        return std::min(int(std::ceil(laidOut(-1)->idealWidth())), widest) + 2 * frameWidth();
    }

    // Once the box is laid out, the text's height part of the box's: the text is made no taller than
    // the part of the box's screen that windows may take leaves it beside the rest of the box and its
    // frame, and scrolls beyond; the box lays itself out anew when that changes.
    void keepBoxWithinScreen()
    {
        const QRect area = windowframe::keptArea(&m_box, place::PanelsOfTheWindowSystem());
        if (area.isEmpty() || !m_box.isVisible())
            return;
        int frame = windowframe::frameSize(&m_box).height();
        // Not framed yet: as the window it stands over is framed.
        if (frame == 0 && m_box.parentWidget())
            frame = windowframe::frameSize(m_box.parentWidget()->window()).height();
        const int room = height() + area.height() - frame - m_box.height();
        const int tallest = std::max(room, minimumSizeHint().height());
        if (tallest != maximumHeight())
            setMaximumHeight(tallest);
    }

    const QString m_text;
    QMessageBox &m_box;
};

} // namespace

void ShowIn(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!label || !layout)
        return;
    auto *text = new MessageText(box.text(), box);
    delete layout->replaceWidget(label, text);
    label->hide();
}

} // namespace messagetext
