/*
 * Checks one instrument reply frame and turns it into stored values, a piece of news for the
 * caller or an optional log line. A frame first has to pass the checksum and length tests; its
 * four-character head, such as "LP,R", then selects a row of a static table, and that row names
 * the handler and the guard, field count and conversion rules the handler follows. Handlers for
 * ",R" heads mostly write into the instrument object and lower its change flags, while handlers
 * for ",W" heads mostly compare the echoed value with the one held. Frame, data text, tokens and
 * result byte live in members that are refilled for each frame before the handler runs, so
 * handlers rely on having been called through parse.
 */
#include "link/ReplyParser.h"

#include "core/modGasCommon.h"
#include "core/modHexSingle.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "link/CommandFrame.h"
#include "link/ReplyFields.h"
#include "platform/Failure.h"
#include "platform/SwitchWithDefault.h"
#include "platform/WallClock.h"
#include "platform/oledate.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <array>

using instrument::PropertyId;
using Conv = ReplyParser::Conv;
using Field = ReplyParser::Field;

namespace {

constexpr int SkippedLength = 4; // the address "0001"
// Two hex digits, found just before the last byte of the raw frame and at the very end of the
// printable text.
constexpr int ChecksumLength = 2;
// Must stay above ResultPosition, because parse reads that byte without another length test.
constexpr int MinimumFrameLength = 15;
// Counted in the raw frame, before unprintable bytes are dropped, so it does not match a position
// in the printable text.
constexpr int ResultPosition = 10;
// As an index in a field rule this means that the reply names the index itself in its first field;
// indexOf resolves it.
constexpr qint8 FromF0 = ReplyParser::IndexFromF0;
using replyfields::NoData;

// Stands for "no value" in a reply field. It is compared untrimmed, so exactly eight asterisks are
// needed.
const QString Stars8 = QStringLiteral("********");
// Ten asterisks as the name mark a library entry as empty; the name is trimmed before the
// comparison.
const QString EmptyLibraryName = QStringLiteral("**********");

// ---------------------------------------------------------------- field rules of the table

constexpr Field StealthFields[] = {{PropertyId::Stealth, 0, 0, Conv::Hex}, {PropertyId::StealthMoter, 1, 0, Conv::Hex}};
// A rule reads {property, reply field, index in the property, conversion}. Write replies are
// checked against this shorter list, so the second value of the read reply takes no part in the
// comparison.
constexpr Field StealthWrite[] = {{PropertyId::Stealth, 0, 0, Conv::Hex}};
constexpr Field ConfirmationFields[] = {{PropertyId::Confirmation, 0, 0, Conv::Hex},
                                        {PropertyId::ConfirmationTime, 1, 0, Conv::ConfirmTime}};
// The confirmation time is left out, so a write reply is judged by its first field alone.
constexpr Field ConfirmationWrite[] = {{PropertyId::Confirmation, 0, 0, Conv::Hex}};
constexpr Field MaintenanceFields[] = {{PropertyId::MainteDays, 0, 0, Conv::Hex},
                                       {PropertyId::MainteDisp, 1, 0, Conv::Dec},
                                       {PropertyId::MainteAct, 2, 0, Conv::Dec}};
constexpr Field BumpTestFields[] = {{PropertyId::BumpTime, 0, 0, Conv::Hex},
                                    {PropertyId::BumpThreshold, 1, 0, Conv::Hex},
                                    {PropertyId::BumpFailCalTime, 2, 0, Conv::Hex},
                                    {PropertyId::BumpFailAfter, 3, 0, Conv::Dec}};
constexpr Field InitialGoFields[] = {{PropertyId::BumpInitialGo, 0, 0, Conv::Hex},
                                     {PropertyId::CalInitialGo, 1, 0, Conv::Hex}};
// The guard of the row tests f0 only; the password in f1 is stored just as it was received.
constexpr Field UserPasswordFields[] = {{PropertyId::UseUserPassword, 0, 0, Conv::Flag},
                                        {PropertyId::UserPassword2, 1, 0, Conv::Text}};
constexpr Field MaintePasswordFields[] = {{PropertyId::UseMaintePassword, 0, 0, Conv::Flag},
                                          {PropertyId::MaintePassword, 1, 0, Conv::Text}};
// Differs from the read rules in the password conversion: Trimmed makes the comparison ignore
// padding around the sent and the held text.
constexpr Field MaintePasswordWrite[] = {{PropertyId::UseMaintePassword, 0, 0, Conv::Flag},
                                         {PropertyId::MaintePassword, 1, 0, Conv::Trimmed}};

// Four channel values, and the menu switch after them.
template <PropertyId Property, Conv C>
constexpr std::array<Field, 4> channels()
{
    // Reply field i goes to index i, so the order of the fields in the reply is the order of the
    // channels.
    return {{{Property, 0, 0, C}, {Property, 1, 1, C}, {Property, 2, 2, C}, {Property, 3, 3, C}}};
}
// The fifth field is a single switch and not a channel value, hence index 0. The row for this list
// demands exactly five fields, so a reply without the switch is refused before anything is stored.
constexpr Field ZeroSuppressFields[] = {{PropertyId::ZeroSuppress, 0, 0, Conv::Dec},
                                        {PropertyId::ZeroSuppress, 1, 1, Conv::Dec},
                                        {PropertyId::ZeroSuppress, 2, 2, Conv::Dec},
                                        {PropertyId::ZeroSuppress, 3, 3, Conv::Dec},
                                        {PropertyId::MenuDispZeroSuppress, 4, 0, Conv::Dec}};
constexpr Field ZeroFollowerFields[] = {{PropertyId::ZeroFollower, 0, 0, Conv::Dec},
                                        {PropertyId::ZeroFollower, 1, 1, Conv::Dec},
                                        {PropertyId::ZeroFollower, 2, 2, Conv::Dec},
                                        {PropertyId::ZeroFollower, 3, 3, Conv::Dec},
                                        {PropertyId::MenuDispZeroFollower, 4, 0, Conv::Dec}};
constexpr auto MainteDateFields = channels<PropertyId::MainteDate, Conv::Text>();
constexpr auto CalGroupFields = channels<PropertyId::CalGroup, Conv::Hex>();
constexpr auto CalSerialFields = channels<PropertyId::JWBCalSno, Conv::Text>();
constexpr auto BumpSerialFields = channels<PropertyId::JWBBumpSno, Conv::Text>();
constexpr auto LiveReadingFields = channels<PropertyId::LimitValue, Conv::Reading>();
constexpr Field SensorDateFields[] = {
    {PropertyId::SensorDate, 0, 0, Conv::Text}, {PropertyId::SensorDate, 1, 1, Conv::Text},
    {PropertyId::SensorDate, 2, 2, Conv::Text}, {PropertyId::SensorDate, 3, 3, Conv::Text},
    {PropertyId::SensorDate, 4, 4, Conv::Text}, {PropertyId::SensorDate, 5, 5, Conv::Text}};
constexpr Field KWFields[] = {{PropertyId::KW, 0, 0, Conv::Dec}, {PropertyId::KW, 1, 1, Conv::Dec}};
constexpr Field BPFields[] = {{PropertyId::BP, 0, 0, Conv::Dec}, {PropertyId::BP, 1, 1, Conv::Dec}};
// Fields 5 to 8 fill the same four LimitValue entries as LiveReadingFields does from fields 0 to
// 3, so a status reply refreshes the live readings too.
constexpr Field StatusFields[] = {
    {PropertyId::Status, 0, 0, Conv::Text},        {PropertyId::Mode, 1, 0, Conv::Dec},
    {PropertyId::AlarmNo, 2, 0, Conv::Text},       {PropertyId::Volt, 3, 0, Conv::Single},
    {PropertyId::Bicon, 4, 0, Conv::Dec},          {PropertyId::LimitValue, 5, 0, Conv::Reading},
    {PropertyId::LimitValue, 6, 1, Conv::Reading}, {PropertyId::LimitValue, 7, 2, Conv::Reading},
    {PropertyId::LimitValue, 8, 3, Conv::Reading}};

constexpr std::array<Field, 22> analogFields()
{
    // Built at compile time: field i is converted from its hex text to a float and stored at index
    // i, for i from 0 to 21. The loop bound and the array size must change together.
    std::array<Field, 22> fields{};
    for (qint8 i = 0; i < 22; ++i)
        fields[std::size_t(i)] = {PropertyId::AnalogValue, i, i, Conv::HexSingle};
    return fields;
}
constexpr auto AnalogFields = analogFields();

constexpr Field SubRomFields[] = {{PropertyId::SUBRomNumber, 0, 0, Conv::Text},
                                  {PropertyId::SUBSUM, 1, 0, Conv::Text},
                                  {PropertyId::SUBVer, 2, 0, Conv::Text}};
constexpr Field VNFields[] = {{PropertyId::VN, 0, 0, Conv::Text}};
constexpr Field VerFields[] = {{PropertyId::Ver, 0, 0, Conv::Text}};
constexpr Field GasTableVerFields[] = {{PropertyId::GasTableVer, 0, 0, Conv::Text}};
constexpr Field SumFields[] = {{PropertyId::SUM, 0, 0, Conv::Text}};
constexpr Field GasTableSumFields[] = {{PropertyId::GasTableSUM, 0, 0, Conv::Text}};
constexpr Field RomNumberFields[] = {{PropertyId::RomNumber, 0, 0, Conv::Long}};
constexpr Field SerialNoFields[] = {{PropertyId::SerialNo, 0, 0, Conv::Trimmed}};
constexpr Field DummySerialFields[] = {{PropertyId::DummySerial, 0, 0, Conv::Trimmed}};
constexpr Field SpecNoFields[] = {{PropertyId::SpecNo, 0, 0, Conv::Trimmed}};
constexpr Field SpecTypeFields[] = {{PropertyId::SpecType, 0, 0, Conv::Text}};
constexpr Field MZFields[] = {{PropertyId::MZ, 0, 0, Conv::Text}};
// The value does not come from a single field: DataFrom3rd takes the data from its third character
// on, while f0 gives the index. Data "1,AB" stores "AB" at index 1.
constexpr Field V0Fields[] = {{PropertyId::V0, 0, FromF0, Conv::DataFrom3rd}};
constexpr Field ENFields[] = {{PropertyId::EN, 0, 0, Conv::Dec}};
constexpr Field CPFields[] = {{PropertyId::cp, 0, 0, Conv::Hex}};
constexpr Field HFFields[] = {{PropertyId::HF, 0, 0, Conv::Hex}};
// f0 names the index and is not stored as a value. With "2" in f0, f1 becomes the low limit and f2
// the high limit at index 2.
constexpr Field AlarmLimitFields[] = {{PropertyId::AlarmLoLimit, 1, FromF0, Conv::Threshold},
                                      {PropertyId::AlarmHiLimit, 2, FromF0, Conv::Threshold}};
constexpr Field StelLimitFields[] = {{PropertyId::StelLoLimit, 1, FromF0, Conv::Threshold},
                                     {PropertyId::StelHiLimit, 2, FromF0, Conv::Threshold}};
constexpr Field TwaLimitFields[] = {{PropertyId::TWALoLimit, 1, FromF0, Conv::Threshold},
                                    {PropertyId::TWAHiLimit, 2, FromF0, Conv::Threshold}};
constexpr Field CalLimitFields[] = {{PropertyId::CalLoLimit, 1, FromF0, Conv::Threshold},
                                    {PropertyId::CalHiLimit, 2, FromF0, Conv::Threshold}};
constexpr Field AutoCalFields[] = {{PropertyId::AutoCalib, 1, FromF0, Conv::Threshold}};
// The date, the first and the second value of each channel's latest result.
constexpr Field CalibResultFields[] = {{PropertyId::CalibDate, 0, 0, Conv::Text},
                                       {PropertyId::CalibBefore, 1, 0, Conv::Single},
                                       {PropertyId::CalibAfter, 2, 0, Conv::Single}};
// Order matters here: storeLatestResults takes the date property from the first rule and the two
// value properties from the second and third. It works out the reply fields itself, so the field,
// index and conversion columns have no effect.
constexpr Field BumpResultFields[] = {{PropertyId::BumpDates, 0, 0, Conv::Text},
                                      {PropertyId::BumpResult, 1, 0, Conv::Single},
                                      {PropertyId::BumpConcentration, 2, 0, Conv::Single}};
// The current name, then the list.
constexpr Field StationFields[] = {{PropertyId::StationID, 0, 0, Conv::Text},
                                   {PropertyId::StationList, 0, FromF0, Conv::Text}};
// storeListEntry picks the current-name property from the first rule and the list property from
// the second, so the two must not be swapped.
constexpr Field UserFields[] = {{PropertyId::UserID, 0, 0, Conv::Text}, {PropertyId::UserList, 0, FromF0, Conv::Text}};

// The gas library entry of an "LI,R" reply, from f4 on.
constexpr Field LibraryFields[] = {{PropertyId::LI_FullScale, 4, 0, Conv::Single},
                                   {PropertyId::LI_Digit, 5, 0, Conv::Single},
                                   {PropertyId::LI_Unit, 6, 0, Conv::Trimmed},
                                   {PropertyId::LI_Warn, 7, 0, Conv::Threshold},
                                   {PropertyId::LI_Alarm, 8, 0, Conv::Threshold},
                                   {PropertyId::LI_AlarmH, 9, 0, Conv::Threshold},
                                   {PropertyId::LI_STEL, 10, 0, Conv::Threshold},
                                   {PropertyId::LI_TWA, 11, 0, Conv::Threshold},
                                   {PropertyId::LI_AutoCal, 12, 0, Conv::Threshold},
                                   {PropertyId::LI_AlarmLoLimit, 13, 0, Conv::SingleOrStars},
                                   {PropertyId::LI_AlarmHiLimit, 14, 0, Conv::SingleOrStars},
                                   {PropertyId::LI_StelLoLimit, 15, 0, Conv::SingleOrStars},
                                   {PropertyId::LI_StelHiLimit, 16, 0, Conv::SingleOrStars},
                                   {PropertyId::LI_TWALoLimit, 17, 0, Conv::SingleOrStars},
                                   {PropertyId::LI_TWAHiLimit, 18, 0, Conv::SingleOrStars},
                                   {PropertyId::LI_CalLoLimit, 19, 0, Conv::Single},
                                   {PropertyId::LI_CalHiLimit, 20, 0, Conv::Single}};
// The numeric fields of an empty library entry, all -101.
constexpr PropertyId EmptyLibraryNumbers[] = {
    PropertyId::LI_FullScale,   PropertyId::LI_Digit,        PropertyId::LI_Point,        PropertyId::LI_Warn,
    PropertyId::LI_Alarm,       PropertyId::LI_AlarmH,       PropertyId::LI_STEL,         PropertyId::LI_TWA,
    PropertyId::LI_AutoCal,     PropertyId::LI_AlarmLoLimit, PropertyId::LI_AlarmHiLimit, PropertyId::LI_StelLoLimit,
    PropertyId::LI_StelHiLimit, PropertyId::LI_TWALoLimit,   PropertyId::LI_TWAHiLimit,   PropertyId::LI_CalLoLimit,
    PropertyId::LI_CalHiLimit};

// The QDateTime of a date without time, with the month and day rolling over like a date serial.
QDateTime rolledDate(int year, int month, int day)
{
    // Starting from 1 January and adding months and days lets values outside the calendar carry
    // over instead of giving an invalid date. For 2023, 2, 30 it goes to 1 February and then 29
    // days on, to 2 March 2023; month 13 becomes January of the next year.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return wallclock::at(date);
}

bool allNumbers(std::initializer_list<QString> parts)
{
    return std::all_of(parts.begin(), parts.end(), [](const QString &part) { return modMain::IsNumberText(part); });
}

// A result value of "SO,R" or "BO,R": the number, or -101 for a field with "-" or no number.
float resultValue(const QString &field)
{
    // The search for "-" comes first, so a field with a minus sign anywhere in it, even a
    // well-formed negative number, gives -101.
    return field.contains(QLatin1Char('-')) || !modMain::IsNumberText(field) ? NoData : replyfields::Single(field);
}

// A flag field of a write reply against the flag held: "1" for a raised flag, "0" for a lowered one.
bool sameFlagText(const QString &field, const QVariant &held)
{
    // Any held value other than 0 counts as raised, so a flag held as -1 matches "1". The reply
    // text has to be exactly one digit after trimming; "01" does not match.
    return field.trimmed() == (held.toInt() != 0 ? QLatin1String("1") : QLatin1String("0"));
}

} // namespace

