// While a command runs, its waits included, the main window takes no click, key or wheel turn begun
// on its controls: nothing on it changes and nothing starts; the user is told once, by a notice that
// an operation runs, which goes with the command, and the command ends as it would have. While a
// statement waits for the database no window takes input begun in the wait: it never runs, neither
// then nor once the command is over. Input the window system held while a command let no event
// through is judged by when the user gave it: given before the command began, it runs after it;
// begun during the command, it goes nowhere, without a notice once the command is over, however
// long the command let no event through.

#include "CommandGateFixture.h"

#include "link/modAddLib.h"
#include "pages/ProgressWindow.h"
#include "pages/frmUpload.h"
#include "print/frmCertificate.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QLabel>
#include <QScrollBar>

#include <stdexcept>

using OtherHold = commandgatetest::Hold;

namespace {

// The command that waits for a database another program holds.
enum class Waiting {
    Data,              // the page button Data: the log tree is built
    ViewData,          // View Data of the Log In/Out page: the log is read
    CompleteDownload,  // Complete Download: the instrument's latest results are stored, under the progress window
    Delete,            // Delete of the Log In/Out page: the logs are deleted
    CalibrationReport, // Print in the calibration report's window: the report is stored
    Import,            // Download Logger Data: the logs are stored, under the progress window with its Cancel
};

// How long the other program holds the database.
enum class Hold {
    LetGo, // until the input was handed on: the command goes through
    Kept,  // to the end: the command gives up waiting and says so
};

// What the user gives through the window system while it waits.
enum class Given {
    LastCalibration, // a click on the page button Last Calibration
    Set,             // a click on the page button Set
    Escape,          // Escape on the main window
    CloseRequest,    // the title bar's close of the main window
    ReportPrint,     // a second click on Print in the calibration report's window
    ProgressText,    // a click on the progress window's text
    ProgressCancel,  // a click on the progress window's Cancel
};

// Where the window system's clock, which stamps the user's input, stands against Qt's own input
// clock (wrapping at 2^32).
enum class Clock {
    Own,       // the same: the platform stamps with Qt's clock, as the offscreen one does
    AheadLess, // ahead by less than 2^31 ms, as a compositor's wall clock may stand
    AheadMore, // ahead by more than 2^31 ms, so behind it on the wrapping clock
    Wrapping,  // it passes 2^32 and begins at 0 again after the pointer's move, before the click
};

// When the user clicks Set, against a command that waits for the database or takes no event.
enum class Clicked {
    InTheWait,        // while the command waits
    InTheStep,        // a second before the end of a step that takes no event
    BeforeTheCommand, // just before it began, the click reaching the program in its wait or after its step
};

// How long the wrapping clock stands before 2^32 at the pointer's move; the click comes later.
constexpr userinput::InputTime kBeforeTheWrapMs = 20;

} // namespace

class tst_CommandGateInput : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }
    void windowTakesNoInputWhileACommandRuns_data();
    void windowTakesNoInputWhileACommandRuns();
    void inputOfTheWindowSystemDuringADatabaseWait_data();
    void inputOfTheWindowSystemDuringADatabaseWait();
    void inputJudgedOnTheClockThatStampedIt_data();
    void inputJudgedOnTheClockThatStampedIt();
    void inputGivenBeforeACommandRunsAfterIt_data();
    void inputGivenBeforeACommandRunsAfterIt();
    void inputBegunWhileACommandLetsNoEventThroughGoesNowhere_data();
    void inputBegunWhileACommandLetsNoEventThroughGoesNowhere();
    void inputHeldThroughAStepLongerThanTheTrust_data();
    void inputHeldThroughAStepLongerThanTheTrust();
    void nothingRunsWhileAnExceptionLeavesACommand();
    void severalAdaptersToldOnceTheCommandEnds();

private:
    CommandGateFixture &fixture() { return *m_fixture; }
    frmMain &window() { return m_fixture->window(); }
    // The command of the fixture that waits; none for Data.
    static std::optional<CommandGateFixture::Command> commandOf(Waiting waiting);
    // The other program's hold the command waits for.
    static OtherHold holdFor(Waiting waiting);
    // Sets the waiting command up, short of starting it.
    void prepare(Waiting waiting);
    // The logs and the instrument's information read by a complete download, then the waiting
    // command set up and the pointer moved over the window; nothing asked so far is kept.
    void readAndPrepare(Waiting waiting);
    // Starts it as the user does; returns once it has ended.
    void start(Waiting waiting);
    // Gives the input through the window system.
    void give(Given given);
    // The messages that said an operation runs (texts 5374 and 5870).
    QStringList refusals();
    // How far the clock stands ahead of Qt's own input clock, from now on.
    static userinput::InputTime aheadOf(Clock clock);

    std::optional<CommandGateFixture> m_fixture;
};

