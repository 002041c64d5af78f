/*
 * Calls instrument operations on a connected link and compares their results with the bodies sent
 * and the lines logged. The init slot gives every test row a new LinkFixture with empty records,
 * so lists of bodies can be compared whole. Clear, restore and zero calibration send a write and
 * then repeat a poll while the instrument is busy. Two instruments are involved:
 * m_f->emulator.instrument() is the simulated device, m_f->instrument the record the link fills.
 */
#include "link/LinkFixture.h"
#include "platform/WallClock.h"

#include "support/DumpImageBuilder.h"
#include "support/InstrumentFrames.h"
#include "support/TestMain.h"

// The instrument operations against the emulator: clock, data clear and default restore with
// their completion polls (and their cancel and time bound), zero and span calibration, the small
// maintenance commands and the calibration factors.
class tst_KvifOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setDateTime();
    void setDateTimeWrongEcho();
    void dataClearPolls();
    void clearHeardWhateverTheCancel_data();
    void clearHeardWhateverTheCancel();
    void pollingEnds_data();
    void pollingEnds();
    void cancelEndsWithItsOperation_data();
    void cancelEndsWithItsOperation();
    void defaultRestorePolls();
    void zeroCalibration();
    void zeroCalibrationWriteLost();
    void spanCalibration();
    void singleCommands_data();
    void singleCommands();
    void wetDryOnOff();
    void calibrationFactors();

private:
    // Valid from init to cleanup; outside that span m_f is null and this would dereference it.
    uclKvif &link() { return *m_f->link; }
    std::unique_ptr<LinkFixture> m_f;
};

void tst_KvifOperations::init()
{
    m_f = std::make_unique<LinkFixture>();
    QVERIFY(m_f->connectLink());
    // Drops the frames and log lines of the connection; it has to follow connectLink, or the exact
    // comparisons would see them.
    m_f->clearRecords();
}

void tst_KvifOperations::cleanup()
{
    // Destroying the fixture also ends the signal connections that belong to its objects, so a
    // cancel hooked up in one row cannot reach the next.
    m_f.reset();
}

void tst_KvifOperations::setDateTime()
{
    QVERIFY(link().SetDateTime(wallclock::at(QDate(2026, 3, 7), QTime(14, 5, 9))));
    // The date goes out as two digits each for year, month, day, hour, minute and second, so 7
    // March 2026, 14:05:09 is 260307140509.
    QCOMPARE(m_f->bodies(), QList<QByteArray>{"HC,W,260307140509"});
    QCOMPARE(m_f->emulator.instrument().clock(), wallclock::at(QDate(2026, 3, 7), QTime(14, 5, 9)));
}

void tst_KvifOperations::setDateTimeWrongEcho()
{
    link().setRetry(0);
    // The echo is one second off, 10 for 09; the link must compare it with what it sent and refuse
    // it.
    m_f->emulator.scriptReply("HC,W", instrumentframes::frame("HC,W,260307140510"));
    QVERIFY(!link().SetDateTime(wallclock::at(QDate(2026, 3, 7), QTime(14, 5, 9))));
    QVERIFY(m_f->logLines().contains(QStringLiteral("<<< Response error >>>")));
}

void tst_KvifOperations::dataClearPolls()
{
    m_f->emulator.instrument().setBusyPolls(3);
    QVERIFY(link().BodyDataClear());
    // Three busy answers and the one that ends the wait make four polls after the write.
    QCOMPARE(m_f->bodies(), (QList<QByteArray>{"XC,W,", "XC,C,", "XC,C,", "XC,C,", "XC,C,"}));
    const QStringList log = m_f->logLines();
    QCOMPARE(log.first(), QStringLiteral("--- Data Remove Start Sequence---"));
    QCOMPARE(log.at(log.size() - 2), QStringLiteral("--- Data Remove Finished---."));
}

