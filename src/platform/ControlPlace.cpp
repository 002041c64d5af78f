#include "platform/ControlPlace.h"

#include "platform/twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace place {

namespace {

// The part of a window's screen that windows may take (the screen less its panels), of the
// primary screen while the window has none yet; empty without any screen.
QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize frameSize(const QWidget *window)
{
    return window->frameGeometry().size() - window->size();
}

// Shown in its normal state: neither minimised, maximised nor full screen, which the window system
// places itself.
bool shownNormal(const QWidget *window)
{
    constexpr Qt::WindowStates notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    return window->isVisible() && !(window->windowState() & notNormal);
}

// The window shows in its normal state with a frame around it: the size its frame adds is known.
bool framed(const QWidget *window)
{
    return shownNormal(window) && !frameSize(window).isNull();
}

void resizeToOuter(QWidget *window, const QSize &outer)
{
    const QSize frame = frameSize(window);
    window->resize(std::max(0, outer.width() - frame.width()), std::max(0, outer.height() - frame.height()));
}

enum class Centring { Keep, Centre };

QSize withinScreen(const QWidget *window, const QSize &outer)
{
    const QRect area = availableArea(window);
    return area.isEmpty() ? outer : outer.boundedTo(area.size());
}

// The size a window is to have: its outer size, or its inside with the frame around it; never
// larger than the part of its screen that windows may take.
struct WantedSize
{
    QSize size;
    bool inside = false;

    QSize outer(const QWidget *window) const { return withinScreen(window, inside ? size + frameSize(window) : size); }
};

void placeOuter(QWidget *window, const WantedSize &wanted, Centring centring)
{
    resizeToOuter(window, wanted.outer(window));
    if (centring == Centring::Centre)
        CentreOnScreen(window);
}

// The windows the rule below keeps on the screen: the program's windows and dialogs (popups,
// tool tips and the splash window place themselves).
bool keptOnScreen(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

// A shown window, frame and all, within the part of its screen that windows may take: no larger
// (nor held larger by its least size) and moved in where it stands out.
void keepWithinScreen(QWidget *window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    const QSize frame = frameSize(window);
    const QSize room = (area.size() - frame).expandedTo(QSize(0, 0));
    const QSize least = window->minimumSize();
    if (least.boundedTo(room) != least)
        window->setMinimumSize(least.boundedTo(room));
    const QSize size = window->size().boundedTo(room);
    if (size != window->size())
        window->resize(size);
    const QSize outer = size + frame;
    const QPoint at = window->pos();
    const QPoint within(std::clamp(at.x(), area.left(), area.left() + area.width() - outer.width()),
                        std::clamp(at.y(), area.top(), area.top() + area.height() - outer.height()));
    if (within != at)
        window->move(within);
}

const QString kKeeperName = QStringLiteral("place_windowKeeper");

// What keeps one window on its screen, once the event that changed its place is over (a resize
// inside it would be reported inside it): after it shows, each time its size or state changes, and
// when it moves with another frame (the window manager framing it) or onto another screen. A move
// the user makes on the same screen is the user's.
//
// A window's frame is known only once the window shows with it, and a window manager frames a
// window after it is shown: an outer size given before is taken as the client size until then.
// The keeper gives the window its outer size (and its centred place) again as soon as its frame is
// known, once, unless the window was given another size meanwhile.
class WindowKeeper : public QObject
{
public:
    static WindowKeeper &of(QWidget *window)
    {
        auto *keeper =
            static_cast<WindowKeeper *>(window->findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly));
        return keeper ? *keeper : *new WindowKeeper(window);
    }

    // `given` is the size the window was given for `wanted` while its frame was unknown.
    void keepOuter(const WantedSize &wanted, Centring centring, const QSize &given)
    {
        m_wanted = wanted;
        m_centring = centring;
        m_given = given;
    }

    void notice(QEvent::Type type)
    {
        const bool elsewhere =
            type == QEvent::Move && (frameSize(m_window) != m_frame || availableArea(m_window) != m_area);
        if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::WindowStateChange || elsewhere)
            settleSoon();
    }

private:
    explicit WindowKeeper(QWidget *window) : QObject(window), m_window(window) { setObjectName(kKeeperName); }

    void settleSoon()
    {
        if (m_due)
            return;
        m_due = true;
        QMetaObject::invokeMethod(
            this, [this] { settle(); }, Qt::QueuedConnection);
    }

    void settle()
    {
        m_due = false;
        if (!shownNormal(m_window))
            return;
        if (m_wanted && framed(m_window)) {
            // A size given to the window meanwhile, by the program or the user, stands.
            if (m_window->size() == m_given)
                placeOuter(m_window, *m_wanted, m_centring);
            m_wanted.reset();
        }
        m_frame = frameSize(m_window);
        m_area = availableArea(m_window);
        keepWithinScreen(m_window);
    }

