/*
 * Checks the conversion, validation and text-shaping functions of modMain with Qt Test. A slot
 * ending in _data fills a table, and the slot of the same name then runs once per row, fetching
 * its inputs and expected results by column name. The default QLocale is the state the tests
 * share: a test that depends on it sets it before the call, and cleanup() puts English back
 * afterwards. Functions that report failure by throwing are called through failureOf(), so the
 * kind of failure can be compared like a value.
 */
#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/oledate.h"
#include "platform/twips.h"
#include "support/FailureOf.h"
#include "support/TestMain.h"

#include <QFont>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>
#include <cmath>

namespace {

// Language and territory are both fixed because separators and date patterns depend on them.
// English uses a decimal point and German a decimal comma, so running the same text under both
// shows whether a function follows the locale.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

QDateTime wallClock(int y, int mo, int d, int h, int mi, int s)
{
    return wallclock::at(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

// Qt Test finds the private slots by name and runs them in the order they are declared. A data
// slot must keep the exact name of its test plus _data, otherwise the test runs without rows and
// its QFETCH calls find no data.
class TestModMain : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row, also when a check failed. QCOMPARE and QVERIFY leave the test function
    // at once, so a reset written at the end of a test would be skipped and German could leak into
    // the next row.
    void cleanup() { QLocale::setDefault(kEnglish); }

    void separatorsFollowTheLocale_data();
    void separatorsFollowTheLocale();
    void toSingle_data();
    void toSingle();
    void toSingleRefusesWhatIsNoNumber_data();
    void toSingleRefusesWhatIsNoNumber();
    void isNumberText_data();
    void isNumberText();
    void scaleValue_data();
    void scaleValue();
    void splitScaleText_data();
    void splitScaleText();
    void localeText();

    void isIdentifierText_data();
    void isIdentifierText();
    void isIdentifierKey_data();
    void isIdentifierKey();
    void filterNameKey_data();
    void filterNameKey();
    void isValidNameText_data();
    void isValidNameText();
    void isDigits_data();
    void isDigits();

    void emptyFieldText_data();
    void emptyFieldText();
    void sqlQuote_data();
    void sqlQuote();
    void treeKeyParts_data();
    void treeKeyParts();
    void numberBeforeBlankRefusesMalformedKeys_data();
    void numberBeforeBlankRefusesMalformedKeys();
    void extremeTimeText_data();
    void extremeTimeText();

    void copyFont();
    void clientSizeTwips();
    void newGuidText();
};

// ---------------------------------------------------------------- locale and numbers

void TestModMain::separatorsFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("decimal");
    // The list separator depends on the decimal separator: where the comma marks decimals, lists
    // use a semicolon, so "1,5;2" stays unambiguous.
    QTest::newRow("English") << kEnglish << false << ","
                             << ".";
    QTest::newRow("German") << kGerman << true << ";"
                            << ",";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << true << ";"
                            << ",";
}

void TestModMain::separatorsFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, comma);
    QFETCH(QString, list);
    QFETCH(QString, decimal);
    QLocale::setDefault(locale);
    QCOMPARE(modMain::IsCommaDecimal(), comma);
    QCOMPARE(modMain::ListSeparator(), list);
    // The question marks are no valid answer in any row, so a call that returned true without
    // filling both arguments would fail the comparisons below.
    QString decimalOut = QStringLiteral("?");
    QString listOut = QStringLiteral("?");
    QVERIFY(modMain::GetRegionalSeparators(decimalOut, listOut));
    QCOMPARE(decimalOut, decimal);
    QCOMPARE(listOut, list);
}

void TestModMain::toSingle_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<float>("expected");
    QTest::newRow("point text, point locale") << kEnglish << QVariant("12.5") << 12.5f;
    QTest::newRow("blanks around, point locale") << kEnglish << QVariant(" 1.5 ") << 1.5f;
    QTest::newRow("negative") << kEnglish << QVariant("-101") << -101.0f;
    // In German the point is the group separator, yet "12.5" must give 12.5 and neither 125 nor a
    // failure. Together with the "12,5" row this shows that both notations are read under a comma
    // locale.
    QTest::newRow("point text, comma locale") << kGerman << QVariant("12.5") << 12.5f;
    QTest::newRow("blanks around, comma locale") << kGerman << QVariant(" 1.5 ") << 1.5f;
    QTest::newRow("comma text, comma locale") << kGerman << QVariant("12,5") << 12.5f;
    // The variant holds a double here, so no text is parsed and the locale has no part in it. 20.9
    // is only narrowed to single precision.
    QTest::newRow("number") << kGerman << QVariant(20.9) << 20.9f;
    QTest::newRow("whole number") << kEnglish << QVariant(7) << 7.0f;
    // A boolean true converts to -1, not to the 1 that a plain C++ conversion would give.
    QTest::newRow("true is -1") << kEnglish << QVariant(true) << -1.0f;
}

