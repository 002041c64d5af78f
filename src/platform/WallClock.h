#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Every date the program keeps in memory is a wall-clock date: a QDateTime in UTC that reads as the
// date and time it was written with (the instrument's clock, the computer's local time), never
// converted, so that no time zone or daylight-saving change of the computer moves it. This is the
// one place that makes one, the same on every Qt the program builds with.
namespace wallclock {

// The date and time as a wall-clock date, at midnight unless a time is given; invalid when the
// date or the time is.
QDateTime at(QDate date, QTime time = QTime(0, 0));

// Whether `dateTime` is a valid wall-clock date, as `at` makes it: its arithmetic needs no time
// zone.
bool isWallClock(const QDateTime &dateTime);

} // namespace wallclock
