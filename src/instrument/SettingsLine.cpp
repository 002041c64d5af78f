#include "instrument/SettingsLine.h"

#include "core/clsToken.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/locale.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Rounded half to even (the default rounding mode); Failure Overflow outside the type.
template <typename Whole>
Whole roundedWhole(double value)
{
    const double rounded = std::nearbyint(value);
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

float realValue(const QString &text, float fallback)
{
    try {
        return modMain::ToSingle(text);
    } catch (const Failure &failure) {
        if (failure.kind() == Failure::Kind::TypeMismatch)
            return fallback;
        throw;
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
    if (position < 1 || position >= m_tokens.size())
        return std::nullopt;
    return m_tokens.at(position);
}

std::optional<bool> SettingsLine::truth(int position, QLatin1String word) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    return value->toUpper() == word;
}

std::optional<qint16> SettingsLine::int16(int position, qint16 fallback) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    return wholeValue<qint16>(*value).value_or(fallback);
}

std::optional<qint32> SettingsLine::int32(int position, qint32 fallback) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    return wholeValue<qint32>(*value).value_or(fallback);
}

std::optional<qint16> SettingsLine::int16IfNumber(int position) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    return wholeValue<qint16>(*value);
}

std::optional<float> SettingsLine::real(int position, float fallback) const
{
    const auto value = text(position);
    if (!value)
        return std::nullopt;
    return realValue(*value, fallback);
}

std::optional<qint16> SettingsLine::realAsInt16(int position, float fallback) const
{
    const auto value = real(position, fallback);
    if (!value)
        return std::nullopt;
    return roundedWhole<qint16>(*value);
}

namespace settingstext {

QString whole(qint64 value)
{
    return QString::number(value);
}

QString real(float value)
{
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
    return (QStringList{key} + values).join(QLatin1Char('\t'));
}

} // namespace settingstext
