#pragma once

#include "instrument/GasChannels.h"
#include "instrument/InstrumentPropertyList.h"
#include "platform/oledate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// The property table of clsInstrument: one row per property and per change flag, generated from
// InstrumentPropertyList.h. The link's reply parser and settings upload and the detail-settings
// dialog find properties, their flags, reset values and command heads here, and read and write
// them through clsInstrument::value / setValue.
namespace instrument {

inline constexpr int kLibraryEntries = 31; // gas library entries 0..30 per channel
inline constexpr int kListEntries = 129;   // station and user list storage 0..128
inline constexpr int kUsableListEntries = 128;

inline constexpr qint16 kTrue = -1;
inline constexpr qint16 kFalse = 0;

enum class ValueType { Int16, Int32, Single, Text, Date };
enum class Shape { Scalar, Array, GasChannel, GasLibrary };
enum class IndexRule { None, Guarded, BoundsOnly, SensorSlots };
enum class SetRule { Plain, Identifier16, Identifier20, RaiseOnChange };
enum class FlagKind { Object, GasChannel, ListEntry };
enum class ClearRule { Setting, Identity, Kept };

#define KV_ID(name, ...) name,
enum class PropertyId : int {
    KV_INSTRUMENT_SCALARS(KV_ID) KV_INSTRUMENT_ARRAYS(KV_ID) KV_GAS_CHANNEL_PROPERTIES(KV_ID)
        KV_GAS_LIBRARY_FIELDS(KV_ID)
};
// Object flags first, then the gas-channel flags, then the list-entry flags.
enum class FlagId : int { KV_OBJECT_FLAGS(KV_ID) KV_CHANNEL_FLAGS(KV_ID) KV_LIST_FLAGS(KV_ID) None };
#undef KV_ID

#define KV_COUNT(...) +1
inline constexpr int kScalarCount = 0 KV_INSTRUMENT_SCALARS(KV_COUNT);
inline constexpr int kArrayCount = 0 KV_INSTRUMENT_ARRAYS(KV_COUNT);
inline constexpr int kChannelPropertyCount = 0 KV_GAS_CHANNEL_PROPERTIES(KV_COUNT);
inline constexpr int kLibraryFieldCount = 0 KV_GAS_LIBRARY_FIELDS(KV_COUNT);
inline constexpr int kPropertyCount = kScalarCount + kArrayCount + kChannelPropertyCount + kLibraryFieldCount;
inline constexpr int kObjectFlagCount = 0 KV_OBJECT_FLAGS(KV_COUNT);
inline constexpr int kChannelFlagCount = 0 KV_CHANNEL_FLAGS(KV_COUNT);
inline constexpr int kListFlagCount = 0 KV_LIST_FLAGS(KV_COUNT);
inline constexpr int kFlagCount = kObjectFlagCount + kChannelFlagCount + kListFlagCount;
#undef KV_COUNT

// What ClearDatas does with a property.
struct ResetValue
{
    enum class Kind { Kept, Number, Text };
    Kind kind = Kind::Kept;
    int number = 0;        // numbers; a date's day serial
    std::string_view text; // texts
};
inline constexpr ResetValue kept{};
constexpr ResetValue reset(int number)
{
    return {ResetValue::Kind::Number, number, {}};
}
constexpr ResetValue reset(const char *text)
{
    return {ResetValue::Kind::Text, 0, text};
}

struct PropertyInfo
{
    PropertyId id;
    std::string_view name;
    ValueType type;
    Shape shape;
    IndexRule rule;
    int storage; // entries of the first index (1 for a single value, channels for the library)
    int usable;  // indices 0..usable-1 that the property serves (the storage unless guarded)
    int entries; // entries of the second index (the library's 31), else 0
    FlagId flag; // the flag that the setter raises, None when it raises none
    SetRule setRule;
    ResetValue reset;
    int resetCount;              // first-index entries from 0 that ClearDatas sets (0 when kept)
    std::string_view readHeads;  // blank-separated
    std::string_view writeHeads; // blank-separated
};

struct FlagInfo
{
    FlagId id;
    std::string_view name;
    FlagKind kind;
    ClearRule clear;
    std::string_view writeCommand; // the command the upload sends while the flag is raised, or ""
    int slot;                      // position among the flags of its kind
};

template <typename T>
constexpr ValueType valueTypeOf();
template <>
constexpr ValueType valueTypeOf<qint16>()
{
    return ValueType::Int16;
}
template <>
constexpr ValueType valueTypeOf<qint32>()
{
    return ValueType::Int32;
}
template <>
constexpr ValueType valueTypeOf<float>()
{
    return ValueType::Single;
}
template <>
constexpr ValueType valueTypeOf<QString>()
{
    return ValueType::Text;
}
template <>
constexpr ValueType valueTypeOf<QDateTime>()
{
    return ValueType::Date;
}

namespace detail {
constexpr int resetCountOf(ResetValue value, int count)
{
    return value.kind == ResetValue::Kind::Kept ? 0 : count;
}
// SensorDate reaches two extra slots, 4 and 5, after the channels 0..3.
constexpr int channelStorage(IndexRule rule)
{
    return rule == IndexRule::SensorSlots ? kGasChannels + 2 : kChannels;
}
constexpr int channelUsable(IndexRule rule)
{
    return rule == IndexRule::Guarded ? kGasChannels : channelStorage(rule);
}
} // namespace detail

// The rows, in the order of PropertyId.
inline constexpr std::array<PropertyInfo, kPropertyCount> kProperties{{
#define KV_SCALAR_ROW(name, type, flag, resetValue, setRule, read, write) \
    {PropertyId::name,                                                    \
     #name,                                                               \
     valueTypeOf<type>(),                                                 \
     Shape::Scalar,                                                       \
     IndexRule::None,                                                     \
     1,                                                                   \
     1,                                                                   \
     0,                                                                   \
     FlagId::flag,                                                        \
     SetRule::setRule,                                                    \
     resetValue,                                                          \
     detail::resetCountOf(resetValue, 1),                                 \
     read,                                                                \
     write},
    KV_INSTRUMENT_SCALARS(KV_SCALAR_ROW)
#undef KV_SCALAR_ROW
#define KV_ARRAY_ROW(name, type, storage, rule, usable, flag, resetValue, resetCount, read, write) \
    {PropertyId::name,                                                                             \
     #name,                                                                                        \
     valueTypeOf<type>(),                                                                          \
     Shape::Array,                                                                                 \
     IndexRule::rule,                                                                              \
     storage,                                                                                      \
     usable,                                                                                       \
     0,                                                                                            \
     FlagId::flag,                                                                                 \
     SetRule::Plain,                                                                               \
     resetValue,                                                                                   \
     resetCount,                                                                                   \
     read,                                                                                         \
     write},
        KV_INSTRUMENT_ARRAYS(KV_ARRAY_ROW)
#undef KV_ARRAY_ROW
#define KV_CHANNEL_ROW(name, type, rule, flag, resetValue, read, write) \
    {PropertyId::name,                                                  \
     #name,                                                             \
     valueTypeOf<type>(),                                               \
     Shape::GasChannel,                                                 \
     IndexRule::rule,                                                   \
     detail::channelStorage(IndexRule::rule),                           \
     detail::channelUsable(IndexRule::rule),                            \
     0,                                                                 \
     FlagId::flag,                                                      \
     SetRule::Plain,                                                    \
     resetValue,                                                        \
     detail::resetCountOf(resetValue, kGasChannels),                    \
     read,                                                              \
     write},
            KV_GAS_CHANNEL_PROPERTIES(KV_CHANNEL_ROW)
#undef KV_CHANNEL_ROW
#define KV_LIBRARY_ROW(name, type, resetValue)       \
    {PropertyId::name,                               \
     #name,                                          \
     valueTypeOf<type>(),                            \
     Shape::GasLibrary,                              \
     IndexRule::BoundsOnly,                          \
     kChannels,                                      \
     kChannels,                                      \
     kLibraryEntries,                                \
     FlagId::None,                                   \
     SetRule::Plain,                                 \
     resetValue,                                     \
     detail::resetCountOf(resetValue, kGasChannels), \
     "LI,R",                                         \
     ""},
                KV_GAS_LIBRARY_FIELDS(KV_LIBRARY_ROW)
#undef KV_LIBRARY_ROW
}};

// The flag rows, in the order of FlagId (without None).
inline constexpr std::array<FlagInfo, kFlagCount> kFlags{{
#define KV_FLAG_ROW(name, kind, clear, write, first) \
    {FlagId::name, #name, FlagKind::kind, ClearRule::clear, write, int(FlagId::name) - (first)},
#define KV_OBJECT_FLAG_ROW(name, clear, write) KV_FLAG_ROW(name, Object, clear, write, 0)
#define KV_CHANNEL_FLAG_ROW(name, clear, write) KV_FLAG_ROW(name, GasChannel, clear, write, kObjectFlagCount)
#define KV_LIST_FLAG_ROW(name, clear, write) \
    KV_FLAG_ROW(name, ListEntry, clear, write, kObjectFlagCount + kChannelFlagCount)
    KV_OBJECT_FLAGS(KV_OBJECT_FLAG_ROW) KV_CHANNEL_FLAGS(KV_CHANNEL_FLAG_ROW) KV_LIST_FLAGS(KV_LIST_FLAG_ROW)
#undef KV_OBJECT_FLAG_ROW
#undef KV_CHANNEL_FLAG_ROW
#undef KV_LIST_FLAG_ROW
#undef KV_FLAG_ROW
}};

// The count of indices, from 0, that the accessors of a flag of the kind serve: one for an object
// flag, channels 0..3, list entries 0..127.
constexpr int servedFlagIndices(FlagKind kind)
{
    switch (kind) {
    case FlagKind::Object: return 1;
    case FlagKind::GasChannel: return kGasChannels;
    case FlagKind::ListEntry: return kUsableListEntries;
    }
    return 0;
}

// A text of the tables (a name, heads, a reset text) as a QString.
inline QString tableText(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

constexpr const PropertyInfo &propertyInfo(PropertyId id)
{
    return kProperties[std::size_t(id)];
}
// The row of a flag; id must not be None.
constexpr const FlagInfo &flagInfo(FlagId id)
{
    return kFlags[std::size_t(id)];
}
constexpr std::span<const PropertyInfo> properties()
{
    return kProperties;
}
constexpr std::span<const FlagInfo> flags()
{
    return kFlags;
}

std::optional<PropertyId> propertyByName(QStringView name);
std::optional<FlagId> flagByName(QStringView name);

QStringList readHeads(PropertyId id);
QStringList writeHeads(PropertyId id);
// The properties whose read heads, or write heads, begin with a reply head ("XS,R", "XS,W": the
// first four characters of a command), in table order.
QList<PropertyId> propertiesReadBy(QStringView head);
QList<PropertyId> propertiesWrittenBy(QStringView head);

// The value a property of a new object holds before its reset: 0, empty text, date serial 0.
// Also what a guarded property gives outside its usable range.
template <typename T>
T zeroValue()
{
    if constexpr (std::is_same_v<T, QDateTime>)
        return oledate::fromSerial(0);
    else
        return T{};
}

// A reset value as the property's type; the value must not be kept.
template <typename T>
T resetAs(const ResetValue &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return tableText(value.text);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return oledate::fromSerial(value.number);
    else
        return T(value.number);
}

// The value that ClearDatas sets, as the property's type; an invalid QVariant when it is kept.
QVariant resetValue(PropertyId id);

} // namespace instrument
