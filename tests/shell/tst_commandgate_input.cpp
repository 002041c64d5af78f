// While a command runs, its waits included, the main window takes no click, key or wheel turn begun
// on its controls: nothing on it changes and nothing starts; the user is told once, by a notice that
// an operation runs, which goes with the command, and the command ends as it would have. Input of
// the window system while a statement waits for the database: shell/tst_commandgate_inputreadwait and
// shell/tst_commandgate_inputstorewait; input judged by when the user gave it:
// shell/tst_commandgate_inputclock.

#include "CommandGateInputCase.h"

#include "link/modAddLib.h"
#include "support/TestMain.h"

#include <QScrollBar>

#include <stdexcept>

class tst_CommandGateInput : public CommandGateInputCase
{
    Q_OBJECT

private slots:
    void windowTakesNoInputWhileACommandRuns_data();
    void windowTakesNoInputWhileACommandRuns();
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
