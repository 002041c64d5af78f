// The main window's side of the Calibration History page: its commands, kept under their names,
// handed over to the page's commands (shell/HistoryPageCommands.h).

#include "shell/frmMain.h"

#include "shell/HistoryPageCommands.h"

void frmMain::connectHistoryPages()
{
    m_historyPage = std::make_unique<HistoryPageCommands>(
        *this, [this](const std::function<void()> &handler) { runCommand(handler); });
    m_historyPage->connectPage();
    connectTimePage();
}

bool frmMain::FillLatestCalList()
{
    return m_historyPage->FillLatestCalList();
}
bool frmMain::FillLatestBumpList()
{
    return m_historyPage->FillLatestBumpList();
}
bool frmMain::fillLatestLists()
{
    return m_historyPage->fillLatestLists();
}
void frmMain::optHistory_Click(int index)
{
    m_historyPage->optHistory_Click(index);
}
void frmMain::optBumpHistory_Click(int index)
{
    m_historyPage->optBumpHistory_Click(index);
}
void frmMain::cmdLastCal_Click()
{
    m_historyPage->cmdLastCal_Click();
}
void frmMain::cmdLastBump_Click()
{
    m_historyPage->cmdLastBump_Click();
}
void frmMain::mnuHistDel_Click()
{
    m_historyPage->mnuHistDel_Click();
}
void frmMain::mnuBumpHistDel_Click()
{
    m_historyPage->mnuBumpHistDel_Click();
}
