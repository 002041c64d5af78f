/*
 * Builds reply frames in memory, hands them to uclKvif::ParseReply without any instrument or
 * emulator, and checks what comes out. A result can show in four places: the returned verdict, the
 * values and change flags of a clsInstrument, the link's own fields and signals, and the lines of
 * SerialLog.log. Most tests go through parse() to build and feed a frame and through log() to read
 * the file back. init() supplies a new link, a new instrument and no log file, so a test may rely
 * on defaults. Some signals come only from the event loop, so those checks wait for them.
 */
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "link/CommandFrame.h"
#include "link/ReplyParser.h"
#include "link/uclKvif.h"
#include "platform/WallClock.h"
#include "support/InstrumentFrames.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using instrument::PropertyId;
using namespace commandframe;

// The reply parser on replies built in the test: checks, the head table, storing and comparing,
// acknowledgements and the link fields it fills.
class tst_KvifParser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this pair around each test function and again around each data row, so rows do
    // not see one another's values.
    void init();
    void cleanup();

    void checksumError();
    void shortFrame();
    void unlistedHeadsStoreNothing_data();
    void unlistedHeadsStoreNothing();
    void everySettingHeadHasOneProperty();

    void connectReply();
    void liveReadings();
    void liveReadingWordRefused();
    void gasRecords();
    void gasRecordTooShort();
    void libraryEntry();
    void emptyLibraryEntry();
    void libraryEntryBadChannelAccepted();
    void listEntries_data();
    void listEntries();
    void singleSettings_data();
    void singleSettings();
    void writeComparisons_data();
    void writeComparisons();
    void confirmationTime();
    void initialGo_data();
    void initialGo();
    void fieldCounts_data();
    void fieldCounts();
    void clock_data();
    void clock();
    void latestResults();
    void zeroPoll();
    void completionAndAcknowledge_data();
    void completionAndAcknowledge();
    void emptyFieldShiftsFields();
    void conversionFailures_data();
    void conversionFailures();
    void alarmLevels();
    void noInstrumentRefused();
    void dumpPagesHandedOn();

private:
    // Returns the verdict of ParseReply; a reply can be accepted without storing anything, so
    // tests check the instrument as well.
    bool parse(const QByteArray &head, char result, const QByteArray &data = {});
    QStringList log() const;

    // Optional, so that init() can construct it and cleanup() can destroy it at a chosen moment
    // instead of with the test object.
    std::optional<SavedProgramState> m_saved;
    // One folder serves the whole run, which is why init() has to delete the log.
    QTemporaryDir m_folder;
    // The link is given the address of m_instrument. That member is declared later and so
    // destroyed earlier, and the reset in cleanup() keeps the link from outliving it.
    std::unique_ptr<uclKvif> m_link;
    clsInstrument m_instrument;
};

void tst_KvifParser::init()
{
    // Constructed before StartFolder is changed and destroyed after the link, so its lifetime
    // encloses what a test does to the program state.
    m_saved.emplace();
    Globals::StartFolder = m_folder.path();
    // A log left by the test before would otherwise be read by log(). When there is no file, the
    // remove fails harmlessly and its result is ignored.
    QFile::remove(m_folder.filePath(QStringLiteral("SerialLog.log")));
    // Assigning a default instrument drops the values and raised flags of the previous test;
    // several checks compare against these defaults.
    m_instrument = clsInstrument();
    m_link = std::make_unique<uclKvif>();
    m_link->setTimerEnabled(false);
    m_link->setInstrument(&m_instrument);
}

void tst_KvifParser::cleanup()
{
    // The link goes first, while the instrument it points to and the saved state still exist.
    m_link.reset();
    m_saved.reset();
}

bool tst_KvifParser::parse(const QByteArray &head, char result, const QByteArray &data)
{
    // The frame gets a right checksum here, so a refusal seen through parse() comes from the head,
    // the result character or the data. Tests of broken frames build their own.
    QByteArray reply = instrumentframes::reply(head, result, data);
    return m_link->ParseReply(reply);
}

QStringList tst_KvifParser::log() const
{
    QFile file(m_folder.filePath(QStringLiteral("SerialLog.log")));
    // A missing file gives an empty list, which is how the tests recognise that nothing was
    // logged.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Cuts the first nine characters from each line, so only the text after that prefix is
    // compared. SkipEmptyParts drops the empty piece behind the last line end.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << line.mid(9);
    return lines;
}

