// The settings upload: the changed setting groups of a clsInstrument written back to the
// instrument, one write frame per group (per channel, per list entry), in a fixed order.
//
// A group is chosen by the change flags that clsInstrument's flag table ties to its write command;
// after its frames ended done those flags are lowered (all but a flag whose value the frame does
// not carry). The values of each group are sent in the instrument's fixed-width formats.

#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "instrument/InstrumentProperties.h"
#include "instrument/clsInstrument.h"
#include "link/CommandFrame.h"
#include "link/uclKvif.h"
#include "platform/SwitchWithDefault.h"
#include "platform/locale.h"

#include <QElapsedTimer>
#include <QHash>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

using instrument::FlagId;
using instrument::FlagKind;
using instrument::PropertyId;

namespace {

constexpr int ValueFrames = 6;
constexpr qint8 GroupIndex = -1; // a part at the group's channel, list entry or value number
constexpr int PauseBeforeClosingCommand = 3;

enum class Scope {
    Once,          // one frame
    EachGas,       // a frame per gas channel 0 to 3 whose flags are raised, after "0" and the channel
    EachListEntry, // a frame per list entry 0 to 127 whose flag is raised, after its number in hex
    SixValues,     // six frames, values 0 to 5, after the value number
};

// How a value is written into the body.
enum class Format {
    Dec,    // the decimal text
    Hex2,   // two upper-case hexadecimal digits (the last two)
    Hex4,   // four
    Dec3,   // the last three digits of "000" and the decimal text
    Dig,    // the last digit
    Text10, // padded with blanks or cut to 10, 16 or 20 characters
    Text16,
    Text20,
    Raw,         // the text as it is
    Level,       // the instrument's 8-character level field, with the channel's decimals
    FlagDigit,   // "1" when not 0, else "0"
    ConfirmTime, // Hex2 of the confirmation time, 0.5 s written as 0
    GasTable,    // Hex2 of the channel's gas library entry when the channel is in use, else "00"
    EnabledDate, // the channel's date when the channel is in use, else "******"
};

// Extra conditions of a group, besides its raised flags.
enum class Condition { None, HcTable, GYKnown, MYKnown, BLEOn, SuspendKnown, InitialGoKnown };

struct Part
{
    PropertyId property;
    qint8 index; // fixed, or GroupIndex
    Format format;
};

struct Group
{
    std::string_view command; // the flag table's write command of the group
    Scope scope;
    Condition condition;
    std::span<const Part> parts;
};

template <PropertyId Property, Format F>
constexpr std::array<Part, 4> channels()
{
    return {{{Property, 0, F}, {Property, 1, F}, {Property, 2, F}, {Property, 3, F}}};
}
constexpr Part Single(PropertyId property, Format format)
{
    return {property, 0, format};
}

constexpr auto GasTableParts = channels<PropertyId::GasEnabled, Format::GasTable>();
constexpr Part HcTableParts[] = {Single(PropertyId::HcTableNo, Format::Hex2)};
constexpr Part LevelParts[] = {{PropertyId::Warning, GroupIndex, Format::Level},
                               {PropertyId::Alarm, GroupIndex, Format::Level},
                               {PropertyId::AlarmH, GroupIndex, Format::Level},
                               {PropertyId::Stel, GroupIndex, Format::Level},
                               {PropertyId::Twa, GroupIndex, Format::Level}};
constexpr Part AutoCalParts[] = {{PropertyId::AutoCalib, GroupIndex, Format::Level}};
constexpr auto CalGroupParts = channels<PropertyId::CalGroup, Format::Dec>();
constexpr Part ZeroSuppressParts[] = {{PropertyId::ZeroSuppress, 0, Format::Dig},
                                      {PropertyId::ZeroSuppress, 1, Format::Dig},
                                      {PropertyId::ZeroSuppress, 2, Format::Dig},
                                      {PropertyId::ZeroSuppress, 3, Format::Dig},
                                      Single(PropertyId::MenuDispZeroSuppress, Format::Dig)};
constexpr Part ZeroFollowerParts[] = {{PropertyId::ZeroFollower, 0, Format::Dig},
                                      {PropertyId::ZeroFollower, 1, Format::Dig},
                                      {PropertyId::ZeroFollower, 2, Format::Dig},
                                      {PropertyId::ZeroFollower, 3, Format::Dig},
                                      Single(PropertyId::MenuDispZeroFollower, Format::Dig)};
constexpr auto MainteDateParts = channels<PropertyId::MainteDate, Format::EnabledDate>();
constexpr Part SensorDateParts[] = {{PropertyId::SensorDate, 0, Format::Raw}, {PropertyId::SensorDate, 1, Format::Raw},
                                    {PropertyId::SensorDate, 2, Format::Raw}, {PropertyId::SensorDate, 3, Format::Raw},
                                    {PropertyId::SensorDate, 4, Format::Raw}, {PropertyId::SensorDate, 5, Format::Raw}};
constexpr Part SerialNoParts[] = {Single(PropertyId::SerialNo, Format::Text20)};
constexpr Part DummySerialParts[] = {Single(PropertyId::DummySerial, Format::Text20)};
constexpr Part UserIdParts[] = {Single(PropertyId::UserID, Format::Text16)};
constexpr Part StationIdParts[] = {Single(PropertyId::StationID, Format::Text16)};
constexpr Part SpecNoParts[] = {Single(PropertyId::SpecNo, Format::Text10)};
constexpr Part SpecTypeParts[] = {Single(PropertyId::SpecType, Format::Raw)};
constexpr Part BackLightParts[] = {Single(PropertyId::LcdBackLight, Format::Hex2)};
constexpr Part LongLifeParts[] = {Single(PropertyId::LongLife, Format::Dec)};
constexpr Part GYParts[] = {Single(PropertyId::GY, Format::Dec)};
constexpr Part LELTypeParts[] = {Single(PropertyId::LELType, Format::Dec)};
constexpr Part SpanAllowanceParts[] = {Single(PropertyId::SpanAllowance, Format::Dec)};
constexpr Part AlarmModeParts[] = {Single(PropertyId::AlarmMode, Format::Dec)};
constexpr Part AMParts[] = {Single(PropertyId::AM, Format::Dec)};
constexpr Part AlarmOnOffParts[] = {Single(PropertyId::AlarmOnOff, Format::Dec)};
constexpr Part StealthParts[] = {Single(PropertyId::Stealth, Format::Dec),
                                 Single(PropertyId::StealthMoter, Format::Dec)};
constexpr Part ABdataParts[] = {Single(PropertyId::ABdata, Format::Dec)};
constexpr Part ConfirmationParts[] = {Single(PropertyId::Confirmation, Format::Dec),
                                      Single(PropertyId::ConfirmationTime, Format::ConfirmTime)};
constexpr Part MYParts[] = {Single(PropertyId::MY, Format::Dec)};
constexpr Part CalLimitParts[] = {Single(PropertyId::CalLimit, Format::Hex4)};
constexpr Part DispCalLimitParts[] = {Single(PropertyId::DispCalLimit, Format::FlagDigit)};
constexpr Part CalCheckParts[] = {Single(PropertyId::CalCheck, Format::Dec)};
constexpr Part BumpLimitParts[] = {Single(PropertyId::BumpLimit, Format::Hex4)};
constexpr Part DispBumpLimitParts[] = {Single(PropertyId::DispBumpLimit, Format::Dec)};
constexpr Part BumpCheckParts[] = {Single(PropertyId::BumpCheck, Format::Dec)};
constexpr Part MaintenanceParts[] = {Single(PropertyId::MainteDays, Format::Hex4),
                                     Single(PropertyId::MainteDisp, Format::Dec),
                                     Single(PropertyId::MainteAct, Format::Dec)};
constexpr Part BumpTestParts[] = {
    Single(PropertyId::BumpTime, Format::Hex2), Single(PropertyId::BumpThreshold, Format::Hex2),
    Single(PropertyId::BumpFailCalTime, Format::Hex2), Single(PropertyId::BumpFailAfter, Format::Dec)};
constexpr Part BLEParts[] = {Single(PropertyId::BLE, Format::Dec)};
constexpr Part IrDAanyParts[] = {Single(PropertyId::IrDAany, Format::Dec)};
constexpr Part AdvertiseParts[] = {Single(PropertyId::BLEadvertise, Format::Dec)};
constexpr Part SuspendParts[] = {Single(PropertyId::BLEsuspendON, Format::Dec)};
constexpr Part DispIDParts[] = {Single(PropertyId::DispID, Format::Dec)};
constexpr Part LunchBreakParts[] = {Single(PropertyId::LunchBreak, Format::Dec)};
constexpr Part KeySoundParts[] = {Single(PropertyId::KeySound, Format::Dec)};
constexpr Part DispOnOffParts[] = {Single(PropertyId::SettingAtDispOnOff, Format::Dec)};
constexpr Part AutoZeroParts[] = {Single(PropertyId::AutoZero, Format::Dec)};
constexpr Part DemandZeroParts[] = {Single(PropertyId::DemandZero, Format::Dec)};
constexpr Part InitialGoParts[] = {Single(PropertyId::BumpInitialGo, Format::Dec),
                                   Single(PropertyId::CalInitialGo, Format::Dec)};
constexpr Part UserPasswordParts[] = {Single(PropertyId::UseUserPassword, Format::Dec),
                                      Single(PropertyId::UserPassword2, Format::Raw)};
constexpr Part MaintePasswordParts[] = {Single(PropertyId::UseMaintePassword, Format::Dec),
                                        Single(PropertyId::MaintePassword, Format::Raw)};
constexpr Part ProtectParts[] = {Single(PropertyId::PasswordProtect, Format::Dec)};
constexpr Part IntervalParts[] = {Single(PropertyId::Intervals, Format::Dec3)};
constexpr Part OverWriteParts[] = {Single(PropertyId::LogOverWrite, Format::Dec)};
constexpr Part V0Parts[] = {{PropertyId::V0, GroupIndex, Format::Raw}};
constexpr Part ENParts[] = {Single(PropertyId::EN, Format::Dec)};
constexpr Part SilenceParts[] = {Single(PropertyId::BuzzerSilence, Format::Dec)};
constexpr Part UserListParts[] = {{PropertyId::UserList, GroupIndex, Format::Text16}};
constexpr Part StationListParts[] = {{PropertyId::StationList, GroupIndex, Format::Text16}};

// The write groups, in the order they are sent.
constexpr Group Groups[] = {
    {"GJ,W,", Scope::Once, Condition::None, GasTableParts},
    {"LP,W,", Scope::Once, Condition::HcTable, HcTableParts},
    {"A7,W,", Scope::EachGas, Condition::None, LevelParts},
    {"SA,W,", Scope::EachGas, Condition::None, AutoCalParts},
    {"LQ,W", Scope::Once, Condition::None, CalGroupParts},
    {"US,W,", Scope::Once, Condition::None, ZeroSuppressParts},
    {"UZ,W,", Scope::Once, Condition::None, ZeroFollowerParts},
    {"PS,W,", Scope::Once, Condition::None, MainteDateParts},
    {"W9,W", Scope::Once, Condition::None, SensorDateParts},
    {"IN,W,", Scope::Once, Condition::None, SerialNoParts},
    {"HN,W,", Scope::Once, Condition::None, DummySerialParts},
    {"XZ,W,**,", Scope::Once, Condition::None, UserIdParts},
    {"XS,W,**,", Scope::Once, Condition::None, StationIdParts},
    {"BS,W,", Scope::Once, Condition::None, SpecNoParts},
    {"UJ,W,", Scope::Once, Condition::None, SpecTypeParts},
    {"XT,W,", Scope::Once, Condition::None, BackLightParts},
    {"GT,W,", Scope::Once, Condition::None, LongLifeParts},
    {"GY,W,", Scope::Once, Condition::GYKnown, GYParts},
    {"LJ,W,", Scope::Once, Condition::None, LELTypeParts},
    {"PN,W,", Scope::Once, Condition::None, SpanAllowanceParts},
    {"AP,W,", Scope::Once, Condition::None, AlarmModeParts},
    {"AM,W,", Scope::Once, Condition::None, AMParts},
    {"AF,W,", Scope::Once, Condition::None, AlarmOnOffParts},
    {"B0,W,", Scope::Once, Condition::None, StealthParts},
    {"AB,W,", Scope::Once, Condition::None, ABdataParts},
    {"XB,W,", Scope::Once, Condition::None, ConfirmationParts},
    {"MY,W,", Scope::Once, Condition::MYKnown, MYParts},
    {"SC,W,", Scope::Once, Condition::None, CalLimitParts},
    {"SD,W,", Scope::Once, Condition::None, DispCalLimitParts},
    {"SM,W,", Scope::Once, Condition::None, CalCheckParts},
    {"BK,W,", Scope::Once, Condition::None, BumpLimitParts},
    {"BJ,W,", Scope::Once, Condition::None, DispBumpLimitParts},
    {"BL,W,", Scope::Once, Condition::None, BumpCheckParts},
    {"MR,W,", Scope::Once, Condition::None, MaintenanceParts},
    {"BU,W,", Scope::Once, Condition::None, BumpTestParts},
    {"U0,W,", Scope::Once, Condition::None, BLEParts},
    {"U7,W,", Scope::Once, Condition::None, IrDAanyParts},
    {"O7,W,", Scope::Once, Condition::BLEOn, AdvertiseParts},
    {"O4,W,", Scope::Once, Condition::SuspendKnown, SuspendParts},
    {"XI,W,", Scope::Once, Condition::None, DispIDParts},
    {"XL,W,", Scope::Once, Condition::None, LunchBreakParts},
    {"JZ,W,", Scope::Once, Condition::None, KeySoundParts},
    {"U8,W,", Scope::Once, Condition::None, DispOnOffParts},
    {"SJ,W,", Scope::Once, Condition::None, AutoZeroParts},
    {"SG,W,", Scope::Once, Condition::None, DemandZeroParts},
    {"OI,W,", Scope::Once, Condition::InitialGoKnown, InitialGoParts},
    {"MO,W,", Scope::Once, Condition::None, UserPasswordParts},
    {"MP,W,", Scope::Once, Condition::None, MaintePasswordParts},
    {"PG,W,", Scope::Once, Condition::None, ProtectParts},
    {"XP,W,", Scope::Once, Condition::None, IntervalParts},
    {"XW,W,", Scope::Once, Condition::None, OverWriteParts},
    {"V0,W,", Scope::SixValues, Condition::None, V0Parts},
    {"EN,W,", Scope::Once, Condition::None, ENParts},
    {"XA,W,", Scope::Once, Condition::None, SilenceParts},
    {"XZ,W,", Scope::EachListEntry, Condition::None, UserListParts},
    {"XS,W,", Scope::EachListEntry, Condition::None, StationListParts},
};

// The flags of a write command, from clsInstrument's flag table.
struct GroupFlags
{
    QList<FlagId> gate;    // any raised flag chooses the group
    QList<FlagId> lowered; // lowered once the group ended done: the flags of values it carries
};

GroupFlags flagsOf(std::string_view command)
{
    static QHash<QString, GroupFlags> cache;
    const QString key = instrument::tableText(command);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    GroupFlags flags;
    for (const instrument::FlagInfo &flag : instrument::flags()) {
        if (flag.writeCommand != command)
            continue;
        flags.gate << flag.id;
        // A flag raised only by a value that no write carries (the password string) stays raised.
        for (const instrument::PropertyInfo &property : instrument::properties()) {
            if (property.flag == flag.id && instrument::writeHeads(property.id).contains(key)) {
                flags.lowered << flag.id;
                break;
            }
        }
    }
    cache.insert(key, flags);
    return flags;
}

// The indices a flag is tested and lowered at, within one frame of the group.
QList<int> flagIndices(FlagId flag, Scope scope, int index)
{
    const FlagKind kind = instrument::flagInfo(flag).kind;
    if (kind == FlagKind::Object)
        return {0};
    if (scope == Scope::Once)
        return {0, 1, 2, 3}; // a channel flag of a one-frame group: any channel
    return {index};
}

bool anyRaised(const clsInstrument &settings, const QList<FlagId> &flags, Scope scope, int index)
{
    for (const FlagId flag : flags) {
        for (const int i : flagIndices(flag, scope, index)) {
            if (settings.changeFlag(flag, i) != instrument::kFalse)
                return true;
        }
    }
    return false;
}

void lowerFlags(clsInstrument &settings, const QList<FlagId> &flags, Scope scope, int index)
{
    for (const FlagId flag : flags) {
        for (const int i : flagIndices(flag, scope, index))
            settings.setChangeFlag(flag, instrument::kFalse, i);
    }
}

bool conditionHolds(Condition condition, const clsInstrument &settings)
{
    switch (condition) {
    case Condition::None: return true;
    case Condition::HcTable: return settings.GasEnabled(0) != 0 && settings.HcTableNo() != 29;
    case Condition::GYKnown: return settings.GY() != -1;
    case Condition::MYKnown: return settings.MY() != -1;
    case Condition::BLEOn: return settings.BLE() == 1;
    case Condition::SuspendKnown: return settings.BLEsuspendON() != -1;
    case Condition::InitialGoKnown: return settings.BumpInitialGo() != -1 && settings.CalInitialGo() != -1;
    }
    return false;
}

// The last `width` hexadecimal digits of the value's 16 bits.
QString hexDigits(int value, int width)
{
    return QString::fromLatin1(commandframe::HexDigits(quint16(value), width).right(width));
}

// A value in its format; nothing when it does not fit its field.
std::optional<QString> formatted(const clsInstrument &settings, const Part &part, int index)
{
    const QVariant value = settings.value(part.property, index);
    switch (part.format) {
    case Format::Dec: return QString::number(value.toInt());
    case Format::Hex2: return hexDigits(value.toInt(), 2);
    case Format::Hex4: return hexDigits(value.toInt(), 4);
    case Format::Dec3: return (QStringLiteral("000") + QString::number(value.toInt())).right(3);
    case Format::Dig: return (QStringLiteral("0") + QString::number(value.toInt())).right(1);
    case Format::Text10: return value.toString().leftJustified(10, QLatin1Char(' '), true);
    case Format::Text16: return value.toString().leftJustified(16, QLatin1Char(' '), true);
    case Format::Text20: return value.toString().leftJustified(20, QLatin1Char(' '), true);
    case Format::Raw: return value.toString();
    case Format::Level: return modGasCommon::InstValueText(value.toFloat(), settings.GasPoint(index));
    case Format::FlagDigit: return value.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Format::ConfirmTime: {
        const float seconds = value.toFloat();
        return hexDigits(seconds == 0.5f ? 0 : int(std::nearbyint(seconds)), 2);
    }
    case Format::GasTable: return value.toInt() != 0 ? hexDigits(settings.GetTableNo(index), 2) : QStringLiteral("00");
    case Format::EnabledDate: return settings.GasEnabled(index) != 0 ? value.toString() : QStringLiteral("******");
    }
    return std::nullopt;
}

// The body of one frame of a group; nothing when a value does not fit its field.
std::optional<QString> bodyOf(const clsInstrument &settings, const Group &group, int index)
{
    QStringList items;
    switch (group.scope) {
    case Scope::Once: break;
    case Scope::EachGas: items << QStringLiteral("0%1").arg(index); break;
    case Scope::EachListEntry: items << hexDigits(index, 2); break;
    case Scope::SixValues: items << QString::number(index); break;
    }
    for (const Part &part : group.parts) {
        const std::optional<QString> text = formatted(settings, part, part.index == GroupIndex ? index : part.index);
        if (!text)
            return std::nullopt;
        items << *text;
    }
    QString body = instrument::tableText(group.command);
    if (!body.endsWith(QLatin1Char(',')))
        body += QLatin1Char(',');
    return body + items.join(QLatin1Char(','));
}

int frameCount(Scope scope)
{
    KV_SWITCH_WITH_DEFAULT (scope) {
    case Scope::EachGas: return instrument::kGasChannels;
    case Scope::EachListEntry: return instrument::kUsableListEntries;
    default: return 1;
    }
}

} // namespace

