/*
 * Fills the time page's serial-number list and summary grid, shows or hides the grid's columns by
 * the check boxes, and exports the grid as a CSV file. FillSerialList ends in cmbSerial_Click, so
 * a new list and a user's choice fill the grid by the same path, after which applyItemBoxes puts
 * the box states back on the columns. Database failures are carried as notices and shown after the
 * grid is refilled.
 */
#include "shell/frmMain.h"

#include "core/Globals.h"
#include "core/OverwriteQuestion.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/TimeTable.h"
#include "pages/TimePage.h"
#include "platform/FlexGrid.h"
#include "platform/WholeFile.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

void frmMain::connectTimePage()
{
    TimePage &page = *pages.time;
    // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
    // changes the list must call cmbSerial_Click itself.
    connect(page.cmbSerial, &QComboBox::activated, this, [this] { runCommand([this] { cmbSerial_Click(); }); });
    for (int k = 0; k < int(page.chkItem.size()); ++k)
        connect(page.chkItem[std::size_t(k)], &QCheckBox::clicked, this,
                [this, k] { runCommand([&] { chkItem_Click(k); }); });
    connect(page.cmdSave, &QPushButton::clicked, this, [this] { runCommand([this] { cmdSave_Click(); }); });
}

void frmMain::FillSerialList()
{
    TimePage &page = *pages.time;
    // isHidden tells the page's own setting, not whether its window is on screen, so the state put
    // back below also holds before the main window appears.
    const bool shown = !page.isHidden();
    page.setVisible(false);
    QStringList serials;
    std::optional<dataaccess::Notice> failure;
    try {
        serials = timetable::SerialNumbers();
    } catch (const Failure &error) {
        // The list stays empty here, so the combo box and the grid are still refilled, without a
        // serial number, before the notice is shown.
        failure = dataaccess::DatabaseNotice(error, modMain::LoadText(textid::SerialNumbersNotListed),
                                             dataaccess::Access::Read);
    }
    {
        const QSignalBlocker quiet(page.cmbSerial);
        page.cmbSerial->clear();
        page.cmbSerial->addItems(serials);
        page.cmbSerial->setCurrentIndex(serials.isEmpty() ? -1 : 0);
    }
    cmbSerial_Click();
    page.setVisible(shown);
    if (failure)
        dataaccess::ShowNotice(*failure, this);
}

void frmMain::cmbSerial_Click()
{
    TimePage &page = *pages.time;
    FlexGrid &grid = *page.vfgTimeSummary;
    // No selection is passed as nullopt, which keeps it apart from a selected entry whose text is
    // empty.
    const std::optional<QString> serial =
        page.cmbSerial->currentIndex() < 0 ? std::nullopt : std::optional<QString>(page.cmbSerial->currentText());
    grid.setRedraw(false);
    const std::optional<dataaccess::Notice> failure = timetable::FillTimeTable(grid, serial);
    applyItemBoxes();
    grid.setRedraw(true);
    if (failure)
        dataaccess::ShowNotice(*failure, this);
}

void frmMain::applyItemBoxes()
{
    TimePage &page = *pages.time;
    for (int k = 0; k < int(page.chkItem.size()); ++k)
        timetable::ShowItemColumn(*page.vfgTimeSummary, k, page.chkItem[std::size_t(k)]->isChecked());
}

void frmMain::chkItem_Click(int index)
{
    TimePage &page = *pages.time;
    timetable::ShowItemColumn(*page.vfgTimeSummary, index, page.chkItem[std::size_t(index)]->isChecked());
}

void frmMain::cmdSave_Click()
{
    // The slash is added where it is lacking: "/data" gives "/data/Time.csv", and the root "/"
    // gives "/Time.csv".
    const QString folder = Globals::StartFolder.endsWith(QLatin1Char('/')) ? Globals::StartFolder
                                                                           : Globals::StartFolder + QLatin1Char('/');
    const dialogs::FileChoice choice = dialogs::saveFileChoice(this, QString(), folder + QStringLiteral("Time.csv"),
                                                               QStringLiteral("csv file|*.csv|All|*.*"), 1);
    if (choice.path.isEmpty())
        return;
    // The chosen filter is kept even when MayOverwrite then stops the save.
    FilterIndex = choice.filterIndex;
    if (!MayOverwrite(choice.path, this))
        return;
    SaveData(choice.path);
}

bool frmMain::SaveData(const QString &path)
{
    QString error;
    if (wholefile::replace(path, timetable::CsvText(*pages.time->vfgTimeSummary).toUtf8(), &error))
        return true;
    dialogs::messageBox(modMain::LoadText(textid::ExportFailed) + QLatin1Char('\n') + path + QLatin1Char('\n') + error,
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::ExportFailedTitle),
                        this);
    return false;
}
