/*
 * Builds a small dump image and states by hand what an import of it must store. The builder lays
 * the logs region by region, with moments derived from one start time so that they can be told
 * apart. The expected rows, type codes and file names are literals, not computed from the image,
 * so a change to a log, its date or its items has to be carried over to them.
 */
#include "support/EveryLogImage.h"

#include "platform/WallClock.h"
#include "support/EventImageBuilder.h"
#include "support/HistoryImageBuilder.h"
#include "support/SnapshotImageBuilder.h"

#include "records/LogType.h"

namespace everylogimage {

namespace {

const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));

// A bar-hole log: the header of `dates` with the channel codes of a bar-hole log.
TrendLogHeader barHoleHeader(const QDateTime &dates)
{
    TrendLogHeader header = twoGasHeader(dates);
    header.logNo = 2;
    // Sets one bit on top of the gas codes: 0x20 and 0x21 become 0x60 and 0x61, the codes the
    // log's trailer statistics must carry as well.
    for (TrendChannelBlock &channel : header.channels)
        channel.code |= 0x40;
    return header;
}

} // namespace

DumpImageBuilder build()
{
    DumpImageBuilder builder;
    // Both logs go into the ring in one chain, and nextBlock puts the second header at the start
    // of a fresh block. The trailer dates allow 10 s a sample: three samples end at 30 s, the
    // single bar-hole sample at 600 + 10 s.
    builder.intervalRing(DumpImageBuilder::intervalBlock(0))
        .header(twoGasHeader(kStart))
        .segment()
        .samples(0, 12, 3)
        .samples(1, 209, 3)
        .event(0, 4, 2)
        .trailer({channelStatistics(0x20), channelStatistics(0x21)}, kStart.addSecs(30))
        .nextBlock()
        .header(barHoleHeader(kStart.addSecs(600)))
        .segment()
        .samples(0, 40, 1)
        .samples(1, 208, 1)
        .trailer({channelStatistics(0x60), channelStatistics(0x61)}, kStart.addSecs(610));
    // The alarm trend was recorded around the interval trend's ALARM event: its moment lies within
    // the default trend search window of that event.
    builder.alarmTrend(DumpImageBuilder::alarmSegment(0), twoGasHeader(kStart.addSecs(20)),
                       AlarmTrendSample{.presence = 0x03, .values = {10, 209, 0xFFFF, 0xFFFF, 250}});

    // Three neighbouring blocks a minute apart, from 11:05:07. The last argument of the header, 0,
    // 2 or 4, sets their kinds apart; the import is to store them as two SnapShot rows and one
    // Leak row.
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, twoGasHeader(kStart.addSecs(7200), 0));
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + snapshotimage::kBlockSize,
                                    twoGasHeader(kStart.addSecs(7260), 2));
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + 2 * snapshotimage::kBlockSize,
                                    twoGasHeader(kStart.addSecs(7320), 4));

    // Rows are counted by item, not by block: two items here give two Alarm_Event rows, the one
    // item below a single Trouble_Event row.
    eventimage::layGasEventBlock(builder, eventimage::kAlarmRegion, twoGasHeader(kStart.addDays(1)),
                                 {{0x70, 1}, {0x71, 2}});
    eventimage::layGasEventBlock(builder, eventimage::kTroubleRegion, twoGasHeader(kStart.addDays(2)), {{0x70, 40}});

    // The item codes differ, 0x60 and then 0x70, and one row each is expected in cHistory and
    // Bump.
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, twoGasHeader(kStart.addDays(3)), "ST0001",
                                 {{0x60, 0, 50, 0, 0}});
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion + historyimage::kBlockSize,
                                 twoGasHeader(kStart.addDays(4)), "ST0001", {{0x70, 50, 49, 0, 0}});

    // Switched on a minute before the first log, at 09:04:07, and off at 11:35:07, after the last
    // snapshot of that day.
    eventimage::layPowerBlock(builder, eventimage::kPowerRegion, 1, eventimage::dateBytes(kStart.addSecs(-60)), 1);
    eventimage::layPowerBlock(builder, eventimage::kPowerRegion + eventimage::kBlockSize, 2,
                              eventimage::dateBytes(kStart.addSecs(9000)), 0);

    eventimage::laySettingBlock(builder, eventimage::kSettingRegion, eventimage::dateBytes(kStart.addDays(5)), 1,
                                QByteArray(248, '\0'));
    // Differs from the block before in its first setting byte, besides date and Pno.
    QByteArray changed(248, '\0');
    changed[0] = 1;
    eventimage::laySettingBlock(builder, eventimage::kSettingRegion + eventimage::kBlockSize,
                                eventimage::dateBytes(kStart.addDays(6)), 2, changed);
    return builder;
}

QList<std::pair<QString, int>> expectedRows()
{
    // Trend samples are expected in the data files, hence the 0 for both data tables. Log_Head
    // gets one row for each of the twelve log types, so the two power events share one, as do the
    // two setting changes.
    return {
        {QStringLiteral("Log_Head"), 12},      {QStringLiteral("Interval_Data"), 0},
        {QStringLiteral("Interval_Event"), 1}, {QStringLiteral("Alarm_Data"), 0},
        {QStringLiteral("Alarm_Event"), 2},    {QStringLiteral("Trouble_Event"), 1},
        {QStringLiteral("cHistory"), 1},       {QStringLiteral("Bump"), 1},
        {QStringLiteral("Power_Event"), 2},    {QStringLiteral("Setting_Event"), 2},
        {QStringLiteral("SnapShot"), 2},       {QStringLiteral("Leak"), 1},
    };
}

QList<int> expectedLogTypes()
{
    QList<int> codes;
    // Nothing sorts the codes, so this list itself must keep them ascending.
    for (const LogType type :
         {LogType::IntervalTrend, LogType::AlarmTrend, LogType::CalibrationHistory, LogType::AlarmEvents,
          LogType::TroubleEvents, LogType::PowerEvents, LogType::BarHole, LogType::BumpTest, LogType::SnapLog,
          LogType::LeakCheck, LogType::SettingChanges, LogType::BenzeneSelect})
        codes << logtype::Code(type);
    return codes;
}

QStringList expectedTrendFiles()
{
    // Folders are year and month, and the name starts with day and time: the alarm trend at
    // 09:05:07 + 20 s gives 14090527, the bar-hole log at + 600 s gives 14091507.
    return {QStringLiteral("24/03/al14090527_A1234_T2_L1.Dat"), QStringLiteral("24/03/iv14090507_A1234_T1_L1.Dat"),
            QStringLiteral("24/03/iv14091507_A1234_T9_L2.Dat")};
}

} // namespace everylogimage
