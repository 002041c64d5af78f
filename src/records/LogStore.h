#pragma once

#include "platform/dao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

// Storing a log and reading its stored row back, shared by the record classes.
//
// Storing: a log is a Log_Head row and the detail rows that refer to it by RelNo, written in one
// transaction, every value bound. Each kind of row a store writes has its InsertColumns, kept for
// the program's life; a row is filled by position in its columns' order, each value named as it
// is added (and checked against the columns, not looked up):
//
//     static logstore::InsertColumns headColumns(QStringLiteral("Log_Head"), 1);
//     logstore::RowValues head(headColumns);
//     head.add("Names", names).add("Dates", dates) ...;
//     static logstore::InsertColumns eventColumns(QStringLiteral("Interval_Event"), 2);
//     logstore::DetailRows events{eventColumns, eventCount,
//                                 [&](qint64 i, logstore::RowValues &row) { row.add("Datetimes", date(i)) ...; }};
//     const qint64 seqNo = logstore::StoreLog(db, head, {events});
//
// Reading: a HeadRow wraps the current row of a record set and reads each column by name with the
// default that a Null (or unusable) value takes.
namespace logstore {

// The present date and time, to the second, as wall-clock time: the time of storing, and what a
// Null date column of a reloaded log reads as.
QDateTime WallClockNow();

// The columns of the rows a store inserts into one table, and the insert statement of them: the
// key columns (SeqNo, then RelNo for a detail table) that the store sets, then the columns the
// first row stored names. Made once for each kind of row (a static), so that the statement is
// made once and prepared once on a connection.
class InsertColumns
{
public:
    // `keys`: 1 (SeqNo) or 2 (SeqNo, RelNo).
    InsertColumns(QString table, int keys);
    InsertColumns(const InsertColumns &) = delete;
    InsertColumns &operator=(const InsertColumns &) = delete;

    const QString &table() const { return m_table; }
    int keys() const { return m_keys; }
    // The columns after the keys; empty until a row was stored.
    const QStringList &columns() const { return m_columns; }
    // The insert statement; made from the first row's columns.
    const dao::StatementText &statement(const QStringList &columns);

private:
    QString m_table;
    int m_keys;
    QStringList m_columns;
    std::optional<dao::StatementText> m_statement;
};

// The values of one row of InsertColumns, in its columns' order, each converted to its bound form
// as it is added (dao::Row::add: a value of a known type straight, a QVariant through
// dao::toSqlValue). Until a row of the columns is stored, a row keeps the names it is given (the
// first row stored names the columns); from then on each name is only checked against the column
// at its place, and a name out of place throws Failure Invalid. The check compares the names'
// texts only where they are not the same text: a name made once (a literal, or a name kept in a
// table such as logfields::channelColumn's) costs no comparison of its characters.
class RowValues
{
public:
    explicit RowValues(InsertColumns &columns);

    template <typename Value>
    RowValues &add(const QString &column, const Value &value)
    {
        place(column);
        m_row.add(value);
        return *this;
    }
    // Runs the insert of the row with its keys (SeqNo, or SeqNo and RelNo), on `db`.
    void insert(dao::Database &db, std::initializer_list<qint64> keys);
    // Empties the row for the next one of the same columns, keeping its room.
    void clear();

private:
    // Takes `column` as the name of the next value, or checks it against the column at its place.
    void place(const QString &column);

