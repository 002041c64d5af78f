/*
 * Drives uclKvif through its public calls and compares what reached the emulator, what was logged
 * and which signals came. A LinkFixture joins the link, the emulated instrument, the settings
 * object and the log; connectLink runs the handshake, clearRecords then drops its traces, and
 * injectFault or scriptReply prepares how the next request is answered. A command such as
 * GetInstPart returns only when its reply, a failure or a cancel has ended it, so its result can
 * be checked at once. Signals may come later and are waited for with QTRY_COMPARE.
 */
#include "link/LinkFixture.h"

#include "link/CommandFrame.h"
#include "platform/Failure.h"
#include "support/InstrumentFrames.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QSignalSpy>

using namespace commandframe;

namespace {

// Ticks of the protocol timer in which a link still in its connect phase asks again.
constexpr int kTicksToAskAgain = 2;

} // namespace

// The link over a pseudo-terminal against the instrument emulator: the connect handshake, resends
// and time-outs, the receive path (noise, several replies at once, continuations), cancel and a
// lost line.
class tst_KvifConnection : public QObject
{
    Q_OBJECT

private slots:
    void connectHandshake();
    void connectRefusedWithoutModelName();
    void connectGivesUpAfterRetries();
    void connectRetryEvent();
    void retryZeroGivesUpAtOnce();
    void commandResentAfterTimeout();
    void commandFailsAfterRetries();
    void neverResentCommandFailsWithoutResend();
    void badChecksumAnsweredByResend();
    void truncatedReplyResent();
    void noiseBeforeFrameDropped();
    void twoRepliesInOneEvent();
    void continuationAnswered();
    void refusedReplyWithoutCommandAnsweredByNak();
    void unterminatedReplyResent();
    void cancelDuringCommand();
    void refusedBodyNotSent();
    void lostLineDisconnects();
    void lostLineIsNoAnswer_data();
    void lostLineIsNoAnswer();
    void eventsLetHandlerRunCommands();
    void portPropertiesOfSerialPort();
    void timeoutOverflow();
    void serialLineEvents_data();
    void serialLineEvents();
    void infraredLink();
};

void tst_KvifConnection::connectHandshake()
{
    LinkFixture f;
    QVERIFY(f.isReady());
    // The spies are attached before the handshake starts, since they record only what is emitted
    // afterwards.
    QSignalSpy connected(f.link.get(), &uclKvif::OnConnect);
    QSignalSpy transmitted(f.link.get(), &uclKvif::StsTransmit);
    QVERIFY(f.connectLink());
    QTRY_COMPARE(connected.count(), 1);
    QVERIFY(transmitted.count() >= 2);
    QCOMPARE(f.bodies(), QList<QByteArray>{"RC,R,"});
    const QStringList log = f.logLines();
    // value gives an empty string for an index past the end, so a log that is too short fails the
    // comparison instead of stopping the program.
    QCOMPARE(log.value(0), QStringLiteral("---StartUp Connect Sequence Started---"));
    QCOMPARE(log.value(1), QStringLiteral(" > [STX]0001RC,R,[ETX]FB[EOT]"));
    QVERIFY(log.value(2).startsWith(QStringLiteral(" < [STX]0001RC,R,[ACK]KV-Dorin[ETX]")));
    QCOMPARE(log.value(3), QStringLiteral("---StartUp Connect Sequence Finished---"));
    QCOMPARE(log.value(4), QString()); // the text ends in a line break
    QCOMPARE(f.link->Status(), uclKvif::StatusDone);

    // Connected: the timer sends nothing more. In the connect phase it asks at its next tick while
    // no request waits for its answer, as none does now.
    f.link->WaitTimerTicks(kTicksToAskAgain);
    QCOMPARE(f.bodiesSentSoFar(), QList<QByteArray>{"RC,R,"});
    QCOMPARE(connected.count(), 1);
}

