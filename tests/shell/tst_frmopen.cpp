#include "CutDeletionData.h"
#include "StartFolderFixture.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/ControlPlace.h"
#include "platform/ShortSteps.h"
#include "platform/SystemEnd.h"
#include "platform/UserFolder.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "shell/LockHolder.h"
#include "shell/LockedFile.h"
#include "shell/UserRunningCopy.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"
#include "support/ChangedEnvironment.h"
#include "support/CutTexts.h"
#include "support/OnWindowThread.h"
#include "support/ProgressCounts.h"
#include "support/SlowFileRemoval.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

class TestFrmOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondCopyIsRefusedBeforeAnythingElse_data();
    void secondCopyIsRefusedBeforeAnythingElse();
    void runningCopyLocksAreTheUsersAndTheStartFolders();
    void oneCopyPerUserWithoutARuntimeFolder_data();
    void oneCopyPerUserWithoutARuntimeFolder();
    void oneCopyPerUserWhateverTheEnvironment_data();
    void oneCopyPerUserWhateverTheEnvironment();
    void noFolderOfTheUsersOwnIsToldOnce_data();
    void noFolderOfTheUsersOwnIsToldOnce();
    void splashShowsWhileTheLockIsMadeDurable();
    void loadShowsThePartNumberAndReadsTheSwitches();
    void controlsAreArranged();
    void startStepShowsWhole_data();
    void startStepShowsWhole();
    void doubleClickPauses();
    void handOverShowsTheMainWindow();
    void handOverEndsWhenTheMainWindowCannotLoad();
    void endAskedAsTheWindowComesReachesIt();
    void startAfterADeletionCutShortKeepsTheSplashLive();

private:
    frmOpen::Options options(const QStringList &arguments = {}) const
    {
        frmOpen::Options chosen;
        chosen.prepareUserFolder = [folder = m_runtime->path()] { return userfolder::Folder{folder, {}}; };
        chosen.arguments = arguments;
        chosen.handOverTicks = 0;
        return chosen;
    }

    // The options of a start that makes the user's folder as the program's start does, from the
    // environment as it is when it loads.
    static frmOpen::Options optionsOfTheEnvironment()
    {
        frmOpen::Options chosen;
        chosen.handOverTicks = 0;
        return chosen;
    }

    // A second copy of the user's, started in `folder` as the program starts (its user's folder made
    // by the start, from the environment as it is now): refused as a second copy, text 99, before it
    // holds or makes anything there, nor the user's own folder `notMade`, where one is named. Ask
    // QTest::currentTestFailed() after it.
    void secondCopyRefusedIn(const QString &folder, const QString &notMade = QString())
    {
        QDir::setCurrent(folder);
        frmOpen::RunningCopyLocks secondCopy;
        frmOpen second(secondCopy, optionsOfTheEnvironment());
        QVERIFY(!second.Load());
        QCOMPARE(m_script->messages().size(), 1);
        QCOMPARE(m_script->messages().constFirst().text, modMain::LoadText(textid::AlreadyRunning));
        QVERIFY(!secondCopy.user.isHeld());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        if (!notMade.isEmpty())
            QVERIFY2(!QFileInfo::exists(notMade), qPrintable(notMade));
    }

    std::unique_ptr<QTemporaryDir> m_runtime; // stands for the user's runtime folder
    std::unique_ptr<StartFolderFixture> m_start;
    std::unique_ptr<dialogs::Script> m_script;
};

void TestFrmOpen::initTestCase()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    // The user's running copy of this test run, whatever else the user runs meanwhile.
    qputenv("KVDORIN_RUNNING_COPY_NAME", "tst_frmopen-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestFrmOpen::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_start = std::make_unique<StartFolderFixture>();
    m_script = std::make_unique<dialogs::Script>();
}

void TestFrmOpen::cleanup()
{
    // Load() puts up the wait cursor; only the hand-over takes it down.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_script.reset();
    m_start.reset();
    m_runtime.reset();
}

