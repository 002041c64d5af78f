// The window system's stamps placed on the program's clock, whatever clock stamps them: the
// program's own, one far ahead of it, one behind it on the wrapping clock, one that wraps round
// 2^32 meanwhile. A stamp is placed by the observation that reached the program soonest after its
// stamp, or by the window system's answer when asked; nothing known, it counts as given when it
// arrived; a clock set back, or slowed, is followed. What was learnt holds through a step of a
// command that takes no event however long it lasts, and an answer that tells an older time than
// the stamps never makes an input look later than it was given.

#include "platform/InputClock.h"
#include "support/TestMain.h"

#include <QtTest>

using userinput::InputClock;
using userinput::InputTime;
using userinput::Moment;

namespace {

// A window system's clock: where it stands at each moment of the program's.
struct WindowSystemClock
{
    InputTime atZero; // its reading at the program's moment 0
    InputTime at(Moment moment) const { return atZero + InputTime(moment); }
};

} // namespace

Q_DECLARE_METATYPE(WindowSystemClock)

class tst_InputClock : public QObject
{
    Q_OBJECT

private slots:
    void placesStampsOnTheProgramsClock_data();
    void placesStampsOnTheProgramsClock();
    void placesInputHeldThroughALongStep_data() { placesStampsOnTheProgramsClock_data(); }
    void placesInputHeldThroughALongStep();
    void nothingKnownCountsAsGivenOnArrival();
    void followsAClockThatChanges_data();
    void followsAClockThatChanges();
    void placesInputHeldThroughAStepLongerThanTheTrust_data();
    void placesInputHeldThroughAStepLongerThanTheTrust();
    void followsAClockChangedDuringALongStep_data();
    void followsAClockChangedDuringALongStep();
};

