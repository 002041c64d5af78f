// The on-screen log, the status lamps and the supervision of the link by the main window.

#include "DownloadFixture.h"
#include "SupervisionTicks.h"

#include "instrument/clsInstrument.h"
#include "pages/OptionPage.h"
#include "pages/StatusLamp.h"
#include "platform/PageControls.h"
#include "platform/SteadyClock.h"
#include "platform/locale.h"
#include "platform/wincolor.h"
#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QLabel>

using namespace statuscolour;

namespace {

QColor fill(const frmMain &window, int lamp)
{
    return window.pages.download->shpStatus[std::size_t(lamp)]->fillColor();
}

QColor lampColour(const std::array<quint32, 2> &colours)
{
    return wincolor::toQColor(colours[0]);
}

} // namespace

class tst_DownloadLink : public QObject
{
    Q_OBJECT

private slots:
    void statusLineEndings();
    void connectionAndItsLoss();
    void messagesOfTheLink();
    void infraredSocketError_data();
    void infraredSocketError();
    void tickCountWraps();
    void silence_data();
    void silence();
    void unpluggedAdapter();
    void severalAdaptersAreReportedOncePerSet();
    void clocks();
};

void tst_DownloadLink::statusLineEndings()
{
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    window.AddStatusLine(modMain::LoadText(5420), Green); // ends with a line break of its own
    window.AddStatusLine(QStringLiteral("plain"), Blue);
    QCOMPARE(window.pages.download->rtbLog->toPlainText(),
             modMain::LoadText(5420).trimmed() + QStringLiteral("\n\nplain\n"));
    QCOMPARE(fixture.shownLines(),
             (QList<StatusLine>{DownloadFixture::line(5420, Green), {QStringLiteral("plain"), Blue}}));
}

void tst_DownloadLink::connectionAndItsLoss()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    OptionPage &option = *window.pages.option;
    QCOMPARE(fixture.shownLines(), QList<StatusLine>{DownloadFixture::line(5432, Blue)});
    QCOMPARE(fill(window, 0), lampColour(window.LampGreen));
    QCOMPARE(fill(window, 1), lampColour(window.LampGreen));
    const QList<bool> enabled{true, true, false, false, true};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(fixture.command(k)->isEnabled(), enabled[k]);
    // Update and Date/Time Set wait for the instrument's settings to be read.
    QVERIFY(!option.cmdOption[0]->isEnabled());
    QVERIFY(!option.cmdOption[1]->isEnabled());

    window.downloadPage().cmdDown_Click(1);
    QVERIFY(option.cmdOption[0]->isEnabled());
    QVERIFY(option.cmdOption[1]->isEnabled());
    window.downloadPage().connectedInstrument()->setUserID(QStringLiteral("EDITED"));
    QVERIFY(window.downloadPage().connectedInstrument()->Change_UserID() != 0);
    emit window.uclKV5750->OnDisconnect();
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5492, Blue));
    QCOMPARE(fill(window, 0), lampColour(window.LampGreen));
    QCOMPARE(fill(window, 1), lampColour(window.LampGrey));
    for (int k = 0; k < 5; ++k)
        QVERIFY(!fixture.command(k)->isEnabled());
    QVERIFY(!option.cmdOption[0]->isEnabled());
    QVERIFY(!option.cmdOption[1]->isEnabled());
    QVERIFY(window.pages.download->shpStatus[2]->isHidden());
    QVERIFY(window.pages.download->lblStatus[9]->isHidden());
    QVERIFY(!window.uclKV5750->PortOpen());
    QCOMPARE(window.uclKV5750->Status(), qint32(uclKvif::StatusFailed));
    // What was edited for the lost instrument is not sent to the next one.
    QCOMPARE(window.downloadPage().connectedInstrument()->Change_UserID(), qint16(0));

    // The timer opens the port again and connects; Update and Date/Time Set wait for the next
    // information read.
    QVERIFY(fixture.connected());
    QVERIFY(!option.cmdOption[0]->isEnabled());
    QVERIFY(!option.cmdOption[1]->isEnabled());
    window.downloadPage().cmdDown_Click(1);
    QVERIFY(option.cmdOption[0]->isEnabled());
    QVERIFY(option.cmdOption[1]->isEnabled());
}

