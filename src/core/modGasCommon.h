#pragma once

#include "core/GasChannelSource.h"
#include "core/StatusCode.h"
#include "core/clsToken.h"

#include <QString>
#include <array>
#include <concepts>
#include <optional>

// The texts of status codes, readings and gas channels, and the values of instrument replies.
// Free procedures without state; numbers shown to the user follow the user's locale, numbers
// exchanged with the instrument always use a point.
namespace modGasCommon {

// ---------------------------------------------------------------- status codes and event codes

// A reading or code as tables and reports show it: a code's long text, "-----" or "*****" for
// the blank marks, else the number with 0 to 3 decimals ("#0" for any other count).
QString StatusText(float value, qint16 decimals);
// A reading rounded the way StatusText writes a number (0 to 3 decimals, a whole number for any
// other count), as a number, without the text. Status codes are not looked at.
float ReadingValue(float value, qint16 decimals);
// A code's short name for event lists; empty for a number without one.
QString EventName(qint32 code);
// The code of the instrument's event number received as text (blanks around it allowed,
// rounded half to even). -101 for a number the event table does not list and for a text that
// is not a number or lies outside 16 bits.
qint16 EventCode(const QString &number);
// The code of a per-gas alarm flag byte: the first set bit in the order STEL, A-1H, TWA, OVER,
// ALARM H, ALARM, WARNING, MINUS. -101 for 0 or less, 255, or no bit of the low byte set.
qint16 AlarmFlagCode(qint16 flags);

// ---------------------------------------------------------------- reading and value texts

// A reading of a log view. The blank marks give "-----" or "*****"; a value below a tenth of the
// negative upper limit (when the limit is above 0) gives "-OVER". Otherwise the range is chosen
// by lowRangeFlag (not 0: the low range and the word "over", else the normal range and "OVER"),
// the value is written with its decimals, and a value that after rounding exceeds the chosen
// full scale is over range; a normal-range full scale of -101 gives "-----".
// unitOut empty on entry: the result carries the unit ("12.5 ppm") and unitOut stays empty.
// unitOut not empty: the result is the number or word alone and unitOut receives the unit.
// Blank, "-OVER" and "-----" results empty unitOut.
QString ReadingText(float value, qint16 decimals, float upperLimit, float fullScale, qint16 lowDecimals,
                    float lowFullScale, qint16 lowRangeFlag, const QString &unit, const QString &lowUnit,
                    QString &unitOut);
// The unit after an exported value: with a ratio above 0 the unit of the code (-173 " %LEL",
// -174 " ppm", -175 " vol%", else empty); otherwise a blank and the alternative unit when there is
// one and the value exceeds the limit, else a blank and the unit.
QString UnitText(qint16 unitCode, float ratio, float value, float limit, const QString &alternativeUnit,
                 const QString &unit);
// "-----" for a full scale of -101; "OVER" for a number text below 0 or above the full scale;
// any other text unchanged.
QString OverText(const QString &text, float fullScale);
// The caption of channel `channel` of a stored log: "name(full scale unit)", "name(---)" for a
// full scale of -101 (no value), "Temperature" for a named channel 4 of a record with a temperature
// channel, "----(---)" for a missing record or a channel without a name.
QString GasCaption(const GasChannelSource *record, qint16 channel);
// "name(full scale unit)"; "name(unit)" for a full scale of exactly -1; "name(---)" for a full scale
// of -101 (no value); "----(---)" for a blank name.
QString MakeGasCaption(const QString &name, const QString &unit, float fullScale, qint16 decimals);
// The most decimal places a reading's format shows.
inline constexpr qint16 kMostDecimals = 9;
// "#0" for 0, "#0." and 1 to 9 zeros for 1 to 9 (kMostDecimals), the empty pattern (general
// form) otherwise.
QString DecimalFormat(qint16 decimals);
// The count of characters after the first "." of the text, blanks included; 0 without a point.
// Throws Failure Overflow when the count does not fit 16 bits.
qint16 DecimalsOf(const QString &text);
// A setting as the instrument's 8-character numeric field, right-aligned, with a point and 0 to 3
// decimals ("#0" for any other count); "********" for a negative value or NaN. Nothing when the
// number needs more than 8 characters: the caller reports it rather than send a cut number.
std::optional<QString> InstValueText(float value, qint16 decimals);
// The value rounded to a multiple of the step (halves to even); 0 for a negative value, the value
// itself for a step of 0 or a value too large to round.
float RoundToStep(float value, float step);
// The list position of a logging interval: 10, 20, 30, 60, 180, 300, 600 seconds give 0 to 6,
// any other count 5.
qint16 IntervalIndex(qint16 seconds);
// A 16-bit full-scale or value field of the dump image: itself up to 53248 (0xD000), else
// (raw - 53248) x 100 + 50000.
float ExpandValue16(qint32 raw);

// ---------------------------------------------------------------- instrument reply values

// A numeric field of a reply that may hold a word: a number (a point read in any locale) gives
// its value; else the first three letters of the trimmed text, in capitals: "OVE" -107, "WAR" -103,
// "ALR" -104, "STE" -105, "TWA" -106, "NOR" -102, anything else -101. Never fails.
float ThresholdValue(const QString &text);

// One 33-character gas record of a "GJ,R" reply: name at positions 4-13, full scale 14-21,
// resolution 22-29, unit 30-33 (counted from 1); 33 asterisks for a channel without gas.
struct GasRecord
{
    bool hasGas = false;
    QString name; // trimmed
    float fullScale = 0;
    float resolution = 0; // the value of one display digit
    qint16 decimals = 0;  // characters after the resolution's point
    QString unit;         // trimmed
};
inline constexpr qsizetype kGasRecordLength = 33;
// Nothing for a malformed record: shorter than 33 characters, or a full scale or resolution that
// is not a number.
std::optional<GasRecord> readGasRecord(const QString &record);

// The five alarm levels of one channel from an "A7,R" or "A7,W" reply: token 0 the channel,
// tokens 1 to 5 the warning, alarm, high alarm, STEL and TWA levels.
struct AlarmPoints
{
    qint16 channel = 0;
    std::array<float, 5> levels{};
};
inline constexpr qint16 kLevelChannels = 5; // the channels with alarm levels, 0 to 4
// Nothing for a malformed reply: fewer than six tokens, or a channel that is not a whole number
// from 0 to 4.
std::optional<AlarmPoints> readAlarmPoints(const clsToken &tokens);

// What GasCaption reads of an instrument's settings.
template <typename Instrument>
concept InstrumentGasNames = requires(const Instrument &instrument, qint16 n)
{
    {
        instrument.gasName(n)
        } -> std::convertible_to<QString>;
    {
        instrument.GasFullScale(n)
        } -> std::convertible_to<float>;
    {
        instrument.GasPoint(n)
        } -> std::convertible_to<qint16>;
    {
        instrument.GasUnit(n)
        } -> std::convertible_to<QString>;
};

// What SetGasRecord and SetAlarmPoints write of an instrument's settings, through its lets.
template <typename Instrument>
concept InstrumentGasLets = requires(Instrument &instrument, qint16 n, const QString &text, float value)
{
    instrument.setTableNo(n, qint16(0));
    instrument.setgasName(n, text);
    instrument.setGasEnabled(n, qint16(0));
    instrument.setGasFullScale(n, value);
    instrument.setGasDesit(n, value);
    instrument.setGasPoint(n, qint16(0));
    instrument.setGasUnit(n, text);
    instrument.setWarning(n, value);
    instrument.setAlarm(n, value);
    instrument.setAlarmH(n, value);
    instrument.setStel(n, value);
    instrument.setTwa(n, value);
    instrument.setAutoCalib(n, value);
    instrument.setChange_Warn(n, qint16(0));
    instrument.setChange_Alarm(n, qint16(0));
    instrument.setChange_AlarmH(n, qint16(0));
    instrument.setChange_Stel(n, qint16(0));
    instrument.setChange_Twa(n, qint16(0));
};

namespace detail {
QString channelCaption(const QString &name, float fullScale, qint16 decimals, const QString &unit);
}

// The caption of gas `channel` of an instrument's settings, as MakeGasCaption's but for a full
// scale of -1; "----(---)" for a missing instrument or a channel without a name.
template <InstrumentGasNames Instrument>
QString GasCaption(const Instrument *instrument, qint16 channel)
{
    if (!instrument)
        return detail::channelCaption(QString(), 0, 0, QString());
    return detail::channelCaption(instrument->gasName(channel), instrument->GasFullScale(channel),
                                  instrument->GasPoint(channel), instrument->GasUnit(channel));
}

// Stores a gas record in channel `channel` (0 to 3) through the instrument's lets, which raise
// their change flags: TableNo 0, then the name, enabled, full scale, resolution, decimals and unit;
// a record of 33 asterisks clears the channel and its levels (warning, alarm, STEL, TWA and
// auto-calibration -101; the high alarm is kept). A malformed record changes nothing: false.
template <InstrumentGasLets Instrument>
bool SetGasRecord(const QString &record, Instrument &instrument, qint16 channel)
{
    constexpr qint16 kTrue = -1;
    constexpr qint16 kFalse = 0;
    constexpr float kNoData = kNoDataCode;
    const std::optional<GasRecord> gas = readGasRecord(record);
    if (!gas)
        return false;
    instrument.setTableNo(channel, qint16(0));
    if (!gas->hasGas) {
        instrument.setgasName(channel, QString());
        instrument.setGasEnabled(channel, kFalse);
        instrument.setGasFullScale(channel, kNoData);
        instrument.setGasDesit(channel, 0.0f);
        instrument.setGasPoint(channel, qint16(kNoDataCode));
        instrument.setGasUnit(channel, QString());
        instrument.setWarning(channel, kNoData);
        instrument.setAlarm(channel, kNoData);
        instrument.setStel(channel, kNoData);
        instrument.setTwa(channel, kNoData);
        instrument.setAutoCalib(channel, kNoData);
        return true;
    }
    instrument.setgasName(channel, gas->name);
    instrument.setGasEnabled(channel, kTrue);
    instrument.setGasFullScale(channel, gas->fullScale);
    instrument.setGasDesit(channel, gas->resolution);
    instrument.setGasPoint(channel, gas->decimals);
    instrument.setGasUnit(channel, gas->unit);
    return true;
}

// Stores the five alarm levels of an "A7" reply in their channel and lowers the levels' change
// flags, since levels just read from the instrument are not changes. A malformed reply changes
// nothing: false.
template <InstrumentGasLets Instrument>
bool SetAlarmPoints(const clsToken &tokens, Instrument &instrument)
{
    const std::optional<AlarmPoints> points = readAlarmPoints(tokens);
    if (!points)
        return false;
    const qint16 n = points->channel;
    instrument.setWarning(n, points->levels[0]);
    instrument.setAlarm(n, points->levels[1]);
    instrument.setAlarmH(n, points->levels[2]);
    instrument.setStel(n, points->levels[3]);
    instrument.setTwa(n, points->levels[4]);
    instrument.setChange_Warn(n, qint16(0));
    instrument.setChange_Alarm(n, qint16(0));
    instrument.setChange_AlarmH(n, qint16(0));
    instrument.setChange_Stel(n, qint16(0));
    instrument.setChange_Twa(n, qint16(0));
    return true;
}

} // namespace modGasCommon
