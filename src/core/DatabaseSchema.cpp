/*
 * Describes the SQLite database as data and turns that description into SQL text. Small helpers
 * build column groups, perChannel repeats a group over the gas channels, and buildTables assembles
 * the tables that tables() caches and table() searches. CreateEmptyDatabase renders that list into
 * CREATE TABLE statements, has a database image built from them in memory and then writes the
 * image to disk. It makes neither the indexes nor the upper-limit columns of Log_head:
 * UpgradeDatabase adds those, from the lists given here. A table's first column becomes its
 * primary key, so column order matters.
 */
#include "core/DatabaseSchema.h"

#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/dao.h"

#include <QFileInfo>
#include <QStringList>

namespace schema {

namespace {

using Columns = QList<ColumnDefinition>;

ColumnDefinition integerColumn(const QString &name)
{
    return {name, ColumnType::Integer};
}
ColumnDefinition longColumn(const QString &name)
{
    return {name, ColumnType::Long};
}
ColumnDefinition floatColumn(const QString &name)
{
    return {name, ColumnType::Float};
}
ColumnDefinition yesNoColumn(const QString &name)
{
    return {name, ColumnType::YesNo};
}
ColumnDefinition dateColumn(const QString &name)
{
    return {name, ColumnType::Date};
}
// The length stays in the definition only: sqliteType writes no size, so the database does not cut
// or refuse a longer text.
ColumnDefinition textColumn(const QString &name, int length)
{
    return {name, ColumnType::Varchar, length};
}
ColumnDefinition memoColumn(const QString &name)
{
    return {name, ColumnType::Memo};
}

// A per-channel group written with suffixes ("Name" for Gas1Name ... Gas6Name), repeated for the
// channels 1 to 6, each channel's whole group before the next. Channels 5 and 6 continue their
// group with lowRangeTail (the low-range columns only those channels have).
Columns perChannel(const Columns &group, const Columns &lowRangeTail = {})
{
    Columns result;
    for (int channel = 1; channel <= kGasColumnChannels; ++channel) {
        // The two branches yield a temporary list, which the reference keeps alive to the end of
        // this pass, so the pointer to it taken below stays valid.
        const Columns &tail = channel >= 5 ? lowRangeTail : Columns();
        for (const Columns *part : {&group, &tail})
            for (const ColumnDefinition &column : *part)
                result.append({gasColumn(channel, column.name), column.type, column.length});
    }
    return result;
}

// Set up during static initialisation and copied by buildTables, so the first call of tables() has
// to come after that, not from a static initialiser of another source file.
const ColumnDefinition kSeqNo = integerColumn(QStringLiteral("SeqNo"));
const ColumnDefinition kRelNo = integerColumn(QStringLiteral("RelNo"));

Columns identityColumns()
{
    return {textColumn(QStringLiteral("UserID"), 20), textColumn(QStringLiteral("StationID"), 20),
            textColumn(QStringLiteral("SerialNo"), 20)};
}

// Name, full scale, digits, decimals and unit of a channel: the start of most channel groups.
Columns gasScaleColumns()
{
    return {textColumn(QStringLiteral("Name"), 20), floatColumn(QStringLiteral("Full")),
            floatColumn(QStringLiteral("Desit")), integerColumn(QStringLiteral("Point")),
            textColumn(QStringLiteral("Unit"), 5)};
}

Columns ratioAndEnableColumns()
{
    return {floatColumn(QStringLiteral("Ratio")), yesNoColumn(QStringLiteral("Enable"))};
}

// 22 columns, then 24 for each of the 6 channels, then Model: 22 + 144 + 1 = 167. The six
// UpperLimit columns are not among them; they come from logHeadUpperLimitColumns.
Columns logHeadColumns()
{
    Columns head{kSeqNo, textColumn(QStringLiteral("Names"), 40)};
    head += identityColumns();
    for (const char *name : {"RomNum", "Types", "LogNo", "Dcount"})
        head.append(integerColumn(QLatin1String(name)));
    head += {textColumn(QStringLiteral("FolderID"), 10), dateColumn(QStringLiteral("Dates")),
             dateColumn(QStringLiteral("Last"))};
    for (const char *name :
         {"Interval", "Sampling", "LunchBreak", "LEL_lo", "LEL_hi", "ppm_lo", "ppm_hi", "vol_lo", "vol_hi", "AH1"})
        head.append(integerColumn(QLatin1String(name)));

    // Spelled out and not built on gasScaleColumns, because Enable stands between Desit and Point
    // here.
    const Columns channel{textColumn(QStringLiteral("Name"), 20),   floatColumn(QStringLiteral("Full")),
                          floatColumn(QStringLiteral("Desit")),     yesNoColumn(QStringLiteral("Enable")),
                          integerColumn(QStringLiteral("Point")),   textColumn(QStringLiteral("Unit"), 5),
                          floatColumn(QStringLiteral("Avr")),       floatColumn(QStringLiteral("Max")),
                          floatColumn(QStringLiteral("Min")),       floatColumn(QStringLiteral("Warning")),
                          floatColumn(QStringLiteral("Alarm")),     floatColumn(QStringLiteral("TWA")),
                          floatColumn(QStringLiteral("STEL")),      dateColumn(QStringLiteral("MaxDate")),
                          dateColumn(QStringLiteral("MinDate")),    floatColumn(QStringLiteral("Ratio")),
                          floatColumn(QStringLiteral("Full_l")),    floatColumn(QStringLiteral("Desit_l")),
                          integerColumn(QStringLiteral("Point_l")), textColumn(QStringLiteral("Unit_l"), 5),
                          floatColumn(QStringLiteral("Change")),    floatColumn(QStringLiteral("Factor")),
                          integerColumn(QStringLiteral("LoFlag")),  floatColumn(QStringLiteral("Third"))};
    return head + perChannel(channel) + Columns{textColumn(QStringLiteral("Model"), 20)};
}

Columns snapShotChannel()
{
    return gasScaleColumns()
           + Columns{yesNoColumn(QStringLiteral("Enable")), floatColumn(QStringLiteral("val")),
                     integerColumn(QStringLiteral("sts"))};
}

// The channel group of Bump; cHistory has the same without the judgement.
Columns historyChannel(bool withJudge)
{
    Columns group = gasScaleColumns() + ratioAndEnableColumns();
    group += {floatColumn(QStringLiteral("Before")), floatColumn(QStringLiteral("After"))};
    if (withJudge)
        group.append(integerColumn(QStringLiteral("Judge")));
    group += {integerColumn(QStringLiteral("LoFlag")), floatColumn(QStringLiteral("Full_l")),
              floatColumn(QStringLiteral("Desit_l")),  integerColumn(QStringLiteral("Point_l")),
              textColumn(QStringLiteral("Unit_l"), 5), floatColumn(QStringLiteral("Change")),
              floatColumn(QStringLiteral("Factor"))};
    return group;
}

// RelNo here is what lets Bump and cHistory be detail tables: indexes() builds an index on that
// column for both.
Columns historyColumns(bool withJudge)
{
    return Columns{kSeqNo, kRelNo} + identityColumns()
           + Columns{dateColumn(QStringLiteral("WriteDates")), dateColumn(QStringLiteral("Dates")),
                     integerColumn(QStringLiteral("LunchBreak")), textColumn(QStringLiteral("JWBSerialNo"), 20)}
           + perChannel(historyChannel(withJudge));
}

// The head of the latest-history tables: one row per instrument, no RelNo.
Columns latestHead(const QString &limitColumn)
{
    return Columns{kSeqNo} + identityColumns()
           + Columns{dateColumn(QStringLiteral("WriteDates")), integerColumn(limitColumn),
                     textColumn(QStringLiteral("JWBSerialNo"), 20)};
}

Columns latestUnits()
{
    return {textColumn(QStringLiteral("BeforeUnit"), 5), textColumn(QStringLiteral("AfterUnit"), 5)};
}

Columns lowRangeScale()
{
    return {integerColumn(QStringLiteral("Point_l")), textColumn(QStringLiteral("Unit_l"), 5)};
}

Columns latestHistColumns()
{
    const Columns channel = gasScaleColumns() + ratioAndEnableColumns()
                            + Columns{floatColumn(QStringLiteral("AutoCal")), dateColumn(QStringLiteral("CalDate")),
                                      floatColumn(QStringLiteral("Before")), floatColumn(QStringLiteral("After"))}
                            + latestUnits();
    // The upgrade finds these columns by suffix, from its own list of names in columnUpgrades. A
    // suffix renamed here but not there matches nothing and drops out of the upgrade without an
    // error, so change both together.
    const Columns lowRange =
        Columns{yesNoColumn(QStringLiteral("AutoCalisLo")), yesNoColumn(QStringLiteral("BeforeLoFlag")),
                yesNoColumn(QStringLiteral("AfterLoFlag"))}
        + lowRangeScale();
    return latestHead(QStringLiteral("CalLimit")) + perChannel(channel, lowRange);
}

Columns latestBumpHistColumns()
{
    const Columns channel = gasScaleColumns() + ratioAndEnableColumns()
                            + Columns{floatColumn(QStringLiteral("Concentration")),
                                      dateColumn(QStringLiteral("BumpDate")), floatColumn(QStringLiteral("Result"))}
                            + latestUnits();
    // Tied to the suffixes listed in columnUpgrades in the same way as the low-range columns of
    // cLatestHist.
    const Columns lowRange =
        Columns{yesNoColumn(QStringLiteral("ConcentrationLoFlag")), yesNoColumn(QStringLiteral("ResultLoFlag"))}
        + lowRangeScale();
    return latestHead(QStringLiteral("BumpLimit")) + perChannel(channel, lowRange);
}

Columns gasEventColumns()
{
    return {kSeqNo,
            kRelNo,
            integerColumn(QStringLiteral("GasNo")),
            textColumn(QStringLiteral("GasName"), 20),
            integerColumn(QStringLiteral("Alarm_Type")),
            dateColumn(QStringLiteral("Dates"))};
}

// The order within each column list is significant at its head: createTableStatement makes the
// first column the key. That is SeqNo in the tables using seqNoKey, but C_NUMBER in T_CERTIFICATE,
// where SeqNo and RelNo are ordinary columns, and the text column OBJECT in M_RIGHTUSE. The second
// string of an entry is only the constraint's name, which SQLite lets several tables share.
QList<TableDefinition> buildTables()
{
    const QString seqNoKey = QStringLiteral("SeqNoKey");
    const Columns snapShotHead{kSeqNo, kRelNo};
    const Columns writtenAndTaken{dateColumn(QStringLiteral("WriteDates")), dateColumn(QStringLiteral("Dates"))};
    return {
        {QStringLiteral("Log_head"), seqNoKey, logHeadColumns()},
        {QStringLiteral("Interval_Data"), seqNoKey,
         Columns{kSeqNo, kRelNo, dateColumn(QStringLiteral("Datetimes")), dateColumn(QStringLiteral("EvtTime"))}
             + perChannel({floatColumn(QStringLiteral("Value")), integerColumn(QStringLiteral("cnt"))})},
        {QStringLiteral("Interval_Event"), seqNoKey,
         Columns{kSeqNo, kRelNo, dateColumn(QStringLiteral("Datetimes")), dateColumn(QStringLiteral("BaseDate"))}
             + perChannel({integerColumn(QStringLiteral("Event"))})
             + Columns{textColumn(QStringLiteral("CommonData"), 20)}},
        {QStringLiteral("Alarm_Data"), seqNoKey,
         Columns{kSeqNo, kRelNo, dateColumn(QStringLiteral("Datetimes"))}
             + perChannel({floatColumn(QStringLiteral("Value"))})},
        {QStringLiteral("SnapShot"), seqNoKey,
         snapShotHead + identityColumns() + writtenAndTaken + perChannel(snapShotChannel())},
        {QStringLiteral("Leak"), seqNoKey,
         snapShotHead + identityColumns()
             + Columns{textColumn(QStringLiteral("FolderID"), 10), textColumn(QStringLiteral("Mode"), 5)}
             + writtenAndTaken + perChannel(snapShotChannel())},
        {QStringLiteral("Bump"), seqNoKey, historyColumns(true)},
        {QStringLiteral("cHistory"), seqNoKey, historyColumns(false)},
        {QStringLiteral("cLatestHist"), seqNoKey, latestHistColumns()},
        {QStringLiteral("cLatestBumpHist"), seqNoKey, latestBumpHistColumns()},
        {QStringLiteral("Alarm_Event"), seqNoKey, gasEventColumns()},
        {QStringLiteral("Trouble_Event"), seqNoKey, gasEventColumns()},
        {QStringLiteral("Power_Event"),
         seqNoKey,
         {kSeqNo, kRelNo, longColumn(QStringLiteral("LogCnt")), dateColumn(QStringLiteral("Dates")),
          yesNoColumn(QStringLiteral("Power_Type"))}},
        {QStringLiteral("Setting_Event"),
         seqNoKey,
         {kSeqNo, kRelNo, dateColumn(QStringLiteral("ChangeDate")), textColumn(QStringLiteral("Pno"), 5),
          dateColumn(QStringLiteral("Dates")), memoColumn(QStringLiteral("SettingData"))}},
        {QStringLiteral("T_CERTIFICATE"),
         QStringLiteral("C_NUMBER"),
         {integerColumn(QStringLiteral("C_NUMBER")), textColumn(QStringLiteral("CERTIFICATE"), 50), kSeqNo, kRelNo,
          memoColumn(QStringLiteral("LABO_NAME")), memoColumn(QStringLiteral("LABO_ADDRESS")),
          memoColumn(QStringLiteral("STANDARD")), memoColumn(QStringLiteral("TRACEABILITY")),
          memoColumn(QStringLiteral("ENVIRONMENTAL")), memoColumn(QStringLiteral("OBSERVATIONS")),
          textColumn(QStringLiteral("EXECUTOR"), 40)}},
        {QStringLiteral("M_RIGHTUSE"),
         QStringLiteral("OBJECT"),
         {textColumn(QStringLiteral("OBJECT"), 50), textColumn(QStringLiteral("ADMIN"), 12)}},
    };
}

// The result follows the column name in a declaration, so it may carry more than a type, such as a
// default or a collation. Integer must stay exactly INTEGER: only with that type does SQLite make
// a single-column primary key an alias of the rowid, which numbers a row inserted without a key.
QString sqliteType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Long: return QStringLiteral("INTEGER");
    case ColumnType::YesNo:
        // A yes/no field is never Null: a row written without it holds No.
        return QStringLiteral("INTEGER DEFAULT 0");
    case ColumnType::Float: return QStringLiteral("REAL");
    case ColumnType::Date: return QStringLiteral("TEXT");
    // The collation belongs to the column, so comparisons, the indexes on it and a text key such
    // as OBJECT follow it without each query naming it.
    case ColumnType::Varchar:
    case ColumnType::Memo: return QStringLiteral("TEXT COLLATE NOCASE");
    }
    // Reached only by a value that is none of the enumerators.
    return QStringLiteral("TEXT");
}