void tst_KvifParser::checksumError()
{
    // Everything but the checksum is right, so the checksum alone causes the refusal.
    QByteArray reply = instrumentframes::withBadChecksum(instrumentframes::reply("IN,R", ACK, "KVD1"));
    QVERIFY(!m_link->ParseReply(reply));
    QCOMPARE(log(), QStringList{QStringLiteral("<<< Check SUM error >>>")});

    // A short frame with a wrong checksum gets only the checksum line.
    QByteArray shortBad = instrumentframes::withBadChecksum(BuildFrame("IN,R"));
    QVERIFY(!m_link->ParseReply(shortBad));
    // Two lines in total, one per frame: the checksum is checked before the length, and a failure
    // there ends the parse.
    QCOMPARE(log().size(), 2);
    QCOMPARE(log().last(), QStringLiteral("<<< Check SUM error >>>"));
    // Twenty dashes are the serial number of a new instrument, so "KVD1" was not stored.
    QCOMPARE(m_instrument.SerialNo(), QString(20, QLatin1Char('-')));
}

void tst_KvifParser::shortFrame()
{
    // The five characters of the body and nine of framing make 14, too few for a reply that
    // carries a result.
    QByteArray reply = BuildFrame("IN,R,"); // 14 characters, right checksum
    QCOMPARE(reply.size(), 14);
    QVERIFY(!m_link->ParseReply(reply));
    QCOMPARE(log(), QStringList{QStringLiteral("<<< Format error >>>")});

    // A lone start character, and below it a frame whose checksum digits are not hexadecimal, are
    // refused without a log line. The count therefore stays at the one line from above.
    QByteArray tiny("\x02");
    QVERIFY(!m_link->ParseReply(tiny));
    // The literal is split because a hexadecimal escape takes in all hex digits that follow;
    // joined, the 0001 would become part of the first character.
    QByteArray badDigits = "\x02"
                           "0001IN,R,\x06X\x03ZZ\x04";
    QVERIFY(!m_link->ParseReply(badDigits));
    QCOMPARE(log().size(), 1);
}

void tst_KvifParser::unlistedHeadsStoreNothing_data()
{
    QTest::addColumn<QByteArray>("head");
    // "in,r" is in the list to show that heads are matched by case.
    for (const char *head : {"ZZ,R", "G0,R", "LB,W", "D2,W", "DP,R", "in,r", "SQ,R"})
        QTest::newRow(head) << QByteArray(head);
}

void tst_KvifParser::unlistedHeadsStoreNothing()
{
    QFETCH(QByteArray, head);
    // Raised beforehand because storing a read value lowers the flag; if it is still raised
    // afterwards, the reply did not reach the serial number.
    m_instrument.setChange_SerialNo(instrument::kTrue);
    QVERIFY(!parse(head, ACK, "KVD1"));
    QVERIFY(log().isEmpty());
    QCOMPARE(m_instrument.Change_SerialNo(), instrument::kTrue);
}

void tst_KvifParser::everySettingHeadHasOneProperty()
{
    // The settings with one value per reply find their property in clsInstrument's table.
    const char *const codes[] = {"LP", "XT", "GT", "GY", "LJ", "LK", "PN", "AP", "AM", "AF", "AB",
                                 "MY", "SC", "SD", "SM", "BK", "BJ", "BL", "U0", "U7", "O7", "O4",
                                 "XI", "XL", "JZ", "U8", "SJ", "SG", "PG", "XP", "XW", "XA"};
    for (const char *code : codes) {
        const std::string head = std::string(code) + ",R";
        const PropertyId property = ReplyParser::SettingProperty(head);
        // Checks the way back: the property found for a head must itself list that head among its
        // read heads.
        QVERIFY(instrument::readHeads(property).contains(QString::fromStdString(head)));
        // A setting needs a change flag for a read to lower. LK,R is the one head here that may do
        // without.
        QVERIFY(instrument::propertyInfo(property).flag != instrument::FlagId::None || head == "LK,R");
    }
    // Every head is listed once.
    QSet<QByteArray> heads;
    for (const ReplyParser::Row &row : ReplyParser::Rows()) {
        // Built from pointer and length, so the head needs no terminating zero.
        const QByteArray head(row.head.data(), qsizetype(row.head.size()));
        QVERIFY2(!heads.contains(head), head.constData());
        heads.insert(head);
    }
    // A lower bound on the table's size; with an empty table the loop above would pass without
    // checking anything.
    QVERIFY(heads.size() > 150);
}

