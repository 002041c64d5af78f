#pragma once

#include "core/DatabaseSchema.h"
#include "records/LogType.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace dao {
class Database;
class Recordset;
} // namespace dao

// The kinds of stored log that are a list of dated rows in one detail table: alarm, trouble and
// power events, setting changes and sensor changes. What every view of such a log reads alike
// lives in the kind's row: the table of its rows, what a row holds, the headings of its columns
// and the name its export gives it. The detail pane, the data view's table, the export and the
// printed report take a kind's row while the program is built (RowOf), so an event kind without
// its row does not build.
namespace eventkinds {

// What one row of the kind's table holds: each view writes its cells by this, in a switch that
// names every value without a default (-Werror=switch-enum, and kNamesEveryValue below), so that a
// new value fails the build until each view writes it.
enum class Entry {
    GasEvent,      // an event of a gas channel or of the instrument body: channel, gas name, event code
    Power,         // the instrument switched on or off
    SettingChange, // the instrument's setting block after a change, shown as the settings it changed
    SensorChange,  // a sensor fitted: its number, gas and full scale
};

} // namespace eventkinds

// A switch over an entry names every entry and has no default (platform/SwitchWithDefault.h).
template <>
inline constexpr bool switches::kNamesEveryValue<eventkinds::Entry> = true;

namespace eventkinds {

struct EventKind
{
    LogType type;
    Entry entry;
    const char *table;      // the detail table of its rows (schema::kDetailTables)
    const char *exportName; // the kind in its export's title, "KV-Dorin Data Sample (Alarm Events)"
    // The headings of the columns after a row's date, as every view writes them; a null: none.
    std::array<const char *, 3> headings{};
};

// The hidden column of a gas event's channel, which the grids on screen hold before the headings.
inline constexpr const char *kChannelHeading = "Ch";

inline constexpr std::array<EventKind, 5> kEventKinds{{
    {.type = LogType::AlarmEvents,
     .entry = Entry::GasEvent,
     .table = "Alarm_Event",
     .exportName = "Alarm Events",
     .headings = {"Gas", "Event"}},
    {.type = LogType::TroubleEvents,
     .entry = Entry::GasEvent,
     .table = "Trouble_Event",
     .exportName = "Trouble Events",
     .headings = {"Gas/Body", "Event"}},
    {.type = LogType::PowerEvents,
     .entry = Entry::Power,
     .table = "Power_Event",
     .exportName = "Power Events",
     .headings = {"Power"}},
    {.type = LogType::SettingChanges,
     .entry = Entry::SettingChange,
     .table = "Setting_Event",
     .exportName = "Change Setting Events",
     .headings = {"Setting", "Value"}},
    {.type = LogType::SensorChangeHistory,
     .entry = Entry::SensorChange,
     .table = "SensorHistory",
     .exportName = "Sensor History",
     .headings = {"SensorNO", "Gas", "FullScale"}},
}};

// Each kind has one row, which names a detail table of the schema, an export name and a heading.
constexpr bool RowsWhole()
{
    for (const EventKind &kind : kEventKinds)
        if (logtype::FindRow(kEventKinds, kind.type) != &kind || !kind.table || !schema::IsDetailTable(kind.table)
            || !kind.exportName || !kind.headings[0])
            return false;
    return true;
}
static_assert(RowsWhole(), "every event kind's row names its detail table, its export name and its headings, once");

// The row of event kind `type`, taken while the program is built.
template <LogType type>
constexpr const EventKind &RowOf()
{
    constexpr const EventKind *row = logtype::FindRow(kEventKinds, type);
    static_assert(row != nullptr, "an event kind needs its row in eventkinds::kEventKinds");
    return *row;
}

QString TableName(const EventKind &kind);
// Its headings, in order.
QStringList Headings(const EventKind &kind);
// Whether its table is one the program never creates, which only databases of an older program
// may hold.
bool OlderFilesOnly(const EventKind &kind);

// The rows of the log whose Log_Head SeqNo is `relNo`, newest first (rows of one date: the one
// stored last first, where the table numbers its rows); none when the kind's table is one only
// older files have and the database lacks it. Throws the Failure of the query.
std::optional<dao::Recordset> OpenNewestRows(dao::Database &db, const EventKind &kind, qint64 relNo);

} // namespace eventkinds
