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

#include <QList>

#include <functional>
#include <utility>

namespace {

constexpr int kLastColumn = ReportPage::kColumns - 1;
constexpr int kLastEdge = 6; // the edge the widened columns take their room from

// How one kind's table is read and laid out.
struct EventTable
{
    QString table;
    QVariantList heading;
    // The columns widened to their widest text when needed (a long row number, date or name),
    // from left to right.
    QList<int> fitted;
    // The alignment of the data lines and their headings; `repeated` for a later page.
    std::function<void(ReportPage &, bool repeated)> dataAlignment;
    std::function<QVariantList(const dao::Recordset &, qint64 number, const userlocale::GeneralDateFormat &)> row;
};

QString dateText(const dao::Recordset &rows, const userlocale::GeneralDateFormat &dates)
{
    return dates.text(rows.date(QStringLiteral("Dates")));
}

QString eventName(const dao::Recordset &rows)
{
    const QVariant code = rows.field(QStringLiteral("Alarm_Type"));
    return code.isNull() ? QString() : modGasCommon::EventName(qint32(code.toLongLong()));
}

QString powerText(const dao::Recordset &rows)
{
    const QVariant on = rows.field(QStringLiteral("Power_Type"));
    return !on.isNull() && on.toLongLong() != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Alarm events, or with `trouble` trouble events.
EventTable gasEvents(bool trouble)
{
    const QString gasHeading = trouble ? QStringLiteral("Gas/Body") : QStringLiteral("Gas");
    return {trouble ? QStringLiteral("Trouble_Event") : QStringLiteral("Alarm_Event"),
            {modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading), gasHeading,
             QStringLiteral("Event")},
            {0, 1, 2},
            [](ReportPage &page, bool repeated) {
                page.setAlignment(0, kLastColumn, 0);
                page.setAlignment(0, 0, 1);
                // The gas column stands centred on the pages after the first.
                if (repeated)
                    page.setAlignment(2, 2, 1);
            },
            [](const dao::Recordset &rows, qint64 number, const userlocale::GeneralDateFormat &dates) {
                return QVariantList{number, dateText(rows, dates), rows.field(QStringLiteral("GasName")), eventName(rows)};
            }};
}

EventTable powerEvents()
{
    return {
        QStringLiteral("Power_Event"),
        {modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading), QStringLiteral("Power")},
        {0, 1},
        [](ReportPage &page, bool) {
            page.setAlignment(0, 0, 1);
            page.setAlignment(1, 2, 0);
        },
        [](const dao::Recordset &rows, qint64 number, const userlocale::GeneralDateFormat &dates) {
            return QVariantList{number, dateText(rows, dates), powerText(rows)};
        }};
}

EventTable sensorHistory()
{
    return {QStringLiteral("SensorHistory"),
            {modMain::LoadText(textid::NumberHeading), modMain::LoadText(textid::DateTimeHeading),
             QStringLiteral("SensorNO"), QStringLiteral("Gas"), QStringLiteral("FullScale")},
            {0, 1, 2, 3},
            [](ReportPage &page, bool) {
                page.setAlignment(0, kLastColumn, 0);
                page.setAlignment(0, 0, 1);
                page.setAlignment(4, 4, 1);
            },
            [](const dao::Recordset &rows, qint64 number, const userlocale::GeneralDateFormat &dates) {
                return QVariantList{number, dateText(rows, dates), rows.field(QStringLiteral("SensorNo")),
                                    rows.field(QStringLiteral("gasName")), rows.field(QStringLiteral("FullScale"))};
            }};
}

void printHeaderBlock(ReportPage &page, const dao::Recordset &head)
{
    const userlocale::GeneralDateFormat dates;
    // The headings stand over the labels and values they head.
    page.setAlignment(0, 2, 0);
    page.PrintRow({modMain::LoadText(textid::PropertyHeading), QString(), modMain::LoadText(textid::ValueHeading)});
    page.ThinRule();
    page.BlankRow();
    page.PrintRow({modMain::LoadText(textid::SerialNo), QString(), head.field(QStringLiteral("SerialNo"))});
    page.PrintRow({modMain::LoadText(textid::StationId), QString(), head.field(QStringLiteral("StationID"))});
    page.PrintRow({modMain::LoadText(textid::UserId), QString(), head.field(QStringLiteral("UserID"))});
    page.PrintRow({modMain::LoadText(textid::LastDownload), QString(), dateText(head, dates)});
    page.BlankRow();
    page.BlankRow();
}

// Newest first; rows of the same moment in the reverse of their stored order.
QString eventsStatement(dao::Database &db, const QString &table)
{
    const bool keyed = db.columnNames(table).contains(QStringLiteral("SeqNo"), Qt::CaseInsensitive);
    return QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC%2")
        .arg(table, keyed ? QStringLiteral(", SeqNo DESC") : QString());
}

// Widens the table's columns to their widest texts, headings included, where they need it. The
// rows are at their first again afterwards.
void fitColumns(ReportPage &page, const EventTable &table, dao::Recordset &rows,
                const userlocale::GeneralDateFormat &dates)
{
    ReportPage::WidestTexts widest(page, table.fitted);
    widest.offer([&](int col) { return ReportPage::CellText(table.heading.value(col)); });
    for (qint64 number = 1; !rows.atEnd(); ++number, rows.moveNext()) {
        const QVariantList cells = table.row(rows, number, dates);
        widest.offer([&](int col) { return ReportPage::CellText(cells.value(col)); });
    }
    rows.moveFirst();
    page.fitColumns(widest.texts(), kLastEdge);
}

void printEvents(ReportPage &page, dao::Database &db, const EventTable &table, qint64 logNo)
{
    // The program never creates the sensor-history table; a database may hold one.
    if (!db.tableExists(table.table))
        return;
    dao::Recordset rows = db.openRecordset(eventsStatement(db, table.table), {logNo});
    if (rows.atEnd())
        return;
    const userlocale::GeneralDateFormat dates;
    fitColumns(page, table, rows, dates);
    page.StartTable([&page, &table](bool repeated) {
        table.dataAlignment(page, repeated);
        page.PrintRow(table.heading);
        page.ThinRule();
    });
    for (qint64 number = 1; !rows.atEnd(); ++number, rows.moveNext()) {
        page.BeforeDataRow();
        page.PrintRow(table.row(rows, number, dates));
    }
}

void printEventTable(ReportPage &page, const EventTable &table)
{
    const PrintJob &job = page.job();
    page.setColumnEdges(0, {0.02, 0.1, 0.25, 0.45, 0.65, 0.9, 1.0});
    page.setAlignment(0, kLastColumn, 3);
    page.surface().setForeColor(0);
    page.BlankRow();
    page.BlankRow();

    dao::Database db(Globals::DatabasePath);
    const dao::Recordset head = db.openRecordset(QStringLiteral("SELECT * FROM Log_Head WHERE SeqNo = ? AND Model = ?"),
                                                 {job.SeqNo, job.ModelName});
    if (head.atEnd())
        throw Failure(Failure::Kind::NotFound, modMain::LoadText(textid::LogNotFound));
    printHeaderBlock(page, head);
    printEvents(page, db, table, head.integer(QStringLiteral("SeqNo")));
}

} // namespace

void PrintAlarmEventTable(ReportPage &page)
{
    printEventTable(page, gasEvents(false));
}

void PrintTroubleEventTable(ReportPage &page)
{
    printEventTable(page, gasEvents(true));
}

void PrintPowerEventTable(ReportPage &page)
{
    printEventTable(page, powerEvents());
}

void PrintSensorHistoryTable(ReportPage &page)
{
    printEventTable(page, sensorHistory());
}
