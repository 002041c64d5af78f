/*
 * Fills, prints and deletes from the two latest lists of the history page, calibrations and bump
 * tests. Both run through the same methods, with a LatestListControls naming the grid, options,
 * texts and state to work on. A chosen option goes from chooseLatestView through fillLatestList to
 * showLatestList, which records the view shown and that its rows were read. Printing, deleting and
 * putting an option back all go by that record. A failed read leaves the old rows and the record
 * as they were.
 */
#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/LatestList.h"
#include "pages/HistoryPage.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"
#include "print/ListPrint.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

// What sets the twin commands of the two lists apart.
struct frmMain::LatestListControls
{
    FlexGrid &grid;
    const std::array<QRadioButton *, 3> &options;
    QPushButton &print;
    QMenu &menu;
    const latestlist::ListKind &kind;
    // Refers to the window's own record, so a write through a const LatestListControls still
    // changes the window.
    LatestListShown &shown;
    LogType printType; // the list's kind of print
    int deleteText;    // the delete question, with the serial number, and its title
    int deleteTitle;
    // Marks the list whose emptiness showLatestList keeps in NoBumpHistory.
    bool bumpTests;
};

// Built anew on each call from references into the page, so it is cheap and must not outlive the
// page. The values are matched to the struct's fields by order alone: a field added or moved there
// must be followed here and in bumpTestList.
frmMain::LatestListControls frmMain::calibrationList()
{
    HistoryPage &page = *pages.history;
    return {*page.vfgHistory,
            page.optHistory,
            *page.cmdLastCal,
            *page.mnuHistDels,
            latestlist::Calibrations(),
            m_calibrationsShown,
            LogType::LastCalibration,
            textid::DeleteCalibrationHistory,
            textid::DeleteCalibrationHistoryTitle,
            false};
}

frmMain::LatestListControls frmMain::bumpTestList()
{
    HistoryPage &page = *pages.history;
    return {*page.vfgBumpHistory,
            page.optBumpHistory,
            *page.cmdLastBump,
            *page.mnuBumpHistDels,
            latestlist::BumpTests(),
            m_bumpTestsShown,
            LogType::LastBumpTest,
            textid::DeleteBumpHistory,
            textid::DeleteBumpHistoryTitle,
            true};
}

void frmMain::connectHistoryPages()
{
    HistoryPage &page = *pages.history;
    for (int k = 0; k < 3; ++k) {
        // A view the command did not show (refused by the command gate too) leaves its option unchosen.
        connect(page.optHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            // The option losing its check signals too; without this test one choice would run the
            // command twice, the second time for the view being left.
            if (!checked)
                return;
            runCommand([&] { optHistory_Click(k); });
            // Runs after the command, whatever became of it. If view 0 is shown and option 2 is
            // clicked but refused, the record still says 0 and option 0 is checked again; if the
            // command went through, the record says 2 and nothing changes.
            putBackShownView(calibrationList());
        });
        connect(page.optBumpHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (!checked)
                return;
            runCommand([&] { optBumpHistory_Click(k); });
            putBackShownView(bumpTestList());
        });
    }
    connect(page.cmdLastCal, &QPushButton::clicked, this, [this] { runCommand([this] { cmdLastCal_Click(); }); });
    connect(page.cmdLastBump, &QPushButton::clicked, this, [this] { runCommand([this] { cmdLastBump_Click(); }); });
    // The position is captured by reference, so runCommand has to run the command before it
    // returns.
    connect(page.vfgHistory, &FlexGrid::customContextMenuRequested, this,
            [this](const QPoint &position) { runCommand([&] { popUpDeleteMenu(calibrationList(), position); }); });
    connect(page.vfgBumpHistory, &FlexGrid::customContextMenuRequested, this,
            [this](const QPoint &position) { runCommand([&] { popUpDeleteMenu(bumpTestList(), position); }); });
    connect(page.mnuHistDel, &QAction::triggered, this, [this] { runCommand([this] { mnuHistDel_Click(); }); });
    connect(page.mnuBumpHistDel, &QAction::triggered, this, [this] { runCommand([this] { mnuBumpHistDel_Click(); }); });
    connectTimePage();
}