void tst_InputClock::placesStampsOnTheProgramsClock_data()
{
    QTest::addColumn<WindowSystemClock>("clock");
    QTest::newRow("the program's own clock") << WindowSystemClock{0};
    // A compositor's wall clock against a program started 8 s before.
    QTest::newRow("ahead by less than 2^31 ms") << WindowSystemClock{2'048'703'699};
    QTest::newRow("ahead by more than 2^31 ms") << WindowSystemClock{3'000'000'000};
    // It passes 2^32 at the program's moment 1005.
    QTest::newRow("wrapping round 2^32 meanwhile") << WindowSystemClock{InputTime(0) - 1005};
}

// The pointer's moves reach the program, one late and one at once; then clicks given before and after
// a command began at 1008 reach it late, held while the command let no event through.
void tst_InputClock::placesStampsOnTheProgramsClock()
{
    QFETCH(WindowSystemClock, clock);
    InputClock placing;
    placing.learn(clock.at(1000), 1004);
    placing.learn(clock.at(1003), 1003 + 1);
    placing.learn(clock.at(1006), 1006);
    placing.learn(clock.at(1007), 1010);

    const Moment commandBegan = 1008;
    placing.learn(clock.at(1005), 1500);
    QCOMPARE(placing.placed(clock.at(1005), 1500), 1005);
    QVERIFY(placing.placed(clock.at(1005), 1500) <= commandBegan);
    placing.learn(clock.at(1012), 1501);
    QCOMPARE(placing.placed(clock.at(1012), 1501), 1012);
    QVERIFY(placing.placed(clock.at(1012), 1501) > commandBegan);
}

// Under X the program asks the window system's time as a command begins and ends; a click given
// during a long step of the command, which let no event through, reaches the program after the
// answer at its end, stamped before it.
void tst_InputClock::placesInputHeldThroughALongStep()
{
    QFETCH(WindowSystemClock, clock);
    InputClock placing;
    placing.learn(clock.at(1000), 1003);
    placing.learnAnswer(clock.at(1008), 1008);
    placing.learnAnswer(clock.at(4000), 4000);
    placing.learn(clock.at(1800), 4001);
    QCOMPARE(placing.placed(clock.at(1800), 4001), 1800);
    placing.learn(clock.at(1801), 4001);
    QCOMPARE(placing.placed(clock.at(1801), 4001), 1801);
}

void tst_InputClock::nothingKnownCountsAsGivenOnArrival()
{
    InputClock placing;
    QCOMPARE(placing.placed(123'456, 2000), 2000);
    // Its own stamp alone tells only that it was given by the time it arrived.
    placing.learn(123'456, 2000);
    QCOMPARE(placing.placed(123'456, 2000), 2000);
    QCOMPARE(placing.placed(123'450, 2000), 1994);
}

void tst_InputClock::followsAClockThatChanges_data()
{
    QTest::addColumn<InputTime>("change"); // how far the clock moves ahead, wrapping
    QTest::addColumn<Moment>("changedAt"); // the program's moment it changes at
    QTest::newRow("set back an hour") << InputTime(0) - 3'600'000 << Moment(2000);
    QTest::newRow("set back by more than 2^31 ms") << InputTime(3'000'000'000) << Moment(2000);
    QTest::newRow("set on an hour") << InputTime(3'600'000) << Moment(2000);
    // A wall clock slowed to the right time: 5 ms behind after 11 s.
    QTest::newRow("slowed") << InputTime(0) - 5 << Moment(1000 + InputClock::kTrustedMs + 1000);
}

// A click given after the change, stamped by the changed clock, is placed where it was given.
void tst_InputClock::followsAClockThatChanges()
{
    QFETCH(InputTime, change);
    QFETCH(Moment, changedAt);
    const WindowSystemClock before{1'000'000};
    const WindowSystemClock after{before.atZero + change};
    InputClock placing;
    placing.learn(before.at(1000), 1000);
    placing.learn(after.at(changedAt), changedAt + 2);
    placing.learn(after.at(changedAt + 10), changedAt + 10);

    placing.learn(after.at(changedAt + 20), changedAt + 300);
    QCOMPARE(placing.placed(after.at(changedAt + 20), changedAt + 300), changedAt + 20);
}

void tst_InputClock::placesInputHeldThroughAStepLongerThanTheTrust_data()
{
    QTest::addColumn<WindowSystemClock>("clock");
    QTest::addColumn<Moment>("step"); // how long the step takes no event
    QTest::addColumn<bool>("askedX"); // the X server's time asked as the command begins and ends
    const std::pair<WindowSystemClock, const char *> clocks[] = {
        {WindowSystemClock{0}, "the program's own clock"},
        {WindowSystemClock{2'048'703'699}, "a clock ahead by less than 2^31 ms"},
        {WindowSystemClock{3'000'000'000}, "a clock ahead by more than 2^31 ms"},
        // It passes 2^32 at the program's moment 5000, in the step.
        {WindowSystemClock{InputTime(0) - 5000}, "a clock wrapping round 2^32 in the step"},
    };
    const std::pair<Moment, const char *> steps[] = {{12'000, "12 s"}, {600'000, "10 minutes"}};
    for (const auto &[clock, clockName] : clocks) {
        for (const auto &[step, stepName] : steps) {
            QTest::addRow("%s, a step of %s", clockName, stepName) << clock << step << false;
            QTest::addRow("%s, a step of %s, the X server's answer at its end stale", clockName, stepName)
                << clock << step << true;
        }
    }
}

// The pointer's moves reach the program as they come; a command begins at 1008 and its step takes
// no event for longer than an observation is trusted. The window system holds what the user gives
// meanwhile: a click given just before the command began and one given a second before the step
// ended, each press with its release, reach the program after the step. Under X the server's time
// is asked as the command begins and ends, and the answer at its end is the one its question at
// the beginning left, as old as that. Each press is placed where it was given: the first before the
// command, the second in it.
void tst_InputClock::placesInputHeldThroughAStepLongerThanTheTrust()
{
    QFETCH(WindowSystemClock, clock);
    QFETCH(Moment, step);
    QFETCH(bool, askedX);
    InputClock placing;
    placing.learn(clock.at(1000), 1001);
    placing.learn(clock.at(1006), 1006);

    const Moment began = 1008;
    const Moment ended = began + step;
    if (askedX)
        placing.learnAnswer(clock.at(began), began);
    placing.takesInputLateFrom(began);
    if (askedX)
        placing.learnAnswer(clock.at(began), ended);

    const Moment arrived = ended + 1;
    const Moment givenBefore = began - 1;
    const Moment givenInTheStep = ended - 1000;
    for (const Moment press : {givenBefore, givenInTheStep}) {
        placing.learn(clock.at(press), arrived);
        placing.learn(clock.at(press + 80), arrived);
    }
    QCOMPARE(placing.placed(clock.at(givenBefore), arrived), givenBefore);
    QCOMPARE(placing.placed(clock.at(givenInTheStep), arrived), givenInTheStep);
}

void tst_InputClock::followsAClockChangedDuringALongStep_data()
{
    QTest::addColumn<InputTime>("change"); // how far the clock moves ahead, wrapping
    QTest::newRow("set back an hour") << InputTime(0) - 3'600'000;
    QTest::newRow("set on an hour") << InputTime(3'600'000);
    QTest::newRow("slowed") << InputTime(0) - 5;
}

// The clock changes during a step of ten minutes that takes no event; once the program has taken
// the input as it came for longer than an observation is trusted, a click given then, stamped by
// the changed clock, is placed where it was given.
void tst_InputClock::followsAClockChangedDuringALongStep()
{
    QFETCH(InputTime, change);
    const WindowSystemClock before{1'000'000};
    const WindowSystemClock after{before.atZero + change};
    InputClock placing;
    placing.learn(before.at(1000), 1000);
    placing.takesInputLateFrom(1008);
    const Moment ended = 1008 + 600'000;
    placing.learn(after.at(ended - 500), ended + 1);
    placing.takesInputOnTimeFrom(ended + 2);

    const Moment later = ended + 2 + InputClock::kTrustedMs + 1000;
    placing.learn(after.at(later), later);
    placing.learn(after.at(later + 20), later + 300);
    QCOMPARE(placing.placed(after.at(later + 20), later + 300), later + 20);
}

KV_TEST_MAIN(tst_InputClock)
#include "tst_inputclock.moc"
