#pragma once

// Shared by the tests of the trend graph: a graph of a known pixel size with series written from
// lists of values, and pixel reads of its picture at the twips the graph computes. Header-only.

#include "graph/uclTzkGraph.h"
#include "platform/TwipsSurface.h"
#include "platform/WallClock.h"
#include "platform/twips.h"
#include "platform/wincolor.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>

#include <memory>

namespace graphtest {

inline const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));

inline constexpr quint32 kRed = wincolor::rgb(255, 0, 0);
inline constexpr quint32 kGreen = wincolor::rgb(0, 160, 0);
inline constexpr quint32 kBlue = wincolor::rgb(0, 0, 255);
inline constexpr quint32 kWhite = wincolor::rgb(255, 255, 255);

// A graph of `width` x `height` pixels without a border, so that its picture is the whole control.
inline std::unique_ptr<uclTzkGraph> makeGraph(int width = 800, int height = 400)
{
    auto graph = std::make_unique<uclTzkGraph>();
    graph->setBorderStyle(0);
    graph->resize(width, height);
    return graph;
}

// Series s gets the values of series[s] at time points 0, 1, ... `step` seconds apart, named
// "S" + s in the colours red, green, blue and then black; SampleCount covers the longest series.
inline void fillSeries(uclTzkGraph &graph, const QList<QList<float>> &series, qint64 step = 10)
{
    static const quint32 colors[] = {kRed, kGreen, kBlue};
    graph.Clear();
    qsizetype points = 0;
    for (qsizetype s = 0; s < series.size(); ++s) {
        graph.AddSample(QStringLiteral("S%1").arg(s), s < 3 ? colors[s] : 0, QStringLiteral("ppm"),
                        QStringLiteral("#0.0"));
        points = std::max(points, series[s].size());
    }
    for (qsizetype t = 0; t < points; ++t)
        graph.setvalueX(qint32(t), kStart.addSecs(step * t));
    for (qsizetype s = 0; s < series.size(); ++s)
        for (qsizetype t = 0; t < series[s].size(); ++t)
            graph.setvalueY(qint32(s), qint32(t), series[s][t]);
    graph.setSampleCount(qint32(points));
}

inline int px(double twipsX)
{
    return int(std::nearbyint(twipsX / twips::perPixelX()));
}

inline int py(double twipsY)
{
    return int(std::nearbyint(twipsY / twips::perPixelY()));
}

inline quint32 colourAt(const QImage &image, int x, int y)
{
    return wincolor::fromQColor(image.pixelColor(x, y));
}

// Whether a pixel of `colour` lies within `reach` pixels of (x, y).
inline bool colourNear(const QImage &image, int x, int y, quint32 colour, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.rect().contains(x + dx, y + dy) && colourAt(image, x + dx, y + dy) == colour)
                return true;
    return false;
}

} // namespace graphtest
