#include "platform/oledate.h"

#include "platform/WallClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace oledate {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
// The span of dates the format can hold: 0100-01-01 to 9999-12-31 23:59:59.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;
// The last second of that span: rounding to whole seconds must not carry past it.
const QDateTime kLatest = wallclock::at(QDate(9999, 12, 31), QTime(23, 59, 59));

// Both toDays forms end here, so that they give the same bits for the same date.
double daysOf(qint64 wholeDays, qint64 msecsOfDay)
{
    const double fraction = msecsOfDay / double(kMsPerDay);
    return wholeDays >= 0 ? wholeDays + fraction : wholeDays - fraction;
}
} // namespace

QDateTime fromDays(double days)
{
    // A damaged value is no date (and would overflow the day count).
    if (!std::isfinite(days) || days <= kFirstDay - 1 || days >= kLastDay)
        return {};
    const double wholeDays = std::trunc(days);
    const double fraction = std::fabs(days - wholeDays);
    qint64 ms = std::llround(fraction * kMsPerDay);
    // Dates keep whole seconds, as the stored values always do.
    ms = (ms + 500) / 1000 * 1000;
    const QDateTime result = wallclock::at(kEpoch.addDays(static_cast<qint64>(wholeDays))).addMSecs(ms);
    return std::min(result, kLatest);
}

double toDays(const QDateTime &dateTime)
{
    return daysOf(kEpoch.daysTo(dateTime.date()), dateTime.time().msecsSinceStartOfDay());
}

SecondsAfter::SecondsAfter(const QDateTime &start) : m_start(start), m_counted(wallclock::isWallClock(start))
{
    if (m_counted)
        m_msecs = kEpoch.daysTo(start.date()) * kMsPerDay + start.time().msecsSinceStartOfDay();
}

double SecondsAfter::toDays(qint64 seconds) const
{
    // Any other date takes the long way, through its time zone or its invalid parts.
    if (!m_counted)
        return oledate::toDays(m_start.addSecs(seconds));
    const qint64 msecs = m_msecs + seconds * 1000;
    // The day counts down for dates before the epoch; the time of day stays positive.
    qint64 wholeDays = msecs / kMsPerDay;
    if (msecs % kMsPerDay < 0)
        --wholeDays;
    return daysOf(wholeDays, msecs - wholeDays * kMsPerDay);
}

QDateTime fromSerial(int serial)
{
    return wallclock::at(kEpoch.addDays(serial));
}

QDateTime wallClockNow()
{
    // The C library's local time, which looks the time zone up once rather than for every call as
    // QDateTime::currentDateTime does: a store asks for the time for every row it writes.
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    const std::time_t seconds = std::time_t(msecs / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        const QDateTime now = QDateTime::currentDateTime();
        return wallclock::at(now.date(), now.time());
    }
    return wallclock::at(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                         QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(msecs % 1000)));
}

} // namespace oledate