std::optional<CommandGateFixture::Command> tst_CommandGateInput::commandOf(Waiting waiting)
{
    using Command = CommandGateFixture::Command;
    switch (waiting) {
    case Waiting::Data: return std::nullopt;
    case Waiting::ViewData: return Command::ViewData;
    case Waiting::CompleteDownload: return Command::CompleteDownload;
    case Waiting::Delete: return Command::Delete;
    case Waiting::CalibrationReport: return Command::CalibrationReport;
    case Waiting::Import: return Command::LogDataDownload;
    }
    return std::nullopt;
}

OtherHold tst_CommandGateInput::holdFor(Waiting waiting)
{
    const std::optional<CommandGateFixture::Command> command = commandOf(waiting);
    return command ? commandgatetest::holdOf(*command).value_or(OtherHold::Read) : OtherHold::Exclusive;
}

void tst_CommandGateInput::prepare(Waiting waiting)
{
    if (const std::optional<CommandGateFixture::Command> command = commandOf(waiting))
        fixture().prepare(*command);
    else
        window().cmdInst_Click(0);
}

void tst_CommandGateInput::readAndPrepare(Waiting waiting)
{
    QTest::mouseClick(fixture().download().command(0), Qt::LeftButton);
    prepare(waiting);
    fixture().download().script.clear();
    // The user's pointer comes to the window, which knows the window system's clock from then on.
    windowsystem::movePointer(window());
}

void tst_CommandGateInput::start(Waiting waiting)
{
    if (const std::optional<CommandGateFixture::Command> command = commandOf(waiting))
        fixture().start(*command);
    else
        QTest::mouseClick(window().cmdInst[2], Qt::LeftButton);
}

void tst_CommandGateInput::give(Given given)
{
    const auto certificate = [] {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<frmCertificate *>(shown); window && window->isVisible())
                return window;
        return static_cast<frmCertificate *>(nullptr);
    };
    frmUpload *progress = window().Progress->window();
    switch (given) {
    case Given::LastCalibration: windowsystem::click(*window().cmdInst[3]); return;
    case Given::Set: windowsystem::click(*window().cmdInst[4]); return;
    case Given::Escape: windowsystem::key(window(), Qt::Key_Escape); return;
    case Given::CloseRequest: windowsystem::closeRequest(window()); return;
    case Given::ReportPrint:
        QVERIFY(certificate());
        windowsystem::click(*certificate()->findChild<QPushButton *>(QStringLiteral("cmdPrint")));
        return;
    case Given::ProgressText:
        QVERIFY(progress && progress->isVisible());
        windowsystem::click(*progress->lblUpload());
        return;
    case Given::ProgressCancel:
        QVERIFY(progress && progress->isVisible());
        windowsystem::click(*progress->cmdUpload());
        return;
    }
}

QStringList tst_CommandGateInput::refusals()
{
    const QStringList running{modMain::LoadText(textid::OperationRunning),
                              modMain::LoadText(textid::OperationRunningWait)};
    QStringList told;
    for (const dialogs::Request &message : fixture().download().script.messages())
        if (running.contains(message.text))
            told << message.text;
    return told;
}

void tst_CommandGateInput::windowTakesNoInputWhileACommandRuns_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("download page") << 0;
    QTest::newRow("Log In/Out page") << 2;
    QTest::newRow("Calibration History page") << 3;
    QTest::newRow("Option page") << 4;
    QTest::newRow("data view") << -1;
}

