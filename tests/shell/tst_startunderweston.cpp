// The program under a real Wayland compositor, Weston with its desktop shell and panel, on outputs
// of several sizes, started as a user's shell starts it (StartedProgram.h) many times in a row with
// one start folder, so that each start takes the size and state the last one kept, as a user starts
// the program again on another screen; also with a size kept larger or smaller than the output, and
// first starts with a notice at the start over the window. The compositor configures a maximised
// window at the room its desktop leaves (the output less its panel) and ends the program that gives
// it another size meanwhile ("Protocol error"). Each start comes up and stays up, each of its
// windows within its output, a maximised one exactly as large as the compositor configured it, the
// main window filling the room where it is maximised and nowhere smaller than its least size where
// the room holds that (its inside would scroll), and ends as Exit ends it. What the program asks of
// the compositor and what the compositor gives it is read from Weston's own log of the protocol.
//
// Each Weston shows its output in a window of an X server of the test's own (its x11 backend, as
// the README starts it): on its headless backend no window is ever activated, having no seat, and
// the main window's first activation (its first communication log line, the notice at the start)
// would never come.

#include "CutStoreData.h"
#include "StartedProgramFolders.h"
#include "shell/frmMainLayout.h"
#include "support/OwnXServer.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

constexpr int kStartMs = StartedProgram::kStartMs;
// The longest the windows of a start may take to settle once the main window is up: a bound on the
// wait, not a measure.
constexpr int kSettleMs = 15000;
// Weston's desktop panel runs along the top of every output, 32 pixels high.
constexpr int kPanelHeight = 32;
// The main window's least inside at the display font the windows are designed for (no font is kept
// here), at the 96 dots per inch Qt gives a window under Wayland: below it its inside scrolls.
const QSize kLeastInside(frmMainLayout::kLeastWidth * 96 / 1440, frmMainLayout::kLeastHeight * 96 / 1440);

