#include "shell/DatabaseStartup.h"

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/TrendFilePlacement.h"
#include "shell/LockHolder.h"
#include "shell/LockedFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace databasestartup {

namespace {

const QString kDatabaseName = QStringLiteral("KVDorin.mdb");
const QString kIdentityAdmin = QStringLiteral("CERTIFICATE");
const QString kCounterObject = QStringLiteral("CERTIFICATE_COUNT");

void reportFailure(const QString &step, const Failure &failure)
{
    qWarning().noquote() << QStringLiteral("Database upgrade: %1 failed: %2").arg(step, failure.message());
}

// The steps of an upgrade that failed: each is written to standard error as it fails, and the
// upgrade remembers whether one failed for another program's hold on the database.
class UpgradeSteps
{
public:
    void failed(const QString &step, const Failure &failure)
    {
        reportFailure(step, failure);
        m_held = m_held || failure.kind() == Failure::Kind::Busy;
    }
    bool held() const { return m_held; }

private:
    bool m_held = false;
};

// Columns that the upgrade adds when a table lacks them. With fillNulls, a Null in one of them
// (a row written before the column existed) becomes the column's empty value.
struct ColumnUpgrade
{
    QString table;
    QList<schema::ColumnDefinition> columns;
    bool fillNulls;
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
    case schema::ColumnType::Memo:
        return QString(QLatin1String(""));
    case schema::ColumnType::Integer:
    case schema::ColumnType::Long:
    case schema::ColumnType::YesNo:
        return 0;
    case schema::ColumnType::Float:
    case schema::ColumnType::Date:
        break;
    }
    return QVariant();
}

bool holdsNull(dao::Database &db, const QString &table, const QString &column)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] IS NULL LIMIT 1").arg(table, column)).isNull();
}

void upgradeColumns(dao::Database &db, const ColumnUpgrade &upgrade, UpgradeSteps &steps)
{
    QStringList existing;
    try {
        existing = db.columnNames(upgrade.table);
    } catch (const Failure &failure) {
        steps.failed(QStringLiteral("reading the columns of %1").arg(upgrade.table), failure);
        return;
    }
    for (const schema::ColumnDefinition &column : upgrade.columns) {
        try {
            if (!existing.contains(column.name, Qt::CaseInsensitive))
                db.execute(QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2")
                               .arg(upgrade.table, schema::columnDeclaration(column)));
            const QVariant empty = emptyValue(column.type);
            if (upgrade.fillNulls && !empty.isNull() && holdsNull(db, upgrade.table, column.name))
                db.execute(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [%2] IS NULL").arg(upgrade.table, column.name),
                           {empty});
        } catch (const Failure &failure) {
            steps.failed(QStringLiteral("adding %1.%2").arg(upgrade.table, column.name), failure);
        }
    }
}

void createCertificateTables(dao::Database &db, UpgradeSteps &steps)
{
    for (const QString &name : schema::tablesAddedByUpgrade()) {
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
        try {
            if (!existing.contains(index.name, Qt::CaseInsensitive) && db.tableExists(index.table))
                db.execute(schema::createIndexStatement(index));
        } catch (const Failure &failure) {
            steps.failed(QStringLiteral("creating the index %1").arg(index.name), failure);
        }
    }
}

QString storedIdentity(dao::Database &db)
{
    return db.scalar(QStringLiteral("SELECT [OBJECT] FROM M_RIGHTUSE WHERE ADMIN = ?"), {kIdentityAdmin}).toString();
}

