/*
 * Converts between twips and pixels at the primary screen's logical dpi, asked for on each call;
 * without a GUI application or a screen, 96 dpi gives 1440 / 96 = 15 twips a pixel.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace twips {

namespace {
QScreen *screen()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}
} // namespace

double dpiX()
{
    QScreen *s = screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    QScreen *s = screen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

double perPixelX()
{
    return kPerInch / dpiX();
}
double perPixelY()
{
    return kPerInch / dpiY();
}

int toPixelsX(double value)
{
    return int(std::lround(value / perPixelX()));
}
int toPixelsY(double value)
{
    return int(std::lround(value / perPixelY()));
}
int fromPixelsX(int pixels)
{
    return int(std::lround(pixels * perPixelX()));
}
int fromPixelsY(int pixels)
{
    return int(std::lround(pixels * perPixelY()));
}

QRect toPixels(double left, double top, double width, double height)
{
    // The size is rounded by itself: at 15 twips a pixel, left 100 and width 100 give 7 and 7,
    // though 200 twips alone round to 13.
    return QRect(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

} // namespace twips
