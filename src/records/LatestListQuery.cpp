/*
 * Builds the SQL of the latest lists: table and column names are written into the text, while row
 * values are bound to the question marks.
 */
#include "records/LatestListQuery.h"

namespace latestlistquery {

dao::Recordset OpenNewestFirst(dao::Database &db, const QString &table, const QStringList &columns)
{
    return db.openRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY WriteDates DESC, SeqNo DESC")
                                .arg(columns.join(QStringLiteral(", ")), table));
}

dao::Recordset OpenIdentityOf(dao::Database &db, const QString &table, qint64 seqNo)
{
    return db.openRecordset(
        QStringLiteral("SELECT IFNULL(SerialNo, '') AS SerialNo, IFNULL(UserID, '') AS UserID FROM %1 WHERE SeqNo = ?")
            .arg(table),
        {seqNo});
}

void DeleteIdentity(dao::Database &db, const QString &table, const QVariant &serialNo, const QVariant &userID)
{
    // A plain comparison never matches Null, so IFNULL lets the empty text from OpenIdentityOf
    // find such a row.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE IFNULL(SerialNo, '') = ? AND IFNULL(UserID, '') = ?").arg(table),
               {serialNo, userID});
}

} // namespace latestlistquery
