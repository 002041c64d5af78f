#pragma once

#include "core/StatusCode.h"

#include <QString>
#include <QtGlobal>

// The conversions and guards of instrument reply fields. A conversion of a field that is not a
// number of the required kind throws Failure (TypeMismatch, or Overflow for a value outside its
// type): the reply parser then ends the parse of that reply.
namespace replyfields {

// The value of a field that holds no data.
inline constexpr float NoData = kNoDataCode;

// Up to four hexadecimal digits as a signed 16-bit number ("FFFF" is -1); five to eight digits as
// a signed 32-bit number that must lie in the 16-bit range.
qint16 Hex(const QString &field);
// One to eight hexadecimal digits as a signed 32-bit number.
qint32 Hex32(const QString &field);
// A decimal number (blanks around it, a sign, a fraction, an exponent; a point in any locale,
// the locale's decimal symbol too) rounded half to even to 16 or 32 bits.
qint16 Dec(const QString &field);
qint32 Long(const QString &field);
// A decimal number as single precision (modMain::ToSingle).
float Single(const QString &field);
// A live reading: a leading "+" is dropped; otherwise eight asterisks or a trimmed "FAIL" give
// -101; then as Single.
float Reading(const QString &field);
// 1 when the field begins with "1", else 0.
qint16 Flag(const QString &field);

// The guards: a hexadecimal number of one to eight digits; a decimal number.
bool IsHexNumeric(const QString &field);
bool IsDecNumeric(const QString &field);

} // namespace replyfields
