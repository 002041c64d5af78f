/*
 * Writes logs as a Log_Head row with its detail rows and reads them back through small query
 * helpers and a tolerant row reader. On the way in, the first row of a table fixes its column list
 * and its INSERT text, and later rows must name the same columns in the same order. StoreLog ties
 * head and details together by putting the head's SeqNo into each detail's RelNo, within one
 * transaction. On the way out, HeadRow treats a missing column like a Null one and falls back on
 * the caller's value.
 */
#include "records/LogStore.h"

#include "platform/Failure.h"
#include "platform/oledate.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace logstore {

// The milliseconds are cut off, not rounded: 12:00:05.750 becomes 12:00:05.000.
QDateTime WallClockNow()
{
    const QDateTime now = oledate::wallClockNow();
    return now.addMSecs(-now.time().msec());
}

InsertColumns::InsertColumns(QString table, int keys) : m_table(std::move(table)), m_keys(keys)
{}

// `columns` counts on the first call only; afterwards the stored text is returned whatever is
// passed. One key gives SeqNo, two give SeqNo and RelNo, and `m_keys` may not exceed those two.
const dao::StatementText &InsertColumns::statement(const QStringList &columns)
{
    if (!m_statement) {
        static const QString keyColumns[] = {QStringLiteral("SeqNo"), QStringLiteral("RelNo")};
        m_columns = columns;
        m_statement.emplace(InsertStatement(m_table, QStringList(keyColumns, keyColumns + m_keys) + columns));
    }
    return *m_statement;
}

RowValues::RowValues(InsertColumns &columns) : m_columns(columns)
{
    m_row.reserve(columns.keys() + columns.columns().size());
    clear();
}

void RowValues::clear()
{
    m_row.clear();
    m_names.clear();
    // They come first in the row, matching the key columns at the head of the statement, so insert
    // can fill them by position.
    m_added = 0;
    // The key slots, set by insert.
    for (int key = 0; key < m_columns.keys(); ++key)
        m_row.add(QVariant());
}

void RowValues::place(const QString &column)
{
    const QStringList &known = m_columns.columns();
    // No list is known before the first insert, so the names are collected for it.
    if (known.isEmpty()) {
        // Values are bound by position, so a column out of turn would land in its neighbour's
        // place; hence the check below. It compares the data pointers first, which settles a
        // shared literal without comparing its text.
        m_names << column;
    } else if (m_added >= known.size()
               || (known.at(m_added).constData() != column.constData() && known.at(m_added) != column)) {
        throw Failure(Failure::Kind::Invalid, QStringLiteral("The column %1 of %2 is out of place (%3 stands there)")
                                                  .arg(column, m_columns.table(), known.value(m_added)));
    }
    ++m_added;
}

void RowValues::insert(dao::Database &db, std::initializer_list<qint64> keys)
{
    // A first row cannot be incomplete, as it defines the list. A later row that stopped early
    // passed every check in place, so its count is tested here.
    const bool incomplete = !m_columns.columns().isEmpty() && m_added != m_columns.columns().size();
    if (incomplete || qsizetype(keys.size()) != m_columns.keys())
        throw Failure(
            Failure::Kind::Invalid,
            QStringLiteral("A row of %1 without the columns of the rows stored before it").arg(m_columns.table()));
    qsizetype at = 0;
    for (const qint64 key : keys)
        m_row.set(at++, key);
    db.prepare(m_columns.statement(m_names)).run(m_row);
}

// Table T with columns A and B gives "INSERT INTO T (A,B) VALUES (?,?)". The names go in as they
// stand, unquoted; only the values are bound.
QString InsertStatement(const QString &table, const QStringList &columns)
{
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
                  + QStringLiteral(") VALUES (");
    sql.reserve(sql.size() + 2 * columns.size() + 1);
    for (qsizetype i = 0; i < columns.size(); ++i)
        sql += i == 0 ? QLatin1String("?") : QLatin1String(",?");
    sql += QLatin1Char(')');
    return sql;
}

