#pragma once

// The month of 10,000 interval trends that the deletion's benchmarks delete from the Log In/Out
// page, beside a month of 100 that stays, of one instrument: each log with its trend file and two
// rows in each detail table of its kind (support/StoredLogs.h). Header-only.

#include "platform/WallClock.h"
#include "support/StoredLogs.h"

namespace monthoftrends {

inline constexpr int kMonthTrends = 10000;
inline constexpr int kKeptLogs = 100;
// The month deleted in the tree grouped by serial number.
inline const QString kMonthPath = QStringLiteral("KV-Dorin|SN1|01/24");

// The month deleted (01/24) and the month kept (02/24).
inline QList<StoredLog> Logs()
{
    QList<StoredLog> stored;
    const QDateTime start = wallclock::at(QDate(2024, 1, 1));
    for (int k = 1; k <= kMonthTrends; ++k)
        stored << StoredLog(k, LogType::IntervalTrend).withDates(start.addSecs(qint64(k) * 240));
    for (int k = 1; k <= kKeptLogs; ++k)
        stored << StoredLog(kMonthTrends + k, LogType::IntervalTrend)
                      .withMonth(QStringLiteral("02/24"))
                      .withDates(start.addMonths(1).addSecs(qint64(k) * 240));
    return stored;
}

} // namespace monthoftrends
