/*
 * Feeds lines to clsToken under chosen delimiter, string and comment marks and checks which tokens
 * come out and in which slots. tokenizer() registers the marks one character at a time,
 * setSource() scans the line at once, and tokenSlots() reads the slots back, past TokenCount where
 * a test asks for it. Marks have to be in place before setSource(). The later tests pin the
 * limits: 51 tokens, 32767 characters, ten delimiters, and what the slots hold after a shorter or
 * refused line.
 */
#include "core/clsToken.h"
#include "platform/Failure.h"
#include "support/FailureOf.h"

#include <QtTest>

namespace {

// Registers every character of each text as one mark of its kind.
clsToken tokenizer(const QString &delimiters, const QString &strings, const QString &comments)
{
    clsToken token;
    // An empty text registers no mark of that kind. The delimiter list takes ten entries and
    // ignores more without a failure, so a longer text here would lose its tail unnoticed.
    for (const QChar c : delimiters)
        token.AddDelimiters(QString(c));
    for (const QChar c : strings)
        token.AddStrings(QString(c));
    for (const QChar c : comments)
        token.AddComments(QString(c));
    return token;
}

// The settings file's marks: TAB, apostrophe, semicolon.
clsToken settingsTokenizer()
{
    return tokenizer(QStringLiteral("\t"), QStringLiteral("'"), QStringLiteral(";"));
}

QStringList tokenSlots(const clsToken &token, int count)
{
    // Reads by slot number alone and does not consult TokenCount(), so the result can include the
    // comment slot or leftovers of an earlier line. Slot 50 comes back empty even when it was
    // filled.
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << token.Tokens(qint16(i));
    return result;
}

} // namespace

class TestToken : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row;
    // slots without such a partner run once.
    void scan_data();
    void scan();
    void precedenceOfMarkKinds();
    void anyStringMarkClosesAQuote();
    void slotsBeyondCountKeepEarlierTokens();
    void fiftyOneTokensFillEverySlot();
    void fiftySecondTokenIsRefused();
    void overlongLineIsRefused();
    void markListsHoldTenEntries();
    void markSetterBeyondCountTakesNoPart();
    void clearedMarksNoLongerSplit();
    void tokenSlotAccess();
};

// `expected` lists the slots from 0 up, including the comment slot Tokens(TokenCount) when
// the line has a comment.
void TestToken::scan_data()
{
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("strings");
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("expected");

    const QString tab = QStringLiteral("\t");
    const QString q = QStringLiteral("'");
    const QString s = QStringLiteral(";");
    // Fixes the three settings marks, so these rows vary just the line. The values must be
    // streamed in the order and with the types of the columns above.
    auto row = [&](const char *name, const QString &line, int count, const QStringList &expected) {
        QTest::newRow(name) << tab << q << s << line << count << expected;
    };
    row("empty line", QString(), 0, {});
    row("run of delimiters gives no empty token", "a\t\tb", 2, {"a", "b"});
    row("delimiters only", "\t\t\t", 0, {});
    row("delimiters at both ends", "\ta\t", 1, {"a"});
    row("quoted blank", "'a b'\tc", 2, {"a b", "c"});
    row("quoted delimiter", "'x\ty'", 1, {"x\ty"});
    row("two string marks give one empty token", "''", 1, {""});
    row("text glued left of a string mark is dropped", "x'y'", 1, {"y"});
    row("unclosed quote keeps its text", "'abc", 1, {"abc"});
    row("text after a closing mark is a token of its own", "'a'b", 2, {"a", "b"});
    // The comment mark ends the scan without storing the pending "a": the count stays 0 and "b"
    // lands in slot 0, which is Tokens(TokenCount).
    row("comment glued to text drops the text", "a;b", 0, {"b"});
    row("comment after a delimiter", "a\t;b", 1, {"a", "b"});
    row("comment mark inside a quote is kept", "'a;b'", 1, {"a;b"});
    row("comment alone", ";", 0, {""});
    // TAB stores "k" as token 0, the semicolon discards the pending "v ", and all that follows,
    // TAB included, goes to slot 1 as the comment.
    row("comment keeps the rest of the line, drops the text before it", "k\tv ; note\tx", 1, {"k", " note\tx"});

    // CR and comma both delimit. The empty field between the two commas gives no token, so "3.5"
    // is token 2 although it is the fourth field; token numbers match field numbers only while no
    // field is empty.
    QTest::newRow("instrument reply") << "\r," << QString() << QString() << "OK,12,,3.5\r" << 3
                                      << QStringList{"OK", "12", "3.5"};
    QTest::newRow("choice list") << "|" << QString() << QString() << "|On||Off|" << 2 << QStringList{"On", "Off"};
    QTest::newRow("marks compare case-sensitively")
        << "x" << QString() << QString() << "aXbxc" << 2 << QStringList{"aXb", "c"};
}

