// The setting change decoder: the lines of the settings that differ between two setting blocks.

#include "platform/Failure.h"
#include "records/SettingChangeDecoder.h"
#include "records/clsSettingEvent.h"

#include <QTest>

#include <initializer_list>
#include <utility>

namespace {

// Bytes in a setting block; as hexadecimal text it is 496 digits.
constexpr int kBlock = 248;

using Bytes = std::initializer_list<std::pair<int, QByteArray>>;

// A block of `fill` bytes with the given bytes laid at their offsets.
QByteArray blockOf(char fill, Bytes bytes = {})
{
    QByteArray block(kBlock, fill);
    // Replacing as many bytes as are laid keeps the length at 248 while offset plus size stays
    // within the block. A value with a zero byte needs QByteArray's explicit length, since a plain
    // literal ends at the first zero.
    for (const auto &[offset, values] : bytes)
        block.replace(offset, values.size(), values);
    return block;
}

QString hexOf(const QByteArray &block)
{
    return QString::fromLatin1(block.toHex().toUpper());
}

// Turns the two outputs of getChangeData into one list to compare. A count of 0 with a single
// empty line means "no change" and becomes an empty list; a count that disagrees with the list
// comes back as a text line, so the failed comparison shows both numbers.
QStringList changeLines(const QByteArray &older, const QByteArray &newer)
{
    QStringList lines;
    // A start value that getChangeData has to overwrite, or the size check below reports it.
    qint16 count = -1;
    clsSettingEvent::getChangeData(hexOf(older), hexOf(newer), lines, count);
    if (count == 0 && lines == QStringList{QString()})
        return {};
    if (count != lines.size())
        return {QStringLiteral("count %1 for %2 lines").arg(count).arg(lines.size())};
    return lines;
}

QString line(const char *label, const char *value)
{
    return QString::fromUtf8(label) + QLatin1Char('\t') + QString::fromUtf8(value);
}

} // namespace

class TestSettingDecoder : public QObject
{
    Q_OBJECT

private slots:
    void equalBlocksGiveOneEmptyLine();
    void changedSettings_data();
    void changedSettings();
    void firstRowAgainstTheBlankBlock();
    void everyFieldChanged();
    void malformedBlocks_data();
    void malformedBlocks();
    void readableLinesOfDamagedBlocks_data();
    void readableLinesOfDamagedBlocks();
    void binaryDigits();
};

void TestSettingDecoder::equalBlocksGiveOneEmptyLine()
{
    // Both outputs start out filled, to show that the call replaces them and does not append.
    QStringList lines{QStringLiteral("left over")};
    qint16 count = 5;
    const QString block = hexOf(blockOf('\x01'));
    clsSettingEvent::getChangeData(block, block, lines, count);
    QCOMPARE(count, qint16(0));
    QCOMPARE(lines, QStringList{QString()});
}

