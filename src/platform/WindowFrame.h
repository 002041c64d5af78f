#pragma once

#include "platform/ScreenPanels.h"

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// What the window system tells of a window's frame and of the part of its screen that windows may
// take, read alike by the screen rule and by the dialogs' placement.
namespace windowframe {

// The states in which the window system places a window, and those in which it sizes it too.
inline constexpr Qt::WindowStates kPlacedBySystem = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
inline constexpr Qt::WindowStates kSizedBySystem = Qt::WindowMaximized | Qt::WindowFullScreen;

// The windows the screen rule keeps on the screen: the program's windows and dialogs (popups, tool
// tips and the splash window place themselves).
bool keptOnScreen(const QWidget *widget);

// The part of a window's screen that windows may take (the screen less its panels), of the primary
// screen while the window has none yet; empty without any screen.
QRect availableArea(const QWidget *window);
// The part the screen rule keeps a window in: the part that windows may take, less a reserve for
// the panels where the window system does not tell them.
QRect keptArea(const QWidget *window, place::Panels panels);

// The size the frame adds to a window; nothing before the window manager has framed it.
QSize frameSize(const QWidget *window);
// What the frame adds on each side of a window; nothing before the window manager has framed it.
QMargins frameMargins(const QWidget *window);

} // namespace windowframe