// The instrument's answer to the clear decides whether it removes its data: the link hears it
// even when the user cancelled while it was on its way, and says when the instrument accepted it.
void tst_KvifOperations::clearHeardWhateverTheCancel_data()
{
    QTest::addColumn<bool>("cancelWhileAsked"); // as the instrument receives "XC,W,"
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QList<QByteArray>>("sent");
    const QList<QByteArray> polled{"XC,W,", "XC,C,", "XC,C,"};
    QTest::newRow("accepted") << false << true << polled;
    QTest::newRow("accepted after a cancel") << true << true << polled;
    QTest::newRow("not answered") << false << false << QList<QByteArray>{"XC,W,"};
    QTest::newRow("not answered, cancelled") << true << false << QList<QByteArray>{"XC,W,"};
}

void tst_KvifOperations::clearHeardWhateverTheCancel()
{
    QFETCH(bool, cancelWhileAsked);
    QFETCH(bool, answered);
    QFETCH(QList<QByteArray>, sent);
    // A filled image lets the last check tell whether the instrument removed its data.
    const QByteArray image = DumpImageBuilder().usedBlocks(0, 8).bytes();
    m_f->emulator.setImage(image);
    m_f->emulator.instrument().setBusyPolls(1);
    if (!answered)
        m_f->emulator.injectFault(InstrumentEmulator::Fault::Silence, "XC,W", -1);
    if (cancelWhileAsked)
        connect(&m_f->emulator, &InstrumentEmulator::frameReceived, &link(), [this](const QByteArray &body) {
            if (body == "XC,W,")
                link().setCancel(true);
        });
    QSignalSpy accepted(&link(), &uclKvif::OperationAccepted);

    // The answer alone decides the outcome here: a cancel set during the write neither makes an
    // accepted clear fail nor stops its polls. A cancel set during a poll does end the operation,
    // as cancelEndsWithItsOperation shows.
    QCOMPARE(link().BodyDataClear(), answered);
    QCOMPARE(accepted.size(), answered ? 1 : 0);
    QCOMPARE(m_f->bodies(), sent);
    QCOMPARE(m_f->emulator.instrument().image() != image, answered);
}

void tst_KvifOperations::pollingEnds_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("time bound") << false;
}

void tst_KvifOperations::pollingEnds()
{
    QFETCH(bool, cancel);
    // More busy polls than the test can reach, so that the call ends through the cancel or the
    // time limit.
    m_f->emulator.instrument().setBusyPolls(1000);
    if (cancel)
        QTimer::singleShot(1500, &link(), [this] { link().setCancel(true); });
    else
        link().setPollTimeLimit(1);
    QVERIFY(!link().BodyDataClear());
    QVERIFY(m_f->bodies().size() <= 4);
    QVERIFY(m_f->logLines().contains(QStringLiteral("--- Data Remove Failed---.")));
    // Both endings log the failure, but the timeout line belongs to the time limit alone.
    QCOMPARE(m_f->logLines().contains(QStringLiteral("= timeout =")), !cancel);
}

enum class Cancelled { DataClear, DefaultRestore, ZeroCalibration, Transfer };

void tst_KvifOperations::cancelEndsWithItsOperation_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("cancelAt");
    QTest::newRow("data clear") << int(Cancelled::DataClear) << QByteArray("XC,C,");
    QTest::newRow("default restore") << int(Cancelled::DefaultRestore) << QByteArray("UX,C,");
    QTest::newRow("zero calibration") << int(Cancelled::ZeroCalibration) << QByteArray("SZ,C,");
    // Block 2 is not the first of the transfer, so the reading is already under way when the
    // cancel comes.
    QTest::newRow("flash transfer") << int(Cancelled::Transfer) << QByteArray("EP,R,0002");
}

