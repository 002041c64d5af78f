// The link supervision alone, over a small window that records what it is told, with the link
// against the instrument emulator: the timer reopens a closed port every 2 s, several adapters are
// told once for each set of them and never while a command runs, and the automatic download a
// connection arms starts once, when no command holds the gate, and not after a link loss.

#include "SupervisionTicks.h"

#include "link/LinkFixture.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/modAddLib.h"
#include "platform/SteadyClock.h"
#include "platform/dialogs.h"
#include "records/StatusColours.h"
#include "shell/LinkSupervision.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

// The window as the supervision sees it: what it was told, and a gate the test holds or frees.
class RecordingWindow final : public LinkSupervision::Window
{
public:
    struct Line
    {
        QString text;
        QColor colour;
        bool operator==(const Line &) const = default;
    };

    QList<Line> lines;
    bool gateHeld = false;
    int gateAsked = 0; // how often the supervision asked whether a command runs
    int autoDownloads = 0;
    int connectedCommandsEnabled = 0;
    QWidget owner;

    void AddStatusLine(const QString &text, const QColor &colour) override { lines << Line{text, colour}; }
    void showLamps(LinkSupervision::Lamps) override {}
    bool commandRunning() const override
    {
        ++const_cast<RecordingWindow *>(this)->gateAsked;
        return gateHeld;
    }
    bool windowShown() const override { return true; }
    void runAutoDownload() override { ++autoDownloads; }
    void enableConnectedCommands() override { ++connectedCommandsEnabled; }
    void disableDownloadCommands() override {}
    void setAutoModeReady(bool) override {}
    void forgetInstrument() override {}
    void showProgressLabel(const QString &) override {}
    const clsInstrument *shownInstrument() const override { return nullptr; }
    QWidget *messageOwner() override { return &owner; }
};

char *toString(const RecordingWindow::Line &line)
{
    return QTest::toString(line.colour.name() + QLatin1Char(' ') + line.text);
}

RecordingWindow::Line line(int textId, const QColor &colour)
{
    return {modMain::LoadText(textId), colour};
}

} // namespace

class tst_LinkSupervision : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aClosedPortIsReopenedEveryTwoSeconds_data();
    void aClosedPortIsReopenedEveryTwoSeconds();
    void severalAdaptersAreToldOnceAndNeverDuringACommand();
    void autoDownloadStartsOnceTheGateIsFree_data();
    void autoDownloadStartsOnceTheGateIsFree();

private:
    void tick(int times = 1);

    std::optional<LinkFixture> m_link;
    QLabel m_pcClock;
    QLabel m_instrumentClock;
    RecordingWindow *m_window = nullptr;
    std::unique_ptr<LinkSupervision> m_supervision;
};

void tst_LinkSupervision::init()
{
    m_link.emplace();
    // The port closed, as before the adapter is found; the finder reports the emulator's device.
    m_link->link->setPortOpen(false);
    modAddLib::setPortFinder({});
    Globals::CommPortNo = 0;
    auto window = std::make_unique<RecordingWindow>();
    m_window = window.get();
    m_supervision = std::make_unique<LinkSupervision>(*m_link->link, std::move(window),
                                                      LinkSupervision::Clocks{&m_pcClock, &m_instrumentClock});
}

void tst_LinkSupervision::cleanup()
{
    m_supervision.reset();
    modAddLib::setPortFinder({});
    m_link.reset();
}

void tst_LinkSupervision::tick(int times)
{
    for (int k = 0; k < times; ++k)
        m_supervision->tmrInter_Timer();
}

void tst_LinkSupervision::aClosedPortIsReopenedEveryTwoSeconds_data()
{
    QTest::addColumn<bool>("emulatorsDevice");
    QTest::addColumn<QStringList>("adapters"); // when not the emulator's device
    QTest::addColumn<bool>("opened");
    QTest::addColumn<qint16>("commPortNo");
    QTest::newRow("the adapter") << true << QStringList() << true << qint16(serialport::OverridePortNumber);
    // Port 77 names a device that does not exist: it is told, and tried again 2 s later.
    QTest::newRow("an adapter that does not open")
        << false << QStringList{QStringLiteral("COM77")} << false << qint16(77);
    QTest::newRow("no adapter") << false << QStringList() << false << qint16(0);
}

