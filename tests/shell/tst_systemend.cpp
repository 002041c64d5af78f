// The system's end signals reaching the program as a user's shell starts it (StartedProgram.h),
// sent as `kill` sends them: SIGTERM (the end of the user's session, a shutdown), SIGHUP (its
// terminal closed) and SIGINT (Ctrl+C). Standing idle, the program ends through Exit without its
// question, with status 0: the settings file written, also where none was before, and the lock
// files gone. During an automatic download the download is cancelled, nothing of it stored, then
// the same. In the splash window's wait the start ends before the main window shows, leaving no lock
// and the settings file as it was. The same signal again while the program winds down ends it at once,
// leaving no settings file half-written. A signal that comes before the program has made its
// application ends the start as well.

#include "StartedProgramFolders.h"
#include "TransferUnderWay.h"

#include "core/TextResources.h"
#include "platform/dao.h"
#include "support/InstrumentEmulator.h"
#include "support/OwnXServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

constexpr int kStartMs = StartedProgram::kStartMs;
// The settings file's run count before the start, where there is one.
constexpr int kRunsBefore = 4;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Every file under `folder`, however deep.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    return files;
}

} // namespace

class tst_SystemEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void idleProgramEndsAsExitEndsIt_data();
    void idleProgramEndsAsExitEndsIt();
    void downloadIsCancelledFirst_data();
    void downloadIsCancelledFirst();
    void secondSignalEndsAtOnce();
    void startEndsBeforeTheWindowShows_data();
    void startEndsBeforeTheWindowShows();
    void signalBeforeTheApplicationEndsTheStart();

private:
    QString startPath(const QString &name) const { return m_folders->startPath(name); }
    QString dataPath(const QString &name) const { return m_folders->dataPath(name); }
    // A settings file of an earlier run with `lines` beside its run count.
    void writeSettings(const QStringList &lines = {}) const;
    // The program started in its own session, its instrument port the emulator's when there is one.
    std::unique_ptr<StartedProgram> start();
    // The program, given a signal, ends within its patience with status 0, its locks gone.
    void endsCleanly(StartedProgram &program) const;
    // The automatic download under way, `signal` sent once the transfer has begun.
    std::unique_ptr<StartedProgram> signalDuringTransfer(int signal);

    std::optional<StartedProgramFolders> m_folders;
    std::unique_ptr<InstrumentEmulator> m_emulator;
};

void tst_SystemEnd::init()
{
    m_folders.emplace();
    modMain::setTextLanguage(modMain::TextLanguage::English);
}

void tst_SystemEnd::cleanup()
{
    m_emulator.reset();
    m_folders.reset();
}

void tst_SystemEnd::writeSettings(const QStringList &lines) const
{
    QFile file(startPath(QStringLiteral("KVDorin.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString &line : QStringList{QStringLiteral("Execute Count\t%1").arg(kRunsBefore)} + lines)
        file.write(line.toUtf8() + "\r\n");
}

std::unique_ptr<StartedProgram> tst_SystemEnd::start()
{
    return m_folders->startProgram([this](QProcessEnvironment &environment) {
        if (m_emulator)
            environment.insert(QStringLiteral("KVDORIN_SERIAL_PORT"), m_emulator->slavePath());
    });
}

void tst_SystemEnd::endsCleanly(StartedProgram &program) const
{
    QVERIFY2(program.ended(kStartMs), "the program still runs");
    QVERIFY2(program.exitedNormally() && program.exitCode() == 0,
             qPrintable(program.ending() + QLatin1Char('\n') + program.errorOutput()));
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("KVDorin.LCK"))));
    QVERIFY(!QFileInfo::exists(startPath(QStringLiteral("KVDorin.RUN"))));
}

void tst_SystemEnd::idleProgramEndsAsExitEndsIt_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("firstRun"); // no settings file before the start
    for (const auto &[name, number] : {std::pair{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}}) {
        QTest::addRow("%s", name) << number << false;
        QTest::addRow("%s, first run", name) << number << true;
    }
}

// The settings file is written whole as Exit writes it, one run more, and nothing else is left in
// the start folder but the run's communication log.
void tst_SystemEnd::idleProgramEndsAsExitEndsIt()
{
    QFETCH(int, signal);
    QFETCH(bool, firstRun);
    if (!firstRun)
        writeSettings();
    const std::unique_ptr<StartedProgram> program = start();
    QVERIFY2(program->windowUp(), qPrintable(program->ending() + QLatin1Char('\n') + program->errorOutput()));
    program->signal(signal);
    endsCleanly(*program);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(StartedProgram::runCount(startPath(QStringLiteral("KVDorin.ini"))), firstRun ? 1 : kRunsBefore + 1);
    QCOMPARE(entries(m_folders->start()),
             (QStringList{QStringLiteral("KVDorin.ini"), QStringLiteral("SerialLog.log")}));
}

std::unique_ptr<StartedProgram> tst_SystemEnd::signalDuringTransfer(int signal)
{
    m_emulator = std::make_unique<InstrumentEmulator>();
    if (!m_emulator->isOpen())
        return nullptr;
    transferunderway::prepare(*m_emulator);
    int blocks = 0;
    std::unique_ptr<StartedProgram> program;
    const QMetaObject::Connection underWay =
        transferunderway::whenUnderWay(*m_emulator, blocks, [&program, signal] { program->signal(signal); });
    writeSettings(transferunderway::settingsLines());
    program = start();
    const bool begun =
        QTest::qWaitFor([&] { return blocks >= transferunderway::kBlocks || !program->running(); }, kStartMs);
    disconnect(underWay);
    return begun ? std::move(program) : nullptr;
}

