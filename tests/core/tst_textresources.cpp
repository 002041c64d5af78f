#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/locale.h"
#include "support/FailureOf.h"

#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QMultiMap>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using modMain::TextLanguage;

Q_DECLARE_METATYPE(modMain::TextLanguage)

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The blocks of ids of both tables: the first id, its label (empty where the block has none)
// and the ids of the block as inclusive ranges.
struct TextBlock
{
    int first;
    const char *label;
    QList<QPair<int, int>> ranges;
};

const QList<TextBlock> &textBlocks()
{
    static const QList<TextBlock> blocks = {
        {99, "", {{99, 100}}},
        {101, "", {{101, 102}}},
        // The start without a folder of the user's own, and why a home of no absolute path serves not.
        {103, "", {{103, 104}}},
        {300, "", {{300, 318}}},
        {1000, "modMain", {{1000, 1000}}},
        {2000, "clsAlarm", {{2000, 2001}}},
        {3000, "clsInstrument", {{3000, 3001}}},
        {4000, "clsIntervals", {{4000, 4001}}},
        {5000, "frmMain (Form)", {{5000, 5009}, {5012, 5012}}},
        {5020, "frmMain_fraMenu(0)", {{5020, 5048}}},
        {5050, "frmMain_fraMenu(1)", {{5050, 5063}}},
        {5100, "frmMain_fraMenu(2)", {{5100, 5108}}},
        {5150, "frmMain_fraMenu(3)", {{5150, 5164}}},
        {5200, "frmMain_fraMenu(5)", {{5200, 5204}, {5208, 5224}, {5226, 5228}, {5234, 5234}, {5237, 5237}}},
        {5250, "frmMain_framenu(4)", {{5250, 5258}}},
        {5300, "frmMain_Msgbox", {{5300, 5374}, {5380, 5383}}},
        {5400, "frmMain_Addinfo", {{5400, 5445}, {5447, 5471}, {5475, 5480}, {5487, 5492}}},
        {5500, "frmMain_SetSerialLog", {{5500, 5591}, {5593, 5598}}},
        {5600, "frmMain_Another(General)", {{5600, 5658}, {5661, 5692}}},
        {5700, "frmMain_Another(Control)", {{5700, 5704}, {5710, 5712}, {5720, 5723}, {5750, 5750}}},
        // The import's own lines: records it cannot store, the image kept for them, reasons.
        {5800, "", {{5800, 5808}}},
        // The instrument side: a refused setting, the latest lists not stored.
        {5810, "", {{5810, 5812}}},
        // A command on an instrument other than the one read refused, and why; a clear that cannot
        // be stopped once the instrument took it.
        {5820, "", {{5820, 5828}}},
        // What a command on the stored data could not do while another program held the database, and
        // why; what the instrument read, a download or a clear left undone.
        {5830, "", {{5830, 5838}}},
        // A trend graph whose dates cannot be drawn, and why.
        {5840, "", {{5840, 5843}}},
        // Short notes: the splash window's pause and its title, a name list exported.
        {5850, "", {{5850, 5852}}},
        // Stored logs the log tree leaves out for a value it cannot read; a table the database lacks.
        {5860, "", {{5860, 5861}}},
        // The automatic sequence's clear refused after its download: the instrument not cleared, and why.
        // What a command asked for while another runs is told when the window up has no Cancel.
        {5870, "", {{5870, 5870}}},
        {5880, "", {{5880, 5882}}},
        // What a command on the stored data did not do, told over why whatever the cause.
        {5890, "", {{5890, 5900}}},
        // What any command did not do, when it did not tell it itself; the stored log that stopped one.
        {5901, "", {{5901, 5903}}},
        // A list or table on view that was not read from the database: not printed, not exported.
        {5910, "", {{5910, 5911}}},
        // A dump image of another size than the flash: its size against the flash's (one byte in the
        // singular), or why it was not read.
        {5920, "", {{5920, 5922}}},
        // A font size typed outside the sizes the windows are laid out for, refused with their range.
        {5940, "", {{5940, 5940}}},
        // A deletion of stored logs: how far it has come, and the files it could not remove.
        {5950, "", {{5950, 5953}}},
        {6000, "frmUpload", {{6000, 6020}, {6024, 6024}, {6028, 6028}, {6032, 6032}, {6036, 6037}, {6050, 6058}}},
        {7000, "frmPassword", {{7000, 7011}}},
        {7100, "frmPassword Msgbox", {{7100, 7105}}},
        {8000,
         "frmFsDialog",
         {{8000, 8041}, {8045, 8045}, {8048, 8048}, {8056, 8056}, {8071, 8071}, {8073, 8075}, {8139, 8140}}},
        {9001, "", {{9001, 9003}}},
        {9101, "", {{9101, 9101}}},
        {20000, "Common", {{20000, 20011}, {20014, 20016}, {20018, 20018}}},
    };
    return blocks;
}

