/*
 * Gathers the stored events of one serial number from the database and shows them as a table in
 * time order. ReadEvents has an EventReader walk kTimeKinds, where each shown kind names the
 * method that reads its events and the column they fill; all of these append to one list through
 * add. The list is then stably sorted with comesBefore, and ShowEvents writes it to the grid.
 * ShowItemColumn and CsvText work on the grid's text, so they need a grid that ShowEvents has
 * filled.
 */
#include "logviews/TimeTable.h"

#include "core/CsvField.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/StatusCodeColor.h"
#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/NumberFormat.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/GasEventRecord.h"
#include "records/LogHeadQuery.h"
#include "records/LogStore.h"
#include "records/SnapshotRecordBase.h"
#include "records/TrendLog.h"
#include "records/clsAlarmEvent.h"
#include "records/clsHistory.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsTroubleEvent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace timetable {

namespace {

// Stands in for a missing code or value in all readers here, so a stored no-data code and an empty
// field are treated alike.
constexpr qint32 kNoData = kNoDataCode;
// Interval trends and the history tables each have their own number of gas column groups; a query
// must name no more groups than its table has.
constexpr int kIntervalEventGases = instrument::kChannels;
constexpr int kHistoryGases = schema::kGasColumnChannels;
constexpr quint32 kPowerOnGreen = wincolor::rgb(0, 255, 0);
constexpr int kSnapDigits = 15;

// The Last of an interval trend that has no end.
const QDateTime kNoEnd = wallclock::at(QDate(1900, 1, 1));

// Time order; rows of one time by Interval Trend text, greatest first, then by Power Event text.
bool comesBefore(const EventRow &a, const EventRow &b)
{
    // Rows without a readable date hold the smallest time there is and so come first.
    if (a.time != b.time)
        return a.time < b.time;
    static const QString none;
    const QString &intervalA = a.column == IntervalColumn ? a.text : none;
    const QString &intervalB = b.column == IntervalColumn ? b.text : none;
    // The operands are swapped to put the greatest text first. At one time "Start" comes before
    // "End", and both before rows of other columns, whose interval text counts as empty.
    if (intervalA != intervalB)
        return intervalB < intervalA;
    const QString &powerA = a.column == PowerColumn ? a.text : none;
    const QString &powerB = b.column == PowerColumn ? b.text : none;
    // Here the smaller text goes first, so at one time rows of other kinds precede "OFF", and
    // "OFF" precedes "ON". Rows equal up to here compare as equivalent and keep their reading
    // order.
    return powerA < powerB;
}

QString gasColumn(int gas, const char *suffix)
{
    return schema::gasColumn(gas, QLatin1String(suffix));
}

// The columns `suffixes` of gases 1 to `gases`, after `first`.
QString columnList(const QStringList &first, int gases, std::initializer_list<const char *> suffixes)
{
    // The columns are grouped by gas: "Dates" with two gases and the suffixes Name and Unit gives
    // the date, then name and unit of gas 1, then those of gas 2.
    QStringList columns = first;
    for (int gas = 1; gas <= gases; ++gas)
        for (const char *suffix : suffixes)
            columns << gasColumn(gas, suffix);
    return columns.join(QStringLiteral(", "));
}

// Snapshot values as plain numbers: up to 15 significant digits in the user's decimal symbol.
QString snapValueText(const dao::Recordset &rows, const QString &column)
{
    const QVariant stored = rows.field(column);
    bool ok = false;
    // A null, a text that is no number and an infinite or NaN value all end as kNoData, so the
    // cell shows that number rather than nothing.
    double value = stored.isNull() ? double(kNoData) : stored.toDouble(&ok);
    if (!stored.isNull() && (!ok || !std::isfinite(value)))
        value = kNoData;
    // The way through a 15-digit text drops binary rounding noise: 0.30000000000000004 becomes 0.3
    // before it is formatted.
    return numberformat::userText(QString::number(value, 'g', kSnapDigits).toDouble(), -1);
}

// Declared ahead because the readers take a TimeKind, while the table of kinds needs the complete
// EventReader to point at its methods.
struct TimeKind;

// The name and unit of a gas of an interval trend, as its header holds them.
struct IntervalGas
{
    QString name;
    QString unit;
};
using IntervalGases = std::array<IntervalGas, kIntervalEventGases>;

// Where the columns of the interval events stand in the events' record set, found once.
struct IntervalEventColumns
{
    // Takes the positions from the open record set, so they hold for that query's column list
    // only. The event rows can then be read by position without a name lookup for each field.
    explicit IntervalEventColumns(const dao::Recordset &events)
    {
        const logstore::HeadRow row(events);
        relNo = row.position(QStringLiteral("RelNo"));
        date = row.position(QStringLiteral("Datetimes"));
        // Gases count from 1 in column names and from 0 in the arrays. The member needs this->
        // because the parameter has the same name.
        for (int gas = 1; gas <= kIntervalEventGases; ++gas)
            this->events[std::size_t(gas - 1)] = row.position(schema::gasColumn(gas, QStringLiteral("Event")));
    }
    int relNo;
    int date;
    std::array<int, kIntervalEventGases> events{};
};

// Reads the sources of one serial number, in their order, into rows.
class EventReader
{
public:
    // Keeps a reference to the database, which must outlive the reader.
    EventReader(dao::Database &db, const QString &serialNo, std::function<void()> between)
        : m_db(db), m_serialNo(serialNo), m_between(std::move(between))
    {}