void tst_KvifConnection::connectRefusedWithoutModelName()
{
    // The second argument is the link's retry count.
    LinkFixture f(1, 2);
    InstrumentIdentity other = InstrumentIdentity::sample();
    // The emulator does answer, but the link looks for the model name in the reply and goes on
    // asking as if nothing had come, until its retries are used up.
    other.modelWord = "OTHER-1";
    f.emulator.setIdentity(other);
    QSignalSpy connected(f.link.get(), &uclKvif::OnConnect);
    QSignalSpy lost(f.link.get(), &uclKvif::OnDisconnect);
    // Setting the status alone starts the connect phase, and the protocol timer does the rest.
    // connectLink is for tests in which the handshake succeeds.
    f.link->setConnectStatus(uclKvif::Connecting);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QCOMPARE(connected.count(), 0);
    QCOMPARE(f.link->ConnectStatus(), uclKvif::NotConnected);
    QVERIFY(f.bodies().size() >= 2);
    QVERIFY(!f.logText().contains(QStringLiteral("Finished")));
}

void tst_KvifConnection::connectGivesUpAfterRetries()
{
    LinkFixture f(1, 2);
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "RC,R", -1);
    QSignalSpy lost(f.link.get(), &uclKvif::OnDisconnect);
    f.link->setConnectStatus(uclKvif::Connecting);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 6000);
    // Two requests, 12 ticks apart; the third tick that would send gives up.
    QCOMPARE(f.bodies(), (QList<QByteArray>{"RC,R,", "RC,R,"}));
    QCOMPARE(f.link->ConnectStatus(), uclKvif::NotConnected);
    QCOMPARE(f.link->Status(), uclKvif::StatusIdle);
    // The start line is written before the retries are checked, so it appears three times for two
    // requests: the tick that gives up logs it as well.
    QCOMPARE(f.logLines().count(QStringLiteral("---StartUp Connect Sequence Started---")), 3);
}

void tst_KvifConnection::connectRetryEvent()
{
    LinkFixture f(1, 5);
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "RC,R", -1);
    QSignalSpy retries(f.link.get(), &uclKvif::ConnectRetry);
    QSignalSpy lost(f.link.get(), &uclKvif::OnDisconnect);
    f.link->setConnectStatus(uclKvif::Connecting);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 9000);
    // In the connect phase the retry count is the number of requests itself: 5 retries give 5
    // requests. A command is sent once more than that.
    QCOMPARE(f.bodies().size(), 5);
    // ConnectRetry does not come with every repeated request; five requests give a single one,
    // with the argument 1.
    QCOMPARE(retries.count(), 1);
    QCOMPARE(retries.first().at(0).toInt(), 1);
}

void tst_KvifConnection::retryZeroGivesUpAtOnce()
{
    LinkFixture f(1, 0);
    QSignalSpy lost(f.link.get(), &uclKvif::OnDisconnect);
    f.link->setConnectStatus(uclKvif::Connecting);
    QTRY_COMPARE(lost.count(), 1);
    // With 0 retries the first tick already gives up: the start line is logged, but no request
    // leaves the link.
    QVERIFY(f.bodies().isEmpty());
    QCOMPARE(f.logLines(), QStringList{QStringLiteral("---StartUp Connect Sequence Started---")});
}

void tst_KvifConnection::commandResentAfterTimeout()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.clearRecords();
    // The count 1 silences only the first request, so the repeated one gets its normal answer.
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "IN,R", 1);
    QVERIFY(f.link->GetInstPart(QStringLiteral("IN,R,"), &f.instrument));
    QCOMPARE(f.bodies(), (QList<QByteArray>{"IN,R,", "IN,R,"}));
    QCOMPARE(f.instrument.SerialNo(), QStringLiteral("KVD1234567"));
    QVERIFY(Globals::ReplyReceived);
}