void TestModMain::toSingle()
{
    QFETCH(QLocale, locale);
    QFETCH(QVariant, value);
    QFETCH(float, expected);
    QLocale::setDefault(locale);
    QCOMPARE(modMain::ToSingle(value), expected);
}

void TestModMain::toSingleRefusesWhatIsNoNumber_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Failure::Kind>("kind");
    QTest::newRow("letters") << QVariant("abc") << Failure::Kind::TypeMismatch;
    // Empty text and a variant without a value are mismatches, not zero. A caller with optional
    // input must test for it before converting.
    QTest::newRow("empty text") << QVariant(QString()) << Failure::Kind::TypeMismatch;
    QTest::newRow("number and unit") << QVariant("12ppm") << Failure::Kind::TypeMismatch;
    QTest::newRow("no value") << QVariant() << Failure::Kind::TypeMismatch;
    // 1e39 is a well-formed number and fits a double, but the largest float is about 3.4e38. It is
    // therefore reported as Overflow, apart from the text that is no number.
    QTest::newRow("beyond single precision") << QVariant("1e39") << Failure::Kind::Overflow;
}

void TestModMain::toSingleRefusesWhatIsNoNumber()
{
    QFETCH(QVariant, value);
    QFETCH(Failure::Kind, kind);
    // The converted value is dropped, since only the kind of failure counts here.
    QCOMPARE(failureOf([&] { modMain::ToSingle(value); }), kind);
}

// The rows for valid text follow those of toSingle_data(), so a text accepted here is of a form
// that ToSingle() converts. Invalid text gives false instead of a failure.
void TestModMain::isNumberText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("point") << kEnglish << "3.25" << true;
    QTest::newRow("blanks around") << kEnglish << "  42 " << true;
    QTest::newRow("point in comma locale") << kGerman << "3.25" << true;
    QTest::newRow("comma in comma locale") << kGerman << "3,25" << true;
    QTest::newRow("empty") << kEnglish << "" << false;
    QTest::newRow("letters") << kEnglish << "NG" << false;
    // Qt's own text conversion accepts "nan" as a double, so a successful conversion alone is not
    // enough to call the text a number.
    QTest::newRow("not a number") << kEnglish << "nan" << false;
}

void TestModMain::isNumberText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QLocale::setDefault(locale);
    QCOMPARE(modMain::IsNumberText(text), expected);
}

void TestModMain::scaleValue_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<float>("expected");
    // -101 marks missing data and must come through unscaled. With a = 2 and b = 1 plain
    // arithmetic would give -101 * 100 / 10 = -1010, which no longer matches the mark.
    QTest::newRow("no data stays") << -101.0f << 2 << 1 << -101.0f;
    QTest::newRow("divide") << 123.0f << 0 << 2 << 1.23f;
    QTest::newRow("multiply") << 1.23f << 2 << 0 << 123.0f;
    // The rows agree with value * 10^a / 10^b: 205 * 10 / 100 = 20.5. Swapping the two exponents
    // would give 2050.
    QTest::newRow("both") << 205.0f << 1 << 2 << 20.5f;
}

void TestModMain::scaleValue()
{
    QFETCH(float, value);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(float, expected);
    QCOMPARE(modMain::ScaleValue(value, qint16(a), qint16(b)), expected);
    // NaN must stay NaN for the exponents of each row. It is tested with isnan because NaN is not
    // equal to itself.
    QVERIFY(std::isnan(modMain::ScaleValue(std::nanf(""), qint16(a), qint16(b))));
}