void TestSettingDecoder::changedSettings_data()
{
    QTest::addColumn<QByteArray>("older");
    QTest::addColumn<QByteArray>("newer");
    QTest::addColumn<QStringList>("lines");

    // Both blocks are zero-filled, so a row names just the bytes that matter. A setting whose new
    // value is 0 therefore needs a nonzero older byte, as in "date format 0".
    const auto row = [](const char *name, Bytes older, Bytes newer, QStringList lines) {
        QTest::newRow(name) << blockOf('\0', older) << blockOf('\0', newer) << lines;
    };
    const QByteArray twoDecimals("\x02");
    // The pair at 13 is 0x04D2 = 1234, and the 2 in byte 2 places the point: 12.34. Byte 2 is
    // equal in both blocks and so gives no line.
    row("level with 2 decimals", {{2, twoDecimals}}, {{2, twoDecimals}, {13, "\x04\xD2"}},
        {line("gas1 1st警報点", "12.34")});
    // Pairs above 0xD000 are expanded: 50000 + 100 x (0xD001 - 0xD000) = 50100. Gas sections are
    // 34 bytes apart, so the same level of gas 2 is at 15 + 34 = 49.
    row("level expanded", {}, {{15, "\xD0\x01"}}, {line("gas1 2nd警報点", "50100")});
    // 1234 with 5 decimals would be 0.01234; the expected text has no decimals, hence 0.
    row("level with 5 decimals shown whole", {{36, "\x05"}}, {{36, "\x05"}, {47, "\x04\xD2"}},
        {line("gas2 1st警報点", "0")});
    row("level with 3 decimals", {{70, "\x03"}}, {{70, "\x03"}, {91, "\x1B\x58"}}, {line("gas3 CAL濃度", "7.000")});
    row("level blank mark", {}, {{17, "\xDD\xDD"}}, {line("gas1 3rd警報点", "DDDD")});
    // The level bytes are equal, so no level line appears, although the new decimal count changes
    // how 1234 would be shown. The changed byte itself is written as eight binary digits.
    row("decimals alone", {{2, "\x01"}, {13, "\x04\xD2"}}, {{2, "\x02"}, {13, "\x04\xD2"}},
        {line("gas1 単位・小数桁", "00000010")});
    // Zero and blank padding of the 10-character name count as the same name.
    row("gas name padded with zeros or blanks", {{3, "CO"}}, {{3, "CO        "}}, {});
    row("gas name", {}, {{105, "H2S"}}, {line("gas4 ガス名", "H2S       ")});
    row("COMB opens its section", {}, {{34, "\x05"}, {35, "\x06"}},
        {line("★ gas2 COMB", "5"), line("gas2 SUBCOMB", "6")});
    row("CAL group", {}, {{25, "\x02"}}, {line("gas1 CALグループ", "C")});
    // The date bytes are plain binary, 0x18 = 24, and are shown without leading zeros.
    row("maintenance date", {}, {{26, "\x18\x03\x05"}}, {line("gas1 メンテナンスお知らせ日", "24/3/5")});
    row("zero suppression of gases 1 and 3", {}, {{32, "\x01"}, {100, "\x01"}},
        {line("サプレスのONOFF設定", "ON"), line("サプレスのONOFF設定", "ON")});
    row("backlight 30", {}, {{147, QByteArray("\x00\x1E", 2)}}, {line("バックライト時間", "0030")});
    // The text has four digits: 30 is padded to 0030, while 12345 keeps its last four, 2345.
    row("backlight 12345", {}, {{147, "\x30\x39"}}, {line("バックライト時間", "2345")});
    row("calibration limit", {}, {{173, "\x01\x6D"}}, {line("調整期限", "365")});
    row("date format 0", {{150, "\x01"}}, {}, {line("日付書式", "Day/Month/Year")});
    row("date format 2", {}, {{150, "\x02"}}, {line("日付書式", "Year/Month/Day")});
    row("calibration check 2", {}, {{176, "\x02"}}, {line("調整期限ﾁｪｯｸ方法", "何もしない")});
    row("calibration check gases 1", {}, {{177, "\x01"}}, {line("調整期限ﾁｪｯｸガス", "ALLガス")});
    row("LEL type 1", {}, {{155, "\x01"}}, {line("可燃性LEL数値設定", "IEC")});
    // A code with no text still gives a line, with an empty value, so the change is not lost.
    row("LEL type 7", {}, {{155, "\x07"}}, {line("可燃性LEL数値設定", "")});
    row("confirmation 3", {}, {{166, "\x03"}}, {line("ｺﾝﾌｧｰﾒｰｼｮﾝ選択", "LED+BUZZER")});
    row("confirmation 9", {}, {{166, "\x09"}}, {line("ｺﾝﾌｧｰﾒｰｼｮﾝ選択", "")});
    row("destination", {}, {{146, "\x01"}}, {line("仕向け", "輸出")});
    row("on/off of 0xFF", {}, {{213, "\xFF"}}, {line("上書き設定", "OFF")});
    // The line tells that a password changed but shows neither the old nor the new digits.
    row("passwords are masked", {}, {{206, "\x12\x34"}, {208, "\x56\x78"}},
        {line("USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", "****"), line("MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", "****")});
    // Byte 213 is the last one decoded; changes in bytes 214 to 247 give no line.
    row("bytes past the decoded settings", {}, {{214, QByteArray(34, '\x7F')}}, {});
}

void TestSettingDecoder::changedSettings()
{
    QFETCH(QByteArray, older);
    QFETCH(QByteArray, newer);
    QTEST(changeLines(older, newer), "lines");
}

// With an all-0xFF block as the older side, settings still at 0xFF are equal and stay out, so a
// first block lists just what it really sets.
void TestSettingDecoder::firstRowAgainstTheBlankBlock()
{
    const QByteArray blank = blockOf('\xFF');
    const QByteArray first = blockOf('\xFF', {{13, "\xDD\xDD"}, {32, QByteArray(1, '\0')}, {160, "\x01"}});
    QCOMPARE(changeLines(blank, first), (QStringList{line("gas1 1st警報点", "DDDD"), line("サプレスのONOFF設定", "OFF"),
                                                     line("警報動作", "自己保持")}));
}

