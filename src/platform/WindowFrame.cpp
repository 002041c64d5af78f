#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace windowframe {

namespace {

// What the window system's panels may take of a screen's width and of its height where it does not
// tell: one panel at the usual sizes (Weston's takes 32 pixels).
constexpr int kPanelReserve = 48;

} // namespace

bool keptOnScreen(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect keptArea(const QWidget *window, place::Panels panels)
{
    const QRect area = availableArea(window);
    return panels == place::Panels::Told || area.isEmpty() ? area : area.adjusted(0, 0, -kPanelReserve, -kPanelReserve);
}

QMargins frameMargins(const QWidget *window)
{
    // Asked of the window system's window each time: a widget's own frame geometry may still hold
    // the frame it read before the window manager had framed it (none), where the window system
    // knows the frame already (a dialog coming onto the screen under openbox).
    const QWindow *shown = window->windowHandle();
    const QMargins margins = shown ? shown->frameMargins() : QMargins();
    // A side of less than nothing is one the window system read before the window manager had
    // framed the window (of the frame window it had not sized yet): none is known.
    const bool known = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return known ? margins : QMargins();
}

QSize frameSize(const QWidget *window)
{
    const QMargins frame = frameMargins(window);
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

} // namespace windowframe
