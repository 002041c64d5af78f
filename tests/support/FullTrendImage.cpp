/*
 * Fills the interval ring through one writer until its address reaches a limit in the last block,
 * then lays the ten alarm segments. Sample values are computed from the position, so the content
 * is the same on each build. The writer's address decides how many logs fit; their number is not
 * fixed.
 */
#include "support/FullTrendImage.h"

#include "platform/WallClock.h"

#include <QDateTime>

namespace fulltrendimage {

namespace {

constexpr int kRun = 16;

const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 0, 0));

TrendLogHeader header(const QDateTime &dates, quint16 logNo)
{
    TrendLogHeader h;
    h.logNo = logNo;
    h.dates = dates;
    h.channels.clear();
    const char *names[] = {"CH4", "O2", "CO", "H2S"};
    for (quint8 c = 0; c < 4; ++c)
        h.channels.append(gasChannel(quint8(0x02 + c), names[c], 1000, 1, c == 0 ? 1 : 2));
    return h;
}

// Lays `samples` samples of the four gases in runs of kRun with changing values, the temperature in
// runs of 255, and returns false when the ring's last block was reached first.
bool laySamples(DumpImageBuilder::IntervalRingWriter &ring, int samples, qint32 limit)
{
    ring.segment();
    // The last run may be short: 54001 samples are 3375 runs of 16 and one of a single sample.
    for (int done = 0; done < samples; done += kRun) {
        const int run = qMin(kRun, samples - done);
        // The value moves on with each run, from 100 up to 299 and round again: at sample 16,
        // channel 3 gets 100 + (1 + 3) = 104.
        for (quint8 c = 0; c < 4; ++c)
            ring.samples(c, quint16(100 + (done / kRun + c) % 200), run);
        // True once per 255 samples, at the first step of 16 on or after a multiple of 255: 0,
        // 256, 512 and so on.
        if (done % 255 < kRun)
            ring.samples(4, 250, qMin(255, samples - done));
        // Checked only after all channels have their run, so the writer may end somewhat past the
        // limit.
        if (ring.address() >= limit)
            return false;
    }
    return true;
}

} // namespace

DumpImageBuilder build()
{
    DumpImageBuilder builder;
    const qint32 limit = DumpImageBuilder::intervalBlock(287) + 128;
    DumpImageBuilder::IntervalRingWriter ring = builder.intervalRing(DumpImageBuilder::intervalBlock(0));
    ring.header(header(kStart, 1));
    laySamples(ring, kLongLogSamples, limit);
    ring.event(0, 3, 2).trailer({TrendStatistics()}, kStart.addSecs(10 * kLongLogSamples));
    for (quint16 logNo = 2; ring.address() < limit; ++logNo) {
        const QDateTime dates = kStart.addDays(logNo);
        ring.header(header(dates, logNo));
        // The log that meets the limit stays without a trailer, and the same address ends the
        // loop.
        if (laySamples(ring, 2000, limit))
            ring.trailer({TrendStatistics()}, dates.addSecs(20000));
    }
    for (int k = 0; k < 10; ++k) {
        builder.alarmTrend(DumpImageBuilder::alarmSegment(k), header(kStart.addSecs(600 * k), quint16(k)), [k](int i) {
            AlarmTrendSample sample;
            sample.presence = 0x0F;
            sample.values = {quint16(i % 90 + k), quint16(i % 30), 200, 5, 250};
            return sample;
        });
    }
    return builder;
}

} // namespace fulltrendimage
