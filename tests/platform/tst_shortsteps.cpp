// The window's own work in short steps: a stepper lets the window's events through once a step has
// done its most pieces or run its time since they last went through, whichever comes first, and
// counts both anew from there; the user's input goes through with the other events or waits, as
// the work chooses; a pause lets the events through until it is over, sleeping until an event or
// its bound in time comes.

#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Counts the events posted to it that reached it.
class Receiver final : public QObject
{
public:
    int received = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++received;
        return true;
    }
};

// A step far longer than any test's own run, so that only the time a test lets pass counts.
constexpr int kLongStepMs = 60'000;

} // namespace

class tst_ShortSteps : public QObject
{
    Q_OBJECT

private slots:
    void eventsPassAtTheStepsPace_data();
    void eventsPassAtTheStepsPace();
    void userInputPassesOrWaits_data();
    void userInputPassesOrWaits();
    void pauseLetsTheEventsThroughUntilOver();
    void pauseSleepsUntilItsBound();
};

void tst_ShortSteps::eventsPassAtTheStepsPace_data()
{
    QTest::addColumn<int>("piecesPerStep");
    // What the work does, in order: 'p' a piece, then the stepper called; 't' the step's time
    // passes, 'h' half of it.
    QTest::addColumn<QString>("work");
    // After each piece: 'x' the events went through, '.' not.
    QTest::addColumn<QString>("passed");
    QTest::newRow("one piece short of a step") << 3 << QStringLiteral("pp") << QStringLiteral("..");
    QTest::newRow("a step's pieces") << 3 << QStringLiteral("ppp") << QStringLiteral("..x");
    QTest::newRow("the pieces counted anew after a pass")
        << 3 << QStringLiteral("pppppppp") << QStringLiteral("..x..x..");
    QTest::newRow("a step's time before its pieces") << 3 << QStringLiteral("ptp") << QStringLiteral(".x");
    QTest::newRow("the pieces counted anew after a pass by time")
        << 3 << QStringLiteral("ptpppp") << QStringLiteral(".x..x");
    QTest::newRow("the time counted anew after a pass by pieces")
        << 3 << QStringLiteral("phpphp") << QStringLiteral("..x.");
    QTest::newRow("no bound of pieces") << 0 << QString(5000, QLatin1Char('p')) << QString(5000, QLatin1Char('.'));
    QTest::newRow("no bound of pieces, a step's time in halves")
        << 0 << QStringLiteral("phphp") << QStringLiteral("..x");
    QTest::newRow("no bound of pieces, a step's time") << 0 << QStringLiteral("pptpp") << QStringLiteral("..x.");
    QTest::newRow("the time of two steps passes once") << 0 << QStringLiteral("pttpp") << QStringLiteral(".x.");
}

void tst_ShortSteps::eventsPassAtTheStepsPace()
{
    QFETCH(int, piecesPerStep);
    QFETCH(QString, work);
    QFETCH(QString, passed);
    steadyclock::PassingTime time;
    Receiver receiver;
    const std::function<void()> stepper = shortsteps::Stepper({kLongStepMs, piecesPerStep});
    QString seen;
    for (const QChar step : work) {
        if (step != QLatin1Char('p')) {
            time.pass(step == QLatin1Char('t') ? kLongStepMs : kLongStepMs / 2);
            continue;
        }
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        const int before = receiver.received;
        stepper();
        seen += receiver.received > before ? QLatin1Char('x') : QLatin1Char('.');
    }
    QCOMPARE(seen, passed);
    QCoreApplication::removePostedEvents(&receiver);
}

void tst_ShortSteps::userInputPassesOrWaits_data()
{
    QTest::addColumn<shortsteps::Input>("input");
    QTest::addColumn<bool>("inTheStep"); // whether a click given before the step reaches its button in it
    QTest::newRow("it passes") << shortsteps::Input::Passes << true;
    QTest::newRow("it waits") << shortsteps::Input::Waits << false;
}

// A click given as the window system gives it, and a posted event, before a step of the work: the
// step hands the event on either way, the click only when the user's input passes; else the click
// is kept for the window system's events handed on after the work.
void tst_ShortSteps::userInputPassesOrWaits()
{
    QFETCH(shortsteps::Input, input);
    QFETCH(bool, inTheStep);
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto *button = new QPushButton(QStringLiteral("Run"), &window);
    button->setGeometry(10, 10, 100, 30);
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    windowsystem::movePointer(*button);
    Receiver receiver;

    windowsystem::click(*button);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    shortsteps::PassEvents(input);
    QCOMPARE(receiver.received, 1);
    QCOMPARE(clicks, inTheStep ? 1 : 0);
    // A click that waited is kept for the window system's events handed on after the work.
    QCOMPARE(windowsystem::eventsWaiting(), !inTheStep);
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    QCOMPARE(clicks, 1);
}

// A pause ends once it is over, not before nor after, and the timers run meanwhile.
void tst_ShortSteps::pauseLetsTheEventsThroughUntilOver()
{
    constexpr int kTicks = 3;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();
    int overAnswered = 0;
    shortsteps::PauseUntil([&] {
        const bool over = ticks >= kTicks;
        overAnswered += int(over);
        return over;
    });
    timer.stop();
    QVERIFY2(ticks >= kTicks, qPrintable(QString::number(ticks)));
    QCOMPARE(overAnswered, 1);
}

// A pause for a time that no event comes to end: it ends once its time has passed, having woken
// now and then to look, not every millisecond (a thousand wake-ups a second of the machine).
void tst_ShortSteps::pauseSleepsUntilItsBound()
{
    constexpr int kPauseMs = 300;
    // Fewer looks than this would do for the pause: one every 3 ms at the most.
    constexpr int kMostLooks = kPauseMs / 3;
    QElapsedTimer clock;
    clock.start();
    int looks = 0;
    shortsteps::PauseUntil([&] {
        ++looks;
        return clock.elapsed() >= kPauseMs;
    });
    QVERIFY2(looks <= kMostLooks, qPrintable(QStringLiteral("%1 looks in %2 ms").arg(looks).arg(clock.elapsed())));
}

KV_TEST_MAIN(tst_ShortSteps)
#include "tst_shortsteps.moc"
