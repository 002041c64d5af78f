/*
 * Reads Log_Head in a fixed order, as rows left open for the caller or as a finished list.
 */
#include "records/TimeTableQuery.h"

namespace timetablequery {

dao::Recordset OpenHeadsOfSerial(dao::Database &db, const QString &serialNo, LogType types, const QString &columns,
                                 logstore::Rows rows)
{
    // The columns become part of the SQL text, while the serial number and type code are bound as
    // values; LIMIT 1 leaves the lowest SeqNo.
    return db.openRecordset(
        QStringLiteral("SELECT %1 FROM Log_Head WHERE SerialNo = ? AND Types = ? "
                       "ORDER BY SeqNo%2")
            .arg(columns, rows == logstore::Rows::FirstOnly ? QStringLiteral(" LIMIT 1") : QString()),
        {serialNo, logtype::Code(types)});
}

QStringList StoredSerialNumbers(dao::Database &db)
{
    QStringList serials;
    // With no rows the loop is skipped and the list stays empty.
    for (dao::Recordset rows = db.openRecordset(
             QStringLiteral("SELECT DISTINCT SerialNo FROM Log_Head WHERE SerialNo IS NOT NULL ORDER BY SerialNo"));
         !rows.atEnd(); rows.moveNext())
        serials << rows.text(QStringLiteral("SerialNo"));
    return serials;
}

} // namespace timetablequery