void tst_KvifParser::connectReply()
{
    QSignalSpy connected(m_link.get(), &uclKvif::OnConnect);
    // Set by hand, since no connect sequence runs here. The wrong name must leave this state as it
    // is.
    m_link->setConnectStatus(uclKvif::Connecting);

    QVERIFY(!parse("RC,R", ACK, "OTHER"));
    QVERIFY(log().isEmpty());
    QCOMPARE(m_link->ConnectStatus(), uclKvif::Connecting);

    QVERIFY(parse("RC,R", ACK, "KV-Dorin"));
    QCOMPARE(m_link->ConnectStatus(), uclKvif::LinkConnected);
    QCOMPARE(connected.count(), 0); // raised from the event loop, not inside the receive path
    QTRY_COMPARE(connected.count(), 1);
    QCOMPARE(log(), QStringList{QStringLiteral("---StartUp Connect Sequence Finished---")});

    // Already connected, the same reply is still accepted but writes no second line to the log.
    QVERIFY(parse("RC,R", ACK, "KV-Dorin"));
    QCOMPARE(log().size(), 1);
    // A reading parsed after it comes, the connection told no more before it.
    QSignalSpy readings(m_link.get(), &uclKvif::Densty);
    QVERIFY(parse("DN,R", ACK, "5.0,6.0,7.0,8.0"));
    QTRY_COMPARE(readings.count(), 1);
    QCOMPARE(connected.count(), 1);
}

void tst_KvifParser::liveReadings()
{
    QSignalSpy readings(m_link.get(), &uclKvif::Densty);
    // The four fields cover a signed number, stars, a padded word and a plain zero. Stars and FAIL
    // both become -101, the value for no reading, while 0 stays a real 0.
    QVERIFY(parse("DN,R", ACK, "+1.5,********, FAIL,0"));
    QCOMPARE(m_instrument.LimitValue(0), 1.5f);
    QCOMPARE(m_instrument.LimitValue(1), -101.0f);
    QCOMPARE(m_instrument.LimitValue(2), -101.0f);
    QCOMPARE(m_instrument.LimitValue(3), 0.0f);
    // The signal is delivered from the event loop, so the values in the instrument can be checked
    // before it arrives.
    QTRY_COMPARE(readings.count(), 1);
    const QList<QVariant> values = readings.first();
    QCOMPARE(values.at(0).toFloat(), 1.5f);
    QCOMPARE(values.at(1).toFloat(), -101.0f);
    QCOMPARE(values.at(3).toFloat(), 0.0f);
}

void tst_KvifParser::liveReadingWordRefused()
{
    QSignalSpy readings(m_link.get(), &uclKvif::Densty);
    // OVER is neither a number nor one of the accepted marks. Fields are stored one after another,
    // so channel 0 already holds 1.0 when the second field fails.
    QVERIFY(!parse("DN,R", ACK, "1.0,OVER,2.0,3.0"));
    QCOMPARE(m_instrument.LimitValue(0), 1.0f); // stored before the failure stays
    // The reading parsed after it is the one that comes.
    QVERIFY(parse("DN,R", ACK, "5.0,6.0,7.0,8.0"));
    // Exactly one signal, carrying 5.0, shows that the refused reply queued none of its own.
    QTRY_COMPARE(readings.count(), 1);
    QCOMPARE(readings.first().at(0).toFloat(), 5.0f);
}

void tst_KvifParser::gasRecords()
{
    // A record has a fixed width of 33 characters, with blanks between its parts. The O2 record
    // below gives full scale 25.0, one decimal place and the unit vol%.
    const QByteArray ch4 = "01 CH4            100       1%LEL";
    const QByteArray o2 = "01 O2            25.0     0.1vol%";
    // A record of stars marks a channel without a gas; GasEnabled is then 0.
    const QByteArray none(33, '*');
    QCOMPARE(ch4.size(), 33);
    QCOMPARE(o2.size(), 33);
    // Raised on a channel whose record is only stars, to show that the flag is lowered there too.
    m_instrument.setChange_GasEnable(2, instrument::kTrue);
    QVERIFY(parse("GJ,R", ACK, ch4 + ',' + o2 + ',' + none + ',' + none));
    QCOMPARE(m_instrument.gasName(0), QStringLiteral("CH4"));
    QCOMPARE(m_instrument.GasFullScale(1), 25.0f);
    QCOMPARE(m_instrument.GasPoint(1), qint16(1));
    QCOMPARE(m_instrument.GasUnit(1), QStringLiteral("vol%"));
    QVERIFY(m_instrument.GasEnabled(0) != 0);
    QCOMPARE(m_instrument.GasEnabled(2), qint16(0));
    for (int g = 0; g < 4; ++g)
        QCOMPARE(m_instrument.Change_GasEnable(g), instrument::kFalse);
}

