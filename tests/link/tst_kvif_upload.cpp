/*
 * Uploads changed settings to an emulated instrument and compares the frames that went out, the
 * log and the change flags left over. Most tests take the same path: readInstrument() fills the
 * settings from the emulator and empties the records, setters change values and raise flags, and
 * upload() turns raised flags into frames. The read has to come before the setters, as frames also
 * carry the values that were not changed. A successful upload that sent a group goes on to DW,W;
 * one with no group to send puts nothing on the line.
 */
#include "link/CommandFrame.h"
#include "link/LinkFixture.h"
#include "support/TestMain.h"

// The settings upload against the emulator: the frames of the flagged groups, in order and in
// their exact formats, the closing commands, the flags lowered, failures and refused values.
class tst_KvifUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nothingToSend();
    void alarmLevelsOfOneChannel();
    void noLevelSentAsStars();
    void serialNumberWidth_data();
    void serialNumberWidth();
    void hcTableNotSent_data();
    void hcTableNotSent();
    void severalGroupsInOrder();
    void userListEntry();
    void sixValueFrames();
    void flagsOfSentGroupsLowered();
    void failedGroupEndsUpload();
    void lostLineIsNoAnswer_data();
    void lostLineIsNoAnswer();
    void replyToAnotherCommandNotTaken();
    void levelTooWideFailsGroup();
    void nameWithControlCharacterRefused();
    void passwordsMaskedInLog();
    void factorySaveAfterGroups();
    void nullInstrument();

private:
    // Reads the emulated instrument and forgets what that sent and logged.
    void readInstrument();
    bool upload(bool factorySave = false, bool alarmDefault = false)
    {
        return m_f->link->SetInstrument(&m_f->instrument, factorySave, alarmDefault);
    }
    clsInstrument &settings() { return m_f->instrument; }

    std::unique_ptr<LinkFixture> m_f;
};

void tst_KvifUpload::init()
{
    m_f = std::make_unique<LinkFixture>();
    QVERIFY(m_f->connectLink());
}

void tst_KvifUpload::cleanup()
{
    m_f.reset();
}

void tst_KvifUpload::readInstrument()
{
    QVERIFY(m_f->link->GetInstrument(&m_f->instrument));
    // The read sends frames and logs lines of its own, which would otherwise stand before those of
    // the upload in the lists compared.
    m_f->clearRecords();
}

void tst_KvifUpload::nothingToSend()
{
    readInstrument();
    QVERIFY(upload());
    const QStringList log = m_f->logLines();
    QCOMPARE(log.size(), 3); // the closing text ends in a line break
    QVERIFY(log.at(0).startsWith(QStringLiteral("---Instrument Upload Started---. Date = ")));
    QVERIFY(log.at(1).startsWith(QStringLiteral("---Instrument Upload Finished---. Date = ")));
    QVERIFY(log.at(1).endsWith(QStringLiteral("[Time = 00:00:00]")));
    QCOMPARE(m_f->bodiesSentSoFar(), QList<QByteArray>());
}

void tst_KvifUpload::alarmLevelsOfOneChannel()
{
    readInstrument();
    // One changed level sends the whole group of channel 2: the new 30 first, then the four levels
    // as read, each right-aligned in eight characters.
    settings().setWarning(2, 30.0f);
    QVERIFY(upload());
    QCOMPARE(m_f->bodies(), (QList<QByteArray>{"A7,W,02,      30,      50,     200,     200,      25", "DW,W,"}));
    QCOMPARE(settings().Change_Warn(2), instrument::kFalse);
    QCOMPARE(m_f->emulator.instrument().identity().settings.value(QStringLiteral("A7,02")),
             QByteArray("02,      30,      50,     200,     200,      25"));
}

void tst_KvifUpload::noLevelSentAsStars()
{
    readInstrument();
    // -101 is sent as no level: eight stars, the width of a number, so the fields after it keep
    // their places.
    settings().setTwa(0, -101.0f);
    QVERIFY(upload());
    QCOMPARE(m_f->bodies().value(0), QByteArray("A7,W,00,      10,      50,     100,********,********"));
}

void tst_KvifUpload::serialNumberWidth_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QByteArray>("body");
    // The field is 20 characters wide: a short number is filled up with blanks, and of the 26
    // letters A to T are sent.
    QTest::newRow("padded") << "ABC" << QByteArray("IN,W,ABC                 ");
    QTest::newRow("cut") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << QByteArray("IN,W,ABCDEFGHIJKLMNOPQRST");
}

void tst_KvifUpload::serialNumberWidth()
{
    QFETCH(QString, serial);
    QFETCH(QByteArray, body);
    readInstrument();
    settings().setSerialNo(serial);
    const bool sent = upload();
    QCOMPARE(m_f->bodies().value(0), body);
    // The instrument keeps the 20 characters: the reply of a cut number does not equal it.
    QCOMPARE(sent, serial.size() <= 20);
}

