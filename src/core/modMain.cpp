/*
 * Parses numbers typed in the user's locale, filters keys and names, and shapes identity, tree-key
 * and reading-time texts. ToSingle and NumberBeforeBlank share one parser and report failure by
 * throwing through typeMismatch and overflow, whereas the checks answer with a bool. Key filters
 * and text checks draw on the same character predicates, so widening a predicate changes what may
 * be typed and what is accepted afterwards together.
 */
#include "core/modMain.h"

#include "core/TextHelpers.h"
#include "platform/ControlPlace.h"
#include "platform/Failure.h"
#include "platform/locale.h"
#include "platform/oledate.h"

#include <QFont>
#include <QUuid>
#include <QWidget>
#include <cmath>
#include <limits>
#include <optional>

namespace modMain {

namespace {

constexpr float kNoData = -101.0f;
constexpr float kBlankMark = -118.0f;
constexpr char16_t kBackspace = 8;

[[noreturn]] void typeMismatch()
{
    throw Failure(Failure::Kind::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void overflow()
{
    throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isUpper(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}
bool isLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}
bool isPrintableAscii(char16_t c)
{
    return c >= 32 && c <= 126;
}

bool isIdentifierChar(char16_t c)
{
    return isDigit(c) || isUpper(c) || isLower(c) || c == u' ' || c == u'*' || c == u'-';
}

bool isBaseNameChar(char16_t c)
{
    return isDigit(c) || isUpper(c) || c == u' ' || c == u'-' || c == u'_' || c == u'/' || c == u'>' || c == u'<';
}

bool isExtendedNameChar(char16_t c, bool allowApostrophe)
{
    return isPrintableAscii(c) && (c != u'\'' || allowApostrophe);
}

} // namespace

// ---------------------------------------------------------------- locale and numbers

bool IsCommaDecimal()
{
    return userlocale::decimalSymbol() != QLatin1Char('.');
}

QString ListSeparator()
{
    return userlocale::listSeparator();
}

float ToSingle(const QVariant &value)
{
    double number = 0;
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar) {
        const std::optional<double> parsed = texthelpers::localeNumber(value.toString());
        if (!parsed)
            typeMismatch();
        number = *parsed;
    } else if (type == QMetaType::Bool) {
        // True counts as -1, not 1.
        number = value.toBool() ? -1 : 0;
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok)
            typeMismatch();
        if (std::isnan(number))
            return std::numeric_limits<float>::quiet_NaN();
    }
    // The range is tested on the double, before the narrowing, since converting an out-of-range
    // double to float is undefined; an infinity ends up here as well.
    if (std::fabs(number) > std::numeric_limits<float>::max())
        overflow();
    return float(number);
}

bool IsNumberText(const QString &text)
{
    // Same parser as ToSingle, so a text accepted here can fail there only with Overflow.
    return texthelpers::localeNumber(text).has_value();
}

float ScaleValue(float value, qint16 a, qint16 b)
{
    // A float holds -101 exactly, so the equality test is reliable; scaling the mark could make it
    // unrecognisable to later code.
    if (value == kNoData || std::isnan(value))
        return value;
    // With value 1500, a = 2 and b = 3 the quotient is 1.5 and the result 150. The cast between
    // the two steps is what rounds the quotient to single.
    const float quotient = float(double(value) / std::pow(10.0, b));
    return float(std::pow(10.0, a) * quotient);
}

void SplitScaleText(const QString &text, QString &caption, QString &numberText)
{
    // Without a "(" indexOf gives -1, so start becomes 0. For "CO(500ppm)" start is 3 and end
    // stops at 6; when no digit follows, the number text is empty and the caption is the whole
    // text.
    const qsizetype start = text.indexOf(QLatin1Char('(')) + 1;
    const QString digits = QStringLiteral("0123456789") + userlocale::decimalSymbol();
    qsizetype end = start;
    while (end < text.size() && digits.contains(text.at(end)))
        ++end;
    // The caption is still cut from text afterwards, so numberText must not refer to the same
    // string.
    numberText = text.mid(start, end - start);
    caption = text.left(start) + text.mid(end);
}

QString LocaleText(LocaleItem item)
{
    switch (item) {
    case LocaleItem::CalendarType: return QStringLiteral("1");
    case LocaleItem::ShortDatePattern: return userlocale::shortDatePattern();
    }
    return {};
}

bool GetRegionalSeparators(QString &decimalSeparator, QString &listSeparator)
{
    decimalSeparator = userlocale::decimalSymbol();
    listSeparator = userlocale::listSeparator();
    return true;
}

// ---------------------------------------------------------------- identifier and name checks

bool IsIdentifierText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!isIdentifierChar(c.unicode()))
            return false;
    return true;
}