    QWidget *m_window;
    std::optional<WantedSize> m_wanted;
    Centring m_centring = Centring::Keep;
    QSize m_given;
    QSize m_frame;
    QRect m_area;
    bool m_due = false;
};

// Sees every window of the program change its place.
class ScreenRule : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool placeChanged =
            type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange;
        if (placeChanged && watched->isWidgetType() && keptOnScreen(static_cast<QWidget *>(watched)))
            WindowKeeper::of(static_cast<QWidget *>(watched)).notice(type);
        return false;
    }
};

// Every program that shows windows takes the rule as its application starts.
void followScreenRule()
{
    QCoreApplication::instance()->installEventFilter(new ScreenRule(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(followScreenRule)

// Gives a window its size now and, when its frame is not known yet, again once it is.
void keepOuter(QWidget *window, const WantedSize &wanted, Centring centring)
{
    placeOuter(window, wanted, centring);
    if (!window->isWindow() || window->windowFlags().testFlag(Qt::FramelessWindowHint) || framed(window))
        return;
    WindowKeeper::of(window).keepOuter(wanted, centring, window->size());
}

// The window's design scale is kept with the window; a control placed in twips is marked, so that
// a new scale finds it.
const char *const kScaleProperty = "place_designScale";
const char *const kPlacedProperty = "place_placed";

void markPlaced(QWidget *control)
{
    control->setProperty(kPlacedProperty, true);
}

int scaled(int pixels, double ratio)
{
    return int(std::lround(pixels * ratio));
}

} // namespace

double DesignScale(const QWidget *control)
{
    const QVariant scale = control->window()->property(kScaleProperty);
    return scale.isValid() ? scale.toDouble() : 1.0;
}

void SetDesignScale(QWidget *window, double scale)
{
    const double ratio = scale / DesignScale(window);
    window->setProperty(kScaleProperty, scale);
    if (ratio == 1.0)
        return;
    // Every new place is worked out before any is given: a control that lays out its children as
    // it is resized must not see them half converted.
    QList<QPair<QWidget *, QRect>> places;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() != window || !control->property(kPlacedProperty).toBool())
            continue;
        const QRect at = control->geometry();
        places.append({control, QRect(scaled(at.x(), ratio), scaled(at.y(), ratio), scaled(at.width(), ratio),
                                      scaled(at.height(), ratio))});
    }
    for (const auto &[control, at] : places)
        control->setGeometry(at);
}

int ToPixelsX(const QWidget *control, double value)
{
    return twips::toPixelsX(value * DesignScale(control));
}
int ToPixelsY(const QWidget *control, double value)
{
    return twips::toPixelsY(value * DesignScale(control));
}
int FromPixelsX(const QWidget *control, int pixels)
{
    return int(std::lround(pixels * twips::perPixelX() / DesignScale(control)));
}
int FromPixelsY(const QWidget *control, int pixels)
{
    return int(std::lround(pixels * twips::perPixelY() / DesignScale(control)));
}

int Left(const QWidget *control)
{
    return FromPixelsX(control, control->x());
}
int Top(const QWidget *control)
{
    return FromPixelsY(control, control->y());
}
int Width(const QWidget *control)
{
    return FromPixelsX(control, control->width());
}
int Height(const QWidget *control)
{
    return FromPixelsY(control, control->height());
}

void Move(QWidget *control, double left, double top, double width, double height)
{
    markPlaced(control);
    control->setGeometry(ToPixelsX(control, left), ToPixelsY(control, top), std::max(0, ToPixelsX(control, width)),
                         std::max(0, ToPixelsY(control, height)));
}

void Move(QWidget *control, double left, double top)
{
    markPlaced(control);
    control->move(ToPixelsX(control, left), ToPixelsY(control, top));
}

void GrowToText(QWidget *control)
{
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

void MoveAfter(QWidget *control, double left, double top, const QWidget *previous, double gap)
{
    GrowToText(control);
    if (previous && !previous->isHidden())
        left = std::max(left, double(Left(previous) + Width(previous)) + gap);
    Move(control, left, top);
}

void CentreOnScreen(QWidget *window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void SetOuterSizeWithinScreen(QWidget *window, const QSize &outer)
{
    keepOuter(window, {outer, false}, Centring::Keep);
}

void CentreWithinScreen(QWidget *window, const QSize &outer)
{
    keepOuter(window, {outer, false}, Centring::Centre);
}

void SetInsideWithinScreen(QWidget *window, const QSize &inside)
{
    keepOuter(window, {inside, true}, Centring::Keep);
}

void SetLeastSizeWithinScreen(QWidget *window, const QSize &least)
{
    const QRect area = availableArea(window);
    window->setMinimumSize(area.isEmpty() ? least : least.boundedTo(area.size() - frameSize(window)));
}

} // namespace place