void tst_KvifOperations::cancelEndsWithItsOperation()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, cancelAt);
    m_f->emulator.instrument().setBusyPolls(1000);
    m_f->emulator.setImage(DumpImageBuilder().usedBlocks(0, 8).bytes());
    // The user cancels as the instrument receives the frame.
    connect(&m_f->emulator, &InstrumentEmulator::frameReceived, &link(), [this, cancelAt](const QByteArray &body) {
        if (body == cancelAt)
            link().setCancel(true);
    });
    // Starts as true so that an operation missing from the switch fails the check below.
    bool done = true;
    switch (Cancelled(operation)) {
    case Cancelled::DataClear: done = link().BodyDataClear(); break;
    case Cancelled::DefaultRestore: done = link().DefaultInstrument(); break;
    case Cancelled::ZeroCalibration: done = link().ZeroCal(QStringLiteral("1111")); break;
    case Cancelled::Transfer:
        done = link().GetBinDump(m_f->folder.filePath(QStringLiteral("KVDorin.DAT")), 0, 8);
        break;
    }
    QVERIFY(!done);
    // The flag is still set after the operation has returned; the last line of the test shows that
    // it is cleared by the end of the later commands.
    QVERIFY(link().Cancel());

    // The cancel went with its operation: the next command, the polls of a new connection (after
    // the instrument was switched off and on again) and the next read all get their answers.
    QVERIFY(link().SetPump(true));
    QVERIFY(m_f->connectLink());
    QVERIFY(link().GetInstPart(QStringLiteral("IN,R,"), &m_f->instrument));
    QVERIFY(!link().Cancel());
}

void tst_KvifOperations::defaultRestorePolls()
{
    m_f->emulator.instrument().setBusyPolls(1);
    QVERIFY(link().DefaultInstrument());
    QCOMPARE(m_f->bodies(), (QList<QByteArray>{"UX,W,", "UX,C,", "UX,C,"}));
    QVERIFY(m_f->logLines().contains(QStringLiteral("--- Instrument Default Finished ---")));
}

void tst_KvifOperations::zeroCalibration()
{
    // Before a result is known each channel reads as not passed, including -1 and 4, which lie
    // outside the four digits.
    for (int channel = -1; channel <= 4; ++channel)
        QVERIFY(!link().ZeroStatus(channel));
    InstrumentIdentity identity = m_f->emulator.instrument().identity();
    // One digit per channel, 0 for passed and 1 for failed: 0010 makes ZeroStatus false for
    // channel 2 and true for 0, 1 and 3. Channel 4 has no digit and is false too.
    identity.settings[QStringLiteral("SZ")] = "0010";
    m_f->emulator.setIdentity(identity);
    m_f->emulator.instrument().setBusyPolls(1);

    QVERIFY(link().ZeroCal(QStringLiteral("1111")));
    QCOMPARE(m_f->bodies(), (QList<QByteArray>{"SZ,W,1111", "SZ,C,", "SZ,C,"}));
    QCOMPARE(link().ZeroResult(), QStringLiteral("0010"));
    QVERIFY(link().ZeroStatus(0));
    QVERIFY(link().ZeroStatus(1));
    QVERIFY(!link().ZeroStatus(2));
    QVERIFY(link().ZeroStatus(3));
    QVERIFY(!link().ZeroStatus(4));
}

void tst_KvifOperations::zeroCalibrationWriteLost()
{
    link().setTimeout(0);
    m_f->emulator.injectFault(InstrumentEmulator::Fault::Silence, "SZ,W", -1);
    QVERIFY(!link().ZeroCal(QStringLiteral("1111")));
    // The unanswered write must go out just once: SZ,W is among the commands for which
    // IsNeverResent is true.
    QCOMPARE(m_f->bodies(), QList<QByteArray>{"SZ,W,1111"});
    QVERIFY(m_f->logLines().first().startsWith(QStringLiteral(" > ")));
    QVERIFY(m_f->logText().contains(QStringLiteral("---Calibration Upload Failed---. Date = ")));
}

