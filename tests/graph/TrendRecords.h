#pragma once

// Trend records built in memory for the tests of the graph filling: channels, samples 10 s apart
// from one start, and interval events. Header-only, so that the print tests can use it too.

#include "platform/WallClock.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace trendrecords {

inline const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));

// The dates of a damaged trend file, `count` of them: 10 s apart, going back from kStart.
inline QList<QDateTime> backwardDates(int count)
{
    QList<QDateTime> dates;
    for (int i = 0; i < count; ++i)
        dates << kStart.addSecs(-10 * qint64(i));
    return dates;
}

// The dates of a damaged trend file, `count` of them, scattered out of order over the years 100
// to 2089: none lies after the end of the usable data.
inline QList<QDateTime> scatteredDates(int count)
{
    QList<QDateTime> dates;
    for (int i = 0; i < count; ++i)
        dates << wallclock::at(QDate(100 + (1987 + 7919 * i) % 1990, 1 + i % 12, 1), QTime(12, 0));
    return dates;
}
inline constexpr float kNoData = -101;

struct Channel
{
    QString name = QStringLiteral("CO");
    float full = 500;
    qint16 point = 0;
    QString unit = QStringLiteral("ppm");
    bool enable = true;
    float factor = kNoData; // -101: no second range
    float fullLow = kNoData;
    qint16 pointLow = 0;
    QString unitLow;
    float desit = 1;
};

// Five plain channels "G0" to "G4", full scale 500, whole numbers.
inline QList<Channel> plainChannels()
{
    QList<Channel> channels(5);
    for (int c = 0; c < 5; ++c)
        channels[c].name = QStringLiteral("G%1").arg(c);
    return channels;
}

// A channel of one unit, also as its low-range unit, and no second range.
inline Channel singleUnitChannel(const QString &name, float full, qint16 point, const QString &unit)
{
    Channel channel;
    channel.name = name;
    channel.full = full;
    channel.point = point;
    channel.unit = unit;
    channel.unitLow = unit;
    return channel;
}

// Methane in vol% (0 to 5.00) with a second range in %LEL (0 to 100), stored in %LEL: `factor`
// turns a stored value into vol%, on the resolution 0.1 vol%.
inline Channel dualUnitChannel(float factor = 20)
{
    Channel channel;
    channel.name = QStringLiteral("CH4");
    channel.full = 5;
    channel.point = 2;
    channel.unit = QStringLiteral("vol%");
    channel.factor = factor;
    channel.fullLow = 100;
    channel.pointLow = 0;
    channel.unitLow = QStringLiteral("%LEL");
    channel.desit = 0.1f;
    return channel;
}

// H2S 0 to 100.0 ppm, with two decimals below 10 ppm.
inline Channel lowRangeChannel()
{
    Channel channel;
    channel.name = QStringLiteral("H2S");
    channel.full = 100;
    channel.point = 1;
    channel.unit = QStringLiteral("ppm");
    channel.factor = 10;
    channel.fullLow = 10;
    channel.pointLow = 2;
    channel.unitLow = QStringLiteral("ppm");
    return channel;
}

inline void setChannels(GasChannelRecord &record, const QList<Channel> &channels)
{
    record.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("log"));
    for (qint16 c = 0; c < qint16(channels.size()); ++c) {
        const Channel &channel = channels[c];
        record.setGasListInfo(c, GasChannelInfo::Name, channel.name);
        record.setGasListInfo(c, GasChannelInfo::Full, channel.full);
        record.setGasListInfo(c, GasChannelInfo::Point, channel.point);
        record.setGasListInfo(c, GasChannelInfo::Unit, channel.unit);
        record.setGasListInfo(c, GasChannelInfo::Enable, channel.enable);
        record.setGasListInfo(c, GasChannelInfo::Factor, channel.factor);
        record.setGasListInfo(c, GasChannelInfo::Full_l, channel.fullLow);
        record.setGasListInfo(c, GasChannelInfo::Point_l, channel.pointLow);
        record.setGasListInfo(c, GasChannelInfo::Unit_l, channel.unitLow);
        record.setGasListInfo(c, GasChannelInfo::Desit, channel.desit);
    }
}

// Sample i holds samples[i] (up to six values; missing ones no data), dated 10 s after the one
// before it.
inline void setIntervalSamples(clsInterval &trend, const QList<QList<float>> &samples)
{
    const qint32 direct = qMin<qint32>(qint32(samples.size()), clsInterval::kCondenseAbove - 1);
    trend.setDataCount(direct);
    for (qint32 i = 0; i < qint32(samples.size()); ++i) {
        const QDateTime date = kStart.addSecs(10 * qint64(i));
        for (qint16 c = 0; c < 6; ++c) {
            const float value = c < samples[i].size() ? samples[i][c] : kNoData;
            if (i < direct)
                trend.setGasValue(c, i, value);
            else
                trend.AddValue(c, date, value);
        }
        trend.setDateTimes(i, date);
    }
}

inline void setAlarmSamples(clsAlarm &trend, const QList<QList<float>> &samples)
{
    trend.setDataCount(qint16(samples.size()));
    for (qint16 i = 0; i < qint16(samples.size()); ++i) {
        trend.setDateTimes(i, kStart.addSecs(10 * qint64(i)));
        for (qint16 c = 0; c < 5; ++c)
            trend.setValue(c, i, c < samples[i].size() ? samples[i][c] : kNoData);
    }
}

// `count` samples whose five values all equal the value given for the sample.
inline QList<QList<float>> levels(const QList<float> &values)
{
    QList<QList<float>> samples;
    for (float value : values)
        samples << QList<float>(5, value);
    return samples;
}

} // namespace trendrecords
