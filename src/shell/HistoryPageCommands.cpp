// The commands of the Calibration History page (shell/HistoryPageCommands.h).

#include "shell/HistoryPageCommands.h"

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/LatestList.h"
#include "pages/HistoryPage.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"
#include "print/ListPrint.h"
#include "shell/ShownChoices.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// Serves two lists, the latest calibrations and the latest bump tests, with one set of shared
// methods. What differs between them is gathered in a ListControls, made afresh for each use by
// calibrationList or bumpTestList, which the handlers pass on. A page event goes through
// Window::runCommand to its handler; where that fills a list, the rows are read first, and the
// grid and layout change only once the read has succeeded. The Shown state ties the steps
// together: filling sets it, and printing, the delete menu and the option buttons consult it.
HistoryPageCommands::HistoryPageCommands(HistoryPage &page, std::unique_ptr<Window> window, ShownChoices &choices)
    : m_page(page), m_window(std::move(window))
{
    addShownChoices(choices);
    connectPage();
}

HistoryPageCommands::~HistoryPageCommands() = default;

HistoryPageCommands::ListControls HistoryPageCommands::calibrationList()
{
    // The values follow the order of ListControls' fields. The two delete texts are both plain
    // int, so swapping them would compile and show the title as the question. The other controls
    // are references into the page and this object: writing list.shown changes
    // m_calibrationsShown, even through a const ListControls.
    return {*m_page.vfgHistory,
            m_page.optHistory,
            *m_page.cmdLastCal,
            *m_page.mnuHistDels,
            latestlist::Calibrations(),
            m_calibrationsShown,
            LogType::LastCalibration,
            textid::DeleteCalibrationHistory,
            textid::DeleteCalibrationHistoryTitle,
            false,
            &HistoryPageCommands::FillLatestCalList};
}

HistoryPageCommands::ListControls HistoryPageCommands::bumpTestList()
{
    return {*m_page.vfgBumpHistory,
            m_page.optBumpHistory,
            *m_page.cmdLastBump,
            *m_page.mnuBumpHistDels,
            latestlist::BumpTests(),
            m_bumpTestsShown,
            LogType::LastBumpTest,
            textid::DeleteBumpHistory,
            textid::DeleteBumpHistoryTitle,
            true,
            &HistoryPageCommands::FillLatestBumpList};
}

void HistoryPageCommands::addShownChoices(ShownChoices &choices)
{
    // The two ListControls live only for this loop, but the captured reference binds to the Shown
    // member behind them, so each test reads the view current at its call. With view 1 shown, the
    // test of option 1 is true and those of 0 and 2 are false.
    for (const ListControls &list : {calibrationList(), bumpTestList()})
        for (std::size_t k = 0; k < list.options.size(); ++k)
            choices.add(*list.options[k], [&shown = list.shown, k] { return std::size_t(shown.view) == k; });
}

void HistoryPageCommands::connectPage()
{
    for (int k = 0; k < 3; ++k) {
        // The option unticked by the choice of another has no command.
        connect(m_page.optHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                m_window->runCommand([&] { optHistory_Click(k); });
        });
        connect(m_page.optBumpHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                m_window->runCommand([&] { optBumpHistory_Click(k); });
        });
    }
    connect(m_page.cmdLastCal, &QPushButton::clicked, this,
            [this] { m_window->runCommand([this] { cmdLastCal_Click(); }); });
    connect(m_page.cmdLastBump, &QPushButton::clicked, this,
            [this] { m_window->runCommand([this] { cmdLastBump_Click(); }); });
    // The menu commands borrow the position by reference, as the option commands do their index,
    // so runCommand has to call them before it returns.
    connect(m_page.vfgHistory, &FlexGrid::customContextMenuRequested, this, [this](const QPoint &position) {
        m_window->runCommand([&] { popUpDeleteMenu(calibrationList(), position); });
    });
    connect(m_page.vfgBumpHistory, &FlexGrid::customContextMenuRequested, this, [this](const QPoint &position) {
        m_window->runCommand([&] { popUpDeleteMenu(bumpTestList(), position); });
    });
    connect(m_page.mnuHistDel, &QAction::triggered, this,
            [this] { m_window->runCommand([this] { mnuHistDel_Click(); }); });
    connect(m_page.mnuBumpHistDel, &QAction::triggered, this,
            [this] { m_window->runCommand([this] { mnuBumpHistDel_Click(); }); });
}