    std::vector<EventRow> read();

    // The readers of the kinds' events, each into the column of the kind's row.
    void readPowerEvents(const TimeKind &kind);
    void readSettingEvents(const TimeKind &kind);
    void readTroubleEvents(const TimeKind &kind);
    void readAlarmEvents(const TimeKind &kind);
    void readIntervalTrends(const TimeKind &kind);
    void readAlarmTrends(const TimeKind &kind);
    void readCalibrations(const TimeKind &kind);
    void readBumpTests(const TimeKind &kind);
    void readSnapshots(const TimeKind &kind);

private:
    // Appends one row and returns it so that the caller can set its colour or powerOn. The
    // reference holds only until the next add, which may move the rows. The between step runs
    // first, once for each row.
    EventRow &add(const QDateTime &date, Column column, const QString &text)
    {
        if (m_between)
            m_between();
        EventRow row;
        row.date = date;
        // Without a valid date the time keeps its default, the smallest value, which sorts the row
        // to the top.
        if (date.isValid())
            row.time = date.toMSecsSinceEpoch();
        row.column = column;
        row.text = text;
        m_rows.push_back(std::move(row));
        return m_rows.back();
    }

    // The Log_Head rows of the serial number and `types`, by SeqNo.
    dao::Recordset headers(LogType types, const QString &columns, logstore::Rows rows = logstore::Rows::All)
    {
        return loghead::OpenHeadsOfSerial(m_db, m_serialNo, types, columns, rows);
    }

    // The SeqNo of the first header of `types`; none when the serial number has none.
    std::optional<qint64> firstHeader(LogType types)
    {
        // Only the first header is fetched, as the readers that use this take all their detail
        // rows from that one header.
        const dao::Recordset head = headers(types, QStringLiteral("SeqNo"), logstore::Rows::FirstOnly);
        if (head.atEnd())
            return std::nullopt;
        return head.integer(QStringLiteral("SeqNo"));
    }

    // The detail rows of a header, by date and, within a date, by SeqNo.
    dao::Recordset details(const QString &table, const QString &columns, qint64 relNo)
    {
        return logstore::OpenDetailRowsByDate(m_db, table, columns, relNo, QStringLiteral("Dates"));
    }

    // The detail rows of every header of `types`, with their RelNo, in one read: by header, each
    // header's as `details` orders them.
    dao::Recordset detailsOfHeaders(LogType types, const QString &table, const QString &columns,
                                    const QString &dateColumn, logstore::Rows rows = logstore::Rows::All)
    {
        return loghead::OpenDetailRowsOfSerial(m_db, m_serialNo, types, table, columns, dateColumn, rows);
    }

