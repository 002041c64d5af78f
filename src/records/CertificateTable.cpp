/*
 * Holds the SQL for calibration reports and for the two M_RIGHTUSE rows behind their numbering.
 * Report functions find a row by RELNO and SEQNO or by the largest C_NUMBER, and splice in only
 * column names while binding the values. The functions don't call one another to assign a number:
 * the caller reads the counter or the largest number, passes the number to InsertReport and stores
 * the new counter itself.
 */
#include "records/CertificateTable.h"

namespace certificatetable {

namespace {

const QString kIdentityAdmin = QStringLiteral("CERTIFICATE");
const QString kCounterObject = QStringLiteral("CERTIFICATE_COUNT");

// Column names can't be bound as parameters, so they become part of the statement text; an empty
// list leaves just the two fixed columns.
QString reportColumns(const QStringList &textColumns)
{
    return (QStringList{QStringLiteral("C_NUMBER"), QStringLiteral("CERTIFICATE")} + textColumns)
        .join(QStringLiteral(", "));
}

// Keeps the order of the pairs, which has to match the order in which the callers list the
// columns.
QVariantList textValues(const ColumnTexts &texts)
{
    QVariantList values;
    for (const auto &[column, text] : texts)
        values << text;
    return values;
}

void insertRightUseRow(dao::Database &db, const QString &object, const QString &admin)
{
    db.execute(QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES (?, ?)"), {object, admin});
}

} // namespace

dao::Recordset OpenReport(dao::Database &db, qint32 relNo, qint32 seqNo, const QStringList &textColumns)
{
    return db.openRecordset(
        QStringLiteral("SELECT %1 FROM T_CERTIFICATE WHERE RELNO = ? AND SEQNO = ?").arg(reportColumns(textColumns)),
        {relNo, seqNo});
}

// On an empty table MAX yields Null, which equals nothing, so the recordset has no row.
dao::Recordset OpenNewestReport(dao::Database &db, const QStringList &textColumns)
{
    return db.openRecordset(
        QStringLiteral("SELECT %1 FROM T_CERTIFICATE WHERE C_NUMBER = (SELECT MAX(C_NUMBER) FROM T_CERTIFICATE)")
            .arg(reportColumns(textColumns)));
}

qint64 LargestNumber(dao::Database &db)
{
    // The Null that MAX gives for an empty table converts to 0.
    return db.scalar(QStringLiteral("SELECT MAX(C_NUMBER) FROM T_CERTIFICATE")).toLongLong();
}

void UpdateTexts(dao::Database &db, qint32 relNo, qint32 seqNo, const ColumnTexts &texts)
{
    QStringList assignments;
    for (const auto &[column, text] : texts)
        assignments << column + QStringLiteral(" = ?");
    // Texts for columns A and B give "SET A = ?, B = ?", bound as A's text, B's text, relNo,
    // seqNo; the keys come last because their placeholders do.
    db.execute(QStringLiteral("UPDATE T_CERTIFICATE SET %1 WHERE RELNO = ? AND SEQNO = ?")
                   .arg(assignments.join(QStringLiteral(", "))),
               textValues(texts) << relNo << seqNo);
}

void InsertReport(dao::Database &db, qint32 relNo, qint32 seqNo, qint64 number, const QString &databaseId,
                  const ColumnTexts &texts)
{
    QStringList columns;
    for (const auto &[column, text] : texts)
        columns << column;
    // One placeholder per text: three texts give "?, ?, ?" after the four fixed ones.
    const QString placeholders = QStringList(texts.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    db.execute(
        QStringLiteral("INSERT INTO T_CERTIFICATE (RELNO, SEQNO, C_NUMBER, CERTIFICATE, %1) VALUES (?, ?, ?, ?, %2)")
            .arg(columns.join(QStringLiteral(", ")), placeholders),
        QVariantList{relNo, seqNo, number, databaseId} + textValues(texts));
}

QString StoredIdentity(dao::Database &db)
{
    return db.scalar(QStringLiteral("SELECT [OBJECT] FROM M_RIGHTUSE WHERE ADMIN = ?"), {kIdentityAdmin}).toString();
}

void InsertIdentity(dao::Database &db, const QString &identity)
{
    insertRightUseRow(db, identity, kIdentityAdmin);
}

std::optional<QVariant> Counter(dao::Database &db)
{
    const dao::Recordset row =
        db.openRecordset(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = ?"), {kCounterObject});
    if (row.atEnd())
        return std::nullopt;
    return row.field(QStringLiteral("ADMIN"));
}

void InsertCounter(dao::Database &db, qint64 value)
{
    insertRightUseRow(db, kCounterObject, QString::number(value));
}

// Changes nothing, and reports nothing, when the counter row is missing; Counter tells the caller
// whether InsertCounter is needed first.
void UpdateCounter(dao::Database &db, qint64 value)
{
    db.execute(QStringLiteral("UPDATE M_RIGHTUSE SET ADMIN = ? WHERE [OBJECT] = ?"),
               {QString::number(value), kCounterObject});
}

} // namespace certificatetable
