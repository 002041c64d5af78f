#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

QSize frameSize(const QWidget *window)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    // A frame smaller than the window itself is one the window system read before the window
    // manager had framed the window (of the frame window it had not sized yet): none is known.
    return frame.width() < 0 || frame.height() < 0 ? QSize(0, 0) : frame;
}

QMargins frameMargins(const QWidget *window)
{
    if (frameSize(window).isNull())
        return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace windowframe