void tst_DownloadLink::messagesOfTheLink()
{
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    emit window.uclKV5750->ConnectRetry(2);
    emit window.uclKV5750->InstMessage(QStringLiteral("read message"));
    emit window.uclKV5750->InterMessage(QStringLiteral("history message"));
    QCOMPARE(fixture.shownLines(), (QList<StatusLine>{DownloadFixture::line(5412, Green, {QStringLiteral("2")}),
                                                      {QStringLiteral("read message"), DarkBlue},
                                                      {QStringLiteral("history message"), DarkBlue}}));
    QCOMPARE(fixture.shownLines().constFirst().text, QStringLiteral("Connect Sequence KV-Dorin ...(2)"));
}

void tst_DownloadLink::infraredSocketError_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("reported");
    QTest::newRow("10060") << 10060 << true;
    QTest::newRow("10048") << 10048 << true;
    QTest::newRow("10054") << 10054 << false;
}

void tst_DownloadLink::infraredSocketError()
{
    QFETCH(int, number);
    QFETCH(bool, reported);
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    window.pages.download->rtbLog->clear();
    emit window.uclKV5750->IrDAError(qint16(number));
    QCOMPARE(fixture.shownLines().size(), reported ? 1 : 0);
    QCOMPARE(fixture.script.messages().size(), reported ? 1 : 0);
    QCOMPARE(fill(window, 0), lampColour(reported ? window.LampRed : window.LampGreen));
    if (reported) {
        QCOMPARE(fixture.shownLines().constFirst(), DownloadFixture::line(5371, Red));
        QCOMPARE(fixture.script.messages().constFirst().title, modMain::LoadText(5372));
        QCOMPARE(fill(window, 1), lampColour(window.LampGrey));
    }
}

void tst_DownloadLink::tickCountWraps()
{
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    LinkSupervision &supervision = window.supervision();
    supervision.stop();
    const qint32 before = supervision.tickCount();
    supervision.tmrInter_Timer();
    QCOMPARE(supervision.tickCount(), LinkSupervision::nextTickCount(before));
    QCOMPARE(LinkSupervision::nextTickCount(1999999998), 1999999999);
    QCOMPARE(LinkSupervision::nextTickCount(1999999999), 0);
}

void tst_DownloadLink::silence_data()
{
    QTest::addColumn<qint64>("silentMs");
    QTest::addColumn<bool>("watched");
    QTest::newRow("under 3 s") << qint64(2990) << false;
    QTest::newRow("over 3 s") << qint64(3010) << true;
}

void tst_DownloadLink::silence()
{
    QFETCH(qint64, silentMs);
    QFETCH(bool, watched);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    LinkSupervision &supervision = window.supervision();
    supervision.stop();
    tickUntilASecondIsDue(supervision);
    int scans = 0;
    modAddLib::setPortFinder([&scans](const QString &) {
        ++scans;
        return QStringList{QStringLiteral("COM%1").arg(serialport::OverridePortNumber)};
    });
    window.uclKV5750->SerialControl().setEnableBreak(false);
    Globals::LastReceivedAt = steadyclock::now() - silentMs;
    supervision.tmrInter_Timer();
    QCOMPARE(window.uclKV5750->SerialControl().EnableBreak(), watched);
    QCOMPARE(scans, watched ? 1 : 0);
    // The same port: nothing is reported.
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5432, Blue));
    // Break detection on every silent tick, the re-scan only once a second.
    Globals::LastReceivedAt = steadyclock::now() - silentMs;
    supervision.tmrInter_Timer();
    QCOMPARE(scans, watched ? 1 : 0);
}

void tst_DownloadLink::unpluggedAdapter()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    LinkSupervision &supervision = window.supervision();
    supervision.stop();
    tickUntilASecondIsDue(supervision);
    modAddLib::setPortFinder([](const QString &) { return QStringList(); });
    Globals::LastReceivedAt = steadyclock::now() - 3500;
    supervision.tmrInter_Timer();

    const QList<StatusLine> lines = fixture.shownLines();
    QCOMPARE(lines.mid(lines.size() - 2),
             (QList<StatusLine>{DownloadFixture::line(20018, DarkRed), DownloadFixture::line(5492, Blue)}));
    QVERIFY(!window.uclKV5750->PortOpen());
    QCOMPARE(fill(window, 1), lampColour(window.LampGrey));
    for (int k = 0; k < 5; ++k)
        QVERIFY(!fixture.command(k)->isEnabled());
}

