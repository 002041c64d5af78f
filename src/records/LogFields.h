#pragma once

#include "core/GasChannelSource.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

// The two numbered field tables that every log record class offers: the header fields of a
// stored log (`LogBaseInfo`, read and written through `GasBaseInfo(index)`) and the fields of one
// gas channel (`GasChannelInfo`, through `GasListInfo(gasNo, index)`). Every record holds a
// LogHeader and its GasChannel slots (LogRecordBase) and answers the subset its class serves, by a
// table of FieldRules: the fields every log holds, with what the class adds or leaves out:
//
//     constexpr logfields::HeaderRules kHeaderRules =
//         logfields::withFields(logfields::kLogHeaderRules, {{LogBaseInfo::Last, logfields::Let::Ignore}});
//
// A field a class does not hold reads as Null (logfields::Null()); a channel it does not hold
// reads as Empty (an invalid QVariant). Header field F lives in the Log_Head column F, channel
// field F of channel n (from 0) in the column "Gas" n+1 F (logfields::channelColumn).

namespace LogBaseInfo {
constexpr qint32 Names = 0;
constexpr qint32 LogNo = 1;
constexpr qint32 Dates = 2;
constexpr qint32 Last = 3;
constexpr qint32 PowerOnStart = 4; // start and end of the power-on span around a snapshot
constexpr qint32 PowerOnEnd = 5;
constexpr qint32 UserID = 6;
constexpr qint32 StationID = 7;
constexpr qint32 SerialNo = 8;
constexpr qint32 StationSerialNo = 9; // the station that calibrated or bump-tested
constexpr qint32 FolderID = 10;
constexpr qint32 Interval = 11;
constexpr qint32 Sampling = 12;
constexpr qint32 Dcount = 13;
constexpr qint32 LunchBreak = 14;
constexpr qint32 AH1 = 15;
constexpr qint32 LEL_lo = 16;
constexpr qint32 LEL_hi = 17;
constexpr qint32 ppm_lo = 18;
constexpr qint32 ppm_hi = 19;
constexpr qint32 vol_lo = 20;
constexpr qint32 vol_hi = 21;
constexpr qint32 Count = 22;
} // namespace LogBaseInfo

