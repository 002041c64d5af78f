#pragma once

#include <QDateTime>

// Dates stored as the 8-byte double of days since 1899-12-30 (the whole part counts days, the
// fraction the time of day, taken as a positive fraction also for dates before 1899-12-30).
// In memory a date is a QDateTime read as wall-clock time (time spec UTC, never converted).
namespace oledate {

// An invalid QDateTime for a value outside 0100-01-01 to 9999-12-31 (or not a number).
QDateTime fromDays(double days);
double toDays(const QDateTime &dateTime);

// The days of the dates a whole number of seconds after one date, each exactly as
// toDays(start.addSecs(seconds)) gives it, without building a QDateTime for each: a trend log
// dates every one of its thousands of samples from its start.
class SecondsAfter
{
public:
    explicit SecondsAfter(const QDateTime &start);
    double toDays(qint64 seconds) const;

private:
    QDateTime m_start;
    // Whether m_msecs holds the start: a valid wall-clock date, whose arithmetic needs no time zone.
    bool m_counted = false;
    qint64 m_msecs = 0; // since 1899-12-30 00:00
};

// The date of a whole serial number, such as the no-data date of serial -101 (1899-09-20).
QDateTime fromSerial(int serial);

// The computer's local time now, as a wall-clock date.
QDateTime wallClockNow();

} // namespace oledate
