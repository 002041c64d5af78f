#include "shell/frmMain.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/LatestList.h"
#include "pages/HistoryPage.h"
#include "platform/FlexGrid.h"
#include "platform/OptionChoice.h"
#include "platform/dialogs.h"
#include "print/ListPrint.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// What sets the twin commands of the two lists apart.
struct frmMain::LatestListControls
{
    FlexGrid &grid;
    const std::array<QRadioButton *, 3> &options;
    QPushButton &print;
    QMenu &menu;
    const latestlist::ListKind &kind;
    LogType printType; // the list's kind of print
    int deleteText;    // the delete question, with the serial number, and its title
    int deleteTitle;
    bool bumpTests;
};

namespace {

// The view of the first option button set; none when no button is.
std::optional<latestlist::View> chosenView(const std::array<QRadioButton *, 3> &options)
{
    for (std::size_t k = 0; k < options.size(); ++k)
        if (options[k]->isChecked())
            return latestlist::View(k);
    return std::nullopt;
}

} // namespace

frmMain::LatestListControls frmMain::calibrationList()
{
    HistoryPage &page = *pages.history;
    return {*page.vfgHistory,
            page.optHistory,
            *page.cmdLastCal,
            *page.mnuHistDels,
            latestlist::Calibrations(),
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
            LogType::LastBumpTest,
            textid::DeleteBumpHistory,
            textid::DeleteBumpHistoryTitle,
            true};
}

void frmMain::connectHistoryPages()
{
    HistoryPage &page = *pages.history;
    for (int k = 0; k < 3; ++k) {
        connect(page.optHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                runCommand([&] { optHistory_Click(k); });
        });
        connect(page.optBumpHistory[std::size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                runCommand([&] { optBumpHistory_Click(k); });
        });
    }
    // The view on view chosen again is read again: a list refused meanwhile (another program
    // holding the database) is shown once the database answers, without choosing another view first.
    connect(page.historyChoice, &OptionChoice::chosenAgain, this,
            [this](int k) { runCommand([&] { optHistory_Click(k); }); });
    connect(page.bumpHistoryChoice, &OptionChoice::chosenAgain, this,
            [this](int k) { runCommand([&] { optBumpHistory_Click(k); }); });
    connect(page.cmdLastCal, &QPushButton::clicked, this, [this] { runCommand([this] { cmdLastCal_Click(); }); });
    connect(page.cmdLastBump, &QPushButton::clicked, this, [this] { runCommand([this] { cmdLastBump_Click(); }); });
    connect(page.vfgHistory, &FlexGrid::customContextMenuRequested, this,
            [this](const QPoint &position) { runCommand([&] { popUpDeleteMenu(calibrationList(), position); }); });
    connect(page.vfgBumpHistory, &FlexGrid::customContextMenuRequested, this,
            [this](const QPoint &position) { runCommand([&] { popUpDeleteMenu(bumpTestList(), position); }); });
    connect(page.mnuHistDel, &QAction::triggered, this, [this] { runCommand([this] { mnuHistDel_Click(); }); });
    connect(page.mnuBumpHistDel, &QAction::triggered, this, [this] { runCommand([this] { mnuBumpHistDel_Click(); }); });
    connectTimePage();
}

void frmMain::FillLatestCalList()
{
    if (const latestlist::FillOutcome outcome = fillLatestList(calibrationList()); outcome.notice)
        dataaccess::ShowNotice(*outcome.notice, this);
}

void frmMain::FillLatestBumpList()
{
    if (const latestlist::FillOutcome outcome = fillLatestList(bumpTestList()); outcome.notice)
        dataaccess::ShowNotice(*outcome.notice, this);
}

void frmMain::fillLatestLists()
{
    const latestlist::FillOutcome calibrations = fillLatestList(calibrationList());
    const latestlist::FillOutcome bumpTests = fillLatestList(bumpTestList());
    // Both lists read the same database: one cause that kept both from being read is told once.
    if (!calibrations.failureReason.isEmpty() && calibrations.failureReason == bumpTests.failureReason) {
        dataaccess::Notice both = *calibrations.notice;
        both.text = modMain::LoadText(textid::LatestListsNotShown) + QLatin1Char('\n') + calibrations.failureReason;
        dataaccess::ShowNotice(both, this);
        return;
    }
    for (const latestlist::FillOutcome *outcome : {&calibrations, &bumpTests})
        if (outcome->notice)
            dataaccess::ShowNotice(*outcome->notice, this);
}

latestlist::FillOutcome frmMain::fillLatestList(const LatestListControls &list)
{
    list.grid.setRedraw(false);
    const latestlist::FillOutcome outcome = latestlist::FillLatestList(list.grid, list.kind, chosenView(list.options));
    list.grid.setRedraw(true);
    if (list.bumpTests)
        NoBumpHistory = outcome.tableEmpty;
    Form_Resize();
    return outcome;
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
    if (!FirstActivation)
        if (const latestlist::FillOutcome outcome = fillLatestList(list); outcome.notice)
            dataaccess::ShowNotice(*outcome.notice, this);
    list.print.setEnabled(index != int(latestlist::View::FullOption));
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
    listprint::Print({0, list.printType, &list.grid, this});
}

void frmMain::popUpDeleteMenu(const LatestListControls &list, const QPoint &position)
{
    const std::optional<latestlist::View> view = chosenView(list.options);
    if (!view || *view == latestlist::View::FullOption)
        return;
    // The menu acts on the row clicked; a click beside the rows offers nothing to delete.
    const int row = list.grid.rowAt(position.y());
    if (row < list.grid.FixedRows())
        return;
    list.grid.setCurrentCell(row, std::max(0, list.grid.columnAt(position.x())));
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
    const latestlist::DeleteOutcome outcome = latestlist::DeleteInstrument(list.kind, seqNo.toLongLong());
    switch (outcome.result) {
    case latestlist::DeleteResult::Deleted: break;
    case latestlist::DeleteResult::Gone:
        dialogs::messageBox(modMain::LoadText(textid::EntryNotFound), dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
                            title, this);
        break;
    case latestlist::DeleteResult::Failed: dataaccess::ShowNotice(*outcome.notice, this); break;
    }
    if (const latestlist::FillOutcome refilled = fillLatestList(list); refilled.notice)
        dataaccess::ShowNotice(*refilled.notice, this);
}
