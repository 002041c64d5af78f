#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Small text helpers shared by the modules and the record readers.
namespace texthelpers {

// The text without blanks at either end, as the stored identities have always been trimmed;
// tabs and line breaks stay.
QString trimBlanks(const QString &text);

// The number in a text by the user's locale, a point standing for the decimal symbol in any
// locale. Nothing for a text that is not a finite number.
std::optional<double> localeNumber(const QString &text);

// "hh:mm:ss" of an elapsed time, wrapping at 24 hours: how the communication log and the memory
// dump listing show how long an operation took.
QString elapsedText(qint64 elapsedMs);

} // namespace texthelpers
