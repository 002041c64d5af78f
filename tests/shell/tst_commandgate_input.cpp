// While a command runs, its waits included, the main window takes no click, key or wheel turn begun
// on its controls: nothing on it changes and nothing starts; the user is told once, by a notice that
// an operation runs, which goes with the command, and the command ends as it would have. While a
// statement waits for the database no window takes input begun in the wait: it never runs, neither
// then nor once the command is over. Input judged by when the user gave it:
// shell/tst_commandgate_inputclock.

#include "CommandGateInputCase.h"

#include "link/modAddLib.h"
#include "support/TestMain.h"

#include <QScrollBar>

#include <stdexcept>

namespace {

// How long the other program holds the database.
enum class Hold {
    LetGo, // until the input was handed on: the command goes through
    Kept,  // to the end: the command gives up waiting and says so
};

} // namespace

class tst_CommandGateInput : public CommandGateInputCase
{
    Q_OBJECT

private slots:
    void windowTakesNoInputWhileACommandRuns_data();
    void windowTakesNoInputWhileACommandRuns();
    void inputOfTheWindowSystemDuringADatabaseWait_data();
    void inputOfTheWindowSystemDuringADatabaseWait();
    void nothingRunsWhileAnExceptionLeavesACommand();
    void severalAdaptersToldOnceTheCommandEnds();
};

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
#include "moc_CommandGateInputCase.cpp"
#include "tst_commandgate_input.moc"