// Brackets let a name that is also an SQL keyword stand as an identifier. Nothing is escaped, so
// the name must not contain a closing bracket.
QString bracketed(const QString &identifier)
{
    return QLatin1Char('[') + identifier + QLatin1Char(']');
}

} // namespace

const QList<TableDefinition> &tables()
{
    // Built once, on the first call, and kept until the program ends, so the references that
    // table() hands out into this list stay valid.
    static const QList<TableDefinition> all = buildTables();
    return all;
}

const TableDefinition &table(const QString &name)
{
    // A linear search that ignores case, so "Log_Head" finds the table created as "Log_head".
    for (const TableDefinition &candidate : tables())
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    throw Failure(Failure::Kind::NotFound, QStringLiteral("No table %1 in the schema").arg(name));
}

// Gives 16 indexes: 2 on Log_head, 12 on RelNo from kDetailTables and 2 on Dates. A table added to
// kDetailTables gets its RelNo index without a change here. SensorHistory is listed though
// tables() does not have it, so whoever runs the statements must first check that the table
// exists, as createIndexes does; IF NOT EXISTS covers only the index.
const QList<IndexDefinition> &indexes()
{
    static const QList<IndexDefinition> all = [] {
        // Dates stands last so that a query fixing Model and Types can read a range of dates, or
        // rows sorted by date, straight from the index.
        QList<IndexDefinition> list{{QStringLiteral("IX_Log_head_Model"),
                                     QStringLiteral("Log_head"),
                                     {QStringLiteral("Model"), QStringLiteral("Types"), QStringLiteral("Dates")}},
                                    {QStringLiteral("IX_Log_head_SerialNo"),
                                     QStringLiteral("Log_head"),
                                     {QStringLiteral("SerialNo"), QStringLiteral("Types")}}};
        for (const DetailTable &detail : kDetailTables) {
            const QString table = TableName(detail);
            list.append({QStringLiteral("IX_%1_RelNo").arg(table), table, {QStringLiteral("RelNo")}});
        }
        for (const char *table : {"SnapShot", "Leak"})
            list.append({QStringLiteral("IX_%1_Dates").arg(QLatin1String(table)),
                         QLatin1String(table),
                         {QStringLiteral("Dates")}});
        return list;
    }();
    return all;
}