void tst_CommandGateInput::windowTakesNoInputWhileACommandRuns()
{
    QFETCH(int, page);
    QTest::mouseClick(fixture().download().command(0), Qt::LeftButton);
    fixture().select(LogType::IntervalTrend);
    if (page < 0)
        QTest::mouseClick(window().pages.log->cmdDetail, Qt::LeftButton);
    else
        window().cmdInst_Click(page);
    fixture().download().script.clear();
    const qint64 logsBefore = DownloadFixture::rows(QStringLiteral("Log_Head"));
    const qsizetype framesBefore = fixture().download().emulator.bodies().size();

    std::optional<OtherProgram> other(std::in_place, Globals::DatabasePath, OtherHold::Exclusive);
    int pressed = 0;
    QStringList before;
    QStringList during;
    QTimer::singleShot(0, &window(), [&] {
        QVERIFY(window().Gate.held());
        before = fixture().shown();
        for (QWidget *control : window().findChildren<QWidget *>()) {
            // Each control the user can reach, down to the last one inside it; the scroll bars
            // still scroll.
            if (!control->isVisible() || !control->isEnabled() || qobject_cast<QScrollBar *>(control)
                || qobject_cast<QScrollBar *>(control->parentWidget())
                || !control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
                continue;
            QTest::mouseClick(control, Qt::LeftButton);
            QTest::mouseClick(control, Qt::RightButton);
            QTest::keyClick(control, Qt::Key_Space);
            pressed += 3;
        }
        during = fixture().shown();
        other.reset();
    });
    // View Data of the log selected, which waits for the database meanwhile.
    window().pages.log->cmdDetail->click();

    QVERIFY(pressed > 0);
    QCOMPARE(during, before);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), logsBefore);
    QCOMPARE(fixture().download().emulator.bodies().size(), framesBefore);
    // Told once, by one notice, which offers no Cancel as the window shows none, and which went with
    // the command.
    QCOMPARE(refusals(), QStringList{modMain::LoadText(textid::OperationRunningWait)});
    QCOMPARE(fixture().download().script.messages().size(), 1);
    QCOMPARE(fixture().download().script.noticesUp(), QStringList());
    // The command went on to its end: the log is on view.
    QVERIFY(window().pages.browse->isVisible());
}

void tst_CommandGateInput::inputOfTheWindowSystemDuringADatabaseWait_data()
{
    QTest::addColumn<Waiting>("waiting");
    QTest::addColumn<Given>("given");
    QTest::addColumn<Hold>("hold");
    QTest::addColumn<int>("told"); // the text that tells the input was refused; 0 for none
    const int wait = textid::OperationRunningWait;
    const int waitOrCancel = textid::OperationRunning;
    QTest::newRow("Last Calibration clicked while Data waits")
        << Waiting::Data << Given::LastCalibration << Hold::LetGo << wait;
    QTest::newRow("Set clicked while Data waits") << Waiting::Data << Given::Set << Hold::LetGo << wait;
    QTest::newRow("Escape while Data waits") << Waiting::Data << Given::Escape << Hold::LetGo << wait;
    QTest::newRow("window closed while Data waits") << Waiting::Data << Given::CloseRequest << Hold::LetGo << wait;
    QTest::newRow("Set clicked while Data waits in vain") << Waiting::Data << Given::Set << Hold::Kept << wait;
    QTest::newRow("Set clicked while View Data waits") << Waiting::ViewData << Given::Set << Hold::LetGo << wait;
    QTest::newRow("Last Calibration clicked while View Data waits in vain")
        << Waiting::ViewData << Given::LastCalibration << Hold::Kept << wait;
    QTest::newRow("Set clicked while Complete Download stores")
        << Waiting::CompleteDownload << Given::Set << Hold::LetGo << waitOrCancel;
    QTest::newRow("Set clicked while Complete Download stores in vain")
        << Waiting::CompleteDownload << Given::Set << Hold::Kept << waitOrCancel;
    QTest::newRow("Set clicked while Delete waits") << Waiting::Delete << Given::Set << Hold::LetGo << wait;
    QTest::newRow("Escape while Delete waits in vain") << Waiting::Delete << Given::Escape << Hold::Kept << wait;
    QTest::newRow("Print clicked again while the report is stored")
        << Waiting::CalibrationReport << Given::ReportPrint << Hold::LetGo << wait;
    QTest::newRow("progress window clicked while the logs are stored")
        << Waiting::Import << Given::ProgressText << Hold::LetGo << waitOrCancel;
    QTest::newRow("Cancel clicked while the logs are stored")
        << Waiting::Import << Given::ProgressCancel << Hold::LetGo << 0;
}

