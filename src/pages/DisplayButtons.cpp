/*
 * Formats a font as a button caption, and stores and reads a button's colour through its palette's
 * Button role.
 */
#include "pages/DisplayButtons.h"

#include "platform/wincolor.h"

#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QWidget>

namespace displaybuttons {

QString FontCaption(const QFont &font)
{
    QLocale locale;
    // Together with the 'g' format this gives "9" rather than "9.0", and no thousands separators.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return font.family() + QLatin1Char('(') + locale.toString(font.pointSizeF(), 'g', 6) + QLatin1Char(')');
}

void SetBackColor(QWidget *button, quint32 colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, wincolor::toQColor(colour));
    button->setPalette(palette);
}

quint32 BackColor(const QWidget *button)
{
    return wincolor::fromQColor(button->palette().color(QPalette::Button));
}

} // namespace displaybuttons
