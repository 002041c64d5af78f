/*
 * Fills the two grids of a sensor change history: the sensor events go into one, a two-column
 * summary of four rows into the other. The events are written first through FillEventTable; only
 * then is the database opened here and the log's head row looked up by sequence number and model
 * name. That result goes straight to the summary, whether or not it holds a row.
 */
#include "logviews/SensorHistoryTable.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/EventTables.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/BrowseDatasType.h"
#include "records/LogStore.h"

namespace {

// The summary of the log's Log_Head row; "-----" for its values when it is not stored.
void fillSummary(FlexGrid &summary, const dao::Recordset &head)
{
    const userlocale::GeneralDateFormat dates;
    const bool stored = !head.atEnd();
    const QString missing = QStringLiteral("-----");
    // Reads a field only when the lookup found a row; otherwise the dashes stand in, so the
    // summary keeps its four rows either way.
    const auto value = [&](const QString &column) { return stored ? head.field(column) : QVariant(missing); };
    summary.ClearAll();
    summary.setCols(2);
    summary.setRows(4);
    summary.setMergeCells(FlexGrid::flexMergeRestrictRows);
    SetGridRow(summary, 0, 0, true,
               {modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading)});
    SetGridRow(summary, 1, 0, true, {modMain::LoadText(textid::SerialNo), value(QStringLiteral("SerialNo"))});
    SetGridRow(summary, 2, 0, true, {modMain::LoadText(textid::UserId), value(QStringLiteral("UserID"))});
    SetGridRow(
        summary, 3, 0, true,
        {modMain::LoadText(textid::LastDownload), stored ? dates.text(head.date(QStringLiteral("Dates"))) : missing});
    summary.setCellAlignment(0, 0, 0, summary.Cols() - 1, FlexGrid::flexAlignCenterCenter);
    summary.setCellAlignment(1, 0, 3, summary.Cols() - 1, FlexGrid::flexAlignLeftCenter);
}

} // namespace

void FillSensorHistoryTable(FlexGrid &grid, FlexGrid &summary, const BrowseDatasType &browse)
{
    FillEventTable(grid, browse, eventkinds::RowOf<LogType::SensorChangeHistory>());
    // Opened after the events are written: a Failure here leaves `grid` filled and `summary`
    // untouched.
    dao::Database db(Globals::DatabasePath);
    fillSummary(summary, logstore::OpenHeadRow(db, browse.SeqNo, browse.ModelName()));
}