using Row = ReplyParser::Row;
using Guard = ReplyParser::Guard;
using GuardFail = ReplyParser::GuardFail;
using WriteTest = ReplyParser::WriteTest;
using CountLog = ReplyParser::CountLog;

// A setting with one value per reply: its read row and its write row.
#define KV_SETTING(code, guardKind, convKind, failKind, testKind)                                                      \
    {.head = code ",R",                                                                                                \
     .handler = &ReplyParser::storeSetting,                                                                            \
     .guard = Guard::guardKind,                                                                                        \
     .conv = Conv::convKind,                                                                                           \
     .guardFail = GuardFail::failKind},                                                                                \
    {                                                                                                                  \
        .head = code ",W", .handler = &ReplyParser::compareSetting, .guard = Guard::guardKind, .conv = Conv::convKind, \
        .test = WriteTest::testKind                                                                                    \
    }
// A row without guard, count or field rules of its own; those members keep the defaults of Row.
#define KV_ROW(code, method)                          \
    {                                                 \
        .head = code, .handler = &ReplyParser::method \
    }
// Like KV_ROW, but with acceptedFirst: when the handler throws because a field does not convert,
// parse still reports the reply as accepted.
#define KV_FIRST(code, method)                                               \
    {                                                                        \
        .head = code, .handler = &ReplyParser::method, .acceptedFirst = true \
    }

