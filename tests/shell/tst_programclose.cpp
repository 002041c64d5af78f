// The program's own close of its windows against the window system's close request: the automatic
// sequence's end closes the program, as the user set it to; the close the program makes while input
// is refused goes through, where the window system's close is refused and told. The system's end
// (platform/SystemEnd.h) runs Exit without its question: at once when nothing runs, answering a
// question of Exit's or of a command as its Escape would, and once a command has ended, which it
// cancels where the command offers its Cancel.

#include "DownloadFixture.h"

#include "core/TextIds.h"
#include "platform/SystemEnd.h"
#include "support/EventLoop.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Long enough for a loaded machine never to reach it.
constexpr int kPatienceMs = 10000;

// The main window up in a start folder of its own, the system's end watched and handed to it as the
// program's start hands it.
class EndingWindow
{
public:
    EndingWindow()
    {
        modMain::setTextLanguage(modMain::TextLanguage::English);
        Globals::StartFolder = start.path();
    }

    bool open()
    {
        if (!window.Load())
            return false;
        QObject::connect(&watch, &systemend::Watch::endRequested, &window.exitCommand(),
                         &ExitCommand::endAtSystemRequest);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QString lockFile() const { return start.filePath(QStringLiteral("KVDorin.LCK")); }
    // The program ended as Exit ends it: the window closed, the settings written, the lock file gone.
    bool endedAsExitEnds()
    {
        if (!QTest::qWaitFor([this] { return !window.isVisible(); }, kPatienceMs))
            return false;
        QFile settings(start.filePath(QStringLiteral("KVDorin.ini")));
        return settings.open(QIODevice::ReadOnly) && settings.readAll().contains("Execute Count\t1")
               && !QFile::exists(lockFile());
    }

    StartFolderFixture start;
    systemend::EndSignals endSignals;
    systemend::Watch watch{endSignals};
    frmMain window;
};

// A question still up once the patience has run out is answered No, so that the test goes on to
// fail instead of waiting for ever.
class UnansweredQuestion
{
public:
    UnansweredQuestion()
    {
        QTimer::singleShot(kPatienceMs, &m_timer, [this] {
            if (auto *question = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_stood = true;
                question->done(QMessageBox::No);
            }
        });
    }
    bool stood() const { return m_stood; }

private:
    QObject m_timer;
    bool m_stood = false;
};

} // namespace

// What stands when the system's end comes.
enum class CommandStands { CancelOffered, NoCancel, Asking };

class tst_ProgramClose : public QObject
{
    Q_OBJECT

private slots:
    void automaticEndClosesTheProgram();
    void windowSystemsCloseRefusedWhileACommandRuns();
    void systemEndDuringTheStartEndsIt();
    void systemEndClosesWithoutQuestion();
    void sessionEndClosesWithoutAWord();
    void systemEndAnswersExitsQuestion();
    void systemEndWaitsForTheCommand_data();
    void systemEndWaitsForTheCommand();
};

