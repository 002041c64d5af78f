// Input the window system held while a command let no event through is judged by when the user
// gave it, on the clock that stamped it: given before the command began, it runs after it, and
// after the rest of the click that began it; begun during the command, it goes nowhere, without a
// notice once the command is over, however long the command let no event through. Input during a
// command and its waits: shell/tst_commandgate_input.

#include "CommandGateInputCase.h"

#include "support/EventLoop.h"
#include "support/TestMain.h"

namespace {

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

class tst_CommandGateInputClock : public CommandGateInputCase
{
    Q_OBJECT

private slots:
    void inputJudgedOnTheClockThatStampedIt_data();
    void inputJudgedOnTheClockThatStampedIt();
    void inputGivenBeforeACommandRunsAfterIt_data();
    void inputGivenBeforeACommandRunsAfterIt();
    void inputKeptInACommandRunsAfterTheClickThatBeganIt();
    void inputBegunWhileACommandLetsNoEventThroughGoesNowhere_data();
    void inputBegunWhileACommandLetsNoEventThroughGoesNowhere();
    void inputHeldThroughAStepLongerThanTheTrust_data();
    void inputHeldThroughAStepLongerThanTheTrust();

private:
    // How far the clock stands ahead of Qt's own input clock, from now on.
    static userinput::InputTime aheadOf(Clock clock);
};

userinput::InputTime tst_CommandGateInputClock::aheadOf(Clock clock)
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

void tst_CommandGateInputClock::inputJudgedOnTheClockThatStampedIt_data()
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
void tst_CommandGateInputClock::inputJudgedOnTheClockThatStampedIt()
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
    // Whatever was kept for after the command is handed on from the event loop.
    QTRY_VERIFY(windowsystem::inputHandled());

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

void tst_CommandGateInputClock::inputGivenBeforeACommandRunsAfterIt_data()
{
    QTest::addColumn<Given>("given");
    QTest::newRow("Last Calibration clicked") << Given::LastCalibration;
    QTest::newRow("Set clicked") << Given::Set;
}

// Data with the database free lets no event through while it builds the log tree: what the user
// gave before it began, held by the window system meanwhile, runs once it has ended, as it would
// have with nothing running, without a word.
void tst_CommandGateInputClock::inputGivenBeforeACommandRunsAfterIt()
{
    QFETCH(Given, given);
    dialogs::Script &script = fixture().download().script;
    readAndPrepare(Waiting::Data);

    // Given 30 ms before the command begins, however busy the machine that runs the test.
    windowsystem::PassingTime time;
    give(given);
    time.pass(30);
    start(Waiting::Data);
    QTRY_VERIFY(windowsystem::inputHandled());

    QCOMPARE(script.messages().size(), 0);
    const MenuPage *clicked = given == Given::LastCalibration ? static_cast<MenuPage *>(window().pages.history)
                                                              : static_cast<MenuPage *>(window().pages.option);
    QVERIFY(clicked->isVisible());
    QVERIFY(!window().Gate.held());
}

// Exit's question lets the window system's events through while it stands (its own loop, for which
// the script's answer stands in): the click on Set given before Exit began, held by the window
// system until then, is taken there and kept. It runs once the click on Exit has reached all that
// it reaches, from the event loop; never inside Exit's end, ahead of what follows the command.
void tst_CommandGateInputClock::inputKeptInACommandRunsAfterTheClickThatBeganIt()
{
    dialogs::Script &script = fixture().download().script;
    script.clear();
    windowsystem::movePointer(window());
    QStringList reached;
    for (QAbstractButton *button : {window().cmdInst[4], window().cmdInst[5]})
        connect(button, &QAbstractButton::clicked, this, [&reached, button] { reached << button->objectName(); });
    script.whileAsked([](const dialogs::Request &) { eventloop::letRun(); });
    script.answer(dialogs::No);

    // Given 30 ms before the command begins, however busy the machine that runs the test.
    windowsystem::PassingTime time;
    give(Given::Set);
    time.pass(30);
    QTest::mouseClick(window().cmdInst[5], Qt::LeftButton);
    QTRY_VERIFY(windowsystem::inputHandled());

    QCOMPARE(reached, (QStringList{QStringLiteral("cmdInst_5"), QStringLiteral("cmdInst_4")}));
    QCOMPARE(script.messages().size(), 1); // the question alone
    QVERIFY(window().isVisible());
    QVERIFY(window().pages.option->isVisible());
    QVERIFY(!window().Gate.held());
}

void tst_CommandGateInputClock::inputBegunWhileACommandLetsNoEventThroughGoesNowhere_data()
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
void tst_CommandGateInputClock::inputBegunWhileACommandLetsNoEventThroughGoesNowhere()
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
    QTRY_VERIFY(windowsystem::inputHandled());

    QCOMPARE(script.messages().size(), 1); // the question alone
    QCOMPARE(script.noticesUp(), QStringList());
    QVERIFY(window().isVisible());
    QVERIFY(window().pages.fraMenu(0)->isVisible());
    QVERIFY(!window().Gate.held());
}

void tst_CommandGateInputClock::inputHeldThroughAStepLongerThanTheTrust_data()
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
void tst_CommandGateInputClock::inputHeldThroughAStepLongerThanTheTrust()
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
    QTRY_VERIFY(windowsystem::inputHandled());

    QCOMPARE(script.messages().size(), 1); // the question alone
    QCOMPARE(script.noticesUp(), QStringList());
    QCOMPARE(window().pages.option->isVisible(), clicked == Clicked::BeforeTheCommand);
    QCOMPARE(window().pages.fraMenu(0)->isVisible(), clicked == Clicked::InTheStep);
    QVERIFY(!window().Gate.held());
}

// An exception that leaves a command runs nothing more on its way out: the input the window system
// holds is not handed on while it passes.

KV_TEST_MAIN(tst_CommandGateInputClock)
#include "moc_CommandGateInputCase.cpp"
#include "tst_commandgate_inputclock.moc"
