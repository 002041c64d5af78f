#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

// The tables and columns of the database file, described once: the creation of an empty file
// and the upgrade of older files both build their statements from this description.
namespace schema {

// The column types as the program names them, and what SQLite stores: Integer and Long as
// INTEGER, Float as REAL, YesNo as INTEGER holding 1 or 0 (0 by default), Date as TEXT
// "yyyy-MM-dd HH:mm:ss",
// Varchar(n) and Memo as TEXT compared without regard to case.
enum class ColumnType { Integer, Long, Float, YesNo, Date, Varchar, Memo };

struct ColumnDefinition
{
    QString name;
    ColumnType type = ColumnType::Integer;
    int length = 0; // the n of Varchar(n)
};

// The first column is the primary key, declared under the constraint name keyConstraint.
struct TableDefinition
{
    QString name;
    QString keyConstraint;
    QList<ColumnDefinition> columns;
};

// Every table of a new database file, in the order of creation, each with its columns in order.
// The header table is created as "Log_head"; table names compare without regard to case.
const QList<TableDefinition> &tables();
// The table of that name (any case); throws Failure NotFound for a name the schema lacks.
const TableDefinition &table(const QString &name);

// The tables that the start-up upgrade creates when an older file lacks them: T_CERTIFICATE and
// M_RIGHTUSE.
QStringList tablesAddedByUpgrade();

// Gas1UpperLimit to Gas6UpperLimit, Float: the columns the upgrade appends to Log_Head after
// Model; a new file does not have them.
QList<ColumnDefinition> logHeadUpperLimitColumns();

// The gas channels the tables hold columns of, 1 to 6: Gas1Name to Gas6Name, Gas1val to Gas6val.
inline constexpr int kGasColumnChannels = 6;

// The column of gas channel `gasNumber` (1 to kGasColumnChannels) named with `suffix`: "Gas1Name".
QString gasColumn(int gasNumber, const QString &suffix);

// A table whose rows belong to a stored log: its RelNo holds the SeqNo of the log's Log_head row.
struct DetailTable
{
    std::string_view name;
    bool olderFilesOnly = false; // a table that only files of an older program have
};

// Every detail table, each named once here: the schema gives each its RelNo index, a deletion takes
// a log's rows from each, and each kind of log names its own among them (records/LogKinds.cpp).
inline constexpr std::array<DetailTable, 12> kDetailTables{{
    {"Interval_Data"},
    {"Interval_Event"},
    {"Alarm_Data"},
    {"SnapShot"},
    {"Leak"},
    {"Bump"},
    {"cHistory"},
    {"Alarm_Event"},
    {"Trouble_Event"},
    {"Power_Event"},
    {"Setting_Event"},
    {"SensorHistory", true},
}};

// The detail table named `name`; nullptr for a name of none.
constexpr const DetailTable *FindDetailTable(std::string_view name)
{
    for (const DetailTable &table : kDetailTables)
        if (table.name == name)
            return &table;
    return nullptr;
}

// Whether `name` is a detail table's name.
constexpr bool IsDetailTable(std::string_view name)
{
    return FindDetailTable(name) != nullptr;
}

// The name of a detail table as a QString.
inline QString TableName(const DetailTable &table)
{
    return QString::fromLatin1(table.name.data(), qsizetype(table.name.size()));
}

// An index that the stored-log queries need: the headers by model, kind and date and by serial
// number and kind (the Time page, its list of serial numbers), the detail rows by the header they
// belong to, the readings by date. Tables and columns are the program's own.
struct IndexDefinition
{
    QString name;
    QString table;
    QStringList columns;
};
// Every such index, SensorHistory's included (a table that only older files have).
const QList<IndexDefinition> &indexes();
// CREATE INDEX IF NOT EXISTS, so that an index already there is kept.
QString createIndexStatement(const IndexDefinition &index);

// "Name TYPE", as it stands in CREATE TABLE and ALTER TABLE ... ADD COLUMN.
QString columnDeclaration(const ColumnDefinition &column);
// The CREATE TABLE statement of a table, its key column under its constraint name.
QString createTableStatement(const TableDefinition &table);

} // namespace schema

namespace modMain {

// Creates the database file at path with every table of the schema: built in memory and written
// whole, so that no file of it is left anywhere when the program is stopped on the way. An existing
// file is left untouched. When it cannot be made, no file is left at path and the reason is
// returned: the engine's when the schema cannot be built, the system's when the file cannot be
// written (a full folder, a folder of that name).
std::optional<QString> CreateEmptyDatabase(const QString &path);

} // namespace modMain
