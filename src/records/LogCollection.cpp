#include "records/LogCollection.h"

#include <QCoreApplication>

#include <ctime>
#include <optional>

QString DumpRecordKey(qint64 address)
{
    return QString::number(address) + QStringLiteral(" L");
}

namespace {

// The coarse monotonic clock, in nanoseconds: a few milliseconds fine, which a frame allows, for a
// fraction of the precise clock's cost.
qint64 coarseNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

void LetInterfaceBreathe()
{
    // A walk calls this for every sample it reads, tens of thousands of times in an import;
    // handling the events once a frame keeps the window as responsive for a fraction of the cost.
    constexpr qint64 kFrameNs = 16'000'000;
    static std::optional<qint64> handledAt;
    if (!QCoreApplication::instance() || (handledAt && coarseNowNs() - *handledAt < kFrameNs))
        return;
    QCoreApplication::processEvents();
    handledAt = coarseNowNs();
}
