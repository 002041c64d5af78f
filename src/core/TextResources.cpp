/*
 * Turns a numeric id into display text: a lookup in a table read from an embedded resource, then
 * the expansion of tilde marks with the caller's arguments, then the replacement of the product
 * word. Both tables are read at the first lookup and stay unchanged afterwards. The language in
 * use is shared state, settled at its first use or by setTextLanguage. The model name comes from a
 * callback, so it may differ between two calls.
 */
#include "core/TextResources.h"

#include "platform/Failure.h"
#include "platform/locale.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace modMain {

namespace {

const QString kProductWord = QStringLiteral("KV-Dorin");

using TextTable = QHash<int, QString>;

// A table line is "id TAB text"; the text may carry the escapes \r, \n and \\.
QString unescape(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A single pass keeps the escapes apart: two backslashes and an n give one backslash and
        // the letter n, where successive replacements could produce a line break. A backslash
        // before another character, or at the end, stays as written.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('r')) {
                out += QLatin1Char('\r');
                ++i;
                continue;
            }
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// A resource that cannot be opened gives an empty table, so HasText is false and RawText throws
// for every id of that language.
TextTable loadTable(const QString &resource)
{
    TextTable table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        // Skips blank lines and lines without an id. Only the first tab separates, so later tabs
        // belong to the text.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        // A first field that is not an integer drops the line; of two lines with the same id, the
        // later one wins.
        if (ok)
            table.insert(id, unescape(line.mid(tab + 1)));
    }
    return table;
}

const TextTable &table(TextLanguage language)
{
    // Both tables are filled at the first call, whichever language it asks for, and live until the
    // program exits, so the returned reference stays valid.
    static const TextTable english = loadTable(QStringLiteral(":/texts/en.tsv"));
    static const TextTable japanese = loadTable(QStringLiteral(":/texts/ja.tsv"));
    return language == TextLanguage::Japanese ? japanese : english;
}

TextLanguage systemLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith(QLatin1String("ja")) ? TextLanguage::Japanese
                                                                                     : TextLanguage::English;
}

// The user's decimal symbol without group separators, as a number is written into a text.
QLocale plainNumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

std::optional<TextLanguage> s_language;
std::function<QString()> s_modelName;

} // namespace

TextLanguage textLanguage()
{
    // The system is asked once at most; a language set beforehand prevents the question
    // altogether.
    if (!s_language)
        s_language = systemLanguage();
    return *s_language;
}

void setTextLanguage(TextLanguage language)
{
    s_language = language;
}

void setModelNameSource(std::function<QString()> source)
{
    // The function is called again for each LoadText whose text holds the product word, so
    // whatever it captures must live as long as it is installed. An empty function removes the
    // source.
    s_modelName = std::move(source);
}

QString VariantText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::QDateTime: return userlocale::generalDateText(value.toDateTime());
    case QMetaType::QDate: return userlocale::shortDateText(value.toDate());
    // Seven significant digits hide the binary tail of a float: 0.1f reads 0.1, where the 15
    // digits used for a double would show 0.100000001490116.
    case QMetaType::Float: return plainNumberLocale().toString(value.toFloat(), 'g', 7);
    case QMetaType::Double: return plainNumberLocale().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

QString ExpandMarks(const QString &text, const QVariantList &args)
{
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('~')) {
            out += c;
            continue;
        }
        if (i + 1 >= text.size())
            break; // a lone tilde at the end is dropped
        // Taking the mark here consumes it even when it is unknown: "~~1" loses both tildes and
        // leaves a plain "1".
        const QChar mark = text.at(++i);
        if (mark == QLatin1Char('c') || mark == QLatin1Char('C'))
            out += QStringLiteral("\r\n");
        else if (mark == QLatin1Char('t') || mark == QLatin1Char('T'))
            out += QLatin1Char('\t');
        else if (mark.isDigit() && mark.unicode() < 128) {
            // One digit is read per mark, so "~12" is the first argument followed by "2". "~0"
            // gives index -1, which adds nothing.
            const int index = mark.digitValue() - 1;
            if (index >= 0 && index < args.size())
                out += VariantText(args.at(index));
        }
    }
    return out;
}

bool HasText(int id)
{
    return table(textLanguage()).contains(id);
}

QList<int> TextIds(TextLanguage language)
{
    QList<int> ids = table(language).keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString RawText(TextLanguage language, int id)
{
    const TextTable &texts = table(language);
    const auto it = texts.constFind(id);
    if (it == texts.constEnd())
        throw Failure(Failure::Kind::NotFound, QStringLiteral("Resource with identifier '%1' not found").arg(id));
    return it.value();
}

QString LoadText(int id, const QVariantList &args)
{
    QString text = ExpandMarks(RawText(textLanguage(), id), args);
    // Replacing after the expansion also catches a product word that an argument brought in.
    if (s_modelName && text.contains(kProductWord))
        text.replace(kProductWord, s_modelName());
    return text;
}

QString LoadTextAs(int id, const QString &productName, const QVariantList &args)
{
    QString text = ExpandMarks(RawText(textLanguage(), id), args);
    if (productName != kProductWord)
        text.replace(kProductWord, productName);
    return text;
}

} // namespace modMain
