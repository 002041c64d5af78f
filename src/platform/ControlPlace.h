#pragma once

class QWidget;

// A control's place and size in twips, relative to its container, as the window layouts give
// them. Reading converts the control's pixels back (so a value reads back rounded to whole
// pixels); a negative width or height is taken as 0.
//
// A window's design is converted at the screen's logical dpi times the window's design scale, 1
// unless the window was given another: so the design grows with the font the window shows as it
// grows with the screen's dpi. Every control takes the scale of its window.
namespace place {

double DesignScale(const QWidget *control);
// Gives `window` its design scale. The controls placed in it so far keep their places and sizes in
// twips: they are converted anew at the new scale.
void SetDesignScale(QWidget *window, double scale);

// Twips of the design of the window `control` lies in, in pixels, and back.
int ToPixelsX(const QWidget *control, double twips);
int ToPixelsY(const QWidget *control, double twips);
int FromPixelsX(const QWidget *control, int pixels);
int FromPixelsY(const QWidget *control, int pixels);

int Left(const QWidget *control);
int Top(const QWidget *control);
int Width(const QWidget *control);
int Height(const QWidget *control);

void Move(QWidget *control, double left, double top, double width, double height);
// Moves without changing the size.
void Move(QWidget *control, double left, double top);

// Widens a control to its size hint, so that its caption shows whole; a wider control keeps its
// width.
void GrowToText(QWidget *control);
// Moves a control to `top` and to `left`, or further right when `previous` (the control before it
// in its row, when given and not hidden) would come closer than `gap` twips to it; the control grows to its text.
void MoveAfter(QWidget *control, double left, double top, const QWidget *previous, double gap = 120);

} // namespace place