// Another program holds the database while a command's statement waits for it; meanwhile the user
// clicks, types or closes a window, which the window system queues for the program as it does a
// person's input. The wait hands it on at once and it is refused there, told once by a notice while
// the command runs, but for the progress window's Cancel; the other program lets go once it was
// handed on (or keeps its hold, and the command gives up waiting and says so), and the command ends
// as it would have. Nothing of the input runs, neither in the wait nor once the command is over; the
// notice gives way to the command's own messages and goes with the command.
void tst_CommandGateInput::inputOfTheWindowSystemDuringADatabaseWait()
{
    QFETCH(Waiting, waiting);
    QFETCH(Given, given);
    QFETCH(Hold, hold);
    QFETCH(int, told);
    dialogs::Script &script = fixture().download().script;
    readAndPrepare(waiting);
    // A message of the command's own never stands beside the notice; the report's window stands
    // over the others as a modal window, as it does for the user.
    QStringList besideTheNotice;
    script.whileAsked([&](const dialogs::Request &request) {
        if (!script.noticesUp().isEmpty())
            besideTheNotice << request.text;
        if (request.kind != dialogs::Request::Kind::Window)
            return;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (qobject_cast<frmCertificate *>(shown))
                shown->setWindowModality(Qt::ApplicationModal);
    });
    QStringList toldAtTheEnd;
    connect(&window().Gate, &CommandGate::heldChanged, this, [&](bool held) {
        if (!held)
            toldAtTheEnd = refusals();
    });

    const OtherHold otherHold = holdFor(waiting);
    std::optional<OtherProgram> other(std::in_place, Globals::DatabasePath, otherHold);
    int waitingTicks = 0;
    bool givenInTheWait = false;
    QStringList refusedInTheWait;
    QStringList noticesInTheWait;
    QTimer meanwhile;
    connect(&meanwhile, &QTimer::timeout, this, [&] {
        if (!other)
            return;
        if (!givenInTheWait) {
            // A read waits at its first statement; a store when it commits. The user clicks once
            // it has waited a while: the input is given in the wait.
            if (!window().Gate.held() || (otherHold == OtherHold::Read && !commandgatetest::aStoreWaitsToCommit())
                || ++waitingTicks < 2)
                return;
            give(given);
            givenInTheWait = true;
        } else if (!windowsystem::eventsWaiting()) {
            // The input was handed on: the other program lets go, the statement goes on.
            refusedInTheWait = refusals();
            noticesInTheWait = script.noticesUp();
            if (hold == Hold::LetGo)
                other.reset();
            meanwhile.stop();
        }
    });
    meanwhile.start(5);
    start(waiting);
    meanwhile.stop();
    other.reset();
    // Whatever the window system still held is handed on now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QVERIFY2(givenInTheWait, "the command did not wait for the database");
    const QStringList toldOnce = told ? QStringList{modMain::LoadText(told)} : QStringList();
    QCOMPARE(refusedInTheWait, toldOnce);
    QCOMPARE(noticesInTheWait, toldOnce);
    QCOMPARE(toldAtTheEnd, toldOnce);
    QCOMPARE(refusals(), toldOnce);
    QCOMPARE(besideTheNotice, QStringList());
    QCOMPARE(script.noticesUp(), QStringList());
    QVERIFY(window().isVisible());
    QVERIFY(!window().Gate.held());
    // The page clicked meanwhile did not open.
    QVERIFY(!window().pages.history->isVisible());
    QVERIFY(!window().pages.option->isVisible());
    const auto questionsToEnd = [&script] {
        const QList<dialogs::Request> messages = script.messages();
        return std::count_if(messages.cbegin(), messages.cend(), [](const dialogs::Request &message) {
            return message.text == modMain::LoadText(textid::EndQuestion);
        });
    };
    QCOMPARE(questionsToEnd(), 0);
    if (hold == Hold::Kept)
        return;
    switch (waiting) {
    case Waiting::Data:
        // Data went through.
        QVERIFY(window().pages.log->isVisible());
        QCOMPARE(script.messages().size(), toldOnce.size());
        break;
    case Waiting::ViewData: QVERIFY(window().pages.browse->isVisible()); break;
    case Waiting::CompleteDownload:
    case Waiting::Delete: break;
    case Waiting::CalibrationReport: {
        // One report printed, for the one Print that ran.
        const QList<dialogs::Request> requests = script.requests();
        QCOMPARE(std::count_if(
                     requests.cbegin(), requests.cend(),
                     [](const dialogs::Request &request) { return request.kind == dialogs::Request::Kind::Printer; }),
                 1);
        break;
    }
    case Waiting::Import: QCOMPARE(window().Progress->Canceled(), given == Given::ProgressCancel); break;
    }
}

