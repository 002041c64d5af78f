/*
 * Turns header fields of a log record into a two-column grid of labels and values. Each public
 * function chooses its fields and hands them as pairs to fillPropertyRows, which clears and sizes
 * the grid, writes the rows and aligns them. The fields are read from the record as it stands, so
 * it must be loaded first.
 */
#include "logviews/BrowseSummary.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/LogFields.h"
#include "records/LogRecordBase.h"

#include <utility>
#include <vector>

namespace {

using SummaryRow = std::pair<int, QVariant>; // a label's text number and the value

// Rows of a label and a value each, the first row the header, then the header centred and the
// rows `leftFirst` to `leftLast` left-aligned.
void fillPropertyRows(FlexGrid &grid, const std::vector<SummaryRow> &rows, int leftFirst, int leftLast)
{
    grid.ClearAll();
    grid.setCols(2);
    // One row more than the pairs, for the header: the four pairs of the log head summary give
    // rows 0 to 4.
    grid.setRows(int(rows.size()) + 1);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    SetGridRow(grid, 0, 0, true, {modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading)});
    for (std::size_t k = 0; k < rows.size(); ++k)
        SetGridRow(grid, int(k) + 1, 0, true, {modMain::LoadText(rows[k].first), rows[k].second});
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
    // The caller's range has to fit the rows just made: 1 to 3 of rows 0 to 4, or 1 to 2 of rows 0
    // to 2.
    grid.setCellAlignment(leftFirst, 0, leftLast, grid.Cols() - 1, FlexGrid::flexAlignLeftCenter);
}

} // namespace

void FillLogHeadSummary(FlexGrid &grid, const LogRecordBase &record)
{
    const auto header = [&record](qint32 index) { return record.GasBaseInfo(index); };
    fillPropertyRows(grid,
                     {{textid::SerialNo, header(LogBaseInfo::SerialNo)},
                      {textid::StationId, header(LogBaseInfo::StationID)},
                      {textid::UserId, header(LogBaseInfo::UserID)},
                      {textid::LastDownload, userlocale::generalDateText(header(LogBaseInfo::Dates).toDateTime())}},
                     1, 3);
}

void FillSnapshotSummary(FlexGrid &grid, const LogRecordBase &record)
{
    // One format object serves both ends of the span.
    const userlocale::GeneralDateFormat dates;
    const auto date = [&](qint32 index) { return dates.text(record.GasBaseInfo(index).toDateTime()); };
    fillPropertyRows(grid,
                     {{textid::SamplingDateTime,
                       date(LogBaseInfo::PowerOnStart) + QStringLiteral(" - ") + date(LogBaseInfo::PowerOnEnd)},
                      {textid::SerialNo, record.GasBaseInfo(LogBaseInfo::SerialNo)}},
                     1, 2);
}