void tst_KvifConnection::commandFailsAfterRetries()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    // Set after the handshake, which still runs with the fixture's time-out. From here on each
    // unanswered attempt ends quickly.
    f.link->setTimeout(0);
    f.clearRecords();
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "IN,R", -1);
    QVERIFY(!f.link->GetInstPart(QStringLiteral("IN,R,"), &f.instrument));
    QCOMPARE(f.link->Status(), uclKvif::StatusFailed);
    QCOMPARE(f.bodies().size(), 3); // Retry + 1 sends
    QVERIFY(!Globals::ReplyReceived);
}

void tst_KvifConnection::neverResentCommandFailsWithoutResend()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.link->setTimeout(0);
    f.clearRecords();
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "XC,W", -1);
    QVERIFY(!f.link->BodyDataClear());
    // Two retries are left, yet the clear command goes out once. A missing answer does not tell
    // whether the instrument has already acted on it.
    QCOMPARE(f.bodies(), QList<QByteArray>{"XC,W,"});
    const QStringList log = f.logLines();
    QCOMPARE(log.first(), QStringLiteral("--- Data Remove Start Sequence---"));
    QVERIFY(log.contains(QStringLiteral("--- Data Remove Failed---.")));
}

void tst_KvifConnection::badChecksumAnsweredByResend()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.clearRecords();
    f.emulator.injectFault(InstrumentEmulator::Fault::BadChecksum, "HN,R", 1);
    QVERIFY(f.link->GetInstPart(QStringLiteral("HN,R,"), &f.instrument));
    // While a command is pending, a damaged reply makes the link send the whole command again. An
    // idle link answers with NAK instead, as refusedReplyWithoutCommandAnsweredByNak shows.
    QCOMPARE(f.bodies(), (QList<QByteArray>{"HN,R,", "HN,R,"}));
    QVERIFY(f.logLines().contains(QStringLiteral("<<< Check SUM error >>>")));
    QCOMPARE(f.instrument.DummySerial(), QStringLiteral("DUMMY0001"));
}

void tst_KvifConnection::truncatedReplyResent()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.clearRecords();
    f.emulator.injectFault(InstrumentEmulator::Fault::Truncate, "BS,R", 1);
    QVERIFY(f.link->GetInstPart(QStringLiteral("BS,R,"), &f.instrument));
    // A reply that breaks off counts as no answer, so the request is repeated once and the second
    // reply is used.
    QCOMPARE(f.bodies().size(), 2);
    QCOMPARE(f.instrument.SpecNo(), QStringLiteral("SPEC-01"));
}

void tst_KvifConnection::noiseBeforeFrameDropped()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.clearRecords();
    // The frame starts at STX, and what stands before it is thrown away without reaching the log.
    // The scripted serial number differs from the emulator's usual one, which proves that this
    // very reply was read.
    f.emulator.scriptReply("IN,R", "noise!" + instrumentframes::reply("IN,R", ACK, "SERIAL-9"));
    QVERIFY(f.link->GetInstPart(QStringLiteral("IN,R,"), &f.instrument));
    QCOMPARE(f.instrument.SerialNo(), QStringLiteral("SERIAL-9"));
    QVERIFY(!f.logText().contains(QStringLiteral("noise")));
}

void tst_KvifConnection::twoRepliesInOneEvent()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.clearRecords();
    // Both frames arrive as one block of bytes, and the second one answers a command that was
    // never sent. It must be cut off from the first and still be evaluated.
    f.emulator.scriptReply("VN,R",
                           instrumentframes::reply("VN,R", ACK, "2.00") + instrumentframes::reply("VT,R", ACK, "3.00"));
    QVERIFY(f.link->GetInstPart(QStringLiteral("VN,R,"), &f.instrument));
    // GetInstPart may return after the first reply, so the value from the second one is waited
    // for.
    QTRY_COMPARE(f.instrument.Ver(), QStringLiteral("3.00"));
    QCOMPARE(f.instrument.VN(), QStringLiteral("2.00"));
    const QStringList log = f.logLines();
    // Each of the two replies has its own line in the log, although they came together.
    QCOMPARE(log.filter(QStringLiteral(" < ")).size(), 2);
}

