#pragma once

#include "logviews/DetailFill.h"
#include "platform/wincolor.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class FlexGrid;

// The two lists of the Calibration History page: the latest calibration (cLatestHist) and the
// latest bump test (cLatestBumpHist) of every instrument, one stored row per serial number, user
// and station, the most recently written first.
namespace latestlist {

// The views of a list, by the index of its option button.
enum class View {
    TimeLimit = 0, // the instruments with a gas channel overdue, due soon or dated in the future
    Dates = 1,     // every instrument with the last date of each gas channel
    FullOption = 2 // five rows per instrument: one per gas channel 1 to 4 with its values, then an empty row
};

// What sets one list apart from the other.
struct ListKind
{
    QString table;
    QString limitColumn;       // the interval in days, one for all gas channels
    QString dateSuffix;        // Gas<i><suffix>: the date of a channel's last test
    QStringList valueSuffixes; // the values of the Full Option view, in their columns
    int fullOptionTitle = 0;   // the text that holds the Full Option view's column titles
    int emptyText = 0;         // the message shown when the table has no row (0: none), and
    int emptyTitle = 0;        // its title
    int notShownText = 0;      // what a read that failed did not do
};
const ListKind &Calibrations();
const ListKind &BumpTests();

// The colour of the "Last Download" cell of an instrument not downloaded for 91 days.
inline constexpr quint32 kOldDownloadPink = wincolor::rgb(255, 64, 224);

struct FillOutcome
{
    bool tableEmpty = false; // the table was read and has no row
    std::optional<dataaccess::Notice> notice;
    QString failureReason; // why the table could not be read (dataaccess::FailureReason); empty when it was
};

// Rebuilds the grid from the table at DatabasePath in `view` (nothing when no view is chosen).
// Each data row of the Time Limit and Dates views keeps its stored SeqNo as row data. A database
// that cannot be read leaves the grid without rows and a notice with the reason.
FillOutcome FillLatestList(FlexGrid &grid, const ListKind &kind, std::optional<View> view);

enum class DeleteResult { Deleted, Gone, Failed };
struct DeleteOutcome
{
    DeleteResult result = DeleteResult::Failed;
    std::optional<dataaccess::Notice> notice; // what the user is told of a failure
};

// Deletes the instrument of the stored row `seqNo`: every row of the table with that row's serial
// number and user ID, whatever their station, in one transaction. Gone when the row is no longer
// stored; Failed, with its notice and nothing deleted, when a statement fails.
DeleteOutcome DeleteInstrument(const ListKind &kind, qint64 seqNo);

} // namespace latestlist
