#include "core/DataAccess.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/dao.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace dataaccess {

namespace {

QString s_lookOnlyReason; // empty while the data may be written

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void tell(const QString &text, QWidget *parent)
{
    dialogs::messageBox(text, dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::DatabaseError),
                        parent);
}

// Why the database cannot be used now: another program holds it. Only a refused store adds that
// nothing is stored now.
QString heldText(Access access)
{
    return modMain::LoadText(access == Access::Store ? textid::HeldDatabase : textid::HeldDatabaseRead,
                             {nativePath(Globals::DatabasePath)});
}

// The data can only be looked at, for `reason` (text 303).
QString lookOnlyText(const QString &reason)
{
    return modMain::LoadText(textid::LookOnlyData,
                             {nativePath(QFileInfo(Globals::DatabasePath).absolutePath()), reason});
}

// The file or folder that cannot be written, and why.
QString unwritableText(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(nativePath(path), reason);
}

// A write of the database that the system refused (text 311): the file and the system's reason.
QString notWrittenText(const QString &reason)
{
    return modMain::LoadText(textid::DatabaseNotWritten, {nativePath(Globals::DatabasePath), reason});
}

QString damagedText(const QString &reason)
{
    return modMain::LoadText(textid::DamagedDatabase, {nativePath(Globals::DatabasePath), reason});
}

// Why a database that lacks `table` cannot be used: "it has no table ~1." (text 5861).
QString MissingTableReason(const QString &table)
{
    return modMain::LoadText(textid::NoSuchTable, {table});
}

} // namespace

DatabaseCheck CheckDatabase(const QString &path)
{
    DatabaseCheck check;
    std::optional<dao::Database> db;
    try {
        db.emplace(path);
        // A look at the tables never waits for another program's lock: the check runs before
        // every store, and a held database is told at once.
        db->stopWaitingWhen([] { return true; });
        const QStringList optional = schema::tablesAddedByUpgrade();
        for (const schema::TableDefinition &table : schema::tables()) {
            if (!optional.contains(table.name, Qt::CaseInsensitive) && !db->tableExists(table.name)) {
                check.reason = MissingTableReason(table.name);
                break;
            }
        }
    } catch (const Failure &failure) {
        check.reason = failure.message();
        check.held = failure.kind() == Failure::Kind::Busy;
    }
    return check;
}

std::optional<QString> UnwritableReason(const QString &path)
{
    // Opened as the engine opens it to write, without changing anything in it.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (file >= 0) {
        ::close(file);
        return std::nullopt;
    }
    if (errno == ENOENT)
        return std::nullopt;
    return qt_error_string(errno);
}

std::optional<QString> MissingTable(const std::exception &failure)
{
    // The engine's words for a statement on a table the file lacks, the table perhaps with the
    // name of its database before it.
    static const QRegularExpression noSuchTable(QStringLiteral("\\bno such table: (?:\\w+\\.)?(\\w+)"));
    const auto *own = dynamic_cast<const Failure *>(&failure);
    if (!own || own->kind() != Failure::Kind::Database)
        return std::nullopt;
    const QRegularExpressionMatch match = noSuchTable.match(own->message());
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

void SetWritable()
{
    s_lookOnlyReason.clear();
    dao::setReadOnly(false);
}

void SetLookOnly(const QString &reason)
{
    s_lookOnlyReason = reason.isEmpty() ? QStringLiteral("?") : reason;
    dao::setReadOnly(true);
}

void SetLookOnly(const QString &path, const QString &reason)
{
    SetLookOnly(unwritableText(path, reason));
}

bool LookOnly()
{
    return !s_lookOnlyReason.isEmpty();
}

QString LookOnlyReason()
{
    return s_lookOnlyReason;
}

QString StoreRefusal()
{
    if (LookOnly())
        return lookOnlyText(s_lookOnlyReason);
    const DatabaseCheck check = CheckDatabase(Globals::DatabasePath);
    if (check.held)
        return heldText(Access::Store);
    if (!check.reason.isEmpty())
        return damagedText(check.reason);
    // Made read-only since the start: refused before anything is asked, never in the engine's words.
    if (const std::optional<QString> reason = UnwritableReason(Globals::DatabasePath))
        return lookOnlyText(unwritableText(Globals::DatabasePath, *reason));
    return QString();
}

bool RefuseStore(QWidget *parent, const QString &undone)
{
    const QString refusal = StoreRefusal();
    if (refusal.isEmpty())
        return false;
    tell(undone.isEmpty() ? refusal : UndoneMessage(undone, refusal), parent);
    return true;
}

bool IsHeld(const std::exception &failure)
{
    const auto *own = dynamic_cast<const Failure *>(&failure);
    return own && own->kind() == Failure::Kind::Busy;
}

QString FailureReason(const std::exception &failure, Access access)
{
    if (IsHeld(failure))
        return heldText(access);
    if (const std::optional<QString> table = MissingTable(failure))
        return damagedText(MissingTableReason(*table));
    if (const auto *own = dynamic_cast<const Failure *>(&failure); own && own->kind() == Failure::Kind::NotWritten)
        return notWrittenText(own->message());
    // A store on a database file made unwritable since the check before it: the first cause, in
    // the system's words rather than the engine's.
    if (access == Access::Store) {
        if (const std::optional<QString> reason = UnwritableReason(Globals::DatabasePath))
            return lookOnlyText(unwritableText(Globals::DatabasePath, *reason));
    }
    if (const auto *own = dynamic_cast<const Failure *>(&failure))
        return own->message();
    return QString::fromLocal8Bit(failure.what());
}

QString UndoneMessage(const QString &undone, const QString &reason)
{
    return undone + QLatin1Char('\n') + reason;
}

QString HeldMessage(const QString &undone, Access access)
{
    return UndoneMessage(undone, heldText(access));
}

QString FailureMessage(const std::exception &failure, const QString &undone, Access access)
{
    return UndoneMessage(undone, FailureReason(failure, access));
}

void TellFailure(const std::exception &failure, int undoneText, Access access, QWidget *parent, int titleText)
{
    Notice notice = DatabaseNotice(failure, modMain::LoadText(undoneText), access);
    notice.title = modMain::LoadText(titleText);
    ShowNotice(notice, parent);
}

Notice DatabaseNotice(const std::exception &failure, const QString &undone, Access access)
{
    return {FailureMessage(failure, undone, access), modMain::LoadText(textid::DatabaseError), dialogs::Icon::Critical};
}

void ShowNotice(const Notice &notice, QWidget *parent)
{
    dialogs::messageBox(notice.text, dialogs::Buttons::Ok, notice.icon, notice.title, parent);
}

} // namespace dataaccess
