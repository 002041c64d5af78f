#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class LockedFile;

// The database at start: the data folder, the lock file that keeps a second copy of the program
// (on another computer sharing the folder) away from the database, the creation of a missing
// database file, the upgrade of an older one and its identity.
namespace databasestartup {

// Who holds the lock file: its two lines.
struct LockHolder
{
    QString computer;
    QString user;
};

// The lock file beside the database: "KVDorin.mdb" becomes "KVDorin.LCK".
QString LockFilePath(const QString &databasePath);
// The two lines that the holding copy writes, each ended by CR LF.
QByteArray LockContent(const LockHolder &holder);
// The lines of a lock file; nothing when it cannot be read.
std::optional<LockHolder> ReadLockHolder(const QString &lockPath);
// This computer's name and the user's login name.
LockHolder ThisCopy();

// Adds what an older database lacks: the certificate tables, the low-range flags of Log_Head
// (0 where a flag is Null), the channel 5 and 6 low-range columns of the latest-history tables
// and the upper-limit columns of Log_Head, and the indexes of the stored-log queries
// (schema::indexes). Columns and indexes that exist are left as they are. Each step
// that fails is written to standard error and the next one runs.
void UpgradeDatabase(const QString &databasePath);

// The identity of the database (lower-case GUID text): read from M_RIGHTUSE, or made and stored
// there with its report counter when there is none. Empty when it can be neither read nor stored.
QString DatabaseIdentity(const QString &databasePath);

// Chooses and makes the data folder (the "-D:" folder, else DataLocation), sets DataFolder and
// DatabasePath and takes the lock file into `lock`. With the lock it makes the "Data" folder,
// creates a missing database, upgrades it and reads its identity into DatabaseId. A lock file that
// can be neither created nor written leaves the data open for looking only (dataaccess); a
// database that is not sound is left untouched. Neither is told here: the window tells
// dataaccess::StoreRefusal once it is up. False when the program must end: a folder that cannot
// be made (text 301), or a lock file held by another copy or that cannot be locked (text 300),
// each told to the user first.
bool PrepareDatabase(LockedFile &lock);

} // namespace databasestartup
