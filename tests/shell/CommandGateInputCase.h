#pragma once

// What the tests of the user's input while a command runs share (shell/tst_commandgate_input: input
// during a command and its waits; shell/tst_commandgate_inputclock: input judged by when it was
// given, two programs so that each stays well within the time one test may take): the commands that
// wait for a database another program holds, the input given through the window system, and the
// notices that tell it refused. A test program that includes it includes
// "moc_CommandGateInputCase.cpp" too.

#include "CommandGateFixture.h"

#include "pages/frmUpload.h"
#include "print/frmCertificate.h"
#include "support/WindowSystemInput.h"

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace commandgateinput {

using OtherHold = commandgatetest::Hold;

// The command that waits for a database another program holds.
enum class Waiting {
    Data,              // the page button Data: the log tree is built
    ViewData,          // View Data of the Log In/Out page: the log is read
    CompleteDownload,  // Complete Download: the instrument's latest results are stored, under the progress window
    Delete,            // Delete of the Log In/Out page: the logs are deleted
    CalibrationReport, // Print in the calibration report's window: the report is stored
    Import,            // Download Logger Data: the logs are stored, under the progress window with its Cancel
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

} // namespace commandgateinput

// The window over a fresh start folder, made anew for each case, and the commands that wait on it.
class CommandGateInputCase : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

protected:
    using Waiting = commandgateinput::Waiting;
    using Given = commandgateinput::Given;
    using OtherHold = commandgateinput::OtherHold;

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

private:
    std::optional<CommandGateFixture> m_fixture;
};

inline std::optional<CommandGateFixture::Command> CommandGateInputCase::commandOf(Waiting waiting)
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

inline CommandGateInputCase::OtherHold CommandGateInputCase::holdFor(Waiting waiting)
{
    const std::optional<CommandGateFixture::Command> command = commandOf(waiting);
    return command ? commandgatetest::holdOf(*command).value_or(OtherHold::Read) : OtherHold::Exclusive;
}

inline void CommandGateInputCase::prepare(Waiting waiting)
{
    if (const std::optional<CommandGateFixture::Command> command = commandOf(waiting))
        fixture().prepare(*command);
    else
        window().cmdInst_Click(0);
}

inline void CommandGateInputCase::readAndPrepare(Waiting waiting)
{
    QTest::mouseClick(fixture().download().command(0), Qt::LeftButton);
    prepare(waiting);
    fixture().download().script.clear();
    // The user's pointer comes to the window, which knows the window system's clock from then on.
    windowsystem::movePointer(window());
}

inline void CommandGateInputCase::start(Waiting waiting)
{
    if (const std::optional<CommandGateFixture::Command> command = commandOf(waiting))
        fixture().start(*command);
    else
        QTest::mouseClick(window().cmdInst[2], Qt::LeftButton);
}

inline void CommandGateInputCase::give(Given given)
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

inline QStringList CommandGateInputCase::refusals()
{
    const QStringList running{modMain::LoadText(textid::OperationRunning),
                              modMain::LoadText(textid::OperationRunningWait)};
    QStringList told;
    for (const dialogs::Request &message : fixture().download().script.messages())
        if (running.contains(message.text))
            told << message.text;
    return told;
}
