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

// Finishes a store of trend logs that was cut short: no trend file stays without its log. What it
// could not read is the start's notice (text 305); empty when there is nothing to tell.
QString recoverTrendFiles(const QString &databasePath)
{
    QString unread;
    try {
        dao::Database db(databasePath);
        unread = trendfiles::Tidy(db);
    } catch (const Failure &failure) {
        unread = failure.message();
    }
    if (unread.isEmpty())
        return unread;
    return modMain::LoadText(textid::TrendFilesNotSettled, {QDir::toNativeSeparators(Globals::DataFolder), unread});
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

// Nothing is stored in this run: `path` could not be written, for `reason`. The identity of a
// sound database is still read, for the reports.
void lookOnly(const QString &path, const QString &reason)
{
    dataaccess::SetLookOnly(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason));
    if (dataaccess::DatabaseDamage(Globals::DatabasePath).isEmpty())
        Globals::DatabaseId = DatabaseIdentity(Globals::DatabasePath);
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

QString DatabaseIdentity(const QString &databasePath)
{
    try {
        dao::Database db(databasePath);
        const QString stored = storedIdentity(db);
        return stored.isEmpty() ? storeNewIdentity(db) : stored;
    } catch (const Failure &failure) {
        schema::ReportUpgradeFailure(QStringLiteral("the database identity"), failure);
    }
    return QString();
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

    switch (takeLock(lock, LockFilePath(Globals::DatabasePath))) {
    case Access::Refused:
        return false;
    case Access::Look:
        return true;
    case Access::Write:
        break;
    }
    if (const auto failed = makeWritableData()) {
        // What the lock is for cannot be written there (a full folder): this copy only looks, and its
        // lock file goes.
        lock.removeAndUnlock();
        lookOnly(failed->first, failed->second);
        return true;
    }
    // A database that is not sound is left as it is: nothing upgrades or repairs anything in it.
    if (dataaccess::DatabaseDamage(Globals::DatabasePath).isEmpty()) {
        schema::UpgradeDatabase(Globals::DatabasePath);
        startNotice = recoverTrendFiles(Globals::DatabasePath);
        Globals::DatabaseId = DatabaseIdentity(Globals::DatabasePath);
    }
    return true;
}

} // namespace databasestartup
