#include "shell/DatabaseStartup.h"

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "platform/ShortSteps.h"
#include "platform/UserInput.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/CertificateTable.h"
#include "records/TrendFilePlacement.h"
#include "shell/LockHolder.h"
#include "shell/LockedFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <cerrno>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

namespace databasestartup {

namespace {

const QString kDatabaseName = QStringLiteral("KVDorin.mdb");

// Makes a new identity and stores it with its report counter; empty when it could not be stored.
QString storeNewIdentity(dao::Database &db)
{
    const QString identity = modMain::NewGuidText();
    if (identity.isEmpty())
        return identity;
    certificatetable::InsertIdentity(db, identity);
    try {
        const std::optional<QVariant> counter = certificatetable::Counter(db);
        if (!counter || counter->isNull())
            certificatetable::InsertCounter(db, 0);
    } catch (const Failure &failure) {
        schema::ReportUpgradeFailure(QStringLiteral("storing the report counter"), failure);
    }
    return identity;
}

// The settling of the trend files as the start shows it: the window's events pass between the steps
// of its wait for the work beside the window, the user's input begun meanwhile going nowhere, as in
// the start's other waits (userinput::PassEventsWhileWaiting); once it has run a second, the teller
// shows what it does, then how far it has come, until it ends.
class SettlingShown
{
public:
    explicit SettlingShown(StartTeller tell) : m_tell(std::move(tell)), m_began(userinput::now()) {}
    ~SettlingShown()
    {
        if (m_told)
            m_tell(QString());
    }
    SettlingShown(const SettlingShown &) = delete;
    SettlingShown &operator=(const SettlingShown &) = delete;

    void between(trendfiles::TidyStage stage, qsizetype done, qsizetype total)
    {
        if (m_tell && (m_told || shortsteps::ProgressDue(m_began))) {
            m_told = true;
            m_tell(stageText(stage, done, total));
        }
        userinput::PassEventsWhileWaiting(m_began);
    }

private:
    static QString stageText(trendfiles::TidyStage stage, qsizetype done, qsizetype total)
    {
        switch (stage) {
        case trendfiles::TidyStage::Looking: return modMain::LoadText(textid::SettlingTrendFiles);
        case trendfiles::TidyStage::Files:
            return modMain::LoadText(textid::SettlingTrendFilesOf, {QString::number(done), QString::number(total)});
        }
        return QString();
    }

    StartTeller m_tell;
    userinput::Moment m_began;
    bool m_told = false;
};

// A file or folder of the data that could not be written, and the reason.
using Unwritable = std::pair<QString, QString>;

enum class Writes { Allowed, LookOnly };

// The start's work on the stored data, on one connection, so that another program's hold on the
// database is waited for once at most: the upgrade and the recovery of the trend files (where this
// copy may write) and the identity. A step that another program's hold kept from running is left
// for the next start and named in the notice; so is what the recovery could not read. A step that
// failed for any other cause leaves the data to look at: nothing after it writes.
class StoredDataStart
{
public:
    // `heldAlready`: the look at the database found it held; no step waits for it then.
    StoredDataStart(dao::Database &db, bool heldAlready, Writes writes)
        : m_db(db), m_mayWrite(writes == Writes::Allowed)
    {
        if (heldAlready)
            m_db.stopWaitingWhen([] { return true; });
    }

    void upgrade()
    {
        if (!m_mayWrite)
            return;
        const schema::UpgradeOutcome outcome = schema::UpgradeDatabase(m_db);
        if (outcome.held)
            m_left << modMain::LoadText(textid::UpgradeLeft);
        if (!outcome.failure.isEmpty())
            cannotWrite(Globals::DatabasePath, outcome.failure);
    }

    // Finishes a store or a deletion of trend logs that was cut short: no trend file stays without
    // its log. `tell` shows how far it has come once that has lasted.
    void recoverTrendFiles(const StartTeller &tell)
    {
        if (!m_mayWrite)
            return;
        try {
            SettlingShown shown(tell);
            m_settling = trendfiles::Tidy(m_db, [&shown](trendfiles::TidyStage stage, qsizetype done, qsizetype total) {
                shown.between(stage, done, total);
            });
            if (!m_settling.failure.isEmpty())
                cannotWrite(Globals::DataFolder, m_settling.failure);
        } catch (const Failure &failure) {
            if (failure.kind() == Failure::Kind::Busy)
                m_left << modMain::LoadText(textid::TrendFileRecoveryLeft);
            else
                cannotWrite(Globals::DataFolder, failure.message());
        }
    }