void tst_DownloadLink::severalAdaptersAreReportedOncePerSet()
{
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    LinkSupervision &supervision = window.supervision();
    supervision.stop();
    window.uclKV5750->setPortOpen(false);
    QStringList adapters{QStringLiteral("COM5"), QStringLiteral("COM6")};
    modAddLib::setPortFinder([&adapters](const QString &) { return adapters; });

    // Every 2 s while the port is closed, the timer looks again: one message only.
    for (int tick = 0; tick < 60; ++tick)
        supervision.tmrInter_Timer();
    QCOMPARE(fixture.script.messages().size(), 1);
    QCOMPARE(fixture.script.messages().constFirst().text, modMain::LoadText(20014));
    QCOMPARE(fixture.script.messages().constFirst().title, modMain::LoadText(20015));
    QCOMPARE(Globals::CommPortNo, qint16(0));
    QVERIFY(!window.uclKV5750->PortOpen());

    // The adapters change: reported again when there are several once more.
    adapters = QStringList{QStringLiteral("COM77")};
    QCOMPARE(int(supervision.OpenUsbPort()), -1);
    QCOMPARE(Globals::CommPortNo, qint16(77));
    adapters << QStringLiteral("COM78");
    QCOMPARE(int(supervision.OpenUsbPort()), 0);
    QCOMPARE(int(supervision.OpenUsbPort()), 0);
    QCOMPARE(fixture.script.messages().size(), 2);

    // Several all along, but another set of them: reported again. The same adapters found in
    // another order are the same set.
    adapters = QStringList{QStringLiteral("COM78"), QStringLiteral("COM77")};
    QCOMPARE(int(supervision.OpenUsbPort()), 0);
    QCOMPARE(fixture.script.messages().size(), 2);
    adapters = QStringList{QStringLiteral("COM77"), QStringLiteral("COM79")};
    QCOMPARE(int(supervision.OpenUsbPort()), 0);
    QCOMPARE(fixture.script.messages().size(), 3);
    adapters << QStringLiteral("COM78");
    for (int tick = 0; tick < 60; ++tick)
        supervision.tmrInter_Timer();
    QCOMPARE(fixture.script.messages().size(), 4);
    QCOMPARE(fixture.script.messages().constLast().text, modMain::LoadText(20014));
    QCOMPARE(Globals::CommPortNo, qint16(0));
}

void tst_DownloadLink::clocks()
{
    DownloadFixture fixture;
    fixture.setInstrumentClockBehind(86400 + 3600);
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    LinkSupervision &supervision = window.supervision();
    supervision.stop();
    QLabel *pcClock = window.pages.option->lblOption[5];
    QLabel *instrumentClock = window.pages.option->lblOption[6];
    // Half a minute of slack: on a loaded machine (a sanitizer build beside other suites) the
    // instrument's clock reply and the moment the offset is taken can lie seconds apart; the test
    // is about the day and hour. The instrument's clock is worked out from the offset and rounded
    // to the nearest second, so it may also show the next second.
    const auto shownAround = [](const QLabel *label, qint64 secondsBehind) {
        const QDateTime now = QDateTime::currentDateTime().addSecs(-secondsBehind);
        for (int slack = -1; slack <= 30; ++slack) {
            if (label->text() == userlocale::generalDateText(now.addSecs(-slack)))
                return true;
        }
        return false;
    };
    // Not read yet: the PC clock alone.
    supervision.tmrInter_Timer();
    QVERIFY(shownAround(pcClock, 0));
    QVERIFY(instrumentClock->text().isEmpty());

    window.downloadPage().cmdDown_Click(1);
    pagecontrols::setTag(pcClock, QString());
    supervision.tmrInter_Timer();
    QVERIFY(shownAround(pcClock, 0));
    QVERIFY(shownAround(instrumentClock, 86400 + 3600));
}

KV_TEST_MAIN(tst_DownloadLink)
#include "tst_download_link.moc"