    void readGasEvents(const TimeKind &kind, const QString &table, bool bodyForGas15);
    // The events of the interval trend `seqNo`, whose gases are `gases`, among `events`, from where
    // they stand: the rows of earlier trends are passed over, and the trend's own read.
    void readIntervalEvents(const IntervalGases &gases, qint64 seqNo, dao::Recordset &events,
                            const IntervalEventColumns &columns, Column column);
    void readTests(const TimeKind &kind, const QString &table);

    dao::Database &m_db;
    QString m_serialNo;
    std::function<void()> m_between; // a Stepper's copies share its step
    std::vector<EventRow> m_rows;
};

// What the Time page shows of each stored kind, in the order it reads them (rows of one time keep
// that order): the column its events fill and their reader; a kind it does not show has neither.
struct TimeKind
{
    // Used by the static_assert below to check that the table covers the stored kinds.
    LogType type;
    Column column = NoColumn;
    // A pointer to member, so read() can call the reader on itself.
    void (EventReader::*read)(const TimeKind &kind) = nullptr;
};

// The order decides between rows of one time that comesBefore finds equal: a setting change stands
// above a trouble event of the same moment. Kinds the page does not show are still listed, so that
// a newly stored kind stops the build until someone decides about it here.
constexpr TimeKind kTimeKinds[] = {
    {.type = LogType::PowerEvents, .column = PowerColumn, .read = &EventReader::readPowerEvents},
    {.type = LogType::SettingChanges, .column = SettingColumn, .read = &EventReader::readSettingEvents},
    {.type = LogType::TroubleEvents, .column = TroubleColumn, .read = &EventReader::readTroubleEvents},
    {.type = LogType::IntervalTrend, .column = IntervalColumn, .read = &EventReader::readIntervalTrends},
    {.type = LogType::AlarmEvents, .column = AlarmEventColumn, .read = &EventReader::readAlarmEvents},
    {.type = LogType::AlarmTrend, .column = AlarmTrendColumn, .read = &EventReader::readAlarmTrends},
    {.type = LogType::CalibrationHistory, .column = CalibrationColumn, .read = &EventReader::readCalibrations},
    {.type = LogType::BumpTest, .column = BumpTestColumn, .read = &EventReader::readBumpTests},
    {.type = LogType::SnapLog, .column = SnapColumn, .read = &EventReader::readSnapshots},
    {.type = LogType::BarHole},
    {.type = LogType::BenzeneSelect},
    {.type = LogType::LeakCheck},
    {.type = LogType::SensorChangeHistory},
};
static_assert(logtype::OneRowPerKind(kTimeKinds, logtype::kStored), "every stored kind needs its Time page row, once");

// A kind the page shows has both its column and its reader; one it does not show has neither.
constexpr bool rowsWhole()
{
    // The two tests differ exactly when one of column and reader is given without the other.
    for (const TimeKind &kind : kTimeKinds)
        if ((kind.column == NoColumn) != (kind.read == nullptr))
            return false;
    return true;
}
static_assert(rowsWhole(), "a Time page row names its column and its reader, or neither");

// Runs the readers in table order and passes over kinds without one. The rows are moved out at the
// end, so a reader object serves for one call.
std::vector<EventRow> EventReader::read()
{
    for (const TimeKind &kind : kTimeKinds)
        if (kind.read)
            (this->*kind.read)(kind);
    return std::move(m_rows);
}

// Takes the rows of the first power event header; without a header the column stays empty.
void EventReader::readPowerEvents(const TimeKind &kind)
{
    const std::optional<qint64> head = firstHeader(kind.type);
    if (!head)
        return;
    for (dao::Recordset rows = details(QStringLiteral("Power_Event"), QStringLiteral("Dates, Power_Type"), *head);
         !rows.atEnd(); rows.moveNext()) {
        const logstore::HeadRow row(rows);
        // The fallback is false, so a row without a usable Power_Type is listed as "OFF".
        const bool on = row.flag(QStringLiteral("Power_Type"), false);
        // The flag makes writeRows paint the whole row, so no cell colour is set here.
        add(row.date(QStringLiteral("Dates"), {}), kind.column, on ? QStringLiteral("ON") : QStringLiteral("OFF"))
            .powerOn = on;
    }
}

// The table only tells that something changed and when, so the date is the single column fetched
// and the text is fixed.
void EventReader::readSettingEvents(const TimeKind &kind)
{
    const std::optional<qint64> head = firstHeader(kind.type);
    if (!head)
        return;
    for (dao::Recordset rows = details(QStringLiteral("Setting_Event"), QStringLiteral("ChangeDate"), *head);
         !rows.atEnd(); rows.moveNext())
        add(logstore::HeadRow(rows).date(QStringLiteral("ChangeDate"), {}), kind.column, QStringLiteral("Change"));
}

// Shared by trouble and alarm events, whose tables have the same columns. The text is the gas
// name, a space and the name of the event code, and the code also gives the cell colour, with 0
// for none.
void EventReader::readGasEvents(const TimeKind &kind, const QString &table, bool bodyForGas15)
{
    const std::optional<qint64> head = firstHeader(kind.type);
    if (!head)
        return;
    for (dao::Recordset rows = details(table, QStringLiteral("GasNo, GasName, Alarm_Type, Dates"), *head);
         !rows.atEnd(); rows.moveNext()) {
        const logstore::HeadRow row(rows);
        const qint32 code = row.int32(QStringLiteral("Alarm_Type"), kNoData);
        const qint16 gasNo = row.int16(QStringLiteral("GasNo"), qint16(kNoData));
        // For trouble events this gas number means the instrument body, so "Body" replaces the
        // stored gas name. Alarm events pass false and keep the stored name.
        const bool body = bodyForGas15 && gasNo == GasEventRecord::kBodyGasNo;
        const QString gas = body ? QStringLiteral("Body") : row.text(QStringLiteral("GasName"), QString());
        add(row.date(QStringLiteral("Dates"), {}), kind.column, gas + QLatin1Char(' ') + modGasCommon::EventName(code))
            .colour = StatusCodeColor(code, 0);
    }
}

void EventReader::readTroubleEvents(const TimeKind &kind)
{
    readGasEvents(kind, QStringLiteral("Trouble_Event"), true);
}
void EventReader::readAlarmEvents(const TimeKind &kind)
{
    readGasEvents(kind, QStringLiteral("Alarm_Event"), false);
}

// Walks two record sets side by side: the trend headers by SeqNo and the events of all trends by
// RelNo. Each header adds its "Start", its "End" if it has one, and then its events. Both sets
// must be in ascending header order, because the events are only ever moved forward.
void EventReader::readIntervalTrends(const TimeKind &kind)
{
    const QString columns = columnList({QStringLiteral("SeqNo"), QStringLiteral("Dates"), QStringLiteral("Last")},
                                       kIntervalEventGases, {"Name", "Unit"});
    // One query fetches the events of all trends, instead of one query for each header.
    dao::Recordset events = detailsOfHeaders(kind.type, QStringLiteral("Interval_Event"),
                                             columnList({QStringLiteral("Datetimes")}, kIntervalEventGases, {"Event"}),
                                             QStringLiteral("Datetimes"));
    const IntervalEventColumns eventColumns(events);
    dao::Recordset heads = headers(kind.type, columns);
    // Made once and used for all headers; it reads whichever row heads stands on.
    const logstore::HeadRow head(heads);
    const int seqNo = head.position(QStringLiteral("SeqNo"));
    const int dates = head.position(QStringLiteral("Dates"));
    const int last = head.position(QStringLiteral("Last"));
    std::array<int, kIntervalEventGases> names{};
    std::array<int, kIntervalEventGases> units{};
    for (int gas = 1; gas <= kIntervalEventGases; ++gas) {
        names[std::size_t(gas - 1)] = head.position(gasColumn(gas, "Name"));
        units[std::size_t(gas - 1)] = head.position(gasColumn(gas, "Unit"));
    }
    for (; !heads.atEnd(); heads.moveNext()) {
        add(head.date(dates, {}), kind.column, QStringLiteral("Start"));
        // kNoEnd is also the fallback, so a missing Last and a stored 1 January 1900 both mean
        // that the trend gets no "End" row.
        const QDateTime end = head.date(last, kNoEnd);
        if (end != kNoEnd)
            add(end, kind.column, QStringLiteral("End"));
        // Names and units belong to the header, so they are collected anew for each trend; the
        // event rows hold codes only.
        IntervalGases gases;
        for (std::size_t k = 0; k < gases.size(); ++k)
            gases[k] = {head.text(names[k], QString()), head.text(units[k], QString())};
        readIntervalEvents(gases, heads.field(seqNo).toLongLong(), events, eventColumns, kind.column);
    }
}

// Leaves events on the first row of a later trend, or at the end, ready for the next call. With
// trends 3 and 7 and event rows of 3, 3, 5 and 7, the first call reads two rows, and the second
// passes over 5 and reads one.
void EventReader::readIntervalEvents(const IntervalGases &gases, qint64 seqNo, dao::Recordset &events,
                                     const IntervalEventColumns &columns, Column column)
{
    const logstore::HeadRow row(events);
    const auto relNo = [&events, &columns] { return events.field(columns.relNo).toLongLong(); };
    // Stops at an equal or greater number, so a trend without events consumes nothing that belongs
    // to a later one.
    while (!events.atEnd() && relNo() < seqNo)
        events.moveNext();
    for (; !events.atEnd() && relNo() == seqNo; events.moveNext()) {
        QString text;
        quint32 colour = 0;
        for (std::size_t k = 0; k < gases.size(); ++k) {
            const qint32 code = row.int32(columns.events[k], kNoData);
            const IntervalGas &gas = gases[k];
            // A gas without a code or with a blank name adds nothing, not even when its code is an
            // instrument event.
            if (code == kNoData || gas.name.trimmed().isEmpty())
                continue;
            if (!text.isEmpty())
                text += QLatin1Char(';');
            text += gas.name + QLatin1Char('(') + gas.unit + QStringLiteral(") ") + modGasCommon::EventName(code);
            // The colour reached so far is handed on from gas to gas, because the cell has one
            // colour for all of them.
            colour = StatusCodeColor(code, colour);
            // An event of the whole instrument replaces the texts of the gases before it and ends
            // the loop, so its name appears once and without a gas name.
            if (IsInstrumentEventCode(code)) {
                text = modGasCommon::EventName(code);
                break;
            }
        }
        // The row is added even when no gas gave a text; it then shows its date and an empty cell.
        add(row.date(columns.date, {}), column, text).colour = colour;
    }
}

// The header alone is enough: each alarm trend gives one row with the header's date, and its
// details are not opened.
void EventReader::readAlarmTrends(const TimeKind &kind)
{
    for (dao::Recordset heads = headers(kind.type, QStringLiteral("Dates")); !heads.atEnd(); heads.moveNext())
        add(logstore::HeadRow(heads).date(QStringLiteral("Dates"), {}), kind.column, QStringLiteral("Trend"));
}

void EventReader::readCalibrations(const TimeKind &kind)
{
    readTests(kind, QStringLiteral("cHistory"));
}
void EventReader::readBumpTests(const TimeKind &kind)
{
    readTests(kind, QStringLiteral("Bump"));
}

// Calibrations and bump tests: the gases with a first result, as "name(unit)".
void EventReader::readTests(const TimeKind &kind, const QString &table)
{
    // Like the event kinds, tests hang on a single header, and each of its detail rows becomes one
    // table row.
    const std::optional<qint64> head = firstHeader(kind.type);
    if (!head)
        return;
    const QString columns = columnList({QStringLiteral("Dates")}, kHistoryGases, {"Name", "Unit", "Before"});
    for (dao::Recordset rows = details(table, columns, *head); !rows.atEnd(); rows.moveNext()) {
        const logstore::HeadRow row(rows);
        QStringList gases;
        for (int gas = 1; gas <= kHistoryGases; ++gas) {
            // The fallback and the comparison use the same float, so the exact test is reliable:
            // an empty field and a stored no-data value both mean that the gas has no result.
            if (row.single(gasColumn(gas, "Before"), float(kNoData)) == float(kNoData))
                continue;
            gases << row.text(gasColumn(gas, "Name"), QString()) + QLatin1Char('(')
                         + row.text(gasColumn(gas, "Unit"), QString()) + QLatin1Char(')');
        }
        // A test in which no gas has a result still gets its row, with an empty text.
        add(row.date(QStringLiteral("Dates"), {}), kind.column, gases.join(QLatin1Char(';')));
    }
}

// The first snapshot of every snap log, in the order of the logs: its enabled gases as
// "name(value unit)". A snap log without a snapshot adds nothing.
void EventReader::readSnapshots(const TimeKind &kind)
{
    const QString columns = columnList({QStringLiteral("Dates")}, kHistoryGases, {"Name", "Unit", "Enable", "val"});
    // FirstOnly limits the query to one snapshot for each log, so every row met here is a log of
    // its own.
    for (dao::Recordset rows = detailsOfHeaders(kind.type, QStringLiteral("SnapShot"), columns, QStringLiteral("Dates"),
                                                logstore::Rows::FirstOnly);
         !rows.atEnd(); rows.moveNext()) {
        const logstore::HeadRow row(rows);
        QStringList gases;
        for (int gas = 1; gas <= kHistoryGases; ++gas) {
            if (!row.flag(gasColumn(gas, "Enable"), false))
                continue;
            // The unit follows the value directly: O2 with 20.9 and the unit % gives "O2(20.9%)"
            // where the decimal symbol is a point.
            gases << row.text(gasColumn(gas, "Name"), QString()) + QLatin1Char('(')
                         + snapValueText(rows, gasColumn(gas, "val")) + row.text(gasColumn(gas, "Unit"), QString())
                         + QLatin1Char(')');
        }
        add(row.date(QStringLiteral("Dates"), {}), kind.column, gases.join(QLatin1Char(';')));
    }
}

// 0 means no colour and leaves the cell's background as it was.
void colourCell(FlexGrid &grid, int row, int col, quint32 colour)
{
    if (colour > 0)
        grid.setCellBackColor(row, col, wincolor::toQColor(colour));
}

// Sizes the grid for all events at once and keeps row 0, the heading, so event k goes to row k +
// 1.
void writeRows(FlexGrid &grid, const std::vector<EventRow> &rows, const std::function<void()> &between)
{
    grid.setRows(int(rows.size()) + 1);
    const userlocale::GeneralDateFormat dates;
    const QColor green = wincolor::toQColor(kPowerOnGreen);
    for (int k = 0; k < int(rows.size()); ++k) {
        if (between)
            between();
        const EventRow &event = rows[std::size_t(k)];
        const int row = k + 1;
        // NoColumn is the running number column here; in kTimeKinds the same value marks a kind
        // without a column.
        grid.setTextMatrix(row, NoColumn, QString::number(row));
        // An event without a readable date leaves this cell empty.
        if (event.date.isValid())
            grid.setTextMatrix(row, DateTimeColumn, dates.text(event.date));
        grid.setTextMatrix(row, event.column, event.text);
        if (event.powerOn) {
            for (int col = DateTimeColumn; col < ColumnCount; ++col)
                grid.setCellBackColor(row, col, green);
        }
        // Comes after the green of a power-on row, so a colour of the event's own would win in its
        // cell.
        colourCell(grid, row, event.column, event.colour);
    }
}

} // namespace

