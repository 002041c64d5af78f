#pragma once

#include "platform/ScreenPanels.h"

class QSize;
class QWidget;

// The screen rule: every window of the program (a window or dialog of its own or of the dialog
// seam, not a popup) stays, frame and all, within the part of its screen that windows may take, so
// that its title bar and its scroll bars are in view; what does not fit it then scrolls
// (place::MakeScrollingClient). The rule acts where the program or the screen puts a window: when
// the window opens and when the window manager frames it, when the program resizes or moves it (a
// relayout at another display font among them) or gives it a least size, and when the window comes
// onto another screen or its screen changes. There a window whose frame lies outside that part is
// made no larger (its least size with it) and moved in. What the window manager does is its own:
// maximising, restoring, minimising, full screen and the user's moves and resizes; restoring gives
// back the size and place from before. A least size lowered for a small screen is given back as far
// as the screen allows, once it allows more.
//
// A window shown maximised or full screen, or asked to be and not shown so yet, takes the size the
// window system gives it: the rule neither moves nor resizes it, and a size or place the program
// gives it meanwhile is not given (it is that of its normal state, which restoring gives back). Its
// state is the one its native window holds as much as the widget's: a move or resize of the
// program's own takes the widget out of a maximised state (the toolkit's way) where the window
// system keeps it so. Under Wayland a maximised window of another size than the compositor gave
// it is a protocol error that ends the program.
//
// Where the window system does not tell what its panels take of a screen (Wayland: the toolkit
// reports the whole output as available, and the compositor places the windows), the rule keeps a
// reserve for them, and a window that would reach into it is fitted by the window system instead:
// it is shown maximised, and the window system gives it what its panels leave. While the window
// system sizes such a window (maximised or full screen, or asked to be), its least size goes, so
// that it never holds the window larger than the panels leave.
//
// The rule also places a dialog that the program does not place itself, as it shows: centred on
// the window it stands over, frame on frame (platform/DialogPlace.h).
namespace place {

// The panels as the application's window system tells them: untold under Wayland.
Panels PanelsOfTheWindowSystem();

// How long the window manager's restore of a window goes on after the last place it gave it: the
// rule takes the restored window as settled once none came for so long.
inline constexpr int kWindowManagerDoneMs = 250;

// Makes every window of the application follow the rule from now on, with the panels told or
// untold: the program's start installs it (shell/main.cpp), as does the start of every test program
// that shows windows. A second call changes only what the rule takes of the panels.
void InstallScreenRule(Panels panels = PanelsOfTheWindowSystem());

// Centres a window, borders and caption included, on the part of its screen that windows may take.
// This place and the sizes below are not given to a window shown that the window system sizes
// (maximised or full screen, or asked to be). A window not shown yet takes them, and keeps them for
// its normal state when its state is asked after them (asked before, the move or resize takes the
// widget out of it).
void CentreOnScreen(QWidget *window);

// Gives a window the outer size (borders and caption included) `outer`, in pixels, never larger
// than the part of its screen that windows may take. A window that is not framed yet (not shown, or
// shown before the window manager framed it) has its frame taken as nothing: the rule gives it the
// outer size again once its frame is known, unless it was given another size meanwhile.
void SetOuterSizeWithinScreen(QWidget *window, const QSize &outer);
// Gives a window the outer size `outer`, never larger than the part of its screen that windows
// may take, and centres it there; again once its frame is known, as above.
void CentreWithinScreen(QWidget *window, const QSize &outer);
// Gives a window the inside `inside` (pixels) with its frame around it, the whole never larger than
// the part of its screen that windows may take.
void SetInsideWithinScreen(QWidget *window, const QSize &inside);
// Makes `least` (pixels) the size below which a window's inside cannot be made, as far as the part
// of its screen that windows may take leaves room for it inside the window's frame; the rule keeps
// it so as the frame becomes known and the screen changes.
void SetLeastSizeWithinScreen(QWidget *window, const QSize &least);
// Gives a window of fixed border the inside `inside` (pixels), as large as what it shows: it can be
// made neither smaller nor larger, so that the window manager neither maximises it nor lets the user
// resize it (openbox still draws its maximise button, which then does nothing). A screen too small
// for it makes it smaller, as the rule makes any window, and its border stays fixed at that size
// (what it shows then scrolls, place::MakeScrollingClient); back on a larger screen it is given its
// size again as far as the screen allows.
void SetFixedInsideWithinScreen(QWidget *window, const QSize &inside);

} // namespace place
