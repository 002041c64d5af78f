#pragma once

#include "print/CertificateSheet.h"

#include <QString>
#include <QtGlobal>

// The calibration reports of the database (T_CERTIFICATE): one per calibration record, found by
// the calibration-history log's SeqNo (RelNo) and the record's SeqNo, numbered DatabaseId-n from
// the report counter (the M_RIGHTUSE row CERTIFICATE_COUNT). Every value reaches a statement as
// a bound parameter, so a text is stored exactly as typed.
namespace certificate {

// A report's number: the database's identity, "-" and the counter value.
QString Number(const QString &databaseId, qint64 counter);

struct StoredReport
{
    bool exists = false;
    // The stored report's number; for a new report the number it would get now.
    QString number;
    // The stored report's texts; for a new report those of the newest report (empty when there is
    // none).
    Texts texts;
};

// The report of a calibration record, or what a new one starts from. Throws Failure Database
// when a statement fails, and Failure Invalid for a new report of a database without an identity
// (`databaseId` empty), which can number nothing.
StoredReport LookUp(const QString &databasePath, const QString &databaseId, qint32 relNo, qint32 seqNo);

// Stores the texts in one transaction: a report of the record found again there gets its texts
// updated and keeps its number; otherwise n = the larger of the counter (read as a number; a
// missing row is created, a text that is no number counts as 0) and the largest stored number,
// plus 1, is written as the counter and the new report is inserted under it. Returns the number of
// the stored report. A failed statement rolls everything back and throws Failure Database; a
// database without an identity throws Failure Invalid before anything is written.
QString Store(const QString &databasePath, const QString &databaseId, qint32 relNo, qint32 seqNo, const Texts &texts);

} // namespace certificate
