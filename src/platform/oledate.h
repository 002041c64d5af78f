#pragma once

#include <QDateTime>

// Dates stored as the 8-byte double of days since 1899-12-30 (the whole part counts days, the
// fraction the time of day, taken as a positive fraction also for dates before 1899-12-30).
// In memory a date is a QDateTime read as wall-clock time (time spec UTC, never converted).
namespace oledate {

// An invalid QDateTime for a value outside 0100-01-01 to 9999-12-31 (or not a number).
QDateTime fromDays(double days);
double toDays(const QDateTime &dateTime);

// The date of a whole serial number, such as the no-data date of serial -101 (1899-09-20).
QDateTime fromSerial(int serial);

// The computer's local time now, as a wall-clock date.
QDateTime wallClockNow();

} // namespace oledate