void TestModMain::splitScaleText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("number");
    // The number is cut out and the text around it is joined again: "CO(500ppm)" gives the caption
    // "CO(ppm)" and the number "500".
    QTest::newRow("ppm") << kEnglish << "CO(500ppm)"
                         << "CO(ppm)"
                         << "500";
    // The 4 of "CH4" stays in the caption, because the number is taken from behind the parenthesis
    // and not from the first digit found.
    QTest::newRow("%LEL") << kEnglish << "CH4(100%LEL)"
                          << "CH4(%LEL)"
                          << "100";
    QTest::newRow("decimals") << kEnglish << "H2S(2.5ppm)"
                              << "H2S(ppm)"
                              << "2.5";
    // The number is handed back as text in the notation it was written in, so "2,5" keeps its
    // comma. Converting it is left to the caller.
    QTest::newRow("comma decimals") << kGerman << "H2S(2,5ppm)"
                                    << "H2S(ppm)"
                                    << "2,5";
    // The 2 belongs to the name here: with neither a parenthesis nor a leading digit the text is
    // passed on whole and the number is empty.
    QTest::newRow("no parenthesis") << kEnglish << "O2"
                                    << "O2"
                                    << "";
    QTest::newRow("digits at the start") << kEnglish << "25vol%"
                                         << "vol%"
                                         << "25";
}

void TestModMain::splitScaleText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    // Both outputs start with old text to show that they are overwritten. The "O2" row needs this
    // most, as its number must become empty and not keep its former content.
    QString caption = QStringLiteral("old");
    QString number = QStringLiteral("old");
    modMain::SplitScaleText(text, caption, number);
    // QTEST compares with the column of that name in the current row, which saves fetching the
    // expected value first.
    QTEST(caption, "caption");
    QTEST(number, "number");
}

void TestModMain::localeText()
{
    // These two lines expect English to be the default locale on entry. The pattern "M/d/yyyy"
    // holds for the United States only, not for English in general.
    QCOMPARE(modMain::LocaleText(modMain::LocaleItem::CalendarType), QStringLiteral("1"));
    QCOMPARE(modMain::LocaleText(modMain::LocaleItem::ShortDatePattern), QStringLiteral("M/d/yyyy"));
    // Switching in the middle of the test shows that the pattern is looked up at each call and not
    // remembered from the first one.
    QLocale::setDefault(kGerman);
    QCOMPARE(modMain::LocaleText(modMain::LocaleItem::ShortDatePattern), QStringLiteral("dd.MM.yyyy"));
}

// ---------------------------------------------------------------- identifier and name checks

void TestModMain::isIdentifierText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("letters, digits, hyphen, blank, asterisk") << "AB-12 *" << true;
    QTest::newRow("lower case") << "ab12" << true;
    QTest::newRow("number sign") << "AB#12" << false;
    // Empty text is no identifier, whereas IsValidNameText() and IsDigits() both accept it.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("underscore") << "A_1" << false;
    QTest::newRow("letter outside ASCII") << QString::fromUtf8("Ä1") << false;
    // fromLatin1 turns each 0xFF byte into the character U+00FF. That lies outside ASCII, so a
    // field filled with such bytes is not taken for an identifier.
    QTest::newRow("blank mark bytes") << QString::fromLatin1("\xff\xff") << false;
}

void TestModMain::isIdentifierText()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(modMain::IsIdentifierText(text), expected);
}

void TestModMain::isIdentifierKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("expected");
    // The characters are those allowed by IsIdentifierText(), tested one key at a time. The row
    // name is built from the character, so a failure shows which one was refused.
    for (const char c : {'a', 'Z', '5', ' ', '*', '-'})
        QTest::addRow("%c accepted", c) << int(c) << true;
    // Backspace is the one control code accepted in these rows; Enter, also a control code, is
    // refused.
    QTest::newRow("Backspace") << 8 << true;
    QTest::newRow("underscore") << int('_') << false;
    QTest::newRow("number sign") << int('#') << false;
    QTest::newRow("Enter") << 13 << false;
    QTest::newRow("outside ASCII") << 0xC4 << false;
    // -60 is what 0xC4 (196) becomes in a signed 8-bit character: 196 - 256 = -60. Both forms of
    // the same code must be refused, so the check cannot rely on an upper limit alone.
    QTest::newRow("negative") << -60 << false;
}

void TestModMain::isIdentifierKey()
{
    QFETCH(int, key);
    QFETCH(bool, expected);
    QCOMPARE(modMain::IsIdentifierKey(qint16(key)), expected);
}

