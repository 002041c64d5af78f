#pragma once

#include "core/TextIds.h"
#include "platform/dialogs.h"

#include <QString>

#include <exception>
#include <optional>

class QWidget;

// Whether this run may write the stored data (the database and the trend data files), and the
// message that tells the user why not. Every command that stores asks RefuseStore first.
namespace dataaccess {

// Set at start once the data folder is known: writable under the lock this copy holds, or open
// for looking only (no lock could be taken), with the reason in the system's words. Looking only
// also opens every database read-only, so that nothing can be written without the lock.
void SetWritable();
void SetLookOnly(const QString &reason);
// Open for looking only because the file or folder at `path` cannot be written, for `reason`.
void SetLookOnly(const QString &path, const QString &reason);
bool LookOnly();
// The reason the data is open for looking only; empty while it may be written.
QString LookOnlyReason();

// What a look at the database file at `path` finds. Another program's lock on the file is not
// waited for: a held database cannot be used now.
struct DatabaseCheck
{
    QString reason;    // why the database cannot be used, in the engine's words; empty when it can
    bool held = false; // the reason is another program's hold on the file, not a damage
};

// Whether the file opens as a database that holds the program's tables (but those the start-up
// upgrade adds), or why not.
DatabaseCheck CheckDatabase(const QString &path);

// Why the database file at `path` cannot be written, in the system's words, as the engine would
// find it when it writes: the file (read-only, or made unchangeable) or its file system refuses
// it. None when it may be written, and for a file that is not there.
std::optional<QString> UnwritableReason(const QString &path);

// The table a failed statement did not find in the database (a file of an older program, or a
// damaged one), when that is why it failed.
std::optional<QString> MissingTable(const std::exception &failure);

// The message that refuses to store now, empty when storing may go on: the data folder open for
// looking only (text 303 with the folder and the reason), a database another program holds (text
// 306 with the file), a damaged database (text 302 with the file and the reason) or a database
// file that cannot be written (text 303 with the file and the reason). The database is looked at
// anew each time, so a good or writable file put in place of the other is taken at once.
QString StoreRefusal();

// Tells StoreRefusal through the dialog seam, under `undone` (what the refused command does not do)
// when one is given; true when storing must not go on.
bool RefuseStore(QWidget *parent = nullptr, const QString &undone = QString());

// Whether the failure is a statement that gave up waiting for the database another program holds.
bool IsHeld(const std::exception &failure);

// What another program's hold on the database kept from being done: a read of the stored data, or
// a store. A refused store is told that nothing is stored now; a refused read only that it can be
// tried again once the other program has finished.
enum class Access { Read, Store };

// Why a read or store of the stored data failed, as the user is told: another program's hold on
// the database is text 306 (a store) or 5833 (a read) naming the file, never the engine's words nor
// a damage; a table the database lacks is told as the start tells it, text 302 naming the file
// over the table's name (text 5861), every time; a write the system refused (no room: a full disk,
// a file-size limit; an I/O error) is text 311, the file and the system's reason, never the
// engine's words; a store on a database file that cannot be written is told as StoreRefusal tells
// it; any other failure is its own message.
QString FailureReason(const std::exception &failure, Access access);

// What could not be done (`undone`), then on the next line why (`reason`): the one form of the
// messages of a refused or failed read or store.
QString UndoneMessage(const QString &undone, const QString &reason);

// UndoneMessage with why: the database is in use by another program (text 306 or 5833, by
// `access`, naming the file).
QString HeldMessage(const QString &undone, Access access);

// The message of a failed read or store: what could not be done (`undone`), then on the next line
// why (FailureReason), whatever the cause.
QString FailureMessage(const std::exception &failure, const QString &undone, Access access);

// Tells FailureMessage, with the numbered text `undoneText`, in a critical message titled by the
// numbered text `titleText` over `parent`.
void TellFailure(const std::exception &failure, int undoneText, Access access, QWidget *parent,
                 int titleText = textid::DatabaseError);

// A message a fill or a read has for the user, shown by the command once its work is over.
struct Notice
{
    QString text;
    QString title;
    dialogs::Icon icon = dialogs::Icon::Information;
};

// FailureMessage as a critical notice titled "Data Base Error".
Notice DatabaseNotice(const std::exception &failure, const QString &undone, Access access);
// Shows the notice through the dialog seam.
void ShowNotice(const Notice &notice, QWidget *parent);

} // namespace dataaccess