// The label of the linked-trend viewer's block, held by the Japanese table only.
constexpr int kJapaneseOnlyLabel = 9100;

QList<int> blockIds()
{
    QList<int> ids;
    for (const TextBlock &block : textBlocks())
        for (const auto &[from, to] : block.ranges)
            for (int id = from; id <= to; ++id)
                ids.append(id);
    return ids;
}

QString languageName(TextLanguage language)
{
    return language == TextLanguage::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

// The source of core/TextIds.h, the names of the numbered texts.
QString textIdsHeader()
{
    QFile header(QStringLiteral(KVDORIN_SOURCE_DIR "/src/core/TextIds.h"));
    return header.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(header.readAll()) : QString();
}

// The named ids of core/TextIds.h, in the order it declares them.
QList<QPair<QString, int>> namedTextIds()
{
    static const QRegularExpression declaration(QStringLiteral(R"(^inline constexpr int (\w+) =\s*(\d+);)"),
                                                QRegularExpression::MultilineOption);
    QList<QPair<QString, int>> named;
    for (const QRegularExpressionMatch &match : declaration.globalMatch(textIdsHeader()))
        named.append({match.captured(1), match.captured(2).toInt()});
    return named;
}

// Every id that a LoadText or LoadTextAs call under src/ names, by its number or by its name in
// core/TextIds.h, as id -> places.
QMultiMap<int, QString> idsAskedBySources()
{
    static const QRegularExpression call(QStringLiteral(R"(\bLoadText(?:As)?\s*\(\s*(?:(\d+)\b|textid::(\w+)))"));
    QHash<QString, int> byName;
    for (const auto &[name, id] : namedTextIds())
        byName.insert(name, id);
    QMultiMap<int, QString> asked;
    QDirIterator files(QStringLiteral(KVDORIN_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        auto matches = call.globalMatch(source);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const int line = source.left(match.capturedStart()).count(QLatin1Char('\n')) + 1;
            const int id =
                match.captured(1).isEmpty() ? byName.value(match.captured(2), -1) : match.captured(1).toInt();
            asked.insert(id, QStringLiteral("%1:%2").arg(path).arg(line));
        }
    }
    return asked;
}

} // namespace

class TestTextResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void expandMarks_data();
    void expandMarks();
    void argumentsInTheUsersLocale();

    void loadText_data();
    void loadText();
    void unknownIdFails_data();
    void unknownIdFails();

    void productWordFromModelNameSource_data();
    void productWordFromModelNameSource();
    void textWithoutProductWordLeavesSourceAlone();
    void loadTextAsReplacesProductWord_data();
    void loadTextAsReplacesProductWord();

    void englishTableHoldsTheBlockIds();
    void japaneseTableHoldsTheSameIdsAndItsOwnLabel();
    void blocksStartWithTheirLabels_data();
    void blocksStartWithTheirLabels();
    void textsUseOnlyTheirMarks_data();
    void textsUseOnlyTheirMarks();
    void translationsKeepPlaceholdersAndColumns();
    void everyIdTheCodeAsksForExists();
    void namedTextIsInBothTables_data();
    void namedTextIsInBothTables();
    void eachTextHasOneName();
};

void TestTextResources::initTestCase()
{
    // Without a choice the table follows the user interface language of the system.
    const QStringList languages = QLocale::system().uiLanguages();
    const bool japanese = !languages.isEmpty() && languages.first().startsWith(QLatin1String("ja"));
    QCOMPARE(modMain::textLanguage(), japanese ? TextLanguage::Japanese : TextLanguage::English);
    QCOMPARE(modMain::LoadText(101), japanese ? QStringLiteral("JP") : QStringLiteral("EN"));
}

