#include "print/CertificateStore.h"

#include "platform/Failure.h"
#include "platform/dao.h"
#include "print/CertificateText.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace certificate {

namespace {

const QString kCounterObject = QStringLiteral("CERTIFICATE_COUNT");

QString textColumns()
{
    QStringList columns;
    for (const TextField &field : TextFields())
        columns << field.column;
    return columns.join(QStringLiteral(", "));
}

Texts textsOf(const dao::Recordset &report)
{
    Texts texts;
    for (std::size_t k = 0; k < kTexts; ++k)
        texts[k] = report.text(TextFields().at(k).column);
    return texts;
}

QString numberOf(const dao::Recordset &report)
{
    return Number(report.text(QStringLiteral("CERTIFICATE")), report.integer(QStringLiteral("C_NUMBER")));
}

// The number of the record's report; none when it has none.
std::optional<QString> storedNumber(dao::Database &db, qint32 relNo, qint32 seqNo)
{
    dao::Recordset report = db.openRecordset(
        QStringLiteral("SELECT C_NUMBER, CERTIFICATE FROM T_CERTIFICATE WHERE RELNO = ? AND SEQNO = ?"),
        {relNo, seqNo});
    return report.atEnd() ? std::nullopt : std::optional<QString>(numberOf(report));
}

// The counter text; none when its row is missing.
std::optional<QString> counterText(dao::Database &db)
{
    dao::Recordset row =
        db.openRecordset(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = ?"), {kCounterObject});
    return row.atEnd() ? std::nullopt : std::optional<QString>(row.text(QStringLiteral("ADMIN")));
}

qint64 nextNumber(dao::Database &db, const std::optional<QString> &counter)
{
    bool isNumber = false;
    const qint32 stored = counter ? counter->trimmed().toInt(&isNumber) : 0;
    const qint64 largest = db.scalar(QStringLiteral("SELECT MAX(C_NUMBER) FROM T_CERTIFICATE")).toLongLong();
    const qint64 next = std::max<qint64>(isNumber ? stored : 0, largest) + 1;
    if (next > std::numeric_limits<qint32>::max())
        throw Failure(Failure::Kind::Overflow, QStringLiteral("No report number is left in this database"));
    return next;
}

void requireIdentity(const QString &databaseId)
{
    if (databaseId.isEmpty())
        throw Failure(Failure::Kind::Invalid,
                      QStringLiteral("The database has no identity, so a new report cannot be numbered"));
}

void writeCounter(dao::Database &db, bool rowExists, qint64 number)
{
    const QString text = QString::number(number);
    if (rowExists)
        db.execute(QStringLiteral("UPDATE M_RIGHTUSE SET ADMIN = ? WHERE [OBJECT] = ?"), {text, kCounterObject});
    else
        db.execute(QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES (?, ?)"), {kCounterObject, text});
}

QVariantList textValues(const Texts &texts)
{
    QVariantList values;
    for (const QString &text : texts)
        values << text;
    return values;
}

void updateTexts(dao::Database &db, qint32 relNo, qint32 seqNo, const Texts &texts)
{
    QStringList assignments;
    for (const TextField &field : TextFields())
        assignments << field.column + QStringLiteral(" = ?");
    db.execute(QStringLiteral("UPDATE T_CERTIFICATE SET %1 WHERE RELNO = ? AND SEQNO = ?")
                   .arg(assignments.join(QStringLiteral(", "))),
               textValues(texts) << relNo << seqNo);
}

void insertReport(dao::Database &db, const QString &databaseId, qint32 relNo, qint32 seqNo, qint64 number,
                  const Texts &texts)
{
    const QString placeholders = QStringList(int(kTexts), QStringLiteral("?")).join(QStringLiteral(", "));
    db.execute(
        QStringLiteral("INSERT INTO T_CERTIFICATE (RELNO, SEQNO, C_NUMBER, CERTIFICATE, %1) VALUES (?, ?, ?, ?, %2)")
            .arg(textColumns(), placeholders),
        QVariantList{relNo, seqNo, number, databaseId} + textValues(texts));
}

} // namespace

QString Number(const QString &databaseId, qint64 counter)
{
    return databaseId + QLatin1Char('-') + QString::number(counter);
}

StoredReport LookUp(const QString &databasePath, const QString &databaseId, qint32 relNo, qint32 seqNo)
{
    dao::Database db(databasePath);
    const QString select = QStringLiteral("SELECT C_NUMBER, CERTIFICATE, %1 FROM T_CERTIFICATE ").arg(textColumns());
    StoredReport report;
    {
        dao::Recordset own = db.openRecordset(select + QStringLiteral("WHERE RELNO = ? AND SEQNO = ?"), {relNo, seqNo});
        if (!own.atEnd()) {
            report.exists = true;
            report.number = numberOf(own);
            report.texts = textsOf(own);
            return report;
        }
    }
    requireIdentity(databaseId);
    dao::Recordset newest =
        db.openRecordset(select + QStringLiteral("WHERE C_NUMBER = (SELECT MAX(C_NUMBER) FROM T_CERTIFICATE)"));
    if (!newest.atEnd())
        report.texts = textsOf(newest);
    report.number = Number(databaseId, nextNumber(db, counterText(db)));
    return report;
}

QString Store(const QString &databasePath, const QString &databaseId, qint32 relNo, qint32 seqNo, const Texts &texts)
{
    dao::Database db(databasePath);
    dao::Transaction transaction(db);
    QString number;
    if (const std::optional<QString> stored = storedNumber(db, relNo, seqNo)) {
        updateTexts(db, relNo, seqNo, texts);
        number = *stored;
    } else {
        requireIdentity(databaseId);
        const std::optional<QString> counter = counterText(db);
        const qint64 next = nextNumber(db, counter);
        writeCounter(db, counter.has_value(), next);
        insertReport(db, databaseId, relNo, seqNo, next, texts);
        number = Number(databaseId, next);
    }
    transaction.commit();
    return number;
}

} // namespace certificate
