#include "shell/DatabaseStartup.h"

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/TrendFilePlacement.h"
#include "shell/LockHolder.h"
#include "shell/LockedFile.h"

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
        schema::ReportUpgradeFailure(QStringLiteral("storing the report counter"), failure);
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
        if (!schema::UpgradeDatabase(m_db))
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
                schema::ReportUpgradeFailure(QStringLiteral("the database identity"), failure);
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
                modMain::LoadText(textid::LeftForNextStart, {m_left.join(QLatin1Char('\n'))}),
                dataaccess::Access::Store);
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
        schema::ReportUpgradeFailure(QStringLiteral("opening %1").arg(Globals::DatabasePath), failure);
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
    case LockedFile::Outcome::Unavailable: lookOnly(lockPath, lock.errorString()); return Access::Look;
    case LockedFile::Outcome::Failed: break;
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

QString DatabaseIdentity(dao::Database &db)
{
    const QString stored = storedIdentity(db);
    return stored.isEmpty() ? storeNewIdentity(db) : stored;
}

bool PrepareDatabase(LockedFile &lock, QString &startNotice)
{
    startNotice.clear();
    // A relative folder (or none) is taken from the start folder, the working directory.
    const QString folder =
        QDir(Globals::CommandLineFolder.isEmpty() ? Globals::DataLocation : Globals::CommandLineFolder).absolutePath();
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
    case Access::Refused: return false;
    case Access::Look: writes = Writes::LookOnly; break;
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
