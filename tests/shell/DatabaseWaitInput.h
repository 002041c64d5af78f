#pragma once

// The user's input given through the window system while a command's statement waits for a
// database another program holds, over a table of cases. Each test program that includes this
// names its cases and includes "moc_CommandGateInputCase.cpp" and "moc_DatabaseWaitInput.cpp": the
// commands whose read waits for another program's exclusive hold and those whose store waits to
// commit while another program reads run as two programs, so that each stays well within the time
// one test may take.

#include "CommandGateInputCase.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace databasewaitinput {

// How long the other program holds the database.
enum class Hold {
    LetGo, // until the input was handed on: the command goes through
    Kept,  // to the end: the command gives up waiting and says so
};

struct Case
{
    const char *name;
    commandgateinput::Waiting waiting;
    commandgateinput::Given given;
    Hold hold;
    int told; // the text that tells the input was refused; 0 for none
};

} // namespace databasewaitinput

class DatabaseWaitInput : public CommandGateInputCase
{
    Q_OBJECT

public:
    using Case = databasewaitinput::Case;
    using Hold = databasewaitinput::Hold;

    explicit DatabaseWaitInput(std::vector<Case> cases) : m_cases(std::move(cases)) {}

private slots:
    void inputOfTheWindowSystemDuringADatabaseWait_data();
    void inputOfTheWindowSystemDuringADatabaseWait();

private:
    std::vector<Case> m_cases;
};

inline void DatabaseWaitInput::inputOfTheWindowSystemDuringADatabaseWait_data()
{
    QTest::addColumn<Waiting>("waiting");
    QTest::addColumn<Given>("given");
    QTest::addColumn<Hold>("hold");
    QTest::addColumn<int>("told");
    for (const Case &row : m_cases)
        QTest::newRow(row.name) << row.waiting << row.given << row.hold << row.told;
}

// Another program holds the database while a command's statement waits for it; meanwhile the user
// clicks, types or closes a window, which the window system queues for the program as it does a
// person's input. The wait hands it on at once and it is refused there, told once by a notice while
// the command runs, but for the progress window's Cancel; the other program lets go once it was
// handed on (or keeps its hold, and the command gives up waiting and says so), and the command ends
// as it would have. Nothing of the input runs, neither in the wait nor once the command is over; the
// notice gives way to the command's own messages and goes with the command.
inline void DatabaseWaitInput::inputOfTheWindowSystemDuringADatabaseWait()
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
    // Whatever the window system still held is handed on from the event loop.
    QTRY_VERIFY(windowsystem::inputHandled());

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