void TestTextResources::init()
{
    modMain::setTextLanguage(TextLanguage::English);
}

void TestTextResources::cleanup()
{
    modMain::setModelNameSource({});
    QLocale::setDefault(QLocale::system());
}

void TestTextResources::expandMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no marks") << "Plain text." << QVariantList{} << "Plain text.";
    QTest::newRow("first argument") << "Name - ~1" << QVariantList{"Alarm Events"} << "Name - Alarm Events";
    QTest::newRow("arguments in any order") << "~2 on ~1." << QVariantList{"PC01", "OPERATOR"} << "OPERATOR on PC01.";
    QTest::newRow("adjacent arguments") << "~1~2~1" << QVariantList{"a", "b"} << "aba";
    QTest::newRow("argument beyond the array") << "[~1|~2]" << QVariantList{"only"} << "[only|]";
    QTest::newRow("argument of an empty array") << "x~1y" << QVariantList{} << "xy";
    QTest::newRow("~0 is always empty") << "a~0b" << QVariantList{"first"} << "ab";
    QTest::newRow("~9 takes the ninth") << "~9" << QVariantList{"1", "2", "3", "4", "5", "6", "7", "8", "nine"}
                                        << "nine";
    QTest::newRow("small c") << "one~ctwo" << QVariantList{} << "one\r\ntwo";
    QTest::newRow("capital C") << "one~Ctwo" << QVariantList{} << "one\r\ntwo";
    QTest::newRow("small t") << "a~tb" << QVariantList{} << "a\tb";
    QTest::newRow("capital T") << "a~Tb" << QVariantList{} << "a\tb";
    QTest::newRow("other letter disappears") << "a~xb~Zc" << QVariantList{} << "abc";
    QTest::newRow("tilde after tilde") << "a~~b" << QVariantList{} << "ab";
    QTest::newRow("blank after tilde") << "a~ b" << QVariantList{} << "ab";
    QTest::newRow("non-ASCII digit is no placeholder") << QString::fromUtf8("a~\u0661b") << QVariantList{"x"} << "ab";
    QTest::newRow("lone tilde at the end") << "Ready?~" << QVariantList{} << "Ready?";
    QTest::newRow("only a tilde") << "~" << QVariantList{} << "";
    QTest::newRow("empty text") << "" << QVariantList{"x"} << "";
    QTest::newRow("full-width tilde is ordinary")
        << QString::fromUtf8("~1 \uFF5E ~2") << QVariantList{"a", "b"} << QString::fromUtf8("a \uFF5E b");
    // One pass: what an argument brings in is never expanded again.
    QTest::newRow("argument holding a placeholder") << "<~1>" << QVariantList{"~1~2~c"} << "<~1~2~c>";
    QTest::newRow("argument ending in a tilde") << "~1x" << QVariantList{"abc~"} << "abc~x";
    QTest::newRow("short path as argument")
        << "~1 is to confirm" << QVariantList{"C:\\PROGRA~1\\DATA~2"} << "C:\\PROGRA~1\\DATA~2 is to confirm";
    QTest::newRow("whole number") << "Remaining ~1 Day" << QVariantList{29} << "Remaining 29 Day";
    QTest::newRow("negative number") << "~1" << QVariantList{-101} << "-101";
    QTest::newRow("double") << "~1" << QVariantList{1234.5} << "1234.5";
    QTest::newRow("single") << "~1" << QVariantList{20.9f} << "20.9";
    QTest::newRow("truth value") << "~1" << QVariantList{true} << "True";
    QTest::newRow("empty value") << "[~1]" << QVariantList{QVariant()} << "[]";
    const QDateTime date = wallclock::at(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("date and time") << "Date = ~1" << QVariantList{date}
                                   << "Date = " + userlocale::generalDateText(date);
}

void TestTextResources::expandMarks()
{
    QFETCH(QString, text);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    QCOMPARE(modMain::ExpandMarks(text, args), expected);
}

void TestTextResources::argumentsInTheUsersLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(modMain::ExpandMarks(QStringLiteral("~1 / ~2"), {1234.5, 0.25f}), QStringLiteral("1234,5 / 0,25"));
}