void tst_LinkSupervision::aClosedPortIsReopenedEveryTwoSeconds()
{
    QFETCH(bool, emulatorsDevice);
    QFETCH(QStringList, adapters);
    QFETCH(bool, opened);
    QFETCH(qint16, commPortNo);
    int scans = 0;
    modAddLib::setPortFinder([&](const QString &hardwareId) {
        ++scans;
        return emulatorsDevice ? modAddLib::usbSerialPortNames(hardwareId) : adapters;
    });
    const QList<RecordingWindow::Line> told =
        commPortNo != 0 && !opened ? QList<RecordingWindow::Line>{line(textid::PortsErrorRestart, statuscolour::Red)}
                                   : QList<RecordingWindow::Line>{};

    tick(19);
    QCOMPARE(scans, 0);
    tick();
    QCOMPARE(scans, 1);
    QCOMPARE(m_link->link->PortOpen(), opened);
    QCOMPARE(Globals::CommPortNo, commPortNo);
    QCOMPARE(m_window->lines, told);
    if (opened)
        return;
    tick(19);
    QCOMPARE(scans, 1);
    tick();
    QCOMPARE(scans, 2);
    QCOMPARE(m_window->lines, told + told);
}

void tst_LinkSupervision::severalAdaptersAreToldOnceAndNeverDuringACommand()
{
    dialogs::Script script;
    QStringList adapters{QStringLiteral("COM5"), QStringLiteral("COM6")};
    modAddLib::setPortFinder([&adapters](const QString &) { return adapters; });
    Globals::CommPortNo = 5;

    // While a command runs the supervision tries the port, and tells nothing.
    m_window->gateHeld = true;
    tick(60);
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(Globals::CommPortNo, qint16(0));
    QVERIFY(!m_link->link->PortOpen());

    // Its next try once the command ended tells it, once however often it tries.
    m_window->gateHeld = false;
    tick(60);
    QCOMPARE(script.messages().size(), 1);
    const dialogs::Request told = script.messages().constFirst();
    QCOMPARE(told.text, modMain::LoadText(textid::SeveralUsbAdapters));
    QCOMPARE(told.title, modMain::LoadText(textid::PortFinderError));
    QCOMPARE(told.icon, dialogs::Icon::Critical);
    QCOMPARE(told.buttons, dialogs::Buttons::Ok);
    QCOMPARE(told.parent.data(), &m_window->owner);
    QCOMPARE(Globals::CommPortNo, qint16(0));

    // Another set of adapters is told again.
    adapters << QStringLiteral("COM7");
    QCOMPARE(int(m_supervision->OpenUsbPort()), 0);
    QCOMPARE(script.messages().size(), 2);
    QVERIFY(m_window->lines.isEmpty());
}

void tst_LinkSupervision::autoDownloadStartsOnceTheGateIsFree_data()
{
    QTest::addColumn<bool>("linkLostFirst");
    QTest::addColumn<int>("autoDownloads");
    QTest::newRow("the gate freed") << false << 1;
    QTest::newRow("the link lost before") << true << 0;
}

void tst_LinkSupervision::autoDownloadStartsOnceTheGateIsFree()
{
    QFETCH(bool, linkLostFirst);
    QFETCH(int, autoDownloads);
    Globals::AutoLoad = true;
    // A command holds the gate while the instrument connects.
    m_window->gateHeld = true;
    QCOMPARE(int(m_supervision->OpenUsbPort()), -1);
    QVERIFY(m_link->link->PortOpen());
    Globals::LastReceivedAt = steadyclock::now();
    tickUntilASecondIsDue(*m_supervision);
    tick(); // asks for the connection
    QTRY_VERIFY(m_link->link->Connected());
    QTRY_COMPARE(m_window->lines, QList<RecordingWindow::Line>{line(textid::ConnectionSuccessful, statuscolour::Blue)});
    // The same connection told again arms nothing more.
    m_supervision->uclKV5750_OnConnect();

    // The armed download waits for the gate.
    const int asked = m_window->gateAsked;
    QTRY_VERIFY(m_window->gateAsked >= asked + 3);
    QCOMPARE(m_window->autoDownloads, 0);

    if (linkLostFirst)
        m_supervision->uclKV5750_OnDisconnect();
    m_window->gateHeld = false;
    QTRY_COMPARE(m_window->autoDownloads, autoDownloads);
    // Nothing more is armed: the gate is asked no more, and the download ran at most once, for as
    // long as an armed download takes to look again.
    const int askedAfter = m_window->gateAsked;
    QTest::qWait(3 * LinkSupervision::QuestionPollMs);
    QCOMPARE(m_window->gateAsked, askedAfter);
    QCOMPARE(m_window->autoDownloads, autoDownloads);
    // With AutoLoad on the connection's commands wait for the download's end.
    QCOMPARE(m_window->connectedCommandsEnabled, 0);
}

KV_TEST_MAIN(tst_LinkSupervision)
#include "tst_linksupervision.moc"