void tst_KvifParser::gasRecordTooShort()
{
    const QByteArray ch4 = "01 CH4            100       1%LEL";
    // The third record has 32 characters. The lengths are checked before anything is stored, so
    // even the good first record leaves no name, unlike a live reading that fails halfway.
    QVERIFY(!parse("GJ,R", ACK, ch4 + ',' + ch4 + ',' + ch4.left(32) + ',' + ch4));
    QCOMPARE(m_instrument.gasName(0), QString());
}

void tst_KvifParser::libraryEntry()
{
    // The first two fields select channel 1, entry 5. Names and units lose their padding, the 1
    // without decimals gives point 0, and the one field of stars becomes -101 in StelLoLimit.
    QVERIFY(parse("LI,R", ACK, "01,05,CO,CO        ,500,1,ppm ,25,50,200,200,25,50,0,500,********,500,0,500,0,500"));
    QCOMPARE(m_instrument.LI_Name(1, 5), QStringLiteral("CO"));
    QCOMPARE(m_instrument.LI_FullScale(1, 5), 500.0f);
    QCOMPARE(m_instrument.LI_Point(1, 5), qint16(0));
    QCOMPARE(m_instrument.LI_Unit(1, 5), QStringLiteral("ppm"));
    QCOMPARE(m_instrument.LI_AlarmH(1, 5), 200.0f);
    QCOMPARE(m_instrument.LI_StelLoLimit(1, 5), -101.0f);
    QCOMPARE(m_instrument.LI_CalHiLimit(1, 5), 500.0f);
}

void tst_KvifParser::emptyLibraryEntry()
{
    // Four fields are enough when the gas is stars. The remaining values are then filled with
    // -101, and the unit, being text, gets "-101".
    QVERIFY(parse("LI,R", ACK, "00,02,***,**********"));
    QCOMPARE(m_instrument.LI_FullScale(0, 2), -101.0f);
    QCOMPARE(m_instrument.LI_Point(0, 2), qint16(-101));
    QCOMPARE(m_instrument.LI_Warn(0, 2), -101.0f);
    QCOMPARE(m_instrument.LI_CalHiLimit(0, 2), -101.0f);
    QCOMPARE(m_instrument.LI_Unit(0, 2), QStringLiteral("-101"));
}

void tst_KvifParser::libraryEntryBadChannelAccepted()
{
    // A channel that cannot be read gives true but no entry. The name checked at the end shows
    // that it is not taken for channel 0.
    QVERIFY(parse("LI,R", ACK, "XY,02,CO,CO,500"));
    QVERIFY(parse("LI,R", ACK, "09,02,CO,CO,500")); // no library of channel 9
    QCOMPARE(m_instrument.LI_Name(0, 2), QString());
}

void tst_KvifParser::listEntries_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("entry"); // -1: the current name
    QTest::addColumn<QString>("name");
    // Two stars in place of a number mean the current name, which is stored without its trailing
    // blanks.
    QTest::newRow("current station") << QByteArray("XS,R") << QByteArray("**,PLANT 4       ") << -1 << "PLANT 4";
    // The entry number is hexadecimal, 7F being 127. Only the first comma separates, so the name
    // keeps its own comma, and a list name keeps its padding.
    QTest::newRow("last user") << QByteArray("XZ,R") << QByteArray("7F,SMITH, J      ") << 127 << "SMITH, J      ";
    QTest::newRow("station 10") << QByteArray("XS,R") << QByteArray("0A,NORTH") << 10 << "NORTH";
}

void tst_KvifParser::listEntries()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, data);
    QFETCH(int, entry);
    QFETCH(QString, name);
    const bool stations = head.startsWith("XS");
    // Flags go up before the parse so that the read can be seen to lower them.
    m_instrument.setChange_StationID(instrument::kTrue);
    m_instrument.setChange_UserList(127, instrument::kTrue);
    QVERIFY(parse(head, ACK, data));
    if (entry < 0) {
        QCOMPARE(m_instrument.StationID(), name);
        QCOMPARE(m_instrument.Change_StationID(), instrument::kFalse);
        // The current name must not land in entry 0 of the list, which still has its sixteen
        // default dashes.
        QCOMPARE(m_instrument.StationList(0), QString(16, QLatin1Char('-')));
    } else {
        QCOMPARE(stations ? m_instrument.StationList(entry) : m_instrument.UserList(entry), name);
        QCOMPARE(stations ? m_instrument.Change_StationList(entry) : m_instrument.Change_UserList(entry),
                 instrument::kFalse);
    }
}

