#pragma once

#include "platform/wincolor.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

// When the next calibration or bump test of a gas channel falls due, and how its dates are shown.
// Dates are wall-clock values (time spec UTC, never converted): a due date is the last date plus
// the interval in calendar days, whatever the month lengths, leap days or daylight saving.
namespace duestate {

// What the due routines take as "now": the computer's wall clock unless another clock is set.
// An empty clock puts the computer's back.
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);
QDateTime Now();
// Now's date at 00:00.
QDateTime Today();

enum Due {
    InOrder = 0,
    DueSoon = 1, // fewer than LimitDays days remain
    Overdue = 2, // the due date lies before today
};

// The last date plus `interval` calendar days, its time of day kept; no date for no last date.
QDateTime DueDate(const QDateTime &last, qint16 interval);
// The days from `reference` to `due` (negative when due lies before it), rounded to the nearest
// whole number with halves to the even one.
qint32 RemainingDays(const QDateTime &due, const QDateTime &reference);
// Overdue when the due date lies before today; otherwise DueSoon when its remaining days from
// today are fewer than the program-wide LimitDays, else InOrder. The date is not checked:
// callers show a state only for a date whose DateText is not empty (no date at all is Overdue).
Due DueState(const QDateTime &last, qint16 interval);

// The mark of a due date, as a Windows colour value; 0 for none.
inline constexpr quint32 Red = wincolor::rgb(255, 0, 0);
inline constexpr quint32 Orange = wincolor::rgb(255, 128, 0);
// Judged against now, to the moment: none for a channel that is not enabled or a date without a
// DateText; Red when the due date has passed or the last date lies in the future (the computer's
// clock is behind the instrument's); Orange when fewer than LimitDays days remain; else none.
quint32 DueColor(const QDateTime &last, qint16 interval, bool enabled);

// Judged against today: empty for a date without a DateText; "Now" when the due date lies before
// today or the last date after it; else "Remaining n Day" with the remaining days.
QString DueText(const QDateTime &last, qint16 interval);

// The date as the user's general date (the date alone at exactly midnight); empty for no date and
// for a date before the year 2000, which the instrument writes when it holds none.
QString DateText(const QDateTime &date);

} // namespace duestate