    InsertColumns &m_columns;
    QStringList m_names; // until the columns are known
    qsizetype m_added = 0;
    dao::Row m_row;
};

// Rows of a detail table. SeqNo and RelNo are set by StoreLog: SeqNo runs on from the table's
// largest, RelNo is the new Log_Head SeqNo. fill(i, row) adds the values of row i.
struct DetailRows
{
    InsertColumns &columns;
    qint64 count = 0;
    std::function<void(qint64, RowValues &)> fill;
};

// The insert statement of `columns` into `table`, one "?" per column.
QString InsertStatement(const QString &table, const QStringList &columns);

// Stores the Log_Head row (its SeqNo the table's largest + 1) and the detail rows, each table's
// rows through its statement prepared once on the connection, in one transaction. Returns the new
// Log_Head SeqNo. Throws the Failure of the statement that failed, after rolling back: nothing of
// the log is left.
qint64 StoreLog(dao::Database &db, RowValues &head, const QList<DetailRows> &details = {});

// Whether a Log_Head row matches every column = value condition (texts compare without regard to
// case). Throws the Failure of the query.
bool HeadRowExists(dao::Database &db, const QList<std::pair<QString, QVariant>> &conditions);
// The `columns` (the program's own list) of the Log_Head rows that match every condition, as
// HeadRowExists matches them, forward only. Throws the Failure of the query.
dao::Recordset HeadRowsWhere(dao::Database &db, const QString &columns,
                             const QList<std::pair<QString, QVariant>> &conditions);

// The Log_Head row of `seqNo`: of `model` too, or, with `anyModelWhenEmpty`, of any model when
// `model` is empty. Throws the Failure of the query.
dao::Recordset OpenHeadRow(dao::Database &db, qint32 seqNo, const QString &model, bool anyModelWhenEmpty = false);

// The detail rows of the log whose Log_Head SeqNo is `relNo` in its detail table `table` (the
// program's own name, never outside input). Each throws the Failure of the query.
//
// How many there are.
qint64 DetailRowCount(dao::Database &db, const QString &table, qint64 relNo);
// Every column of them, newest first (by Dates, of one date the one stored last first, as far as
// the table has those columns); the newest `limit` only, when given.
dao::Recordset OpenNewestDetailRows(dao::Database &db, const QString &table, qint64 relNo,
                                    std::optional<qint64> limit = std::nullopt);

// Which rows of a query a reader takes.
enum class Rows { All, FirstOnly };

// The order of a log's detail rows, oldest first, as an ORDER BY clause lists it: by `dateColumn`,
// rows of one date by SeqNo, the order they were stored in.
QString DetailRowsByDate(const QString &dateColumn);

// The `columns` (the program's own list, "*" for every one) of them, in that order.
dao::Recordset OpenDetailRowsByDate(dao::Database &db, const QString &table, const QString &columns, qint64 relNo,
                                    const QString &dateColumn, Rows rows = Rows::All);

// A text column's stored form: a blank-only text becomes `blanks` blanks ("blank when empty").
QString BlankWhenEmpty(const QString &text, int blanks = 1);

// The length of the file at `path` in whole records of `recordSize` bytes; -1 when it cannot be
// opened for reading.
qint64 WholeRecordCount(const QString &path, qint64 recordSize);

// Reads the current row of a record set column by column. Each read tests its own column for
// Null; a Null, a missing column, a value that is no finite number (such as the text "nan" in a
// REAL column) or a value that does not fit the field gives the default.
class HeadRow
{
public:
    explicit HeadRow(const dao::Recordset &recordset) : m_recordset(recordset) {}

    QString text(const QString &column, const QString &nullValue) const;
    float single(const QString &column, float nullValue) const;
    qint16 int16(const QString &column, qint16 nullValue) const;
    qint32 int32(const QString &column, qint32 nullValue) const;
    QDateTime date(const QString &column, const QDateTime &nullValue) const;
    bool flag(const QString &column, bool nullValue) const;
    // True when the column is Null or the row has no such column: a reader that shows a missing
    // value differently from any stored one asks before it reads.
    bool isNull(const QString &column) const { return value(column).isNull(); }

    // The position of `column` in the record set, -1 when it has none: a reader of many rows finds
    // its columns once and reads each row by position, as by name.
    int position(const QString &column) const;
    QString text(int position, const QString &nullValue) const;
    qint32 int32(int position, qint32 nullValue) const;
    QDateTime date(int position, const QDateTime &nullValue) const;

private:
    QVariant value(const QString &column) const { return value(position(column)); }
    QVariant value(int position) const;
    // The column as a finite number; none for Null and for a value that is not one.
    std::optional<double> number(const QString &column) const { return number(position(column)); }
    std::optional<double> number(int position) const;
    qint64 whole(int position, qint64 minimum, qint64 maximum, qint64 nullValue) const;

    const dao::Recordset &m_recordset;
};

} // namespace logstore