void tst_KvifParser::singleSettings_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("flagLowered");
    // Each row starts from a held 7 with the flag raised, so an expected 7 means that nothing was
    // stored. Here 0A is read as hexadecimal 10.
    QTest::newRow("hex") << QByteArray("XT,R") << QByteArray("0A") << true << "LcdBackLight" << 10 << true;
    QTest::newRow("hex refused") << QByteArray("XT,R") << QByteArray("ZZ") << false << "LcdBackLight" << 7 << false;
    // Dashes are stored as -1, yet the flag stays raised.
    QTest::newRow("GY unknown") << QByteArray("GY,R") << QByteArray("--") << true << "GY" << -1 << false;
    // Text that is no number is accepted here but changes neither the value nor the flag.
    QTest::newRow("BK kept") << QByteArray("BK,R") << QByteArray("no") << true << "BumpLimit" << 7 << false;
    // The field is reduced to 0 or 1: 5 becomes 1, and text that is no number becomes 0 in the
    // next row.
    QTest::newRow("O7 above 1") << QByteArray("O7,R") << QByteArray("5") << true << "BLEadvertise" << 1 << true;
    QTest::newRow("O7 no number") << QByteArray("O7,R") << QByteArray("x") << true << "BLEadvertise" << 0 << true;
    QTest::newRow("XI decimal guard, hex value")
        << QByteArray("XI,R") << QByteArray("10") << true << "DispID" << 16 << true;
    QTest::newRow("flag") << QByteArray("SJ,R") << QByteArray("1") << true << "AutoZero" << 1 << true;
    // Only 1 counts as on for this kind of setting, so 2 is stored as 0.
    QTest::newRow("flag of 2") << QByteArray("SJ,R") << QByteArray("2") << true << "AutoZero" << 0 << true;
    // Read as decimal 600; taken as hexadecimal it would be 1536.
    QTest::newRow("decimal") << QByteArray("XP,R") << QByteArray("600") << true << "Intervals" << 600 << true;
    QTest::newRow("JZ not a number") << QByteArray("JZ,R") << QByteArray("x") << false << "KeySound" << 7 << false;
}

void tst_KvifParser::singleSettings()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, field);
    QFETCH(bool, accepted);
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(bool, flagLowered);
    // The optional is dereferenced unchecked, so a property column must hold a name known to the
    // table.
    const PropertyId id = *instrument::propertyByName(property);
    m_instrument.setValue(id, 7); // raises the flag
    const instrument::FlagId flag = instrument::propertyInfo(id).flag;
    QCOMPARE(m_instrument.changeFlag(flag), instrument::kTrue);
    QCOMPARE(parse(head, ACK, field), accepted);
    QCOMPARE(m_instrument.value(id).toInt(), value);
    QCOMPARE(m_instrument.changeFlag(flag) == instrument::kFalse, flagLowered);
}