// For the RelNo index of Bump this gives CREATE INDEX IF NOT EXISTS [IX_Bump_RelNo] ON [Bump]
// ([RelNo]).
QString createIndexStatement(const IndexDefinition &index)
{
    QStringList columns;
    for (const QString &column : index.columns)
        columns << bracketed(column);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(bracketed(index.name), bracketed(index.table), columns.join(QStringLiteral(", ")));
}

// The upgrade passes each name to table(), so each needs an entry in buildTables; a name without
// one throws NotFound, which ends the upgrade.
QStringList tablesAddedByUpgrade()
{
    return {QStringLiteral("T_CERTIFICATE"), QStringLiteral("M_RIGHTUSE")};
}

// Kept as a list of its own because the upgrade cannot look these columns up in the Log_head
// definition, which lacks them.
QList<ColumnDefinition> logHeadUpperLimitColumns()
{
    return perChannel({floatColumn(QStringLiteral("UpperLimit"))});
}

// The number is not checked: 7 would give a name such as Gas7Name, which no table here has.
QString gasColumn(int gasNumber, const QString &suffix)
{
    return QStringLiteral("Gas") + QString::number(gasNumber) + suffix;
}

// Leaves out the key clause, since SQLite refuses to add a PRIMARY KEY column through ALTER TABLE,
// where this text is used too.
QString columnDeclaration(const ColumnDefinition &column)
{
    return bracketed(column.name) + QLatin1Char(' ') + sqliteType(column.type);
}

