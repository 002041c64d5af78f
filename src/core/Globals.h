#pragma once

#include "core/GasListEntry.h"
#include "platform/SteadyClock.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QtGlobal>
#include <array>

// What is running now (Globals::OperationState), by the number the program has always kept for it.
// The progress window takes its caption and cancel button from it when it loads (7, never set
// either, looks like CompleteDownload there).
enum class Operation : qint16 {
    None = 0,
    Download = 1,        // the log-data download or the memory dump listing
    Uploading = 2,       // never set
    ZeroCalibration = 3, // never set
    SpanCalibration = 4, // never set
    CompleteDownload = 5,
    Automatic = 6, // the automatic sequence
    Saving = 8,    // an export or save of the data view
};

// The program-wide variables. Each is written by the unit that owns it (settings file, start-up,
// database opening, link, pages) and read wherever it is needed.
namespace Globals {

// Folders and files.
inline QString StartFolder;       // the working directory at start
inline QString DataFolder;        // the data folder's "Data" folder: root of the trend data files
inline QString DataLocation;      // "DATALOCATION" setting
inline QString CommandLineFolder; // "-D:" switch
inline QString DatabasePath;      // the data folder + "/KVDorin.mdb"

// Command-line modes.
inline bool DebugMode = false;
inline bool DebugView = false;
inline bool MakerMode = false;

// What is running now.
inline Operation OperationState = Operation::None;

// Set at start from the database: its identity (lower-case GUID text), the first part of every
// calibration report number; empty when it could not be read or stored.
inline QString DatabaseId;
// The format of the date literals of SQL statements, set with the built-in defaults.
inline QString SqlDateFormat;
// Set by the password dialog when the right password was entered; callers clear it first.
inline bool PasswordOk = false;

// Switches of the data view and the Log In/Out page that the trend reloads read: keep only the
// samples where a value changes (a reload of a long interval trend switches it on), and write the
// samples of every reload to a raw-data file as well.
inline bool CondensedView = false;
inline bool RawDataExport = false;

// The walk over the calibration and bump-test history blocks groups the blocks of one test across
// records and regions by the last result item decoded: its kind (0 calibration, 1 bump test; kept
// from walk to walk) and the header date of the record that took it (reset by every walk).
inline qint16 LastHistoryKind = 0;
inline QDateTime LastHistoryDate;

// Written by the instrument link: data arrived since the last frame was sent (cleared by every
// send and when a command fails after its time-outs), and the moment of the program's steady
// clock (steadyclock::now) at which data last arrived on the serial port.
inline bool ReplyReceived = false;
inline steadyclock::Moment LastReceivedAt = 0;

// Kept in the settings file KVDorin.ini.
inline qint32 ExecuteCount = 0;             // runs counted by the file; 1 is the first run
inline bool SerialLogFile = false;          // keep and rotate the communication log at start
inline QString FactoryRecordSuffix;         // the text of the record-file suffix box
inline qint16 CommPortNo = 0;               // COM port of the link
inline QString CommSettings;                // port settings text, "115200,e,8,1"
inline qint16 TimeoutSetting = 0;           // reply time-out of the link in seconds
inline qint16 DelaySetting = 0;             // a communication delay kept by the file; nothing reads it
inline qint16 RetrySetting = 0;             // retries of the link
inline bool AutoLoad = false;               // download automatically on connection,
inline bool AutoRemove = false;             // then clear the instrument's data,
inline bool AutoTerminate = false;          // then end the program
inline QFont DisplayFont;                   // the font of every window
inline std::array<quint32, 5> GraphColor{}; // Windows colours of gas channels 1 to 5 in graphs
inline qint16 LimitDays = 0;                // days before a due date from which the lists mark it as near
inline std::array<float, 5> CalibRange{};   // calibration ranges of four gases; kept, nothing reads them
inline std::array<float, 2> PrtWidth{};     // printed line widths: data, scale
inline QString ProgramPassword;             // the program password as a salted hash (core/ProgramPassword.h)
inline qint16 CalUnitOnWait = 0;            // calibration waits in seconds; kept, nothing reads them
inline qint16 CalSpanOnWait = 0;
inline qint16 CalSpanOffWait = 0;
inline bool CompletelyView = false;  // open a stored log with every row, not condensed
inline bool CompletelyRead = false;  // transfer the whole flash image, not the fast transfer
inline qint16 TrendSearchBefore = 0; // seconds before and after an event within which
inline qint16 TrendSearchAfter = 0;  // the linked alarm trend is searched

// Gas definitions kept in the settings file, by gas channel 0 to 4.
inline std::array<bool, 5> GasLocked{};    // a locked gas reported disabled is switched on again
inline std::array<float, 5> FactAutoCal{}; // factory auto-calibration values; kept, nothing reads them
// The alternative gas definitions: channel 0 to 4, entry 0 to 8.
inline std::array<std::array<GasListEntry, 9>, 5> ChgGasList{};

// Written by the data view's event search just before the linked-trend viewer opens, read by the
// viewer when it loads: the alarm trend to show (its SeqNo and LogType 2) and the picked event's time.
inline qint32 LinkedSeqNo = 0;
inline qint32 LinkedTypes = 0;
inline QDateTime LinkedBaseDate;

// Written by the data view before it offers the calibration report of a calibration entry, read by
// the report: the entry's Before row (the middle of its three rows) in the data view's table.
inline qint32 CertificateRow = 0;

} // namespace Globals
