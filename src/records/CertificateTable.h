#pragma once

#include "platform/dao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>
#include <utility>

// The stored calibration reports (T_CERTIFICATE) and the two rows of M_RIGHTUSE that number them:
// the database's identity (the row whose ADMIN is "CERTIFICATE": its OBJECT is the identity) and
// the report counter (the row whose OBJECT is "CERTIFICATE_COUNT": its ADMIN is the counter's
// text). A report belongs to one calibration record, found by the calibration-history log's SeqNo
// (RELNO) and the record's SeqNo (SEQNO). Every value is bound; the column names are the
// program's own. Each function throws the Failure of its statement.
namespace certificatetable {

// The report of a record: C_NUMBER, CERTIFICATE and `textColumns`; no row when it has none.
dao::Recordset OpenReport(dao::Database &db, qint32 relNo, qint32 seqNo, const QStringList &textColumns = {});
// The same of the report with the largest number; no row when there is none.
dao::Recordset OpenNewestReport(dao::Database &db, const QStringList &textColumns);
// The largest report number; 0 when there is none.
qint64 LargestNumber(dao::Database &db);

// The texts of a report, each with its column.
using ColumnTexts = QList<std::pair<QString, QString>>;
// Writes the texts into the record's report.
void UpdateTexts(dao::Database &db, qint32 relNo, qint32 seqNo, const ColumnTexts &texts);
// Stores the record's report under `number` of the database `databaseId`, with its texts.
void InsertReport(dao::Database &db, qint32 relNo, qint32 seqNo, qint64 number, const QString &databaseId,
                  const ColumnTexts &texts);

// The database's identity; empty when none is stored.
QString StoredIdentity(dao::Database &db);
void InsertIdentity(dao::Database &db, const QString &identity);

// The report counter's field as stored (a Null field a Null QVariant); none when its row is missing.
std::optional<QVariant> Counter(dao::Database &db);
// The counter row made, or its value replaced; the value is stored as its decimal text.
void InsertCounter(dao::Database &db, qint64 value);
void UpdateCounter(dao::Database &db, qint64 value);

} // namespace certificatetable