void TestToken::scan()
{
    QFETCH(QString, delimiters);
    QFETCH(QString, strings);
    QFETCH(QString, comments);
    QFETCH(QString, line);
    QFETCH(int, count);
    QFETCH(QStringList, expected);

    clsToken token = tokenizer(delimiters, strings, comments);
    token.setSource(line);
    QCOMPARE(token.Source(), line);
    QCOMPARE(token.TokenCount(), count);
    QCOMPARE(tokenSlots(token, int(expected.size())), expected);
}

void TestToken::precedenceOfMarkKinds()
{
    // "#" is a delimiter and a string mark: it quotes. "!" is a string mark and a comment mark: it comments.
    clsToken token = tokenizer(QStringLiteral("\t#"), QStringLiteral("#!"), QStringLiteral("!"));
    // The quote swallows the first TAB, "c" is a plain token, and the comment "d" sits in slot 2,
    // one past the last token.
    token.setSource(QStringLiteral("#a\tb#\tc\t!d"));
    QCOMPARE(token.TokenCount(), 2);
    QCOMPARE(tokenSlots(token, 3), (QStringList{"a\tb", "c", "d"}));
}

void TestToken::anyStringMarkClosesAQuote()
{
    clsToken token = tokenizer(QStringLiteral("\t"), QStringLiteral("'\""), QString());
    // Opened by the apostrophe and closed by the double quote; the TAB between them stays text.
    token.setSource(QStringLiteral("'a\tb\"\tc"));
    QCOMPARE(token.TokenCount(), 2);
    QCOMPARE(tokenSlots(token, 2), (QStringList{"a\tb", "c"}));
}

void TestToken::slotsBeyondCountKeepEarlierTokens()
{
    clsToken token = settingsTokenizer();
    token.setSource(QStringLiteral("a\tb\tc\td\te"));
    // This scan writes slots 0 and 1 alone. Tokens(2), the comment slot, still reads "c", so its
    // content does not tell whether the line had a comment.
    token.setSource(QStringLiteral("x\ty"));
    QCOMPARE(token.TokenCount(), 2);
    QCOMPARE(tokenSlots(token, 5), (QStringList{"x", "y", "c", "d", "e"}));
}

void TestToken::fiftyOneTokensFillEverySlot()
{
    QStringList fields;
    for (int i = 0; i < 51; ++i)
        fields << QString::number(i);
    clsToken token = settingsTokenizer();
    token.setSource(fields.join(QLatin1Char('\t')));
    QCOMPARE(token.TokenCount(), 51);
    QCOMPARE(token.Tokens(49), QStringLiteral("49"));
    QCOMPARE(token.Tokens(50), QString()); // filled, but reads back empty
}

void TestToken::fiftySecondTokenIsRefused()
{
    QStringList fields;
    for (int i = 0; i < 53; ++i)
        fields << QString::number(i);
    clsToken token = settingsTokenizer();
    QCOMPARE(failureOf([&] { token.setSource(fields.join(QLatin1Char('\t'))); }), Failure::Kind::OutOfRange);
    QCOMPARE(token.TokenCount(), 51);
    QCOMPARE(token.Tokens(49), QStringLiteral("49"));
}