void tst_KvifUpload::hcTableNotSent_data()
{
    QTest::addColumn<int>("tableNo");
    QTest::addColumn<bool>("channelOff");
    QTest::newRow("table 29") << 29 << false;
    QTest::newRow("channel 0 not in use") << 3 << true;
}

void tst_KvifUpload::hcTableNotSent()
{
    QFETCH(int, tableNo);
    QFETCH(bool, channelOff);
    readInstrument();
    if (channelOff) {
        settings().setGasEnabled(0, instrument::kFalse);
        // Lowers the flag that belongs to the channel switch; left raised, it would send a group
        // of its own and the frame list would not be empty.
        settings().setChange_GasEnable(0, instrument::kFalse);
    }
    settings().setHcTableNo(qint16(tableNo));
    QVERIFY(upload());
    QVERIFY(m_f->bodies().isEmpty());
    // The flag goes down though no frame carried the value, so the next upload does not take the
    // table up again.
    QCOMPARE(settings().Change_HcTableNo(), instrument::kFalse);
}

void tst_KvifUpload::severalGroupsInOrder()
{
    readInstrument();
    settings().setIntervals(60);
    settings().setAutoZero(0);
    settings().setConfirmation(1);
    settings().setConfirmationTime(0.5f);
    settings().setLcdBackLight(2);
    settings().setMainteDays(180);
    QVERIFY(upload());
    // Number formats differ by group: 180 days go as four hex digits, 00B4, the interval of 60 as
    // three decimal digits, 060, and the time of 0.5 as 00.
    QCOMPARE(m_f->bodies(),
             (QList<QByteArray>{"XT,W,02", "XB,W,1,00", "MR,W,00B4,0,0", "SJ,W,0", "XP,W,060", "DW,W,"}));
    QCOMPARE(m_f->emulator.instrument().identity().settings.value(QStringLiteral("XP")), QByteArray("60"));
}

void tst_KvifUpload::userListEntry()
{
    readInstrument();
    settings().setUserList(10, QStringLiteral("NAME"));
    QVERIFY(upload());
    QCOMPARE(m_f->bodies(), (QList<QByteArray>{"XZ,W,0A,NAME            ", "DW,W,"}));
    QCOMPARE(settings().Change_UserList(10), instrument::kFalse);
}

void tst_KvifUpload::sixValueFrames()
{
    readInstrument(); // the read sequence leaves the six values empty
    // One flag covers the six values together: changing the value at index 3 sends frames 0 to 5,
    // the unchanged ones with nothing after the last comma.
    settings().setV0(3, QStringLiteral("1"));
    QVERIFY(upload());
    QCOMPARE(m_f->bodies(),
             (QList<QByteArray>{"V0,W,0,", "V0,W,1,", "V0,W,2,", "V0,W,3,1", "V0,W,4,", "V0,W,5,", "DW,W,"}));
    QCOMPARE(settings().Change_V0(), instrument::kFalse);
}

void tst_KvifUpload::flagsOfSentGroupsLowered()
{
    readInstrument();
    settings().setAutoCalib(1, 20.0f);
    settings().setMainteDisp(1);
    settings().setBumpTime(90);
    settings().setPasswordProtect(1);
    settings().setPasswordStr(QStringLiteral("1111"));
    QVERIFY(upload());
    // Changed and unchanged values share a frame: 016D is 365, the days as read, sent along with
    // the new MainteDisp of 1, and 5A is the bump time of 90.
    QCOMPARE(m_f->bodies(),
             (QList<QByteArray>{"SA,W,01,    20.0", "MR,W,016D,1,0", "BU,W,5A,01,00,1", "PG,W,1", "DW,W,"}));
    QCOMPARE(settings().Change_AutoCal(1), instrument::kFalse);
    QCOMPARE(settings().Change_MainteDisp(), instrument::kFalse);
    QCOMPARE(settings().Change_BumpTime(), instrument::kFalse);
    QCOMPARE(settings().Change_PasswordProtect(), instrument::kFalse);
    // The password string is not carried by any frame: its change stays pending.
    QCOMPARE(settings().Change_PasswordStr(), instrument::kTrue);
}

void tst_KvifUpload::failedGroupEndsUpload()
{
    readInstrument();
    // Set after the read, which still needs its normal waiting time and retries. With both at 0
    // the unanswered frame is given up after one try.
    m_f->link->setTimeout(0);
    m_f->link->setRetry(0);
    m_f->emulator.injectFault(InstrumentEmulator::Fault::Silence, "IN,W", -1);
    settings().setSerialNo(QStringLiteral("NEW"));
    settings().setGY(1);
    settings().setBuzzerSilence(1);
    QVERIFY(!upload());
    QCOMPARE(m_f->bodies(), QList<QByteArray>{"IN,W,NEW                 "});
    // The failed group and the two not reached keep their flags, so a later upload sends them
    // again.
    QCOMPARE(settings().Change_SerialNo(), instrument::kTrue);
    QCOMPARE(settings().Change_GY(), instrument::kTrue);
    QCOMPARE(settings().Change_BuzzerSilence(), instrument::kTrue);
    QVERIFY(m_f->logLines().filter(QStringLiteral("---Instrument Upload Failed---")).size() == 1);
}

