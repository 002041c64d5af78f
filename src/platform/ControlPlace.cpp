#include "platform/ControlPlace.h"

#include "platform/twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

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

// The window shows in its normal state with a frame around it: the size its frame adds is known.
bool framed(const QWidget *window)
{
    constexpr Qt::WindowStates notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    return window->isVisible() && !(window->windowState() & notNormal) && !frameSize(window).isNull();
}

void resizeToOuter(QWidget *window, const QSize &outer)
{
    const QSize frame = frameSize(window);
    window->resize(std::max(0, outer.width() - frame.width()), std::max(0, outer.height() - frame.height()));
}

enum class Centring { Keep, Centre };

void placeOuter(QWidget *window, const QSize &outer, Centring centring)
{
    resizeToOuter(window, outer);
    if (centring == Centring::Centre)
        CentreOnScreen(window);
}

const QString kKeeperName = QStringLiteral("place_outerSizeKeeper");

// A window's frame is known only once the window shows with it, and a window manager frames a
// window after it is shown: an outer size given before is taken as the client size until then.
// The keeper gives the window its outer size (and its centred place) again as soon as its frame is
// known, once.
class OuterSizeKeeper : public QObject
{
public:
    explicit OuterSizeKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(kKeeperName);
        window->installEventFilter(this);
    }

    // `given` is the size the window was given for `outer` while its frame was unknown.
    void keep(const QSize &outer, Centring centring, const QSize &given)
    {
        m_outer = outer;
        m_centring = centring;
        m_given = given;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool placeChanged = type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize;
        if (watched == m_window && placeChanged && !m_due && framed(m_window)) {
            m_due = true;
            // Once the event that brought the frame is over: a resize inside it would be reported
            // inside it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // A size given to the window meanwhile, by the program or the user, stands.
                    if (m_window->size() == m_given)
                        placeOuter(m_window, m_outer, m_centring);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    QSize m_outer;
    Centring m_centring = Centring::Keep;
    QSize m_given;
    bool m_due = false;
};

// Gives a window its outer size now and, when its frame is not known yet, again once it is.
void keepOuter(QWidget *window, const QSize &outer, Centring centring)
{
    placeOuter(window, outer, centring);
    if (!window->isWindow() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    auto *keeper =
        static_cast<OuterSizeKeeper *>(window->findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly));
    if (!keeper) {
        if (framed(window))
            return;
        keeper = new OuterSizeKeeper(window);
    }
    keeper->keep(outer, centring, window->size());
}

QSize withinScreen(const QWidget *window, const QSize &outer)
{
    const QRect area = availableArea(window);
    return area.isEmpty() ? outer : outer.boundedTo(area.size());
}

} // namespace

int Left(const QWidget *control)
{
    return twips::fromPixelsX(control->x());
}
int Top(const QWidget *control)
{
    return twips::fromPixelsY(control->y());
}
int Width(const QWidget *control)
{
    return twips::fromPixelsX(control->width());
}
int Height(const QWidget *control)
{
    return twips::fromPixelsY(control->height());
}

void Move(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(twips::toPixelsX(left), twips::toPixelsY(top), std::max(0, twips::toPixelsX(width)),
                         std::max(0, twips::toPixelsY(height)));
}

void Move(QWidget *control, double left, double top)
{
    control->move(twips::toPixelsX(left), twips::toPixelsY(top));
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

void SetOuterSize(QWidget *window, const QSize &outer)
{
    keepOuter(window, outer, Centring::Keep);
}

void SetOuterSizeWithinScreen(QWidget *window, const QSize &outer)
{
    keepOuter(window, withinScreen(window, outer), Centring::Keep);
}

void CentreWithinScreen(QWidget *window, const QSize &outer)
{
    keepOuter(window, withinScreen(window, outer), Centring::Centre);
}

void KeepMinimumOuterSize(QWidget *window, int minWidth, int minHeight)
{
    const QSize frame = frameSize(window);
    if (twips::fromPixelsX(window->frameGeometry().width()) < minWidth)
        window->resize(twips::toPixelsX(minWidth) - frame.width(), window->height());
    if (twips::fromPixelsY(window->frameGeometry().height()) < minHeight)
        window->resize(window->width(), twips::toPixelsY(minHeight) - frame.height());
}

void SetLeastSizeWithinScreen(QWidget *window, const QSize &least)
{
    const QRect area = availableArea(window);
    window->setMinimumSize(area.isEmpty() ? least : least.boundedTo(area.size() - frameSize(window)));
}

} // namespace place