void tst_KvifOperations::spanCalibration()
{
    QVERIFY(link().SpanCal(QStringLiteral("1111")));
    QCOMPARE(m_f->bodies(), QList<QByteArray>{"S2,W,1111"});
    QVERIFY(!link().SpanStatus(0)); // no span result is ever polled
}

void tst_KvifOperations::singleCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("pump on") << 0 << QByteArray("BP,W,1");
    QTest::newRow("pump off") << 1 << QByteArray("BP,W,0");
    QTest::newRow("check data") << 2 << QByteArray("XH,W,");
    QTest::newRow("wet or dry") << 3 << QByteArray("SQ,W,1");
    QTest::newRow("factory settings") << 4 << QByteArray("FB,R,");
}

void tst_KvifOperations::singleCommands()
{
    QFETCH(int, command);
    QFETCH(QByteArray, body);
    // Starts as false, so a row whose number has no case in the switch fails.
    bool done = false;
    switch (command) {
    case 0: done = link().SetPump(true); break;
    case 1: done = link().SetPump(false); break;
    case 2: done = link().SetCheckData(); break;
    case 3: done = link().SHWetDry(1); break;
    case 4: done = link().RestoreFactorySet(); break;
    }
    QVERIFY(done);
    QCOMPARE(m_f->bodies(), QList<QByteArray>{body});
}

void tst_KvifOperations::wetDryOnOff()
{
    QVERIFY(link().SHOnOff(0));
    QCOMPARE(m_f->bodies(), QList<QByteArray>{"LR,W,0"});
    const QStringList log = m_f->logLines();
    QCOMPARE(log.first(), QStringLiteral("HC Select"));
    QCOMPARE(log.last(), QStringLiteral("Finished"));
}

void tst_KvifOperations::calibrationFactors()
{
    // Receives one digit per factor, 1 where the instrument's echo does not match the value sent.
    QString failes;
    // The instrument acknowledges without echoing a factor: nothing matches.
    QVERIFY(!link().UpdateCalibrationFactor(QStringLiteral("3F800000,40000000,00000000,3F800000"), failes));
    QCOMPARE(failes, QStringLiteral("1111"));
    QCOMPARE(m_f->logLines().last(), QStringLiteral("Snap Log ( 1111 )"));

    m_f->instrument.setSpanData(1, 5.0f);
    // The third factor comes back as 00000001 instead of 00000000 and the others match, which
    // yields 0010.
    m_f->emulator.scriptReply(
        "S1,D", instrumentframes::reply("S1,D", instrumentframes::ACK, "3F800000,40000000,00000001,3F800000"));
    QVERIFY(!link().UpdateCalibrationFactor(QStringLiteral("3F800000,40000000,00000000,3F800000"), failes));
    QCOMPARE(failes, QStringLiteral("0010"));
    // The factors are the bits of IEEE 754 single-precision numbers: 3F800000 is 1.0 and 40000000
    // is 2.0. Matching ones are stored although the call as a whole returns false, so the 5.0 set
    // above is replaced.
    QCOMPARE(m_f->instrument.SpanData(0), 1.0f);
    QCOMPARE(m_f->instrument.SpanData(1), 2.0f);
    QCOMPARE(m_f->instrument.Change_SpanData(1), instrument::kFalse);

    m_f->emulator.scriptReply(
        "S1,D", instrumentframes::reply("S1,D", instrumentframes::ACK, "3F800000,40000000,00000000,3F800000"));
    QVERIFY(link().UpdateCalibrationFactor(QStringLiteral("3F800000,40000000,00000000,3F800000"), failes));
    QCOMPARE(failes, QStringLiteral("0000"));
    QCOMPARE(m_f->logLines().last(), QStringLiteral("Concentration"));
}

// The moc file is included after this because the Q_OBJECT class is declared in a source file, not
// in a header.
KV_TEST_MAIN(tst_KvifOperations)
#include "tst_kvif_operations.moc"
