#pragma once

#include "logviews/DetailCells.h"
#include "logviews/DetailFill.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class FlexGrid;
namespace logstore {
class HeadRow;
}

// The frame that the property/value tables of the log detail grid share (trend, alarm trend,
// snap, leak-check and benzene details): the heading row, the identity rows 1 to 7 merged across
// the value columns, the caption row 8 on light grey, and their alignments.
namespace logdetail {

constexpr int kCaptionRow = 8;

// Row 8 of a table with a temperature column: "Gas(FullScale)", the captions of gases 1 to 4 and
// "Temperature".
void WriteCaptionRow(FlexGrid &grid, const QStringList &gasCaptions);
// The table of a snapshot log (snap, leak-check and benzene select), 10 rows of `cols` columns: the
// identity rows from its Log_Head row and, when the log has a row in `readingsTable`, rows 8 and 9
// by `writeReadings` from the Log_Head row and the newest readings row, with the identity rows
// merged. Without a Log_Head row the table stays empty below its heading; it is formatted all the same.
using ReadingsWriter = std::function<void(const logstore::HeadRow &head, const logstore::HeadRow &readings)>;
void FillSnapshotTable(DetailFill &fill, int cols, const QString &readingsTable, const ReadingsWriter &writeReadings);
// The table of a trend log (interval trend, bar-hole log, alarm trend) of `rows` rows and six
// columns: from its Log_Head row the identity rows with the date row of `dateLabelId` and the text
// `dateText` makes of the row, the data count (row 6), the interval time (row 7) and the captions of
// gases 1 to 4 (row 8); from row 9 on the trend's own rows by `writeChannelRows`, from the Log_Head
// row and channels 1 to `channelCount`; then the closing format, with the identity rows merged.
// Without a Log_Head row the table stays empty below its heading, unformatted, and the answer is
// false.
struct TrendTable
{
    int rows;
    int dateLabelId;
    QString (*dateText)(const logstore::HeadRow &head);
    int channelCount; // the four gases, and the temperature when the trend's rows show it
};
using ChannelRowsWriter = std::function<void(const logstore::HeadRow &head, const std::vector<LogChannel> &channels)>;
bool FillTrendTable(DetailFill &fill, const TrendTable &table, const ChannelRowsWriter &writeChannelRows);

} // namespace logdetail