userinput::InputTime tst_CommandGateInput::aheadOf(Clock clock)
{
    switch (clock) {
    case Clock::Own: return 0;
    // A compositor's wall clock against a program started 8 s before, as measured.
    case Clock::AheadLess: return 2'048'703'699;
    case Clock::AheadMore: return 3'000'000'000;
    case Clock::Wrapping: return userinput::InputTime(0) - kBeforeTheWrapMs - windowsystem::clockNow();
    }
    return 0;
}

void tst_CommandGateInput::inputJudgedOnTheClockThatStampedIt_data()
{
    QTest::addColumn<Clock>("clock");
    QTest::addColumn<Clicked>("clicked");
    const std::pair<Clock, const char *> clocks[] = {
        {Clock::Own, "the program's own clock"},
        {Clock::AheadLess, "a clock ahead by less than 2^31 ms"},
        {Clock::AheadMore, "a clock ahead by more than 2^31 ms"},
        {Clock::Wrapping, "a clock that wraps round 2^32"},
    };
    for (const auto &[clock, name] : clocks) {
        QTest::addRow("Set clicked in the wait, on %s", name) << clock << Clicked::InTheWait;
        QTest::addRow("Set clicked before the command, on %s", name) << clock << Clicked::BeforeTheCommand;
    }
}

// Data waits for the database another program holds; the user's input is stamped by a clock that
// stands anywhere against the program's, as a compositor's does, and the program knows it only from
// the pointer's move over the window. A click on Set begun in the wait never runs and is told once,
// while the command runs; a click given just before the command began, which reaches the program in
// its wait, runs once the command is over, and nobody is told.
void tst_CommandGateInput::inputJudgedOnTheClockThatStampedIt()
{
    QFETCH(Clock, clock);
    QFETCH(Clicked, clicked);
    dialogs::Script &script = fixture().download().script;
    prepare(Waiting::Data);
    script.clear();
    const windowsystem::ClockAhead standing(aheadOf(clock));
    windowsystem::movePointer(window());
    if (clock == Clock::Wrapping)
        QTest::qSleep(2 * kBeforeTheWrapMs);
    QStringList toldAtTheEnd;
    connect(&window().Gate, &CommandGate::heldChanged, this, [&](bool held) {
        if (!held)
            toldAtTheEnd = refusals();
    });

    std::optional<OtherProgram> other(std::in_place, Globals::DatabasePath, OtherHold::Exclusive);
    bool givenInTheWait = false;
    bool handedOnInTheWait = false;
    QStringList toldInTheWait;
    QTimer meanwhile;
    connect(&meanwhile, &QTimer::timeout, this, [&] {
        if (!other || !window().Gate.held())
            return;
        if (clicked == Clicked::InTheWait && !givenInTheWait) {
            give(Given::Set);
            givenInTheWait = true;
        } else if (!windowsystem::eventsWaiting()) {
            // The click was handed on in the wait: the other program lets go.
            handedOnInTheWait = true;
            toldInTheWait = refusals();
            other.reset();
        }
    });
    meanwhile.start(5);
    windowsystem::PassingTime time;
    if (clicked == Clicked::BeforeTheCommand) {
        // Given 30 ms before the command begins, however busy the machine that runs the test.
        give(Given::Set);
        time.pass(30);
    }
    start(Waiting::Data);
    meanwhile.stop();
    other.reset();
    // Whatever was kept for after the command is handed on now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QVERIFY2(handedOnInTheWait, "the command did not wait for the database");
    const QStringList toldOnce =
        clicked == Clicked::InTheWait ? QStringList{modMain::LoadText(textid::OperationRunningWait)} : QStringList();
    QCOMPARE(toldInTheWait, toldOnce);
    QCOMPARE(toldAtTheEnd, toldOnce);
    QCOMPARE(refusals(), toldOnce);
    QCOMPARE(script.messages().size(), toldOnce.size());
    QCOMPARE(script.noticesUp(), QStringList());
    QVERIFY(!window().Gate.held());
    // Data went through; the click began in its wait did not run, the one given before it did.
    QCOMPARE(window().pages.option->isVisible(), clicked == Clicked::BeforeTheCommand);
    QCOMPARE(window().pages.log->isVisible(), clicked == Clicked::InTheWait);
}