bool frmMain::FillLatestCalList()
{
    // Reads the list again for the view already recorded, leaving the choice of view alone.
    return fillLatestList(calibrationList(), m_calibrationsShown.view);
}

bool frmMain::FillLatestBumpList()
{
    return fillLatestList(bumpTestList(), m_bumpTestsShown.view);
}

// Returns true once both lists are shown, even if they are empty, and false if either read failed.
bool frmMain::fillLatestLists()
{
    // Both lists are read before either changes: a refusal leaves the page as it was, told once.
    latestlist::Instruments calibrations;
    latestlist::Instruments bumpTests;
    try {
        calibrations = latestlist::ReadList(latestlist::Calibrations());
        bumpTests = latestlist::ReadList(latestlist::BumpTests());
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, textid::LatestListsNotShown, dataaccess::Access::Read, this);
        return false;
    }
    // The notices are held back until both lists are in place, so no message comes up over a
    // half-filled page.
    const std::optional<dataaccess::Notice> calibrationsEmpty =
        showLatestList(calibrationList(), m_calibrationsShown.view, calibrations);
    const std::optional<dataaccess::Notice> bumpTestsEmpty =
        showLatestList(bumpTestList(), m_bumpTestsShown.view, bumpTests);
    for (const std::optional<dataaccess::Notice> *notice : {&calibrationsEmpty, &bumpTestsEmpty})
        if (*notice)
            dataaccess::ShowNotice(**notice, this);
    return true;
}

// Returns false if the read failed; the grid and the record then still belong to the former view.
bool frmMain::fillLatestList(const LatestListControls &list, latestlist::View view)
{
    latestlist::Instruments instruments;
    try {
        instruments = latestlist::ReadList(list.kind);
    } catch (const Failure &failure) {
        // Put back before the message, so that the options already match the rows in the grid
        // while the user reads it.
        putBackShownView(list);
        dataaccess::TellFailure(failure, list.kind.notShownText, dataaccess::Access::Read, this);
        return false;
    }
    if (const std::optional<dataaccess::Notice> empty = showLatestList(list, view, instruments))
        dataaccess::ShowNotice(*empty, this);
    return true;
}

// Puts rows already read into the grid and returns the notice for an empty list, if there is one,
// leaving the caller to decide when to show it.
std::optional<dataaccess::Notice> frmMain::showLatestList(const LatestListControls &list, latestlist::View view,
                                                          const latestlist::Instruments &instruments)
{
    list.grid.setRedraw(false);
    std::optional<dataaccess::Notice> empty = latestlist::ShowList(list.grid, list.kind, view, instruments);
    list.grid.setRedraw(true);
    // Sets the view and marks the rows as read, which printLatestList asks for.
    list.shown = {view, true};
    // Has to be current before Form_Resize, since the page's layout depends on whether there are
    // bump tests. The calibration list leaves the flag alone.
    if (list.bumpTests)
        NoBumpHistory = instruments.empty();
    Form_Resize();
    return empty;
}

void frmMain::putBackShownView(const LatestListControls &list)
{
    // The view's value serves as the index of its option, the reverse of the cast in
    // chooseLatestView; the order of View and of the options must agree.
    QRadioButton *shown = list.options[std::size_t(list.shown.view)];
    if (shown->isChecked())
        return;
    // From code, not a choice: no command.
    const QSignalBlocker quiet(shown);
    shown->setChecked(true);
}

void frmMain::optHistory_Click(int index)
{
    chooseLatestView(calibrationList(), index);
}

void frmMain::optBumpHistory_Click(int index)
{
    chooseLatestView(bumpTestList(), index);
}