void TestTextResources::loadText_data()
{
    QTest::addColumn<TextLanguage>("language");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");

    const auto en = TextLanguage::English;
    const auto ja = TextLanguage::Japanese;
    QTest::newRow("en language key") << en << 101 << QVariantList{} << "EN";
    QTest::newRow("ja language key") << ja << 101 << QVariantList{} << "JP";
    QTest::newRow("en product name") << en << 102 << QVariantList{} << "KV-Dorin";
    QTest::newRow("ja product name") << ja << 102 << QVariantList{} << "KV-Dorin";
    QTest::newRow("en lock file, second argument first")
        << en << 300 << QVariantList{"PC01", "OPERATOR"} << "A data base is being used for OPERATOR on PC01.";
    QTest::newRow("ja lock file, first argument first")
        << ja << 300 << QVariantList{"PC01", "OPERATOR"}
        << QString::fromUtf8("PC01 の OPERATOR がデータベースを使用中です。");
    QTest::newRow("en automatic download start")
        << en << 5401 << QVariantList{} << "KV-Dorin Start Automatic Download.\r\n";
    QTest::newRow("en second argument missing")
        << en << 5519 << QVariantList{"D"} << "---Instrument Download Finished---. Date = D[Time = ]\r\n";
    QTest::newRow("en confirmation with line break")
        << en << 5062 << QVariantList{} << "Terminate after download.\r\nReady?";
    QTest::newRow("en grid format keeps its bars") << en << 5661 << QVariantList{"CH4", "O2", "H2S", "CO"}
                                                   << "No.|SerialNo|UserID|StationID|CH4|O2|H2S|CO|Last Download";
    QTest::newRow("en period separator") << en << 5676 << QVariantList{} << " to ";
    QTest::newRow("ja period separator") << ja << 5676 << QVariantList{} << QString::fromUtf8(" \uFF5E ");
    QTest::newRow("en bitmap filter ends in bar and blank")
        << en << 5712 << QVariantList{} << "Bitmap bmp (*.bmp)|*.bmp| ";
    QTest::newRow("en 5704 without line break")
        << en << 5704 << QVariantList{}
        << "Comma csv (*.csv)|*.csv|Tab csv (*.csv)|*.csv|Text Comma (*.txt)|*.txt|"
           "As a unit is indicated with the separation output (*.csv)|*.csv";
    QTest::newRow("ja viewer return") << ja << 9101 << QVariantList{} << QString::fromUtf8("戻る");
    QTest::newRow("ja viewer label") << ja << 9100 << QVariantList{} << "frmIntermittence";
}

void TestTextResources::loadText()
{
    QFETCH(TextLanguage, language);
    QFETCH(int, id);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    modMain::setTextLanguage(language);
    QCOMPARE(modMain::LoadText(id, args), expected);
    QVERIFY(modMain::HasText(id));
}

void TestTextResources::unknownIdFails_data()
{
    QTest::addColumn<TextLanguage>("language");
    QTest::addColumn<int>("id");

    for (const TextLanguage language : {TextLanguage::English, TextLanguage::Japanese}) {
        const QString name = languageName(language);
        QTest::newRow(qPrintable(name + " below the first id")) << language << 0;
        QTest::newRow(qPrintable(name + " negative")) << language << -1;
        QTest::newRow(qPrintable(name + " gap inside a block")) << language << 5010;
        QTest::newRow(qPrintable(name + " after the last id")) << language << 20019;
    }
    QTest::newRow("en viewer label") << TextLanguage::English << kJapaneseOnlyLabel;
}

void TestTextResources::unknownIdFails()
{
    QFETCH(TextLanguage, language);
    QFETCH(int, id);
    modMain::setTextLanguage(language);
    QVERIFY(!modMain::HasText(id));
    QCOMPARE(failureOf([id] { modMain::LoadText(id); }), Failure::Kind::NotFound);
    QCOMPARE(failureOf([id] { modMain::LoadTextAs(id, QStringLiteral("KV-X")); }), Failure::Kind::NotFound);
}

