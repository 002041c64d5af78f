#pragma once

#include <QString>
#include <QtGlobal>

class BrowseDatasType;
class BrowsePage;
class ProgressWindow;

// The text export of the log shown on the data view: a title line, a block of properties and the
// log's own table, its cells joined by a separator, every line ended by CR LF, for the clipboard
// (Copy) or for a file (Save). Cells that hold the separator, a double quote or a line break are
// quoted (CsvField); files are UTF-8 without a byte order mark.
namespace dataexport {

// How the cells are written.
struct ExportFormat
{
    QString separator;
    // Value and unit of each trend sample in cells of their own (the fourth file type of the trend
    // logs' save dialog); the other kinds ignore it.
    bool unitColumns = false;
};

// The file types of the data view's save dialog, by their entry in its filter (from 1): 1 comma
// (the locale's list separator, ";" under a comma-decimal locale), 2 tab, 3 comma (.txt), 4 comma
// with the units in columns of their own.
constexpr int kTabFileType = 2;
constexpr int kUnitColumnsFileType = 4;

// Whether file type `fileType` puts the units in columns of their own. The text for the clipboard
// follows the type the last save dialog chose (0 before any).
bool UnitColumns(int fileType);
// The format of a file of type `fileType`.
ExportFormat FileTypeFormat(int fileType);

// The text of the browsed log, by its kind's writer (logviews/DataViewKinds.cpp): trend logs and
// calibration histories and bump tests from their records as the data view loaded them, alarm,
// trouble and power events and the sensor change history from the database, setting changes from
// the data view's grids as ShowBrowseTable filled them, snapshot logs from their records. Any
// other kind gives "". While the export runs, OperationState is Saving (when nothing else ran), so
// that no other operation starts and the window does not close.
//
// Throws the Failure of what it cannot read (a record, the database, a log whose Log_Head row is
// gone); it shows nothing.
QString ExportText(BrowseDatasType &browse, const BrowsePage &page, const ExportFormat &format);

// The data view's Copy: the text of the browsed log (ExportText) in `format` on the clipboard.
// After a failure, shows what was not done, text 5835 "Nothing was exported.", over the reason
// (dataaccess::FailureReason) and leaves the clipboard as it was. True when the text was copied.
bool CopyExport(BrowseDatasType &browse, const BrowsePage &page, const ExportFormat &format);

// Writes the export of the browsed log in a file of type `fileType` (the entry of the save
// dialog's filter, from 1) at `path`, replacing a file there; asking before it replaces one is
// the Save command's job. With the progress window (when `progress` is given) and the wait
// cursor, OperationState Saving meanwhile:
//  - writes into a new file beside it, row by row for a long trend, and puts it in place only
//    when it is complete: the file is the text that ExportText gives, followed for the kinds
//    other than interval trends and bar-hole logs by one more CR LF;
//  - after a failure of the export (a database held or damaged, an unreadable value), of a write
//    (a full disk, a file-size limit) or of putting the file in place (a folder that cannot be
//    written), leaves an existing file as it was and no temporary file, and shows what was not
//    done, text 5835 "Nothing was exported.", with the path and the reason.
// OperationState is None when it returns, however the save ended. True when the file was written.
bool SaveExport(const QString &path, int fileType, BrowseDatasType &browse, const BrowsePage &page,
                ProgressWindow *progress = nullptr);

} // namespace dataexport