bool IsIdentifierKey(qint16 key)
{
    return key == kBackspace || (key > 0 && isIdentifierChar(char16_t(key)));
}

bool FilterNameKey(qint16 &key, bool allowAll, bool allowApostrophe)
{
    // Backspace lies below the printable range, so it is decided here, before either character set
    // applies, and key stays unchanged.
    if (key < 0 || !isPrintableAscii(char16_t(key)))
        return key == kBackspace;
    if (allowAll)
        return isExtendedNameChar(char16_t(key), allowApostrophe);
    // Capitals lie 32 below their small letters in ASCII: 97 ("a") becomes 65 ("A"). The caller
    // has to go on with the changed key.
    if (isLower(char16_t(key))) {
        key = qint16(key - 32);
        return true;
    }
    return isBaseNameChar(char16_t(key));
}

bool IsValidNameText(const QString &text, bool allowAll, bool allowApostrophe)
{
    for (const QChar c : text)
        if (!isBaseNameChar(c.unicode()) && !(allowAll && isExtendedNameChar(c.unicode(), allowApostrophe)))
            return false;
    return true;
}

bool IsDigits(const QString &text)
{
    for (const QChar c : text)
        if (!isDigit(c.unicode()))
            return false;
    return true;
}

// ---------------------------------------------------------------- text shaping

QString EmptyFieldText(const QString &text, qint16 kind)
{
    const QString trimmed = texthelpers::trimBlanks(text);
    if (!trimmed.isEmpty())
        return trimmed;
    switch (kind) {
    case 0:
    case 1: return QString(16, QLatin1Char('-'));
    case 2:
    case 3: return QString(20, QLatin1Char('-'));
    default: return QStringLiteral("*");
    }
}

QString SqlQuote(const QString &text, qint16 length)
{
    // Only the emptiness test trims; a text with something in it keeps its outer blanks. A
    // negative length counts as 0.
    QString quoted =
        texthelpers::trimBlanks(text).isEmpty() ? QString(std::max<qsizetype>(length, 0), QLatin1Char(' ')) : text;
    // Doubling comes last and can lengthen the text: "O'B" becomes four characters.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return quoted;
}

qint32 NumberBeforeBlank(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        typeMismatch();
    const std::optional<double> number = texthelpers::localeNumber(texthelpers::trimBlanks(text.left(blank)));
    if (!number)
        typeMismatch();
    // Whole numbers round half to even.
    const double whole = std::nearbyint(*number);
    // Tested before the cast, because converting a double outside the qint32 range is undefined.
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        overflow();
    return qint32(whole);
}

QString DropLastTwo(const QString &text)
{
    return text.size() < 3 ? QString() : text.chopped(2);
}

QString LastWord(const QString &text)
{
    QString rest = text;
    // Each pass drops everything up to the first blank, so the text shrinks until no blank is
    // left: "A B C" becomes "B C", then "C".
    for (qsizetype blank = rest.indexOf(QLatin1Char(' ')); blank >= 0; blank = rest.indexOf(QLatin1Char(' ')))
        rest = texthelpers::trimBlanks(rest.mid(blank + 1));
    return rest;
}

QString MaxTimeText(float value, const QDateTime &date)
{
    if (value == kBlankMark)
        return QStringLiteral("-----");
    const QDateTime errorDate = oledate::fromSerial(2);
    // Date and time are compared apart, so the time zones of the two values play no part.
    if (date.date() == errorDate.date() && date.time() == errorDate.time())
        return QStringLiteral("*****");
    return userlocale::monthDayTimeText(date);
}

QString MinTimeText(float value, const QDateTime &date)
{
    return MaxTimeText(value, date);
}

// ---------------------------------------------------------------- other

// Qt fonts carry no character set; the weight also decides boldness.
void CopyFont(QFont &destination, const QFont &source)
{
    destination.setItalic(source.italic());
    destination.setFamily(source.family());
    // A font sized in pixels reports -1 as its point size, and the other way round, so whichever
    // unit the source uses is copied.
    if (source.pointSizeF() > 0)
        destination.setPointSizeF(source.pointSizeF());
    else if (source.pixelSize() > 0)
        destination.setPixelSize(source.pixelSize());
    destination.setStrikeOut(source.strikeOut());
    destination.setUnderline(source.underline());
    destination.setWeight(source.weight());
}

void ClientSizeTwips(const QWidget &window, qint32 &width, qint32 &height)
{
    width = place::Width(&window);
    height = place::Height(&window);
}

QString NewGuidText()
{
    const QUuid guid = QUuid::createUuid();
    return guid.isNull() ? QString() : guid.toString(QUuid::WithoutBraces).toLower();
}

} // namespace modMain