// With head number 41, a detail table whose next number is 100 and a count of 3, the keys written
// are (100,41), (101,41) and (102,41). A throw on the way skips the commit, so head and details
// stand or fall together.
qint64 StoreLog(dao::Database &db, RowValues &head, const QList<DetailRows> &details)
{
    dao::Transaction transaction(db);
    const qint64 headSeqNo = db.nextSeqNo(QStringLiteral("Log_Head"));
    head.insert(db, {headSeqNo});
    for (const DetailRows &detail : details) {
        if (detail.count <= 0)
            continue;
        // Drawn once per entry and then counted up, which holds as long as nothing else inserts
        // into the table meanwhile. An entry that names the same table again draws its number
        // after these rows are in.
        qint64 seqNo = db.nextSeqNo(detail.columns.table());
        RowValues row(detail.columns);
        for (qint64 i = 0; i < detail.count; ++i) {
            row.clear();
            detail.fill(i, row);
            row.insert(db, {seqNo++, headSeqNo});
        }
    }
    transaction.commit();
    return headSeqNo;
}

namespace {

// "column = ? AND ..." of the conditions; their values go to `values`.
QString allEqual(const QList<std::pair<QString, QVariant>> &conditions, QVariantList &values)
{
    // At least one condition is needed, or the WHERE of the callers stays empty. A Null value
    // matches no row, since = is not true of NULL in SQL.
    QStringList terms;
    for (const auto &[column, value] : conditions) {
        terms << column + QStringLiteral(" = ?");
        values << value;
    }
    return terms.join(QStringLiteral(" AND "));
}

// " ORDER BY Dates DESC, SeqNo DESC" of those two columns that the detail table `table` has: its rows
// newest first, of one date the one stored last first. A table written elsewhere may lack them;
// empty when it has neither.
QString newestFirstOrder(dao::Database &db, const QString &table)
{
    const QStringList present = db.columnNames(table);
    QStringList keys;
    for (const QString &column : {QStringLiteral("Dates"), QStringLiteral("SeqNo")})
        if (present.contains(column, Qt::CaseInsensitive))
            keys << column + QStringLiteral(" DESC");
    return keys.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

} // namespace

bool HeadRowExists(dao::Database &db, const QList<std::pair<QString, QVariant>> &conditions)
{
    QVariantList values;
    // Built in a statement of its own because allEqual fills `values`; inside the call below, the
    // order in which the arguments are evaluated would not be certain.
    const QString sql = QStringLiteral("SELECT 1 FROM Log_Head WHERE %1 LIMIT 1").arg(allEqual(conditions, values));
    return !db.scalar(sql, values).isNull();
}

dao::Recordset HeadRowsWhere(dao::Database &db, const QString &columns,
                             const QList<std::pair<QString, QVariant>> &conditions)
{
    QVariantList values;
    const QString sql = QStringLiteral("SELECT %1 FROM Log_Head WHERE %2").arg(columns, allEqual(conditions, values));
    return db.openRecordset(sql, values, dao::Scroll::ForwardOnly);
}

dao::Recordset OpenHeadRow(dao::Database &db, qint32 seqNo, const QString &model, bool anyModelWhenEmpty)
{
    // An empty model widens the search only when the caller asks for it; otherwise it is compared
    // like any other name.
    if (anyModelWhenEmpty && model.isEmpty())
        return db.openRecordset(QStringLiteral("SELECT * FROM Log_Head WHERE SeqNo = ?"), {seqNo});
    return db.openRecordset(QStringLiteral("SELECT * FROM Log_Head WHERE SeqNo = ? AND Model = ?"), {seqNo, model});
}

qint64 DetailRowCount(dao::Database &db, const QString &table, qint64 relNo)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ?").arg(table), {relNo}).toLongLong();
}

dao::Recordset OpenNewestDetailRows(dao::Database &db, const QString &table, qint64 relNo, std::optional<qint64> limit)
{
    // The order matters most with a limit, which then keeps the newest rows instead of arbitrary
    // ones.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE RelNo = ?%2").arg(table, newestFirstOrder(db, table));
    if (!limit)
        return db.openRecordset(sql, {relNo});
    return db.openRecordset(sql + QStringLiteral(" LIMIT ?"), {relNo, *limit});
}

