/*
 * Checks, without a link or an emulator, how command bodies become frames, how received blocks are
 * verified, how frames are written to the log and how reply fields become numbers. Where a slot
 * has a partner ending in _data, Qt Test runs it once for each row of the table that the partner
 * fills. The class has no fields, so rows share nothing. BuildFrame also makes input for the
 * continuation, resend, log and masking tests, so a change to the frame layout shows up there as
 * well.
 */
#include "link/CommLog.h"
#include "link/CommandFrame.h"
#include "link/ReplyFields.h"
#include "platform/Failure.h"
#include "support/InstrumentFrames.h"

#include <QtTest>

using namespace commandframe;

// Command frames, the rendering of frames in the communication log, the log file, and the
// conversions of reply fields.
class tst_KvifFrames : public QObject
{
    Q_OBJECT

private slots:
    void buildFrame_data();
    void buildFrame();
    void checksumSumsRawBytes();
    void continuationFrames_data();
    void continuationFrames();
    void blockChecksum_data();
    void blockChecksum();
    void firstTerminator_data();
    void firstTerminator();
    void frameText_data();
    void frameText();
    void neverResent_data();
    void neverResent();

    void logText_data();
    void logText();
    void passwordsMasked_data();
    void passwordsMasked();

    void hexFields_data();
    void hexFields();
    void decimalFields_data();
    void decimalFields();
    void readings_data();
    void readings();
};

// The checksum is the two's complement of the byte sum from STX through ETX, as two upper-case
// hexadecimal digits. For RC,R, the sum is 517, 517 % 256 is 5, and 256 - 5 is 251, written FB.
void tst_KvifFrames::buildFrame_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("checksum");
    QTest::newRow("connect") << QByteArray("RC,R,") << QByteArray("FB");
    QTest::newRow("gas records") << QByteArray("GJ,R,") << QByteArray("FF");
    // Block numbers travel as four hexadecimal digits: 0x0A0F is 2575. The literal is split after
    // \x02 because a hexadecimal escape takes in every hexadecimal digit that follows, so 0001
    // would become part of it.
    QTest::newRow("block 2575") << QByteArray("EP,R,0A0F")
                                << instrumentframes::checksumDigits("\x02"
                                                                    "0001EP,R,0A0F\x03");
}

void tst_KvifFrames::buildFrame()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, checksum);
    const QByteArray frame = BuildFrame(body);
    QCOMPARE(frame, QByteArray("\x02"
                               "0001")
                        + body + '\x03' + checksum + '\x04');
    QCOMPARE(BuildFrame(body, ETB).back(), ETB);
}

void tst_KvifFrames::checksumSumsRawBytes()
{
    // Bytes from 128 up count as their unsigned value in both directions.
    const QByteArray bytes("\x02\xE9\x80\x03");
    // The sum is 366 and 366 % 256 is 110, so 146 is expected. The outer % 256 matters for
    // multiples of 256: 2 + 3 + 251 is 256, which must give the digits 00.
    const int sum = 0x02 + 0xE9 + 0x80 + 0x03;
    QCOMPARE(ReplyChecksum(bytes), (256 - sum % 256) % 256);
    QCOMPARE(ChecksumDigits(QByteArray("\x02\x03\xFB")), QByteArray("00"));
}

void tst_KvifFrames::continuationFrames_data()
{
    QTest::addColumn<QByteArray>("lastFrame");
    QTest::addColumn<char>("acknowledge");
    QTest::addColumn<QByteArray>("body");
    // A continuation repeats the start of the last frame's body and adds the acknowledge byte.
    // LI,R,00,01 is cut to its first five characters and loses its arguments, while IH keeps seven
    // and so the first two characters of its argument.
    QTest::newRow("continue") << BuildFrame("GJ,R,") << ACK << QByteArray("GJ,R,\x06");
    QTest::newRow("refuse") << BuildFrame("LI,R,00,01") << NAK << QByteArray("LI,R,\x15");
    QTest::newRow("seven characters after IH") << BuildFrame("IH,R,0012") << ACK << QByteArray("IH,R,00\x06");
}

void tst_KvifFrames::continuationFrames()
{
    QFETCH(QByteArray, lastFrame);
    QFETCH(char, acknowledge);
    QFETCH(QByteArray, body);
    QCOMPARE(ContinuationFrame(lastFrame, acknowledge), BuildFrame(body, ETB));
}