void TestTextResources::productWordFromModelNameSource_data()
{
    QTest::addColumn<TextLanguage>("language");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("en title") << TextLanguage::English << 5001 << QVariantList{}
                              << "KV-Model - Data Logger Management Program";
    QTest::newRow("ja title") << TextLanguage::Japanese << 5001 << QVariantList{}
                              << QString::fromUtf8("KV-Model - データロガー管理プログラム");
    QTest::newRow("en word and argument")
        << TextLanguage::English << 5412 << QVariantList{"2"} << "Connect Sequence KV-Model ...(2)";
    // The word is looked for in the expanded text, so an argument holding it is replaced too.
    QTest::newRow("word brought in by an argument")
        << TextLanguage::English << 2001 << QVariantList{"KV-Dorin"} << "New Data! Name - KV-Model";
    QTest::newRow("other letter case stays")
        << TextLanguage::English << 2001 << QVariantList{"kv-dorin"} << "New Data! Name - kv-dorin";
}

void TestTextResources::productWordFromModelNameSource()
{
    QFETCH(TextLanguage, language);
    QFETCH(int, id);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    modMain::setTextLanguage(language);

    // No link control yet: the word stays.
    const QString withoutSource = modMain::LoadText(id, args);
    QVERIFY(!withoutSource.contains(QStringLiteral("KV-Model")));

    modMain::setModelNameSource([] { return QStringLiteral("KV-Model"); });
    QCOMPARE(modMain::LoadText(id, args), expected);
}

void TestTextResources::textWithoutProductWordLeavesSourceAlone()
{
    int asked = 0;
    modMain::setModelNameSource([&asked] {
        ++asked;
        return QStringLiteral("KV-Model");
    });
    QCOMPARE(modMain::LoadText(5002), QStringLiteral("Download"));
    QCOMPARE(asked, 0);
    QCOMPARE(modMain::LoadText(5052), QStringLiteral("KV-Model Status"));
    QCOMPARE(asked, 1);
}

void TestTextResources::loadTextAsReplacesProductWord_data()
{
    QTest::addColumn<TextLanguage>("language");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("en given name") << TextLanguage::English << "KV-Given"
                                   << "KV-Given Start Automatic Download.\r\n";
    QTest::newRow("en product word itself") << TextLanguage::English << "KV-Dorin"
                                            << "KV-Dorin Start Automatic Download.\r\n";
    QTest::newRow("en empty name") << TextLanguage::English << ""
                                   << " Start Automatic Download.\r\n";
    QTest::newRow("ja given name") << TextLanguage::Japanese << "KV-Given"
                                   << QString::fromUtf8("KV-Given 自動ダウンロードを開始します。\r\n");
}

void TestTextResources::loadTextAsReplacesProductWord()
{
    QFETCH(TextLanguage, language);
    QFETCH(QString, productName);
    QFETCH(QString, expected);
    modMain::setTextLanguage(language);
    // The given name wins over the link control's model name, which is never asked.
    int asked = 0;
    modMain::setModelNameSource([&asked] {
        ++asked;
        return QStringLiteral("KV-Model");
    });
    QCOMPARE(modMain::LoadTextAs(5401, productName), expected);
    QCOMPARE(asked, 0);
}

void TestTextResources::englishTableHoldsTheBlockIds()
{
    QList<int> expected = blockIds();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(expected.size(), 701);
    QCOMPARE(modMain::TextIds(TextLanguage::English), expected);
}

void TestTextResources::japaneseTableHoldsTheSameIdsAndItsOwnLabel()
{
    QList<int> japanese = modMain::TextIds(TextLanguage::Japanese);
    QVERIFY(japanese.removeOne(kJapaneseOnlyLabel));
    QCOMPARE(japanese, modMain::TextIds(TextLanguage::English));
    QCOMPARE(modMain::RawText(TextLanguage::Japanese, kJapaneseOnlyLabel), QStringLiteral("frmIntermittence"));
}

void TestTextResources::blocksStartWithTheirLabels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    for (const TextBlock &block : textBlocks())
        if (*block.label)
            QTest::newRow(block.label) << block.first << QString::fromLatin1(block.label);
}

void TestTextResources::blocksStartWithTheirLabels()
{
    QFETCH(int, id);
    QFETCH(QString, label);
    QCOMPARE(modMain::RawText(TextLanguage::English, id), label);
    QCOMPARE(modMain::RawText(TextLanguage::Japanese, id), label);
}

void TestTextResources::textsUseOnlyTheirMarks_data()
{
    QTest::addColumn<TextLanguage>("language");
    QTest::addColumn<int>("lineBreakId");
    QTest::newRow("en") << TextLanguage::English << 5702;
    QTest::newRow("ja") << TextLanguage::Japanese << 5704;
}

