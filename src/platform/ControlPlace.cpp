/*
 * Converts between twips and pixels under a design scale that a top-level window carries as a
 * property. Move places a control in twips and marks it; SetDesignScale later finds the window's
 * marked controls and rescales their pixel places. The reading functions divide the scale out
 * again, so callers work in the same twips at any scale.
 */
#include "platform/ControlPlace.h"

#include "platform/twips.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace place {

namespace {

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
    // A window that was never given a scale counts as 1.
    return scale.isValid() ? scale.toDouble() : 1.0;
}

void SetDesignScale(QWidget *window, double scale)
{
    // The old scale must be read before the new one is stored. Going from 1.0 to 1.25 gives a
    // ratio of 1.25, and a control at x 100 moves to 125.
    const double ratio = scale / DesignScale(window);
    window->setProperty(kScaleProperty, scale);
    if (ratio == 1.0)
        return;
    // Every new place is worked out before any is given: a control that lays out its children as
    // it is resized must not see them half converted.
    QList<QPair<QWidget *, QRect>> places;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // findChildren also goes into child windows such as dialogs, which have a scale of their
        // own; unmarked controls were not placed in twips and are left alone.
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
    // With 15 twips to a pixel and a scale of 1.25, 50 pixels give 600 twips, which ToPixelsX
    // turns back into 50.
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
    // Grown first, so that the width is final when a further control is placed after this one.
    GrowToText(control);
    // A hidden predecessor takes up no room. With a visible one at 360, 975 wide, and a gap of 60,
    // a left of 1200 becomes 1395.
    if (previous && !previous->isHidden())
        left = std::max(left, double(Left(previous) + Width(previous)) + gap);
    Move(control, left, top);
}

} // namespace place