void tst_KvifFrames::blockChecksum_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QByteArray data(256, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i);
    const QByteArray good = instrumentframes::blockReply(10, data);
    QByteArray changed = good;
    changed[100] = char(changed[100] + 1);
    QByteArray lowerCase = good;
    lowerCase.replace(lowerCase.size() - 3, 2, lowerCase.mid(lowerCase.size() - 3, 2).toLower());
    QTest::newRow("whole block") << good << true;
    QTest::newRow("a data byte changed") << changed << false;
    // 256 bytes of 0xFF add up to 65280, which is 255 * 256, so blank data adds nothing to the
    // checksum.
    QTest::newRow("blank block") << instrumentframes::blockReply(0, QByteArray(256, '\xFF')) << true;
    QTest::newRow("too short") << QByteArray("\x02\x03") << false;
    // Digits without a letter, such as 42, are the same in lower case; the row would then hold the
    // valid reply and still expect false.
    if (lowerCase != good)
        QTest::newRow("lower-case digits") << lowerCase << false;
}

void tst_KvifFrames::blockChecksum()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QCOMPARE(BlockChecksumOk(reply), ok);
}

// The numbers are positions, with 0 for a terminator that was not found. A plain minimum would
// return 0 for 0 and 7, where 7 is wanted.
void tst_KvifFrames::firstTerminator_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("only the second") << 0 << 7 << 7;
    QTest::newRow("only the first") << 9 << 0 << 9;
    QTest::newRow("the smaller") << 12 << 7 << 7;
}

void tst_KvifFrames::firstTerminator()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, expected);
    QCOMPARE(FirstTerminator(first, second, 0), expected);
}

void tst_KvifFrames::frameText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QByteArray>("printable");
    QTest::newRow("name") << QByteArray("STATION 01 ~!") << true << QByteArray("STATION 01 ~!");
    QTest::newRow("end of text inside") << QByteArray("AB\x03\x04"
                                                      "CD")
                                        << false << QByteArray("ABCD");
    QTest::newRow("carriage return") << QByteArray("AB\rCD") << false << QByteArray("ABCD");
    // The two functions differ at 0x7F: IsFrameText refuses it, PrintableOnly keeps it. The
    // control characters and 0xE9 are both refused and dropped.
    QTest::newRow("delete") << QByteArray("AB\x7F") << false << QByteArray("AB\x7F");
    QTest::newRow("accented") << QByteArray("Caf\xE9") << false << QByteArray("Caf");
}

void tst_KvifFrames::frameText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, allowed);
    QFETCH(QByteArray, printable);
    QCOMPARE(IsFrameText(text), allowed);
    QCOMPARE(PrintableOnly(text), printable);
}

// The decision rests on the command together with the letter after it: XC,W must not be repeated,
// while XC,C, the poll for the same command, may go out again.
void tst_KvifFrames::neverResent_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("never");
    QTest::newRow("data clear") << QByteArray("XC,W,") << true;
    QTest::newRow("default restore") << QByteArray("UX,W,") << true;
    QTest::newRow("zero calibration") << QByteArray("SZ,W,1111") << true;
    QTest::newRow("clear poll") << QByteArray("XC,C,") << false;
    QTest::newRow("serial number") << QByteArray("IN,W,ABC") << false;
}

void tst_KvifFrames::neverResent()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, never);
    QCOMPARE(IsNeverResent(BuildFrame(body)), never);
}

void tst_KvifFrames::logText_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("text");
    QTest::newRow("connect request") << BuildFrame("RC,R,") << QStringLiteral("[STX]0001RC,R,[ETX]FB[EOT]");
    // The ACK adds 6 to the sum of 513 that GJ,R, has, giving 519; 519 % 256 is 7 and 256 - 7 is
    // 249, so %1 becomes F9.
    QTest::newRow("continuation") << ContinuationFrame(BuildFrame("GJ,R,"), ACK)
                                  << QStringLiteral("[STX]0001GJ,R,[ACK][ETX]%1[ETB]")
                                         .arg(QString::fromLatin1(ChecksumDigits("\x02"
                                                                                 "0001GJ,R,\x06\x03")));
    QTest::newRow("zero byte") << QByteArray("A\0B", 3) << QStringLiteral("A[00]B");
    QTest::newRow("escape and bell") << QByteArray("\x1B\x07\x1F") << QStringLiteral("[ESC][07][1F]");
    QTest::newRow("delete is copied") << QByteArray("\x7F") << QStringLiteral("\x7F");
    QTest::newRow("line breaks kept") << QByteArray("A\r\nB") << QStringLiteral("A\r\nB");
    QTest::newRow("refused and busy") << QByteArray("\x15\x1A\x05") << QStringLiteral("[NAK][SUB][ENQ]");
}

void tst_KvifFrames::logText()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, text);
    QCOMPARE(commlog::ToLogText(frame), text);
}

