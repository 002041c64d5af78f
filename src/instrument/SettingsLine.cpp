/*
 * Turns one tokenized settings line into typed values, and typed values back into the text that is
 * written. Each typed reader fetches its text by position, converts it and then checks the range,
 * so three results stay apart: nothing for a missing value, the fallback for text that is no
 * number, and a thrown Failure for a number that does not fit. The writing functions at the end
 * keep no state and use the user's decimal symbol, which the readers expect.
 */
#include "instrument/SettingsLine.h"

#include "core/clsToken.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/locale.h"
#include "platform/wincolor.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Rounded half to even (the default rounding mode); Failure Overflow outside the type.
template <typename Whole>
Whole roundedWhole(double value)
{
    const double rounded = std::nearbyint(value);
    // The test is negated so that NaN, which fails both comparisons, throws as well. For 16 bits,
    // 32767.4 rounds to 32767 and passes, while 32767.5 rounds to 32768 and throws.
    if (!(rounded >= double(std::numeric_limits<Whole>::min()) && rounded <= double(std::numeric_limits<Whole>::max())))
        throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
    return Whole(rounded);
}

// A whole-number value read in the user's locale (sign, decimal symbol, digit grouping,
// exponent, blanks around it); nothing for a text that is not a number.
template <typename Whole>
std::optional<Whole> wholeValue(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return roundedWhole<Whole>(value);
}

[[noreturn]] void outOfRange()
{
    throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Outside the values the program takes"));
}

// The value, unless the range leaves it out.
template <typename Number>
Number within(Number value, SettingRange<Number> range)
{
    if (!range.holds(value))
        outOfRange();
    return value;
}

// A text the locale reads as NaN or an infinity: a number, but none that a range holds.
bool isNonFinite(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok && !std::isfinite(value);
}

// A TypeMismatch is looked at twice: text that the locale reads as NaN or an infinity counts as an
// out-of-range number, and other text gives nothing, so the caller takes its fallback. Failures of
// another kind pass through to the caller.
std::optional<float> realValue(const QString &text)
{
    try {
        return modMain::ToSingle(text);
    } catch (const Failure &failure) {
        if (failure.kind() != Failure::Kind::TypeMismatch)
            throw;
        if (isNonFinite(text))
            outOfRange();
        return std::nullopt;
    }
}

} // namespace

SettingsLine::SettingsLine(const clsToken &tokens)
{
    for (qint16 i = 0; i < tokens.TokenCount(); ++i)
        m_tokens.append(tokens.Tokens(i));
}

QString SettingsLine::key() const
{
    return m_tokens.isEmpty() ? QString() : m_tokens.first().toUpper();
}

std::optional<QString> SettingsLine::text(int position) const
{
    // Position 0 holds the key, so it is refused here like a position past the end.
    if (position < 1 || position >= m_tokens.size())
        return std::nullopt;
    return m_tokens.at(position);
}

std::optional<bool> SettingsLine::truth(int position, QLatin1String word) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    // Only the value is upper-cased, so a word passed in lower case could not match.
    return value->toUpper() == word;
}

std::optional<qint16> SettingsLine::int16(int position, qint16 fallback, SettingRange<qint16> range) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    const auto number = wholeValue<qint16>(*value);
    // The fallback is returned without a range check; only a number read from the line is tested.
    return number ? within(*number, range) : fallback;
}

std::optional<qint32> SettingsLine::int32(int position, qint32 fallback, SettingRange<qint32> range) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    const auto number = wholeValue<qint32>(*value);
    return number ? within(*number, range) : fallback;
}

std::optional<qint16> SettingsLine::int16IfNumber(int position) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    return wholeValue<qint16>(*value);
}

std::optional<float> SettingsLine::real(int position, float fallback, SettingRange<float> range) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    const auto number = realValue(*value);
    return number ? within(*number, range) : fallback;
}

std::optional<qint16> SettingsLine::realAsInt16(int position, float fallback, SettingRange<qint16> range) const
{
    // The fallback goes through the same rounding and range check as a read number, so it must
    // itself lie in the range. The call to real has already refused NaN and the infinities.
    const auto value = real(position, fallback);
    if (!value)
        return std::nullopt;
    return within(roundedWhole<qint16>(*value), range);
}

std::optional<quint32> SettingsLine::colour(int position, quint32 fallback) const
{
    // Colours travel as signed 32-bit numbers: 0x80000005 is read as -2147483643, and the cast
    // back restores its bits. The fallback is checked for validity too.
    const auto value = int32(position, qint32(fallback));
    if (!value)
        return std::nullopt;
    if (!wincolor::isValid(quint32(*value)))
        outOfRange();
    return quint32(*value);
}

namespace settingstext {

QString whole(qint64 value)
{
    return QString::number(value);
}

QString real(float value)
{
    // QString::number writes a point in any locale, so the point is exchanged afterwards. Seven
    // digits turn the float 0.1 into "0.1" and not its longer double form.
    QString text = QString::number(double(value), 'G', 7);
    text.replace(QLatin1Char('.'), userlocale::decimalSymbol());
    return text;
}

QString truth(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

bool isWritable(const QString &text)
{
    return !text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

QString freeText(const QString &text)
{
    if (!isWritable(text))
        return QString();
    const bool cutWhenRead = text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char(';'));
    return cutWhenRead ? quoted(text) : text;
}

QString line(const QString &key, const QStringList &values)
{
    // The value at list index 0 is read back at position 1.
    return (QStringList{key} + values).join(QLatin1Char('\t'));
}

} // namespace settingstext
