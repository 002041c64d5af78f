/*
 * Measures a text by its widest line: "ab\nabcd" is as wide as "abcd".
 */
#include "platform/WidestTexts.h"

#include <QFontMetricsF>
#include <QStringList>

namespace widesttexts {

qreal WidestLine(const QFontMetricsF &metrics, const QString &text)
{
    if (!text.contains(QLatin1Char('\n')))
        return metrics.horizontalAdvance(text);
    // Stays 0 when every line is empty, as in "\n".
    qreal widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace widesttexts