void TestSettingDecoder::everyFieldChanged()
{
    const QStringList lines = changeLines(blockOf('\0'), blockOf('\x01'));
    QCOMPARE(lines.size(), 120);
    QCOMPARE(lines.first(), line("★ gas1 COMB", "1"));
    QCOMPARE(lines.at(15), line("★ gas2 COMB", "1"));
    QCOMPARE(lines.last(), line("上書き設定", "ON"));
}

void TestSettingDecoder::malformedBlocks_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    const QString block = hexOf(blockOf('\0'));
    QTest::newRow("lengths differ") << block << block + QStringLiteral("00");
    QTest::newRow("not hexadecimal") << block << QStringLiteral("G") + block.mid(1);
    // 426 digits are 213 bytes, one too few for the setting at offset 213. Both sides are the same
    // text here and in the odd-length row, so the check must come before any shortcut for equal
    // blocks.
    QTest::newRow("shorter than the settings") << block.left(426) << block.left(426);
    QTest::newRow("odd length") << block + QStringLiteral("0") << block + QStringLiteral("0");
}

void TestSettingDecoder::malformedBlocks()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QStringList lines;
    qint16 count = 0;
    QVERIFY_THROWS_EXCEPTION(Failure, clsSettingEvent::getChangeData(older, newer, lines, count));
}

// Stored blocks that cannot be read whole give the lines of the settings that both spell out.
void TestSettingDecoder::readableLinesOfDamagedBlocks_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    QTest::addColumn<int>("lines"); // the first lines of every setting changed
    const QString older = hexOf(blockOf('\0'));
    const QString newer = hexOf(blockOf('\x01'));
    QTest::newRow("whole blocks") << older << newer << 120;
    QTest::newRow("odd length") << older + QStringLiteral("0") << newer + QStringLiteral("0") << 120;
    QTest::newRow("longer newer block") << older << newer + QStringLiteral("0101") << 120;
    // Digits 68 and 69 are byte 34, the first of gas 2. The bytes after it are readable, yet
    // decoding stops there and leaves the 15 lines of gas 1.
    QTest::newRow("damaged at the second gas") << older << newer.left(68) + QStringLiteral("ZZ") + newer.mid(70) << 15;
    // 136 bytes are four gas sections of 34, which account for the first 60 lines.
    QTest::newRow("cut after the gas sections") << older.left(2 * 136) << newer << 60;
    QTest::newRow("empty block") << QString() << newer << 0;
    QTest::newRow("not hexadecimal") << older << QStringLiteral("G") + newer.mid(1) << 0;
}

void TestSettingDecoder::readableLinesOfDamagedBlocks()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QFETCH(int, lines);
    const QStringList every = changeLines(blockOf('\0'), blockOf('\x01'));
    // The result has to be a prefix of the full list: what comes before the damage, in the same
    // order.
    QCOMPARE(settingchange::ReadableChangeLines(older, newer), every.mid(0, lines));
}

void TestSettingDecoder::binaryDigits()
{
    QCOMPARE(clsSettingEvent::Dec2Bin(0), QString());
    QCOMPARE(clsSettingEvent::Dec2Bin(6), QStringLiteral("110"));
    QCOMPARE(clsSettingEvent::Dec2Bin(-3), QString());
    QCOMPARE(clsSettingEvent::Bin2Dec(QStringLiteral("110")), qint16(6));
    QCOMPARE(clsSettingEvent::Bin2Dec(QString()), qint16(0));
    // A character other than 1 adds nothing but keeps its place: 4 + 0 + 1 = 5.
    QCOMPARE(clsSettingEvent::Bin2Dec(QStringLiteral("1a1")), qint16(5));
    // Fifteen ones, 32767, are the most a qint16 holds; sixteen would be 65535 and must throw.
    QCOMPARE(clsSettingEvent::Bin2Dec(QStringLiteral("0") + QString(15, QLatin1Char('1'))), qint16(32767));
    QVERIFY_THROWS_EXCEPTION(Failure, clsSettingEvent::Bin2Dec(QString(16, QLatin1Char('1'))));
}

QTEST_GUILESS_MAIN(TestSettingDecoder)
#include "tst_settingdecoder.moc"
