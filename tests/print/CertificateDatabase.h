#pragma once

// The report tables of a test database: the report counter row, the stored reports read back.
// Header-only.

#include "core/Globals.h"
#include "platform/dao.h"
#include "print/CertificateSheet.h"

#include <QString>
#include <QVariantMap>

namespace certificatedb {

inline const QString kDatabaseId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// Sets the report counter text; a null text removes its row.
inline void setCounter(const QString &text)
{
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral("DELETE FROM M_RIGHTUSE WHERE [OBJECT] = 'CERTIFICATE_COUNT'"));
    if (!text.isNull())
        db.execute(QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES ('CERTIFICATE_COUNT', ?)"), {text});
}

// The counter text; null when its row is missing.
inline QString counter()
{
    dao::Database db(Globals::DatabasePath);
    return db.scalar(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE [OBJECT] = 'CERTIFICATE_COUNT'")).toString();
}

inline qint64 reports()
{
    dao::Database db(Globals::DatabasePath);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_CERTIFICATE")).toLongLong();
}

// Every column of the report of C_NUMBER `number`; empty when there is none.
inline QVariantMap report(qint64 number)
{
    dao::Database db(Globals::DatabasePath);
    dao::Recordset row = db.openRecordset(QStringLiteral("SELECT * FROM T_CERTIFICATE WHERE C_NUMBER = ?"), {number});
    QVariantMap columns;
    if (!row.atEnd())
        for (const QString &name : row.fieldNames())
            columns.insert(name.toUpper(), row.field(name));
    return columns;
}

// Whose report a row is: its RELNO, SEQNO and CERTIFICATE (the database identity).
inline QVariantList keyOf(const QVariantMap &report)
{
    return {report.value(QStringLiteral("RELNO")).toInt(), report.value(QStringLiteral("SEQNO")).toInt(),
            report.value(QStringLiteral("CERTIFICATE")).toString()};
}

inline certificate::Texts textsOf(const QVariantMap &report)
{
    const char *columns[] = {"LABO_NAME",     "LABO_ADDRESS", "STANDARD", "TRACEABILITY",
                             "ENVIRONMENTAL", "OBSERVATIONS", "EXECUTOR"};
    certificate::Texts texts;
    for (std::size_t k = 0; k < texts.size(); ++k)
        texts[k] = report.value(QLatin1String(columns[k])).toString();
    return texts;
}

// Seven texts that tell their report apart: "<tag> name", "<tag> address", ...
inline certificate::Texts textsTagged(const QString &tag)
{
    const char *names[] = {"name", "address", "standard", "trace", "environment", "observations", "executor"};
    certificate::Texts texts;
    for (std::size_t k = 0; k < texts.size(); ++k)
        texts[k] = tag + QLatin1Char(' ') + QLatin1String(names[k]);
    return texts;
}

} // namespace certificatedb
