#pragma once

class QSize;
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

// Every window of the program (a window or dialog of its own or of the dialog seam, not a popup)
// stays, frame and all, within the part of its screen that windows may take: when it shows, when
// its size or state changes (a relayout at another display font among them), and when the window
// manager frames it or it moves onto another screen, it is made no larger than that part (its least
// size with it) and moved in where it stands out, so that its title bar and its scroll bars are in
// view. What does not fit it then scrolls (place::MakeScrollingClient). Every program that links
// this unit follows the rule from the start of its application; a move the user makes within the
// screen stands.

// Centres a window, borders and caption included, on the part of its screen that windows may take.
void CentreOnScreen(QWidget *window);

// Gives a window the outer size (borders and caption included) `outer`, in pixels, never larger
// than the part of its screen that windows may take. A window that is not framed yet (not shown, or
// shown before the window manager framed it) has its frame taken as nothing: it is given the outer
// size again once its frame is known.
void SetOuterSizeWithinScreen(QWidget *window, const QSize &outer);
// Gives a window the outer size `outer`, never larger than the part of its screen that windows
// may take, and centres it there. A window manager tells a window's borders only once it has put
// the window on the screen; until then they count as none, so the window is sized and centred
// again as soon as they are known .
void CentreWithinScreen(QWidget *window, const QSize &outer);
// Gives a window the inside `inside` (pixels) with its frame around it, the whole never larger than
// the part of its screen that windows may take.
void SetInsideWithinScreen(QWidget *window, const QSize &inside);
// Makes `least` (pixels) the size below which a window's inside cannot be made, as far as the part
// of its screen that windows may take leaves room for it inside the window's frame (as far as the
// frame is known: the rule above lowers it once the frame is known).
void SetLeastSizeWithinScreen(QWidget *window, const QSize &least);

} // namespace place
