#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class frmMain;
namespace timetable {
struct EventRow;
}

// The commands of the main window's Time page: the list of stored serial numbers, the table of the
// events of the one chosen, its column boxes and its save as a comma-separated file. Both the list
// and the table are read before the page changes: a refusal is told and leaves them as they were,
// the choice put back to the serial number whose events the table shows.
//
// The main window owns it and keeps the page's commands under their names (FillSerialList,
// cmbSerial_Click, chkItem_Click, cmdSave_Click, SaveData), each handing over to it. It works on the
// window's Time page and the save dialog's filter the window keeps (FilterIndex); it holds which
// serial number's events the table shows.
//
// When it runs: inside a command of the window, on the user-interface thread. The page's events
// (connectPage) run through the window's command gate, the RunCommand it is given
// (frmMain::runCommand); it never holds the gate itself.
class TimePageCommands : public QObject
{
public:
    // Runs a command of the window's controls through the command gate.
    using RunCommand = std::function<void(const std::function<void()> &)>;

    TimePageCommands(frmMain &window, RunCommand runCommand);

    // The events of the serial number list, the column boxes and Save, each through the gate.
    void connectPage();

    // The window's commands of the page, as frmMain.h describes them.
    bool FillSerialList();
    void cmbSerial_Click();
    void chkItem_Click(int index);
    void cmdSave_Click();
    bool SaveData(const QString &path);

private:
    // Shows the events read in the page's table, of the serial number at `serialIndex` of
    // cmbSerial (-1: none stored).
    void showTimeTable(int serialIndex, const std::vector<timetable::EventRow> &events);
    // Chooses in cmbSerial the serial number whose events the table shows again, where a refused
    // command left another.
    void putBackShownSerial();
    // Applies the check boxes to the page's table.
    void applyItemBoxes();

    frmMain &m_window;
    RunCommand m_runCommand;
    // The index in cmbSerial of the serial number whose events the table holds as read (-1: no
    // serial number is stored); none before the table's first read.
    std::optional<int> m_timeTableSerial;
};
