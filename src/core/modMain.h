#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class QFont;
class QWidget;

// The kinds of identity text, as EmptyFieldText and the stored identities (core/StoredIdentity.h)
// take them.
namespace identitykind {
constexpr qint16 UserId = 0;
constexpr qint16 StationId = 1;
constexpr qint16 SerialNo = 2;
} // namespace identitykind

// Small shared helpers: the user's number locale, numeric text, identifier and name checks, the
// shaping of identity texts, tree-key splitting and a few window and identity helpers.
// None keeps state; the locale is looked up afresh at every call.
namespace modMain {

// ---------------------------------------------------------------- locale and numbers

// True when the user's locale writes 1.5 without a point (a comma locale).
bool IsCommaDecimal();
// The field separator of the comma-separated exports: ";" where the decimal symbol is ",", else ",".
QString ListSeparator();

// A number text (or a number) as single precision. A point is accepted in any locale; in a comma
// locale a comma is accepted too. Throws Failure TypeMismatch for a text that is not a number and
// Overflow for a value beyond single precision.
float ToSingle(const QVariant &value);
// True when the trimmed text is a number (a point accepted in any locale).
bool IsNumberText(const QString &text);
// 10^a x (value / 10^b), the quotient and the product each rounded to single. The no-data value
// -101 and NaN come back unchanged.
float ScaleValue(float value, qint16 a, qint16 b);
// "CO(500ppm)" gives the caption "CO(ppm)" and the number text "500": the digits (with the
// locale's decimal symbol) right after the first "(" are taken out. Without "(" the digits are
// taken from the start of the text.
void SplitScaleText(const QString &text, QString &caption, QString &numberText);

// The locale items the data view asks for.
enum class LocaleItem {
    CalendarType,     // "1": the Gregorian calendar ("3" would be the Japanese era calendar)
    ShortDatePattern, // the pattern of the short dates shown to the user, as "M/d/yyyy"
};
QString LocaleText(LocaleItem item);
// The user's decimal symbol and list separator (";" where the decimal symbol is ",", else ",").
// True when both were read; the locale always has both.
bool GetRegionalSeparators(QString &decimalSeparator, QString &listSeparator);

// ---------------------------------------------------------------- identifier and name checks

// Not empty, and only digits, ASCII letters, blanks, "*" and "-".
bool IsIdentifierText(const QString &text);
// An identifier character or Backspace (8).
bool IsIdentifierKey(qint16 key);
// Filters a key typed into a station or user name. Without allowAll a lower-case letter is turned
// into its capital and only the base name characters (blank - _ / > < 0-9 A-Z) pass; with allowAll
// every printable ASCII character passes, the apostrophe only with allowApostrophe. Backspace
// always passes.
bool FilterNameKey(qint16 &key, bool allowAll, bool allowApostrophe);
// Every character is a name character by the rules of FilterNameKey (a lower-case letter is
// refused without allowAll). The empty text is valid.
bool IsValidNameText(const QString &text, bool allowAll, bool allowApostrophe);
// Every character is 0-9; the empty text is true.
bool IsDigits(const QString &text);

// ---------------------------------------------------------------- text shaping

// The identity text trimmed of blanks, or its stand-in when empty: 16 dashes for kinds 0 and 1
// (station and user id), 20 for kinds 2 and 3 (serial number), "*" for any other kind.
QString EmptyFieldText(const QString &text, qint16 kind);
// The stored form of a station or user id: a blank-only text becomes `length` blanks, and every
// apostrophe is doubled (the form the stored rows have always had).
QString SqlQuote(const QString &text, qint16 length);
// The number before the first blank of a tree key ("123 A" gives 123); 0 for the empty text.
// Throws Failure TypeMismatch when there is no blank or no number before it.
qint32 NumberBeforeBlank(const QString &text);
// The text without its last two characters; empty for a text shorter than 3 characters.
QString DropLastTwo(const QString &text);
// The last blank-separated word of the text.
QString LastWord(const QString &text);
// The time of a maximum or minimum reading, as "MM/dd HH:mm:ss" with the user's separators;
// "-----" for the blank mark -118, "*****" for the error date 1900-01-01 00:00:00.
QString MaxTimeText(float value, const QDateTime &date);
QString MinTimeText(float value, const QDateTime &date);

// ---------------------------------------------------------------- other

// Copies the source's family, size, style and weight onto the destination.
void CopyFont(QFont &destination, const QFont &source);
// The window's client area in the twips of its design (place::Width).
void ClientSizeTwips(const QWidget &window, qint32 &width, qint32 &height);
// A new GUID as 36 lower-case characters without braces; empty when none can be made.
QString NewGuidText();

} // namespace modMain
