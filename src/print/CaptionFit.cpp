#include "print/CaptionFit.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

namespace certificate {

namespace {

constexpr double kStep = 0.25;
constexpr double kSmallestPoints = 5;

// The caption on two lines, the first holding as many words as fit the width; nothing when it
// has no blank or its second line is too wide.
std::optional<QStringList> twoLines(const QString &caption, const QFontMetricsF &metrics, double width)
{
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype first = 0;
    while (first < words.size() && metrics.horizontalAdvance(words.mid(0, first + 1).join(QLatin1Char(' '))) <= width)
        ++first;
    if (first == 0 || first == words.size())
        return std::nullopt;
    const QString rest = words.mid(first).join(QLatin1Char(' '));
    if (metrics.horizontalAdvance(rest) > width)
        return std::nullopt;
    return QStringList{words.mid(0, first).join(QLatin1Char(' ')), rest};
}

} // namespace

CaptionFit FitCaption(const QString &caption, const QFont &font, const QSizeF &strip, const QPaintDevice *device)
{
    QFont sized = font;
    double points = font.pointSizeF();
    for (;; points -= kStep) {
        sized.setPointSizeF(points);
        const QFontMetricsF metrics(sized, device);
        if (metrics.horizontalAdvance(caption) <= strip.width())
            return {{caption}, points};
        if (2 * metrics.height() <= strip.height()) {
            if (std::optional<QStringList> lines = twoLines(caption, metrics, strip.width()))
                return {*lines, points};
        }
        if (points - kStep < kSmallestPoints)
            return {{caption}, points};
    }
}

} // namespace certificate
