#pragma once

#include <QRect>

// Positions and sizes that the program gives in twips (1440 to the inch), converted at the
// screen's logical dpi (96 when there is no screen).
namespace twips {

inline constexpr int kPerInch = 1440;

double dpiX();
double dpiY();
// Twips per pixel, as the program's layout arithmetic uses them.
double perPixelX();
double perPixelY();

int toPixelsX(double twips);
int toPixelsY(double twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);
// A rectangle given in twips (left, top, width, height) in pixels.
QRect toPixels(double left, double top, double width, double height);

} // namespace twips