bool HistoryPageCommands::FillLatestCalList()
{
    // The view is taken from the Shown state as it stands; chooseLatestView relies on this,
    // setting it before it calls here through refill.
    return fillLatestList(calibrationList(), m_calibrationsShown.view);
}

bool HistoryPageCommands::FillLatestBumpList()
{
    return fillLatestList(bumpTestList(), m_bumpTestsShown.view);
}

bool HistoryPageCommands::fillLatestLists()
{
    // Both lists are read before either changes: a refusal leaves the page as it was, told once.
    latestlist::Instruments calibrations;
    latestlist::Instruments bumpTests;
    try {
        calibrations = latestlist::ReadList(latestlist::Calibrations());
        bumpTests = latestlist::ReadList(latestlist::BumpTests());
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, textid::LatestListsNotShown, dataaccess::Access::Read,
                                m_window->messageOwner());
        return false;
    }
    const std::optional<dataaccess::Notice> calibrationsEmpty =
        showLatestList(calibrationList(), m_calibrationsShown.view, calibrations);
    const std::optional<dataaccess::Notice> bumpTestsEmpty =
        showLatestList(bumpTestList(), m_bumpTestsShown.view, bumpTests);
    // Told only now, when both lists are already filled and laid out.
    for (const std::optional<dataaccess::Notice> *notice : {&calibrationsEmpty, &bumpTestsEmpty})
        if (*notice)
            dataaccess::ShowNotice(**notice, m_window->messageOwner());
    return true;
}

bool HistoryPageCommands::fillLatestList(const ListControls &list, latestlist::View view)
{
    latestlist::Instruments instruments;
    try {
        instruments = latestlist::ReadList(list.kind);
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, list.kind.notShownText, dataaccess::Access::Read, m_window->messageOwner());
        return false;
    }
    if (const std::optional<dataaccess::Notice> empty = showLatestList(list, view, instruments))
        dataaccess::ShowNotice(*empty, m_window->messageOwner());
    return true;
}

// The one place that marks a list as read for its view; the fills and a deletion all end here,
// with rows already read.
std::optional<dataaccess::Notice> HistoryPageCommands::showLatestList(const ListControls &list, latestlist::View view,
                                                                      const latestlist::Instruments &instruments)
{
    list.grid.setRedraw(false);
    std::optional<dataaccess::Notice> empty = latestlist::ShowList(list.grid, list.kind, view, instruments);
    list.grid.setRedraw(true);
    list.shown = {view, true};
    if (list.bumpTests)
        m_noBumpHistory = instruments.empty();
    // Comes after m_noBumpHistory is set, since the layout depends on it.
    m_window->layOut();
    return empty;
}

void HistoryPageCommands::optHistory_Click(int index)
{
    // The button's index is taken as the View value itself, so the enumerators must keep the order
    // of the buttons, 0 to 2.
    chooseLatestView(calibrationList(), latestlist::View(index));
}

void HistoryPageCommands::optBumpHistory_Click(int index)
{
    chooseLatestView(bumpTestList(), latestlist::View(index));
}

// View{} is the value 0, the view of the first option. A list that already stands on it is left
// alone and not read again.
void HistoryPageCommands::showFirstViews()
{
    // Filled for it here: a view chosen from code inside a command (the reset after a power-off)
    // would not pass the command gate.
    for (const ListControls &list : {calibrationList(), bumpTestList()})
        if (list.shown.view != latestlist::View{})
            chooseLatestView(list, latestlist::View{});
}

