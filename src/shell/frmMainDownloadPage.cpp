// The main window's side of the download page: what the page's commands and the instrument read
// (shell/DownloadPageCommands.h) are given of the window.

#include "shell/frmMain.h"

#include <QPushButton>

// Hands each request on to the frmMain it was built with and keeps no state of its own beyond that
// reference, so the window has to outlive it. Being nested in frmMain, it can reach the window's
// private members, while the commands see just the DownloadPageCommands::Window interface.
class frmMain::DownloadPageWindow final : public DownloadPageCommands::Window
{
public:
    explicit DownloadPageWindow(frmMain &window) : m_window(window) {}

    void runCommand(const std::function<void()> &command) override { m_window.runControlCommand(command); }
    bool askYesNo(int questionId, int titleId) override { return m_window.askYesNo(questionId, titleId); }
    void tellCommandFailure(int failureId, int titleId, const QString &reason, bool goOn) override
    {
        m_window.tellCommandFailure(failureId, titleId, reason, goOn);
    }
    void tellCritical(const QString &text, int titleId, bool goOn) override
    {
        m_window.tellCritical(text, titleId, goOn);
    }
    void showCancelled() override { m_window.ShowCancelled(); }
    void setWindowEnabled(bool enabled) override { m_window.setEnabled(enabled); }
    void resetAfterPowerOff() override { m_window.ResetAfterPowerOff(); }

private:
    frmMain &m_window;
};

void frmMain::createDownloadPageCommands()
{
    // Page, button, progress and link are passed dereferenced, so all four must exist before this
    // runs. The adapter goes in as a unique_ptr: its ownership passes to the commands.
    m_downloadPage = std::make_unique<DownloadPageCommands>(*pages.download, *cmdInst[OptionButton], *Progress,
                                                            *uclKV5750, Gate, m_storedLogs, m_instrumentRead,
                                                            std::make_unique<DownloadPageWindow>(*this));
}
