#pragma once

#include "instrument/GasLibraryEntry.h"
#include "instrument/InstrumentProperties.h"
#include "instrument/PerGasSettings.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>

// The settings of one instrument: identity and program numbers, option, calibration, bump-test
// and maintenance settings, passwords, station and user lists, five gas channels, the gas
// library, the latest live readings and clock, and a change flag per writable setting.
// A plain data holder: no input or output except LoadDatabase and HistoryUpdate.
//
// Every property of InstrumentPropertyList.h has a typed getter and setter of its own name
// (SerialNo() / setSerialNo(v), GasFullScale(n) / setGasFullScale(n, v), LI_Name(n, e) /
// setLI_Name(n, e, v)); every flag too (Change_Warn(n) / setChange_Warn(n, v)). A setter stores
// the value and raises the property's change flag. Index rules:
//  - guarded: outside the usable range a get gives 0, empty text or date serial 0 and a set does
//    nothing;
//  - bounds only: outside the storage a get or set throws Failure OutOfRange and changes nothing.
// value() and setValue() reach the same accessors by property id.
class clsInstrument
{
public:
    using PropertyId = instrument::PropertyId;
    using FlagId = instrument::FlagId;

    // A new object starts from the reset values with every change flag lowered.
    clsInstrument();

#define KV_DECLARE_SCALAR(name, type, ...) \
    type name() const;                     \
    void set##name(type value);
#define KV_DECLARE_INDEXED(name, type, ...) \
    type name(int index) const;             \
    void set##name(int index, type value);
#define KV_DECLARE_LIBRARY(name, type, reset) \
    type name(int channel, int entry) const;  \
    void set##name(int channel, int entry, type value);
#define KV_DECLARE_OBJECT_FLAG(name, ...) \
    qint16 name() const;                  \
    void set##name(qint16 value);
#define KV_DECLARE_INDEXED_FLAG(name, ...) \
    qint16 name(int index) const;          \
    void set##name(int index, qint16 value);

    KV_INSTRUMENT_SCALARS(KV_DECLARE_SCALAR)
    KV_INSTRUMENT_ARRAYS(KV_DECLARE_INDEXED)
    KV_GAS_CHANNEL_PROPERTIES(KV_DECLARE_INDEXED)
    KV_GAS_LIBRARY_FIELDS(KV_DECLARE_LIBRARY)
    KV_OBJECT_FLAGS(KV_DECLARE_OBJECT_FLAG)
    KV_CHANNEL_FLAGS(KV_DECLARE_INDEXED_FLAG)
    KV_LIST_FLAGS(KV_DECLARE_INDEXED_FLAG)

#undef KV_DECLARE_SCALAR
#undef KV_DECLARE_INDEXED
#undef KV_DECLARE_LIBRARY
#undef KV_DECLARE_OBJECT_FLAG
#undef KV_DECLARE_INDEXED_FLAG

    // Generic access by id, through the typed accessors (same index rules, same flags).
    // index is the list entry or gas channel (ignored by single values); entry the library entry.
    // setValue converts the value to the property's type: Failure TypeMismatch for a value that
    // does not convert, Overflow for a number outside the type.
    QVariant value(PropertyId id, int index = 0, int entry = 0) const;
    void setValue(PropertyId id, const QVariant &value, int index = 0, int entry = 0);
    // A flag by id, with the rule of its own accessor (channel flags guarded to 0..3, list-entry
    // flags to 0..127; index ignored by object flags).
    qint16 changeFlag(FlagId id, int index = 0) const;
    void setChangeFlag(FlagId id, qint16 value, int index = 0);

    // Resets every setting to its default, marks gas channels 0..3 as without gas, presets gas
    // library entry 0 of those channels and lowers the change flags.
    void ClearDatas();
    // Sets the flags: Change_StationID, Change_UserID and the list-entry flags 0..127 take idFlag,
    // every other flag of the object and of channels 0..3 takes flag, except Change_dlogOnOff and
    // Change_AlarmType, which keep their values.
    void SetChangeFlags(qint16 flag, qint16 idFlag);
    void ClearChangeFlags();

    // The first library entry 0..29 of channel n whose name, full scale and unit match the
    // channel's; 0 when none does. n is 0..4 (Failure OutOfRange outside).
    qint16 GetTableNo(int n) const;
    // Copies library entry e into channel n, raising only Change_TableNo(n).
    void setGetTableNo(int n, qint16 e);
    // The first library entry 0..29 holding "CO-H2" in its name, on channel 3 when x is 2 and on
    // channel 2 otherwise; 1 when none does.
    qint16 GetTablePareNo(qint16 x) const;
    // As GetTableNo with the given name in place of the channel's; 1 when nothing matches.
    qint16 GetTableNByName(int n, const QString &name) const;

    // Fills the identity, logging interval and gas channels 0..4 from the Log_Head row of a
    // stored log, raising no flag. A missing database file or row changes nothing.
    void LoadDatabase(qint32 seqNo, const QString &modelName);
    // Replaces this instrument's rows of the latest calibration and latest bump-test lists with
    // what the object holds now. Does nothing without a database file.
    void HistoryUpdate();

private:
    template <typename T>
    void setIn(const instrument::PropertyInfo &info, T *slot, int index, T value);
    void raiseFlag(FlagId flag, int index);
    qint16 *flagSlot(FlagId id, int index);
    const qint16 *flagSlot(FlagId id, int index) const;
    PerGasSettings &channelRecord(int n);
    const PerGasSettings &channelRecord(int n) const;
    qint16 findLibraryEntry(int n, const QString &name, qint16 notFound) const;

    template <typename T, std::size_t N>
    static std::array<T, N> filled()
    {
        std::array<T, N> values;
        values.fill(instrument::zeroValue<T>());
        return values;
    }
#define KV_SCALAR_MEMBER(name, type, ...) type m_##name = instrument::zeroValue<type>();
#define KV_ARRAY_MEMBER(name, type, storage, ...) std::array<type, storage> m_##name = filled<type, storage>();
    KV_INSTRUMENT_SCALARS(KV_SCALAR_MEMBER)
    KV_INSTRUMENT_ARRAYS(KV_ARRAY_MEMBER)
#undef KV_SCALAR_MEMBER
#undef KV_ARRAY_MEMBER

    std::array<PerGasSettings, instrument::kChannels> m_gas;
    std::array<QString, 2> m_extraSensorDates; // SensorDate(4) and SensorDate(5)
    std::array<std::array<GasLibraryEntry, instrument::kLibraryEntries>, instrument::kChannels> m_library;
    std::array<qint16, instrument::kObjectFlagCount> m_objectFlags{};
    std::array<std::array<qint16, instrument::kListEntries>, instrument::kListFlagCount> m_listFlags{};
};
