#pragma once

// Log records and grids built in memory for the report tests. Header-only, so that the
// benchmarks can use it too.

#include "graph/TrendRecords.h"
#include "platform/FlexGrid.h"
#include "platform/WallClock.h"
#include "records/LogFields.h"
#include "records/LogRecordBase.h"

#include <QDateTime>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

namespace printrecords {

inline const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 0, 5));

// Serial number A1234, station ST-01, user USER1, dated kStart.
inline void setIdentity(LogRecordBase &record)
{
    record.setGasBaseInfo(LogBaseInfo::SerialNo, QStringLiteral("A1234"));
    record.setGasBaseInfo(LogBaseInfo::StationID, QStringLiteral("ST-01"));
    record.setGasBaseInfo(LogBaseInfo::UserID, QStringLiteral("USER1"));
    record.setGasBaseInfo(LogBaseInfo::Dates, kStart);
}

using Fields = std::initializer_list<std::pair<qint32, QVariant>>;

inline void setChannel(LogRecordBase &record, qint16 channel, Fields fields)
{
    for (const auto &[field, value] : fields)
        record.setGasListInfo(channel, field, value);
}

inline trendrecords::Channel gas(const QString &name, float full, qint16 point, const QString &unit)
{
    trendrecords::Channel channel;
    channel.name = name;
    channel.full = full;
    channel.point = point;
    channel.unit = unit;
    return channel;
}

// CO, H2S, O2, LEL and the temperature channel, captioned "CO(500ppm)|H2S(30.0ppm)|O2(25.0vol%)|
// LEL(100%LEL)|Temperature".
inline QList<trendrecords::Channel> fiveChannels()
{
    return {gas(QStringLiteral("CO"), 500, 0, QStringLiteral("ppm")),
            gas(QStringLiteral("H2S"), 30, 1, QStringLiteral("ppm")),
            gas(QStringLiteral("O2"), 25, 1, QStringLiteral("vol%")),
            gas(QStringLiteral("LEL"), 100, 0, QStringLiteral("%LEL")),
            gas(QStringLiteral("TEMP"), 60, 0, QStringLiteral("C"))};
}
inline const QString kFiveCaptions = QStringLiteral("CO(500ppm)|H2S(30.0ppm)|O2(25.0vol%)|LEL(100%LEL)|Temperature");

// A grid of `rows` rows (row 0 the headings "H0", "H1", ...) and `cols` columns: data row r holds
// its number r, then "r.1", "r.2" ...
inline std::unique_ptr<FlexGrid> gridOf(int rows, int cols)
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(cols);
    grid->setRows(rows);
    for (int c = 0; c < cols; ++c) {
        grid->setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
        for (int r = 1; r < rows; ++r)
            grid->setTextMatrix(r, c, c == 0 ? QString::number(r) : QStringLiteral("%1.%2").arg(r).arg(c));
    }
    return grid;
}

// "r|r.1|r.2|..." for data rows first to last, `cells` cells each.
inline QStringList dataLines(int first, int last, int cells)
{
    QStringList lines;
    for (int r = first; r <= last; ++r) {
        QStringList line;
        line << QString::number(r);
        for (int c = 1; c < cells; ++c)
            line << QStringLiteral("%1.%2").arg(r).arg(c);
        lines << line.join(QLatin1Char('|'));
    }
    return lines;
}

} // namespace printrecords