void tst_KvifFrames::passwordsMasked_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("masked");
    const QByteArray userWrite = BuildFrame("MO,W,1,9274");
    QByteArray userWriteMasked = userWrite;
    userWriteMasked.replace("9274", "****");
    const QByteArray mainteReply = instrumentframes::reply("MP,R", ACK, "1,6815");
    QByteArray mainteReplyMasked = mainteReply;
    mainteReplyMasked.replace("6815", "****");
    // The mask starts after the comma that follows the first argument and covers the rest of the
    // body, so a,b counts as one password. It is four asterisks even for these three characters.
    const QByteArray commaPassword = BuildFrame("MP,W,0,a,b");
    QByteArray commaMasked = commaPassword;
    commaMasked.replace("a,b", "****");
    QTest::newRow("user password written") << userWrite << userWriteMasked;
    QTest::newRow("maintenance password read") << mainteReply << mainteReplyMasked;
    QTest::newRow("password with a comma") << commaPassword << commaMasked;
    // A receive path that keeps bytes before the STX (infrared, or after a block) logs them too.
    QTest::newRow("noise before the reply") << "\xFF!" + userWrite << "\xFF!" + userWriteMasked;
    QTest::newRow("read request") << BuildFrame("MO,R,") << BuildFrame("MO,R,");
    QTest::newRow("other command") << BuildFrame("IN,W,1,2") << BuildFrame("IN,W,1,2");
}

void tst_KvifFrames::passwordsMasked()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, masked);
    QCOMPARE(commlog::MaskSecrets(frame), masked);
    // Checks that the text built for the log is masked too. The password 9274 occurs in the rows
    // made from userWrite, so the check has effect there.
    QVERIFY(!commlog::FrameLogText(frame).contains(QStringLiteral("9274")));
}

// Two limits apply: IsHexNumeric wants one to eight hexadecimal digits, and Hex also wants a value
// that fits 16 bits. 00010000 is 65536, so it passes the first and fails the second. FFFF is read
// as a signed number, 65535 - 65536.
void tst_KvifFrames::hexFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value"); // INT_MIN: refused
    QTest::addColumn<bool>("numeric");
    // INT_MIN lies far outside 16 bits, so it can mark a refused row without clashing with a real
    // result.
    const int refused = std::numeric_limits<int>::min();
    QTest::newRow("FFFF is -1") << "FFFF" << -1 << true;
    QTest::newRow("two digits") << "3C" << 60 << true;
    QTest::newRow("lower case") << "7fff" << 32767 << true;
    QTest::newRow("five digits in range") << "0001F" << 31 << true;
    QTest::newRow("eight digits out of 16 bits") << "00010000" << refused << true;
    QTest::newRow("nine digits") << "000000001" << refused << false;
    QTest::newRow("not hexadecimal") << "G1" << refused << false;
    QTest::newRow("blank inside") << " 1" << refused << false;
    QTest::newRow("empty") << "" << refused << false;
}

void tst_KvifFrames::hexFields()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(bool, numeric);
    QCOMPARE(replyfields::IsHexNumeric(field), numeric);
    if (value == std::numeric_limits<int>::min())
        QVERIFY_THROWS_EXCEPTION(Failure, replyfields::Hex(field));
    else
        QCOMPARE(int(replyfields::Hex(field)), value);
}

// Unlike Hex, Dec accepts blanks around the number. It rounds fractions, with halves going to the
// even neighbour, and 40000 throws because it is above 32767.
void tst_KvifFrames::decimalFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value"); // INT_MIN: refused
    const int refused = std::numeric_limits<int>::min();
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("blanks") << " 12 " << 12;
    QTest::newRow("half to even down") << "2.5" << 2;
    QTest::newRow("half to even up") << "3.5" << 4;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("beyond 16 bits") << "40000" << refused;
    QTest::newRow("word") << "OVER" << refused;
    QTest::newRow("empty") << "" << refused;
}

void tst_KvifFrames::decimalFields()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    if (value == std::numeric_limits<int>::min())
        QVERIFY_THROWS_EXCEPTION(Failure, replyfields::Dec(field));
    else
        QCOMPARE(int(replyfields::Dec(field)), value);
}

void tst_KvifFrames::readings_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<float>("value");
    QTest::newRow("plus sign") << "+1.5" << 1.5f;
    // Asterisks and the word FAIL do not throw: both give -101, and a blank before the word is
    // ignored. The word OVER throws.
    QTest::newRow("eight asterisks") << "********" << -101.0f;
    QTest::newRow("FAIL with a blank") << " FAIL" << -101.0f;
    QTest::newRow("zero") << "0" << 0.0f;
    QTest::newRow("negative") << "-2.5" << -2.5f;
}

void tst_KvifFrames::readings()
{
    QFETCH(QString, field);
    QFETCH(float, value);
    // QCOMPARE on floats allows a small relative difference, which shrinks to nothing at zero, so
    // the zero row asks for an exact 0.
    QCOMPARE(replyfields::Reading(field), value);
    QVERIFY_THROWS_EXCEPTION(Failure, replyfields::Reading(QStringLiteral("OVER")));
}

QTEST_GUILESS_MAIN(tst_KvifFrames)
#include "tst_kvif_frames.moc"
