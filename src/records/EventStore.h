#pragma once

#include "records/LogStore.h"
#include "records/LogType.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <span>

// Storing the event logs (alarm, trouble, power and setting-change events). An instrument identity
// has one stored log per kind: one Log_Head row, found by the identity and re-dated at every store,
// and the event rows under it, each stored once.
namespace eventstore {

// The Log_Head identity of an event log.
struct LogKey
{
    QString UserID;    // as modMain::EmptyFieldText kind 0 gives it
    QString StationID; // kind 1
    QString SerialNo;  // kind 2
    QString Model;
    LogType Types;
};

// The identity texts in their stored form (modMain::EmptyFieldText kinds 0, 1 and 2).
LogKey KeyOf(const QString &userID, const QString &stationID, const QString &serialNo, const QString &model,
             LogType types);

// The table of one kind of event rows and its statements, made once for the program's life (a
// static) so that a connection prepares each of them once. `columns` are those after SeqNo and
// RelNo, which StoreEventLog sets; a row counts as stored when the log has a row with the same
// values in the first `matchColumns` columns.
class EventTable
{
public:
    EventTable(QString table, QStringList columns, qsizetype matchColumns);
    EventTable(const EventTable &) = delete;
    EventTable &operator=(const EventTable &) = delete;

    const QString &table() const { return m_table; }
    qsizetype columnCount() const { return m_columnCount; }
    qsizetype matchColumns() const { return m_matchColumns; }
    // "SELECT 1 ... WHERE RelNo = ? AND <the match columns> = ? ... LIMIT 1".
    const dao::StatementText &match() const { return m_match; }
    // The insert of SeqNo, RelNo and the columns.
    const dao::StatementText &insert() const { return m_insert; }

private:
    QString m_table;
    qsizetype m_columnCount;
    qsizetype m_matchColumns;
    dao::StatementText m_match;
    dao::StatementText m_insert;
};

// The event rows of one log. Each row is appended with a value for every column of the table, in
// the columns' order, and held in the form it is bound in (dao::Row::add): a row is converted
// once, whether it is matched against the stored rows or inserted.
class EventRows
{
public:
    explicit EventRows(const EventTable &table) : m_table(table) {}

    const EventTable &table() const { return m_table; }
    // Appends a row; another number of values than the table's columns throws Failure Invalid.
    template <typename... Values>
    void append(const Values &...values)
    {
        requireColumns(qsizetype(sizeof...(values)));
        (m_values.add(values), ...);
    }
    qsizetype size() const { return m_values.size() / m_table.columnCount(); }
    bool isEmpty() const { return m_values.size() == 0; }
    // The bound values of row `index`.
    std::span<const QVariant> row(qsizetype index) const
    {
        const auto columns = std::size_t(m_table.columnCount());
        return m_values.values().subspan(std::size_t(index) * columns, columns);
    }

private:
    void requireColumns(qsizetype values) const;

    const EventTable &m_table;
    dao::Row m_values;
};

// The Log_Head columns of the log's identity, its name and the time of storing.
logstore::RowValues HeadIdentityValues(logstore::InsertColumns &columns, const LogKey &key, const QString &names,
                                       const QDateTime &now);

// Stores the event rows under the log of `key`, all in one transaction (a savepoint when `db` is in
// one already): the log's Log_Head rows are re-dated to `now`, or, when there is none, `head` (every
// column but SeqNo) becomes a new row; then each row not stored yet is added under the log, its
// SeqNo running on from the table's largest. Returns the SeqNo of the log. Throws the Failure of a
// statement that fails, after rolling back: nothing is stored.
qint64 StoreEventLog(dao::Database &db, const LogKey &key, const QDateTime &now, logstore::RowValues &head,
                     const EventRows &events);

} // namespace eventstore
