/*
 * Writes an event log as export lines along one of two paths. Gas events, power events and sensor
 * changes are read from the database: the head row gives the title block and the RelNo, then each
 * stored row becomes a line through the cell function of its kind. Setting changes are copied as
 * text from the two grids instead, so these must already show the log being exported. Both paths
 * give the same shape: title, properties, an empty line, heading, rows.
 */
#include "logviews/EventExport.h"

#include "core/ExportLines.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/EventTables.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/BrowseDatasType.h"
#include "records/LogHeadQuery.h"

#include <optional>

namespace dataexport {

namespace {

using eventkinds::Entry;
using eventkinds::EventKind;

constexpr int kSummaryRows = 4;    // serial number, station, user, last download
constexpr int kSettingColumns = 4; // "No", "Date/Time", "Setting", "Value"

// The title and the property rows of the browsed log's Log_Head row, then the empty line and the
// heading; answers the row's SeqNo, the RelNo of its rows.
qint64 writeStoredHead(ExportLines &out, dao::Database &db, const BrowseDatasType &browse, const QString &title,
                       const QStringList &headings)
{
    loghead::Filter filter;
    filter.seqNo = browse.SeqNo;
    const dao::Recordset head = loghead::OpenLogHead(db, browse.ModelName(), filter);
    // The test comes before the first write, so a log that is not found leaves `out` untouched.
    if (head.atEnd())
        throw Failure(Failure::Kind::NotFound, modMain::LoadText(textid::LogNotFound));
    out.title(title);
    out.property(modMain::LoadText(textid::SerialNo), head.text(QStringLiteral("SerialNo")));
    out.property(modMain::LoadText(textid::StationId), head.text(QStringLiteral("StationID")));
    out.property(modMain::LoadText(textid::UserId), head.text(QStringLiteral("UserID")));
    const userlocale::SeparatedDateFormat dates;
    out.property(modMain::LoadText(textid::LastDownload), dates.withYear(head.date(QStringLiteral("Dates"))));
    out.emptyLine();
    // The number and date headings match the two cells writeRows puts first; `headings` must
    // therefore name just the cells that the kind's cell function adds, in the same order.
    out.write(QStringList{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading)}
              + headings);
    return head.integer(QStringLiteral("SeqNo"));
}

// A line per row: its number from 1, its date and the cells `rest` gives.
void writeRows(ExportLines &out, dao::Recordset &rows, QStringList (*rest)(const dao::Recordset &row))
{
    const userlocale::SeparatedDateFormat dates;
    // Reads from the current row to the end and leaves the recordset there, so it can be written
    // only once.
    for (qint64 number = 1; !rows.atEnd(); ++number, rows.moveNext()) {
        const QString date = dates.withYear(rows.date(QStringLiteral("Dates")));
        out.write(QStringList{QString::number(number), date} + rest(rows));
    }
}

QStringList gasEventCells(const dao::Recordset &row)
{
    // EventNameCell also fills the data view's table, so an event has the same name in both. The
    // channel, hidden in the view, is left out here.
    return {row.text(QStringLiteral("GasName")), EventNameCell(row)};
}

QStringList powerCells(const dao::Recordset &row)
{
    // The cell is ON or OFF, with no third text for Null such as the detail grid has.
    return {row.truth(QStringLiteral("Power_Type")) ? QStringLiteral("ON") : QStringLiteral("OFF")};
}

QStringList sensorChangeCells(const dao::Recordset &row)
{
    // These are the fields the data view's table shows for a sensor change, read as variants and
    // turned into text by GridCellText.
    return {GridCellText(row.field(QStringLiteral("SensorNo"))), GridCellText(row.field(QStringLiteral("gasName"))),
            GridCellText(row.field(QStringLiteral("FullScale")))};
}

// The log's rows read afresh from the database, newest first.
void writeStoredRows(ExportLines &out, const BrowseDatasType &browse, const EventKind &kind,
                     QStringList (*cells)(const dao::Recordset &row))
{
    // Declared before the recordset so that the database outlives the rows read from it.
    dao::Database db(Globals::DatabasePath);
    const qint64 relNo = writeStoredHead(out, db, browse, QLatin1String(kind.exportName), eventkinds::Headings(kind));
    // The title block and heading are already written at this point, so a database without the
    // kind's table still gives an export, only without rows.
    if (std::optional<dao::Recordset> rows = eventkinds::OpenNewestRows(db, kind, relNo))
        writeRows(out, *rows, cells);
}

// The setting changes as the data view shows them, decoded into the settings each changed.
void writeShownSettingChanges(ExportLines &out, const EventKind &kind, const FlexGrid &summary, const FlexGrid &table)
{
    out.title(QLatin1String(kind.exportName));
    // Labels and values are taken from columns 0 and 1 as shown; row 0 of the summary grid is
    // skipped.
    for (int row = 1; row <= kSummaryRows; ++row)
        out.property(summary.TextMatrix(row, 0), summary.TextMatrix(row, 1));
    out.emptyLine();
    // Starts at row 0 because the grid's own heading row serves as the heading of the export.
    for (int row = 0; row < table.Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < kSettingColumns; ++col)
            cells << table.TextMatrix(row, col);
        out.write(cells);
    }
}

} // namespace

void WriteEventExport(ExportLines &out, const BrowseDatasType &browse, const EventKind &kind, const FlexGrid &summary,
                      const FlexGrid &table)
{
    // The stored kinds use only `browse`, the setting changes only the two grids.
    switch (kind.entry) {
    case Entry::GasEvent: writeStoredRows(out, browse, kind, gasEventCells); break;
    case Entry::Power: writeStoredRows(out, browse, kind, powerCells); break;
    case Entry::SensorChange: writeStoredRows(out, browse, kind, sensorChangeCells); break;
    case Entry::SettingChange: writeShownSettingChanges(out, kind, summary, table); break;
    }
}

} // namespace dataexport
