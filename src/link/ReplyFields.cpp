/*
 * Converts reply fields to numbers and tells whether a field has the form of one. hexDigits and
 * decimalNumber parse and return an empty optional for bad text; Hex, Hex32, Dec and Long turn
 * that into a Failure, the two guards into false. Single and Reading go through modMain::ToSingle
 * instead.
 */
#include "link/ReplyFields.h"

#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/locale.h"

#include <QLocale>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace replyfields {

namespace {

[[noreturn]] void typeMismatch(const QString &field)
{
    throw Failure(Failure::Kind::TypeMismatch, QStringLiteral("Type mismatch: %1").arg(field));
}

[[noreturn]] void overflow(const QString &field)
{
    throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow: %1").arg(field));
}

std::optional<quint32> hexDigits(const QString &field)
{
    // Eight digits are the most that 32 bits hold, so the conversion below cannot overflow.
    if (field.isEmpty() || field.size() > 8)
        return std::nullopt;
    // Digits only: no blanks, sign or "0x" prefix.
    for (const QChar c : field) {
        if (c.unicode() > 0x7F || !std::isxdigit(static_cast<unsigned char>(c.unicode())))
            return std::nullopt;
    }
    return field.toUInt(nullptr, 16);
}

std::optional<double> decimalNumber(const QString &field)
{
    QString text = field.trimmed();
    text.replace(userlocale::decimalSymbol(), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // The parser also accepts "inf" and "nan", which are refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <typename T>
T roundedDecimal(const QString &field)
{
    const std::optional<double> number = decimalNumber(field);
    if (!number)
        typeMismatch(field);
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding and before the cast, which would be undefined for a value out of range: as 16 bits,
    // 32767.4 passes and 32767.5 overflows.
    const double rounded = std::nearbyint(*number);
    if (rounded < std::numeric_limits<T>::min() || rounded > std::numeric_limits<T>::max())
        overflow(field);
    return T(rounded);
}

} // namespace

qint16 Hex(const QString &field)
{
    const std::optional<quint32> digits = hexDigits(field);
    if (!digits)
        typeMismatch(field);
    // The length decides, not the value: "FFFF" is -1, but "0FFFF" is 65535 and overflows, while
    // "FFFFFFFF" is -1 again.
    if (field.size() <= 4)
        return qint16(quint16(*digits));
    const auto value = qint32(*digits);
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        overflow(field);
    return qint16(value);
}

qint32 Hex32(const QString &field)
{
    const std::optional<quint32> digits = hexDigits(field);
    if (!digits)
        typeMismatch(field);
    return qint32(*digits);
}

qint16 Dec(const QString &field)
{
    return roundedDecimal<qint16>(field);
}

qint32 Long(const QString &field)
{
    return roundedDecimal<qint32>(field);
}

float Single(const QString &field)
{
    return modMain::ToSingle(field);
}

float Reading(const QString &field)
{
    if (field.startsWith(QLatin1Char('+')))
        return Single(field.mid(1));
    if (field == QLatin1String("********") || field.trimmed() == QLatin1String("FAIL"))
        return NoData;
    return Single(field);
}

qint16 Flag(const QString &field)
{
    return field.startsWith(QLatin1Char('1')) ? 1 : 0;
}

bool IsHexNumeric(const QString &field)
{
    return hexDigits(field).has_value();
}

bool IsDecNumeric(const QString &field)
{
    // Checks the form only: "40000" passes, yet Dec throws Overflow for it.
    return decimalNumber(field).has_value();
}

} // namespace replyfields
