// The commands of the Calibration History page (shell/HistoryPageCommands.h).

#include "shell/HistoryPageCommands.h"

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

HistoryPageCommands::HistoryPageCommands(frmMain &window, RunCommand runCommand)
    : m_window(window), m_runCommand(std::move(runCommand))
{}

HistoryPageCommands::ListControls HistoryPageCommands::calibrationList()
{
    HistoryPage &page = *m_window.pages.history;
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

HistoryPageCommands::ListControls HistoryPageCommands::bumpTestList()
{
    HistoryPage &page = *m_window.pages.history;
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

void HistoryPageCommands::connectPage()
{
    HistoryPage &page = *m_window.pages.history;
    for (int k = 0; k < 3; ++k) {
        // A view the command did not show (refused by the command gate too) leaves its option unchosen.
        connect(page.optHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (!checked)
                return;
            m_runCommand([&] { optHistory_Click(k); });
            putBackShownView(calibrationList());
        });
        connect(page.optBumpHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (!checked)
                return;
            m_runCommand([&] { optBumpHistory_Click(k); });
            putBackShownView(bumpTestList());
        });
    }
    connect(page.cmdLastCal, &QPushButton::clicked, this, [this] { m_runCommand([this] { cmdLastCal_Click(); }); });
    connect(page.cmdLastBump, &QPushButton::clicked, this, [this] { m_runCommand([this] { cmdLastBump_Click(); }); });
    connect(page.vfgHistory, &FlexGrid::customContextMenuRequested, this,
            [this](const QPoint &position) { m_runCommand([&] { popUpDeleteMenu(calibrationList(), position); }); });
    connect(page.vfgBumpHistory, &FlexGrid::customContextMenuRequested, this,
            [this](const QPoint &position) { m_runCommand([&] { popUpDeleteMenu(bumpTestList(), position); }); });
    connect(page.mnuHistDel, &QAction::triggered, this, [this] { m_runCommand([this] { mnuHistDel_Click(); }); });
    connect(page.mnuBumpHistDel, &QAction::triggered, this,
            [this] { m_runCommand([this] { mnuBumpHistDel_Click(); }); });
}

bool HistoryPageCommands::FillLatestCalList()
{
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
        dataaccess::TellFailure(failure, textid::LatestListsNotShown, dataaccess::Access::Read, &m_window);
        return false;
    }
    const std::optional<dataaccess::Notice> calibrationsEmpty =
        showLatestList(calibrationList(), m_calibrationsShown.view, calibrations);
    const std::optional<dataaccess::Notice> bumpTestsEmpty =
        showLatestList(bumpTestList(), m_bumpTestsShown.view, bumpTests);
    for (const std::optional<dataaccess::Notice> *notice : {&calibrationsEmpty, &bumpTestsEmpty})
        if (*notice)
            dataaccess::ShowNotice(**notice, &m_window);
    return true;
}

bool HistoryPageCommands::fillLatestList(const ListControls &list, latestlist::View view)
{
    latestlist::Instruments instruments;
    try {
        instruments = latestlist::ReadList(list.kind);
    } catch (const Failure &failure) {
        putBackShownView(list);
        dataaccess::TellFailure(failure, list.kind.notShownText, dataaccess::Access::Read, &m_window);
        return false;
    }
    if (const std::optional<dataaccess::Notice> empty = showLatestList(list, view, instruments))
        dataaccess::ShowNotice(*empty, &m_window);
    return true;
}

std::optional<dataaccess::Notice> HistoryPageCommands::showLatestList(const ListControls &list, latestlist::View view,
                                                                      const latestlist::Instruments &instruments)
{
    list.grid.setRedraw(false);
    std::optional<dataaccess::Notice> empty = latestlist::ShowList(list.grid, list.kind, view, instruments);
    list.grid.setRedraw(true);
    list.shown = {view, true};
    if (list.bumpTests)
        m_window.NoBumpHistory = instruments.empty();
    m_window.Form_Resize();
    return empty;
}

void HistoryPageCommands::putBackShownView(const ListControls &list)
{
    QRadioButton *shown = list.options[std::size_t(list.shown.view)];
    if (shown->isChecked())
        return;
    // From code, not a choice: no command.
    const QSignalBlocker quiet(shown);
    shown->setChecked(true);
}

void HistoryPageCommands::optHistory_Click(int index)
{
    chooseLatestView(calibrationList(), index);
}

void HistoryPageCommands::optBumpHistory_Click(int index)
{
    chooseLatestView(bumpTestList(), index);
}

void HistoryPageCommands::chooseLatestView(const ListControls &list, int index)
{
    const auto view = latestlist::View(index);
    if (m_window.FirstActivation)
        list.shown = {view, false}; // filled once the window is up
    else if (!fillLatestList(list, view))
        return;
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
                            dialogs::Icon::Exclamation, modMain::LoadText(textid::ProgramTitle), &m_window);
        return;
    }
    listprint::Print({0, list.printType, &list.grid, &m_window});
}

void HistoryPageCommands::popUpDeleteMenu(const ListControls &list, const QPoint &position)
{
    if (list.shown.view == latestlist::View::FullOption)
        return;
    // The menu acts on the row clicked; a click beside the rows offers nothing to delete.
    const int row = list.grid.rowAt(position.y());
    if (row < list.grid.FixedRows())
        return;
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
    if (row < list.grid.FixedRows() || !seqNo.isValid())
        return;
    if (!m_window.deletionGranted())
        return;
    const QString title = modMain::LoadText(list.deleteTitle);
    if (dialogs::messageBox(modMain::LoadText(list.deleteText, {list.grid.TextMatrix(row, 1)}), dialogs::Buttons::YesNo,
                            dialogs::Icon::Information, title, &m_window)
        != dialogs::Yes)
        return;
    // The list is shown anew from the rows the deletion left, read with it: a refused deletion
    // leaves the list as it was.
    const latestlist::DeleteOutcome outcome = latestlist::DeleteInstrument(list.kind, seqNo.toLongLong());
    if (outcome.result == latestlist::DeleteResult::Failed) {
        dataaccess::ShowNotice(*outcome.notice, &m_window);
        return;
    }
    if (outcome.result == latestlist::DeleteResult::Gone)
        dialogs::messageBox(modMain::LoadText(textid::EntryNotFound), dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
                            title, &m_window);
    if (const std::optional<dataaccess::Notice> empty = showLatestList(list, list.shown.view, outcome.left))
        dataaccess::ShowNotice(*empty, &m_window);
}
