/*
 * Fills a dump image in bulk with loops and returns its bytes. Each region is laid on its own by
 * block address, and only the interval ring is written in sequence through one writer. Dates,
 * counters and values derive from the loop indexes, so every build gives the same content while
 * the records still differ from one another.
 */
#include "support/FullDownloadImage.h"

#include "platform/WallClock.h"
#include "support/DumpImageBuilder.h"
#include "support/EventImageBuilder.h"
#include "support/HistoryImageBuilder.h"
#include "support/SnapshotImageBuilder.h"

#include <QDateTime>

namespace fulldownloadimage {

namespace {

const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));

} // namespace

QByteArray build()
{
    DumpImageBuilder builder;
    // Counters run from 1 to 128, and the power type alternates, starting with 0, every ten
    // minutes.
    for (int k = 0; k < 128; ++k)
        eventimage::layPowerBlock(builder, eventimage::kPowerRegion + k * eventimage::kBlockSize, quint16(k + 1),
                                  eventimage::dateBytes(kStart.addSecs(600 * k)), quint8(k % 2));
    // The function supplies the sample at index i: the first gas climbs 0 to 99 and starts over,
    // the second falls from 209 to 200. Presence 0x03 goes with the two values set; the other two
    // gases stay 0xFFFF.
    for (int k = 0; k < 10; ++k)
        builder.alarmTrend(DumpImageBuilder::alarmSegment(k), twoGasHeader(kStart.addDays(k)), [](int i) {
            AlarmTrendSample sample;
            sample.presence = 0x03;
            sample.values = {quint16(i % 100), quint16(209 - i % 10), 0xFFFF, 0xFFFF, 250};
            return sample;
        });
    // Every fourth block, 64 of the 256, gets kind 2 and the rest kind 0.
    for (int k = 0; k < 256; ++k)
        snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + k * snapshotimage::kBlockSize,
                                        twoGasHeader(kStart.addSecs(60 * k), quint8(k % 4 == 3 ? 2 : 0)));
    // Starts 20 days on, well clear of the first region, whose last block is dated 255 minutes
    // after the start.
    for (int k = 0; k < 16; ++k)
        snapshotimage::laySnapshotBlock(builder, snapshotimage::kSecondRegion + k * snapshotimage::kBlockSize,
                                        twoGasHeader(kStart.addDays(20).addSecs(60 * k)));

    // Eight interval trends of about 36 blocks each; a sample record is four bytes.
    DumpImageBuilder::IntervalRingWriter ring = builder.intervalRing(DumpImageBuilder::intervalBlock(0));
    for (int log = 0; log < 8; ++log) {
        ring.header(twoGasHeader(kStart.addDays(30 + log))).segment();
        // Runs of one sample on alternating channels make each sample a record of its own; longer
        // runs would shrink the logs and leave more of the ring unused. Values stay within 5 to
        // 94.
        for (int sample = 0; sample < 2200; ++sample)
            ring.samples(quint8(sample % 2), quint16(sample % 90 + 5), 1);
        TrendStatistics statistics;
        ring.trailer({statistics}, kStart.addDays(30 + log).addSecs(22000)).nextBlock();
    }

    for (int k = 0; k < 128; ++k) {
        eventimage::layGasEventBlock(builder, eventimage::kAlarmRegion + k * eventimage::kBlockSize,
                                     twoGasHeader(kStart.addSecs(3600 * k)), {{0x70, 1}, {0x71, 2}, {0x70, 3}});
        eventimage::layGasEventBlock(builder, eventimage::kTroubleRegion + k * eventimage::kBlockSize,
                                     twoGasHeader(kStart.addSecs(3600 * k + 60)), {{0x70, 40}});
        // The block's index fills all its settings, so each block differs from its neighbour in
        // every setting byte.
        eventimage::laySettingBlock(builder, eventimage::kSettingRegion + k * eventimage::kBlockSize,
                                    eventimage::dateBytes(kStart.addSecs(7200 * k)), quint16(k + 1),
                                    QByteArray(248, char(k)));
    }
    // Even blocks carry item code 0x60 and odd ones 0x70, 128 of each.
    for (int k = 0; k < 256; ++k)
        historyimage::layHeaderBlock(builder, historyimage::kFirstRegion + k * historyimage::kBlockSize,
                                     twoGasHeader(kStart.addDays(k)), "ST0001",
                                     {{quint8(k % 2 ? 0x70 : 0x60), 0, 50, 0, 0}});
    return builder.bytes();
}

} // namespace fulldownloadimage