void TestModMain::filterNameKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("allowAll");
    QTest::addColumn<bool>("allowApostrophe");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("keyAfter");
    // Without allowAll the key itself is changed: 97 goes in and 65 comes out. The caller has to
    // use the key as it stands after the call, not the one it passed.
    QTest::newRow("lower case becomes capital") << int('a') << false << false << true << int('A');
    QTest::newRow("capital") << int('Q') << false << false << true << int('Q');
    QTest::newRow("base set: slash") << int('/') << false << false << true << int('/');
    QTest::newRow("number sign refused") << int('#') << false << false << false << int('#');
    // allowApostrophe has no effect on its own. The apostrophe passes only when allowAll is set as
    // well, as the two "all: apostrophe" rows show.
    QTest::newRow("apostrophe refused") << int('\'') << false << true << false << int('\'');
    QTest::newRow("all: lower case kept") << int('a') << true << false << true << int('a');
    QTest::newRow("all: number sign") << int('#') << true << false << true << int('#');
    QTest::newRow("all: tilde") << int('~') << true << false << true << int('~');
    QTest::newRow("all: apostrophe refused") << int('\'') << true << false << false << int('\'');
    QTest::newRow("all: apostrophe allowed") << int('\'') << true << true << true << int('\'');
    QTest::newRow("Tab refused") << 9 << false << false << false << 9;
    QTest::newRow("all: Tab refused") << 9 << true << true << false << 9;
    QTest::newRow("Backspace") << 8 << false << false << true << 8;
    QTest::newRow("all: Backspace") << 8 << true << false << true << 8;
    // DEL is within ASCII but not printable, so even the widest setting stops at the tilde, 126.
    QTest::newRow("all: DEL refused") << 127 << true << true << false << 127;
    QTest::newRow("all: outside ASCII refused") << 0xE9 << true << true << false << 0xE9;
}

void TestModMain::filterNameKey()
{
    QFETCH(int, key);
    QFETCH(bool, allowAll);
    QFETCH(bool, allowApostrophe);
    // A local copy is needed because the function rewrites its argument. The result is checked
    // first and then the key, which a refusal must leave unchanged.
    qint16 k = qint16(key);
    QTEST(modMain::FilterNameKey(k, allowAll, allowApostrophe), "accepted");
    QTEST(int(k), "keyAfter");
}

void TestModMain::isValidNameText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowAll");
    QTest::addColumn<bool>("allowApostrophe");
    QTest::addColumn<bool>("expected");
    // Lower case is refused here although FilterNameKey() accepts the same letters: that function
    // can turn the key into a capital, while this one only judges the text as it is.
    QTest::newRow("lower case without all") << "abc" << false << false << false;
    QTest::newRow("lower case with all") << "abc" << true << false << true;
    QTest::newRow("base set") << "TANK-1 <A/B>_2" << false << false << true;
    // Empty text passes because it holds no forbidden character. A caller that requires a name has
    // to check for emptiness separately.
    QTest::newRow("empty") << "" << false << false << true;
    QTest::newRow("apostrophe refused") << "O'NEIL" << true << false << false;
    QTest::newRow("apostrophe allowed") << "O'NEIL" << true << true << true;
    QTest::newRow("tab") << "A\tB" << true << true << false;
    QTest::newRow("outside ASCII") << QString::fromUtf8("MÜLLER") << true << true << false;
}

void TestModMain::isValidNameText()
{
    QFETCH(QString, text);
    QFETCH(bool, allowAll);
    QFETCH(bool, allowApostrophe);
    QTEST(modMain::IsValidNameText(text, allowAll, allowApostrophe), "expected");
}

void TestModMain::isDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // Empty text counts as digits, since no character breaks the rule. The result therefore does
    // not promise that the text can be converted to a number.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("digits") << "0123456789" << true;
    QTest::newRow("letter") << "12a" << false;
    QTest::newRow("sign") << "-1" << false;
    QTest::newRow("blank") << "1 2" << false;
}

void TestModMain::isDigits()
{
    QFETCH(QString, text);
    QTEST(modMain::IsDigits(text), "expected");
}

// ---------------------------------------------------------------- text shaping

