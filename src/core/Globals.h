#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QtGlobal>

// The program-wide variables. Each is written by the unit that owns it (settings file, start-up,
// database opening, link, pages) and read wherever it is needed.
namespace Globals {

// Folders and files.
inline QString StartFolder;        // the working directory at start
inline QString DataFolder;         // the folder of the database and the trend data files
inline QString DataLocation;       // "DATALOCATION" setting
inline QString CommandLineFolder;  // "-D:" switch
inline QString DatabasePath;       // DataFolder + "/KVDorin.mdb"

// Command-line modes.
inline bool DebugMode = false;
inline bool DebugView = false;
inline bool MakerMode = false;

// What is running now: 0 idle, 1 log-data download or memory dump, 3 zero calibration,
// 4 span calibration, 5 complete download, 6 automatic sequence, 8 saving the data view.
inline qint16 OperationState = 0;

} // namespace Globals
