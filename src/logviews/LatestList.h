#pragma once

#include "core/DataAccess.h"
#include "core/StatusCode.h"
#include "instrument/GasChannels.h"
#include "platform/wincolor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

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

// The gas channels a list shows: 1 to 4.
inline constexpr int kShownChannels = instrument::kGasChannels;

// One gas channel of an instrument, as read.
struct Channel
{
    QString name;
    bool enabled = false;
    QDateTime date;            // invalid: no date
    std::vector<float> values; // the Full Option values, -101 for Null
    qint16 point = qint16(kNoDataCode);
};

// One stored row of a list's table, every Null read as no value.
struct Instrument
{
    qint64 seqNo = 0;
    QString serial;
    QString user;
    QString station;
    QDateTime written;
    std::optional<qint16> interval; // none: no due marks
    std::array<Channel, kShownChannels> channels;
    QString gas5Name;
};

// The rows of a list's table, the most recently written first (rows written at one moment the one
// stored last first).
using Instruments = std::vector<Instrument>;

// Every row of the kind's table at DatabasePath. Throws the Failure of the database.
Instruments ReadList(const ListKind &kind);

// Rebuilds the grid in `view` from the rows read. Each data row of the Time Limit and Dates views
// keeps its stored SeqNo as row data. Without rows the grid keeps the headings the view prepares,
// and the answer is the kind's message that the table has no row (none for a kind without one).
std::optional<dataaccess::Notice> ShowList(FlexGrid &grid, const ListKind &kind, View view,
                                           const Instruments &instruments);

enum class DeleteResult { Deleted, Gone, Failed };
struct DeleteOutcome
{
    DeleteResult result = DeleteResult::Failed;
    std::optional<dataaccess::Notice> notice; // what the user is told of a failure
    Instruments left;                         // the table's rows once Deleted or found Gone
};

// Deletes the instrument of the stored row `seqNo`: every row of the table with that row's serial
// number and user ID, whatever their station, and reads the rows left, in one transaction. Gone
// when the row is no longer stored; Failed, with its notice (nothing was deleted) and no rows, when
// a statement fails, the read of the rows left included: the list shown never misses a row still
// stored nor keeps one deleted.
DeleteOutcome DeleteInstrument(const ListKind &kind, qint64 seqNo);

} // namespace latestlist