// The order must follow the Column enum, as a column number is used as the index into this list.
// ShowItemColumn also finds columns by these texts, so they have to differ from each other.
const QStringList &Headings()
{
    static const QStringList headings{QStringLiteral("No"),
                                      QStringLiteral("Date Time"),
                                      QStringLiteral("Power Event"),
                                      QStringLiteral("Trouble Event"),
                                      QStringLiteral("Interval Trend"),
                                      QStringLiteral("Alarm Event"),
                                      QStringLiteral("Alarm Trend"),
                                      QStringLiteral("Calibration"),
                                      QStringLiteral("Bump Test"),
                                      QStringLiteral("Setting Event"),
                                      QStringLiteral("Snap")};
    return headings;
}

// readIntervalEvents uses this to decide whether a code speaks for the whole row or for one gas.
bool IsInstrumentEventCode(qint32 code)
{
    switch (code) {
    case -182:
    case -181:
    case -180:
    case -172:
    case -171:
    case -170:
    case -109:
    case -108: return true;
    // Both ends belong to the range: -168 and -150 are accepted, -169 and -149 are not.
    default: return code >= -168 && code <= -150;
    }
}

// Opens the database for this call only.
QStringList SerialNumbers()
{
    dao::Database db(Globals::DatabasePath);
    return loghead::StoredSerialNumbers(db);
}

