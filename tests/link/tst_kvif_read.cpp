/*
 * Runs the read calls of uclKvif against an emulated instrument and checks both sides: the command
 * bodies that were sent and the values that arrive in clsInstrument. Tests that talk to the
 * emulator connect first and then, where the sent commands matter, clear the records so that the
 * connect traffic is not counted. Failures are produced by silencing one command with the timeout
 * at 0, set only after the connection stands. What a failed read leaves behind differs: the whole
 * read keeps what it got, while gas information and calibration levels are cleared.
 */
#include "link/LinkFixture.h"
#include "platform/WallClock.h"

#include "support/InstrumentFrames.h"
#include "support/TestMain.h"

#include <QSignalSpy>

// The instrument read sequence against the emulator: the read command table, the whole read
// filling clsInstrument, the partial reads and their failures.
class tst_KvifRead : public QObject
{
    Q_OBJECT

private slots:
    void readCommandTable();
    void wholeRead();
    void wholeReadStopsAtFailure();
    void romNumberReadsFiveCommands();
    void instPartRestoresInstrument();
    void latestResults();
    void clearFlagReportsItsOutcome();
    void gasInfoFailureClearsChannels();
    void autoCalFailureClearsLevels();
    void messagesRelayed();
    void nullInstrumentSendsNothing();
};

void tst_KvifRead::readCommandTable()
{
    const QList<QByteArray> &table = uclKvif::ReadCommandTable();
    QCOMPARE(table.size(), 480);
    // Of the 480 places 60 are empty; the whole read skips these, so positions in the table are
    // not a count of sent commands.
    QCOMPARE(std::count_if(table.begin(), table.end(), [](const QByteArray &body) { return !body.isEmpty(); }), 420);
    QCOMPARE(table.at(0), QByteArray("GJ,R,"));
    QCOMPARE(table.at(1), QByteArray("LI,R,00,01"));
    // Each channel takes 29 library entries, 01 to 1D. Channel 1 therefore starts at 1 + 29 = 30,
    // and the last entry of channel 3 is at 4 * 29 = 116.
    QCOMPARE(table.at(30), QByteArray("LI,R,01,01"));
    QCOMPARE(table.at(116), QByteArray("LI,R,03,1D"));
    QCOMPARE(table.at(121), QByteArray("A7,R,03"));
    QCOMPARE(table.at(141), QByteArray("S4,R,03"));
    QCOMPARE(table.at(155), QByteArray("XZ,R,**"));
    // The station list runs from 00 to 7F, 128 places from 223 to 350. The user list follows
    // directly and ends at 350 + 128 = 478.
    QCOMPARE(table.at(223), QByteArray("XS,R,00"));
    QCOMPARE(table.at(350), QByteArray("XS,R,7F"));
    QCOMPARE(table.at(478), QByteArray("XZ,R,7F"));
    QCOMPARE(table.at(479), QByteArray("XA,R,"));
    QVERIFY(table.at(143).isEmpty());
    QVERIFY(table.at(221).isEmpty());
}

