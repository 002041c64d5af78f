/*
 * Runs the link against the instrument emulator, for the repeating live poll and for the power-off
 * sequence. Each test or row builds its own LinkFixture, so faults, retry settings and records do
 * not carry over. The tests steer the link, then read its signals, its log and the bodies that
 * were sent.
 */
#include "link/LinkFixture.h"
#include "support/TestMain.h"

#include <QSignalSpy>

// Live readings polled once a second, and the power-off that leaves the link closed and not
// connected.
class tst_KvifLiveAndPower : public QObject
{
    Q_OBJECT

private slots:
    void liveReadings();
    void liveReadingTimeOut();
    void powerOff_data();
    void powerOff();
};

void tst_KvifLiveAndPower::liveReadings()
{
    LinkFixture f;
    QVERIFY(f.connectLink());
    // Removes the connection's own frames, since the end of the test expects the first recorded
    // body to be DN,R,.
    f.clearRecords();
    QSignalSpy readings(f.link.get(), &uclKvif::Densty);
    f.link->setRunDensty(true);
    QVERIFY(f.link->RunDensty());
    QTRY_VERIFY_WITH_TIMEOUT(readings.count() >= 2, 3000);
    // The value reaches both the signal's second argument and the fixture's instrument record.
    QCOMPARE(readings.first().at(1).toFloat(), 20.9f);
    QCOMPARE(f.instrument.LimitValue(1), 20.9f);
    f.link->setRunDensty(false);
    QVERIFY(!f.link->RunDensty());
    const qsizetype polls = f.bodies().size();
    // For as many ticks of the protocol timer as a live reading's period holds, no poll more.
    f.link->WaitTimerTicks(uclKvif::LiveReadingMs / uclKvif::ProtocolTickMs);
    const QList<QByteArray> sent = f.bodiesSentSoFar();
    QCOMPARE(sent.size(), polls);
    QCOMPARE(sent.first(), QByteArray("DN,R,"));
}

void tst_KvifLiveAndPower::liveReadingTimeOut()
{
    LinkFixture f;
    f.link->setStatus(uclKvif::StatusReady); // the poll runs whatever the connection
    f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "DN,R", -1);
    f.link->setRunDensty(true);
    QTRY_VERIFY_WITH_TIMEOUT(f.logLines().filter(QStringLiteral("--- Current reading download time out.")).size() >= 1,
                             3000);
    f.link->setRunDensty(false);
    QVERIFY(f.bodies().size() >= 1);
    // An unanswered live poll is logged but does not change the link's status.
    QCOMPARE(f.link->Status(), uclKvif::StatusReady);
}

void tst_KvifLiveAndPower::powerOff_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("acknowledged") << true;
    QTest::newRow("no answer") << false;
}

void tst_KvifLiveAndPower::powerOff()
{
    QFETCH(bool, answered);
    LinkFixture f;
    QVERIFY(f.connectLink());
    f.clearRecords();
    if (!answered) {
        f.link->setRetry(0);
        f.link->setTimeout(0);
        f.emulator.injectFault(InstrumentEmulator::Fault::Silence, "RO,W", -1);
    }
    QSignalSpy lost(f.link.get(), &uclKvif::OnDisconnect);
    // The return value tells whether the instrument acknowledged, but the link ends the same way
    // in both rows: port closed, status idle, the finishing line logged and no OnDisconnect
    // signal.
    QCOMPARE(f.link->BodyPowerOff(), answered);
    QCOMPARE(f.link->ConnectStatus(), uclKvif::NotConnected);
    QCOMPARE(f.link->Status(), uclKvif::StatusIdle);
    QVERIFY(!f.link->PortOpen());
    QCOMPARE(f.emulator.isPoweredOn(), !answered);
    QCOMPARE(lost.count(), 0);
    const QStringList log = f.logLines();
    QCOMPARE(log.first(), QStringLiteral("---Auto Power OFF Start Sequence---."));
    QVERIFY(log.contains(QStringLiteral("---Auto Power OFF Finished---.")));
}

KV_TEST_MAIN(tst_KvifLiveAndPower)
#include "tst_kvif_liveandpower.moc"