    // Read, or made and stored where this copy may write.
    void readIdentity()
    {
        try {
            Globals::DatabaseId = m_mayWrite ? DatabaseIdentity(m_db) : certificatetable::StoredIdentity(m_db);
        } catch (const Failure &failure) {
            if (failure.kind() == Failure::Kind::Busy)
                m_left << modMain::LoadText(textid::IdentityLeft);
            else
                schema::ReportUpgradeFailure(QStringLiteral("the database identity"), failure);
        }
    }

    // What the recovery could not read (text 305), the lists it set aside unread (text 318, by the
    // names they have now, whatever failed after), the lines of its lists that lead out of the data
    // folder (text 314) and those that are no trend file's path (text 316), then what was left for
    // the next start with its cause, the hold (texts 307 and 306); empty when there is nothing to
    // tell. However long the lists, it names each line of theirs it tells by its first characters
    // alone.
    QString notice() const
    {
        QStringList told;
        if (!m_settling.unreadRow.isEmpty())
            told << modMain::LoadText(textid::TrendFilesNotSettled,
                                      {QDir::toNativeSeparators(Globals::DataFolder), m_settling.unreadRow});
        for (const trendfiles::SetAsideList &list : m_settling.setAside)
            told << modMain::LoadText(textid::TrendListSetAside, {QDir::toNativeSeparators(list.keptAs)});
        const trendfilelist::UnusableKinds<trendfiles::UnusableLines> &unusable = m_settling.unusable;
        if (unusable.leadingOut.count > 0)
            told << unusableLines(unusable.leadingOut, textid::TrendFileElsewhere, textid::TrendFilesElsewhere);
        if (unusable.noTrendFile.count > 0)
            told << unusableLines(unusable.noTrendFile, textid::LineNoTrendFile, textid::LinesNoTrendFile);
        if (!m_left.isEmpty())
            told << dataaccess::HeldMessage(
                modMain::LoadText(textid::LeftForNextStart, {m_left.join(QLatin1Char('\n'))}),
                dataaccess::Access::Store);
        return told.join(QStringLiteral("\n\n"));
    }

    // The step that failed for another cause than a hold; none when every step went through.
    const std::optional<Unwritable> &unwritten() const { return m_unwritten; }

private:
    // The lines of one kind that the settling kept in its list: the list, the data folder, how many
    // (in a text of its own for one) and the first.
    QString unusableLines(const trendfiles::UnusableLines &lines, int oneText, int manyText) const
    {
        return modMain::LoadText(lines.count == 1 ? oneText : manyText, {QDir::toNativeSeparators(m_settling.keptIn),
                                                                         QDir::toNativeSeparators(Globals::DataFolder),
                                                                         QString::number(lines.count), lines.first});
    }

    void cannotWrite(const QString &path, const QString &reason)
    {
        m_unwritten = Unwritable{path, reason};
        m_mayWrite = false;
    }