void TestToken::overlongLineIsRefused()
{
    clsToken token = settingsTokenizer();
    token.setSource(QStringLiteral("a\tb\tc"));
    // 32768 is one more than a qint16 holds. The length is refused before the scan, with the count
    // reset to 0 and the old slots untouched.
    QCOMPARE(failureOf([&] { token.setSource(QString(32768, QLatin1Char('x'))); }), Failure::Kind::Overflow);
    QCOMPARE(token.TokenCount(), 0);
    QCOMPARE(token.Tokens(0), QStringLiteral("a")); // nothing scanned

    token.setSource(QString(32767, QLatin1Char('x')));
    QCOMPARE(token.TokenCount(), 1);
    QCOMPARE(token.Tokens(0).size(), 32767);
}

void TestToken::markListsHoldTenEntries()
{
    clsToken token;
    const QString marks = QStringLiteral("0123456789X");
    for (const QChar c : marks)
        token.AddDelimiters(QString(c));
    QCOMPARE(token.Delimiters(9), QStringLiteral("9"));
    QCOMPARE(token.Delimiters(10), QString());
    QCOMPARE(token.Delimiters(-1), QString());
    token.setSource(QStringLiteral("aXb"));
    QCOMPARE(token.TokenCount(), 1); // the eleventh mark was ignored
    QCOMPARE(token.Tokens(0), QStringLiteral("aXb"));
}

void TestToken::markSetterBeyondCountTakesNoPart()
{
    clsToken token;
    token.AddDelimiters(QStringLiteral(","));
    token.setDelimiters(0, QStringLiteral(";"));
    // Setting an entry does not raise the count, so TAB neither splits the line nor reads back.
    token.setDelimiters(1, QStringLiteral("\t")); // beyond the count of 1
    token.setDelimiters(10, QStringLiteral("|")); // beyond the list: ignored
    QCOMPARE(token.Delimiters(0), QStringLiteral(";"));
    QCOMPARE(token.Delimiters(1), QString());
    token.setSource(QStringLiteral("a;b\tc,d|e"));
    QCOMPARE(tokenSlots(token, token.TokenCount()), (QStringList{"a", "b\tc,d|e"}));

    token.ClearDelimiters();
    token.AddDelimiters(QStringLiteral(";;")); // two characters never equal one
    token.setSource(QStringLiteral("a;;b"));
    QCOMPARE(token.TokenCount(), 1);
    QCOMPARE(token.Tokens(0), QStringLiteral("a;;b"));
}

void TestToken::clearedMarksNoLongerSplit()
{
    clsToken token = settingsTokenizer();
    token.ClearDelimiters();
    token.ClearStrings();
    token.ClearComments();
    QCOMPARE(token.Delimiters(0), QString());
    QCOMPARE(token.StringRanges(0), QString());
    QCOMPARE(token.Comments(0), QString());
    // With no marks registered, the quotes, TAB and semicolon are ordinary text.
    token.setSource(QStringLiteral("'a\tb;c'"));
    QCOMPARE(token.TokenCount(), 1);
    QCOMPARE(token.Tokens(0), QStringLiteral("'a\tb;c'"));
}

void TestToken::tokenSlotAccess()
{
    clsToken token;
    token.setTokens(0, QStringLiteral("first"));
    token.setTokens(50, QStringLiteral("last"));
    QCOMPARE(token.Tokens(0), QStringLiteral("first"));
    QCOMPARE(token.Tokens(50), QString());
    QCOMPARE(token.Tokens(-1), QString());
    // Writing outside slots 0 to 50 fails, whereas reading slot -1 above just gives an empty
    // string.
    QCOMPARE(failureOf([&] { token.setTokens(51, QString()); }), Failure::Kind::OutOfRange);
    QCOMPARE(failureOf([&] { token.setTokens(-1, QString()); }), Failure::Kind::OutOfRange);

    token.setTokenCount(7);
    QCOMPARE(token.TokenCount(), 7);
}

// No application object is created, as nothing here needs an event loop. The .moc include has to
// follow the class, because Q_OBJECT stands in a source file and not in a header.
QTEST_APPLESS_MAIN(TestToken)
#include "tst_token.moc"