void tst_KvifConnection::continuationAnswered()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.clearRecords();
    QByteArray firstPart = instrumentframes::reply("VQ,R", ACK, "1,2,3");
    // Replaces the closing EOT by ETB, which marks a reply with more to follow. The checksum
    // stands before this byte and stays as it was.
    firstPart.back() = ETB;
    f.emulator.scriptReply("VQ,R", firstPart);
    // Scripted replies are used in turn: the first answers the command, this one the continuation
    // request.
    f.emulator.scriptReply("VQ,R", instrumentframes::reply("VQ,R", ACK, "7654321,ABCD,1.00"));
    QVERIFY(f.link->GetInstPart(QStringLiteral("VQ,R,"), &f.instrument));
    QCOMPARE(f.emulator.frames().size(), 2);
    const instrumentframes::Frame continuation = f.emulator.frames().at(1);
    // The continuation is built from the frame of the pending command, with ACK asking for the
    // next part.
    QCOMPARE(continuation.raw, ContinuationFrame(BuildFrame("VQ,R,"), ACK));
    // The value comes from the second part; the first field of the first part was 1.
    QCOMPARE(f.instrument.SUBRomNumber(), QStringLiteral("7654321"));
}

void tst_KvifConnection::refusedReplyWithoutCommandAnsweredByNak()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.link->setRetry(5); // attempts left, however long the idle link has counted
    f.clearRecords();
    // A reply nothing asked for, refused while the link is idle: answered with a negative
    // acknowledgement, which the instrument answers with its last reply again.
    f.emulator.sendRaw(instrumentframes::withBadChecksum(instrumentframes::reply("VN,R", ACK, "9")));
    QTRY_VERIFY(!f.emulator.frames().isEmpty());
    // The idle link builds its NAK from the last command it sent, which is still the RC,R of the
    // handshake.
    QCOMPARE(f.emulator.frames().first().raw, ContinuationFrame(BuildFrame("RC,R,"), NAK));
}

void tst_KvifConnection::unterminatedReplyResent()
{
    LinkFixture f(1, 3);
    QVERIFY(f.connectLink());
    f.clearRecords();
    QSignalSpy retries(f.link.get(), &uclKvif::ConnectRetry);
    // The literal is split because a hexadecimal escape takes in all hexadecimal digits that
    // follow: "\x020001" would be read as a single character. The frame has neither ETX nor EOT,
    // only a carriage return at its end.
    f.emulator.scriptReply("VN,R", "\x02"
                                   "0001VN,R,\x06"
                                   "1.0\r");
    f.emulator.scriptReply("VN,R", "\x02"
                                   "0001VN,R,\x06"
                                   "1.0\r");
    QVERIFY(f.link->GetInstPart(QStringLiteral("VN,R,"), &f.instrument));
    // Two scripted replies without an end cost two attempts, and the third gets the emulator's
    // normal answer. This stays within the 3 retries.
    QCOMPARE(f.bodies().size(), 3);
    QTRY_COMPARE(retries.count(), 1); // from the second attempt on
    QCOMPARE(retries.first().at(0).toInt(), 2);
}

void tst_KvifConnection::cancelDuringCommand()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.emulator.setReplyDelay(300);
    // The reply is held back for 300 ms, so the cancel after 50 ms falls into the wait. It can
    // only work because the link keeps the event loop running while it waits.
    QTimer::singleShot(50, f.link.get(), [&f] { f.link->setCancel(true); });
    QVERIFY(!f.link->GetInstPart(QStringLiteral("IN,R,"), &f.instrument));
    QCOMPARE(f.link->Status(), uclKvif::StatusCancelled);
    // The settings object still shows its 20 dashes: a cancelled command stores nothing.
    QCOMPARE(f.instrument.SerialNo(), QString(20, QLatin1Char('-')));
}

