#pragma once

#include "print/CertificateSheet.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class FlexGrid;

namespace certificate {

// A calibration record of the data view as its report shows it, with the record's SeqNo.
struct RecordReport
{
    qint32 seqNo = 0;
    Sheet sheet;
};

// The report of the calibration record whose Before row in the calibration-history table is
// `beforeRow` (its first row above, its After row below): the issue date (the date of the
// record's general-date cell, column 1 of the first row, in the locale's short form), the serial
// number, station and user of rows 1 to 3 of the summary grid, `maker` and `model`, and for each
// of the gas columns 3 to 6 with an after reading ("-----" is none) the gas caption without its
// full scale, the range "0-" full scale and unit, the readings before and after, the
// concentration (the after reading) and "PASS". None when the rows are not in the table or the
// record's SeqNo (hidden column 9 of the Before row) is no whole number.
std::optional<RecordReport> FillFromTable(const FlexGrid &vfgBrowse, int beforeRow, const FlexGrid &vfgSummary,
                                          const QString &maker, const QString &model);

// The date part of a general-date text, its blanks plain or no-break: the first part before a
// blank that reads as a short date; the text up to its first blank when no part does. Written
// with plain blanks.
QString IssueDate(const QString &generalDate);

} // namespace certificate
