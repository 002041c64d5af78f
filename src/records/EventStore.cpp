#include "records/EventStore.h"

#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/dao.h"

#include <utility>

namespace eventstore {

namespace {

const QString kHeadTable = QStringLiteral("Log_Head");

// The condition of a key's Log_Head rows; addKeyValues gives its values. Model, the row's last
// column, is compared last: most rows are passed over before it is read.
const QString kKeyCondition =
    QStringLiteral(" WHERE Types = ? AND SerialNo = ? AND UserID = ? AND StationID = ? AND Model = ?");

// Adds the values of kKeyCondition to `row`.
void addKeyValues(dao::Row &row, const LogKey &key)
{
    row.add(logtype::Code(key.Types)).add(key.SerialNo).add(key.UserID).add(key.StationID).add(key.Model);
}

// The SeqNo of the key's log, re-dated, or of the new row `head` makes.
qint64 openLog(dao::Database &db, const LogKey &key, const QDateTime &now, logstore::RowValues &head)
{
    static const dao::StatementText findLog(QStringLiteral("SELECT SeqNo FROM Log_Head") + kKeyCondition
                                            + QStringLiteral(" ORDER BY SeqNo"));
    static const dao::StatementText redateLog(QStringLiteral("UPDATE Log_Head SET Dates = ?") + kKeyCondition);
    dao::Row values;
    values.reserve(6);
    addKeyValues(values, key);
    const QVariant stored = db.scalar(findLog, values);
    qint64 seqNo = 0;
    if (stored.isNull()) {
        seqNo = db.nextSeqNo(kHeadTable);
        head.insert(db, {seqNo});
    } else {
        seqNo = stored.toLongLong();
        values.clear();
        values.add(now);
        addKeyValues(values, key);
        db.prepare(redateLog).run(values);
    }
    // Event rows refer to their log by a positive number; a log without one would leave them in no log.
    if (seqNo <= 0)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("The stored log has no usable number (%1)").arg(seqNo));
    return seqNo;
}

// The select of a stored row of `table` under a log with the values of the first `matchColumns`.
QString matchStatement(const QString &table, const QStringList &columns, qsizetype matchColumns)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE RelNo = ?").arg(table);
    for (qsizetype i = 0; i < matchColumns; ++i)
        sql += QStringLiteral(" AND %1 = ?").arg(columns.at(i));
    return sql + QStringLiteral(" LIMIT 1");
}

} // namespace

LogKey KeyOf(const QString &userID, const QString &stationID, const QString &serialNo, const QString &model,
             LogType types)
{
    return {modMain::EmptyFieldText(userID, identitykind::UserId),
            modMain::EmptyFieldText(stationID, identitykind::StationId),
            modMain::EmptyFieldText(serialNo, identitykind::SerialNo), model, types};
}

logstore::RowValues HeadIdentityValues(logstore::InsertColumns &columns, const LogKey &key, const QString &names,
                                       const QDateTime &now)
{
    logstore::RowValues head(columns);
    head.add(QStringLiteral("Names"), names)
        .add(QStringLiteral("Dates"), now)
        .add(QStringLiteral("UserID"), key.UserID)
        .add(QStringLiteral("StationID"), key.StationID)
        .add(QStringLiteral("SerialNo"), key.SerialNo)
        .add(QStringLiteral("Types"), logtype::Code(key.Types))
        .add(QStringLiteral("Model"), key.Model);
    return head;
}

EventTable::EventTable(QString table, QStringList columns, qsizetype matchColumns)
    : m_table(std::move(table)), m_columnCount(columns.size()), m_matchColumns(matchColumns),
      m_match(matchStatement(m_table, columns, matchColumns)),
      m_insert(
          logstore::InsertStatement(m_table, QStringList{QStringLiteral("SeqNo"), QStringLiteral("RelNo")} + columns))
{}

void EventRows::requireColumns(qsizetype values) const
{
    if (values != m_table.columnCount())
        throw Failure(Failure::Kind::Invalid, QStringLiteral("An event row of %1 holds %2 values for %3 columns")
                                                  .arg(m_table.table())
                                                  .arg(values)
                                                  .arg(m_table.columnCount()));
}

qint64 StoreEventLog(dao::Database &db, const LogKey &key, const QDateTime &now, logstore::RowValues &head,
                     const EventRows &events)
{
    const EventTable &table = events.table();
    dao::Transaction transaction(db);
    const qint64 relNo = openLog(db, key, now, head);
    dao::Statement insert = db.prepare(table.insert());
    qint64 seqNo = db.nextSeqNo(table.table());
    // Both rows keep their room from one event to the next.
    dao::Row match;
    match.reserve(1 + table.matchColumns());
    dao::Row inserted;
    inserted.reserve(2 + table.columnCount());
    for (qsizetype index = 0; index < events.size(); ++index) {
        const std::span<const QVariant> row = events.row(index);
        match.clear();
        match.add(relNo);
        for (const QVariant &value : row.first(std::size_t(table.matchColumns())))
            match.add(value);
        if (!db.scalar(table.match(), match).isNull())
            continue;
        inserted.clear();
        inserted.add(seqNo++).add(relNo);
        for (const QVariant &value : row)
            inserted.add(value);
        insert.run(inserted);
    }
    transaction.commit();
    return relNo;
}

} // namespace eventstore