// Opens its own database object, which lives until the rows are read and sorted. The between step
// runs while rows are added, not during the sort.
std::vector<EventRow> ReadEvents(const QString &serialNo, const std::function<void()> &between)
{
    dao::Database db(Globals::DatabasePath);
    std::vector<EventRow> rows = EventReader(db, serialNo, between).read();
    // The sort must be stable, or rows that comesBefore finds equal would lose the order of
    // kTimeKinds.
    std::stable_sort(rows.begin(), rows.end(), comesBefore);
    return rows;
}

// The grid is cut down to the heading row first, and writeRows then enlarges it. With no events
// the heading stays alone.
void ShowEvents(FlexGrid &grid, const std::vector<EventRow> &events, const std::function<void()> &between)
{
    grid.ClearAll();
    grid.setCols(ColumnCount);
    grid.setRows(1);
    SetGridRow(grid, 0, 0, false, QVariantList(Headings().cbegin(), Headings().cend()));
    writeRows(grid, events, between);
    // Has to follow the writing, since the widths come from the texts in the cells.
    grid.AutoSize(NoColumn, BumpTestColumn);
}

// Maps the check box to a column and then looks for that column by its heading, not by its number,
// so a grid holding some other table is not touched.
void ShowItemColumn(FlexGrid &grid, int item, bool shown)
{
    // The index is the check box number, whose order differs from the grid's: item 0 is the
    // setting column, which is column 9 of the grid.
    static const Column kItemColumns[] = {SettingColumn,     PowerColumn,      TroubleColumn,
                                          IntervalColumn,    AlarmEventColumn, AlarmTrendColumn,
                                          CalibrationColumn, BumpTestColumn,   SnapColumn};
    // An item outside 0 to 8 is ignored.
    if (item < 0 || item >= int(std::size(kItemColumns)))
        return;
    const QString &heading = Headings().at(kItemColumns[item]);
    // The search starts after the number and date columns, so these two cannot be hidden from
    // here.
    for (int col = PowerColumn; col < grid.Cols(); ++col) {
        if (grid.TextMatrix(0, col) == heading) {
            grid.setColHidden(col, !shown);
            return;
        }
    }
}

// Takes the texts as the grid shows them, including the row numbers and the dates in the user's
// format.
QString CsvText(const FlexGrid &grid)
{
    // The separator is a comma whatever the user's locale is. CsvField gets it too, so that a
    // field such as "O2(20,9%)" is quoted and stays one field.
    const QString separator = QStringLiteral(",");
    QString text;
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            if (col > 0)
                text += separator;
            text += CsvField(grid.TextMatrix(row, col), separator);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace timetable
