#pragma once

#include "logviews/LatestList.h"
#include "records/LogType.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class FlexGrid;
class HistoryPage;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;
class ShownChoices;

// The commands of the main window's Calibration History page: the latest calibration list and the
// latest bump-test list, each in the view of its option buttons, printed, and an instrument deleted
// from it. A list is read before it changes: a refusal is told, what was not shown first, and
// leaves the list, its option and its print button as they were.
//
// The main window owns it and hands it out (frmMain::historyPage); it speaks to the window only
// through the Window it is given. It keeps which view each list shows and whether its rows were read
// for it, and whether the latest bump-test list was found empty; it works on the Calibration History
// page.
//
// When it runs: inside a command of the window, on the user-interface thread. The page's events run
// through the window's command gate (Window::runCommand), after which each choice control shows what
// its page shows: the view options are among the window's ShownChoices. It never holds the gate
// itself.
class HistoryPageCommands : public QObject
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
        // Whether the window has not been activated since its load (or a power-off reset): a view
        // chosen meanwhile is filled once it is up.
        virtual bool firstActivation() const = 0;
        // The layout pass over the window.
        virtual void layOut() = 0;
        // Whether stored data may be deleted now; a refusal has been told.
        virtual bool deletionGranted() = 0;
        // The window the page's messages stand over.
        virtual QWidget *messageOwner() = 0;
    };

    HistoryPageCommands(HistoryPage &page, std::unique_ptr<Window> window, ShownChoices &choices);
    ~HistoryPageCommands() override;

    // The latest calibration and bump-test lists in the view each shows, each telling its notice
    // (an empty list). A list that cannot be read is told (what was not shown, then why) and stays
    // as it was. Whether the list was read.
    bool FillLatestCalList();
    bool FillLatestBumpList();
    // Both lists, as the page button shows them: read both before either changes, a refusal told
    // once and leaving both as they were. Whether they were read.
    bool fillLatestLists();
    // A view option chosen: refills its list (not before the window's first activation) and enables
    // the list's print button outside the Full Option view. A refill refused leaves the list, the
    // view it shows and its print button as they were.
    void optHistory_Click(int index);
    void optBumpHistory_Click(int index);
    // Each list in its first view again, as at the start.
    void showFirstViews();
    // Hands the list as it stands to the list print; a list not read for the view shown is not
    // printed, and says so.
    void cmdLastCal_Click();
    void cmdLastBump_Click();
    // Deletes the instrument of the list's current row, behind the program password and a question,
    // and shows the list the deletion left; a refused deletion leaves the list as it was.
    void mnuHistDel_Click();
    void mnuBumpHistDel_Click();

    // Whether the latest bump-test list was empty when last read: the layout then gives the
    // calibration list the whole page.
    bool noBumpHistory() const { return m_noBumpHistory; }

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
        bool (HistoryPageCommands::*refill)(); // the list filled anew in the view it shows
    };
    ListControls calibrationList();
    ListControls bumpTestList();

    // The view options among the window's choice controls, each list's showing the view it shows.
    void addShownChoices(ShownChoices &choices);
    // The events of the option buttons, Print, the lists' menus and Delete, each through the gate.
    void connectPage();

    // Reads the list and shows it in `view`, telling its notice; a refusal is told in the list's own
    // words and leaves the list and its option as they were. Whether the list was read.
    bool fillLatestList(const ListControls &list, latestlist::View view);
    // Shows the rows read in `view` and answers the notice of an empty list, for the caller to tell.
    std::optional<dataaccess::Notice> showLatestList(const ListControls &list, latestlist::View view,
                                                     const latestlist::Instruments &instruments);
    // The list shown in `view` from now on: filled anew in it, but before the window's first
    // activation, when it is filled once the window is up. A refill refused leaves the view it
    // showed and its print button.
    void chooseLatestView(const ListControls &list, latestlist::View view);
    void printLatestList(const ListControls &list);
    void popUpDeleteMenu(const ListControls &list, const QPoint &position);
    void deleteLatestEntry(const ListControls &list);

    HistoryPage &m_page;
    std::unique_ptr<Window> m_window;
    Shown m_calibrationsShown;
    Shown m_bumpTestsShown;
    bool m_noBumpHistory = false;
};