QString describe(const QSize &size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// What Weston's log of the protocol tells of the program's windows (its toplevel surfaces) during
// one start: each window's last geometry, the configure it was last sent and the last it
// acknowledged with the size that gave it, whether it stands over another window; and the
// protocol error the compositor raised, if any. The log writes a configure's states as "array",
// without what it holds: Weston's desktop shell gives a window a size of its own only when it is
// maximised or full screen or the user resizes it, and the program asks no full screen, nor does
// the test resize anything, so that a configure with a size is a maximised window's.
class WindowsSeen
{
public:
    struct Window
    {
        QSize size; // the last window geometry the program set; none yet when invalid
        quint32 configured = 0;
        quint32 acknowledged = 0;
        QSize configuredSize;    // of the configure acknowledged last: empty where the program sizes it
        bool standsOver = false; // a window with a parent: a dialog, a message box
        bool gone = false;

        bool maximised() const { return !configuredSize.isEmpty(); }
        // A maximised window is exactly as large as the compositor configured it.
        bool takesConfiguredSize() const { return !maximised() || size == configuredSize; }
    };

    explicit WindowsSeen(const QByteArray &log)
    {
        // A line of the log: "client 0x55d1c0 rq xdg_surface@26.ack_configure(7)", the client
        // followed by its process's number ("(PID 4242)") where Weston writes it (14 does, 10 does not).
        static const QRegularExpression message(
            QStringLiteral(R"(client \S+(?: \(PID \d+\))? (rq|ev) (\w+)[@#](\d+)\.(\w+)\((.*)\)\s*$)"));
        for (const QByteArray &line : log.split('\n')) {
            const QRegularExpressionMatch found = message.match(QString::fromUtf8(line));
            if (found.hasMatch())
                take(found.captured(2), found.captured(3).toUInt(), found.captured(4), found.captured(5));
        }
    }

    const QList<Window> &windows() const { return m_windows; }
    const QString &error() const { return m_error; }

    // The main window: the last window made that stands over none (the splash window goes first).
    const Window *mainWindow() const
    {
        for (auto window = m_windows.crbegin(); window != m_windows.crend(); ++window)
            if (!window->standsOver)
                return &*window;
        return nullptr;
    }

    // Whether every window shown has taken the last configure it was sent, within `room`, with the
    // notice over the main window where one is due, and the main window takes the room as it is to,
    // maximised where `maximised` says.
    bool settledWithin(const QSize &room, bool notice, bool maximised) const
    {
        bool noticeShown = false;
        for (const Window &window : m_windows) {
            if (window.gone)
                continue;
            if (!window.size.isValid() || window.configured == 0 || window.acknowledged != window.configured
                || !fits(window, room) || !window.takesConfiguredSize())
                return false;
            noticeShown = noticeShown || window.standsOver;
        }
        const Window *main = mainWindow();
        return main && !main->gone && (noticeShown || !notice) && (main->maximised() || !maximised)
               && roomTaken(*main, room);
    }

    // The windows, each with its last geometry and, maximised, the size configured, for a failure's
    // message.
    QString describeWindows() const
    {
        QStringList shown;
        for (const Window &window : m_windows)
            shown << QStringLiteral("%1%2%3%4")
                         .arg(window.size.isValid() ? describe(window.size) : QStringLiteral("no geometry"),
                              window.maximised()
                                  ? QStringLiteral(" maximised at %1").arg(describe(window.configuredSize))
                                  : QString(),
                              window.standsOver ? QStringLiteral(" over another window") : QString(),
                              window.gone ? QStringLiteral(" (closed)") : QString());
        return shown.isEmpty() ? QStringLiteral("no window") : shown.join(QStringLiteral(", "));
    }

    static bool fits(const Window &window, const QSize &room)
    {
        return window.size.width() <= room.width() && window.size.height() <= room.height();
    }

    // What the user sees of the main window's size: maximised, it fills the room; in its normal
    // state, where the room holds the least inside, it is no smaller (its frame around that inside
    // only adds), so that its inside does not scroll.
    static bool roomTaken(const Window &main, const QSize &room)
    {
        if (main.maximised())
            return main.size == room;
        const bool roomHoldsLeast = kLeastInside.width() <= room.width() && kLeastInside.height() <= room.height();
        return !roomHoldsLeast
               || (main.size.width() >= kLeastInside.width() && main.size.height() >= kLeastInside.height());
    }

private:
    void take(const QString &interface, quint32 id, const QString &name, const QString &arguments)
    {
        const QStringList values = arguments.split(QStringLiteral(", "));
        if (interface == QLatin1String("wl_display") && name == QLatin1String("error")) {
            m_error = arguments;
        } else if (interface == QLatin1String("xdg_surface") && name == QLatin1String("get_toplevel")) {
            m_shown.insert(id, int(m_windows.size()));
            m_windows.append(Window());
            m_surfaceOfToplevel.insert(idIn(arguments), id);
        } else if (interface == QLatin1String("xdg_toplevel") && name == QLatin1String("set_parent")) {
            if (Window *window = shown(m_surfaceOfToplevel.value(id)))
                window->standsOver = arguments != QLatin1String("nil");
        } else if (interface == QLatin1String("xdg_toplevel") && name == QLatin1String("configure")
                   && values.size() == 3) {
            // The surface's configure that follows gives it its serial.
            m_pendingSize.insert(m_surfaceOfToplevel.value(id), QSize(values[0].toInt(), values[1].toInt()));
        } else if (interface == QLatin1String("xdg_surface")) {
            Window *window = shown(id);
            if (!window)
                return;
            if (name == QLatin1String("configure")) {
                window->configured = arguments.toUInt();
                m_configuredSizes.insert(window->configured, m_pendingSize.take(id));
            } else if (name == QLatin1String("ack_configure")) {
                window->acknowledged = arguments.toUInt();
                window->configuredSize = m_configuredSizes.value(window->acknowledged);
            } else if (name == QLatin1String("set_window_geometry") && values.size() == 4) {
                window->size = QSize(values[2].toInt(), values[3].toInt());
            } else if (name == QLatin1String("destroy")) {
                window->gone = true;
                m_shown.remove(id);
            }
        }
    }

    Window *shown(quint32 surface)
    {
        const auto found = m_shown.constFind(surface);
        return found == m_shown.constEnd() ? nullptr : &m_windows[*found];
    }

    // The number of the object an argument names ("new id xdg_toplevel@23").
    static quint32 idIn(const QString &argument)
    {
        return argument.section(QRegularExpression(QStringLiteral("[@#]")), -1).toUInt();
    }

    QList<Window> m_windows;
    QMap<quint32, int> m_shown; // a surface shown now, by its number: its window
    QMap<quint32, quint32> m_surfaceOfToplevel;
    QMap<quint32, QSize> m_pendingSize;     // by surface: the size of its toplevel's configure not given a serial yet
    QMap<quint32, QSize> m_configuredSizes; // by serial: the size a configure gave
    QString m_error;
};

// A Weston of the test's own with one output of `size` in a window of the X server's (drawn by its
// pixman renderer), its desktop shell and panel up, logging the protocol.
class Weston
{
public:
    Weston(const QString &display, const QSize &size) : m_size(size)
    {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                         QStringLiteral("--width=%1").arg(size.width()),
                         QStringLiteral("--height=%1").arg(size.height()), QStringLiteral("--socket=weston"),
                         QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"),
                         QStringLiteral("--log=") + logPath(), QStringLiteral("--logger-scopes=log,proto")});
    }
    ~Weston()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(kStartMs))
            m_process.kill();
        m_process.waitForFinished();
    }
    Weston(const Weston &) = delete;
    Weston &operator=(const Weston &) = delete;

    // Whether the compositor is up with its desktop drawn, so that a window maximised now takes
    // the room the panel leaves.
    bool up()
    {
        return m_process.waitForStarted(kStartMs)
               && QTest::qWaitFor(
                   [this] {
                       return m_process.state() != QProcess::Running
                              || (QFileInfo::exists(socket()) && log(0).contains("desktop_ready()"));
                   },
                   kStartMs)
               && m_process.state() == QProcess::Running;
    }

    QSize size() const { return m_size; }
    // What windows may take of the output: all of it but the panel.
    QSize room() const { return m_size - QSize(0, kPanelHeight); }
    QString socket() const { return QDir(m_runtime.path()).filePath(QStringLiteral("weston")); }
    QString logPath() const { return QDir(m_runtime.path()).filePath(QStringLiteral("weston.log")); }
    // The log from `offset` on.
    QByteArray log(qint64 offset) const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
            return {};
        return file.readAll();
    }
    qint64 logSize() const { return QFileInfo(logPath()).size(); }

