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

bool bordersKnown(const QWidget *window) { return window->frameGeometry().size() != window->size(); }

void sizeAndCentre(QWidget *window, const QSize &outer)
{
    SetOuterSizeWithinScreen(window, outer);
    CentreOnScreen(window);
}

// Sizes and centres its window again as soon as the window's borders are known, then goes; it also
// goes when the window is hidden.
class BordersWatch : public QObject
{
public:
    static constexpr const char *kName = "BordersWatch";

    BordersWatch(QWidget *window, const QSize &outer) : QObject(window), m_outer(outer)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        const QEvent::Type type = event->type();
        const bool framed = (type == QEvent::Move || type == QEvent::Resize) && bordersKnown(window);
        if (framed || type == QEvent::Hide) {
            window->removeEventFilter(this);
            deleteLater();
        }
        if (framed)
            sizeAndCentre(window, m_outer);
        return false;
    }

private:
    QSize m_outer;
};

} // namespace

int Left(const QWidget *control) { return twips::fromPixelsX(control->x()); }
int Top(const QWidget *control) { return twips::fromPixelsY(control->y()); }
int Width(const QWidget *control) { return twips::fromPixelsX(control->width()); }
int Height(const QWidget *control) { return twips::fromPixelsY(control->height()); }

void Move(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(twips::toPixelsX(left), twips::toPixelsY(top), std::max(0, twips::toPixelsX(width)),
                         std::max(0, twips::toPixelsY(height)));
}

void Move(QWidget *control, double left, double top) { control->move(twips::toPixelsX(left), twips::toPixelsY(top)); }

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
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(std::max(0, outer.width() - frame.width()), std::max(0, outer.height() - frame.height()));
}

void SetOuterSizeWithinScreen(QWidget *window, const QSize &outer)
{
    const QRect area = availableArea(window);
    SetOuterSize(window, area.isEmpty() ? outer : outer.boundedTo(area.size()));
}

void CentreWithinScreen(QWidget *window, const QSize &outer)
{
    delete window->findChild<QObject *>(QLatin1String(BordersWatch::kName), Qt::FindDirectChildrenOnly);
    sizeAndCentre(window, outer);
    if (!bordersKnown(window))
        new BordersWatch(window, outer);
}

void KeepMinimumOuterSize(QWidget *window, int minWidth, int minHeight)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    if (twips::fromPixelsX(window->frameGeometry().width()) < minWidth)
        window->resize(twips::toPixelsX(minWidth) - frame.width(), window->height());
    if (twips::fromPixelsY(window->frameGeometry().height()) < minHeight)
        window->resize(window->width(), twips::toPixelsY(minHeight) - frame.height());
}

} // namespace place
