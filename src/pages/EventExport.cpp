/*
 * Writes a stored log as export lines: a title, four property rows, an empty line, the headings
 * and one numbered line per record. The event and sensor history exports open the database
 * themselves. They must find the log's head row first, because its SeqNo is the key that selects
 * the records. The setting change export never touches the database. It copies text out of two
 * grids, so both must be filled before it is called.
 */
#include "pages/EventExport.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "pages/EventTables.h"
#include "core/ExportLines.h"
#include "pages/SensorHistoryTable.h"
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

constexpr int kSummaryRows = 4;  // serial number, station, user, last download
constexpr int kSettingColumns = 4; // "No", "Date/Time", "Setting", "Value"

struct EventKind
{
    QString title;
    QString table;
    QStringList headings; // after "No" and "Date/Time"
};

// Only alarm and trouble events have a case of their own. Every other type falls through to the
// power events table, so the caller has to pass one of the three event kinds.
EventKind eventKind(LogType type)
{
    switch (type) {
    case LogType::AlarmEvents:
        return {QStringLiteral("Alarm Events"), QStringLiteral("Alarm_Event"),
                {QStringLiteral("Gas"), QStringLiteral("Event")}};
    case LogType::TroubleEvents:
        return {QStringLiteral("Trouble Events"), QStringLiteral("Trouble_Event"),
                {QStringLiteral("Gas/Body"), QStringLiteral("Event")}};
    default: return {QStringLiteral("Power Events"), QStringLiteral("Power_Event"), {QStringLiteral("Power")}};
    }
}

// The title and the property rows of the browsed log's Log_Head row, then the empty line and the
// heading; answers the row's SeqNo, the RelNo of its rows.
qint64 writeStoredHead(ExportLines &out, dao::Database &db, const BrowseDatasType &browse, const QString &title,
                       const QStringList &headings)
{
    loghead::Filter filter;
    filter.seqNo = browse.SeqNo;
    const dao::Recordset head = loghead::OpenLogHead(db, browse.ModelName(), filter);
    // Tested before the first line goes out, so a log without a head row throws while `out` is
    // still untouched.
    if (head.atEnd())
        throw Failure(Failure::Kind::NotFound, modMain::LoadText(textid::LogNotFound));
    out.title(title);
    out.property(modMain::LoadText(textid::SerialNo), head.text(QStringLiteral("SerialNo")));
    out.property(modMain::LoadText(textid::StationId), head.text(QStringLiteral("StationID")));
    out.property(modMain::LoadText(textid::UserId), head.text(QStringLiteral("UserID")));
    const userlocale::SeparatedDateFormat dates;
    out.property(modMain::LoadText(textid::LastDownload), dates.withYear(head.date(QStringLiteral("Dates"))));
    out.emptyLine();
    out.write(QStringList{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading)}
              + headings);
    return head.integer(QStringLiteral("SeqNo"));
}

// A line per row: its number from 1, its date and the cells `rest` gives.
template <typename Cells>
void writeRows(ExportLines &out, dao::Recordset &rows, Cells rest)
{
    const userlocale::SeparatedDateFormat dates;
    // The number and the cursor advance together, and an empty recordset writes nothing. `rest`
    // gets the row under the cursor as const, so only this loop moves on.
    for (qint64 number = 1; !rows.atEnd(); ++number, rows.moveNext()) {
        const QString date = dates.withYear(rows.date(QStringLiteral("Dates")));
        // The cells must line up with the headings that writeStoredHead wrote. A power event gives
        // "1", its date and "ON" under the number, date and "Power" headings.
        out.write(QStringList{QString::number(number), date} + rest(rows));
    }
}

} // namespace

void WriteEventExport(ExportLines &out, const BrowseDatasType &browse, LogType type)
{
    const EventKind kind = eventKind(type);
    dao::Database db(Globals::DatabasePath);
    const qint64 relNo = writeStoredHead(out, db, browse, kind.title, kind.headings);
    // The table name is one of the literals from eventKind, while the log's key is bound to the
    // statement's placeholder.
    dao::Recordset rows = db.openRecordset(NewestEventsStatement(kind.table), {relNo});
    // Power events carry one cell after the date and the other kinds two, matching the heading
    // counts in eventKind.
    if (type == LogType::PowerEvents) {
        writeRows(out, rows, [](const dao::Recordset &row) {
            return QStringList{row.truth(QStringLiteral("Power_Type")) ? QStringLiteral("ON") : QStringLiteral("OFF")};
        });
    } else {
        writeRows(out, rows, [](const dao::Recordset &row) {
            return QStringList{row.text(QStringLiteral("GasName")), EventNameCell(row)};
        });
    }
}

void WriteSensorHistoryExport(ExportLines &out, const BrowseDatasType &browse)
{
    dao::Database db(Globals::DatabasePath);
    const QStringList headings{QStringLiteral("SensorNO"), QStringLiteral("Gas"), QStringLiteral("FullScale")};
    const qint64 relNo = writeStoredHead(out, db, browse, QStringLiteral("Sensor History"), headings);
    std::optional<dao::Recordset> changes = OpenSensorChanges(db, relNo);
    // The head and the headings are already written here, so returning early still leaves a
    // well-formed export with no records.
    if (!changes)
        return;
    writeRows(out, *changes, [](const dao::Recordset &row) {
        return QStringList{GridCellText(row.field(QStringLiteral("SensorNo"))),
                           GridCellText(row.field(QStringLiteral("gasName"))),
                           GridCellText(row.field(QStringLiteral("FullScale")))};
    });
}

void WriteSettingChangeExport(ExportLines &out, const FlexGrid &summary, const FlexGrid &table)
{
    out.title(QStringLiteral("Change Setting Events"));
    // Row 0 of the summary grid is skipped. Column 0 supplies the label and column 1 the value.
    for (int row = 1; row <= kSummaryRows; ++row)
        out.property(summary.TextMatrix(row, 0), summary.TextMatrix(row, 1));
    out.emptyLine();
    // Starts at row 0 so that the grid's own headings become the first line of the table. Columns
    // after the fourth are not copied.
    for (int row = 0; row < table.Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < kSettingColumns; ++col)
            cells << table.TextMatrix(row, col);
        out.write(cells);
    }
}

} // namespace dataexport
