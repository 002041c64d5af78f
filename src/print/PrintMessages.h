#pragma once

#include <QString>

// The print run's own messages, in the language of the program's texts.
namespace printmessages {

// Told before the save dialog when no printer is installed.
QString NoPrinter();
// Why a report was not printed: the report's title and the reason.
QString Failed(const QString &report, const QString &reason);
// Added to a calibration report's failure: the report is stored under its number and prints
// again from its record.
QString CertificateKept(const QString &number);
// Why the calibration report window refuses to print: the text of a block would not print whole.
QString TextTooLong(const QString &block);

} // namespace printmessages