namespace logfields {

// The value of a field the record class does not hold; distinct from Empty (an invalid QVariant),
// the value of an item the record does not have.
QVariant Null();
inline bool isNull(const QVariant &value)
{
    return value.isValid() && value.isNull();
}

// The empty date of the records: 1900-01-01 00:00:00 (date value 2).
QDateTime EmptyDate();
// The date of day number -101, 1899-09-20 00:00:00: what a Null date column loads as.
QDateTime NoDataDate();
// The date of day number 0, 1899-12-30 00:00:00: what an entry that was never dated reads as.
const QDateTime &ZeroDate();

// The header fields of a log. Every record class holds the ones it serves.
struct LogHeader
{
    QString Names;
    qint32 LogNo = 0;
    QDateTime Dates;
    QDateTime Last;
    QDateTime PowerOnStart;
    QDateTime PowerOnEnd;
    QString UserID;
    QString StationID;
    QString SerialNo;
    QString StationSerialNo;
    QString FolderID;
    qint32 Interval = 0;
    qint16 Sampling = 0;
    qint32 Dcount = 0;
    qint16 LunchBreak = 0;
    qint16 AH1 = 0;
    std::array<qint32, 6> Ranges{}; // LEL_lo, LEL_hi, ppm_lo, ppm_hi, vol_lo, vol_hi
};

// The fields of one gas channel.
struct GasChannel
{
    QString Name;
    float Full = 0;
    float Desit = 0;
    qint16 Point = 0;
    QString Unit;
    float Max = 0;
    float Min = 0;
    float Avr = 0;
    // Day 0 until set, as a date never assigned; an invalid date is "no date" and is stored as Null.
    QDateTime MaxDate = ZeroDate();
    QDateTime MinDate = ZeroDate();
    bool Enable = false;
    float Warning = 0;
    float Alarm = 0;
    float Stel = 0;
    float Twa = 0;
    float Ratio = 0;
    float Third = 0;
    qint16 LoFlag = 0;
    float Change = 0;
    float Factor = 0;
    float Full_l = 0;
    float Desit_l = 0;
    qint16 Point_l = 0;
    QString Unit_l;
    float UpperLimit = 0;
};

// How a let treats its value. A let that refuses a value leaves the field unchanged; a let that
// converts without a test throws Failure (TypeMismatch, Overflow) for a value it cannot convert.
enum class Let : quint8 {
    Ignore,          // the let does nothing
    Text,            // any value, as its text
    Identity,        // any value, through modMain::EmptyFieldText (UserID 0, StationID 1, serials 2)
    DateOnly,        // only a value that reads as a date
    NumberOnly,      // only a numeric value: singles through modMain::ToSingle, integers rounded
                     // (halves to even) to the field's width
    NumberViaSingle, // only a numeric value, through modMain::ToSingle, then rounded to 32 bits
    Whole16,         // any value, rounded to a 16-bit integer
    Single,          // any value, through modMain::ToSingle
    LocaleSingle,    // any value, as single with the user's decimal symbol (no point fallback)
    Flag,            // any value, as a truth value
};

struct FieldRule
{
    bool held = false; // the get answers the field; otherwise Null
    Let let = Let::Ignore;
};

using HeaderRules = std::array<FieldRule, LogBaseInfo::Count>;
using ChannelRules = std::array<FieldRule, GasChannelInfo::Count>;

struct RuleEntry
{
    qint32 index;
    Let let; // Ignore: held, read-only
};
// A rule table from the fields a class holds; every other field reads Null and ignores lets.
// `rules` with the fields of `entries` held as they say.
template <std::size_t Count>
constexpr std::array<FieldRule, Count> withFields(std::array<FieldRule, Count> rules,
                                                  std::initializer_list<RuleEntry> entries)
{
    for (const RuleEntry &entry : entries)
        rules[std::size_t(entry.index)] = {true, entry.let};
    return rules;
}
// `rules` without the fields of `indexes`.
template <std::size_t Count>
constexpr std::array<FieldRule, Count> withoutFields(std::array<FieldRule, Count> rules,
                                                     std::initializer_list<qint32> indexes)
{
    for (const qint32 index : indexes)
        rules[std::size_t(index)] = {};
    return rules;
}
constexpr HeaderRules headerRules(std::initializer_list<RuleEntry> entries)
{
    return withFields(HeaderRules{}, entries);
}
constexpr ChannelRules channelRules(std::initializer_list<RuleEntry> entries)
{
    return withFields(ChannelRules{}, entries);
}

// The header fields that every kind of stored log holds: name, log number, date, identity,
// folder, interval, sampling, count, lunch break, AH1 and the range limits. Each record class adds
// or leaves out a few (withFields, withoutFields).
constexpr HeaderRules kLogHeaderRules = headerRules({
    {LogBaseInfo::Names, Let::Text},
    {LogBaseInfo::LogNo, Let::Whole16},
    {LogBaseInfo::Dates, Let::DateOnly},
    {LogBaseInfo::UserID, Let::Identity},
    {LogBaseInfo::StationID, Let::Identity},
    {LogBaseInfo::SerialNo, Let::Identity},
    {LogBaseInfo::FolderID, Let::Text},
    {LogBaseInfo::Interval, Let::NumberOnly},
    {LogBaseInfo::Sampling, Let::NumberOnly},
    {LogBaseInfo::Dcount, Let::NumberOnly},
    {LogBaseInfo::LunchBreak, Let::NumberOnly},
    {LogBaseInfo::AH1, Let::NumberOnly},
    {LogBaseInfo::LEL_lo, Let::NumberViaSingle},
    {LogBaseInfo::LEL_hi, Let::NumberViaSingle},
    {LogBaseInfo::ppm_lo, Let::NumberViaSingle},
    {LogBaseInfo::ppm_hi, Let::NumberViaSingle},
    {LogBaseInfo::vol_lo, Let::NumberViaSingle},
    {LogBaseInfo::vol_hi, Let::NumberViaSingle},
});

// How a record class takes the low-range channel fields (Change, Factor, Full_l, Desit_l, Point_l,
// Unit_l).
enum class LowRange { NotHeld, ReadOnly, Settable };

// The channel fields that every kind of stored log holds: settings, statistics and alarm levels
// (numbers only), Ratio by `ratioLet`, LoFlag, and the low-range fields as `lowRange` says.
constexpr ChannelRules gasChannelRules(Let ratioLet, LowRange lowRange)
{
    ChannelRules rules = channelRules({
        {GasChannelInfo::Name, Let::Text},
        {GasChannelInfo::Full, Let::NumberOnly},
        {GasChannelInfo::Desit, Let::NumberOnly},
        {GasChannelInfo::Point, Let::NumberOnly},
        {GasChannelInfo::Unit, Let::Text},
        {GasChannelInfo::Max, Let::NumberOnly},
        {GasChannelInfo::Min, Let::NumberOnly},
        {GasChannelInfo::Avr, Let::NumberOnly},
        {GasChannelInfo::MaxDate, Let::DateOnly},
        {GasChannelInfo::MinDate, Let::DateOnly},
        {GasChannelInfo::Enable, Let::Flag},
        {GasChannelInfo::Warning, Let::NumberOnly},
        {GasChannelInfo::Alarm, Let::NumberOnly},
        {GasChannelInfo::Stel, Let::NumberOnly},
        {GasChannelInfo::Twa, Let::NumberOnly},
        {GasChannelInfo::LoFlag, Let::Whole16},
    });
    rules[GasChannelInfo::Ratio] = {true, ratioLet};
    if (lowRange != LowRange::NotHeld) {
        const bool settable = lowRange == LowRange::Settable;
        for (const qint32 index :
             {GasChannelInfo::Change, GasChannelInfo::Factor, GasChannelInfo::Full_l, GasChannelInfo::Desit_l})
            rules[index] = {true, settable ? Let::Single : Let::Ignore};
        rules[GasChannelInfo::Point_l] = {true, settable ? Let::Whole16 : Let::Ignore};
        rules[GasChannelInfo::Unit_l] = {true, settable ? Let::Text : Let::Ignore};
    }
    return rules;
}

// Header field `index` as a variant of its type (UserID, StationID and the serial numbers through
// modMain::EmptyFieldText); Null for an index the rules do not hold.
QVariant headerValue(const LogHeader &header, const HeaderRules &rules, qint32 index);
void setHeaderValue(LogHeader &header, const HeaderRules &rules, qint32 index, const QVariant &value);

// Channel field `index`; Null for an index the rules do not hold. The record answers Empty itself
// for a channel it does not serve.
QVariant channelValue(const GasChannel &channel, const ChannelRules &rules, qint32 index);
void setChannelValue(GasChannel &channel, const ChannelRules &rules, qint32 index, const QVariant &value);

// Channel field `index` (0 to 24) as a variant of its type, whatever a class holds.
QVariant channelFieldValue(const GasChannel &channel, qint32 index);
// Calls `use` with the member of channel field `index` (0 to 24; any other is UpperLimit): a
// QString, float, qint16, QDateTime or bool, const when `channel` is. A store adds each field as
// its own type, without a variant between.
template <typename Channel, typename Use>
decltype(auto) withChannelField(Channel &channel, qint32 index, Use &&use)
{
    switch (index) {
    case GasChannelInfo::Name: return use(channel.Name);
    case GasChannelInfo::Full: return use(channel.Full);
    case GasChannelInfo::Desit: return use(channel.Desit);
    case GasChannelInfo::Point: return use(channel.Point);
    case GasChannelInfo::Unit: return use(channel.Unit);
    case GasChannelInfo::Max: return use(channel.Max);
    case GasChannelInfo::Min: return use(channel.Min);
    case GasChannelInfo::Avr: return use(channel.Avr);
    case GasChannelInfo::MaxDate: return use(channel.MaxDate);
    case GasChannelInfo::MinDate: return use(channel.MinDate);
    case GasChannelInfo::Enable: return use(channel.Enable);
    case GasChannelInfo::Warning: return use(channel.Warning);
    case GasChannelInfo::Alarm: return use(channel.Alarm);
    case GasChannelInfo::Stel: return use(channel.Stel);
    case GasChannelInfo::Twa: return use(channel.Twa);
    case GasChannelInfo::Ratio: return use(channel.Ratio);
    case GasChannelInfo::Third: return use(channel.Third);
    case GasChannelInfo::LoFlag: return use(channel.LoFlag);
    case GasChannelInfo::Change: return use(channel.Change);
    case GasChannelInfo::Factor: return use(channel.Factor);
    case GasChannelInfo::Full_l: return use(channel.Full_l);
    case GasChannelInfo::Desit_l: return use(channel.Desit_l);
    case GasChannelInfo::Point_l: return use(channel.Point_l);
    case GasChannelInfo::Unit_l: return use(channel.Unit_l);
    default: return use(channel.UpperLimit);
    }
}
// Copies header field `index` (0 to 21) from one header to the other.
void copyHeaderField(const LogHeader &from, LogHeader &to, qint32 index);

// The Log_Head column of header field `index`; empty for 4, 5 and 9, which have none.
QString headerColumn(qint32 index);
// The field name of channel field `index` ("Name" ... "UpperLimit").
QString channelFieldName(qint32 index);
// The column `field` of gas channel `channel` (0 to 5) in a Log_Head or detail row: "Gas1val".
QString gasColumn(int channel, const char *field);
// The Log_Head column of channel field `index` of channel `channel` (0 to 5): "Gas1Name"; empty
// for a channel or field out of range. Each name is made once, and a store that adds its columns
// by these names is checked without comparing their characters (logstore::RowValues).
const QString &channelColumn(int channel, qint32 index);

// Conversions the lets use, for record classes with rules of their own.
// Whether a value is a number or a number text (a point accepted in any locale).
bool isNumeric(const QVariant &value);
// Whether a value is a date or a text that reads as one.
bool readsAsDate(const QVariant &value);
QDateTime toDate(const QVariant &value);
// The value rounded to a whole number, halves to even; throws TypeMismatch for a value that is no
// number and Overflow outside [minimum, maximum].
qint64 roundWhole(const QVariant &value, qint64 minimum, qint64 maximum);
// Truth of a number (not 0), a truth value, or the texts "True" and "False"; throws TypeMismatch.
bool toFlag(const QVariant &value);

// A stored Factor rescaled from the decimals `point` to `point_l` (modMain::ScaleValue); -101 when
// the rescale overflows.
float RescaledFactor(float factor, qint16 point, qint16 point_l);

// Characters `first` to `last` of a line of the text forms, counted from 1; fewer where the line
// ends.
QString lineChars(const QString &line, qsizetype first, qsizetype last);

// Gives a record's table `rows` at least `count` entries (new ones default-built).
template <typename Row>
void GrowRows(std::vector<Row> &rows, qint32 count)
{
    if (count > qint32(rows.size()))
        rows.resize(std::size_t(count));
}

// Throws Failure OutOfRange, as an index outside a record's tables does.
[[noreturn]] void SubscriptOutOfRange();

} // namespace logfields