void tst_KvifConnection::refusedBodyNotSent()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.clearRecords();
    // The body contains the control characters that end a frame, so sending it would break the
    // framing. The literal is split because B would otherwise belong to the hexadecimal escape.
    QVERIFY(!f.link->RunCommand("XS,W,**,A\x03\x04"
                                "B",
                                uclKvif::StatusWritePending));
    QCOMPARE(f.link->Status(), uclKvif::StatusFailed);
    // Not a single frame has left the link; the refusal comes before the sending and is not
    // repeated.
    QCOMPARE(f.bodiesSentSoFar(), QList<QByteArray>());
}

void tst_KvifConnection::lostLineDisconnects()
{
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    QSignalSpy lost(f.link.get(), &uclKvif::OnDisconnect);
    f.emulator.cutLine();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
    QCOMPARE(f.link->ConnectStatus(), uclKvif::NotConnected);
}

void tst_KvifConnection::lostLineIsNoAnswer_data()
{
    QTest::addColumn<QByteArray>("cutAt");
    QTest::newRow("read") << QByteArray("IN,R");
    // After the last page no further request could fail, so the loss has to be noticed on this
    // very page for the dump not to count as complete.
    QTest::newRow("last page of the memory dump listing") << QByteArray("EF,R,00FF");
}

void tst_KvifConnection::lostLineIsNoAnswer()
{
    // Losing the line ends the pending command (Status 6) without a reply: not a success.
    QFETCH(QByteArray, cutAt);
    LinkFixture f(1, 2);
    QVERIFY(f.connectLink());
    f.emulator.injectFault(InstrumentEmulator::Fault::CutLine, cutAt);
    // The row's command prefix chooses the call: a single read, or the whole dump, which runs
    // through 255 good pages first.
    const bool done = cutAt.startsWith("IN,R") ? f.link->GetInstPart(QStringLiteral("IN,R,"), &f.instrument)
                                               : f.link->GetRomDump2(f.folder.filePath(QStringLiteral("DumpEF.dat")));
    QVERIFY(!done);
    QVERIFY(!f.link->Connected());
}

void tst_KvifConnection::eventsLetHandlerRunCommands()
{
    // A handler of OnConnect reads the instrument: it runs outside the receive path, so its own
    // replies come in while it waits.
    LinkFixture f(1, 2);
    bool read = false;
    QObject::connect(f.link.get(), &uclKvif::OnConnect, f.link.get(),
                     [&] { read = f.link->GetInstPart(QStringLiteral("IN,R,"), &f.instrument); });
    QVERIFY(f.connectLink());
    // The handler may run only after connectLink has returned, and its own command needs time as
    // well, hence the wait for the flag.
    QTRY_VERIFY(read);
    QCOMPARE(f.instrument.SerialNo(), QStringLiteral("KVD1234567"));
}

void tst_KvifConnection::portPropertiesOfSerialPort()
{
    LinkFixture f(1, 2);
    // The fixture reaches its pseudo-terminal through a port number reserved for this purpose and
    // not through a real port.
    QCOMPARE(f.link->CommPort(), serialport::OverridePortNumber);
    QCOMPARE(f.link->Settings(), QStringLiteral("115200,e,8,1"));
    QVERIFY(f.link->PortOpen());
    f.link->setPortOpen(false);
    QVERIFY(!f.link->PortOpen());
    // A port without a device stays closed; the caller reads PortOpen back.
    f.link->setCommPort(299);
    f.link->setPortOpen(true);
    QVERIFY(!f.link->PortOpen());
}

void tst_KvifConnection::timeoutOverflow()
{
    uclKvif link;
    // The limit lies where ten times the value leaves the range of a signed 16-bit number: 32760
    // still fits, while 32770 is above 32767.
    link.setTimeout(3276);
    QCOMPARE(link.Timeout(), qint16(3276));
    QVERIFY_THROWS_EXCEPTION(Failure, link.setTimeout(3277));
    // The refused value must not have been stored: the earlier one is still in force.
    QCOMPARE(link.Timeout(), qint16(3276));
}