// Replies to write commands repeat the setting, and the parser compares it with the value held in
// the instrument instead of storing it.
void tst_KvifParser::writeComparisons_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    // Held: LcdBackLight 10, AutoZero 1, DispCalLimit 5, SerialNo "KVD1", CalGroup 1, 2, 3, 4,
    // MaintePassword "6815" in use, SpecType "2".
    QTest::newRow("same hex") << QByteArray("XT,W") << QByteArray("0A") << true;
    QTest::newRow("other hex") << QByteArray("XT,W") << QByteArray("0B") << false;
    QTest::newRow("flag text") << QByteArray("SJ,W") << QByteArray(" 1 ") << true;
    // DispCalLimit holds 5 and the reply says 1, so the comparison is between on and off, not
    // between numbers.
    QTest::newRow("flag text of a number") << QByteArray("SD,W") << QByteArray("1") << true;
    QTest::newRow("flag text wrong") << QByteArray("SJ,W") << QByteArray("0") << false;
    // This reply is not compared with anything, so even a letter passes.
    QTest::newRow("always") << QByteArray("JZ,W") << QByteArray("x") << true;
    // Padding is ignored, but the next row shows that upper and lower case must match.
    QTest::newRow("serial trimmed") << QByteArray("IN,W") << QByteArray("KVD1                ") << true;
    QTest::newRow("serial case") << QByteArray("IN,W") << QByteArray("kvd1") << false;
    QTest::newRow("groups") << QByteArray("LQ,W") << QByteArray("01,02,03,04") << true;
    QTest::newRow("groups differ") << QByteArray("LQ,W") << QByteArray("01,02,03,05") << false;
    QTest::newRow("password") << QByteArray("MP,W") << QByteArray("1,6815 ") << true;
    QTest::newRow("password differs") << QByteArray("MP,W") << QByteArray("1,6816") << false;
    QTest::newRow("spec type") << QByteArray("UJ,W") << QByteArray("2") << true;
    // The level only has to be readable: 50.0 and stars both pass for the same channel, while a
    // word is refused.
    QTest::newRow("auto calibration level") << QByteArray("SA,W") << QByteArray("02,    50.0") << true;
    QTest::newRow("auto calibration stars") << QByteArray("SA,W") << QByteArray("02,********") << true;
    QTest::newRow("auto calibration word") << QByteArray("SA,W") << QByteArray("02,OVER") << false;
    // Five fields are the right count for this write; fieldCounts() refuses six.
    QTest::newRow("zero suppress count") << QByteArray("US,W") << QByteArray("1,1,1,1,1") << true;
}

void tst_KvifParser::writeComparisons()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    m_instrument.setLcdBackLight(10);
    m_instrument.setAutoZero(1);
    m_instrument.setDispCalLimit(5);
    m_instrument.setSerialNo(QStringLiteral("KVD1"));
    for (int g = 0; g < 4; ++g)
        m_instrument.setCalGroup(g, qint16(g + 1));
    m_instrument.setUseMaintePassword(1);
    m_instrument.setMaintePassword(QStringLiteral("6815"));
    m_instrument.setSpecType(QStringLiteral("2"));
    QCOMPARE(parse(head, ACK, data), accepted);
}

void tst_KvifParser::confirmationTime()
{
    // The second field is hexadecimal, with one special case: 00 stands for 0.5, while 0A gives
    // 10.0.
    QVERIFY(parse("XB,R", ACK, "01,00"));
    QCOMPARE(m_instrument.Confirmation(), qint16(1));
    QCOMPARE(m_instrument.ConfirmationTime(), 0.5f);
    QVERIFY(parse("XB,R", ACK, "01,0A"));
    QCOMPARE(m_instrument.ConfirmationTime(), 10.0f);
    QCOMPARE(m_instrument.Change_Confirmation(), instrument::kFalse);
}

void tst_KvifParser::initialGo_data()
{
    QTest::addColumn<char>("result");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::newRow("two fields") << ACK << QByteArray("01,02") << true << 1;
    // A refusal is an accepted answer here and stores -1. An acknowledgement without fields is an
    // error and leaves the 9 that the test put in.
    QTest::newRow("refused without fields") << NAK << QByteArray() << true << -1;
    QTest::newRow("acknowledged without fields") << ACK << QByteArray() << false << 9;
}

void tst_KvifParser::initialGo()
{
    QFETCH(char, result);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    m_instrument.setBumpInitialGo(9);
    m_instrument.setCalInitialGo(9);
    QCOMPARE(parse("OI,R", result, data), accepted);
    QCOMPARE(int(m_instrument.BumpInitialGo()), value);
}

void tst_KvifParser::fieldCounts_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("logLine");
    const QString format = QStringLiteral("<<< Format error >>>");
    const QString response = QStringLiteral("<<< Response error >>>");
    // A wrong number of fields ends in one of three ways: a format error in the log, a response
    // error for the write below, or a refusal without any line.
    QTest::newRow("zero suppress read") << QByteArray("US,R") << QByteArray("1,1,1,1") << false << format;
    QTest::newRow("zero suppress write") << QByteArray("US,W") << QByteArray("1,1,1,1,1,1") << false << response;
    QTest::newRow("maintenance") << QByteArray("MR,R") << QByteArray("00B4,1") << false << format;
    QTest::newRow("KW") << QByteArray("KW,R") << QByteArray("1") << false << format;
    QTest::newRow("bump test") << QByteArray("BU,R") << QByteArray("3C,32,00") << false << QString();
    // Accepted with eleven fields, the one good row in this table.
    QTest::newRow("span data") << QByteArray("S2,D") << QByteArray("1,2,3,4,5,6,7,8,9,10,11") << true << QString();
    QTest::newRow("maintenance dates") << QByteArray("PS,R") << QByteArray("240101,240101,240101") << false
                                       << QString();
}

