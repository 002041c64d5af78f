/*
 * Fills two grids for one stored log: a summary of its head row and a numbered list of its sensor
 * changes. FillSensorHistoryTable looks up the head row, hands it to fillSummary and then uses the
 * row's SeqNo as the RelNo by which OpenSensorChanges selects the changes. Without a head row, or
 * without the SensorHistory table, the list keeps just its heading.
 */
#include "pages/SensorHistoryTable.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "pages/DetailFill.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/locale.h"
#include "records/BrowseDatasType.h"
#include "records/LogStore.h"

#include <optional>

namespace {

const QString kSensorTable = QStringLiteral("SensorHistory");

// The summary of the log's Log_Head row; "-----" for its values when it is not stored.
void fillSummary(FlexGrid &summary, const dao::Recordset &head)
{
    const userlocale::GeneralDateFormat dates;
    const bool stored = !head.atEnd();
    const QString missing = QStringLiteral("-----");
    // Reads a field only when a head row exists; otherwise the dashes take its place, so the
    // recordset is not read past its end.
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

void fillChanges(FlexGrid &grid, dao::Database &db, qint64 relNo)
{
    std::optional<dao::Recordset> changes = OpenSensorChanges(db, relNo);
    if (!changes)
        return;
    dao::Recordset &rows = *changes;
    const userlocale::GeneralDateFormat dates;
    // One row more than the changes, for the heading in row 0: three changes give four rows,
    // filled from 1 to 3.
    grid.setRows(rows.recordCount() + 1);
    // Stops at the end of the records or of the grid, whichever comes first, so a row outside the
    // grid is not written.
    for (int row = 1; !rows.atEnd() && row < grid.Rows(); ++row, rows.moveNext()) {
        const QDateTime date = rows.date(QStringLiteral("Dates"));
        SetGridRow(grid, row, 0, false,
                   {row, dates.text(date), rows.field(QStringLiteral("SensorNo")), rows.field(QStringLiteral("gasName")),
                    rows.field(QStringLiteral("FullScale"))});
        // Keeps the date value with the row, beside the formatted text in its cell.
        grid.setRowData(row, date);
    }
}

} // namespace

std::optional<dao::Recordset> OpenSensorChanges(dao::Database &db, qint64 relNo)
{
    // A database without the table gives nullopt, which callers must tell apart from an open
    // recordset that has no rows.
    if (!db.tableExists(kSensorTable))
        return std::nullopt;
    // The number is bound as a parameter, and the order clause puts the newest change first, so it
    // becomes row 1 of the grid.
    return db.openRecordset(
        QStringLiteral("SELECT * FROM SensorHistory WHERE RelNo = ?") + logdetail::NewestFirstOrder(db, kSensorTable),
        {relNo});
}

void FillSensorHistoryTable(FlexGrid &grid, FlexGrid &summary, const BrowseDatasType &browse)
{
    dao::Database db(Globals::DatabasePath);
    grid.ClearAll();
    grid.setCols(5);
    grid.setRows(1);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    SetGridRow(grid, 0, 0, false,
               {modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading),
                QStringLiteral("SensorNO"), QStringLiteral("Gas"), QStringLiteral("FullScale")});

    // Carries the head row's number out of the block below, at whose end the head recordset is
    // destroyed, before the changes are queried. It stays empty when the log has no head row, and
    // the changes are then skipped.
    std::optional<qint64> relNo;
    {
        const dao::Recordset head = logstore::OpenHeadRow(db, browse.SeqNo, browse.ModelName());
        fillSummary(summary, head);
        if (!head.atEnd())
            relNo = head.integer(QStringLiteral("SeqNo"));
    }
    if (relNo)
        fillChanges(grid, db, *relNo);

    // The general alignment has to come first, as the calls for columns 0 and 4 and for the
    // heading row then override it.
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    grid.setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    grid.setColAlignment(4, FlexGrid::flexAlignCenterCenter);
    grid.setCellAlignment(0, 0, 0, grid.Cols() - 1, FlexGrid::flexAlignCenterCenter);
}
