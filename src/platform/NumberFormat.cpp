#include "platform/NumberFormat.h"

#include "platform/locale.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace numberformat {

namespace {

template <typename Real>
std::string shortest(Real value, std::chars_format format)
{
    char buffer[512];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

// Adds one unit in the last place of a text of digits ("199" gives "200", "99" gives "100").
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Whether the digits dropped after `kept` make it round up: more than half, or exactly half and
// the last kept digit odd.
bool roundsUp(const std::string &kept, const std::string &dropped)
{
    if (dropped.empty() || dropped.front() < '5')
        return false;
    if (dropped.front() > '5' || dropped.find_first_not_of('0', 1) != std::string::npos)
        return true;
    return !kept.empty() && (kept.back() - '0') % 2 == 1;
}

// The unsigned decimal text "123.456" rounded to `decimals` places, halves to even.
std::string roundDecimalText(const std::string &text, int decimals)
{
    const std::size_t point = text.find('.');
    const std::string integerPart = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);

    const std::string dropped = fraction.size() > std::size_t(decimals) ? fraction.substr(decimals) : std::string();
    fraction.resize(decimals, '0');
    std::string digits = integerPart + fraction;
    if (roundsUp(digits, dropped))
        incrementDigits(digits);

    const std::size_t integerDigits = digits.size() - decimals;
    std::string result = digits.substr(0, integerDigits);
    if (decimals > 0)
        result += '.' + digits.substr(integerDigits);
    return result;
}

template <typename Real>
std::string fixedText(Real value, int decimals)
{
    const std::string magnitude = roundDecimalText(shortest(std::fabs(value), std::chars_format::fixed), decimals);
    const bool zero = magnitude.find_first_not_of("0.") == std::string::npos;
    return (std::signbit(value) && !zero) ? '-' + magnitude : magnitude;
}

// Fixed notation over the usual range of readings, scientific ("1E+30") outside it.
template <typename Real>
std::string generalText(Real value)
{
    const Real magnitude = std::fabs(value);
    if (value == 0 || (magnitude >= Real(1e-5) && magnitude < Real(1e15)))
        return shortest(value, std::chars_format::fixed);
    std::string text = shortest(value, std::chars_format::scientific);
    for (char &c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

template <typename Real>
QString pointTextOf(Real value, int decimals)
{
    if (!std::isfinite(value))
        return QString::fromStdString(shortest(value, std::chars_format::general));
    return QString::fromStdString(decimals < 0 ? generalText(value) : fixedText(value, decimals));
}

QString withUserDecimalSymbol(QString text)
{
    return text.replace(QLatin1Char('.'), userlocale::decimalSymbol());
}

} // namespace

int patternDecimals(const QString &pattern)
{
    if (pattern.isEmpty())
        return -1;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(pattern.size() - point - 1);
}

QString userText(float value, int decimals)
{
    return withUserDecimalSymbol(pointTextOf(value, decimals));
}

QString userText(double value, int decimals)
{
    return withUserDecimalSymbol(pointTextOf(value, decimals));
}

double roundedValue(float value, int decimals)
{
    if (decimals < 0 || !std::isfinite(value))
        return value;
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale = decimals < int(std::size(kPowersOfTen)) ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
    const double scaled = double(value) * scale;
    // The shortest decimal form lies within half a unit in the last place of the float from its
    // binary value; only a value that close to a halfway point can round otherwise than the
    // binary value does, and only those take the way through the text.
    const double distanceFromHalf = std::fabs(scaled - std::floor(scaled) - 0.5);
    if (distanceFromHalf > std::fabs(scaled) * 0x1p-23 + 0x1p-40)
        return std::nearbyint(scaled) / scale;
    const std::string text = fixedText(value, decimals);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

QString pointText(float value, int decimals)
{
    return pointTextOf(value, decimals);
}

QString pointText(double value, int decimals)
{
    return pointTextOf(value, decimals);
}

} // namespace numberformat