void frmMain::chooseLatestView(const LatestListControls &list, int index)
{
    const auto view = latestlist::View(index);
    // Until the window is up the choice is just noted, with read set to false, so the grid is not
    // taken for a list that was read.
    if (FirstActivation)
        list.shown = {view, false}; // filled once the window is up
    else if (!fillLatestList(list, view))
        return;
    // Reached only if the view was taken over: after a failed read the button keeps the state that
    // fits the old view. The full option view is not printed from here.
    list.print.setEnabled(view != latestlist::View::FullOption);
}

void frmMain::cmdLastCal_Click()
{
    printLatestList(calibrationList());
}

void frmMain::cmdLastBump_Click()
{
    printLatestList(bumpTestList());
}

void frmMain::printLatestList(const LatestListControls &list)
{
    if (list.grid.Rows() <= 0)
        return;
    // Rows may stand in the grid without having come from a read list; the user is told so instead
    // of getting them on paper.
    if (!list.shown.read) {
        dialogs::messageBox(modMain::LoadText(textid::UnreadListNotPrinted), dialogs::Buttons::Ok,
                            dialogs::Icon::Exclamation, modMain::LoadText(textid::ProgramTitle), this);
        return;
    }
    listprint::Print({0, list.printType, &list.grid, this});
}

void frmMain::popUpDeleteMenu(const LatestListControls &list, const QPoint &position)
{
    if (list.shown.view == latestlist::View::FullOption)
        return;
    // The menu acts on the row clicked; a click beside the rows offers nothing to delete.
    const int row = list.grid.rowAt(position.y());
    if (row < list.grid.FixedRows())
        return;
    // Makes the clicked row the current one, which is how deleteLatestEntry later learns which
    // entry is meant. A negative column, as for a click right of the last one, becomes 0.
    list.grid.setCurrentCell(row, std::max(0, list.grid.columnAt(position.x())));
    // popup returns at once, so this command is over before the user picks anything; the menu's
    // action runs as a command of its own.
    list.menu.popup(list.grid.viewport()->mapToGlobal(position));
}

void frmMain::mnuHistDel_Click()
{
    deleteLatestEntry(calibrationList());
}

void frmMain::mnuBumpHistDel_Click()
{
    deleteLatestEntry(bumpTestList());
}

// Passes three hurdles before anything is deleted: a data row with a valid key, the permission,
// and a Yes from the user. The key kept with the row identifies the entry, while the text of
// column 1 merely names it in the question.
void frmMain::deleteLatestEntry(const LatestListControls &list)
{
    const int row = list.grid.Row();
    const QVariant seqNo = list.grid.RowData(row);
    if (row < list.grid.FixedRows() || !seqNo.isValid())
        return;
    if (!deletionGranted())
        return;
    const QString title = modMain::LoadText(list.deleteTitle);
    if (dialogs::messageBox(modMain::LoadText(list.deleteText, {list.grid.TextMatrix(row, 1)}), dialogs::Buttons::YesNo,
                            dialogs::Icon::Information, title, this)
        != dialogs::Yes)
        return;
    // The list is shown anew from the rows the deletion left, read with it: a refused deletion
    // leaves the list as it was.
    const latestlist::DeleteOutcome outcome = latestlist::DeleteInstrument(list.kind, seqNo.toLongLong());
    // A failed outcome must carry a notice, as it is dereferenced here without a test.
    if (outcome.result == latestlist::DeleteResult::Failed) {
        dataaccess::ShowNotice(*outcome.notice, this);
        return;
    }
    // No return here: the entry is already gone, so the list is still shown anew below and the
    // stale row disappears.
    if (outcome.result == latestlist::DeleteResult::Gone)
        dialogs::messageBox(modMain::LoadText(textid::EntryNotFound), dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
                            title, this);
    if (const std::optional<dataaccess::Notice> empty = showLatestList(list, list.shown.view, outcome.left))
        dataaccess::ShowNotice(*empty, this);
}