// The one place where a reply head gets its behaviour. Heads need to be unique, since rowOf stops
// at the first match, and exactly four characters long to match what parse cuts out. A setting
// built with KV_SETTING also needs exactly one property registered for its ",R" head, or
// SettingProperty throws.
const Row ReplyParser::kRows[] = {
    // Gas channels, gas library and alarm settings.
    KV_ROW("GJ,R", storeGasRecords),
    KV_ROW("GJ,W", acceptAlways),
    KV_FIRST("LI,R", storeLibraryEntry),
    KV_ROW("A7,R", storeAlarmPoints),
    KV_ROW("A7,W", storeAlarmPoints),
    {.head = "B9,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = AlarmLimitFields},
    {.head = "B9,W", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = AlarmLimitFields},
    {.head = "B8,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = StelLimitFields},
    {.head = "B8,W", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = StelLimitFields},
    {.head = "B7,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = TwaLimitFields},
    {.head = "B7,W", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = TwaLimitFields},
    {.head = "S4,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = CalLimitFields},
    {.head = "S4,W", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = CalLimitFields},
    {.head = "SA,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = AutoCalFields},
    KV_FIRST("SA,W", checkAutoCalWrite),
    {.head = "LQ,R", .handler = &ReplyParser::storeFields, .fields = CalGroupFields},
    {.head = "LQ,W", .handler = &ReplyParser::compareFields, .acceptedFirst = true, .fields = CalGroupFields},
    {.head = "US,R",
     .handler = &ReplyParser::storeFields,
     .count = 5,
     .countLog = CountLog::Format,
     .fields = ZeroSuppressFields},
    {.head = "US,W", .handler = &ReplyParser::checkCount, .count = 5, .countLog = CountLog::Response},
    {.head = "UZ,R",
     .handler = &ReplyParser::storeFields,
     .count = 5,
     .countLog = CountLog::Format,
     .fields = ZeroFollowerFields},
    {.head = "UZ,W", .handler = &ReplyParser::checkCount, .count = 5, .countLog = CountLog::Response},
    {.head = "PS,R",
     .handler = &ReplyParser::storeFields,
     .acceptedFirst = true,
     .count = 4,
     .fields = MainteDateFields},
    {.head = "PS,W",
     .handler = &ReplyParser::storeFields,
     .acceptedFirst = true,
     .count = 4,
     .fields = MainteDateFields},
    {.head = "W9,R",
     .handler = &ReplyParser::storeFields,
     .acceptedFirst = true,
     .count = 6,
     .fields = SensorDateFields},
    {.head = "W9,W",
     .handler = &ReplyParser::storeFields,
     .acceptedFirst = true,
     .count = 6,
     .fields = SensorDateFields},

    // Latest calibration and bump-test results.
    {.head = "SO,R", .handler = &ReplyParser::storeLatestResults, .fields = CalibResultFields},
    {.head = "BO,R", .handler = &ReplyParser::storeLatestResults, .fields = BumpResultFields},
    {.head = "H1,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = CalSerialFields},
    {.head = "H3,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = BumpSerialFields},

    // Settings with one value per reply.
    KV_SETTING("LP", Hex, Hex, Refuse, Same),
    KV_SETTING("XT", Hex, Hex, Refuse, Same),
    KV_SETTING("GT", Hex, Hex, Refuse, Same),
    KV_SETTING("GY", Hex, Hex, StoreMinusOne, Same),
    KV_SETTING("LJ", Hex, Hex, Refuse, Same),
    {.head = "LK,R", .handler = &ReplyParser::storeSetting, .guard = Guard::Hex, .conv = Conv::Hex},
    KV_SETTING("PN", Hex, Hex, Refuse, Same),
    KV_SETTING("AP", Dec, Dec, Refuse, Same),
    KV_SETTING("AM", Hex, Hex, Refuse, Same),
    KV_SETTING("AF", Dec, Dec, Refuse, Same),
    KV_SETTING("AB", Dec, Dec, Refuse, Same),
    KV_SETTING("MY", Hex, Hex, Refuse, Same),
    KV_SETTING("SC", Hex, Hex, Refuse, Same),
    KV_SETTING("SD", Dec, Dec, Refuse, FlagText),
    KV_SETTING("SM", Dec, Dec, Refuse, Same),
    KV_SETTING("BK", Hex, Hex, AcceptKeep, Same),
    KV_SETTING("BJ", Dec, Flag, AcceptKeep, FlagText),
    KV_SETTING("BL", Dec, Dec, AcceptKeep, Same),
    KV_SETTING("U0", Hex, Hex, Refuse, Same),
    KV_SETTING("U7", Hex, Hex, Refuse, Same),
    KV_SETTING("O7", Dec, DecAtMost1, StoreZero, Always),
    KV_SETTING("O4", Hex, Hex, AcceptKeep, Same),
    KV_SETTING("XI", Dec, Hex, Refuse, Same),
    KV_SETTING("XL", Dec, Dec, Refuse, Same),
    KV_SETTING("JZ", None, Dec, Refuse, Always),
    KV_SETTING("U8", Dec, Hex, Refuse, Same),
    KV_SETTING("SJ", Dec, Flag, Refuse, FlagText),
    KV_SETTING("SG", Dec, Flag, Refuse, FlagText),
    KV_SETTING("PG", Hex, Flag, Refuse, FlagText),
    KV_SETTING("XP", Dec, Dec, Refuse, Same),
    KV_SETTING("XW", Dec, Dec, Refuse, Same),
    KV_SETTING("XA", Dec, Flag, Refuse, FlagText),

    // Settings with several values per reply.
    {.head = "B0,R", .handler = &ReplyParser::storeFields, .guard = Guard::Hex, .fields = StealthFields},
    {.head = "B0,W", .handler = &ReplyParser::compareFields, .guard = Guard::Hex, .fields = StealthWrite},
    {.head = "XB,R", .handler = &ReplyParser::storeFields, .guard = Guard::Hex, .fields = ConfirmationFields},
    {.head = "XB,W", .handler = &ReplyParser::compareFields, .guard = Guard::Hex, .fields = ConfirmationWrite},
    {.head = "MR,R",
     .handler = &ReplyParser::storeFields,
     .count = 3,
     .countLog = CountLog::Format,
     .fields = MaintenanceFields},
    KV_ROW("MR,W", acceptAlways),
    {.head = "BU,R", .handler = &ReplyParser::storeFields, .count = 4, .fields = BumpTestFields},
    KV_ROW("BU,W", acceptAlways),
    {.head = "OI,R", .handler = &ReplyParser::storeInitialGo, .count = 2, .fields = InitialGoFields},
    KV_ROW("OI,W", acceptAlways),
    {.head = "MO,R", .handler = &ReplyParser::storeFields, .guard = Guard::Dec, .fields = UserPasswordFields},
    KV_ROW("MO,W", acceptAlways),
    {.head = "MP,R", .handler = &ReplyParser::storeFields, .guard = Guard::Dec, .fields = MaintePasswordFields},
    {.head = "MP,W", .handler = &ReplyParser::compareFields, .guard = Guard::Dec, .fields = MaintePasswordWrite},

    // Identity, versions and codes.
    {.head = "IN,R", .handler = &ReplyParser::storeFields, .fields = SerialNoFields},
    {.head = "IN,W", .handler = &ReplyParser::compareFields, .fields = SerialNoFields},
    {.head = "HN,R", .handler = &ReplyParser::storeFields, .fields = DummySerialFields},
    {.head = "HN,W", .handler = &ReplyParser::compareFields, .fields = DummySerialFields},
    {.head = "BS,R", .handler = &ReplyParser::storeFields, .fields = SpecNoFields},
    {.head = "BS,W", .handler = &ReplyParser::compareFields, .fields = SpecNoFields},
    {.head = "UJ,R", .handler = &ReplyParser::storeFields, .guard = Guard::SpecTypeDigit, .fields = SpecTypeFields},
    {.head = "UJ,W", .handler = &ReplyParser::compareFields, .fields = SpecTypeFields},
    {.head = "MZ,R", .handler = &ReplyParser::storeFields, .guard = Guard::FourChars, .fields = MZFields},
    {.head = "MZ,W", .handler = &ReplyParser::compareFields, .guard = Guard::FourChars, .fields = MZFields},
    {.head = "V0,R", .handler = &ReplyParser::storeFields, .guard = Guard::Dec, .fields = V0Fields},
    {.head = "V0,W", .handler = &ReplyParser::compareFields, .guard = Guard::Dec, .fields = V0Fields},
    {.head = "EN,R", .handler = &ReplyParser::storeFields, .guard = Guard::Dec, .fields = ENFields},
    {.head = "EN,W", .handler = &ReplyParser::storeFields, .guard = Guard::Dec, .fields = ENFields},
    {.head = "KW,R",
     .handler = &ReplyParser::storeFields,
     .count = 2,
     .countLog = CountLog::Format,
     .fields = KWFields},
    {.head = "BP,R",
     .handler = &ReplyParser::storeFields,
     .count = 2,
     .countLog = CountLog::Format,
     .fields = BPFields},
    {.head = "BP,W",
     .handler = &ReplyParser::storeFields,
     .count = 2,
     .countLog = CountLog::Format,
     .fields = BPFields},
    {.head = "CP,R", .handler = &ReplyParser::storeFields, .guard = Guard::FourChars, .fields = CPFields},
    {.head = "CP,W", .handler = &ReplyParser::storeFields, .guard = Guard::FourChars, .fields = CPFields},
    {.head = "HF,R", .handler = &ReplyParser::storeFields, .guard = Guard::FourChars, .fields = HFFields},
    {.head = "HF,W", .handler = &ReplyParser::storeFields, .guard = Guard::FourChars, .fields = HFFields},
    {.head = "RA,R", .handler = &ReplyParser::storeFields, .guard = Guard::InsideDigits},
    {.head = "RA,W", .handler = &ReplyParser::storeFields, .guard = Guard::InsideDigits},
    {.head = "VP,R", .handler = &ReplyParser::storeFields, .guard = Guard::Dec, .fields = RomNumberFields},
    {.head = "VQ,R", .handler = &ReplyParser::storeFields, .fields = SubRomFields},
    {.head = "VN,R", .handler = &ReplyParser::storeFields, .fields = VNFields},
    {.head = "VT,R", .handler = &ReplyParser::storeFields, .fields = VerFields},
    {.head = "VL,R",
     .handler = &ReplyParser::storeFields,
     .guard = Guard::Dec,
     .guardFail = GuardFail::AcceptKeep,
     .fields = GasTableVerFields},
    {.head = "VS,R", .handler = &ReplyParser::storeFields, .guard = Guard::Hex, .fields = SumFields},
    {.head = "VV,R",
     .handler = &ReplyParser::storeFields,
     .guard = Guard::Hex,
     .guardFail = GuardFail::AcceptKeep,
     .fields = GasTableSumFields},

    // Connection, clock and live values.
    KV_ROW("RC,R", connect),
    KV_ROW("HC,R", readClock),
    KV_ROW("HC,W", clockEcho),
    {.head = "DH,R", .handler = &ReplyParser::storeFields, .fields = StatusFields},
    {.head = "DN,R", .handler = &ReplyParser::storeLiveReadings, .fields = LiveReadingFields},
    {.head = "HA,R", .handler = &ReplyParser::storeFields, .acceptedFirst = true, .fields = AnalogFields},

    // Station and user lists.
    {.head = "XS,R", .handler = &ReplyParser::storeListEntry, .fields = StationFields},
    {.head = "XZ,R", .handler = &ReplyParser::storeListEntry, .fields = UserFields},
    KV_ROW("XS,W", acceptAlways),
    KV_ROW("XZ,W", acceptAlways),

    // Commands and acknowledgements.
    KV_ROW("SZ,W", acknowledge),
    KV_ROW("S2,W", acknowledge),
    KV_ROW("UX,W", acknowledge),
    KV_ROW("DW,W", acknowledge),
    KV_ROW("XC,W", acknowledge),
    KV_ROW("XY,W", acknowledge),
    KV_ROW("XH,W", acknowledge),
    KV_ROW("RO,W", acknowledge),
    KV_ROW("SQ,W", acknowledge),
    KV_ROW("LR,W", acknowledge),
    KV_ROW("UX,C", completion),
    KV_ROW("DW,C", completion),
    KV_ROW("XC,C", completion),
    KV_ROW("XY,C", completion),
    KV_ROW("LR,C", completion),
    KV_ROW("FB,R", acknowledgeSilently),
    KV_ROW("FB,W", acknowledgeSilently),
    KV_ROW("AJ,R", acknowledgeSilently),
    KV_ROW("AJ,W", acknowledgeSilently),
    KV_ROW("W7,W", acknowledgeSilently),
    KV_ROW("RL,S", acknowledgeSilently),
    KV_ROW("RL,E", acknowledgeSilently),
    KV_ROW("MX,R", acknowledgeSilently),
    KV_FIRST("SZ,C", zeroPoll),
    KV_FIRST("S2,C", spanPoll),
    {.head = "S2,D", .handler = &ReplyParser::checkCount, .count = 11, .countLog = CountLog::Format},
    KV_ROW("S1,D", storeCalibrationFactors),
    KV_ROW("SZ,R", acceptAlways),
    KV_ROW("S2,R", acceptAlways),
    KV_ROW("EP,R", acceptAlways),
    KV_ROW("RM,S", acceptAlways),
    KV_ROW("RM,E", acceptAlways),
    KV_FIRST("EF,R", collectDumpPage),
};

#undef KV_SETTING
#undef KV_ROW
#undef KV_FIRST

// ---------------------------------------------------------------- parsing

ReplyParser::ReplyParser(clsInstrument *instrument, const QByteArray &lastFrame, const QString &modelName)
    : m_instrument(instrument), m_lastFrame(lastFrame), m_modelName(modelName)
{
    // Dropping the string and comment rules makes quotes and comment characters in a reply
    // ordinary data, so that only the two delimiters added below split fields.
    m_tokens.ClearDelimiters();
    m_tokens.ClearStrings();
    m_tokens.ClearComments();
    m_tokens.AddDelimiters(QStringLiteral(","));
    m_tokens.AddDelimiters(QStringLiteral("\r"));
}

// The span refers to the static table and stays valid for the whole run.
std::span<const Row> ReplyParser::Rows()
{
    return kRows;
}

// Read and write heads share one property: the first two characters plus ",R" form the key, so
// "LP,W" is looked up as "LP,R". This is what lets compareSetting check a write reply against the
// value that storeSetting fills.
PropertyId ReplyParser::SettingProperty(std::string_view head)
{
    // Shared by all parsers in the process and filled on first use, so the property table is
    // searched once for each code that is found.
    static QHash<QByteArray, PropertyId> cache;
    const QByteArray readHead = QByteArray(head.data(), qsizetype(head.size())).left(2) + ",R";
    auto found = cache.constFind(readHead);
    if (found == cache.cend()) {
        const QList<PropertyId> properties = instrument::propertiesReadBy(QString::fromLatin1(readHead));
        // None or several properties would leave the target of the value open, so both cases throw
        // and nothing goes into the cache.
        if (properties.size() != 1)
            throw Failure(Failure::Kind::NotFound, QStringLiteral("No single property read by %1").arg(readHead));
        found = cache.insert(readHead, properties.first());
    }
    return *found;
}

// Runs one frame and hands over its outcome. News and log line are cleared first, so nothing from
// the previous frame can appear in this result. The caller's buffer may come back changed, because
// parse replaces its carriage returns.
ParsedReply ReplyParser::Parse(QByteArray &reply)
{
    m_news = {};
    m_logLine.clear();
    // Has to finish before the return statement, since the handler fills the two members that are
    // moved out there.
    const bool accepted = parse(reply);
    return {accepted, std::move(m_news), std::move(m_logLine)};
}

// Checks the frame, cuts out head and data, and runs the handler of the matching row. The order of
// the tests decides what is logged: unreadable checksum digits are refused silently, a wrong sum
// gives the checksum message, and only a frame with a correct sum can be reported as too short.
bool ReplyParser::parse(QByteArray &reply)
{
    using namespace commandframe;
    const qsizetype size = reply.size();
    // The checksum digits and the last byte need three bytes; without this test the position size
    // - 3 would be negative.
    if (size < 3)
        return false;
    bool digitsOk = false;
    const int checksum = reply.mid(size - 3, ChecksumLength).toInt(&digitsOk, 16);
    if (!digitsOk)
        return false;
    // The sum covers everything before its own two digits. It must be computed on the untouched
    // frame, so this comes before the carriage returns are replaced.
    if (ReplyChecksum(QByteArrayView(reply).first(size - 3)) != checksum) {
        m_logLine = QStringLiteral("<<< Check SUM error >>>");
        return false;
    }
    if (size < MinimumFrameLength) {
        m_logLine = QStringLiteral("<<< Format error >>>");
        return false;
    }

    m_result = reply.at(ResultPosition);
    // Turns carriage returns into field separators in the caller's buffer as well. It happens
    // before the printable text is made, so each former carriage return reaches that text as a
    // comma and still separates two fields.
    reply.replace(CR, ',');
    // Keeps the whole frame, with commas in place of carriage returns, for connect and clockEcho.
    m_frame = reply;
    const QByteArray printable = PrintableOnly(reply);
    // Address, head and the comma after the head. With a four-character head this is 4 + 4 + 1 =
    // 9.
    const qsizetype dataStart = SkippedLength + ReplyHeadLength + 1;
    // The data may be empty, but head and checksum have to be there, or the length passed to mid
    // below would be negative.
    if (printable.size() < dataStart + ChecksumLength)
        return false;
    const Row *row = rowOf(printable.mid(SkippedLength, ReplyHeadLength));
    if (!row)
        return false;
    // Cuts off address, head and checksum. The printable text "0001LP,R,0A5C" has 13 characters,
    // so 13 - 9 - 2 = 2 characters from position 9 are kept: "0A". Handlers read this text through
    // the tokens or, where commas or fixed positions matter, directly.
    m_data = QString::fromLatin1(printable.mid(dataStart, printable.size() - dataStart - ChecksumLength));
    try {
        m_tokens.setSource(m_data);
    } catch (const Failure &) {
        return false; // more fields than a reply can hold
    }

    try {
        // A missing instrument is caught first and refuses the reply even on acceptedFirst rows.
        // Handlers that never ask for the instrument, such as acknowledge or connect, work without
        // one.
        return (this->*(row->handler))(*row);
    } catch (const NoInstrument &) {
        return false;
    } catch (const std::exception &) {
        // A field that does not convert: what was stored stays.
        return row->acceptedFirst;
    }
}

// Returns a pointer into the static table, or nullptr for an unknown head, which parse refuses
// without a log line.
const Row *ReplyParser::rowOf(const QByteArray &head) const
{
    const std::string_view wanted(head.constData(), std::size_t(head.size()));
    const auto found =
        std::find_if(std::begin(kRows), std::end(kRows), [wanted](const Row &row) { return row.head == wanted; });
    return found == std::end(kRows) ? nullptr : found;
}

// The single way handlers reach the instrument. Throwing here spares each handler its own null
// test, as parse turns the exception into a refused reply.
clsInstrument &ReplyParser::instrument() const
{
    if (!m_instrument)
        throw NoInstrument{};
    return *m_instrument;
}

// Tests the first field before it is converted, so that a bad value can be refused or replaced as
// the row asks instead of ending in a conversion exception.
bool ReplyParser::guardHolds(Guard guard, const QString &text) const
{
    switch (guard) {
    case Guard::None: return true;
    case Guard::Hex: return replyfields::IsHexNumeric(text);
    case Guard::Dec: return replyfields::IsDecNumeric(text);
    case Guard::FourChars: return text.size() == 4;
    case Guard::SpecTypeDigit:
        return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('3');
    // The text has to occur as a run inside "0123": "2" and "12" pass, "4" and "02" do not, and an
    // empty text passes.
    case Guard::InsideDigits: return QStringLiteral("0123").contains(text);
    }
    return false;
}

// Turns the text of one field into the value to store or compare. The numeric conversions may
// throw; parse catches that, and the row's acceptedFirst then decides the outcome.
QVariant ReplyParser::converted(Conv conv, const QString &text) const
{
    using namespace replyfields;
    switch (conv) {
    case Conv::Text: return text;
    case Conv::Trimmed: return text.trimmed();
    case Conv::Hex: return Hex(text);
    case Conv::Dec: return Dec(text);
    case Conv::Long: return Long(text);
    case Conv::Single: return Single(text);
    // Eight asterisks become -101, the same number that an empty library entry gets; other text
    // must be a number.
    case Conv::SingleOrStars: return text == Stars8 ? NoData : Single(text);
    case Conv::Threshold: return modGasCommon::ThresholdValue(text);
    case Conv::Flag: return Flag(text);
    case Conv::HexSingle: return modHexSingle::HexToSingle(text);
    case Conv::Reading: return Reading(text);
    // Caps the number at 1: "5" gives 1 and "0" stays 0.
    case Conv::DecAtMost1: return std::min<qint16>(Dec(text), 1);
    case Conv::ConfirmTime: {
        // The field is hexadecimal: "1E" gives 30 seconds. Zero stands for half a second, which
        // whole numbers cannot express, so the result is a float.
        const qint16 seconds = Hex(text);
        return seconds == 0 ? 0.5f : float(seconds);
    }
    // Ignores the field text and skips a one-digit index with its comma in the data, so later
    // commas stay part of the value.
    case Conv::DataFrom3rd: return m_data.mid(2);
    }
    return {};
}

int ReplyParser::indexOf(const Field &rule) const
{
    // When the reply carries the index, f0 is read as a decimal number, and a text that does not
    // convert ends the handler through the exception.
    return rule.index == IndexFromF0 ? replyfields::Dec(field(0)) : rule.index;
}

// Marks a value as no longer changed on this side, once the instrument has reported it. Properties
// without a change flag are left alone.
void ReplyParser::lowerFlag(PropertyId property, int index) const
{
    const instrument::FlagId flag = instrument::propertyInfo(property).flag;
    if (flag != instrument::FlagId::None)
        instrument().setChangeFlag(flag, instrument::kFalse, index);
}

bool ReplyParser::countHolds(const Row &row)
{
    // A negative count switches the test off. Otherwise the number must match exactly; additional
    // fields fail just as missing ones do.
    if (row.count < 0 || fieldCount() == row.count)
        return true;
    logLine(row.countLog);
    return false;
}

void ReplyParser::logLine(CountLog line)
{
    // Other values of CountLog leave the log line empty, so a wrong count is then refused
    // silently.
    if (line == CountLog::Format)
        m_logLine = QStringLiteral("<<< Format error >>>");
    else if (line == CountLog::Response)
        m_logLine = QStringLiteral("<<< Response error >>>");
}

// ---------------------------------------------------------------- handlers

bool ReplyParser::storeSetting(const Row &row)
{
    // Fetched before the guard, so without an instrument the reply is refused whatever the field
    // holds.
    clsInstrument &target = instrument();
    const PropertyId property = SettingProperty(row.head);
    const QString f0 = field(0);
    if (!guardHolds(row.guard, f0)) {
        // What happens to a value that fails the guard depends on the setting. Refuse and
        // AcceptKeep leave value and flag as they were and differ in the answer only.
        // StoreMinusOne stores -1 but leaves the change flag alone, while StoreZero lowers it as a
        // normal read does.
        switch (row.guardFail) {
        case GuardFail::Refuse: return false;
        case GuardFail::AcceptKeep: return true;
        case GuardFail::StoreMinusOne: target.setValue(property, -1); return true;
        case GuardFail::StoreZero:
            target.setValue(property, 0);
            lowerFlag(property, 0);
            return true;
        }
    }
    target.setValue(property, converted(row.conv, f0));
    lowerFlag(property, 0);
    return true;
}

// Judges a write reply by comparing the echoed value with the one held. It stores nothing and does
// not lower the change flag; only the result tells the caller whether the write took effect.
bool ReplyParser::compareSetting(const Row &row)
{
    // Comes before the instrument is needed, so these rows accept a reply even without one.
    if (row.test == WriteTest::Always)
        return true;
    const QString f0 = field(0);
    if (!guardHolds(row.guard, f0))
        return false;
    const QVariant held = instrument().value(SettingProperty(row.head));
    if (row.test == WriteTest::FlagText)
        return sameFlagText(f0, held);
    // Both sides are compared as numbers, so the spelling does not matter: the hex field "0A"
    // equals a held 10.
    return held.toDouble() == converted(row.conv, f0).toDouble();
}

// Stores several fields by the rules of the row. Count and guard are tested before the first value
// is written, so a reply refused by them changes nothing. A row without rules, such as "RA,R",
// serves purely as a test of f0.
bool ReplyParser::storeFields(const Row &row)
{
    clsInstrument &target = instrument();
    if (!countHolds(row))
        return false;
    // AcceptKeep reports success with nothing stored; with the other kinds a failed guard refuses
    // the reply.
    if (!guardHolds(row.guard, field(0)))
        return row.guardFail == GuardFail::AcceptKeep;
    // A conversion that throws halfway leaves the earlier values stored.
    for (const Field &rule : row.fields)
        target.setValue(rule.property, converted(rule.conv, field(rule.field)), indexOf(rule));
    // A second loop, so that the flags are lowered only after every field has been converted and
    // stored. If the first loop throws, all of them stay as they were.
    for (const Field &rule : row.fields)
        lowerFlag(rule.property, indexOf(rule));
    return true;
}

// The counterpart of storeFields for write replies: each rule must match the held value, and the
// first difference refuses the reply. Nothing is stored.
bool ReplyParser::compareFields(const Row &row)
{
    const clsInstrument &target = instrument();
    if (!guardHolds(row.guard, field(0)))
        return false;
    for (const Field &rule : row.fields) {
        const QString text = field(rule.field);
        const QVariant held = target.value(rule.property, indexOf(rule));
        bool same = false;
        // The conversion decides how two values are compared: flags as "1" or "0", texts as
        // strings, with padding ignored for Trimmed, and the rest as numbers, so that "0A" in a
        // Hex field matches 10.
        KV_SWITCH_WITH_DEFAULT (rule.conv) {
        case Conv::Flag: same = sameFlagText(text, held); break;
        case Conv::Trimmed: same = text.trimmed() == held.toString().trimmed(); break;
        case Conv::Text:
        case Conv::DataFrom3rd: same = converted(rule.conv, text).toString() == held.toString(); break;
        default: same = converted(rule.conv, text).toDouble() == held.toDouble(); break;
        }
        if (!same)
            return false;
    }
    return true;
}

bool ReplyParser::checkCount(const Row &row)
{
    return countHolds(row);
}

bool ReplyParser::acceptAlways(const Row &)
{
    return true;
}

// Accepts a command only if the result byte is ACK and logs any other answer.
bool ReplyParser::acknowledge(const Row &)
{
    if (m_result == commandframe::ACK)
        return true;
    m_logLine = QStringLiteral("<<< Response error >>>");
    return false;
}

// The same test as acknowledge, but a refusal leaves no log line.
bool ReplyParser::acknowledgeSilently(const Row &)
{
    return m_result == commandframe::ACK;
}

// The reply itself is accepted even when the operation failed; success or failure travels in the
// news, true for ACK.
bool ReplyParser::completion(const Row &)
{
    m_news = replynews::OperationCompletion{m_result == commandframe::ACK};
    return true;
}

bool ReplyParser::connect(const Row &)
{
    // The model name may stand anywhere in the frame. A frame without it is refused and produces
    // no news, so the caller sees no connection.
    if (!m_frame.contains(m_modelName.toLatin1()))
        return false;
    m_news = replynews::ConnectAnswer{};
    return true;
}

// Reads the twelve digits yyMMddHHmmss and stores the instrument's clock together with its
// distance from the computer's clock.
bool ReplyParser::readClock(const Row &)
{
    clsInstrument &target = instrument();
    const QString digits = field(0);
    if (digits.size() != 12)
        return false;
    // The century is fixed at 20, so "230405060708" becomes "2023/04/05 06:07:08".
    const QString text = QStringLiteral("20%1/%2/%3 %4:%5:%6")
                             .arg(digits.mid(0, 2), digits.mid(2, 2), digits.mid(4, 2), digits.mid(6, 2),
                                  digits.mid(8, 2), digits.mid(10, 2));
    const QDateTime read = QDateTime::fromString(text, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // Twelve characters may still form no real date, for example with month 13. The instrument
    // then keeps its old date, and the failing head is noted on it and in the log.
    if (!read.isValid()) {
        target.setFailLine(QStringLiteral("HC,R"));
        m_logLine = QStringLiteral("<<< improper date at HC >>> ") + digits;
        return false;
    }
    const QDateTime clock = wallclock::at(read.date(), read.time());
    target.setSysDate(clock);
    // Computer time minus instrument time, as a fraction of days. If the computer shows 12:00 and
    // the instrument 11:58, the offset is two minutes, about 0.00139; it is negative when the
    // instrument is ahead.
    target.setSysDateOffset(oledate::fromDays(oledate::toDays(oledate::wallClockNow()) - oledate::toDays(clock)));
    return true;
}

// A clock write counts as done if the instrument returns the frame unchanged. The comparison
// covers the complete frame, checksum included, with commas where the reply had carriage returns.
bool ReplyParser::clockEcho(const Row &)
{
    if (m_frame == m_lastFrame)
        return true;
    m_logLine = QStringLiteral("<<< Response error >>>");
    return false;
}

// Takes one fixed-length record per gas channel and stores them in two passes: the first checks
// that all are complete, the second writes. A truncated reply therefore changes no channel.
bool ReplyParser::storeGasRecords(const Row &)
{
    clsInstrument &target = instrument();
    // One more than the record length, for the separator between records. Cutting by position and
    // not by token keeps commas inside a record from shifting the fields.
    constexpr qsizetype Stride = modGasCommon::kGasRecordLength + 1;
    std::array<QString, instrument::kGasChannels> records;
    for (int g = 0; g < instrument::kGasChannels; ++g) {
        records[std::size_t(g)] = m_data.mid(g * Stride, modGasCommon::kGasRecordLength);
        // A reply that ends early yields a shorter text here, or an empty one.
        if (records[std::size_t(g)].size() < modGasCommon::kGasRecordLength)
            return false;
    }
    for (qint16 g = 0; g < instrument::kGasChannels; ++g) {
        // A record refused at this point ends the loop, but the channels before it are already
        // stored and have their flags lowered.
        if (!modGasCommon::SetGasRecord(records[std::size_t(g)], target, g))
            return false;
        target.setChange_GasEnable(g, instrument::kFalse);
    }
    return true;
}

// Stores one gas library entry. f0 and f1 give channel and entry in hex, f2 and f3 the two names,
// and the fields from f4 on follow LibraryFields. The head is an acceptedFirst row, so a field
// that does not convert ends the work while the reply still counts as accepted and the values
// before it stay.
bool ReplyParser::storeLibraryEntry(const Row &)
{
    clsInstrument &target = instrument();
    const int channel = replyfields::Hex(field(0));
    const int entry = replyfields::Hex(field(1));
    target.setLI_Name3(channel, entry, field(2));
    const QString name = field(3).trimmed();
    target.setLI_Name(channel, entry, name);
    // An empty entry overwrites its numbers with -101 so that no values of an earlier gas remain
    // there. The fields after the name are not read in this case.
    if (name == EmptyLibraryName) {
        for (const PropertyId property : EmptyLibraryNumbers)
            target.setValue(property, NoData, channel, entry);
        target.setLI_Unit(channel, entry, QStringLiteral("-101"));
        return true;
    }
    for (const Field &rule : LibraryFields) {
        const QString text = field(rule.field);
        target.setValue(rule.property, converted(rule.conv, text), channel, entry);
        // LI_Point has no field of its own. It is taken from the text as received, because the
        // converted float no longer shows how many decimals were sent.
        if (rule.property == PropertyId::LI_Digit)
            target.setLI_Point(channel, entry, modGasCommon::DecimalsOf(text));
    }
    return true;
}

// Serves both read and write replies: the points go into the instrument in either case. The split
// fields are passed on as a whole, and the result of that call decides acceptance.
bool ReplyParser::storeAlarmPoints(const Row &)
{
    return modGasCommon::SetAlarmPoints(m_tokens, instrument());
}

// Handles three fields per channel: a twelve-digit stamp and two values. Channel 2, for instance,
// uses fields 6, 7 and 8. Date, time and values are treated separately, so a stamp without digits
// does not keep the values from being stored.
bool ReplyParser::storeLatestResults(const Row &row)
{
    clsInstrument &target = instrument();
    const PropertyId dateProperty = row.fields[0].property;
    for (int g = 0; g < instrument::kGasChannels; ++g) {
        const QString stamp = field(3 * g);
        if (allNumbers({stamp.mid(0, 2), stamp.mid(2, 2), stamp.mid(4, 2)})) {
            // Stamp "230405133015" gives 5 April 2023 at midnight; the time follows below.
            const QDateTime date = rolledDate(2000 + replyfields::Dec(stamp.mid(0, 2)),
                                              replyfields::Dec(stamp.mid(2, 2)), replyfields::Dec(stamp.mid(4, 2)));
            target.setValue(dateProperty, date, g);
        }
        if (allNumbers({stamp.mid(6, 2), stamp.mid(8, 2), stamp.mid(10, 2)})) {
            // Seconds since midnight: for "133015" that is 13 * 3600 + 30 * 60 + 15 = 48615.
            const qint64 seconds = replyfields::Dec(stamp.mid(6, 2)) * 3600 + replyfields::Dec(stamp.mid(8, 2)) * 60
                                   + replyfields::Dec(stamp.mid(10, 2));
            // The time is added to the date read back from the instrument, so the date has to be
            // stored before this step.
            target.setValue(dateProperty, target.value(dateProperty, g).toDateTime().addSecs(seconds), g);
        }
        target.setValue(row.fields[1].property, resultValue(field(3 * g + 1)), g);
        target.setValue(row.fields[2].property, resultValue(field(3 * g + 2)), g);
    }
    return true;
}

// One reply carries either the current name or one list entry. "**" in f0 means the current name;
// any other f0 is the hex number of the entry, so "0A,ABC" stores "ABC" at index 10.
bool ReplyParser::storeListEntry(const Row &row)
{
    clsInstrument &target = instrument();
    // Skips the two characters of f0 and the comma. Taking the rest of the data and not f1 keeps
    // commas that belong to the name.
    const QString name = m_data.mid(3);
    if (field(0) == QLatin1String("**")) {
        const PropertyId current = row.fields[0].property;
        target.setValue(current, name);
        lowerFlag(current, 0);
        return true;
    }
    const PropertyId list = row.fields[1].property;
    const int entry = replyfields::Hex(field(0));
    target.setValue(list, name, entry);
    lowerFlag(list, entry);
    return true;
}

bool ReplyParser::storeInitialGo(const Row &row)
{
    clsInstrument &target = instrument();
    // Both conditions are needed: a wrong field count without NAK goes on to storeFields and is
    // refused there by the count test, while two fields are stored whatever the result byte says.
    if (fieldCount() != row.count && m_result == commandframe::NAK) {
        // The instrument has no initial-go settings.
        target.setBumpInitialGo(-1);
        target.setCalInitialGo(-1);
        return true;
    }
    return storeFields(row);
}

bool ReplyParser::checkAutoCalWrite(const Row &)
{
    // The number itself is not needed. The call matters only if it throws: parse then answers with
    // the acceptedFirst of the row, and the level below is not looked at.
    replyfields::Dec(field(0));
    const QString level = field(1);
    // Nothing is stored or compared with a held value; eight asterisks or a number is enough to
    // accept the write.
    return level == Stars8 || modMain::IsNumberText(level);
}

// Answers a poll during zero calibration. A four-character f0 is the finished result and is passed
// on; SUB without one gives an empty result, and anything else is an error. The field is tested
// first, so a result wins over the result byte.
bool ReplyParser::zeroPoll(const Row &)
{
    const QString result = field(0).trimmed();
    if (result.size() == 4) {
        m_news = replynews::ZeroCalResult{result};
        return true;
    }
    if (m_result == commandframe::SUB) {
        m_news = replynews::ZeroCalResult{};
        return true;
    }
    m_logLine = QStringLiteral("<<< Response error >>>");
    return false;
}

bool ReplyParser::spanPoll(const Row &)
{
    const QString result = field(0).trimmed();
    // Unlike zeroPoll, a field of another length is no error: the news then carries an empty
    // result and the reply is still accepted.
    m_news = replynews::SpanCalResult{result.size() == 4 ? result : QString()};
    return true;
}

bool ReplyParser::storeLiveReadings(const Row &row)
{
    // The result is not used, as the row sets neither a count nor a guard that could fail. A
    // reading that does not convert throws past this method, so no news is produced and parse
    // refuses the reply.
    storeFields(row);
    const clsInstrument &target = instrument();
    // Read back from the instrument after storing, so the news shows exactly what the instrument
    // object now holds.
    m_news = replynews::LiveReadings{
        {target.LimitValue(0), target.LimitValue(1), target.LimitValue(2), target.LimitValue(3)}};
    return true;
}

// Passes one page of a memory dump on to the caller: f0 as a hex number of up to 32 bits, f1 as
// the text received. Nothing is kept here, so putting the pages together is left to the receiver.
bool ReplyParser::collectDumpPage(const Row &)
{
    m_news = replynews::DumpPage{replyfields::Hex32(field(0)), field(1)};
    return true;
}

bool ReplyParser::storeCalibrationFactors(const Row &)
{
    if (m_result != commandframe::ACK)
        return false;
    // Hands over the data text unsplit and stores nothing in the instrument; an answer other than
    // ACK is refused above without a log line.
    m_news = replynews::CalibrationFactors{m_data};
    return true;
}