void tst_KvifConnection::serialLineEvents_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("disconnected");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("overrun") << 1006 << int(uclKvif::StatusFailed) << false << "Port Over Run. Date = ";
    QTest::newRow("parity") << 1009 << int(uclKvif::StatusFailed) << false << "Parity Error. Date = ";
    QTest::newRow("send overflow") << 1010 << int(uclKvif::StatusDone) << false << "Send Buffer Over Flow. Date = ";
    // A break is the one event in the table that also ends the connection; overrun and parity
    // errors fail the command but leave the link connected.
    QTest::newRow("break while connected") << 1001 << int(uclKvif::StatusDone) << true << "Break Signal Found. Date = ";
    // Rows that expect StatusWritePending describe events that leave the pending command as it is.
    // An empty log text means that nothing may be logged at all.
    QTest::newRow("other line event") << 5 << int(uclKvif::StatusWritePending) << false << "";
    QTest::newRow("unknown code") << 77 << int(uclKvif::StatusWritePending) << false << "CommEvent = 77";
}

void tst_KvifConnection::serialLineEvents()
{
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(bool, disconnected);
    QFETCH(QString, logLine);
    LinkFixture f;
    // The protocol timer is stopped so that it cannot change the states set by hand below or write
    // to the log.
    f.link->setTimerEnabled(false);
    f.link->setConnectStatus(uclKvif::LinkConnected);
    f.link->setStatus(uclKvif::StatusWritePending);
    QSignalSpy lost(f.link.get(), &uclKvif::OnDisconnect);
    // The slot is called by its name with the event code, as if the serial port had reported it,
    // so no real line fault is needed. An unknown name makes invokeMethod return false.
    QVERIFY(QMetaObject::invokeMethod(f.link.get(), "mscComm_OnComm", Q_ARG(int, code)));
    QCOMPARE(f.link->Status(), status);
    QTRY_COMPARE(lost.count(), disconnected ? 1 : 0);
    QCOMPARE(f.link->Connected(), !disconnected);
    const QStringList log = f.logLines();
    QCOMPARE(log.isEmpty(), logLine.isEmpty());
    // Only the beginning is compared, because the current date follows it.
    if (!logLine.isEmpty())
        QVERIFY2(log.first().startsWith(logLine), qPrintable(log.first()));
    if (code == 77)
        QCOMPARE(log.value(1), QStringLiteral("InBufferCount = 0"));
}

void tst_KvifConnection::infraredLink()
{
    // Declared first and thus destroyed last, after the link that uses the changed start folder.
    const SavedProgramState saved;
    QTemporaryDir folder;
    Globals::StartFolder = folder.path();
    InstrumentEmulator emulator;
    // Set before the link is constructed, which then reports infrared use straight away. The
    // variable applies to the whole process; this is the last slot of the class, so the tests over
    // the serial line have run before it.
    qputenv("KVDORIN_IRDA_PORT", emulator.slavePath().toLocal8Bit());
    uclKvif link;
    QVERIFY(link.InfraredInUse());
    link.setSettings(QStringLiteral("115200,e,8,1"));
    link.setRetry(2);
    link.setTimeout(1);
    link.setPortOpen(true);
    QVERIFY(link.PortOpen());
    clsInstrument settings;
    link.setInstrument(&settings);
    QSignalSpy idle(&link, &uclKvif::StsIdle);

    // The infrared control's poll finds the device; the link established starts the connect phase.
    QTRY_VERIFY_WITH_TIMEOUT(link.Connected(), 5000);
    QVERIFY(link.GetInstPart(QStringLiteral("IN,R,"), &settings));
    QCOMPARE(settings.SerialNo(), QStringLiteral("KVD1234567"));
    // This is the complete frame as received, with its control characters and checksum, not just
    // the value taken from it.
    QCOMPARE(link.LastInfraredReply(), instrumentframes::reply("IN,R", ACK, InstrumentIdentity::sample().serialNo));
    QVERIFY(idle.count() > 0);
    QFile log(folder.filePath(QStringLiteral("SerialLog.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("KV-Dorin ...Conneted. Date = "));
}

KV_TEST_MAIN(tst_KvifConnection)
#include "tst_kvif_connection.moc"
