// The main window's side of the Time page: its commands, kept under their names, handed over to the
// page's commands (shell/TimePageCommands.h).

#include "shell/frmMain.h"

#include "shell/TimePageCommands.h"

void frmMain::connectTimePage()
{
    m_timePage = std::make_unique<TimePageCommands>(
        *this, [this](const std::function<void()> &handler) { runCommand(handler); });
    m_timePage->connectPage();
}

bool frmMain::FillSerialList()
{
    return m_timePage->FillSerialList();
}
void frmMain::cmbSerial_Click()
{
    m_timePage->cmbSerial_Click();
}
void frmMain::chkItem_Click(int index)
{
    m_timePage->chkItem_Click(index);
}
void frmMain::cmdSave_Click()
{
    m_timePage->cmdSave_Click();
}
bool frmMain::SaveData(const QString &path)
{
    return m_timePage->SaveData(path);
}
