// The line form of the alarm-event, trouble-event and power-event records: the record members that
// parse the lines of their codes.

#include "records/EventLineForm.h"

#include "core/TextHelpers.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/oledate.h"
#include "records/EventCollection.h"
#include "records/GasEventRecord.h"
#include "records/TrendLog.h"
#include "records/clsPowerEvent.h"

#include <limits>
#include <optional>

using namespace logfields;

namespace {

constexpr qsizetype kGasLineLength = 69;
const QString kAbsentGroup = QStringLiteral("***");
const QString kAbsentName = QStringLiteral("****");
const QString kPowerOn = QStringLiteral("1111");

bool readsAsNumber(const QString &text)
{
    return modMain::IsNumberText(text);
}

// A field that reads as a number, rounded to a whole number (halves to even).
std::optional<qint32> wholeNumber(const QString &text)
{
    if (!readsAsNumber(text))
        return std::nullopt;
    try {
        return qint32(roundWhole(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    } catch (const Failure &) {
        return std::nullopt;
    }
}

// Characters 5-10 as yy, mm and dd: a day of 2000 to 2099.
std::optional<QDate> lineDate(const QString &line)
{
    const std::optional<qint32> year = wholeNumber(lineChars(line, 5, 6));
    const std::optional<qint32> month = wholeNumber(lineChars(line, 7, 8));
    const std::optional<qint32> day = wholeNumber(lineChars(line, 9, 10));
    if (!year || !month || !day || *year < 0 || *year > 99)
        return std::nullopt;
    const QDate date(2000 + *year, *month, *day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Characters 11-16 as hh, nn and ss of a time of day, in seconds.
std::optional<qint64> timeOfDay(const QString &line)
{
    const QTime time = QTime::fromString(lineChars(line, 11, 12) + QLatin1Char(':') + lineChars(line, 13, 14)
                                             + QLatin1Char(':') + lineChars(line, 15, 16),
                                         QStringLiteral("HH:mm:ss"));
    return time.isValid() ? std::optional<qint64>(time.msecsSinceStartOfDay() / 1000) : std::nullopt;
}

// Characters 11-16 as any three numbers of hours, minutes and seconds, in seconds.
std::optional<qint64> carriedTime(const QString &line)
{
    const std::optional<qint32> hours = wholeNumber(lineChars(line, 11, 12));
    const std::optional<qint32> minutes = wholeNumber(lineChars(line, 13, 14));
    const std::optional<qint32> seconds = wholeNumber(lineChars(line, 15, 16));
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    return qint64(*hours) * 3600 + qint64(*minutes) * 60 + *seconds;
}

QDateTime midnightOf(const QDate &date)
{
    return wallclock::at(date);
}

bool isAbsent(const QString &field, const QString &mark)
{
    return field == mark || field == QString(mark.size(), QLatin1Char(' '));
}

void fillChannel(GasChannel &channel, const QString &name, const QString &fullScale, const QString &desit)
{
    channel.Enable = true;
    channel.Name = name;
    channel.Full = modGasCommon::ThresholdValue(fullScale);
    channel.Desit = modGasCommon::ThresholdValue(desit);
    channel.Point = modGasCommon::DecimalsOf(desit);
}

} // namespace

namespace eventline {

bool IdentityLine(GasEventRecord &record, const QString &line, bool checkOnly)
{
    if (!checkOnly) {
        record.setGasBaseInfo(LogBaseInfo::UserID, modMain::EmptyFieldText(lineChars(line, 5, 14), 0));
        record.setGasBaseInfo(LogBaseInfo::StationID, modMain::EmptyFieldText(lineChars(line, 15, 24), 1));
    }
    return true;
}

} // namespace eventline

// The serial line: the serial number at 5-16, the event count at 18-21. The serial number is
// stored before the count is tested.
bool GasEventRecord::serialLine(const QString &line, bool checkOnly)
{
    if (!checkOnly)
        m_header.SerialNo = modMain::EmptyFieldText(lineChars(line, 5, 16), 2);
    const std::optional<qint32> count = wholeNumber(lineChars(line, 18, 21));
    if (!count || *count < std::numeric_limits<qint16>::min() || *count > std::numeric_limits<qint16>::max())
        return false;
    if (!checkOnly)
        setEventCount(*count);
    return true;
}

// The gas line of channel slots 3 and 4: slot 3's name in four groups (5-7, 18-20, 31-33, 44-46),
// full scale 47-51 and resolution 52-56; slot 4's name 57-60, full scale 61-65 and resolution
// 66-70. "***" or "****" (or blanks) mark a channel that is absent. Slot 3 is stored before slot 4
// is tested.
bool GasEventRecord::gasLine(const QString &line, bool checkOnly)
{
    if (line.size() < kGasLineLength)
        return false;
    bool accepted = true;
    GasChannel &third = m_channels[3];
    if (isAbsent(lineChars(line, 5, 7), kAbsentGroup)) {
        if (!checkOnly)
            third.Enable = false;
    } else if (readsAsNumber(lineChars(line, 47, 51)) && readsAsNumber(lineChars(line, 52, 56))) {
        if (!checkOnly) {
            const QString name =
                lineChars(line, 5, 7) + lineChars(line, 18, 20) + lineChars(line, 31, 33) + lineChars(line, 44, 46);
            fillChannel(third, texthelpers::trimBlanks(name), lineChars(line, 47, 51), lineChars(line, 52, 56));
        }
    } else {
        accepted = false;
    }

    GasChannel &fourth = m_channels[4];
    if (isAbsent(lineChars(line, 57, 60), kAbsentName)) {
        if (!checkOnly)
            fourth.Enable = false;
    } else if (readsAsNumber(lineChars(line, 61, 65)) && readsAsNumber(lineChars(line, 66, 70))) {
        if (!checkOnly)
            fillChannel(fourth, lineChars(line, 57, 60), lineChars(line, 61, 65), lineChars(line, 66, 70));
    } else {
        return false;
    }
    return accepted;
}

// An event line: the code's digit (character 4) is the gas number plus 1, characters 5-6 the
// instrument's event number. It replaces event 0 and makes it the only event.
bool GasEventRecord::eventLine(const QString &line, bool checkOnly)
{
    const qint16 digit = qint16(lineChars(line, 4, 4).toInt());
    if (digit == 0)
        return false;
    if (checkOnly)
        return true;
    setGasNo(0, qint16(digit - 1));
    setEvents(0, modGasCommon::EventCode(lineChars(line, 5, 6)));
    setEventCount(1);
    return true;
}

// The date line: the log date from yy, mm and dd at 5-10 and the time at 11-16. A date or time
// that does not read sets Error (also when only checking); the line is always accepted.
bool GasEventRecord::dateLine(const QString &line, bool checkOnly, const char *namePrefix, bool timeMustBeOfDay)
{
    const std::optional<QDate> date = lineDate(line);
    if (!date)
        setError(true);
    else if (!checkOnly)
        m_header.Dates = midnightOf(*date);

    const std::optional<qint64> seconds = timeMustBeOfDay ? timeOfDay(line) : carriedTime(line);
    if (!seconds)
        setError(true);
    else if (!checkOnly)
        m_header.Dates = m_header.Dates.addSecs(*seconds);

    if (!checkOnly) {
        m_header.Names = QLatin1String(namePrefix) + m_header.Dates.toString(QStringLiteral("ddHHmmss"));
        m_header.FolderID = trendlog::FolderIdOf(m_header.Dates);
    }
    return true;
}

// The power line: yymmdd at 5-10, hhnnss at 11-16, "1111" at 17-20 for power on. A date or time
// that does not read dates the event at date value 0, sets Error and is written to the
// communication log. Checking changes nothing.
bool clsPowerEvent::SetDataF0(const QString &line, bool checkOnly)
{
    if (checkOnly)
        return true;
    const std::optional<QDate> day = lineDate(line);
    const std::optional<qint64> seconds = timeOfDay(line);
    const bool improper = !day || !seconds;
    if (improper)
        setError(true);
    const QDateTime date = improper ? oledate::fromSerial(0) : midnightOf(*day).addSecs(*seconds);
    PowerEventEntry &entry = appendEvent();
    entry.Dates = date;
    entry.Flags = lineChars(line, 17, 20) == kPowerOn;
    if (improper)
        appendToCommLog(QStringLiteral("<<< improper date in SetDataF0() >>> ") + line);
    return true;
}