void TestModMain::emptyFieldText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    // Blank text is replaced by a filler that depends on the kind: 16 hyphens for 0 and 1, 20 for
    // 2 and 3, and a single asterisk for the other kind tried. Text of blanks only counts as
    // blank.
    QTest::newRow("station id") << "" << 0 << QString(16, '-');
    QTest::newRow("user id") << "  " << 1 << QString(16, '-');
    QTest::newRow("serial number") << "   " << 2 << QString(20, '-');
    QTest::newRow("kind 3") << "" << 3 << QString(20, '-');
    QTest::newRow("other kind") << "   " << 7 << "*";
    // The kind matters only for blank text. Other text loses its outer blanks and keeps the inner
    // ones.
    QTest::newRow("trimmed") << " A1 " << 2 << "A1";
    QTest::newRow("inner blank kept") << "A 1" << 0 << "A 1";
}

void TestModMain::emptyFieldText()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QTEST(modMain::EmptyFieldText(text, qint16(kind)), "expected");
}

void TestModMain::sqlQuote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    // Only the apostrophes inside the text are doubled. The enclosing quotes are not added, so the
    // caller has to supply them in the statement.
    QTest::newRow("apostrophe doubled") << "O'Neil" << 0 << "O''Neil";
    QTest::newRow("two apostrophes") << "''" << 0 << "''''";
    // Text that is all blank is replaced by exactly length blanks: two blanks with length 1 become
    // one, and with length 0 the result is empty.
    QTest::newRow("blanks become length blanks") << "  " << 1 << " ";
    QTest::newRow("empty user id") << "" << 0 << "";
    // With other text the length plays no part: three characters stay three although length is 1,
    // and the outer blanks are not trimmed.
    QTest::newRow("blanks kept around text") << " A " << 1 << " A ";
}

void TestModMain::sqlQuote()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QTEST(modMain::SqlQuote(text, qint16(length)), "expected");
}

void TestModMain::treeKeyParts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("withoutLastTwo");
    QTest::addColumn<QString>("lastWord");
    QTest::newRow("log key") << "123 A" << 123 << "123"
                             << "A";
    // An empty key gives 0 and does not fail, unlike a key that has text but no blank.
    QTest::newRow("empty") << "" << 0 << ""
                           << "";
    // DropLastTwo() counts characters and not words: "7   b" loses "b" and one blank, which leaves
    // "7" and two blanks.
    QTest::newRow("blanks between") << "7   b" << 7 << "7  "
                                    << "b";
    // The trailing blank separates the two functions: DropLastTwo() removes "y" and that blank,
    // while LastWord() skips the blank and still finds "y".
    QTest::newRow("several words") << "42 x  y " << 42 << "42 x  "
                                   << "y";
}

void TestModMain::treeKeyParts()
{
    QFETCH(QString, key);
    QTEST(modMain::NumberBeforeBlank(key), "number");
    QTEST(modMain::DropLastTwo(key), "withoutLastTwo");
    QTEST(modMain::LastWord(key), "lastWord");
}

void TestModMain::numberBeforeBlankRefusesMalformedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Failure::Kind>("kind");
    // Digits alone are not enough: the number has to be ended by a blank, so "123" is refused even
    // though it could be converted.
    QTest::newRow("no blank") << "123" << Failure::Kind::TypeMismatch;
    QTest::newRow("no number") << "SN A" << Failure::Kind::TypeMismatch;
    // 99999999999 is above the 32-bit limit of 2147483647. It must be reported and not wrap round
    // to some other number.
    QTest::newRow("beyond 32 bits") << "99999999999 A" << Failure::Kind::Overflow;
}

void TestModMain::numberBeforeBlankRefusesMalformedKeys()
{
    QFETCH(QString, key);
    QFETCH(Failure::Kind, kind);
    QCOMPARE(failureOf([&] { modMain::NumberBeforeBlank(key); }), kind);
    // The other two take any text.
    QCOMPARE(modMain::DropLastTwo(QStringLiteral("AB")), QString());
    // Without a blank the whole text is the last word, so this result does not show whether the
    // key had several parts.
    QCOMPARE(modMain::LastWord(QStringLiteral("AB")), QStringLiteral("AB"));
}

