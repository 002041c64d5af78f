#include "platform/DialogMemory.h"
#include "platform/InputJudge.h"
#include "platform/ScreenRule.h"
#include "platform/SystemEnd.h"
#include "shell/ToolkitTranslation.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"

#include <QApplication>
#include <QScopeGuard>

#include <csignal>

int main(int argc, char *argv[])
{
    // A write past the file-size limit (ulimit -f) then fails with its reason, which the program
    // tells and recovers from as it does a full disk, instead of ending the program at once.
    std::signal(SIGXFSZ, SIG_IGN);
    // The system's end signals (SIGTERM, SIGHUP, SIGINT) from the very start, so that one that comes
    // while the program starts ends the start as any other does.
    const systemend::EndSignals endSignals;
    QApplication app(argc, argv);
    // The program's rules for all its windows, from the start: each window stays on its screen, the
    // user's input is judged by when it was given, the window system's clock learnt from the first
    // input on, and the toolkit keeps no settings of its own (every user setting of the process),
    // what its dialogs remember kept by the program. The tests' start installs them too
    // (tests/support/TestMain.h).
    place::InstallScreenRule();
    userinput::InputJudge::install();
    dialogmemory::InstallToolkitSettings();
    // The system's end told from here on (the end signals, the session manager's end or its
    // connection lost): before the main window is up it ends the start (frmOpen::Activate,
    // frmMain::Load), after that, handed to the window whenever it came, it runs the window's Exit
    // without its question; the same signal again ends the program at once.
    systemend::Watch systemEnd(endSignals);
    const ToolkitTranslation toolkitTexts;
    frmOpen::RunningCopyLocks runningCopy;
    frmOpen::Options options;
    options.arguments = QApplication::arguments().mid(1);
    frmOpen splash(runningCopy, options);
    if (!splash.Load())
        return 1;
    // The start folder's lock file goes with this copy, as the data folder's does.
    const auto releaseStartFolder = qScopeGuard([&runningCopy] { runningCopy.startFolder.removeAndUnlock(); });
    const std::unique_ptr<frmMain> window = splash.Activate();
    if (!window)
        return systemend::Requested() ? 0 : 1;
    return app.exec();
}