// SeqNo settles equal dates in the order of storing, so that repeated reads give the same
// sequence.
QString DetailRowsByDate(const QString &dateColumn)
{
    return dateColumn + QStringLiteral(", SeqNo");
}

dao::Recordset OpenDetailRowsByDate(dao::Database &db, const QString &table, const QString &columns, qint64 relNo,
                                    const QString &dateColumn, Rows rows)
{
    return db.openRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE RelNo = ? ORDER BY %3%4")
                                .arg(columns, table, DetailRowsByDate(dateColumn),
                                     rows == Rows::FirstOnly ? QStringLiteral(" LIMIT 1") : QString()),
                            {relNo});
}

// Text of blanks only, or none, becomes exactly `blanks` blanks: two blanks with `blanks` 4 give
// four. " A" comes back unchanged, leading blank included.
QString BlankWhenEmpty(const QString &text, int blanks)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return text;
    }
    return QString(blanks, QLatin1Char(' '));
}

// -1 tells a file that cannot be opened from an empty one, which gives 0. A partial record at the
// end is not counted: 1000 bytes in records of 64 give 15. `recordSize` must not be zero.
qint64 WholeRecordCount(const QString &path, qint64 recordSize)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return -1;
    return file.size() / recordSize;
}

int HeadRow::position(const QString &column) const
{
    return m_recordset.hasField(column) ? m_recordset.columnOf(column) : -1;
}

QVariant HeadRow::value(int position) const
{
    // An invalid QVariant counts as Null, so the typed readers need no separate case for a missing
    // column.
    if (position < 0)
        return {};
    return m_recordset.field(position);
}

QString HeadRow::text(const QString &column, const QString &nullValue) const
{
    return text(position(column), nullValue);
}

QString HeadRow::text(int position, const QString &nullValue) const
{
    const QVariant v = value(position);
    return v.isNull() ? nullValue : v.toString();
}

std::optional<double> HeadRow::number(int position) const
{
    const QVariant v = value(position);
    bool ok = false;
    // For a Null value `ok` stays false, so the 0 is never returned. Text that is no number,
    // infinities and NaN end the same way.
    const double number = v.isNull() ? 0 : v.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

float HeadRow::single(const QString &column, float nullValue) const
{
    const std::optional<double> stored = number(column);
    // Tested before the cast, as a double beyond the range of float has no defined conversion.
    if (!stored || std::fabs(*stored) > std::numeric_limits<float>::max())
        return nullValue;
    return float(*stored);
}

qint64 HeadRow::whole(int position, qint64 minimum, qint64 maximum, qint64 nullValue) const
{
    const std::optional<double> stored = number(position);
    if (!stored)
        return nullValue;
    // The range is tested after rounding and before the cast: for an int16, 32767.4 becomes 32767
    // and is kept, while 32767.5 becomes 32768 and gives `nullValue`. In the default rounding mode
    // halves go to the even neighbour, so 2.5 reads as 2.
    const double rounded = std::nearbyint(*stored);
    if (rounded < double(minimum) || rounded > double(maximum))
        return nullValue;
    return qint64(rounded);
}

qint16 HeadRow::int16(const QString &column, qint16 nullValue) const
{
    return qint16(
        whole(position(column), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), nullValue));
}

qint32 HeadRow::int32(const QString &column, qint32 nullValue) const
{
    return int32(position(column), nullValue);
}

qint32 HeadRow::int32(int position, qint32 nullValue) const
{
    return qint32(whole(position, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), nullValue));
}

QDateTime HeadRow::date(const QString &column, const QDateTime &nullValue) const
{
    return date(position(column), nullValue);
}

QDateTime HeadRow::date(int position, const QDateTime &nullValue) const
{
    const QDateTime date = dao::toDate(value(position));
    return date.isValid() ? date : nullValue;
}

bool HeadRow::flag(const QString &column, bool nullValue) const
{
    const std::optional<double> stored = number(column);
    // Not rounded first: -1 and 0.5 are both true, and only a stored zero is false.
    return stored ? *stored != 0 : nullValue;
}

} // namespace logstore