void TestModMain::extremeTimeText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("expected");
    const QDateTime when = wallClock(2024, 3, 4, 5, 6, 7);
    // The locale decides the order of day and month and the separator between them. The year is
    // left out, and the time has the same form under both locales.
    QTest::newRow("English") << kEnglish << 12.5f << when << "03/04 05:06:07";
    QTest::newRow("German") << kGerman << 12.5f << when << "03.04 05:06:07";
    QTest::newRow("afternoon in 24 hours")
        << kEnglish << 1.0f << wallClock(2024, 12, 31, 23, 59, 58) << "12/31 23:59:58";
    QTest::newRow("blank mark, any date") << kEnglish << -118.0f << when << "-----";
    // Day 2 of an OLE date, counted from 30 December 1899, is 1 January 1900, the error date
    // itself. Both marks apply in this row, and the one carried by the value wins.
    QTest::newRow("blank mark before error date") << kEnglish << -118.0f << oledate::fromDays(2.0) << "-----";
    QTest::newRow("error date") << kEnglish << 3.0f << wallClock(1900, 1, 1, 0, 0, 0) << "*****";
    // One second after midnight is an ordinary time again, so the error mark is matched on the
    // full date and time and not on the day alone.
    QTest::newRow("error day, other time") << kEnglish << 3.0f << wallClock(1900, 1, 1, 0, 0, 1) << "01/01 00:00:01";
}

void TestModMain::extremeTimeText()
{
    QFETCH(QLocale, locale);
    QFETCH(float, value);
    QFETCH(QDateTime, date);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);
    // Both functions get the same input and must give the same text, so a change to the marks or
    // the format has to be made to both.
    QCOMPARE(modMain::MaxTimeText(value, date), expected);
    QCOMPARE(modMain::MinTimeText(value, date), expected);
}

// ---------------------------------------------------------------- other

void TestModMain::copyFont()
{
    QFont source(QStringLiteral("Courier"), 13);
    source.setWeight(QFont::DemiBold);
    source.setItalic(true);
    source.setStrikeOut(true);
    source.setUnderline(true);
    QFont destination(QStringLiteral("Helvetica"), 8);
    // Letter spacing is set on the destination only. If the whole font were assigned instead of
    // single properties, this value would be lost and the check below would fail.
    destination.setLetterSpacing(QFont::AbsoluteSpacing, 2);

    modMain::CopyFont(destination, source);
    QCOMPARE(destination.family(), source.family());
    QCOMPARE(destination.pointSizeF(), 13.0);
    QCOMPARE(destination.weight(), QFont::DemiBold);
    QVERIFY(destination.italic());
    QVERIFY(destination.strikeOut());
    QVERIFY(destination.underline());
    QCOMPARE(destination.letterSpacing(), 2.0); // not one of the copied properties

    // A font sized in pixels has no point size; Qt reports -1 for it. The copy has to carry over
    // the pixel size in that case, or the destination would stay at 13 points.
    QFont pixelSized;
    pixelSized.setPixelSize(20);
    modMain::CopyFont(destination, pixelSized);
    QCOMPARE(destination.pixelSize(), 20);
    // DemiBold from the first copy counts as bold, so this shows that a plain weight also replaces
    // a heavier one.
    QVERIFY(!destination.bold());
}

void TestModMain::clientSizeTwips()
{
    QWidget window;
    window.resize(200, 100);
    // No valid size is negative, so -1 reveals an output that was never written.
    qint32 width = -1;
    qint32 height = -1;
    modMain::ClientSizeTwips(window, width, height);
    // A twip is 1/1440 inch, so pixels * 1440 / dpi gives twips. The horizontal and vertical
    // resolutions are used separately because they may differ.
    QCOMPARE(width, qint32(std::lrint(200 * 1440 / twips::dpiX())));
    QCOMPARE(height, qint32(std::lrint(100 * 1440 / twips::dpiY())));
    // The resolution depends on the screen, so the fixed number is checked only at 96 dpi: 200 *
    // 1440 / 96 = 3000.
    if (twips::dpiX() == 96)
        QCOMPARE(width, 3000);
}

void TestModMain::newGuidText()
{
    // The pattern is anchored at both ends and takes lower-case hex digits only, so braces around
    // the text or capitals in it would fail. Being static, it is built just once.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    const QString first = modMain::NewGuidText();
    const QString second = modMain::NewGuidText();
    QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
    // Two calls in a row must differ, which rules out a constant or a text kept from the first
    // call.
    QVERIFY(first != second);
}

// The moc output is included after the class because Q_OBJECT is used in a source file and not in
// a header. clientSizeTwips() creates a QWidget, so a QApplication must exist while the tests run.
KV_TEST_MAIN(TestModMain)
#include "tst_modmain.moc"
