#pragma once

#include <QString>
#include <QStringList>

// The readable lines of a setting change: the instrument's setting block (248 bytes, stored as 496
// hexadecimal digits) before and after a change, compared field by field. Bytes 0 to 213 hold four
// gas sections of 34 bytes and the common settings; bytes 214 on are not decoded.
namespace settingchange {

constexpr int kBlockBytes = 248;
constexpr int kDecodedBytes = 214;

// One line per setting whose bytes differ, in block order: the setting's label, a tab and its new
// value. Passwords show as "****". Throws Failure Invalid when the texts are not hexadecimal digit
// pairs, differ in length or hold fewer than kDecodedBytes bytes.
QStringList ChangeLines(const QString &older, const QString &newer);

// As ChangeLines for stored blocks that may be damaged: each text is read up to its first pair of
// characters that are not two hexadecimal digits, and only the settings that lie wholly within
// what both texts spell out are compared (none for an empty or unreadable text). Never fails.
QStringList ReadableChangeLines(const QString &older, const QString &newer);

} // namespace settingchange