void tst_KvifParser::fieldCounts()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    QFETCH(QString, logLine);
    QCOMPARE(parse(head, ACK, data), accepted);
    // Compares the whole log, so an additional line would fail the row as well.
    QCOMPARE(log(), logLine.isEmpty() ? QStringList() : QStringList{logLine});
}

void tst_KvifParser::clock_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<bool>("valid");
    // The digits run year, month, day, hour, minute, second, two each: 29 February 2024, 23:59:59,
    // valid only in a leap year.
    QTest::newRow("leap day") << QByteArray("240229235959") << true;
    QTest::newRow("month 13") << QByteArray("241301120000") << false;
    QTest::newRow("eleven digits") << QByteArray("24022923595") << false;
}

void tst_KvifParser::clock()
{
    QFETCH(QByteArray, digits);
    QFETCH(bool, valid);
    QCOMPARE(parse("HC,R", ACK, digits), valid);
    if (valid) {
        QCOMPARE(m_instrument.SysDate(), wallclock::at(QDate(2024, 2, 29), QTime(23, 59, 59)));
        QVERIFY(m_instrument.SysDateOffset().isValid());
        QCOMPARE(m_instrument.FailLine(), QString());
    } else if (digits.size() == 12) {
        QCOMPARE(m_instrument.FailLine(), QStringLiteral("HC,R"));
        QCOMPARE(log(), QStringList{QStringLiteral("<<< improper date at HC >>> ") + QString::fromLatin1(digits)});
    } else {
        QVERIFY(log().isEmpty());
    }
}

void tst_KvifParser::latestResults()
{
    // Kept for comparison, because a date of dashes must leave the old one in place.
    const QDateTime before = m_instrument.CalibDate(0);
    // Three fields per channel: date, value before, value after. The single dash becomes -101, and
    // the six-digit date of the last channel gives midnight.
    QVERIFY(parse("SO,R", ACK, "------------,-,100,240301101530,20.9,20.9,241301000000,0,50,240301,0.0,25.0"));
    QCOMPARE(m_instrument.CalibDate(0), before);
    QCOMPARE(m_instrument.CalibBefore(0), -101.0f);
    QCOMPARE(m_instrument.CalibAfter(0), 100.0f);
    QCOMPARE(m_instrument.CalibDate(1), wallclock::at(QDate(2024, 3, 1), QTime(10, 15, 30)));
    QCOMPARE(m_instrument.CalibAfter(1), 20.9f);
    // Month 13 rolls into the next year.
    QCOMPARE(m_instrument.CalibDate(2), wallclock::at(QDate(2025, 1, 1)));
    QCOMPARE(m_instrument.CalibDate(3), wallclock::at(QDate(2024, 3, 1)));
}

void tst_KvifParser::zeroPoll()
{
    // An acknowledged poll stores its four characters. SUB is accepted too but empties the result,
    // and three characters are refused and logged.
    QVERIFY(parse("SZ,C", ACK, "0010"));
    QCOMPARE(m_link->ZeroResult(), QStringLiteral("0010"));
    QVERIFY(parse("SZ,C", SUB));
    QCOMPARE(m_link->ZeroResult(), QString());
    QVERIFY(!parse("SZ,C", ACK, "001"));
    QCOMPARE(log(), QStringList{QStringLiteral("<<< Response error >>>")});
    // The span poll has a field of its own and does not touch the zero result.
    QVERIFY(parse("S2,C", ACK, "0100"));
    QCOMPARE(m_link->SpanResult(), QStringLiteral("0100"));
}

void tst_KvifParser::completionAndAcknowledge_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<char>("result");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("logged");
    QTest::newRow("clear written") << QByteArray("XC,W") << ACK << true << false;
    QTest::newRow("clear refused") << QByteArray("XC,W") << NAK << false << true;
    // Refused like the row above, but without a line in the log.
    QTest::newRow("factory save refused") << QByteArray("FB,W") << NAK << false << false;
    QTest::newRow("clear flags acknowledged") << QByteArray("MX,R") << ACK << true << false;
    QTest::newRow("clear flags refused") << QByteArray("MX,R") << NAK << false << false;
    QTest::newRow("clear complete") << QByteArray("XC,C") << ACK << true << false;
    // The poll itself is accepted, yet OperationComplete stays false, so a caller must check that
    // field and not just the verdict.
    QTest::newRow("clear busy") << QByteArray("XC,C") << SUB << true << false;
}

