#include "core/DatabaseUpgrade.h"

#include "core/DatabaseSchema.h"
#include "platform/Failure.h"
#include "platform/dao.h"

#include <QDebug>

namespace schema {

namespace {

// The steps of an upgrade that failed: each is written to standard error as it fails. The
// upgrade remembers whether one failed for another program's hold on the database, and the
// reason of the first that failed for any other cause, which ends it.
class UpgradeSteps
{
public:
    void failed(const QString &step, const Failure &failure)
    {
        ReportUpgradeFailure(step, failure);
        if (failure.kind() == Failure::Kind::Busy)
            m_outcome.held = true;
        else if (m_outcome.failure.isEmpty())
            m_outcome.failure = failure.message();
    }
    // False once a step failed for another cause than a hold.
    bool goOn() const { return m_outcome.failure.isEmpty(); }
    const UpgradeOutcome &outcome() const { return m_outcome; }

private:
    UpgradeOutcome m_outcome;
};

// Columns that the upgrade adds when a table lacks them. With `filled`, the rows the table holds
// then get the column's empty value in place of the Null the addition leaves.
struct ColumnUpgrade
{
    QString table;
    QList<schema::ColumnDefinition> columns;
    bool filled;
};

// The schema's columns of `table` named Gas<channel><suffix>, for the channels and suffixes given.
QList<schema::ColumnDefinition> channelColumns(const QString &table, const QList<int> &channels,
                                               const QStringList &suffixes)
{
    QStringList names;
    for (const int channel : channels)
        for (const QString &suffix : suffixes)
            names << schema::gasColumn(channel, suffix);
    QList<schema::ColumnDefinition> columns;
    for (const schema::ColumnDefinition &column : schema::table(table).columns)
        if (names.contains(column.name, Qt::CaseInsensitive))
            columns << column;
    return columns;
}

QList<ColumnUpgrade> columnUpgrades()
{
    const QString head = QStringLiteral("Log_head");
    const QString latest = QStringLiteral("cLatestHist");
    const QString latestBump = QStringLiteral("cLatestBumpHist");
    const QList<int> lowRangeChannels{5, 6};
    return {
        {head, channelColumns(head, {1, 2, 3, 4, 5, 6}, {QStringLiteral("LoFlag")}), true},
        {latest,
         channelColumns(latest, lowRangeChannels,
                        {QStringLiteral("AutoCalisLo"), QStringLiteral("BeforeLoFlag"), QStringLiteral("AfterLoFlag"),
                         QStringLiteral("Point_l"), QStringLiteral("Unit_l")}),
         true},
        {latestBump,
         channelColumns(latestBump, lowRangeChannels,
                        {QStringLiteral("ConcentrationLoFlag"), QStringLiteral("ResultLoFlag"),
                         QStringLiteral("Point_l"), QStringLiteral("Unit_l")}),
         true},
        {head, schema::logHeadUpperLimitColumns(), false},
    };
}

QVariant emptyValue(schema::ColumnType type)
{
    switch (type) {
    case schema::ColumnType::Varchar:
    case schema::ColumnType::Memo: return QString(QLatin1String(""));
    case schema::ColumnType::Integer:
    case schema::ColumnType::Long:
    case schema::ColumnType::YesNo: return 0;
    case schema::ColumnType::Float:
    case schema::ColumnType::Date: break;
    }
    return QVariant();
}

// Adds the columns the table lacks and fills them, in one transaction, so that a column is never
// left added and unfilled. A table that holds them all is not written: a Null in a column it holds
// is a row's own (a value the program had none for when it stored the row) and stays.
void upgradeColumns(dao::Database &db, const ColumnUpgrade &upgrade, UpgradeSteps &steps)
{
    QList<schema::ColumnDefinition> missing;
    QStringList missingNames;
    try {
        const QStringList existing = db.columnNames(upgrade.table);
        for (const schema::ColumnDefinition &column : upgrade.columns) {
            if (!existing.contains(column.name, Qt::CaseInsensitive)) {
                missing << column;
                missingNames << column.name;
            }
        }
    } catch (const Failure &failure) {
        steps.failed(QStringLiteral("reading the columns of %1").arg(upgrade.table), failure);
        return;
    }
    if (missing.isEmpty())
        return;
    QStringList fills;
    QVariantList emptyValues;
    try {
        dao::Transaction transaction(db);
        for (const schema::ColumnDefinition &column : std::as_const(missing)) {
            db.execute(
                QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2").arg(upgrade.table, schema::columnDeclaration(column)));
            if (const QVariant empty = emptyValue(column.type); upgrade.filled && !empty.isNull()) {
                fills << QStringLiteral("[%1] = ?").arg(column.name);
                emptyValues << empty;
            }
        }
        if (!fills.isEmpty())
            db.execute(QStringLiteral("UPDATE [%1] SET %2").arg(upgrade.table, fills.join(QStringLiteral(", "))),
                       emptyValues);
        transaction.commit();
    } catch (const Failure &failure) {
        steps.failed(QStringLiteral("adding %1 to %2").arg(missingNames.join(QStringLiteral(", ")), upgrade.table),
                     failure);
    }
}

void createCertificateTables(dao::Database &db, UpgradeSteps &steps)
{
    for (const QString &name : schema::tablesAddedByUpgrade()) {
        if (!steps.goOn())
            return;
        try {
            if (!db.tableExists(name))
                db.execute(schema::createTableStatement(schema::table(name)));
        } catch (const Failure &failure) {
            steps.failed(QStringLiteral("creating %1").arg(name), failure);
        }
    }
}

QStringList indexNames(dao::Database &db)
{
    QStringList names;
    for (dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
         !rows.atEnd(); rows.moveNext())
        names << rows.text(QStringLiteral("name"));
    return names;
}

void createIndexes(dao::Database &db, UpgradeSteps &steps)
{
    QStringList existing;
    try {
        existing = indexNames(db);
    } catch (const Failure &failure) {
        steps.failed(QStringLiteral("reading the indexes"), failure);
        return;
    }
    for (const schema::IndexDefinition &index : schema::indexes()) {
        if (!steps.goOn())
            return;
        try {
            if (!existing.contains(index.name, Qt::CaseInsensitive) && db.tableExists(index.table))
                db.execute(schema::createIndexStatement(index));
        } catch (const Failure &failure) {
            steps.failed(QStringLiteral("creating the index %1").arg(index.name), failure);
        }
    }
}

} // namespace

void ReportUpgradeFailure(const QString &step, const Failure &failure)
{
    qWarning().noquote() << QStringLiteral("Database upgrade: %1 failed: %2").arg(step, failure.message());
}

UpgradeOutcome UpgradeDatabase(dao::Database &db)
{
    UpgradeSteps steps;
    createCertificateTables(db, steps);
    for (const ColumnUpgrade &upgrade : columnUpgrades())
        if (steps.goOn())
            upgradeColumns(db, upgrade, steps);
    if (steps.goOn())
        createIndexes(db, steps);
    return steps.outcome();
}

} // namespace schema
