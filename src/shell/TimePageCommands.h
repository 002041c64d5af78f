#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class ShownChoices;
class TimePage;
namespace timetable {
struct EventRow;
}

// The commands of the main window's Time page: the list of stored serial numbers, the table of the
// events of the one chosen, its column boxes and its save as a comma-separated file. Both the list
// and the table are read before the page changes: a refusal is told and leaves them as they were,
// the choice put back to the serial number whose events the table shows.
//
// The main window owns it and hands it out (frmMain::timePage); it speaks to the window only through
// the Window it is given. It keeps which serial number's events the table shows; it works on the
// Time page.
//
// When it runs: inside a command of the window, on the user-interface thread. The page's events run
// through the window's command gate (Window::runCommand), after which each choice control shows what
// its page shows: the serial number box is among the window's ShownChoices. It never holds the gate
// itself.
class TimePageCommands : public QObject
{
public:
    // What the page needs of the main window.
    class Window
    {
    public:
        virtual ~Window() = default;
        // Runs a command of the page's controls through the command gate; after it, refused or not,
        // each choice control shows what its page shows.
        virtual void runCommand(const std::function<void()> &command) = 0;
        // The entry of the filter chosen in the last save dialog, which Save keeps.
        virtual int &filterIndex() = 0;
        // The window the page's messages and dialogs stand over.
        virtual QWidget *messageOwner() = 0;
    };

    TimePageCommands(TimePage &page, std::unique_ptr<Window> window, ShownChoices &choices);
    ~TimePageCommands() override;

    // Every stored serial number, the first one's events shown. Both are read before the page
    // changes: a refusal is told once and leaves the list and the table as they were. Whether they
    // were read.
    bool FillSerialList();
    // The events of the serial number chosen in cmbSerial; refused, the table stays, and with it the
    // serial number it shows.
    void cmbSerial_Click();
    // Shows or hides the event column of check box `index`.
    void chkItem_Click(int index);
    // Saves the table as a comma-separated file the user names; a table not read from the database
    // is not saved, and says so.
    void cmdSave_Click();
    // Writes the table to `path`, replacing the file only when every byte was written; false after a
    // failure, which has been shown to the user.
    bool SaveData(const QString &path);

private:
    // The serial number box among the window's choice controls, on the serial number whose events
    // the table shows.
    void addShownChoices(ShownChoices &choices);
    // The events of the serial number list, the column boxes and Save, each through the gate.
    void connectPage();
    // Shows the events read in the page's table, of the serial number at `serialIndex` of
    // cmbSerial (-1: none stored), calling `between` after each row written.
    void showTimeTable(int serialIndex, const std::vector<timetable::EventRow> &events,
                       const std::function<void()> &between);
    // Applies the check boxes to the page's table.
    void applyItemBoxes();

    TimePage &m_page;
    std::unique_ptr<Window> m_window;
    // The index in cmbSerial of the serial number whose events the table holds as read (-1: no
    // serial number is stored); none before the table's first read.
    std::optional<int> m_timeTableSerial;
};