void tst_KvifParser::completionAndAcknowledge()
{
    QFETCH(QByteArray, head);
    QFETCH(char, result);
    QFETCH(bool, accepted);
    QFETCH(bool, logged);
    QCOMPARE(parse(head, result), accepted);
    QCOMPARE(!log().isEmpty(), logged);
    if (head.endsWith(",C"))
        QCOMPARE(m_link->OperationComplete(), result == ACK);
}

void tst_KvifParser::emptyFieldShiftsFields()
{
    // Empty fields are dropped before counting. 00B4 gives 11 * 16 + 4 = 180 days, and the 1 after
    // the gap becomes MainteDisp, not MainteAct.
    QVERIFY(parse("MR,R", ACK, "00B4,,1,0"));
    QCOMPARE(m_instrument.MainteDays(), qint16(180));
    QCOMPARE(m_instrument.MainteDisp(), qint16(1));
    QCOMPARE(m_instrument.MainteAct(), qint16(0));
}

void tst_KvifParser::conversionFailures_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    // For this head an unreadable or unknown channel is accepted and ignored, whereas MR,R refuses
    // a bad number.
    QTest::newRow("accepted first") << QByteArray("B9,R") << QByteArray("X,10,20") << true;
    QTest::newRow("refused") << QByteArray("MR,R") << QByteArray("00B4,x,1") << false;
    QTest::newRow("channel out of range") << QByteArray("B9,R") << QByteArray("7,10,20") << true;
    QTest::newRow("too many fields") << QByteArray("HA,R") << QByteArray("1,").repeated(60) << false;
}

void tst_KvifParser::conversionFailures()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    // Shows that neither X nor 7 is mistaken for channel 0.
    const float low = m_instrument.AlarmLoLimit(0);
    QCOMPARE(parse(head, ACK, data), accepted);
    QCOMPARE(m_instrument.AlarmLoLimit(0), low);
    QVERIFY(log().isEmpty());
}

void tst_KvifParser::alarmLevels()
{
    m_instrument.setChange_Warn(2, instrument::kTrue);
    // Channel 2 followed by five padded levels. The stars in the fourth place are stored as -101.
    QVERIFY(parse("A7,R", ACK, "02,      25,      50,     200,********,      25"));
    QCOMPARE(m_instrument.Warning(2), 25.0f);
    QCOMPARE(m_instrument.Stel(2), -101.0f);
    QCOMPARE(m_instrument.Change_Warn(2), instrument::kFalse);
    // An unknown channel is refused here, although a library entry with the same channel is
    // accepted.
    QVERIFY(!parse("A7,R", ACK, "09,1,2,3,4,5"));
    // This write reply stores its fields: the 25 ends up as the upper limit of channel 1.
    QVERIFY(parse("B8,W", ACK, "01,0,25"));
    QCOMPARE(m_instrument.StelHiLimit(1), 25.0f);
}

void tst_KvifParser::noInstrumentRefused()
{
    // Without an instrument a reading has nowhere to go and is refused; a plain acknowledgement
    // needs none and passes.
    uclKvif bare;
    bare.setTimerEnabled(false);
    QByteArray reply = instrumentframes::reply("HA,R", ACK, "3F800000");
    QVERIFY(!bare.ParseReply(reply));
    QByteArray acknowledgement = instrumentframes::reply("DW,W", ACK);
    QVERIFY(bare.ParseReply(acknowledgement));
}

void tst_KvifParser::dumpPagesHandedOn()
{
    QSignalSpy pages(m_link.get(), &uclKvif::DumpPageReceived);
    // The page number is passed on as a number and the contents as unchanged text. A direct signal
    // lets the receiver take the page before the parse returns.
    QVERIFY(parse("EF,R", ACK, "0002,00112233"));
    QCOMPARE(pages.count(), 1); // at once, inside the parse
    QCOMPARE(pages.first().at(0).toInt(), 2);
    QCOMPARE(pages.first().at(1).toString(), QStringLiteral("00112233"));
}

// The include that follows is needed because the Q_OBJECT class is declared in a source file, so
// moc's output must be compiled along with it.
KV_TEST_MAIN(tst_KvifParser)
#include "tst_kvif_parser.moc"
