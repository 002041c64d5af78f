#pragma once

#include <QString>

class QWidget;

// Whether this run may write the stored data (the database and the trend data files), and the
// message that tells the user why not. Every command that stores asks RefuseStore first.
namespace dataaccess {

// Set at start once the data folder is known: writable under the lock this copy holds, or open
// for looking only (no lock could be taken), with the reason in the system's words. Looking only
// also opens every database read-only, so that nothing can be written without the lock.
void SetWritable();
void SetLookOnly(const QString &reason);
bool LookOnly();
// The reason the data is open for looking only; empty while it may be written.
QString LookOnlyReason();

// Why the database file at `path` cannot be used, in the engine's words; empty when it can: it
// opens as a database and holds the program's tables (but those the start-up upgrade adds).
// Another program's lock on the file is not waited for: a held database cannot be used now.
QString DatabaseDamage(const QString &path);

// The message that refuses to store now, empty when storing may go on: the data folder open for
// looking only (text 303 with the folder and the reason), a database another program holds (text
// 306 with the file) or a damaged database (text 302 with the file and the reason). The database
// is looked at anew each time, so a good file put in place of a damaged one is taken at once.
QString StoreRefusal();

// Tells StoreRefusal through the dialog seam; true when storing must not go on.
bool RefuseStore(QWidget *parent = nullptr);

} // namespace dataaccess