// Makes a new identity and stores it with its report counter; empty when it could not be stored.
QString storeNewIdentity(dao::Database &db)
{
    const QString identity = modMain::NewGuidText();
    if (identity.isEmpty())
        return identity;
    const QString insert = QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES (?, ?)");
    db.execute(insert, {identity, kIdentityAdmin});
    try {
        if (db.scalar(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = ?"), {kCounterObject}).isNull())
            db.execute(insert, {kCounterObject, QStringLiteral("0")});
    } catch (const Failure &failure) {
        reportFailure(QStringLiteral("storing the report counter"), failure);
    }
    return identity;
}

// The start's work on the stored data, on one connection, so that another program's hold on the
// database is waited for once at most: the upgrade and the recovery of the trend files (where this
// copy may write) and the identity. A step that another program's hold kept from running is left
// for the next start and named in the notice; so is what the recovery could not read.
class StoredDataStart
{
public:
    // `heldAlready`: the look at the database found it held; no step waits for it then.
    StoredDataStart(dao::Database &db, bool heldAlready) : m_db(db)
    {
        if (heldAlready)
            m_db.stopWaitingWhen([] { return true; });
    }

    void upgrade()
    {
        if (!UpgradeDatabase(m_db))
            m_left << modMain::LoadText(textid::UpgradeLeft);
    }

    // Finishes a store of trend logs that was cut short: no trend file stays without its log.
    void recoverTrendFiles()
    {
        try {
            m_unread = trendfiles::Tidy(m_db);
        } catch (const Failure &failure) {
            if (failure.kind() == Failure::Kind::Busy)
                m_left << modMain::LoadText(textid::TrendFileRecoveryLeft);
            else
                m_unread = failure.message();
        }
    }

    void readIdentity()
    {
        try {
            Globals::DatabaseId = DatabaseIdentity(m_db);
        } catch (const Failure &failure) {
            if (failure.kind() == Failure::Kind::Busy)
                m_left << modMain::LoadText(textid::IdentityLeft);
            else
                reportFailure(QStringLiteral("the database identity"), failure);
        }
    }

    // What the recovery could not read (text 305), then what was left for the next start with its
    // cause, the hold (texts 307 and 306); empty when there is nothing to tell.
    QString notice() const
    {
        QStringList told;
        if (!m_unread.isEmpty())
            told << modMain::LoadText(textid::TrendFilesNotSettled,
                                      {QDir::toNativeSeparators(Globals::DataFolder), m_unread});
        if (!m_left.isEmpty())
            told << dataaccess::HeldMessage(
                modMain::LoadText(textid::LeftForNextStart, {m_left.join(QLatin1Char('\n'))}));
        return told.join(QStringLiteral("\n\n"));
    }

private:
    dao::Database &m_db;
    QStringList m_left;
    QString m_unread;
};

enum class Writes { Allowed, LookOnly };

// The start's work on a sound database, or one another program holds as the start looks at it;
// a database that is not sound is left as it is: nothing upgrades or repairs anything in it. The
// start's notice, empty when there is nothing to tell.
QString startStoredData(Writes writes)
{
    const dataaccess::DatabaseCheck check = dataaccess::CheckDatabase(Globals::DatabasePath);
    if (!check.reason.isEmpty() && !check.held)
        return QString();
    try {
        dao::Database db(Globals::DatabasePath);
        StoredDataStart start(db, check.held);
        if (writes == Writes::Allowed) {
            start.upgrade();
            start.recoverTrendFiles();
        }
        start.readIdentity();
        return start.notice();
    } catch (const Failure &failure) {
        reportFailure(QStringLiteral("opening %1").arg(Globals::DatabasePath), failure);
    }
    return QString();
}

// Makes the folder when nothing of that name exists. The system's reason when no folder of that
// name is there afterwards.
std::optional<QString> makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists() || info.isSymLink())
        return info.isDir() ? std::nullopt : std::optional(qt_error_string(ENOTDIR));
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

void tellFolderFailure(const QString &folder)
{
    dialogs::messageBox(modMain::LoadText(textid::ConfirmAccess, {QDir::toNativeSeparators(folder)}),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

void tellLockHeld(const LockHolder &holder)
{
    dialogs::messageBox(modMain::LoadText(textid::DatabaseInUse, {holder.computer, holder.user}));
}

// Nothing is stored in this run: `path` could not be written, for `reason`.
void lookOnly(const QString &path, const QString &reason)
{
    dataaccess::SetLookOnly(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason));
}

enum class Access { Write, Look, Refused };

// Takes the lock file and writes this copy's names into it. Held by another copy, or not lockable:
// text 300, refused. A lock file that can be neither created nor written (a read-only folder or
// file, a full folder) lets this copy look at the data; one it made or emptied goes.
Access takeLock(LockedFile &lock, const QString &lockPath)
{
    const LockHolder unknown{QStringLiteral("?"), QStringLiteral("?")};
    switch (lock.lock(lockPath)) {
    case LockedFile::Outcome::Locked:
        if (lock.replaceContent(LockHolder::ThisCopy().content())) {
            dataaccess::SetWritable();
            return Access::Write;
        }
        lock.removeAndUnlock();
        lookOnly(lockPath, lock.errorString());
        return Access::Look;
    case LockedFile::Outcome::HeldElsewhere:
        tellLockHeld(LockHolder::Read(lockPath).value_or(unknown));
        return Access::Refused;
    case LockedFile::Outcome::ReadOnly:
    case LockedFile::Outcome::Unavailable:
        lookOnly(lockPath, lock.errorString());
        return Access::Look;
    case LockedFile::Outcome::Failed:
        break;
    }
    tellLockHeld(unknown);
    return Access::Refused;
}

// With the lock: the "Data" folder and a missing database. The path and the reason of the first
// that cannot be made.
std::optional<std::pair<QString, QString>> makeWritableData()
{
    if (const std::optional<QString> failed = makeFolder(Globals::DataFolder))
        return std::pair{Globals::DataFolder, *failed};
    if (const std::optional<QString> failed = modMain::CreateEmptyDatabase(Globals::DatabasePath))
        return std::pair{Globals::DatabasePath, *failed};
    return std::nullopt;
}

} // namespace

QString LockFilePath(const QString &databasePath)
{
    return databasePath.left(databasePath.size() - 4) + QStringLiteral(".LCK");
}

bool UpgradeDatabase(dao::Database &db)
{
    UpgradeSteps steps;
    createCertificateTables(db, steps);
    for (const ColumnUpgrade &upgrade : columnUpgrades())
        upgradeColumns(db, upgrade, steps);
    createIndexes(db, steps);
    return !steps.held();
}

QString DatabaseIdentity(dao::Database &db)
{
    const QString stored = storedIdentity(db);
    return stored.isEmpty() ? storeNewIdentity(db) : stored;
}

bool PrepareDatabase(LockedFile &lock, QString &startNotice)
{
    startNotice.clear();
    // A relative folder (or none) is taken from the start folder, the working directory.
    const QString folder = QDir(Globals::CommandLineFolder.isEmpty() ? Globals::DataLocation
                                                                      : Globals::CommandLineFolder)
                               .absolutePath();
    const QDir dataDir(folder);
    if (makeFolder(folder).has_value()) {
        tellFolderFailure(folder);
        return false;
    }
    Globals::DataFolder = dataDir.filePath(QStringLiteral("Data"));
    Globals::DatabasePath = dataDir.filePath(kDatabaseName);
    Globals::DatabaseId.clear();

    Writes writes = Writes::Allowed;
    switch (takeLock(lock, LockFilePath(Globals::DatabasePath))) {
    case Access::Refused:
        return false;
    case Access::Look:
        writes = Writes::LookOnly;
        break;
    case Access::Write:
        if (const auto failed = makeWritableData()) {
            // What the lock is for cannot be written there (a full folder): this copy only looks, and
            // its lock file goes.
            lock.removeAndUnlock();
            lookOnly(failed->first, failed->second);
            writes = Writes::LookOnly;
        }
        break;
    }
    // Data this copy only looks at still gives the identity of a sound database, for the reports.
    startNotice = startStoredData(writes);
    return true;
}

} // namespace databasestartup
