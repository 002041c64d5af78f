#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

class QFont;
class QPaintDevice;

// How a caption of the calibration report is set in the strip it has, the same way in the window
// and on the page: in its own size on one line when it fits; else in the largest size, down to a
// smallest one, at which it fits on one line or, broken at blanks, on two lines (each line holding
// as many words as fit, as a label wraps). A caption that fits in no size is set in the smallest.
namespace certificate {

struct CaptionFit
{
    QStringList lines;
    double points = 0;
};

// `strip` in pixels of `device`, whose resolution the font is measured at.
CaptionFit FitCaption(const QString &caption, const QFont &font, const QSizeF &strip, const QPaintDevice *device);

} // namespace certificate
