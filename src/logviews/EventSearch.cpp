/*
 * Leads from an event picked in a trend to the alarm trend recorded around it. A flag or table
 * cell is first tested for being such an event, the time is then taken from the table row, and the
 * database is searched for the log nearest to that time. CertificateRowAt stands apart from this
 * path and works on a calibration table whose entries take three rows each.
 */
#include "logviews/EventSearch.h"

#include "core/Globals.h"
#include "platform/FlexGrid.h"
#include "platform/dao.h"
#include "records/LogHeadQuery.h"
#include "records/TrendLog.h"

#include <QStringList>

namespace eventsearch {

namespace {

constexpr qint64 kNearerThan = 600; // seconds: a trend this far from the event is never chosen
constexpr int kFirstGasColumn = 3;
constexpr int kLastGasColumn = 8;
const QString kNoReading = QStringLiteral("-----");

bool isDataCell(const FlexGrid &grid, int row, int col)
{
    return row >= 1 && col >= 1 && row < grid.Rows() && col < grid.Cols();
}

} // namespace

bool StartsSearchInGraph(const QString &flag)
{
    static const QStringList flags{QStringLiteral("WARNING"), QStringLiteral("ALARM"), QStringLiteral("OVER"),
                                   QStringLiteral("DOWN"), QStringLiteral("PANIC")};
    return flags.contains(flag);
}

bool StartsSearchInTable(const FlexGrid &grid, int row, int col)
{
    // Only the first four characters are compared, so "ALARM" matches as "ALAR"; case counts.
    static const QStringList starts{QStringLiteral("WARN"), QStringLiteral("ALAR"), QStringLiteral("OVER"),
                                    QStringLiteral("DOWN"), QStringLiteral("PANI")};
    // The bounds are tested first, so that colour and text are asked only of a cell inside the
    // grid.
    return isDataCell(grid, row, col) && grid.CellBackColor(row, col).isValid()
           && starts.contains(grid.TextMatrix(row, col).left(4));
}

std::optional<QDateTime> PickedTableEvent(const FlexGrid &grid, int row, int col)
{
    if (!StartsSearchInTable(grid, row, col))
        return std::nullopt;
    const QVariant date = grid.RowData(row);
    if (!date.canConvert<QDateTime>() || !date.toDateTime().isValid())
        return std::nullopt;
    return date.toDateTime();
}

qint32 FindLinkedTrend(qint32 seqNo, const QString &serialNo, const QDateTime &eventDate, const QString &model)
{
    loghead::Filter filter;
    filter.types = {LogType::AlarmTrend};
    filter.serialNo = serialNo;
    filter.seqNoOtherThan = seqNo;
    // Both offsets are added to the event's time, so a window that opens before the event takes a
    // negative TrendSearchBefore.
    filter.datesFrom = eventDate.addSecs(Globals::TrendSearchBefore);
    filter.datesTo = eventDate.addSecs(Globals::TrendSearchAfter);
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = loghead::OpenLogHead(db, model, filter, loghead::Order::Dates,
                                               {QStringLiteral("SeqNo"), QStringLiteral("Dates")});
    qint32 found = -1;
    qint64 nearest = kNearerThan;
    for (; !rows.atEnd(); rows.moveNext()) {
        const qint64 distance = qAbs(eventDate.secsTo(rows.date(QStringLiteral("Dates"))));
        // Starting from 600, the strict comparison accepts 599 s and refuses 600 s. Rows come in
        // date order, so of two trends 120 s before and 120 s after the event the earlier one
        // stays.
        if (distance < nearest) {
            nearest = distance;
            found = rows.int32(QStringLiteral("SeqNo"));
        }
    }
    return found;
}

std::optional<int> CertificateRowAt(const FlexGrid &grid, int row, int col)
{
    if (row < 1 || col < 1)
        return std::nullopt;
    // Rows 1, 2 and 3 all give 2, and rows 4, 5 and 6 give 5: the first row of an entry steps
    // down, the third steps up.
    const int before = row % 3 == 0 ? row - 1 : row % 3 == 1 ? row + 1 : row;
    for (int c = kFirstGasColumn; c <= kLastGasColumn; ++c) {
        // The row below Before holds the readings after calibration; a single gas column that
        // lacks one there rules out the whole entry.
        if (grid.TextMatrix(before, c) != kNoReading && grid.TextMatrix(before + 1, c) == kNoReading)
            return std::nullopt;
    }
    return before;
}

} // namespace eventsearch