void uclKvif::sendAndWait(bool &success, bool &written, const QByteArray &body)
{
    if (!success)
        return;
    if (RunCommand(body, StatusWritePending))
        written = true;
    else
        success = false;
}

bool uclKvif::SetInstrument(clsInstrument *iObj, bool AsfactorySave, bool AsAlarmDefault)
{
    if (!iObj) {
        AddLog(modMain::LoadText(textid::LogInstrumentUploadFailed, {userlocale::nowText()}));
        return false;
    }
    const CancellableOperation operation(*this);
    m_instrument = iObj;
    QElapsedTimer clock;
    clock.start();
    AddLog(modMain::LoadText(textid::LogInstrumentUploadStarted, {userlocale::nowText()}));

    bool success = true;
    bool written = false;
    for (const Group &group : Groups) {
        const GroupFlags flags = flagsOf(group.command);
        for (int index = 0; index < frameCount(group.scope); ++index) {
            if (!anyRaised(*iObj, flags.gate, group.scope, index))
                continue;
            if (!conditionHolds(group.condition, *iObj)) {
                // The instrument keeps its own gas table for these: the change is not sent.
                if (group.condition == Condition::HcTable)
                    lowerFlags(*iObj, flags.gate, group.scope, index);
                continue;
            }
            const int frames = group.scope == Scope::SixValues ? ValueFrames : 1;
            for (int frame = 0; frame < frames && success; ++frame) {
                const int valueIndex = group.scope == Scope::SixValues ? frame : index;
                const std::optional<QString> body = bodyOf(*iObj, group, valueIndex);
                // In UTF-8 every character beyond ASCII becomes bytes from 0x80 up, which IsFrameText refuses.
                const QByteArray bytes = body ? body->toUtf8() : QByteArray();
                if (!body) {
                    AddLog(QStringLiteral("<<< Value does not fit its field >>> ")
                           + instrument::tableText(group.command));
                    success = false;
                } else if (!commandframe::IsFrameText(bytes)) {
                    AddLog(QStringLiteral("<<< Command not sent: a character outside 0x20-0x7E >>> ")
                           + instrument::tableText(group.command));
                    success = false;
                } else {
                    sendAndWait(success, written, bytes);
                }
            }
            if (success)
                lowerFlags(*iObj, flags.lowered, group.scope, index);
        }
    }

    if (written)
        sendAndWait(success, written, "DW,W,");
    if (success && (AsfactorySave || AsAlarmDefault)) {
        PauseSeconds(PauseBeforeClosingCommand);
        sendAndWait(success, written, AsfactorySave ? "FB,W," : "AJ,W,");
    }

    if (success)
        AddLog(modMain::LoadText(textid::LogInstrumentUploadFinished,
                                 {userlocale::nowText(), texthelpers::elapsedText(clock.elapsed())}));
    else
        AddLog(modMain::LoadText(textid::LogInstrumentUploadFailed, {userlocale::nowText()}));
    return success;
}
