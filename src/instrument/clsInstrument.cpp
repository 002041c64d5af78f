/*
 * Stores an instrument's settings, gas library and change flags, and generates the accessors from
 * the property lists. A setter looks up its property's table entry, finds the member through the
 * index rule, shapes and stores the value, then raises the flag named in the table. The generic
 * value and setValue go through these typed accessors, so the same rules hold there. ClearDatas
 * and setGetTableNo write the members directly and handle the flags themselves. The look-ups tie a
 * channel's gas, full scale and unit to an entry of its library.
 */
#include "instrument/clsInstrument.h"

#include "core/modMain.h"
#include "platform/Failure.h"

#include <cfloat>
#include <cmath>
#include <limits>

using instrument::FlagInfo;
using instrument::flagInfo;
using instrument::FlagKind;
using instrument::IndexRule;
using instrument::PropertyInfo;
using instrument::propertyInfo;
using instrument::ResetValue;
using instrument::SetRule;

namespace {

// The searches stop one short of the end: the last entry can still be read, set and copied into a
// channel, but no look-up returns it.
constexpr int kSearchedEntries = instrument::kLibraryEntries - 1; // entries 0..29
// A library entry with this name counts as empty; setGetTableNo leaves a channel that takes it
// disabled.
const QString kEmptyLibraryName = QStringLiteral("**********");

// The flag fields of PerGasSettings, in the order of their FlagIds.
constexpr std::array<qint16 PerGasSettings::*, instrument::kChannelFlagCount> kChannelFlagFields{{
#define KV_CHANNEL_FLAG_FIELD(name, ...) &PerGasSettings::name,
    KV_CHANNEL_FLAGS(KV_CHANNEL_FLAG_FIELD)
#undef KV_CHANNEL_FLAG_FIELD
}};

[[noreturn]] void outOfRange(std::string_view name, int index)
{
    throw Failure(Failure::Kind::OutOfRange,
                  QStringLiteral("Subscript out of range: %1(%2)").arg(instrument::tableText(name)).arg(index));
}

// True when the property serves the index. Outside, a guarded property refuses it (false) and a
// bounds-only one throws.
bool indexServed(const PropertyInfo &info, int index)
{
    // The limit is the table's usable count, not the size of the storage, so a property may serve
    // fewer indices than its array has room for.
    if (index >= 0 && index < info.usable)
        return true;
    if (info.rule == IndexRule::BoundsOnly)
        outOfRange(info.name, index);
    return false;
}

// The entry's member, nullptr where a guarded property refuses the index.
template <typename Storage>
auto arraySlot(Storage &storage, const PropertyInfo &info, int index) -> decltype(&storage[0])
{
    return indexServed(info, index) ? &storage[std::size_t(index)] : nullptr;
}

// The channel's member, nullptr where a guarded property refuses the index.
template <typename Gas, typename Extra, typename T>
auto channelSlot(Gas &gas, Extra &extraSensorDates, const PropertyInfo &info, T PerGasSettings::*field, int n)
    -> decltype(&(gas[0].*field))
{
    if (!indexServed(info, n))
        return nullptr;
    // The type test is made at compile time because the extra slots hold text: for a number field
    // the branch would return a pointer of the wrong type. Subtracting kGasChannels maps index 4
    // to extra slot 0 and index 5 to extra slot 1.
    if constexpr (std::is_same_v<T, QString>) {
        // SensorDate(4) and SensorDate(5) are the instrument's two extra slots.
        if (info.rule == IndexRule::SensorSlots && n >= instrument::kGasChannels)
            return &extraSensorDates[std::size_t(n - instrument::kGasChannels)];
    }
    return &(gas[std::size_t(n)].*field);
}

// Library access has no quiet refusal: a channel or entry outside the library throws, on reading
// as on writing. The name serves only for the failure's message.
template <typename Library>
auto libraryEntry(Library &library, std::string_view name, int channel, int entry) -> decltype(library[0][0]) &
{
    if (channel < 0 || channel >= instrument::kChannels)
        outOfRange(name, channel);
    if (entry < 0 || entry >= instrument::kLibraryEntries)
        outOfRange(name, entry);
    return library[std::size_t(channel)][std::size_t(entry)];
}

// The identifier rule of SerialNo, StationID and UserID, applied on set and on get.
template <typename T>
T shaped(const PropertyInfo &info, T value)
{
    // Shaping on get as well as on set matters because ClearDatas stores reset values without
    // passing through here. Text under another rule, and values of other types, come back
    // unchanged.
    if constexpr (std::is_same_v<T, QString>) {
        if (info.setRule == SetRule::Identifier16)
            return modMain::EmptyFieldText(value, identitykind::UserId);
        if (info.setRule == SetRule::Identifier20)
            return modMain::EmptyFieldText(value, identitykind::SerialNo);
    }
    return value;
}

template <typename T>
T getFrom(const PropertyInfo &info, const T *slot)
{
    // A refused index reads as the type's zero value, so a caller cannot tell it from a stored
    // zero.
    return slot ? shaped(info, *slot) : instrument::zeroValue<T>();
}

// Generic values to property types, as a typed setter takes them.
[[noreturn]] void typeMismatch(const QVariant &value)
{
    throw Failure(Failure::Kind::TypeMismatch, QStringLiteral("Type mismatch: %1").arg(value.toString()));
}

double numberOf(const QVariant &value)
{
    bool ok = false;
    // An invalid QVariant leaves ok false and so ends as a type mismatch; it is not taken as 0.
    const double number = value.isValid() ? value.toDouble(&ok) : 0.0;
    if (!ok)
        typeMismatch(value);
    return number;
}

template <typename T>
T fromVariant(const QVariant &value)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (!value.isValid() || !value.canConvert<QString>())
            typeMismatch(value);
        return value.toString();
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            typeMismatch(value);
        return date;
    } else if constexpr (std::is_same_v<T, float>) {
        const double number = numberOf(value);
        // Only finite numbers are tested against FLT_MAX. A NaN or an infinity passes into the
        // float as it is, while a finite 1e39 throws Overflow.
        if (std::isfinite(number) && std::fabs(number) > FLT_MAX)
            throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow: %1").arg(number));
        return float(number);
    } else {
        // Whole numbers round half to even.
        const double number = std::nearbyint(numberOf(value));
        // The negated test also catches NaN. For a 16-bit property 2.5 becomes 2 and 3.5 becomes
        // 4, while 40000 throws and does not wrap round.
        if (!(number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()))
            throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow: %1").arg(value.toString()));
        return T(number);
    }
}

} // namespace

