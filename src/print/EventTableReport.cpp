/*
 * Prints the report of one event log: a header block from the log's head row, then a numbered
 * table of its event rows. What differs between the kinds (headings, columns to widen, alignment,
 * cell builder) is gathered once in an EventTable, so the printing code treats them alike. The
 * rows are walked twice, first to measure the columns and then to print, with the same cell
 * builder both times. The head row comes first because its SeqNo selects the event rows.
 */
#include "print/EventTableReport.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "platform/Failure.h"
#include "platform/TwipsSurface.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "print/PrintJob.h"
#include "print/ReportPage.h"
#include "records/LogStore.h"

#include <QList>

#include <optional>

namespace {

constexpr int kLastColumn = ReportPage::kColumns - 1;
constexpr int kLastEdge = 6; // the edge the widened columns take their room from

using eventkinds::Entry;
using eventkinds::EventKind;

using RowCells = QVariantList (*)(const dao::Recordset &rows, qint64 number,
                                  const userlocale::GeneralDateFormat &dates);

// How the rows of one kind are laid out.
struct EventTable
{
    // Entry n heads cell n of what `row` returns, so the two lists must keep the same order.
    QVariantList heading;
    // The columns widened to their widest text when needed (a long row number, date or name),
    // from left to right.
    QList<int> fitted;
    // The alignment of the data lines; `repeated` for a later page.
    void (*dataAlignment)(ReportPage &page, bool repeated);
    RowCells row;
};

QString dateText(const dao::Recordset &rows, const userlocale::GeneralDateFormat &dates)
{
    return dates.text(rows.date(QStringLiteral("Dates")));
}

QString eventName(const dao::Recordset &rows)
{
    // A null code would convert to 0 and be looked up as event 0, so it prints as an empty cell
    // instead.
    const QVariant code = rows.field(QStringLiteral("Alarm_Type"));
    return code.isNull() ? QString() : modGasCommon::EventName(qint32(code.toLongLong()));
}

QString powerText(const dao::Recordset &rows)
{
    const QVariant on = rows.field(QStringLiteral("Power_Type"));
    // Any nonzero value counts as ON, so 2 prints ON; a null or 0 prints OFF.
    return !on.isNull() && on.toLongLong() != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

void gasEventAlignment(ReportPage &page, bool repeated)
{
    page.setAlignment(0, kLastColumn, 0);
    page.setAlignment(0, 0, 1);
    // The gas column stands centred on the pages after the first.
    if (repeated)
        page.setAlignment(2, 2, 1);
}

QVariantList gasEventRow(const dao::Recordset &rows, qint64 number, const userlocale::GeneralDateFormat &dates)
{
    return {number, dateText(rows, dates), rows.field(QStringLiteral("GasName")), eventName(rows)};
}

void powerAlignment(ReportPage &page, bool)
{
    page.setAlignment(0, 0, 1);
    page.setAlignment(1, 2, 0);
}

QVariantList powerRow(const dao::Recordset &rows, qint64 number, const userlocale::GeneralDateFormat &dates)
{
    return {number, dateText(rows, dates), powerText(rows)};
}

void sensorChangeAlignment(ReportPage &page, bool)
{
    page.setAlignment(0, kLastColumn, 0);
    page.setAlignment(0, 0, 1);
    page.setAlignment(4, 4, 1);
}

QVariantList sensorChangeRow(const dao::Recordset &rows, qint64 number, const userlocale::GeneralDateFormat &dates)
{
    return {number, dateText(rows, dates), rows.field(QStringLiteral("SensorNo")),
            rows.field(QStringLiteral("gasName")), rows.field(QStringLiteral("FullScale"))};
}

// Picks the layout by the kind's entry. The number and date headings are common to all tables, and
// the kind's own captions follow from column 2 on, in the order in which its row function gives
// the cells. Setting changes leave the switch and end in the throw.
EventTable tableOf(const EventKind &kind)
{
    QVariantList heading{modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading)};
    for (const QString &caption : eventkinds::Headings(kind))
        heading << caption;
    switch (kind.entry) {
    case Entry::GasEvent: return {heading, {0, 1, 2}, gasEventAlignment, gasEventRow};
    case Entry::Power: return {heading, {0, 1}, powerAlignment, powerRow};
    case Entry::SensorChange: return {heading, {0, 1, 2, 3}, sensorChangeAlignment, sensorChangeRow};
    case Entry::SettingChange: break;
    }
    throw Failure(Failure::Kind::Invalid, QStringLiteral("Setting changes print the data view's table."));
}

// The last download is the Dates field of the head row, formatted by the same function as the
// event dates.
void printHeaderBlock(ReportPage &page, const dao::Recordset &head)
{
    const userlocale::GeneralDateFormat dates;
    page.PrintCentredRow(
        {modMain::LoadText(textid::PropertyHeading), QString(), modMain::LoadText(textid::ValueHeading)});
    page.setAlignment(0, 2, 0);
    page.ThinRule();
    page.BlankRow();
    page.PrintRow({modMain::LoadText(textid::SerialNo), QString(), head.field(QStringLiteral("SerialNo"))});
    page.PrintRow({modMain::LoadText(textid::StationId), QString(), head.field(QStringLiteral("StationID"))});
    page.PrintRow({modMain::LoadText(textid::UserId), QString(), head.field(QStringLiteral("UserID"))});
    page.PrintRow({modMain::LoadText(textid::LastDownload), QString(), dateText(head, dates)});
    page.BlankRow();
    page.BlankRow();
}

// Widens the table's columns to their widest texts, headings included, where they need it. The
// rows are at their first again afterwards.
void fitColumns(ReportPage &page, const EventTable &table, dao::Recordset &rows,
                const userlocale::GeneralDateFormat &dates)
{
    ReportPage::WidestTexts widest(page, table.fitted);
    widest.offer([&](int col) { return ReportPage::CellText(table.heading.value(col)); });
    // The counter runs as it will in print, because the number is a measured cell too: with 1000
    // rows, column 0 must hold four digits, not one.
    for (qint64 number = 1; !rows.atEnd(); ++number, rows.moveNext()) {
        const QVariantList cells = table.row(rows, number, dates);
        widest.offer([&](int col) { return ReportPage::CellText(cells.value(col)); });
    }
    // The measuring loop leaves the rows at their end, where the printing loop would find nothing.
    // The caller has already returned for an empty set, so there is a first row to go back to.
    rows.moveFirst();
    page.fitColumns(widest.texts(), kLastEdge);
}

void printEvents(ReportPage &page, dao::Database &db, const EventKind &kind, const EventTable &table, qint64 logNo)
{
    // Without a result or without rows the report ends here, before StartTable, so no headings
    // stand over an empty table.
    std::optional<dao::Recordset> stored = eventkinds::OpenNewestRows(db, kind, logNo);
    if (!stored || stored->atEnd())
        return;
    dao::Recordset &rows = *stored;
    const userlocale::GeneralDateFormat dates;
    fitColumns(page, table, rows, dates);
    // The data alignment is set after the headings on each run, since a page's rows follow them
    // and the gas table changes its alignment on later pages. The lambda holds references, so
    // `page` and `table` must live until the last row is printed.
    page.StartTable([&page, &table](bool repeated) {
        page.PrintCentredRow(table.heading);
        table.dataAlignment(page, repeated);
        page.ThinRule();
    });
    for (qint64 number = 1; !rows.atEnd(); ++number, rows.moveNext()) {
        page.BeforeDataRow();
        page.PrintRow(table.row(rows, number, dates));
    }
}

} // namespace

void PrintEventTable(ReportPage &page, const EventKind &kind)
{
    const EventTable table = tableOf(kind);
    const PrintJob &job = page.job();
    // Seven edges bound columns 0 to 5; the date column, for example, runs from 0.1 to 0.25. The
    // last edge, 1.0, has index 6, which is kLastEdge.
    page.setColumnEdges(0, {0.02, 0.1, 0.25, 0.45, 0.65, 0.9, 1.0});
    page.setAlignment(0, kLastColumn, 3);
    page.surface().setForeColor(0);
    page.BlankRow();
    page.BlankRow();

    dao::Database db(Globals::DatabasePath);
    const dao::Recordset head = logstore::OpenHeadRow(db, job.SeqNo, job.ModelName);
    if (head.atEnd())
        throw Failure(Failure::Kind::NotFound, modMain::LoadText(textid::LogNotFound));
    printHeaderBlock(page, head);
    printEvents(page, db, kind, table, head.integer(QStringLiteral("SeqNo")));
}
