#pragma once

#include "platform/UserFolder.h"
#include "shell/LockedFile.h"
#include "shell/UserRunningCopy.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class frmMain;

// The splash window, the program's first window: it refuses a second copy, shows the product
// name and part number, reads the command-line switches and, after five ticks of its 500 ms
// timer, hands over to the main window. It stands for the program until the main window is up: a
// step of the main window's start that lasts (the trend files of an import or a deletion cut short
// put in order) says on its line what it does.
class frmOpen : public QWidget
{
    Q_OBJECT

public:
    // The locks that mark a running copy, held for the whole run: the user's, one for each user on
    // this computer whatever the environment of a start (shell/UserRunningCopy.h), and one on the
    // start folder, against a copy of another user that would share its settings file and
    // communication log; that one holds the names of the copy that holds it (LockHolder).
    struct RunningCopyLocks
    {
        UserRunningCopy user;
        LockedFile startFolder;
    };
    // "KVDorin.RUN" in the start folder, the working directory.
    static QString defaultStartFolderLockPath();

    struct Options
    {
        // Makes the user's own folder, where what the dialogs remember is kept
        // (platform/DialogMemory.h), once the start knows that no other copy of the user's runs;
        // without one, the user is told once why.
        std::function<userfolder::Folder()> prepareUserFolder = userfolder::Prepare;
        QString userCopyName = UserRunningCopy::nameOfThisUser();
        QString startFolderLockPath = defaultStartFolderLockPath();
        QStringList arguments; // the command line without the program's name
        int handOverTicks = 5; // timer ticks before the main window is shown
    };

    frmOpen(RunningCopyLocks &locks, Options options);
    ~frmOpen() override;

    // False when another copy of this user runs (text 99), or a copy of any user in this start
    // folder (who runs it, text 100): the user has been told and the program must end without
    // touching its files, having made none.
    // Otherwise makes the user's own folder and reads there what the dialogs remember, shows the
    // window, tells the user when there is no folder of the user's own (text 103, with why), and
    // reads the command-line switches.
    bool Load();
    // Waits for the ticks, then creates, loads and shows the main window, hands it the system's end
    // (ExitCommand::endAtSystemRequest, systemend::WhenRequested) and closes this one. Nothing when the
    // main window's load ends the program, or the system asked it to end before the window was up.
    std::unique_ptr<frmMain> Activate();
    // Shows on the window's line what the start does; an empty text takes the line away.
    void showStartStep(const QString &what);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The message that refuses this copy when another holds either lock: text 99, or for the
    // start folder's, who holds it (text 100) when its names can be read.
    std::optional<QString> takeRunningCopyLocks();
    // Without a folder of the user's own: the user is told once, over this window, and on standard
    // error.
    void tellNoUserFolder(const userfolder::Folder &ownFolder);
    // Writes this copy's names into the start folder's lock, so that a copy of another user
    // started here can be told who runs; a lock that cannot be written only says so on standard
    // error.
    void nameStartFolderLock();
    void buildControls();
    void ArrangeControls();
    void fraOpen_DblClick();

    RunningCopyLocks &m_locks;
    Options m_options;
    QTimer tmrTimer;
    qint16 m_ticks = 0;
    QFrame *fraOpen;
    QLabel *lblTitle;
    QLabel *lblTM;
    std::array<QLabel *, 2> lblBorder{};
    QLabel *lblPCs;
    QLabel *lblVersion;
    QLabel *lblCopyright;
    QLabel *lblCompany;
    QLabel *imgProduct;
    QLabel *lblStartStep; // what a long step of the start does, shown only while one runs
};
