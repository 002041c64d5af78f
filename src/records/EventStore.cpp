#include "records/EventStore.h"

#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/dao.h"

#include <utility>

namespace eventstore {

namespace {

const QString kHeadTable = QStringLiteral("Log_Head");

// " WHERE Types = ? AND ..." and its values: the condition of the key's Log_Head rows. Model, the
// row's last column, is compared last: most rows are passed over before it is read.
std::pair<QString, QVariantList> keyCondition(const LogKey &key)
{
    return {QStringLiteral(" WHERE Types = ? AND SerialNo = ? AND UserID = ? AND StationID = ? AND Model = ?"),
            {logtype::Code(key.Types), key.SerialNo, key.UserID, key.StationID, key.Model}};
}

// The SeqNo of the key's log, re-dated, or of the new row `head` makes.
qint64 openLog(dao::Database &db, const LogKey &key, const QDateTime &now, logstore::RowValues &head)
{
    const auto [condition, values] = keyCondition(key);
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT SeqNo FROM Log_Head") + condition + QStringLiteral(" ORDER BY SeqNo"), values);
    qint64 seqNo = 0;
    if (stored.isNull()) {
        seqNo = db.nextSeqNo(kHeadTable);
        head.insert(db, {seqNo});
    } else {
        seqNo = stored.toLongLong();
        db.execute(QStringLiteral("UPDATE Log_Head SET Dates = ?") + condition, QVariantList{now} + values);
    }
    // Event rows refer to their log by a positive number; a log without one would leave them in no log.
    if (seqNo <= 0)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("The stored log has no usable number (%1)").arg(seqNo));
    return seqNo;
}

QString matchStatement(const EventRows &events)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE RelNo = ?").arg(events.table);
    for (qsizetype i = 0; i < events.matchColumns; ++i)
        sql += QStringLiteral(" AND %1 = ?").arg(events.columns.at(i));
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

qint64 StoreEventLog(dao::Database &db, const LogKey &key, const QDateTime &now, logstore::RowValues &head,
                     const EventRows &events)
{
    dao::Transaction transaction(db);
    const qint64 relNo = openLog(db, key, now, head);
    const QString match = matchStatement(events);
    const QStringList insertColumns = QStringList{QStringLiteral("SeqNo"), QStringLiteral("RelNo")} + events.columns;
    dao::Statement insert = db.prepare(logstore::InsertStatement(events.table, insertColumns));
    qint64 seqNo = db.nextSeqNo(events.table);
    for (const QVariantList &row : events.rows) {
        if (!db.scalar(match, QVariantList{relNo} + row.mid(0, events.matchColumns)).isNull())
            continue;
        insert.run(QVariantList{seqNo++, relNo} + row);
    }
    transaction.commit();
    return relNo;
}

} // namespace eventstore
