#pragma once

#include <QString>

#include <functional>

class LockedFile;
class QWidget;

namespace dao {
class Database;
}

// The database at start: the data folder, the lock file that keeps a second copy of the program
// (on another computer sharing the folder) away from the database, the creation of a missing
// database file, the upgrade of an older one (schema::UpgradeDatabase) and its identity.
namespace databasestartup {

// The lock file beside the database: "KVDorin.mdb" becomes "KVDorin.LCK".
QString LockFilePath(const QString &databasePath);

// The identity of the database (lower-case GUID text): read from M_RIGHTUSE, or made and stored
// there with its report counter when there is none; empty when no identity could be made. Throws
// the Failure of a database where it can be neither read nor stored.
QString DatabaseIdentity(dao::Database &db);

// Where the start shows what it does while a step of it lasts (the splash window's line): the text,
// on the window's thread; an empty text once the step is over.
using StartTeller = std::function<void(const QString &what)>;

// Chooses and makes the data folder (the "-D:" folder, else DataLocation), sets DataFolder and
// DatabasePath and takes the lock file into `lock`, with this copy's names in it (LockHolder). With
// the lock it makes the "Data" folder, creates a missing database, upgrades it, finishes the trend
// files of an import or a deletion that was cut short (trendfiles::Tidy) and reads its identity
// into DatabaseId, all on one connection. The trend files are settled in short steps and beside the
// window, which takes its events meanwhile as in the start's other waits (the user's input begun in
// them goes nowhere); once that has lasted a second, `tell` is told what the start does and how far
// it has come, and an empty text once it is over. Data that this copy cannot write leaves the data
// open for looking only (dataaccess), with the path and the reason: a lock file that can be neither
// created nor written (a read-only share, a full folder), and with the lock, a "Data" folder or a
// database that cannot be made, a database file that cannot be written (read-only in a folder that
// can be written), a database larger than the file-size limit (ulimit -f) lets this process write,
// or an upgrade (the engine rolls back its step) or a recovery that fails for another cause than a
// hold (a full disk, a file-size limit); the lock file then goes; the identity is still read, not
// stored. A database that is not sound is left untouched. The start never waits long for another
// program that holds the database: not at all when it is held as the start looks at it, else once
// at most; what that hold kept from running is left for the next start.
// Nothing is told here: the window tells it once it is up (TellStartNotice) with `startNotice`
// (emptied first): what was left for the next start and why (text 307 over text 306), and what the
// trend files' recovery could not read (text 305). False when the program must end: a folder that
// cannot be made (text 301), or a lock file held by another copy or that cannot be locked (text
// 300), each told to the user first.
bool PrepareDatabase(LockedFile &lock, QString &startNotice, const StartTeller &tell = {});

// Tells what the start of the data found, over `window` once it is up, in one message:
// dataaccess::StoreRefusal (data open for looking only, a damaged or held database), then the
// start's notice (PrepareDatabase). It is written to standard error too, as the start's other
// failures are. Nothing when there is nothing to tell.
void TellStartNotice(const QString &startNotice, QWidget *window);

} // namespace databasestartup
