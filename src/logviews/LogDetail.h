#pragma once

#include "logviews/DetailFill.h"
#include "records/LogType.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class FlexGrid;

// The detail grid of the Log In/Out page for one entry of its stored-log list or tree.
namespace logdetail {

// What a fill leaves for the page: the log it showed, if any, and a message to show.
struct FillOutcome
{
    // A stored log was shown: the Detail and Instrument buttons are usable and the log is the
    // browsed one, of kind `types` and Log_Head SeqNo `seqNo` (none and 0 otherwise).
    bool logShown = false;
    std::optional<LogType> types;
    qint32 seqNo = 0;
    std::optional<dataaccess::Notice> notice;
};

// Clears the grid of everything the previous fill left (texts, formats, merge flags, alignments,
// hidden rows and columns) and leaves the empty table: "Property" and "Value" over one empty row.
void ResetGrid(FlexGrid &grid);

// The rows of a folder: "Property" and "Value" over "Type" and "Folder".
void WriteFolderRows(FlexGrid &grid);

// Fills the grid for the entry with `key` (the id, a blank and the entry's letter, as "12 G") of
// model `model`. A folder letter shows the two folder rows; a stored-log letter with an id that is
// a 32-bit number shows that log from the database at DatabasePath, which is opened for the fill
// (never created) and closed before the function returns. Any other key leaves the reset table.
// Throws the Failure of a database that cannot be opened or read, or of a stored value the fill
// cannot show, the grid then holding what the fill had written: a fill meant to be shown whole
// writes a grid out of view.
FillOutcome FillLogDetail(FlexGrid &grid, const QString &key, const QString &model);

} // namespace logdetail
