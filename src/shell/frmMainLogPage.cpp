// The main window's side of the Log In/Out page: what the page's commands (shell/LogPageCommands.h)
// are given of the window, and the grant of a deletion of stored data, which the Log In/Out and
// Calibration History pages ask for.

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/frmPassword.h"
#include "link/uclKvif.h"

#include <QPushButton>

class frmMain::LogPageWindow final : public LogPageCommands::Window
{
public:
    explicit LogPageWindow(frmMain &window) : m_window(window) {}

    void runCommand(const std::function<void()> &command) override { m_window.runControlCommand(command); }
    BrowseDatasType &browsed() override { return m_window.BrowseDatas; }
    QString linkModel() const override { return m_window.uclKV5750->ModelName(); }
    QList<QWidget *> pageButtons() override { return {m_window.cmdInst.begin(), m_window.cmdInst.end()}; }
    void openBrowsedLog() override { m_window.dataView().cmdDetail_Click(); }
    bool deletionGranted() override { return m_window.deletionGranted(); }
    QWidget *messageOwner() override { return &m_window; }
    ProgressWindow &progressWindow() override { return *m_window.Progress; }

private:
    frmMain &m_window;
};

void frmMain::createLogPageCommands()
{
    m_logPage = std::make_unique<LogPageCommands>(*pages.log, m_storedLogs, std::make_unique<LogPageWindow>(*this),
                                                  m_shownChoices);
}

bool frmMain::deletionGranted()
{
    // Data that may not be written is not deleted either; the password is not asked for, and the
    // refusal says that nothing was deleted, as a deletion that fails does.
    if (dataaccess::RefuseStore(this, modMain::LoadText(textid::NothingDeleted)))
        return false;
    Globals::PasswordOk = false;
    const QString storedBefore = Globals::ProgramPassword;
    {
        frmPassword password(this);
        password.exec();
    }
    // A changed password, or one kept anew in the current form, replaces the old one on disk now.
    if (Globals::ProgramPassword != storedBefore)
        SaveSettingsNow();
    return Globals::PasswordOk;
}
