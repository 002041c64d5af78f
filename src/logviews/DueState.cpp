/*
 * Works out from a last date and an interval when a channel is due, and gives the answer as a
 * state, a colour or a text. DueDate and RemainingDays do the arithmetic for all three; DueState
 * and DueText measure from today's midnight, DueColor from the present moment, so they can differ
 * on the due day itself. The present comes from one shared clock that setClock replaces.
 */
#include "logviews/DueState.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/WallClock.h"
#include "platform/locale.h"
#include "platform/oledate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace duestate {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr int kFirstShownYear = 2000;

Clock &clockInUse()
{
    static Clock clock;
    return clock;
}

// A date the instrument wrote: the ones before 2000 (and the no-date serials) stand for none.
bool isShownDate(const QDateTime &date)
{
    return date.isValid() && date.date().year() >= kFirstShownYear;
}

} // namespace

void setClock(Clock clock)
{
    clockInUse() = std::move(clock);
}

QDateTime Now()
{
    const Clock &clock = clockInUse();
    // An empty std::function tests false, and calling it would throw, so the wall clock steps in
    // here.
    return clock ? clock() : oledate::wallClockNow();
}

QDateTime Today()
{
    return wallclock::at(Now().date());
}

QDateTime DueDate(const QDateTime &last, qint16 interval)
{
    return last.isValid() ? last.addDays(interval) : QDateTime();
}

qint32 RemainingDays(const QDateTime &due, const QDateTime &reference)
{
    // 60 hours are 2.5 days and give 2; 84 hours are 3.5 days and give 4.
    const double days = std::nearbyint(reference.msecsTo(due) / kMsPerDay); // half to even
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    // Converting a double outside the range of qint32 is undefined, so the clamp has to come
    // before the cast.
    return qint32(std::clamp(days, lowest, highest));
}

Due DueState(const QDateTime &last, qint16 interval)
{
    const QDateTime due = DueDate(last, interval);
    const QDateTime today = Today();
    if (!due.isValid() || due < today)
        return Overdue;
    return RemainingDays(due, today) < Globals::LimitDays ? DueSoon : InOrder;
}

quint32 DueColor(const QDateTime &last, qint16 interval, bool enabled)
{
    if (!enabled || !isShownDate(last))
        return 0;
    const QDateTime due = DueDate(last, interval);
    const QDateTime now = Now();
    // Last done on 1 March at 08:00 with an interval of 30, a channel is due on 31 March at 08:00:
    // at 09:00 that day it is Red here, while DueState, which compares with 00:00, does not yet
    // call it Overdue.
    if (due < now || last > now)
        return Red;
    return RemainingDays(due, now) < Globals::LimitDays ? Orange : 0;
}

QString DueText(const QDateTime &last, qint16 interval)
{
    if (!isShownDate(last))
        return {};
    const QDateTime due = DueDate(last, interval);
    const QDateTime today = Today();
    if (due < today || last > today)
        return modMain::LoadText(textid::Now);
    return modMain::LoadText(textid::RemainingDays, {QString::number(RemainingDays(due, today))});
}

QString DateText(const QDateTime &date)
{
    return isShownDate(date) ? userlocale::generalDateText(date) : QString();
}

} // namespace duestate
