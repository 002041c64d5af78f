#pragma once

#include <QString>

namespace dao { class Database; }

// Keeps the trend files under Data/ in step with the Log_Head rows that name them, however a store
// ends. A log's trend file is written under a temporary name first; just before its rows are
// written it moves to its own name, noted beforehand in a list of placed files in Data/. Once the
// transaction has ended, committed or not, Settle removes the listed files that no row names, and
// the list. At start the same Settle finishes a store that was cut short, and files still under
// their temporary names are removed (Tidy).
namespace trendfiles {

// The temporary name of the trend file at `storedPath`, in the same folder; empty for an empty path
// (a log whose folder is refused has no file).
QString PendingPath(const QString &storedPath);

// Moves the pending file to its stored name, after noting that name in the list. Throws Failure
// File, with the path and the system's reason, when either cannot be done.
void Place(const QString &storedPath);

// Removes the placed files that no Log_Head row names, then the list. Throws the Failure of a
// database query; the list then stays for the next time.
void Settle(dao::Database &db);

// Settles, and removes every file under Data/ left under a temporary name: at start, and when an
// import's kind has ended (the files of its records that were not stored).
void Tidy(dao::Database &db);

} // namespace trendfiles