enum class FirstCopy { SameUser, OtherUser, OtherUserNotNamedYet };

void TestFrmOpen::secondCopyIsRefusedBeforeAnythingElse_data()
{
    QTest::addColumn<FirstCopy>("first");
    QTest::addColumn<bool>("named"); // the message names who runs the first copy
    QTest::newRow("a copy of the same user") << FirstCopy::SameUser << false;
    QTest::newRow("another user's copy in this start folder") << FirstCopy::OtherUser << true;
    QTest::newRow("another user's copy that has not written its names yet") << FirstCopy::OtherUserNotNamedYet << false;
}

void TestFrmOpen::secondCopyIsRefusedBeforeAnythingElse()
{
    QFETCH(FirstCopy, first);
    QFETCH(bool, named);
    // The first copy runs in this start folder; another user's has a runtime folder of its own.
    const QTemporaryDir otherRuntime;
    frmOpen::Options firstOptions = options();
    if (first != FirstCopy::SameUser) {
        firstOptions.prepareUserFolder = [folder = otherRuntime.path()] { return userfolder::Folder{folder, {}}; };
        firstOptions.userCopyName += QStringLiteral("-of-another-user");
    }
    frmOpen::RunningCopyLocks firstCopy;
    std::optional<frmOpen> firstSplash;
    if (first == FirstCopy::OtherUserNotNamedYet) {
        QCOMPARE(firstCopy.startFolder.lock(firstOptions.startFolderLockPath), LockedFile::Outcome::Locked);
    } else {
        firstSplash.emplace(firstCopy, firstOptions);
        QVERIFY(firstSplash->Load());
    }
    const QStringList startFolderBefore = QDir(m_start->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const QByteArray runBefore = [this] {
        QFile file(m_start->filePath(QStringLiteral("KVDorin.RUN")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    frmOpen::RunningCopyLocks secondCopy;
    frmOpen splash(secondCopy, options({QStringLiteral("-DEBUG")}));
    QVERIFY(!splash.Load());
    QVERIFY(!splash.isVisible());
    QVERIFY(!Globals::DebugMode);
    QCOMPARE(m_script->messages().size(), 1);
    const dialogs::Request message = m_script->messages().first();
    const LockHolder self = LockHolder::ThisCopy();
    QCOMPARE(message.text, named ? QStringLiteral("It has already started in %1 for %2 on %3.")
                                       .arg(m_start->path(), self.user, self.computer)
                                 : QStringLiteral("It has already started."));
    QCOMPARE(message.title, QStringLiteral("KV-Dorin - Data Logger Management Program"));
    QCOMPARE(message.icon, dialogs::Icon::Critical);
    // The running copy's files stay as they were, its names too.
    QCOMPARE(QDir(m_start->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), startFolderBefore);
    QFile run(m_start->filePath(QStringLiteral("KVDorin.RUN")));
    QVERIFY(run.open(QIODevice::ReadOnly));
    QCOMPARE(run.readAll(), runBefore);
    QVERIFY(!secondCopy.user.isHeld());
    QVERIFY(!secondCopy.startFolder.isLocked());
}

void TestFrmOpen::runningCopyLocksAreTheUsersAndTheStartFolders()
{
    // The user's mark is named by the user's id.
    QVERIFY(UserRunningCopy::nameOfThisUser().endsWith(QLatin1Char('-') + QString::number(::geteuid())));
    QCOMPARE(frmOpen::defaultStartFolderLockPath(), m_start->filePath(QStringLiteral("KVDorin.RUN")));

    // A copy that runs holds both, the start folder's with its names.
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    QVERIFY(splash.Load());
    UserRunningCopy anotherCopy;
    QCOMPARE(anotherCopy.take(options().userCopyName), UserRunningCopy::Outcome::HeldByAnotherCopy);
    LockedFile another;
    QCOMPARE(another.lock(options().startFolderLockPath), LockedFile::Outcome::HeldElsewhere);
    const std::optional<LockHolder> holder = LockHolder::Read(options().startFolderLockPath);
    QVERIFY(holder);
    QCOMPARE(holder->content(), LockHolder::ThisCopy().content());
}

// An id no user of the machine has.
constexpr uid_t kOtherUser = 12345;

enum class NamedCache {
    Own,              // a folder of the user's: the user's own folder lies there
    LinkToOthersOpen, // a link to a folder of another user's that anyone may write
    Relative,         // a relative path
};

void TestFrmOpen::oneCopyPerUserWithoutARuntimeFolder_data()
{
    QTest::addColumn<bool>("runtimeFolderSet"); // set, to a folder others can reach
    QTest::addColumn<NamedCache>("cache");      // $XDG_CACHE_HOME
    QTest::newRow("no runtime folder") << false << NamedCache::Own;
    QTest::newRow("a runtime folder others can reach") << true << NamedCache::Own;
    QTest::newRow("a cache folder by a link to another user's folder anyone may write")
        << false << NamedCache::LinkToOthersOpen;
    QTest::newRow("a cache folder of a relative path") << false << NamedCache::Relative;
}

// Without a runtime folder of the user's alone, and with no temporary folder to be had, a copy
// started as the program starts makes the user's own folder in the cache folder, which only the user
// can reach: the one the user names, else, when that one is not the user's own or is relative, the
// home's, and nothing is made in the one passed over. It leaves nothing but its start folder's lock
// in the start folder; a second copy of the user's, started in another folder, is refused.
void TestFrmOpen::oneCopyPerUserWithoutARuntimeFolder()
{
    QFETCH(bool, runtimeFolderSet);
    QFETCH(NamedCache, cache);
    const QTemporaryDir user;
    const QTemporaryDir otherStart;
    const QString startedIn = QDir::currentPath();
    const auto backToWhereItStarted = qScopeGuard([&startedIn] { QDir::setCurrent(startedIn); });
    ChangedEnvironment environment;
    QVERIFY(QDir().mkdir(user.filePath(QStringLiteral("home"))));
    environment.set("HOME", QFile::encodeName(user.filePath(QStringLiteral("home"))));
    QString ownFolder = user.filePath(QStringLiteral("home/.cache/kvdorin"));
    const QString othersOpen = user.filePath(QStringLiteral("others-open"));
    switch (cache) {
    case NamedCache::Own:
        environment.set("XDG_CACHE_HOME", QFile::encodeName(user.filePath(QStringLiteral("cache"))));
        ownFolder = user.filePath(QStringLiteral("cache/kvdorin"));
        break;
    case NamedCache::LinkToOthersOpen:
        QVERIFY(QDir().mkdir(othersOpen));
        QCOMPARE(::chmod(QFile::encodeName(othersOpen).constData(), 0777), 0);
        if (::chown(QFile::encodeName(othersOpen).constData(), kOtherUser, kOtherUser) != 0)
            QSKIP(qPrintable(QStringLiteral("This run cannot give a folder to another user: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        QVERIFY(QFile::link(othersOpen, user.filePath(QStringLiteral("cache-link"))));
        environment.set("XDG_CACHE_HOME", QFile::encodeName(user.filePath(QStringLiteral("cache-link"))));
        break;
    case NamedCache::Relative: environment.set("XDG_CACHE_HOME", "cache"); break;
    }
    QFile notAFolder(user.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    environment.set("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    if (runtimeFolderSet) {
        const QString runtime = user.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    } else {
        environment.unset("XDG_RUNTIME_DIR");
    }

    frmOpen::RunningCopyLocks firstCopy;
    frmOpen first(firstCopy, optionsOfTheEnvironment());
    QVERIFY(first.Load());
    QCOMPARE(m_script->requests().size(), 0);
    QCOMPARE(QDir(m_start->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("KVDorin.RUN")});
    QCOMPARE(QFileInfo(ownFolder).permissions()
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                    | QFile::ExeOther),
             QFile::Permissions());
    QVERIFY(firstCopy.user.isHeld());
    if (cache == NamedCache::LinkToOthersOpen)
        QCOMPARE(QDir(othersOpen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    secondCopyRefusedIn(otherStart.path());
}

// What the environment of a start names of the user's folders.
enum class UsersFolders { RuntimeFolder, NoRuntimeFolder, OtherHomeAndCache };

void TestFrmOpen::oneCopyPerUserWhateverTheEnvironment_data()
{
    QTest::addColumn<UsersFolders>("first");
    QTest::addColumn<UsersFolders>("second");
    QTest::newRow("first with a runtime folder, second without")
        << UsersFolders::RuntimeFolder << UsersFolders::NoRuntimeFolder;
    QTest::newRow("first without a runtime folder, second with one")
        << UsersFolders::NoRuntimeFolder << UsersFolders::RuntimeFolder;
    QTest::newRow("second with another home and cache folder")
        << UsersFolders::NoRuntimeFolder << UsersFolders::OtherHomeAndCache;
}

// Two copies of the user's, started in two folders as a login and a cleaned environment start them
// (su without a login, a script): the second is refused as a second copy of the user's, text 99,
// whichever runtime, cache or home folder each start sees.
void TestFrmOpen::oneCopyPerUserWhateverTheEnvironment()
{
    QFETCH(UsersFolders, first);
    QFETCH(UsersFolders, second);
    const QTemporaryDir user;
    const QTemporaryDir otherStart;
    const QString startedIn = QDir::currentPath();
    const auto backToWhereItStarted = qScopeGuard([&startedIn] { QDir::setCurrent(startedIn); });
    ChangedEnvironment environment;
    const auto homeOf = [&user](UsersFolders folders) {
        return user.filePath(folders == UsersFolders::OtherHomeAndCache ? QStringLiteral("other-home")
                                                                        : QStringLiteral("home"));
    };
    const auto see = [&](UsersFolders folders) {
        const QString home = homeOf(folders);
        QDir().mkpath(home);
        environment.set("HOME", QFile::encodeName(home));
        environment.set("XDG_CACHE_HOME", QFile::encodeName(QDir(home).filePath(QStringLiteral("cache"))));
        if (folders == UsersFolders::RuntimeFolder)
            environment.set("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
        else
            environment.unset("XDG_RUNTIME_DIR");
    };

    see(first);
    frmOpen::RunningCopyLocks firstCopy;
    frmOpen firstSplash(firstCopy, optionsOfTheEnvironment());
    QVERIFY(firstSplash.Load());
    QVERIFY(m_script->requests().isEmpty());

    see(second);
    // The second start's folder of the user's own would lie elsewhere: only the mark of the user's
    // copy, found whatever the environment, refuses it, and the folder is not made.
    const QString secondsOwnFolder = QDir(homeOf(second)).filePath(QStringLiteral("cache/kvdorin"));
    QVERIFY(second == UsersFolders::RuntimeFolder || !QFileInfo::exists(secondsOwnFolder));
    secondCopyRefusedIn(otherStart.path(), second == UsersFolders::RuntimeFolder ? QString() : secondsOwnFolder);
}

void TestFrmOpen::noFolderOfTheUsersOwnIsToldOnce_data()
{
    QTest::addColumn<bool>("relativeHome"); // else the home and the cache folder lie under a file
    QTest::newRow("the home and the cache folder under a file") << false;
    QTest::newRow("a home of a relative path") << true;
}

// No folder of the user's own can be had (no runtime folder, nor a temporary folder, and the places
// of the cache folder the user names and of the home's taken by a file, or a home of no absolute
// path): the copy runs, and says once that what the dialogs remember lasts until it ends, naming
// each folder it tried and why it cannot serve; it is still the user's running copy, and makes
// nothing in its start folder.
void TestFrmOpen::noFolderOfTheUsersOwnIsToldOnce()
{
    QFETCH(bool, relativeHome);
    const QTemporaryDir user;
    ChangedEnvironment environment;
    environment.unset("XDG_RUNTIME_DIR");
    QFile notAFolder(user.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    environment.set("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    QString problem;
    if (relativeHome) {
        environment.unset("XDG_CACHE_HOME");
        environment.set("HOME", "relative-home");
        problem = QStringLiteral("relative-home/.cache/kvdorin: ")
                  + modMain::LoadText(textid::HomeNotAbsolute, {QStringLiteral("relative-home")});
    } else {
        environment.set("XDG_CACHE_HOME", QFile::encodeName(notAFolder.fileName() + QStringLiteral("/cache")));
        environment.set("HOME", QFile::encodeName(notAFolder.fileName()));
        problem = QStringLiteral("%1/cache/kvdorin: %2\n%1/.cache/kvdorin: %2")
                      .arg(notAFolder.fileName(), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    }

    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, optionsOfTheEnvironment());
    QVERIFY(splash.Load());
    QVERIFY(splash.isVisible());
    QCOMPARE(m_script->messages().size(), 1);
    const dialogs::Request told = m_script->messages().constFirst();
    QCOMPARE(told.text, modMain::LoadText(textid::NoUserFolder, {problem}));
    QCOMPARE(told.icon, dialogs::Icon::Exclamation);
    QCOMPARE(told.title, QStringLiteral("KV-Dorin - Data Logger Management Program"));
    QVERIFY(runningCopy.user.isHeld());
    QVERIFY(runningCopy.startFolder.isLocked());
    QCOMPARE(QDir(m_start->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("KVDorin.RUN")});
}

// On a busy disk the start folder's lock waits for the disk to make this copy's names durable: the
// splash window is on the screen, taking its events, while it waits.
void TestFrmOpen::splashShowsWhileTheLockIsMadeDurable()
{
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    const QThread *windowThread = QThread::currentThread();
    bool syncedBeside = false;
    bool shownInTheSync = false;
    slowsync::onSync = [&](const std::string &path) {
        if (!QString::fromStdString(path).endsWith(QLatin1String("KVDorin.RUN")))
            return;
        syncedBeside = QThread::currentThread() != windowThread;
        // The window's own thread cannot wait here for its events, which do not pass meanwhile.
        for (int pass = 0; syncedBeside && pass < 10 && !shownInTheSync; ++pass)
            onWindowThread(splash, [&] {
                shownInTheSync = splash.isVisible() && splash.windowHandle() && splash.windowHandle()->isExposed();
            });
    };
    QVERIFY(splash.Load());
    slowsync::onSync = nullptr;
    QVERIFY(syncedBeside);
    QVERIFY(shownInTheSync);
    const std::optional<LockHolder> holder = LockHolder::Read(options().startFolderLockPath);
    QVERIFY(holder);
    QCOMPARE(holder->content(), LockHolder::ThisCopy().content());
}

void TestFrmOpen::loadShowsThePartNumberAndReadsTheSwitches()
{
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options({QStringLiteral("-D:/data/My Logs"), QStringLiteral("-niROD")}));
    QVERIFY(splash.Load());
    QVERIFY(splash.isVisible());
    QVERIFY(runningCopy.user.isHeld());
    QVERIFY(runningCopy.startFolder.isLocked());
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("P.No.48216"));
    QCOMPARE(Globals::CommandLineFolder, QStringLiteral("/data/My Logs"));
    QVERIFY(Globals::MakerMode);
    QVERIFY(!Globals::DebugView);
    QVERIFY(m_script->requests().isEmpty());
}

void TestFrmOpen::controlsAreArranged()
{
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    QVERIFY(splash.Load());
    using namespace place;
    const auto label = [&splash](const char *name) { return splash.findChild<QWidget *>(QLatin1String(name)); };
    const QWidget *frame = label("fraOpen");
    const int tolerance = 2 * twips::kPerInch / 96 + 1; // whole pixels at each end
    for (const char *name : {"lblPCs", "lblVersion", "lblCopyright", "lblCompany"})
        QVERIFY2(qAbs(Left(label(name)) + Width(label(name)) - (Width(frame) - 120)) <= tolerance, name);
    QVERIFY(qAbs(Top(label("lblCopyright")) + Height(label("lblCopyright")) - (Height(frame) - 120)) <= tolerance);
    QVERIFY(qAbs(Top(label("lblCompany")) + Height(label("lblCompany")) + 120 - Top(label("lblCopyright")))
            <= tolerance);
    QVERIFY(qAbs(Left(label("lblTM")) - (Left(label("lblTitle")) + Width(label("lblTitle")) + 120)) <= tolerance);
}

void TestFrmOpen::startStepShowsWhole_data()
{
    QTest::addColumn<modMain::TextLanguage>("language");
    QTest::addColumn<int>("text");
    for (const auto &[name, language] : {std::pair{"English", modMain::TextLanguage::English},
                                         std::pair{"Japanese", modMain::TextLanguage::Japanese}}) {
        QTest::addRow("%s, looking", name) << language << textid::SettlingTrendFiles;
        QTest::addRow("%s, counting", name) << language << textid::SettlingTrendFilesOf;
    }
}

// The start's line shows what the start does whole, the largest counts in it, beside the window's
// other texts, over none of them and under none; it goes with the step.
void TestFrmOpen::startStepShowsWhole()
{
    QFETCH(modMain::TextLanguage, language);
    QFETCH(int, text);
    modMain::setTextLanguage(language);
    const auto english = qScopeGuard([] { modMain::setTextLanguage(modMain::TextLanguage::English); });
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    QVERIFY(splash.Load());
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const auto *line = splash.findChild<QLabel *>(QStringLiteral("lblStartStep"));
    QVERIFY(line->isHidden());
    const QString step = modMain::LoadText(text, {QStringLiteral("100000"), QStringLiteral("100000")});
    splash.showStartStep(step);
    QVERIFY(line->isVisible());
    // Painted line by line as it wraps, every character of it.
    const auto withoutBlanks = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    QCOMPARE(withoutBlanks(cuttexts::paintedTexts(*line).join(QString())), withoutBlanks(step));
    // Whole in its place, beside the other texts (the design's own overlaps of the rule and the
    // picture are theirs).
    QCOMPARE(cuttexts::find(splash).filter(QStringLiteral("lblStartStep")), QStringList());
    splash.showStartStep(QString());
    QVERIFY(line->isHidden());
}

void TestFrmOpen::doubleClickPauses()
{
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    QVERIFY(splash.Load());
    QTest::mouseDClick(splash.findChild<QFrame *>(QStringLiteral("fraOpen")), Qt::LeftButton);
    QCOMPARE(m_script->messages().size(), 1);
    QCOMPARE(m_script->messages().first().text, QStringLiteral("Pause!!"));
    QCOMPARE(m_script->messages().first().title, QStringLiteral("Pause"));
    QCOMPARE(m_script->messages().first().icon, dialogs::Icon::Information);
}

void TestFrmOpen::handOverShowsTheMainWindow()
{
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options({QStringLiteral("-DEBUG")}));
    QVERIFY(splash.Load());
    const std::unique_ptr<frmMain> window = splash.Activate();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!splash.isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!window->cmdInst[6]->isHidden()); // debug view
    UserRunningCopy anotherCopy;
    QCOMPARE(anotherCopy.take(options().userCopyName), UserRunningCopy::Outcome::HeldByAnotherCopy);
    m_script->answer(dialogs::Yes);
    window->cmdInst[5]->click();
    QVERIFY(!window->isVisible());
}

void TestFrmOpen::handOverEndsWhenTheMainWindowCannotLoad()
{
    LockedFile otherComputer;
    QCOMPARE(otherComputer.lock(m_start->filePath(QStringLiteral("KVDorin.LCK"))), LockedFile::Outcome::Locked);
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    QVERIFY(splash.Load());
    QVERIFY(!splash.Activate());
    QVERIFY(!splash.isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY(m_script->messages().first().text.startsWith(QStringLiteral("A data base is being used for")));
}

// The system's end asked once the main window is loaded and shown, before it has taken any event:
// the window takes it and ends the program as Exit does, without its question.
void TestFrmOpen::endAskedAsTheWindowComesReachesIt()
{
    const systemend::EndSignals endSignals;
    systemend::Watch watch(endSignals);
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    QVERIFY(splash.Load());
    const std::unique_ptr<frmMain> window = splash.Activate();
    QVERIFY(window);
    watch.request();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
    QVERIFY(m_script->requests().isEmpty());
    QVERIFY(QFile::exists(m_start->filePath(QStringLiteral("KVDorin.ini"))));
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("KVDorin.LCK"))));
}

namespace {

// The splash window as one look from the thread that removes the files found it, once the window
// had handled the event that look posted to it (or not: `handled` false).
struct SplashLook
{
    bool fromWindowThread = false; // the file was removed on the window's own thread
    bool handled = false;
    qint64 sinceFirstRemovalMs = -1; // when the window handled it
    bool stepShown = false;
    QString step;
};

} // namespace

// A start after a Delete of a month of thousands of trend logs that was cut short as it began to
// remove their files, on a disk where each removal takes longer: the start puts the files in
// order beside the splash window, which takes its events throughout, no two passes of its event
// loop more than the bound apart while the files go; once that has run a second, the splash says
// what the start does and how far it has come, and the line goes with the step. The month's files
// go with the list that noted them; the logs still stored keep theirs.
void TestFrmOpen::startAfterADeletionCutShortKeepsTheSplashLive()
{
    constexpr int kMonthTrends = 2000;
    constexpr int kLookEvery = 100;
    // How much longer each removal of a file takes: the month's files, removed side by side, still
    // take a few seconds.
    constexpr int kRemovalDelayMs = 10;
    // A look the window handles this long after the first removal finds the splash's line shown: a
    // second since the settling began, and a step of the window's.
    constexpr qint64 kShownFromMs = shortsteps::kProgressShownAfter.count() + 100;
    constexpr double kBoundMs = 200;
    QList<StoredLog> logs;
    for (int k = 1; k <= kMonthTrends; ++k)
        logs << StoredLog(k, LogType::IntervalTrend);
    for (int k = 1; k <= 3; ++k)
        logs << StoredLog(kMonthTrends + k, LogType::IntervalTrend).withMonth(QStringLiteral("02/24"));
    const CutDeletionData cut(m_start->path(), logs, QStringLiteral("01/24"));
    QVERIFY(cut.cut);
    QVERIFY(QFileInfo::exists(cut.list));
    for (const QString &file : cut.listed)
        QVERIFY(QFileInfo::exists(file));
    // And files an import cut short left under their temporary names, for the start to look for.
    QStringList pending;
    for (const char *name : {"24/01/CUT1_T1_L9001.Dat.pending", "24/03/CUT2_T2_L9002.Dat.pending"}) {
        pending << QDir(Globals::DataFolder).filePath(QLatin1String(name));
        QVERIFY(QDir().mkpath(QFileInfo(pending.constLast()).path()));
        QFile file(pending.constLast());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    StartFolderFixture::resetProgramSettings();

    frmOpen::RunningCopyLocks runningCopy;
    frmOpen splash(runningCopy, options());
    QVERIFY(splash.Load());

    // Every pass of the splash's event loop fires the timer; the gaps count that span a time in
    // which files went.
    std::atomic<int> removals = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 lastPass = 0;
    int removalsAtLastPass = 0;
    qint64 longestGap = 0;
    const auto pass = [&] {
        const qint64 now = clock.elapsed();
        const int removed = removals;
        if (removed > 0 && removalsAtLastPass < kMonthTrends)
            longestGap = std::max(longestGap, now - lastPass);
        lastPass = now;
        removalsAtLastPass = removed;
    };
    QTimer everyPass;
    everyPass.setInterval(0);
    connect(&everyPass, &QTimer::timeout, this, pass);
    everyPass.start();

    // The files are removed side by side: each thread that removes one looks at the splash now and
    // then, and waits until the window has handled its look.
    QMutex looking;
    QList<SplashLook> looks;
    QElapsedTimer sinceFirstRemoval;
    const QThread *windowThread = QThread::currentThread();
    std::atomic<int> pendingOnWindowThread = 0;
    slowremoval::onRemoval = [&](const char *path) {
        if (QByteArray(path).endsWith(".pending") && QThread::currentThread() == windowThread)
            ++pendingOnWindowThread;
        if (!QByteArray(path).endsWith(".Dat"))
            return;
        const int removal = ++removals;
        if (removal == 1) {
            const QMutexLocker locked(&looking);
            sinceFirstRemoval.start();
        }
        if (removal % kLookEvery != 0)
            return;
        SplashLook look;
        look.fromWindowThread = QThread::currentThread() == windowThread;
        // The window's own thread cannot wait here for its event loop, which does not run meanwhile.
        if (!look.fromWindowThread)
            look.handled = onWindowThread(splash, [&] {
                const QMutexLocker locked(&looking);
                look.sinceFirstRemovalMs = sinceFirstRemoval.elapsed();
                const auto *line = splash.findChild<QLabel *>(QStringLiteral("lblStartStep"));
                look.stepShown = line->isVisible();
                look.step = line->text();
            });
        const QMutexLocker locked(&looking);
        looks << look;
    };
    slowremoval::delayMicroseconds = kRemovalDelayMs * 1000;
    const std::unique_ptr<frmMain> window = splash.Activate();
    // Back in the event loop.
    pass();
    slowremoval::delayMicroseconds = 0;
    slowremoval::onRemoval = nullptr;
    everyPass.stop();
    QVERIFY(window);

    QCOMPARE(removals.load(), kMonthTrends);
    QCOMPARE(looks.size(), kMonthTrends / kLookEvery);
    QVERIFY2(longestGap <= kBoundMs, qPrintable(QStringLiteral("%1 ms without a pass").arg(longestGap)));
    std::sort(looks.begin(), looks.end(), [](const SplashLook &one, const SplashLook &other) {
        return one.sinceFirstRemovalMs < other.sinceFirstRemovalMs;
    });
    int lastSettled = 0;
    for (qsizetype k = 0; k < looks.size(); ++k) {
        const SplashLook &look = looks[k];
        QVERIFY2(!look.fromWindowThread && look.handled, qPrintable(QStringLiteral("look %1").arg(k + 1)));
        if (look.sinceFirstRemovalMs < kShownFromMs)
            continue;
        QVERIFY2(look.stepShown, qPrintable(QStringLiteral("look %1").arg(k + 1)));
        const std::optional<std::pair<int, int>> count = ProgressCounts(look.step, textid::SettlingTrendFilesOf);
        QVERIFY2(count, qPrintable(look.step));
        QCOMPARE(count->second, kMonthTrends);
        QVERIFY(count->first >= lastSettled && count->first <= kMonthTrends);
        lastSettled = count->first;
    }
    QVERIFY2(lastSettled > 0, "no look a second after the first removal");
    QVERIFY(splash.findChild<QLabel *>(QStringLiteral("lblStartStep"))->isHidden());

    // The month's files and their list are gone, the files under temporary names too, removed
    // beside the window; the logs still stored keep theirs.
    QCOMPARE(pendingOnWindowThread.load(), 0);
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), cut.kept);
    QCOMPARE(StoredLogs::DataFolderFiles(), cut.keptFiles);
    QVERIFY(m_script->messages().isEmpty());
    m_script->answer(dialogs::Yes);
    window->cmdInst[5]->click();
    QVERIFY(!window->isVisible());
}

KV_TEST_MAIN(TestFrmOpen)
#include "tst_frmopen.moc"
