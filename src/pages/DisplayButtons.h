#pragma once

#include <QString>
#include <QtGlobal>

class QFont;
class QWidget;

// The display-option buttons of the Option page: the font button names the display font, and each
// graph colour button shows its channel's colour as its back colour.
namespace displaybuttons {

// "Arial(9)", "Arial(10.5)": the font's face and size, the size in the user's number format.
QString FontCaption(const QFont &font);
// A colour button's back colour, as a Windows colour value.
void SetBackColor(QWidget *button, quint32 colour);
quint32 BackColor(const QWidget *button);

} // namespace displaybuttons
