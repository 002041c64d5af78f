#include "platform/WallClock.h"

#include <QTimeZone>

namespace wallclock {

QDateTime at(QDate date, QTime time)
{
    // Qt 6.5 gave UTC a light zone of its own, and Qt 6.9 deprecated the Qt::TimeSpec value that
    // stood for it before: both make the same light date, one that carries no time zone's data.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QDateTime(date, time, QTimeZone::UTC);
#else
    return QDateTime(date, time, Qt::UTC);
#endif
}

bool isWallClock(const QDateTime &dateTime)
{
    return dateTime.isValid() && dateTime.timeSpec() == Qt::UTC;
}

} // namespace wallclock
