// The main window's side of the Time page: what the page's commands (shell/TimePageCommands.h) are
// given of the window.

#include "shell/frmMain.h"

class frmMain::TimePageWindow final : public TimePageCommands::Window
{
public:
    explicit TimePageWindow(frmMain &window) : m_window(window) {}

    void runCommand(const std::function<void()> &command) override { m_window.runControlCommand(command); }
    int &filterIndex() override { return m_window.FilterIndex; }
    QWidget *messageOwner() override { return &m_window; }

private:
    frmMain &m_window;
};

void frmMain::createTimePageCommands()
{
    m_timePage =
        std::make_unique<TimePageCommands>(*pages.time, std::make_unique<TimePageWindow>(*this), m_shownChoices);
}
