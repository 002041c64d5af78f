#pragma once

#include "core/StatusCode.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

class clsToken;

// The numbers a value of the settings file may hold: what the program itself can set or use,
// both bounds included, and -101 beside them where the setting keeps it for "no value" (a gas
// channel's decimal places before any gas is set). NaN and the infinities lie outside every range.
template <typename Number>
struct SettingRange
{
    Number least = std::numeric_limits<Number>::lowest();
    Number most = std::numeric_limits<Number>::max();
    bool orNoValue = false;

    bool holds(Number value) const
    {
        return (least <= value && value <= most) || (orNoValue && value == Number(kNoDataCode));
    }
};

// One line of the settings file KVDorin.ini as the tokenizer cut it: the key and the values after
// it, numbered from 1. A position beyond the line's values gives no value, so the reader leaves
// that target as it was. A value that is present but empty or not a number gives the key's
// fallback. A number outside its type throws Failure Overflow, one outside the range its reader
// gives (NaN and the infinities too) Failure OutOfRange: the reader then skips the line, whose
// targets keep their values.
class SettingsLine
{
public:
    // The tokens of the tokenizer's last scan, up to its TokenCount.
    explicit SettingsLine(const clsToken &tokens);

    // The key upper-cased; empty for a line without tokens.
    QString key() const;

    std::optional<QString> text(int position) const;
    // True when the value, upper-cased, is `word`.
    std::optional<bool> truth(int position, QLatin1String word = QLatin1String("TRUE")) const;
    // Whole numbers read in the user's locale and rounded half to even.
    std::optional<qint16> int16(int position, qint16 fallback, SettingRange<qint16> range = {}) const;
    std::optional<qint32> int32(int position, qint32 fallback, SettingRange<qint32> range = {}) const;
    // The 16-bit whole number at `position`; no value when it is missing or not a number.
    std::optional<qint16> int16IfNumber(int position) const;
    // A single-precision number; a point is accepted in any locale.
    std::optional<float> real(int position, float fallback, SettingRange<float> range = {}) const;
    // A single-precision number rounded half to even to 16 bits.
    std::optional<qint16> realAsInt16(int position, float fallback, SettingRange<qint16> range = {}) const;
    // A colour (a Windows colour value, 32-bit): a plain colour or a known system colour, as the
    // colour dialog and the graph take them; anything else is outside its range.
    std::optional<quint32> colour(int position, quint32 fallback) const;

private:
    QStringList m_tokens;
};

// Stores the value in the target when the line has it.
template <typename Target, typename Value>
void storeIfPresent(Target &target, const std::optional<Value> &value)
{
    if (value)
        target = Target(*value);
}

// Calls object.setter(index..., value) when the line has the value.
template <typename Object, typename Setter, typename Value, typename... Index>
void applyIfPresent(Object &object, Setter setter, const std::optional<Value> &value, Index... index)
{
    if (value)
        (object.*setter)(index..., *value);
}

// The forms in which the settings file writes its values.
namespace settingstext {

inline constexpr QLatin1String kLineEnd("\r\n");

// Decimal digits with a leading "-" when negative.
QString whole(qint64 value);
// The shortest form of at most seven significant digits, with the user's decimal symbol;
// exponent form for very large and very small values.
QString real(float value);
// "True" or "False".
QString truth(bool value);
// Between the quote marks that keep blanks, tabs and ";" in a value.
QString quoted(const QString &text);
// True when a value can be written so that it reads back exactly: it holds no quote mark (which
// no written form keeps) and no line break.
bool isWritable(const QString &text);
// A free-text value in the form that reads back exactly: between quote marks when it holds a TAB
// or ";", else as it is. Empty for a value that is not writable, so that its line is skipped when
// read and its target keeps its default.
QString freeText(const QString &text);
// Key, TAB and each value after a TAB.
QString line(const QString &key, const QStringList &values);

} // namespace settingstext