// Power_Event, for example, begins CREATE TABLE [Power_Event] ([SeqNo] INTEGER CONSTRAINT
// [SeqNoKey] PRIMARY KEY, [RelNo] INTEGER. There is no IF NOT EXISTS, so the statement fails on a
// table already there and the caller checks first.
QString createTableStatement(const TableDefinition &table)
{
    QStringList declarations;
    for (const ColumnDefinition &column : table.columns)
        declarations << columnDeclaration(column);
    // first() must not be called on an empty list, hence the check.
    if (!declarations.isEmpty())
        declarations.first() += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(bracketed(table.keyConstraint));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(bracketed(table.name), declarations.join(QStringLiteral(", ")));
}

} // namespace schema

namespace modMain {

// An empty optional means that a file is there, new or old. Callers should test whether the
// optional holds a value, not whether its text is empty.
std::optional<QString> CreateEmptyDatabase(const QString &path)
{
    // Any regular file counts as existing, whatever it contains. A folder does not, so it goes on
    // to the write, which reports it.
    if (QFileInfo(path).isFile())
        return std::nullopt;
    QStringList statements;
    for (const schema::TableDefinition &table : schema::tables())
        statements << schema::createTableStatement(table);
    QByteArray image;
    // The image is complete before the disk is touched, so a schema the engine rejects returns its
    // message here with nothing written.
    try {
        image = dao::NewDatabaseImage(statements);
    } catch (const Failure &failure) {
        return failure.message();
    }
    QString error;
    // Something else by that name (a folder) is never replaced.
    if (!wholefile::replace(path, image, &error))
        return error;
    return std::nullopt;
}

} // namespace modMain