void tst_SystemEnd::downloadIsCancelledFirst_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// The transfer stops as its Cancel stops it: no image, not even a part of one, no log stored, no
// trend file; the sequence ends as after a Cancel, then the program as Exit ends it.
void tst_SystemEnd::downloadIsCancelledFirst()
{
    QFETCH(int, signal);
    const std::unique_ptr<StartedProgram> program = signalDuringTransfer(signal);
    QVERIFY2(program, "the transfer did not begin");
    endsCleanly(*program);
    if (QTest::currentTestFailed())
        return;
    const QString log = QString::fromUtf8(StartedProgram::fileBytes(startPath(QStringLiteral("SerialLog.log"))));
    QVERIFY2(log.contains(QStringLiteral("= User Cancel =")), qPrintable(log));
    QVERIFY(!QFileInfo::exists(startPath(QStringLiteral("KVDorin.DAT"))));
    QVERIFY(!QFileInfo::exists(startPath(QStringLiteral("KVDorin.DAT.part"))));
    dao::Database stored(dataPath(QStringLiteral("KVDorin.mdb")));
    QCOMPARE(stored.scalar(QStringLiteral("SELECT count(*) FROM Log_Head")).toInt(), 0);
    QCOMPARE(filesUnder(dataPath(QStringLiteral("Data"))), QStringList());
    QVERIFY(StartedProgram::runCount(startPath(QStringLiteral("KVDorin.ini"))) > kRunsBefore);
}

// The instrument falls silent as the first signal comes, so that the cancelled transfer waits for
// it; the second signal ends the program before anything more is written: the settings file is the
// one it found, and no temporary file of a write stands beside it.
void tst_SystemEnd::secondSignalEndsAtOnce()
{
    const std::unique_ptr<StartedProgram> program = signalDuringTransfer(SIGTERM);
    QVERIFY2(program, "the transfer did not begin");
    m_emulator->injectFault(InstrumentEmulator::Fault::Silence, {}, -1);
    const QByteArray settings = StartedProgram::fileBytes(startPath(QStringLiteral("KVDorin.ini")));
    // The first signal is taken: the transfer is cancelled, and waits for the silent instrument.
    QTRY_VERIFY_WITH_TIMEOUT(
        StartedProgram::fileBytes(startPath(QStringLiteral("SerialLog.log"))).contains("= User Cancel ="), kStartMs);
    QVERIFY2(program->running(), qPrintable(program->ending()));
    program->signal(SIGTERM);
    QVERIFY(program->ended(kStartMs));
    QVERIFY2(!program->exitedNormally(), qPrintable(program->ending()));
    QCOMPARE(StartedProgram::fileBytes(startPath(QStringLiteral("KVDorin.ini"))), settings);
    const QStringList started = entries(m_folders->start());
    QCOMPARE(started.filter(QStringLiteral("KVDorin.ini")), QStringList{QStringLiteral("KVDorin.ini")});
}

void tst_SystemEnd::startEndsBeforeTheWindowShows_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("settings of an earlier run") << false;
    QTest::newRow("first run") << true;
}

// The signal comes once the start holds its start folder's lock, in the splash window's wait: the
// program ends with status 0, its lock gone, no data folder's lock taken, and the start folder as it
// was, the settings file untouched.
void tst_SystemEnd::startEndsBeforeTheWindowShows()
{
    QFETCH(bool, firstRun);
    if (!firstRun)
        writeSettings();
    const QStringList before = entries(m_folders->start());
    const QByteArray settings = StartedProgram::fileBytes(startPath(QStringLiteral("KVDorin.ini")));
    const std::unique_ptr<StartedProgram> program = start();
    QVERIFY(QTest::qWaitFor(
        [&] { return QFileInfo::exists(startPath(QStringLiteral("KVDorin.RUN"))) || !program->running(); }, kStartMs));
    QVERIFY2(!QFileInfo::exists(startPath(QStringLiteral("SerialLog.log"))), "the main window is up already");
    program->signal(SIGTERM);
    endsCleanly(*program);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(entries(m_folders->start()), before);
    QCOMPARE(StartedProgram::fileBytes(startPath(QStringLiteral("KVDorin.ini"))), settings);
}

// The signal comes before the program has made its application: its X server holds it, answering
// nothing, as a server that answers late holds it. The program has taken the end signals by then,
// and once the server goes on the start ends as the start's end does: status 0, no lock, the start
// folder and its settings file as they were.
void tst_SystemEnd::signalBeforeTheApplicationEndsTheStart()
{
    if (OwnXServer::program().isEmpty())
        QSKIP("No X server to run the program under: Xvfb (package xvfb) is not installed");
    writeSettings();
    const QStringList before = entries(m_folders->start());
    const QByteArray settings = StartedProgram::fileBytes(startPath(QStringLiteral("KVDorin.ini")));
    const OwnXServer xServer;
    QVERIFY2(!xServer.display().isEmpty(), "Xvfb took no display");
    xServer.holdStill();
    const std::unique_ptr<StartedProgram> program =
        m_folders->startProgram([&xServer](QProcessEnvironment &environment) { xServer.runOn(environment); });
    const bool taken = QTest::qWaitFor([&] { return program->catches(SIGTERM) || !program->running(); }, kStartMs);
    QVERIFY2(taken && program->running(), "the program did not take the end signals before its application");
    program->signal(SIGTERM);
    xServer.goOn();
    endsCleanly(*program);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(entries(m_folders->start()), before);
    QCOMPARE(StartedProgram::fileBytes(startPath(QStringLiteral("KVDorin.ini"))), settings);
}

QTEST_GUILESS_MAIN(tst_SystemEnd)
#include "tst_systemend.moc"
