#include "platform/ControlPlace.h"

#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace place {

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
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void SetOuterSize(QWidget *window, const QSize &outer)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(std::max(0, outer.width() - frame.width()), std::max(0, outer.height() - frame.height()));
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