private:
    QSize m_size;
    QTemporaryDir m_runtime;
    QProcess m_process;
};

// What the settings file keeps of the window before a start: its state (0 normal, 2 maximised) and
// outer size in twips; nothing kept: the settings file as the last start left it.
struct KeptWindow
{
    int state = 0;
    QSize twips;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<KeptWindow>)

class tst_StartUnderWeston : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsInARowStayWithinTheirOutputs_data();
    void startsInARowStayWithinTheirOutputs();

private:
    void startOn(Weston &weston, const StartedProgramFolders &folders, bool notice, bool maximised);

    // The X server the outputs show in, its screen as large as the largest output.
    std::optional<OwnXServer> m_xServer;
    std::vector<std::unique_ptr<Weston>> m_outputs;
};

void tst_StartUnderWeston::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        QSKIP("No Wayland compositor to run the program under: Weston (package weston) is not installed");
    if (OwnXServer::program().isEmpty())
        QSKIP("No X server for the compositor's outputs: Xvfb (package xvfb) is not installed");
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    if (platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
        QSKIP("Qt's Wayland platform (package qt6-wayland) is not installed");
    m_xServer.emplace("1280x800x24");
    QVERIFY2(!m_xServer->display().isEmpty(), "Xvfb took no display");
    for (const QSize size : {QSize(1000, 720), QSize(1024, 600), QSize(1280, 800)}) {
        m_outputs.push_back(std::make_unique<Weston>(m_xServer->display(), size));
        QVERIFY2(m_outputs.back()->up(),
                 qPrintable(QStringLiteral("Weston with an output of %1 did not come up:\n%2")
                                .arg(describe(size), QString::fromUtf8(m_outputs.back()->log(0).right(2000)))));
    }
}

void tst_StartUnderWeston::cleanupTestCase()
{
    m_outputs.clear();
    m_xServer.reset();
}

void tst_StartUnderWeston::startsInARowStayWithinTheirOutputs_data()
{
    QTest::addColumn<std::optional<KeptWindow>>("kept"); // given before every start; none: as the last start kept it
    QTest::addColumn<bool>("firstStarts");               // no settings file before every start
    QTest::addColumn<bool>("notice");                    // a notice at every start, over the window
    QTest::addColumn<bool>("maximised");                 // the main window maximised on every output
    QTest::addColumn<int>("rounds");                     // starts on each output in turn

    // The first start is on the narrowest output, narrower than a first start's least size: it
    // maximises the window, and every start after keeps it so.
    QTest::newRow("one start folder, each start as the last one left it")
        << std::optional<KeptWindow>() << false << false << true << 3;
    QTest::newRow("kept maximised") << std::optional<KeptWindow>({2, QSize(15000, 10320)}) << false << false << true
                                    << 2;
    // The size of the window maximised on the 1024 x 600 output: wider than the narrowest output
    // leaves and lower than the window's least size, the state asked with a size the window may not
    // keep on any output.
    QTest::newRow("kept maximised on the smallest output")
        << std::optional<KeptWindow>({2, QSize(15360, 8520)}) << false << false << true << 3;
    QTest::newRow("kept larger than the output")
        << std::optional<KeptWindow>({0, QSize(30000, 20000)}) << false << false << true << 1;
    QTest::newRow("kept smaller than the output")
        << std::optional<KeptWindow>({0, QSize(7680, 5760)}) << false << false << false << 1;
    QTest::newRow("first starts with a notice at the start")
        << std::optional<KeptWindow>() << true << true << false << 2;
}

