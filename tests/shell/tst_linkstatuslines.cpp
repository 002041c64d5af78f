// The status box tells what happened on the link, against the instrument emulator: the notice of
// data that cannot be written comes once the window is up and active, with the link connecting as
// usual while the notice waits for the user; "Disconnected." is written only when a connection is lost,
// never for a line that went while no instrument had answered.

#include "DownloadFixture.h"
#include "LookOnlyData.h"

#include "core/DataAccess.h"
#include "pages/StatusLamp.h"
#include "records/StatusColours.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"

#include <QSignalSpy>

using namespace statuscolour;

namespace {

int disconnectedLines(const DownloadFixture &fixture)
{
    // The box as it stands and every line it held since the window was loaded.
    const StatusLine disconnected = DownloadFixture::line(5492, Blue);
    return int(std::max(fixture.shownLines().count(disconnected), fixture.allLines().count(disconnected)));
}

} // namespace

class tst_LinkStatusLines : public QObject
{
    Q_OBJECT

private slots:
    void startNoticeWaitsForTheWindowAndLetsTheLinkConnect_data();
    void startNoticeWaitsForTheWindowAndLetsTheLinkConnect();
    void onlyALostConnectionIsTold_data();
    void onlyALostConnectionIsTold();
};

void tst_LinkStatusLines::startNoticeWaitsForTheWindowAndLetsTheLinkConnect_data()
{
    addLookOnlyDataRows();
}

void tst_LinkStatusLines::startNoticeWaitsForTheWindowAndLetsTheLinkConnect()
{
    QFETCH(LookOnlyKind, kind);
    LookOnlyDownloadFixture lookOnly(kind);
    if (!lookOnly.made)
        QSKIP("This user may write whatever the permissions say.");
    DownloadFixture &fixture = lookOnly.download;

    // The user reads the notice for a while: the instrument connects meanwhile.
    bool windowShown = false;
    bool connectedUnderTheNotice = false;
    fixture.script.whileAsked([&](const dialogs::Request &request) {
        if (request.text != dataaccess::StoreRefusal())
            return;
        windowShown = request.parent == fixture.window.get() && fixture.window->isVisible();
        connectedUnderTheNotice = fixture.connected();
    });
    QVERIFY(fixture.open());
    QTRY_COMPARE(fixture.script.messages().size(), 1);

    QCOMPARE(fixture.script.messages().constFirst().text, dataaccess::StoreRefusal());
    QVERIFY(windowShown);
    QVERIFY(connectedUnderTheNotice);
    QCOMPARE(disconnectedLines(fixture), 0);
    QCOMPARE(fixture.shownLines(), QList<StatusLine>{DownloadFixture::line(5432, Blue)});
    // Told once a run, also when a power-off reset makes the next activation a first one again.
    fixture.window->FirstActivation = true;
    fixture.window->Form_Activate();
    eventloop::letRun();
    QCOMPARE(fixture.script.messages().size(), 1);
}

void tst_LinkStatusLines::onlyALostConnectionIsTold_data()
{
    QTest::addColumn<bool>("connectFirst");
    QTest::newRow("line cut while no instrument answered") << false;
    QTest::newRow("connection lost") << true;
}

void tst_LinkStatusLines::onlyALostConnectionIsTold()
{
    QFETCH(bool, connectFirst);
    DownloadFixture fixture;
    if (!connectFirst)
        fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, "RC,R,", -1);
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    if (connectFirst)
        QVERIFY(fixture.connected());
    else
        QTRY_VERIFY(fixture.emulator.bodies().contains("RC,R,"));
    QSignalSpy lost(window.uclKV5750, &uclKvif::OnDisconnect);
    fixture.emulator.cutLine();
    QVERIFY(lost.wait(5000));

    QCOMPARE(disconnectedLines(fixture), connectFirst ? 1 : 0);
    // Either way the link is handled as lost: port closed, lamp grey, commands off.
    QVERIFY(!window.uclKV5750->PortOpen());
    QCOMPARE(window.pages.download->shpStatus[1]->fillColor(), wincolor::toQColor(window.LampGrey[0]));
    for (int k = 0; k < 5; ++k)
        QVERIFY(!fixture.command(k)->isEnabled());
}

KV_TEST_MAIN(tst_LinkStatusLines)
#include "tst_linkstatuslines.moc"