void tst_KvifRead::wholeRead()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.clearRecords();
    // The emulator's own value is 1, so the check further down cannot pass on a leftover 5.
    f.instrument.setLcdBackLight(5); // cleared first
    QVERIFY(f.link->GetInstrument(&f.instrument));
    QCOMPARE(f.link->Status(), uclKvif::StatusDone);
    QCOMPARE(f.link->Instrument(), &f.instrument);

    QList<QByteArray> expected;
    for (const QByteArray &body : uclKvif::ReadCommandTable()) {
        if (!body.isEmpty())
            expected << body;
    }
    // Compares contents and order, so a repeated, missing or moved command fails.
    QCOMPARE(f.bodies(), expected);

    const clsInstrument &i = f.instrument;
    QCOMPARE(i.gasName(0), QStringLiteral("CH4"));
    QCOMPARE(i.GasUnit(1), QStringLiteral("vol%"));
    QCOMPARE(i.GasPoint(3), qint16(1));
    QCOMPARE(i.LI_Name(2, 1), QStringLiteral("CO"));
    // An entry without a gas, whose numbers read as -101.
    QCOMPARE(i.LI_FullScale(2, 2), -101.0f);
    QCOMPARE(i.Warning(2), 25.0f);
    QCOMPARE(i.Stel(0), -101.0f);
    QCOMPARE(i.AutoCalib(1), 20.9f);
    QCOMPARE(i.CalHiLimit(3), 30.0f);
    QCOMPARE(i.HcTableNo(), qint16(1));
    QCOMPARE(i.SerialNo(), QStringLiteral("KVD1234567"));
    QCOMPARE(i.UserID(), QStringLiteral("USER 01"));
    QCOMPARE(i.StationID(), QStringLiteral("STATION 01"));
    QCOMPARE(i.StationList(2), QStringLiteral("STATION 03      "));
    // List names keep their sixteen characters, here all blanks, while the current user and
    // station above are trimmed.
    QCOMPARE(i.UserList(127), QString(16, QLatin1Char(' ')));
    QCOMPARE(i.LcdBackLight(), qint16(1));
    QCOMPARE(i.Intervals(), qint16(10));
    QCOMPARE(i.BumpLimit(), qint16(30));
    QCOMPARE(i.RomNumber(), 1234567);
    QCOMPARE(i.SysDate(), wallclock::at(QDate(2024, 3, 1), QTime(12, 0)));
    QCOMPARE(i.AnalogValue(21), 0.0f);
    // What was read is no change of the user's.
    QCOMPARE(i.Change_Warn(2), instrument::kFalse);
    QCOMPARE(i.Change_GasEnable(0), instrument::kFalse);
    QCOMPARE(i.Change_StationList(2), instrument::kFalse);
    QCOMPARE(i.Change_SerialNo(), instrument::kFalse);
    QCOMPARE(i.Change_BuzzerSilence(), instrument::kFalse);
}

void tst_KvifRead::wholeReadStopsAtFailure()
{
    LinkFixture f(1, 1);
    QVERIFY(f.connectLink());
    // Commands that the emulator answers still succeed with a timeout of 0; only the silent one
    // fails, and without a long wait.
    f.link->setTimeout(0);
    f.clearRecords();
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "LI,R,00,02", -1);
    QVERIFY(!f.link->GetInstrument(&f.instrument));
    QCOMPARE(f.link->Status(), uclKvif::StatusFailed);
    // The silent command appears twice, the first try and one retry. Nothing is sent after it.
    QCOMPARE(f.bodies(), (QList<QByteArray>{"GJ,R,", "LI,R,00,01", "LI,R,00,02", "LI,R,00,02"}));
    // Values read before the failure stay, while the serial number, which comes later in the
    // sequence, still has its default dashes.
    QCOMPARE(f.instrument.gasName(0), QStringLiteral("CH4"));
    QCOMPARE(f.instrument.LI_Name(0, 1), QStringLiteral("CH4"));
    QCOMPARE(f.instrument.SerialNo(), QString(20, QLatin1Char('-')));
}

void tst_KvifRead::romNumberReadsFiveCommands()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.clearRecords();
    // A marker: this short read does not clear the instrument first, as GetInstrument() does.
    f.instrument.setSerialNo(QStringLiteral("KEPT"));
    QVERIFY(f.link->GetRomNo(&f.instrument));
    QCOMPARE(f.bodies(), (QList<QByteArray>{"GJ,R,", "LI,R,00,01", "LI,R,00,02", "LI,R,00,03", "LI,R,00,04"}));
    QCOMPARE(f.instrument.SerialNo(), QStringLiteral("KEPT"));
}

void tst_KvifRead::instPartRestoresInstrument()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.link->setRetry(0);
    clsInstrument other;
    // The reply is stored in the instrument passed in, and afterwards the link points to its
    // earlier one again.
    QVERIFY(f.link->GetInstPart(QStringLiteral("IN,R,"), &other));
    QCOMPARE(other.SerialNo(), QStringLiteral("KVD1234567"));
    QCOMPARE(f.link->Instrument(), &f.instrument);

    // The same must hold on failure; otherwise the link would keep the address of a local object
    // that is about to be destroyed.
    f.link->setTimeout(0);
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "IN,R", -1);
    QVERIFY(!f.link->GetInstPart(QStringLiteral("IN,R,"), &other));
    QCOMPARE(f.link->Instrument(), &f.instrument);
}

