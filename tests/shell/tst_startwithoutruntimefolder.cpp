// The program's real start as a user's shell starts it (StartedProgram.h) where the system gives no
// runtime folder ($XDG_RUNTIME_DIR unset) and the temporary folder cannot be used: the user's own
// files (what the dialogs remember) lie in a folder only the user can reach, in the user's cache
// folder, and nothing of them in the start folder; the program is the user's running copy all the
// same, and a second copy, refused, makes no such folder; where no such folder can be had the program
// says so once and runs.

#include "StartedProgramFolders.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "shell/UserRunningCopy.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString &path)
{
    struct stat status
    {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

class TestStartWithoutRuntimeFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usersFilesLieInAFolderOfTheUsersOwn();
    void refusedCopyMakesNothing();
    void noFolderOfTheUsersOwnIsToldOnce();

private:
    QString userPath(const QString &name) const { return m_folders->userPath(name); }
    QStringList startFolder() const
    {
        return QDir(m_folders->start())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // The program started with `home` as the user's home, no runtime folder nor user folders named,
    // and the temporary folder's name standing for a file.
    std::unique_ptr<StartedProgram> start(const QString &home) const;

    std::optional<StartedProgramFolders> m_folders;
};

void TestStartWithoutRuntimeFolder::init()
{
    m_folders.emplace();
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QVERIFY(QDir().mkdir(userPath(QStringLiteral("home"))));
    QFile notAFolder(userPath(QStringLiteral("not-a-folder")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
}

void TestStartWithoutRuntimeFolder::cleanup()
{
    m_folders.reset();
}

std::unique_ptr<StartedProgram> TestStartWithoutRuntimeFolder::start(const QString &home) const
{
    const QString temporary = userPath(QStringLiteral("not-a-folder"));
    return m_folders->startProgram([&](QProcessEnvironment &environment) {
        for (const char *name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("TMPDIR"), temporary);
    });
}

// The program comes up; the start folder holds what a start makes there and nothing of the user's
// own files; they lie in "kvdorin" in the user's cache folder, which the start made the user's
// alone, and the program holds the user's running copy, against a second copy of the user's wherever
// it is started.
void TestStartWithoutRuntimeFolder::usersFilesLieInAFolderOfTheUsersOwn()
{
    // The start folder's communication log begins with a line that tells that the window is up.
    const QString standby =
        modMain::LoadText(textid::LogSerialPortStandby, {QStringLiteral("\x01")}).section(QLatin1Char('\x01'), 0, 0);
    const QString serialLog = m_folders->startPath(QStringLiteral("SerialLog.log"));
    const std::unique_ptr<StartedProgram> program = start(userPath(QStringLiteral("home")));
    QVERIFY(QTest::qWaitFor(
        [&] { return !program->running() || QString::fromUtf8(fileBytes(serialLog)).contains(standby); },
        StartedProgram::kStartMs));
    QVERIFY2(program->running(), qPrintable(program->ending() + QLatin1Char('\n') + program->errorOutput()));

    QCOMPARE(startFolder(), (QStringList{QStringLiteral("KVDorin.RUN"), QStringLiteral("SerialLog.log")}));
    for (const QString &folder :
         {userPath(QStringLiteral("home/.cache")), userPath(QStringLiteral("home/.cache/kvdorin"))})
        QVERIFY2(modeOf(folder) == 0700, qPrintable(QStringLiteral("%1: %2").arg(folder).arg(modeOf(folder), 0, 8)));
    UserRunningCopy secondCopy;
    QCOMPARE(secondCopy.take(StartedProgram::runningCopyName()), UserRunningCopy::Outcome::HeldByAnotherCopy);
    const QString noFolder =
        modMain::LoadText(textid::NoUserFolder, {QStringLiteral("\x01")}).section(QLatin1Char('\x01'), 0, 0);
    QVERIFY2(!program->errorOutput().contains(noFolder), qPrintable(program->errorOutput()));
}

// A second copy of the user's, started with another home while the first runs, is refused as the
// user's second copy (text 99) before it makes anything: its home stays empty. It is ended from
// outside, its message box then answered as its Escape answers it, once it has taken the end signals.
void TestStartWithoutRuntimeFolder::refusedCopyMakesNothing()
{
    const std::unique_ptr<StartedProgram> first = start(userPath(QStringLiteral("home")));
    QVERIFY2(first->windowUp(), qPrintable(first->ending() + QLatin1Char('\n') + first->errorOutput()));
    const QString otherHome = userPath(QStringLiteral("other-home"));
    QVERIFY(QDir().mkdir(otherHome));
    const std::unique_ptr<StartedProgram> second = start(otherHome);
    QVERIFY(QTest::qWaitFor([&] { return second->catches(SIGTERM) || !second->running(); }, StartedProgram::kStartMs));
    second->signal(SIGTERM);
    QVERIFY2(second->ended(StartedProgram::kStartMs), "the second copy still runs");
    QVERIFY2(second->exitedNormally() && second->exitCode() == 1, qPrintable(second->ending()));
    QCOMPARE(QDir(otherHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(first->running());
}

// The user's home is no folder, so no folder of the user's own can be made in it: the program
// tells, on standard error as on the screen, once, the folder it tried and why, and goes on; the
// start folder holds its own lock alone.
void TestStartWithoutRuntimeFolder::noFolderOfTheUsersOwnIsToldOnce()
{
    const QString home = userPath(QStringLiteral("not-a-folder"));
    const std::unique_ptr<StartedProgram> program = start(home);
    const QString told = modMain::LoadText(
        textid::NoUserFolder,
        {QStringLiteral("%1/.cache/kvdorin: %2").arg(home, QString::fromLocal8Bit(std::strerror(ENOTDIR)))});
    const QString output = program->errorOutputOnce(told);
    QVERIFY2(program->running(), qPrintable(program->ending() + QLatin1Char('\n') + output));
    QCOMPARE(output.count(told), 1);
    QCOMPARE(startFolder(), QStringList{QStringLiteral("KVDorin.RUN")});
}

QTEST_GUILESS_MAIN(TestStartWithoutRuntimeFolder)
#include "tst_startwithoutruntimefolder.moc"