void tst_CommandGateInput::inputGivenBeforeACommandRunsAfterIt_data()
{
    QTest::addColumn<Given>("given");
    QTest::newRow("Last Calibration clicked") << Given::LastCalibration;
    QTest::newRow("Set clicked") << Given::Set;
}

// Data with the database free lets no event through while it builds the log tree: what the user
// gave before it began, held by the window system meanwhile, runs once it has ended, as it would
// have with nothing running, without a word.
void tst_CommandGateInput::inputGivenBeforeACommandRunsAfterIt()
{
    QFETCH(Given, given);
    dialogs::Script &script = fixture().download().script;
    readAndPrepare(Waiting::Data);

    // Given 30 ms before the command begins, however busy the machine that runs the test.
    windowsystem::PassingTime time;
    give(given);
    time.pass(30);
    start(Waiting::Data);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QCOMPARE(script.messages().size(), 0);
    const MenuPage *clicked = given == Given::LastCalibration ? static_cast<MenuPage *>(window().pages.history)
                                                              : static_cast<MenuPage *>(window().pages.option);
    QVERIFY(clicked->isVisible());
    QVERIFY(!window().Gate.held());
}

void tst_CommandGateInput::inputBegunWhileACommandLetsNoEventThroughGoesNowhere_data()
{
    QTest::addColumn<Given>("given");
    QTest::newRow("Last Calibration clicked") << Given::LastCalibration;
    QTest::newRow("Set clicked") << Given::Set;
    QTest::newRow("window closed") << Given::CloseRequest;
}

// Clear Logger Data asks first whether to go on; while it asks (its answer scripted, so that no
// event goes through) the user gives input, which the window system holds for the program. It is
// judged as the command ends: begun during the command, it goes nowhere, and as nothing runs any
// more no notice says so.
void tst_CommandGateInput::inputBegunWhileACommandLetsNoEventThroughGoesNowhere()
{
    QFETCH(Given, given);
    dialogs::Script &script = fixture().download().script;
    readAndPrepare(Waiting::Data);
    script.whileAsked([&](const dialogs::Request &request) {
        if (request.buttons != dialogs::Buttons::YesNo)
            return;
        // The user acts a moment after the command began, and the command goes on a moment after
        // that (30 ms each, however busy the machine: the window system's time of the input is
        // placed on the program's clock within a millisecond or two).
        QTest::qSleep(30);
        give(given);
        QTest::qSleep(30);
    });
    script.answer(dialogs::No);

    QTest::mouseClick(fixture().download().command(3), Qt::LeftButton);
    QVERIFY(!windowsystem::eventsWaiting());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QCOMPARE(script.messages().size(), 1); // the question alone
    QCOMPARE(script.noticesUp(), QStringList());
    QVERIFY(window().isVisible());
    QVERIFY(window().pages.fraMenu(0)->isVisible());
    QVERIFY(!window().Gate.held());
}

void tst_CommandGateInput::inputHeldThroughAStepLongerThanTheTrust_data()
{
    QTest::addColumn<Clock>("clock");
    QTest::addColumn<userinput::Moment>("step"); // how long the step takes no event
    QTest::addColumn<Clicked>("clicked");
    const std::pair<Clock, const char *> clocks[] = {
        {Clock::Own, "the program's own clock"},
        {Clock::AheadLess, "a clock ahead by less than 2^31 ms"},
        {Clock::AheadMore, "a clock ahead by more than 2^31 ms"},
        {Clock::Wrapping, "a clock that wraps round 2^32 in the step"},
    };
    const std::pair<userinput::Moment, const char *> steps[] = {{12'000, "12 s"}, {600'000, "10 minutes"}};
    for (const auto &[clock, clockName] : clocks) {
        for (const auto &[step, stepName] : steps) {
            QTest::addRow("Set clicked in a step of %s, on %s", stepName, clockName)
                << clock << step << Clicked::InTheStep;
            QTest::addRow("Set clicked before a step of %s, on %s", stepName, clockName)
                << clock << step << Clicked::BeforeTheCommand;
        }
    }
}