void tst_KvifRead::latestResults()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    QVERIFY(f.link->GetLatestHistory(&f.instrument));
    QCOMPARE(f.instrument.CalibDate(1), wallclock::at(QDate(2024, 3, 1), QTime(10, 0)));
    QCOMPARE(f.instrument.CalibAfter(1), 20.9f);
    QVERIFY(f.link->GetLatestBumpHistory(&f.instrument));
    QCOMPARE(f.instrument.BumpConcentration(3), 25.0f);

    f.link->setTimeout(0);
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "BO,R", -1);
    QVERIFY(!f.link->GetLatestBumpHistory(&f.instrument));
    // A failed partial read returns the link to ready. Only its return value tells of the failure,
    // unlike the whole read, which ends in StatusFailed.
    QCOMPARE(f.link->Status(), uclKvif::StatusReady);
}

void tst_KvifRead::clearFlagReportsItsOutcome()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.link->setRetry(0);
    QVERIFY(f.link->ClearFlag(&f.instrument));
    // With no retries this one scripted refusal decides the outcome; a second try could meet the
    // emulator's normal reply.
    f.emulator.scriptReply("MX,R", instrumentframes::reply("MX,R", instrumentframes::NAK));
    QVERIFY(!f.link->ClearFlag(&f.instrument));
}

void tst_KvifRead::gasInfoFailureClearsChannels()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.link->setRetry(0);
    QVERIFY(f.link->GetGasInfo(&f.instrument));
    QVERIFY(f.instrument.GasEnabled(0) != 0);
    // Set by hand to show that a failure clears the alarm levels too, not only the names and
    // enable marks from the gas records.
    f.instrument.setWarning(1, 19.5f);

    f.link->setTimeout(0);
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "GJ,R", -1);
    QVERIFY(!f.link->GetGasInfo(&f.instrument));
    QCOMPARE(f.link->Status(), uclKvif::StatusReady);
    // All four channels are emptied, so that gases of an earlier successful read are not taken for
    // current ones.
    for (int g = 0; g < 4; ++g) {
        QCOMPARE(f.instrument.GasEnabled(g), qint16(0));
        QCOMPARE(f.instrument.gasName(g), QString());
        QCOMPARE(f.instrument.Warning(g), -101.0f);
        QCOMPARE(f.instrument.Twa(g), -101.0f);
    }
}

void tst_KvifRead::autoCalFailureClearsLevels()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.link->setRetry(0);
    f.link->setTimeout(0);
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "SA,R", -1);
    // A level that must be gone after the failure, replaced by -101.
    f.instrument.setAutoCalib(2, 50.0f);
    QVERIFY(!f.link->GetAutoCalDensty(&f.instrument));
    QCOMPARE(f.instrument.AutoCalib(2), -101.0f);
    QCOMPARE(f.link->Status(), uclKvif::StatusReady);
}

void tst_KvifRead::messagesRelayed()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    // Keeps the call waiting for 200 ms, so that the timer at 50 ms fires while the read is still
    // in progress.
    f.emulator.setReplyDelay(200);
    QSignalSpy instMessages(f.link.get(), &uclKvif::InstMessage);
    QSignalSpy interMessages(f.link.get(), &uclKvif::InterMessage);
    QTimer::singleShot(50, f.link.get(), [&f] { f.instrument.setMessageString(QStringLiteral("Reading gases")); });
    QVERIFY(f.link->GetInstPart(QStringLiteral("GJ,R,"), &f.instrument));
    QCOMPARE(instMessages.count(), 1);
    QCOMPARE(instMessages.first().at(0).toString(), QStringLiteral("Reading gases"));
    // The text is cleared once it has been relayed, which keeps the same message from being sent
    // again during the wait.
    QCOMPARE(f.instrument.MessageString(), QString());

    QTimer::singleShot(50, f.link.get(), [&f] { f.instrument.setMessageString(QStringLiteral("History")); });
    QVERIFY(f.link->GetLatestHistory(&f.instrument));
    // The history read relays through InterMessage instead; the other count stays at 1 from the
    // first call.
    QCOMPARE(interMessages.count(), 1);
    QCOMPARE(instMessages.count(), 1);
}

void tst_KvifRead::nullInstrumentSendsNothing()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.clearRecords();
    QVERIFY(!f.link->GetInstrument(nullptr));
    QVERIFY(!f.link->GetRomNo(nullptr));
    QVERIFY(!f.link->GetLatestHistory(nullptr));
    QVERIFY(!f.link->ClearFlag(nullptr));
    // Checked after all four calls, so a command sent by any one of them would show.
    QCOMPARE(f.bodiesSentSoFar(), QList<QByteArray>());
}

// As in the parser test, the moc include below serves a Q_OBJECT class declared in a source file.
KV_TEST_MAIN(tst_KvifRead)
#include "tst_kvif_read.moc"