void tst_KvifUpload::lostLineIsNoAnswer_data()
{
    QTest::addColumn<QByteArray>("cutAt");
    // Cut at XT,W, the group was never answered and its flag stays up; cut at DW,W, the group was
    // already acknowledged and its flag is down, yet the upload as a whole fails.
    QTest::addColumn<qint16>("backLightFlag");
    QTest::newRow("group frame") << QByteArray("XT,W") << instrument::kTrue;
    QTest::newRow("closing frame") << QByteArray("DW,W") << instrument::kFalse;
}

void tst_KvifUpload::lostLineIsNoAnswer()
{
    // The link ends the pending frame when the line goes, but nothing answered it.
    QFETCH(QByteArray, cutAt);
    QFETCH(qint16, backLightFlag);
    readInstrument();
    m_f->emulator.injectFault(InstrumentEmulator::Fault::CutLine, cutAt);
    settings().setLcdBackLight(3);
    QVERIFY(!upload());
    QCOMPARE(settings().Change_LcdBackLight(), backLightFlag);
    QCOMPARE(m_f->logLines().filter(QStringLiteral("---Instrument Upload Failed---")).size(), 1);
}

void tst_KvifUpload::replyToAnotherCommandNotTaken()
{
    readInstrument();
    // Time enough for the reply to come in however busy the machine, and no second try.
    m_f->link->setTimeout(1);
    m_f->link->setRetry(0);
    // An acknowledgement that belongs to another command comes in place of the write's reply.
    m_f->emulator.scriptReply("XT,W", instrumentframes::reply("DW,W", commandframe::ACK));
    settings().setLcdBackLight(3);
    QVERIFY(!upload());
    QCOMPARE(m_f->bodies(), QList<QByteArray>{"XT,W,03"});
    // The reply did carry an ACK, so the flag stays up only because the command in the reply is
    // compared with the one sent.
    QCOMPARE(settings().Change_LcdBackLight(), instrument::kTrue);
    QVERIFY(m_f->logText().contains(QStringLiteral("<<< Reply to another command >>>")));
}

void tst_KvifUpload::levelTooWideFailsGroup()
{
    readInstrument();
    settings().setWarning(0, 123456789.0f);
    settings().setLcdBackLight(3);
    QVERIFY(!upload());
    // Nine digits overflow the eight characters of a level field. The back light is not sent
    // either: the group that fails ends the upload.
    QVERIFY(m_f->bodies().isEmpty());
    QCOMPARE(settings().Change_Warn(0), instrument::kTrue);
    QVERIFY(m_f->logText().contains(QStringLiteral("<<< Value does not fit its field >>> A7,W,")));
}

void tst_KvifUpload::nameWithControlCharacterRefused()
{
    readInstrument();
    // 0x03 is ETX, the character that ends a frame, and the text after it has the form of a
    // further command. The literal is split because a hex escape takes in all hex digits that
    // follow and would run on into 0001.
    settings().setStationID(QStringLiteral("AB\x03\x04"
                                           "0001XC,W,"));
    QVERIFY(!upload());
    QCOMPARE(m_f->bodiesSentSoFar(), QList<QByteArray>());
    QCOMPARE(settings().Change_StationID(), instrument::kTrue);
}

void tst_KvifUpload::passwordsMaskedInLog()
{
    readInstrument();
    settings().setUseMaintePassword(1);
    settings().setMaintePassword(QStringLiteral("4321"));
    QVERIFY(upload());
    QCOMPARE(m_f->bodies(), (QList<QByteArray>{"MP,W,1,4321", "DW,W,"}));
    const QString log = m_f->logText();
    QVERIFY(!log.contains(QStringLiteral("4321")));
    // Both directions are checked, since the instrument repeats the password in its reply.
    QVERIFY(log.contains(QStringLiteral(" > [STX]0001MP,W,1,****[ETX]")));
    QVERIFY(log.contains(QStringLiteral(" < [STX]0001MP,W,[ACK]1,****[ETX]")));
    QCOMPARE(settings().Change_MaintePassword(), instrument::kFalse);
}

void tst_KvifUpload::factorySaveAfterGroups()
{
    readInstrument();
    settings().setLongLife(10);
    // With both options on, FB,W follows the closing DW,W: the group is finished before the extra
    // command goes out.
    QVERIFY(upload(true, true));
    QCOMPARE(m_f->bodies(), (QList<QByteArray>{"GT,W,10", "DW,W,", "FB,W,"}));
}

void tst_KvifUpload::nullInstrument()
{
    m_f->clearRecords();
    QVERIFY(!m_f->link->SetInstrument(nullptr, false, false));
    const QStringList log = m_f->logLines();
    QVERIFY(log.value(0).startsWith(QStringLiteral("---Instrument Upload Failed---. Date = ")));
    QVERIFY(m_f->bodies().isEmpty());
}

KV_TEST_MAIN(tst_KvifUpload)
#include "tst_kvif_upload.moc"
