#pragma once

#include "logviews/LatestList.h"
#include "records/LogType.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <optional>

class FlexGrid;
class QMenu;
class QPushButton;
class QRadioButton;
class frmMain;

// The commands of the main window's Calibration History page: the latest calibration list and the
// latest bump-test list, each in the view of its option buttons, printed, and an instrument deleted
// from it. A list is read before it changes: a refusal is told, what was not shown first, and
// leaves the list, its option and its print button as they were.
//
// The main window owns it and keeps the page's commands under their names (FillLatestCalList,
// FillLatestBumpList, optHistory_Click, cmdLastCal_Click, mnuHistDel_Click, ...), each handing over
// to it. It works on the window's Calibration History page and what the window keeps of it
// (NoBumpHistory, FirstActivation); it holds which view each list shows and whether its rows were
// read for it.
//
// When it runs: inside a command of the window, on the user-interface thread. The page's events
// (connectPage) run through the window's command gate, the RunCommand it is given
// (frmMain::runCommand); it never holds the gate itself.
class HistoryPageCommands : public QObject
{
public:
    // Runs a command of the window's controls through the command gate.
    using RunCommand = std::function<void(const std::function<void()> &)>;

    HistoryPageCommands(frmMain &window, RunCommand runCommand);

    // The events of the option buttons, Print, the lists' menus and Delete, each through the gate.
    void connectPage();

    // The window's commands of the page, as frmMain.h describes them.
    bool FillLatestCalList();
    bool FillLatestBumpList();
    bool fillLatestLists();
    void optHistory_Click(int index);
    void optBumpHistory_Click(int index);
    void cmdLastCal_Click();
    void cmdLastBump_Click();
    void mnuHistDel_Click();
    void mnuBumpHistDel_Click();

private:
    // What a latest list shows: the view its option buttons stand on, and whether its rows were read
    // from the database for that view (not before its first read, nor after a view chosen before the
    // window's first activation).
    struct Shown
    {
        latestlist::View view{}; // Time Limit
        bool read = false;
    };
    // What sets the twin commands of the two lists apart.
    struct ListControls
    {
        FlexGrid &grid;
        const std::array<QRadioButton *, 3> &options;
        QPushButton &print;
        QMenu &menu;
        const latestlist::ListKind &kind;
        Shown &shown;
        LogType printType; // the list's kind of print
        int deleteText;    // the delete question, with the serial number, and its title
        int deleteTitle;
        bool bumpTests;
    };
    ListControls calibrationList();
    ListControls bumpTestList();

    // Reads the list and shows it in `view`, telling its notice; a refusal is told in the list's own
    // words and leaves the list and its option as they were. Whether the list was read.
    bool fillLatestList(const ListControls &list, latestlist::View view);
    // Shows the rows read in `view` and answers the notice of an empty list, for the caller to tell.
    std::optional<dataaccess::Notice> showLatestList(const ListControls &list, latestlist::View view,
                                                     const latestlist::Instruments &instruments);
    // Chooses the option of the view the list shows again, where a refused command left another.
    void putBackShownView(const ListControls &list);
    void chooseLatestView(const ListControls &list, int index);
    void printLatestList(const ListControls &list);
    void popUpDeleteMenu(const ListControls &list, const QPoint &position);
    void deleteLatestEntry(const ListControls &list);

    frmMain &m_window;
    RunCommand m_runCommand;
    Shown m_calibrationsShown;
    Shown m_bumpTestsShown;
};