// Each start comes up, settles with each of its windows within its output and the main window
// taking the room, and ends as Exit ends it, never cut short by the compositor.
void tst_StartUnderWeston::startsInARowStayWithinTheirOutputs()
{
    QFETCH(std::optional<KeptWindow>, kept);
    QFETCH(bool, firstStarts);
    QFETCH(bool, notice);
    QFETCH(bool, maximised);
    QFETCH(int, rounds);
    const StartedProgramFolders folders;
    std::optional<CutStoreData> cutStore;
    if (notice)
        cutStore.emplace(folders.data());
    for (int round = 0; round < rounds; ++round) {
        for (const std::unique_ptr<Weston> &output : m_outputs) {
            const QString settings = folders.startPath(QStringLiteral("KVDorin.ini"));
            if (firstStarts)
                QFile::remove(settings);
            if (kept) {
                QFile file(settings);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(QStringLiteral("Execute Count\t4\r\nSize Values\t%1\t%2\t%3\r\n")
                               .arg(kept->state)
                               .arg(kept->twips.width())
                               .arg(kept->twips.height())
                               .toUtf8());
            }
            startOn(*output, folders, notice, maximised);
            if (QTest::currentTestFailed()) {
                qInfo("The start on an output of %s in round %d of %d", qPrintable(describe(output->size())), round + 1,
                      rounds);
                return;
            }
        }
    }
}

void tst_StartUnderWeston::startOn(Weston &weston, const StartedProgramFolders &folders, bool notice, bool maximised)
{
    // The window is up once the communication log holds its first line: the last start's goes first.
    QFile::remove(folders.startPath(QStringLiteral("SerialLog.log")));
    const qint64 before = weston.logSize();
    const std::unique_ptr<StartedProgram> program = folders.startProgram([&](QProcessEnvironment &environment) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.socket());
    });
    const auto seen = [&] { return WindowsSeen(weston.log(before)); };
    const auto story = [&](const QString &what) {
        const WindowsSeen windows = seen();
        return QStringLiteral("%1 on an output of %2: %3; the program %4; %5\n%6")
            .arg(what, describe(weston.size()), windows.describeWindows(), program->ending(), windows.error(),
                 program->errorOutput());
    };
    QVERIFY2(program->windowUp(), qPrintable(story(QStringLiteral("The window did not come up"))));
    QVERIFY2(
        QTest::qWaitFor([&] { return !program->running() || seen().settledWithin(weston.room(), notice, maximised); },
                        kSettleMs),
        qPrintable(story(QStringLiteral("The windows did not settle within the output, taking its room"))));
    QVERIFY2(program->running(), qPrintable(story(QStringLiteral("The program ended by itself"))));
    program->signal(SIGTERM);
    QVERIFY2(program->ended(kStartMs), qPrintable(story(QStringLiteral("The program did not end"))));
    QVERIFY2(program->exitedNormally() && program->exitCode() == 0
                 && !program->errorOutput().contains(QLatin1String("Protocol error")),
             qPrintable(story(QStringLiteral("The program did not end as Exit ends it"))));
    const WindowsSeen windows = seen();
    QVERIFY2(windows.error().isEmpty(), qPrintable(story(QStringLiteral("The compositor raised a protocol error"))));
    for (const WindowsSeen::Window &window : windows.windows()) {
        QVERIFY2(WindowsSeen::fits(window, weston.room()),
                 qPrintable(story(QStringLiteral("A window outside its output"))));
        QVERIFY2(window.takesConfiguredSize(),
                 qPrintable(story(QStringLiteral("A maximised window of another size than configured"))));
    }
    const WindowsSeen::Window *main = windows.mainWindow();
    QVERIFY2(main, qPrintable(story(QStringLiteral("No main window"))));
    QVERIFY2(WindowsSeen::roomTaken(*main, weston.room()),
             qPrintable(story(QStringLiteral("The main window left smaller than the room"))));
}

QTEST_GUILESS_MAIN(tst_StartUnderWeston)
#include "tst_startunderweston.moc"