// In maker mode the user ticks Automatic Download and Automatic Termination, each asked and answered
// Yes; the instrument connects, the sequence runs to its end, and the program ends through Exit
// without its question: the settings written with the mode the user set, the lock file removed.
void tst_ProgramClose::automaticEndClosesTheProgram()
{
    DownloadFixture fixture;
    Globals::MakerMode = true; // the Automatic Termination box is offered in maker mode only
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    const auto &boxes = window.pages.download->chkAutoLoad;
    QVERIFY(boxes[2]->isVisible());
    // Before the first connection, which the supervision timer asks for a second after the start.
    QTest::mouseClick(boxes[0], Qt::LeftButton);
    QTest::mouseClick(boxes[2], Qt::LeftButton);
    QVERIFY(boxes[0]->isChecked());
    QVERIFY(boxes[2]->isChecked());
    QVERIFY(Globals::AutoTerminate);

    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, 25000));
    QCOMPARE(fixture.logCount(textid::LogAutoModeFinished), 1);
    QVERIFY(!fixture.emulator.isPoweredOn());
    QStringList asked;
    for (const dialogs::Request &request : fixture.script.messages())
        asked << request.text;
    QCOMPARE(asked, (QStringList{modMain::LoadText(textid::SelectAutomaticLoad),
                                 modMain::LoadText(textid::TerminateAfterDownload)}));
    QFile settings(fixture.start.filePath(QStringLiteral("KVDorin.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("Auto Load Mode\tTrue\tFalse\tTrue"));
    QVERIFY(!QFile::exists(fixture.start.filePath(QStringLiteral("KVDorin.LCK"))));
}

// While a command runs, the title bar's close goes nowhere and the user is told; the program closes
// that notice itself as the command ends, while the command's refusal still stands. Once the
// command is over the close box asks Exit's question again.
void tst_ProgramClose::windowSystemsCloseRefusedWhileACommandRuns()
{
    StartFolderFixture start;
    modMain::setTextLanguage(modMain::TextLanguage::English);
    Globals::StartFolder = start.path();
    dialogs::Script script;
    frmMain window;
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString lockFile = start.filePath(QStringLiteral("KVDorin.LCK"));

    std::optional<frmMain::RunningCommand> running(std::in_place, window);
    windowsystem::closeRequest(window);
    QVERIFY(QTest::qWaitFor([&script] { return !script.noticesUp().isEmpty(); }));
    eventloop::letRun();
    QCOMPARE(script.noticesUp(), QStringList{modMain::LoadText(textid::OperationRunningWait)});
    QVERIFY(window.isVisible());
    QVERIFY(QFile::exists(lockFile));

    running.reset();
    QCOMPARE(script.noticesUp(), QStringList());
    eventloop::letRun();
    QVERIFY(window.isVisible());
    // Nothing but the notice was asked: the refused close does not come back once the command is over.
    QCOMPARE(script.messages().size(), 1);

    script.answer(dialogs::Yes);
    windowsystem::closeRequest(window);
    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    QCOMPARE(script.messages().size(), 2);
    QCOMPARE(script.messages().constLast().text, modMain::LoadText(textid::EndQuestion));
    QVERIFY(!QFile::exists(lockFile));
}

// The end asked during the start (the trend files' settling lets the events through): the window's
// load ends the start before the window shows, the data folder's lock taken and removed again, and
// no settings file written, the run having changed nothing of what it keeps.
void tst_ProgramClose::systemEndDuringTheStartEndsIt()
{
    EndingWindow ending;
    ending.watch.request();
    QVERIFY(!ending.window.Load());
    QVERIFY(QFile::exists(ending.start.filePath(QStringLiteral("KVDorin.mdb"))));
    QVERIFY(!QFile::exists(ending.lockFile()));
    QVERIFY(!QFile::exists(ending.start.filePath(QStringLiteral("KVDorin.ini"))));
}

// Nothing runs: the program ends at once, asking nothing.
void tst_ProgramClose::systemEndClosesWithoutQuestion()
{
    EndingWindow ending;
    QVERIFY(ending.open());
    const dialogs::Script script;
    ending.watch.request();
    QVERIFY(ending.endedAsExitEnds());
    QCOMPARE(script.requests().size(), 0);
}

// The session manager's end, as the toolkit hands it over: a request to quit, which also closes
// every window. Exit's settings write is slow, letting the window's events through: the close the
// end brought tells the user nothing (no "wait until it ends" behind the write's progress), and the
// program ends as Exit ends it.
void tst_ProgramClose::sessionEndClosesWithoutAWord()
{
    EndingWindow ending;
    QVERIFY(ending.open());
    const dialogs::Script script;
    // What the program tells meanwhile, looked at on every pass of the event loop.
    QStringList told;
    QTimer everyPass;
    everyPass.setInterval(0);
    QObject::connect(&everyPass, &QTimer::timeout, &everyPass, [&] {
        for (const QString &notice : script.noticesUp())
            if (!told.contains(notice))
                told << notice;
    });
    everyPass.start();
    slowsync::delayMilliseconds = 300;
    const auto quickDisk = qScopeGuard([] { slowsync::delayMilliseconds = 0; });
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QVERIFY(ending.endedAsExitEnds());
    QCOMPARE(told, QStringList());
    QCOMPARE(script.requests().size(), 0);
}

// The user's Exit asks its question as the end comes: the question is answered as its Escape
// answers it, and the program ends without it.
void tst_ProgramClose::systemEndAnswersExitsQuestion()
{
    EndingWindow ending;
    QVERIFY(ending.open());
    // The end comes while the question is up.
    QTimer::singleShot(0, &ending.watch, [&ending] { ending.watch.request(); });
    const UnansweredQuestion unanswered;
    ending.window.cmdInst[MainWindowParts::ExitButton]->click();
    QVERIFY(!unanswered.stood());
    QVERIFY(ending.endedAsExitEnds());
}

void tst_ProgramClose::systemEndWaitsForTheCommand_data()
{
    QTest::addColumn<CommandStands>("stands");
    QTest::newRow("its progress window offers its Cancel") << CommandStands::CancelOffered;
    QTest::newRow("its progress window offers no Cancel") << CommandStands::NoCancel;
    QTest::newRow("its question is up") << CommandStands::Asking;
}

// The command ends as its Cancel ends it, where it offers one; a question of it is answered as its
// Escape answers it; the window stays, its lock held, until the command has ended, then the
// program ends.
void tst_ProgramClose::systemEndWaitsForTheCommand()
{
    QFETCH(CommandStands, stands);
    EndingWindow ending;
    QVERIFY(ending.open());
    frmMain &window = ending.window;
    const QSignalSpy told(&ending.watch, &systemend::Watch::endRequested);
    std::optional<frmMain::RunningCommand> running(std::in_place, window);
    if (stands == CommandStands::Asking) {
        QTimer::singleShot(0, &ending.watch, [&ending] { ending.watch.request(); });
        const UnansweredQuestion unanswered;
        QVERIFY(dialogs::messageBox(QStringLiteral("Go on?"), dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                    QString(), &window)
                != dialogs::Yes);
        QVERIFY(!unanswered.stood());
    } else {
        window.Progress->Show(stands == CommandStands::CancelOffered ? ProgressWindow::Cancel::Offered
                                                                     : ProgressWindow::Cancel::NotOffered);
        ending.watch.request();
        QVERIFY(QTest::qWaitFor([&told] { return told.count() > 0; }, kPatienceMs));
        QCOMPARE(window.Progress->Canceled(), stands == CommandStands::CancelOffered);
        window.Progress->Unload();
    }
    eventloop::letRun();
    QVERIFY(window.isVisible());
    QVERIFY(QFile::exists(ending.lockFile()));
    running.reset();
    QVERIFY(ending.endedAsExitEnds());
}

KV_TEST_MAIN(tst_ProgramClose)
#include "tst_programclose.moc"