    dao::Database &m_db;
    bool m_mayWrite;
    QStringList m_left;
    trendfiles::TidyOutcome m_settling;
    std::optional<Unwritable> m_unwritten;
};

// What the start's work on the stored data leaves.
struct StoredDataEnd
{
    QString notice;                      // the start's notice; empty when there is nothing to tell
    std::optional<Unwritable> unwritten; // what this copy could not write: it only looks at the data
};

// The start's work on a sound database, or one another program holds as the start looks at it;
// a database that is not sound is left as it is: nothing upgrades or repairs anything in it.
StoredDataEnd startStoredData(Writes writes, const StartTeller &tell)
{
    const dataaccess::DatabaseCheck check = dataaccess::CheckDatabase(Globals::DatabasePath);
    if (!check.reason.isEmpty() && !check.held)
        return {};
    try {
        dao::Database db(Globals::DatabasePath);
        StoredDataStart start(db, check.held, writes);
        start.upgrade();
        start.recoverTrendFiles(tell);
        start.readIdentity();
        return {.notice = start.notice(), .unwritten = start.unwritten()};
    } catch (const Failure &failure) {
        schema::ReportUpgradeFailure(QStringLiteral("opening %1").arg(Globals::DatabasePath), failure);
    }
    return {};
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
        dataaccess::SetLookOnly(lockPath, lock.errorString());
        return Access::Look;
    case LockedFile::Outcome::HeldElsewhere:
        tellLockHeld(LockHolder::Read(lockPath).value_or(unknown));
        return Access::Refused;
    case LockedFile::Outcome::ReadOnly:
    case LockedFile::Outcome::Unavailable: dataaccess::SetLookOnly(lockPath, lock.errorString()); return Access::Look;
    case LockedFile::Outcome::Failed: break;
    }
    tellLockHeld(unknown);
    return Access::Refused;
}

// A file larger than this process may write one (ulimit -f) cannot be written safely: a write of
// the engine past the limit fails, and so does its rollback, which leaves a journal that blocks
// every read until a start without the limit plays it back. The system's reason then.
std::optional<QString> pastFileSizeLimit(const QString &path)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    if (QFileInfo(path).size() <= qint64(limit.rlim_cur))
        return std::nullopt;
    return qt_error_string(EFBIG);
}

// With the lock: the "Data" folder and a missing database, and a database this process may write.
// The path and the reason of the first that cannot be made or written.
std::optional<Unwritable> makeWritableData()
{
    if (const std::optional<QString> failed = makeFolder(Globals::DataFolder))
        return Unwritable{Globals::DataFolder, *failed};
    if (const std::optional<QString> failed = modMain::CreateEmptyDatabase(Globals::DatabasePath))
        return Unwritable{Globals::DatabasePath, *failed};
    // A file made read-only in a folder that may be written.
    if (const std::optional<QString> failed = dataaccess::UnwritableReason(Globals::DatabasePath))
        return Unwritable{Globals::DatabasePath, *failed};
    if (const std::optional<QString> failed = pastFileSizeLimit(Globals::DatabasePath))
        return Unwritable{Globals::DatabasePath, *failed};
    return std::nullopt;
}

} // namespace

QString LockFilePath(const QString &databasePath)
{
    return databasePath.left(databasePath.size() - 4) + QStringLiteral(".LCK");
}

QString DatabaseIdentity(dao::Database &db)
{
    const QString stored = certificatetable::StoredIdentity(db);
    return stored.isEmpty() ? storeNewIdentity(db) : stored;
}

bool PrepareDatabase(LockedFile &lock, QString &startNotice, const StartTeller &tell)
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
            // What the lock is for cannot be written there (a full folder, a file-size limit): this
            // copy only looks, and its lock file goes.
            lock.removeAndUnlock();
            dataaccess::SetLookOnly(failed->first, failed->second);
            writes = Writes::LookOnly;
        }
        break;
    }
    // Data this copy only looks at still gives the identity of a sound database, for the reports.
    const StoredDataEnd end = startStoredData(writes, tell);
    if (end.unwritten) {
        // The upgrade or the recovery could not be written (a full disk, a file-size limit): this
        // copy only looks, as where the lock file cannot be written, and its lock file goes.
        lock.removeAndUnlock();
        dataaccess::SetLookOnly(end.unwritten->first, end.unwritten->second);
    }
    startNotice = end.notice;
    return true;
}

void TellStartNotice(const QString &startNotice, QWidget *window)
{
    // One message: the refusal to store, then the start's own notice. A notice of what another
    // program's hold left for the next start ends with the words of that refusal: they are told once.
    QStringList told;
    const QString refusal = dataaccess::StoreRefusal();
    if (!refusal.isEmpty() && !startNotice.endsWith(refusal))
        told << refusal;
    if (!startNotice.isEmpty())
        told << startNotice;
    if (told.isEmpty())
        return;
    const QString text = told.join(QStringLiteral("\n\n"));
    // Where the start's other failures go too, for a start from a shell or a script.
    qWarning().noquote() << text;
    dialogs::messageBox(text, dialogs::Buttons::Ok,
                        refusal.isEmpty() ? dialogs::Icon::Exclamation : dialogs::Icon::Critical,
                        modMain::LoadText(textid::DatabaseError), window);
}

} // namespace databasestartup