// Clear Logger Data asks first whether to go on; its question (answered by the script, so that no
// event goes through) stands for a step that takes no event for longer than an observation of the
// window system's clock is trusted, the program's time given by the test rather than waited for.
// The program knows the clock that stamps the input, wherever it stands, from the pointer's last
// move before the command. A click on Set given a second before the step's end reaches the program after
// it and goes nowhere, without a word; one given 30 ms before the command began runs after it.
void tst_CommandGateInput::inputHeldThroughAStepLongerThanTheTrust()
{
    QFETCH(Clock, clock);
    QFETCH(userinput::Moment, step);
    QFETCH(Clicked, clicked);
    dialogs::Script &script = fixture().download().script;
    // The instrument's information read, which lets Clear Logger Data run.
    QTest::mouseClick(fixture().download().command(1), Qt::LeftButton);
    script.clear();
    const windowsystem::ClockAhead standing(aheadOf(clock));
    windowsystem::movePointer(window());
    windowsystem::PassingTime time;
    script.whileAsked([&](const dialogs::Request &request) {
        if (request.buttons != dialogs::Buttons::YesNo)
            return;
        time.pass(step - 1000);
        if (clicked == Clicked::InTheStep)
            give(Given::Set);
        time.pass(1000);
    });
    script.answer(dialogs::No);

    if (clicked == Clicked::BeforeTheCommand) {
        // Given 30 ms before the command begins, however busy the machine that runs the test.
        give(Given::Set);
        time.pass(30);
    }
    QTest::mouseClick(fixture().download().command(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QCOMPARE(script.messages().size(), 1); // the question alone
    QCOMPARE(script.noticesUp(), QStringList());
    QCOMPARE(window().pages.option->isVisible(), clicked == Clicked::BeforeTheCommand);
    QCOMPARE(window().pages.fraMenu(0)->isVisible(), clicked == Clicked::InTheStep);
    QVERIFY(!window().Gate.held());
}

// An exception that leaves a command runs nothing more on its way out: the input the window system
// holds is not handed on while it passes.
void tst_CommandGateInput::nothingRunsWhileAnExceptionLeavesACommand()
{
    bool handedOn = true;
    try {
        const frmMain::RunningCommand running(window());
        windowsystem::click(*window().cmdInst[3]);
        throw std::runtime_error("a command's unforeseen failure");
    } catch (const std::runtime_error &) {
        handedOn = !windowsystem::eventsWaiting();
    }
    QVERIFY(!handedOn);
    QVERIFY(!window().Gate.held());
}

// The supervision finds several serial adapters while a command waits: its box does not open inside
// the wait, and its next try after the command tells it, once.
void tst_CommandGateInput::severalAdaptersToldOnceTheCommandEnds()
{
    QTest::mouseClick(fixture().download().command(0), Qt::LeftButton);
    fixture().select(LogType::IntervalTrend);
    modAddLib::setPortFinder([](const QString &) {
        return QStringList{QStringLiteral("COM300"), QStringLiteral("COM301")};
    });
    window().uclKV5750->setPortOpen(false);
    dialogs::Script &script = fixture().download().script;
    script.clear();
    const auto toldSeveral = [&script] {
        const QString several = modMain::LoadText(textid::SeveralUsbAdapters);
        const QList<dialogs::Request> messages = script.messages();
        return std::count_if(messages.cbegin(), messages.cend(),
                             [&several](const dialogs::Request &message) { return message.text == several; });
    };
    // The supervision's ticks until it has tried the port again.
    const auto superviseUntilItTriesThePort = [this] {
        for (int tick = 0; tick < 20; ++tick)
            window().supervision().tmrInter_Timer();
    };

    std::optional<OtherProgram> other(std::in_place, Globals::DatabasePath, OtherHold::Exclusive);
    qsizetype toldDuringTheWait = -1;
    QTimer::singleShot(0, &window(), [&] {
        QVERIFY(window().Gate.held());
        superviseUntilItTriesThePort();
        toldDuringTheWait = toldSeveral();
        other.reset();
    });
    // View Data of the log selected, which waits for the database meanwhile.
    window().pages.log->cmdDetail->click();

    QCOMPARE(toldDuringTheWait, 0);
    QVERIFY(!window().Gate.held());
    superviseUntilItTriesThePort();
    superviseUntilItTriesThePort();
    QCOMPARE(toldSeveral(), 1);
}

KV_TEST_MAIN(tst_CommandGateInput)
#include "tst_commandgate_input.moc"