void HistoryPageCommands::chooseLatestView(const ListControls &list, latestlist::View view)
{
    // The new view has to be in place before the refill, which takes it from there. The false
    // turns true once rows are shown; before the first activation no refill runs, so it stays
    // false and printLatestList turns the list down.
    const Shown before = std::exchange(list.shown, {view, false});
    if (!m_window->firstActivation() && !(this->*list.refill)()) {
        // View and read flag go back together, so rows that could be printed before still can. The
        // return also skips the change to the print button.
        list.shown = before;
        return;
    }
    list.print.setEnabled(view != latestlist::View::FullOption);
}

void HistoryPageCommands::cmdLastCal_Click()
{
    printLatestList(calibrationList());
}

void HistoryPageCommands::cmdLastBump_Click()
{
    printLatestList(bumpTestList());
}

void HistoryPageCommands::printLatestList(const ListControls &list)
{
    if (list.grid.Rows() <= 0)
        return;
    if (!list.shown.read) {
        dialogs::messageBox(modMain::LoadText(textid::UnreadListNotPrinted), dialogs::Buttons::Ok,
                            dialogs::Icon::Exclamation, modMain::LoadText(textid::ProgramTitle),
                            m_window->messageOwner());
        return;
    }
    listprint::Print({0, list.printType, &list.grid, m_window->messageOwner()});
}

void HistoryPageCommands::popUpDeleteMenu(const ListControls &list, const QPoint &position)
{
    if (list.shown.view == latestlist::View::FullOption)
        return;
    // The menu acts on the row clicked; a click beside the rows offers nothing to delete.
    const int row = list.grid.rowAt(position.y());
    // rowAt answers -1 beside the rows. With one fixed row, such a click and one on row 0 both end
    // here, while a click on row 1 goes on.
    if (row < list.grid.FixedRows())
        return;
    // The deletion later acts on the grid's current row, so the row clicked is made current before
    // the menu opens. A click right of the last column gives column -1, raised here to 0.
    list.grid.setCurrentCell(row, std::max(0, list.grid.columnAt(position.x())));
    list.menu.popup(list.grid.viewport()->mapToGlobal(position));
}

void HistoryPageCommands::mnuHistDel_Click()
{
    deleteLatestEntry(calibrationList());
}

void HistoryPageCommands::mnuBumpHistDel_Click()
{
    deleteLatestEntry(bumpTestList());
}

void HistoryPageCommands::deleteLatestEntry(const ListControls &list)
{
    const int row = list.grid.Row();
    const QVariant seqNo = list.grid.RowData(row);
    // The row's data is the key DeleteInstrument gets below; a fixed row, no current row or a row
    // without a key ends the command silently.
    if (row < list.grid.FixedRows() || !seqNo.isValid())
        return;
    if (!m_window->deletionGranted())
        return;
    QWidget *owner = m_window->messageOwner();
    const QString title = modMain::LoadText(list.deleteTitle);
    if (dialogs::messageBox(modMain::LoadText(list.deleteText, {list.grid.TextMatrix(row, 1)}), dialogs::Buttons::YesNo,
                            dialogs::Icon::Information, title, owner)
        != dialogs::Yes)
        return;
    // The list is shown anew from the rows the deletion left, read with it: a refused deletion
    // leaves the list as it was.
    const latestlist::DeleteOutcome outcome = latestlist::DeleteInstrument(list.kind, seqNo.toLongLong());
    if (outcome.result == latestlist::DeleteResult::Failed) {
        dataaccess::ShowNotice(*outcome.notice, owner);
        return;
    }
    // An entry already gone is told but does not end the command: the rows left still replace the
    // list, so the stale entry disappears from it.
    if (outcome.result == latestlist::DeleteResult::Gone)
        dialogs::messageBox(modMain::LoadText(textid::EntryNotFound), dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
                            title, owner);
    // The view stays the same. If the last instrument was deleted, the rows left are empty, which
    // brings the empty-list notice and, for bump tests, sets m_noBumpHistory.
    if (const std::optional<dataaccess::Notice> empty = showLatestList(list, list.shown.view, outcome.left))
        dataaccess::ShowNotice(*empty, owner);
}
