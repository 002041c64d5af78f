// The main window's side of the Calibration History page: what the page's commands
// (shell/HistoryPageCommands.h) are given of the window.

#include "shell/frmMain.h"

class frmMain::HistoryPageWindow final : public HistoryPageCommands::Window
{
public:
    explicit HistoryPageWindow(frmMain &window) : m_window(window) {}

    void runCommand(const std::function<void()> &command) override { m_window.runControlCommand(command); }
    bool firstActivation() const override { return m_window.FirstActivation; }
    void layOut() override { m_window.Form_Resize(); }
    bool deletionGranted() override { return m_window.deletionGranted(); }
    QWidget *messageOwner() override { return &m_window; }

private:
    frmMain &m_window;
};

void frmMain::createHistoryPageCommands()
{
    m_historyPage = std::make_unique<HistoryPageCommands>(*pages.history, std::make_unique<HistoryPageWindow>(*this),
                                                          m_shownChoices);
}