void TestTextResources::textsUseOnlyTheirMarks()
{
    QFETCH(TextLanguage, language);
    QFETCH(int, lineBreakId);
    // Placeholders are ~1 to ~4, ~c and ~t, written in lower case; no text ends in a lone tilde.
    static const QRegularExpression badMark(QStringLiteral("~(?![1-4ct])"));
    for (const int id : modMain::TextIds(language)) {
        const QString text = modMain::RawText(language, id);
        QVERIFY2(text.size() <= 192, qPrintable(QStringLiteral("text %1 too long").arg(id)));
        QVERIFY2(!badMark.match(text).hasMatch(), qPrintable(QStringLiteral("text %1: %2").arg(id).arg(text)));
        QVERIFY2(!text.contains(QLatin1Char('\t')), qPrintable(QStringLiteral("text %1 holds a tab").arg(id)));
        // Only one file-dialog filter per table ends with a real line break; no other text holds one.
        const bool endsWithLineBreak = id == lineBreakId;
        const QString body = endsWithLineBreak ? text.chopped(2) : text;
        QCOMPARE(text.endsWith(CRLF), endsWithLineBreak);
        QVERIFY2(!body.contains(QLatin1Char('\r')) && !body.contains(QLatin1Char('\n')),
                 qPrintable(QStringLiteral("text %1 holds a line break").arg(id)));
    }
}

void TestTextResources::translationsKeepPlaceholdersAndColumns()
{
    static const QRegularExpression mark(QStringLiteral("~."));
    const auto marksOf = [](const QString &text) {
        QStringList marks;
        auto matches = mark.globalMatch(text);
        while (matches.hasNext())
            marks.append(matches.next().captured());
        marks.sort();
        return marks;
    };
    for (const int id : modMain::TextIds(TextLanguage::English)) {
        const QString english = modMain::RawText(TextLanguage::English, id);
        const QString japanese = modMain::RawText(TextLanguage::Japanese, id);
        QVERIFY2(marksOf(english) == marksOf(japanese), qPrintable(QStringLiteral("placeholders of %1").arg(id)));
        // Grid formats and file filters are split at "|": both languages need the same parts.
        QVERIFY2(english.count(QLatin1Char('|')) == japanese.count(QLatin1Char('|')),
                 qPrintable(QStringLiteral("columns of %1").arg(id)));
    }
}

void TestTextResources::everyIdTheCodeAsksForExists()
{
    const QMultiMap<int, QString> asked = idsAskedBySources();
    QVERIFY2(!asked.isEmpty(), "no LoadText call found under " KVDORIN_SOURCE_DIR "/src");
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        for (const TextLanguage language : {TextLanguage::English, TextLanguage::Japanese}) {
            modMain::setTextLanguage(language);
            QVERIFY2(modMain::HasText(it.key()), qPrintable(QStringLiteral("%1: text %2 missing from the %3 table")
                                                                .arg(it.value())
                                                                .arg(it.key())
                                                                .arg(languageName(language))));
        }
    }
}

void TestTextResources::namedTextIsInBothTables_data()
{
    QTest::addColumn<int>("id");
    for (const auto &[name, id] : namedTextIds())
        QTest::newRow(qPrintable(name)) << id;
}

void TestTextResources::namedTextIsInBothTables()
{
    QFETCH(int, id);
    QVERIFY2(modMain::TextIds(TextLanguage::English).contains(id), "missing from en.tsv");
    QVERIFY2(modMain::TextIds(TextLanguage::Japanese).contains(id), "missing from ja.tsv");
}

// Every declaration of core/TextIds.h is read (so that each is checked above), and no text has
// two names.
void TestTextResources::eachTextHasOneName()
{
    const QList<QPair<QString, int>> named = namedTextIds();
    QCOMPARE(named.size(), textIdsHeader().count(QStringLiteral("constexpr int")));
    QCOMPARE(named.first().second, textid::AlreadyRunning);
    QSet<int> ids;
    for (const auto &[name, id] : named) {
        QVERIFY2(!ids.contains(id), qPrintable(name));
        ids.insert(id);
    }
}

QTEST_GUILESS_MAIN(TestTextResources)
#include "tst_textresources.moc"