clsInstrument::clsInstrument()
{
    // A new object starts in the state ClearDatas leaves, with the table's reset values in place.
    ClearDatas();
}

// ---------------------------------------------------------------- typed accessors

template <typename T>
void clsInstrument::setIn(const PropertyInfo &info, T *slot, int index, T value)
{
    // The value is shaped before the comparison, so under RaiseOnChange an identifier that differs
    // only in its unshaped form counts as unchanged. Under the other set rules, storing an equal
    // value still goes on to raise the flag.
    if (slot) {
        value = shaped(info, std::move(value));
        if (info.setRule == SetRule::RaiseOnChange && *slot == value)
            return;
        *slot = std::move(value);
    } else if (info.rule != IndexRule::SensorSlots) {
        // A refused index ends the call here without a flag. Under the SensorSlots rule the call
        // goes on, and the flag is raised although no value was stored.
        return;
    }
    if (info.flag != FlagId::None)
        raiseFlag(info.flag, index);
}

// A scalar's slot is its own member and cannot be null, so no index rule applies; index 0 is
// passed on for the flag.
#define KV_DEFINE_SCALAR(name, type, ...)                                      \
    type clsInstrument::name() const                                           \
    {                                                                          \
        return getFrom(propertyInfo(PropertyId::name), &m_##name);             \
    }                                                                          \
    void clsInstrument::set##name(type value)                                  \
    {                                                                          \
        setIn(propertyInfo(PropertyId::name), &m_##name, 0, std::move(value)); \
    }
// What happens at an index outside the usable range depends on the table: under BoundsOnly both
// accessors throw, otherwise the getter gives zero and the setter stores nothing.
#define KV_DEFINE_ARRAY(name, type, ...)                                        \
    type clsInstrument::name(int index) const                                   \
    {                                                                           \
        const PropertyInfo &info = propertyInfo(PropertyId::name);              \
        return getFrom(info, arraySlot(m_##name, info, index));                 \
    }                                                                           \
    void clsInstrument::set##name(int index, type value)                        \
    {                                                                           \
        const PropertyInfo &info = propertyInfo(PropertyId::name);              \
        setIn(info, arraySlot(m_##name, info, index), index, std::move(value)); \
    }
#define KV_DEFINE_CHANNEL(name, type, ...)                                                                        \
    type clsInstrument::name(int n) const                                                                         \
    {                                                                                                             \
        const PropertyInfo &info = propertyInfo(PropertyId::name);                                                \
        return getFrom(info, channelSlot(m_gas, m_extraSensorDates, info, &PerGasSettings::name, n));             \
    }                                                                                                             \
    void clsInstrument::set##name(int n, type value)                                                              \
    {                                                                                                             \
        const PropertyInfo &info = propertyInfo(PropertyId::name);                                                \
        setIn(info, channelSlot(m_gas, m_extraSensorDates, info, &PerGasSettings::name, n), n, std::move(value)); \
    }
// Library fields are written straight into the entry: no shaping takes place and no change flag is
// raised. Code that must report a library change has to set the matching flag itself.
#define KV_DEFINE_LIBRARY(name, type, reset)                                    \
    type clsInstrument::name(int channel, int entry) const                      \
    {                                                                           \
        return libraryEntry(m_library, #name, channel, entry).name;             \
    }                                                                           \
    void clsInstrument::set##name(int channel, int entry, type value)           \
    {                                                                           \
        libraryEntry(m_library, #name, channel, entry).name = std::move(value); \
    }
#define KV_DEFINE_OBJECT_FLAG(name, ...)        \
    qint16 clsInstrument::name() const          \
    {                                           \
        return changeFlag(FlagId::name);        \
    }                                           \
    void clsInstrument::set##name(qint16 value) \
    {                                           \
        setChangeFlag(FlagId::name, value);     \
    }
// An index outside the served ones reads as kFalse and is ignored on writing; flag accessors do
// not throw for it.
#define KV_DEFINE_INDEXED_FLAG(name, ...)                  \
    qint16 clsInstrument::name(int index) const            \
    {                                                      \
        return changeFlag(FlagId::name, index);            \
    }                                                      \
    void clsInstrument::set##name(int index, qint16 value) \
    {                                                      \
        setChangeFlag(FlagId::name, value, index);         \
    }

// The four property lists are expanded again in value, setValue and ClearDatas. A property added
// to one of them therefore gets its accessors, its generic access and its reset together, and its
// PropertyId must exist in the table.
KV_INSTRUMENT_SCALARS(KV_DEFINE_SCALAR)
KV_INSTRUMENT_ARRAYS(KV_DEFINE_ARRAY)
KV_GAS_CHANNEL_PROPERTIES(KV_DEFINE_CHANNEL)
KV_GAS_LIBRARY_FIELDS(KV_DEFINE_LIBRARY)
KV_OBJECT_FLAGS(KV_DEFINE_OBJECT_FLAG)
KV_CHANNEL_FLAGS(KV_DEFINE_INDEXED_FLAG)
KV_LIST_FLAGS(KV_DEFINE_INDEXED_FLAG)

#undef KV_DEFINE_SCALAR
#undef KV_DEFINE_ARRAY
#undef KV_DEFINE_CHANNEL
#undef KV_DEFINE_LIBRARY
#undef KV_DEFINE_OBJECT_FLAG
#undef KV_DEFINE_INDEXED_FLAG

// ---------------------------------------------------------------- generic access

QVariant clsInstrument::value(PropertyId id, int index, int entry) const
{
    // Scalars ignore both index and entry, arrays and channel properties use index alone, and
    // library fields use index as the channel. Each case calls the typed getter, so refusals and
    // identifier shaping are the same as in a direct call.
    switch (id) {
        // One case label a line: the formatter would join a case with the next macro's definition.
        // clang-format off
#define KV_GET_SCALAR(name, ...)                                                                              \
    case PropertyId::name: return QVariant::fromValue(name());
#define KV_GET_INDEXED(name, ...)                                                                             \
    case PropertyId::name: return QVariant::fromValue(name(index));
#define KV_GET_LIBRARY(name, ...)                                                                             \
    case PropertyId::name: return QVariant::fromValue(name(index, entry));
        KV_INSTRUMENT_SCALARS(KV_GET_SCALAR)
        KV_INSTRUMENT_ARRAYS(KV_GET_INDEXED)
        KV_GAS_CHANNEL_PROPERTIES(KV_GET_INDEXED)
        KV_GAS_LIBRARY_FIELDS(KV_GET_LIBRARY)
#undef KV_GET_SCALAR
#undef KV_GET_INDEXED
#undef KV_GET_LIBRARY
        // clang-format on
    }
    throw Failure(Failure::Kind::Invalid, QStringLiteral("No property %1").arg(int(id)));
}

void clsInstrument::setValue(PropertyId id, const QVariant &value, int index, int entry)
{
    // The value is converted before the setter runs, so a failed conversion stores nothing and
    // raises no flag. It also means that an unsuitable value throws even at an index the setter
    // would have quietly refused.
    switch (id) {
        // One case label a line: the formatter would join a case with the next macro's definition.
        // clang-format off
#define KV_SET_SCALAR(name, type, ...)                                                                        \
    case PropertyId::name: set##name(fromVariant<type>(value)); return;
#define KV_SET_INDEXED(name, type, ...)                                                                       \
    case PropertyId::name: set##name(index, fromVariant<type>(value)); return;
#define KV_SET_LIBRARY(name, type, ...)                                                                       \
    case PropertyId::name: set##name(index, entry, fromVariant<type>(value)); return;
        KV_INSTRUMENT_SCALARS(KV_SET_SCALAR)
        KV_INSTRUMENT_ARRAYS(KV_SET_INDEXED)
        KV_GAS_CHANNEL_PROPERTIES(KV_SET_INDEXED)
        KV_GAS_LIBRARY_FIELDS(KV_SET_LIBRARY)
#undef KV_SET_SCALAR
#undef KV_SET_INDEXED
#undef KV_SET_LIBRARY
        // clang-format on
    }
    // Reached when the id matches no case, as with a number cast to PropertyId that names no
    // property.
    throw Failure(Failure::Kind::Invalid, QStringLiteral("No property %1").arg(int(id)));
}

// ---------------------------------------------------------------- change flags

// The flag's field, nullptr where its accessor refuses the index. Channel flags serve channels
// 0..3 and list-entry flags entries 0..127 although their storage is larger.
const qint16 *clsInstrument::flagSlot(FlagId id, int index) const
{
    const FlagInfo &info = flagInfo(id);
    if (info.kind != FlagKind::Object && (index < 0 || index >= instrument::servedFlagIndices(info.kind)))
        return nullptr;
    // The meaning of info.slot depends on the kind: a place in m_objectFlags, a place in
    // kChannelFlagFields, or a row of m_listFlags. The order of kChannelFlagFields must therefore
    // agree with the slots in the flag table, or a channel flag would reach another flag's field.
    switch (info.kind) {
    case FlagKind::Object: return &m_objectFlags[std::size_t(info.slot)];
    case FlagKind::GasChannel: return &(m_gas[std::size_t(index)].*kChannelFlagFields[std::size_t(info.slot)]);
    case FlagKind::ListEntry: return &m_listFlags[std::size_t(info.slot)][std::size_t(index)];
    }
    return nullptr;
}

qint16 *clsInstrument::flagSlot(FlagId id, int index)
{
    // Casting const away is sound here because this overload runs on an object that is not const;
    // it keeps the index rule in one place.
    return const_cast<qint16 *>(std::as_const(*this).flagSlot(id, index));
}

qint16 clsInstrument::changeFlag(FlagId id, int index) const
{
    const qint16 *slot = flagSlot(id, index);
    return slot ? *slot : instrument::kFalse;
}

void clsInstrument::setChangeFlag(FlagId id, qint16 value, int index)
{
    if (qint16 *slot = flagSlot(id, index))
        *slot = value;
}

// A setter raises its flag in the record or entry it wrote, also where the flag's own accessor
// refuses that index (a bounds-only level of channel 4).
void clsInstrument::raiseFlag(FlagId id, int index)
{
    // The index is used unchecked, so for a channel or list flag the caller must pass one that
    // lies within the storage. Going through setChangeFlag instead would lose the flag for channel
    // 4.
    const FlagInfo &info = flagInfo(id);
    switch (info.kind) {
    case FlagKind::Object: m_objectFlags[std::size_t(info.slot)] = instrument::kTrue; return;
    case FlagKind::GasChannel:
        m_gas[std::size_t(index)].*kChannelFlagFields[std::size_t(info.slot)] = instrument::kTrue;
        return;
    case FlagKind::ListEntry: m_listFlags[std::size_t(info.slot)][std::size_t(index)] = instrument::kTrue; return;
    }
}

void clsInstrument::SetChangeFlags(qint16 flag, qint16 idFlag)
{
    // Flags marked Kept are passed over, those marked Identity take idFlag, and the rest take
    // flag. SetChangeFlags(kTrue, kFalse) thus marks the ordinary settings as changed while
    // clearing the identity flags.
    for (const FlagInfo &info : instrument::flags()) {
        if (info.clear == instrument::ClearRule::Kept)
            continue;
        const qint16 value = info.clear == instrument::ClearRule::Identity ? idFlag : flag;
        // The loop covers the served indices, 0 to 3 for a channel flag and 0 to 127 for a list
        // flag; storage beyond them is left alone.
        for (int index = 0; index < instrument::servedFlagIndices(info.kind); ++index)
            setChangeFlag(info.id, value, index);
    }
}

void clsInstrument::ClearChangeFlags()
{
    // Identity flags are cleared along with the ordinary ones; flags marked Kept stay as they
    // were.
    SetChangeFlags(instrument::kFalse, instrument::kFalse);
}

// ---------------------------------------------------------------- reset

namespace {

// Gives the first resetCount members of a property (member(i) for i = 0, 1, ...) its reset value.
template <typename Member>
void resetEach(const PropertyInfo &info, Member member)
{
    using T = std::remove_reference_t<decltype(member(0))>;
    // The count comes from the property table, so members from resetCount onward keep their
    // values, and a count of 0 leaves the property untouched. The lambda must return a reference,
    // or the assignment would not reach the member.
    for (int i = 0; i < info.resetCount; ++i)
        member(i) = instrument::resetAs<T>(info.reset);
}

} // namespace

// This is not a full wipe: library entries above 0 keep their contents, and so do flags marked
// Kept.
void clsInstrument::ClearDatas()
{
    // Each reset value goes straight into its member, raising no flag. The gas channels' reset
    // covers channels 0..3, the gas library's entry 0 of channels 0..3.
#define KV_RESET_SCALAR(name, ...) \
    resetEach(                     \
        propertyInfo(PropertyId::name), [this](int) -> auto & { return m_##name; });
#define KV_RESET_ARRAY(name, ...) \
    resetEach(                    \
        propertyInfo(PropertyId::name), [this](int i) -> auto & { return m_##name[std::size_t(i)]; });
#define KV_RESET_CHANNEL(name, ...) \
    resetEach(                      \
        propertyInfo(PropertyId::name), [this](int n) -> auto & { return m_gas[std::size_t(n)].name; });
#define KV_RESET_LIBRARY(name, ...) \
    resetEach(                      \
        propertyInfo(PropertyId::name), [this](int n) -> auto & { return m_library[std::size_t(n)][0].name; });
    KV_INSTRUMENT_SCALARS(KV_RESET_SCALAR)
    KV_INSTRUMENT_ARRAYS(KV_RESET_ARRAY)
    KV_GAS_CHANNEL_PROPERTIES(KV_RESET_CHANNEL)
    KV_GAS_LIBRARY_FIELDS(KV_RESET_LIBRARY)
#undef KV_RESET_SCALAR
#undef KV_RESET_ARRAY
#undef KV_RESET_CHANNEL
#undef KV_RESET_LIBRARY
    ClearChangeFlags();
}

// ---------------------------------------------------------------- gas library look-ups

PerGasSettings &clsInstrument::channelRecord(int n)
{
    return const_cast<PerGasSettings &>(std::as_const(*this).channelRecord(n));
}

const PerGasSettings &clsInstrument::channelRecord(int n) const
{
    // The look-ups and setGetTableNo share this check, so the failure's message names GetTableNo
    // whichever of them was called. Unlike guarded properties, channel 4 is accepted here.
    if (n < 0 || n >= instrument::kChannels)
        outOfRange("GetTableNo", n);
    return m_gas[std::size_t(n)];
}

qint16 clsInstrument::findLibraryEntry(int n, const QString &name, qint16 notFound) const
{
    const PerGasSettings &channel = channelRecord(n);
    const auto &library = m_library[std::size_t(n)];
    // Name, full scale and unit must all agree, because a library may list one gas with several
    // ranges: with entries for 100 and 500 of the same gas and unit, a channel set to 500 gets the
    // second. Full scales are compared exactly, without a tolerance. Of several equal entries the
    // lowest index wins.
    for (int i = 0; i < kSearchedEntries; ++i) {
        const GasLibraryEntry &entry = library[std::size_t(i)];
        if (entry.LI_Name == name && channel.GasFullScale == entry.LI_FullScale && entry.LI_Unit == channel.GasUnit)
            return qint16(i);
    }
    return notFound;
}

qint16 clsInstrument::GetTableNo(int n) const
{
    // A result of 0 means either a match at entry 0 or no match at all; the caller cannot tell
    // which.
    return findLibraryEntry(n, channelRecord(n).gasName, 0);
}

qint16 clsInstrument::GetTableNByName(int n, const QString &name) const
{
    // The name comes from the caller, but full scale and unit are still the channel's current
    // ones, so a gas listed only with another range is not found. No match gives 1, which can also
    // be a real match.
    return findLibraryEntry(n, name, 1);
}

qint16 clsInstrument::GetTablePareNo(qint16 x) const
{
    // An x of 2 searches the library of channel 3, and any other x that of channel 2, so no value
    // of x can lead outside the library. The name need only contain the text, in this exact case;
    // full scale and unit are not compared.
    const auto &library = m_library[x == 2 ? 3 : 2];
    for (int i = 0; i < kSearchedEntries; ++i) {
        if (library[std::size_t(i)].LI_Name.contains(QLatin1String("CO-H2")))
            return qint16(i);
    }
    return 1;
}

void clsInstrument::setGetTableNo(int n, qint16 e)
{
    // Both indices are checked before the first write, so a failure leaves the channel as it was.
    PerGasSettings &channel = channelRecord(n);
    const GasLibraryEntry &entry = libraryEntry(m_library, "GetTableNo", n, e);
    // The fields below are written directly and not through their setters, so this is the one flag
    // raised for the whole change. It is raised even when the channel already used the same entry.
    channel.Change_TableNo = instrument::kTrue;
    channel.TableNo = e;
    channel.gasName = entry.LI_Name;
    channel.GasFullScale = entry.LI_FullScale;
    channel.GasDesit = entry.LI_Digit;
    channel.GasPoint = entry.LI_Point;
    channel.GasUnit = entry.LI_Unit;
    // The name tested is the one just copied, so this line must follow that assignment. Entry 0
    // disables the channel whatever its name, and entry 3 enables it unless its name is the empty
    // mark.
    channel.GasEnabled = e != 0 && channel.gasName != kEmptyLibraryName ? instrument::kTrue : instrument::kFalse;
    // The levels and their limits are copied as they stand, with no check of one against the
    // other. The channel holds its own copy: a later edit of the library entry reaches it only
    // when the entry is assigned again.
    channel.Warning = entry.LI_Warn;
    channel.Alarm = entry.LI_Alarm;
    channel.AlarmH = entry.LI_AlarmH;
    channel.Stel = entry.LI_STEL;
    channel.Twa = entry.LI_TWA;
    channel.AutoCalib = entry.LI_AutoCal;
    channel.AlarmLoLimit = entry.LI_AlarmLoLimit;
    channel.AlarmHiLimit = entry.LI_AlarmHiLimit;
    channel.StelLoLimit = entry.LI_StelLoLimit;
    channel.StelHiLimit = entry.LI_StelHiLimit;
    channel.TWALoLimit = entry.LI_TWALoLimit;
    channel.TWAHiLimit = entry.LI_TWAHiLimit;
    channel.CalLoLimit = entry.LI_CalLoLimit;
    channel.CalHiLimit = entry.LI_CalHiLimit;
}
