/*
 * Finds or assigns a calibration record's report number and keeps its seven texts. LookUp reads
 * without writing: it returns the stored report, or proposes the next number with the newest
 * report's texts. Store looks for the record again and either updates the texts under the existing
 * number or takes a new number, moves the counter and inserts the report, all in one transaction.
 * Each opens the database for itself, so nothing is reserved between the two calls and the number
 * to print is the one Store returns.
 */
#include "print/CertificateStore.h"

#include "platform/Failure.h"
#include "platform/dao.h"
#include "print/CertificateText.h"
#include "records/CertificateTable.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <optional>

namespace certificate {

namespace {

QStringList textColumns()
{
    QStringList columns;
    for (const TextField &field : TextFields())
        columns << field.column;
    return columns;
}

certificatetable::ColumnTexts columnTexts(const Texts &texts)
{
    // Texts are paired with columns by index, here and in textsOf, so TextFields() must hold its
    // entries in the order of Texts.
    certificatetable::ColumnTexts stored;
    for (std::size_t k = 0; k < kTexts; ++k)
        stored.append({TextFields().at(k).column, texts[k]});
    return stored;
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
    // The identity comes from the report's own row, so a stored number does not change with the
    // identity passed in by the caller.
    return Number(report.text(QStringLiteral("CERTIFICATE")), report.integer(QStringLiteral("C_NUMBER")));
}

// The number of the record's report; none when it has none.
std::optional<QString> storedNumber(dao::Database &db, qint32 relNo, qint32 seqNo)
{
    dao::Recordset report = certificatetable::OpenReport(db, relNo, seqNo);
    return report.atEnd() ? std::nullopt : std::optional<QString>(numberOf(report));
}

// The counter text; none when its row is missing.
std::optional<QString> counterText(dao::Database &db)
{
    const std::optional<QVariant> counter = certificatetable::Counter(db);
    return counter ? std::optional<QString>(counter->toString()) : std::nullopt;
}

qint64 nextNumber(dao::Database &db, const std::optional<QString> &counter)
{
    bool isNumber = false;
    const qint32 stored = counter ? counter->trimmed().toInt(&isNumber) : 0;
    const qint64 largest = certificatetable::LargestNumber(db);
    // A missing or unreadable counter counts as 0, and a counter behind the reports is overtaken:
    // counter "12" with largest number 15 gives 16. The sum is made in 64 bits, so that passing
    // the 32-bit limit is detected instead of wrapping.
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
    if (rowExists)
        certificatetable::UpdateCounter(db, number);
    else
        certificatetable::InsertCounter(db, number);
}

} // namespace

QString Number(const QString &databaseId, qint64 counter)
{
    return databaseId + QLatin1Char('-') + QString::number(counter);
}

StoredReport LookUp(const QString &databasePath, const QString &databaseId, qint32 relNo, qint32 seqNo)
{
    dao::Database db(databasePath);
    StoredReport report;
    {
        dao::Recordset own = certificatetable::OpenReport(db, relNo, seqNo, textColumns());
        if (!own.atEnd()) {
            report.exists = true;
            report.number = numberOf(own);
            report.texts = textsOf(own);
            return report;
        }
    }
    // Checked after the search for the record's own report, so a stored report can still be shown
    // when the database has no identity.
    requireIdentity(databaseId);
    dao::Recordset newest = certificatetable::OpenNewestReport(db, textColumns());
    if (!newest.atEnd())
        report.texts = textsOf(newest);
    report.number = Number(databaseId, nextNumber(db, counterText(db)));
    return report;
}

QString Store(const QString &databasePath, const QString &databaseId, qint32 relNo, qint32 seqNo, const Texts &texts)
{
    dao::Database db(databasePath);
    // A failure thrown before commit() leaves the function with the transaction uncommitted, so
    // counter and report are not stored one without the other.
    dao::Transaction transaction(db);
    QString number;
    if (const std::optional<QString> stored = storedNumber(db, relNo, seqNo)) {
        certificatetable::UpdateTexts(db, relNo, seqNo, columnTexts(texts));
        number = *stored;
    } else {
        requireIdentity(databaseId);
        const std::optional<QString> counter = counterText(db);
        // Worked out afresh inside the transaction: it can differ from the number LookUp proposed
        // if another report was stored meanwhile.
        const qint64 next = nextNumber(db, counter);
        writeCounter(db, counter.has_value(), next);
        certificatetable::InsertReport(db, relNo, seqNo, next, databaseId, columnTexts(texts));
        number = Number(databaseId, next);
    }
    transaction.commit();
    return number;
}

} // namespace certificate
