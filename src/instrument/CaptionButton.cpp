/*
 * Draws the button and its caption in two steps, so that the caption can be split and shrunk while
 * the style draws the rest. Lines and font are worked out anew at each paint, and the button's own
 * text and font are not changed.
 */
#include "instrument/CaptionButton.h"

#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr double kSmallestPointSize = 6.0;
constexpr double kPointSizeStep = 0.5;

// The button's font, made smaller where the caption's lines do not fit the area.
QFont fittingFont(QFont font, const QRect &area, const QString &caption)
{
    const auto fits = [&area, &caption](const QFont &candidate) {
        const QRect needed = QFontMetrics(candidate).boundingRect(area, Qt::AlignCenter, caption);
        return needed.width() <= area.width() && needed.height() <= area.height();
    };
    // A 9 point font is tried at 8.5, 8 and so on down to 6, which is used even if it does not
    // fit.
    while (!fits(font) && font.pointSizeF() - kPointSizeStep >= kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - kPointSizeStep);
    return font;
}

} // namespace

QString CaptionButton::shownCaption(const QString &caption)
{
    static const QRegularExpression blankRun(QStringLiteral(" {2,}"));
    // Trimming first keeps blanks at the ends from making empty lines.
    return caption.trimmed().replace(blankRun, QStringLiteral("\n"));
}

void CaptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without this the style would draw the caption as well.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QString caption = shownCaption(text());
    // A font sized in pixels reports -1 here and is not shrunk.
    if (font().pointSizeF() > 0)
        painter.setFont(fittingFont(font(), area, caption));
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
}
