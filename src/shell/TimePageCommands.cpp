// The commands of the Time page (shell/TimePageCommands.h).

#include "shell/TimePageCommands.h"

#include "shell/frmMain.h"

#include "core/DataAccess.h"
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

namespace {

// The events of `serial` that could not be read, told as the user is told it.
dataaccess::Notice eventsNotShown(const Failure &failure, const QString &serial)
{
    return dataaccess::DatabaseNotice(failure, modMain::LoadText(textid::SerialEventsNotShown, {serial}),
                                      dataaccess::Access::Read);
}

} // namespace

TimePageCommands::TimePageCommands(frmMain &window, RunCommand runCommand)
    : m_window(window), m_runCommand(std::move(runCommand))
{}

void TimePageCommands::connectPage()
{
    TimePage &page = *m_window.pages.time;
    connect(page.cmbSerial, &QComboBox::activated, this, [this] {
        m_runCommand([this] { cmbSerial_Click(); });
        // A choice the command did not show (refused by the command gate too) is not left chosen.
        putBackShownSerial();
    });
    for (int k = 0; k < int(page.chkItem.size()); ++k)
        connect(page.chkItem[std::size_t(k)], &QCheckBox::clicked, this,
                [this, k] { m_runCommand([&] { chkItem_Click(k); }); });
    connect(page.cmdSave, &QPushButton::clicked, this, [this] { m_runCommand([this] { cmdSave_Click(); }); });
}

bool TimePageCommands::FillSerialList()
{
    QStringList serials;
    std::vector<timetable::EventRow> events;
    try {
        serials = timetable::SerialNumbers();
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, textid::SerialNumbersNotListed, dataaccess::Access::Read, &m_window);
        return false;
    }
    if (!serials.isEmpty()) {
        try {
            events = timetable::ReadEvents(serials.front());
        } catch (const Failure &failure) {
            dataaccess::ShowNotice(eventsNotShown(failure, serials.front()), &m_window);
            return false;
        }
    }
    TimePage &page = *m_window.pages.time;
    const bool shown = !page.isHidden();
    page.setVisible(false);
    {
        const QSignalBlocker quiet(page.cmbSerial);
        page.cmbSerial->clear();
        page.cmbSerial->addItems(serials);
        page.cmbSerial->setCurrentIndex(serials.isEmpty() ? -1 : 0);
    }
    showTimeTable(page.cmbSerial->currentIndex(), events);
    page.setVisible(shown);
    return true;
}

void TimePageCommands::cmbSerial_Click()
{
    TimePage &page = *m_window.pages.time;
    const int index = page.cmbSerial->currentIndex();
    std::vector<timetable::EventRow> events;
    if (index >= 0) {
        const QString serial = page.cmbSerial->currentText();
        try {
            events = timetable::ReadEvents(serial);
        } catch (const Failure &failure) {
            putBackShownSerial();
            dataaccess::ShowNotice(eventsNotShown(failure, serial), &m_window);
            return;
        }
    }
    showTimeTable(index, events);
}

void TimePageCommands::showTimeTable(int serialIndex, const std::vector<timetable::EventRow> &events)
{
    FlexGrid &grid = *m_window.pages.time->vfgTimeSummary;
    grid.setRedraw(false);
    timetable::ShowEvents(grid, events);
    applyItemBoxes();
    grid.setRedraw(true);
    m_timeTableSerial = serialIndex;
}

void TimePageCommands::putBackShownSerial()
{
    QComboBox &serials = *m_window.pages.time->cmbSerial;
    if (!m_timeTableSerial || serials.currentIndex() == *m_timeTableSerial)
        return;
    const QSignalBlocker quiet(&serials);
    serials.setCurrentIndex(*m_timeTableSerial);
}

void TimePageCommands::applyItemBoxes()
{
    TimePage &page = *m_window.pages.time;
    for (int k = 0; k < int(page.chkItem.size()); ++k)
        timetable::ShowItemColumn(*page.vfgTimeSummary, k, page.chkItem[std::size_t(k)]->isChecked());
}

void TimePageCommands::chkItem_Click(int index)
{
    TimePage &page = *m_window.pages.time;
    timetable::ShowItemColumn(*page.vfgTimeSummary, index, page.chkItem[std::size_t(index)]->isChecked());
}

void TimePageCommands::cmdSave_Click()
{
    if (!m_timeTableSerial) {
        dialogs::messageBox(modMain::LoadText(textid::UnreadTableNotExported), dialogs::Buttons::Ok,
                            dialogs::Icon::Exclamation, modMain::LoadText(textid::ExportFailedTitle), &m_window);
        return;
    }
    const QString folder = Globals::StartFolder.endsWith(QLatin1Char('/')) ? Globals::StartFolder
                                                                           : Globals::StartFolder + QLatin1Char('/');
    const dialogs::FileChoice choice = dialogs::saveFileChoice(
        &m_window, QString(), folder + QStringLiteral("Time.csv"), QStringLiteral("csv file|*.csv|All|*.*"), 1);
    if (choice.path.isEmpty())
        return;
    m_window.FilterIndex = choice.filterIndex;
    if (!MayOverwrite(choice.path, &m_window))
        return;
    SaveData(choice.path);
}

bool TimePageCommands::SaveData(const QString &path)
{
    QString error;
    if (wholefile::replace(path, timetable::CsvText(*m_window.pages.time->vfgTimeSummary).toUtf8(), &error))
        return true;
    dialogs::messageBox(modMain::LoadText(textid::ExportFailed) + QLatin1Char('\n') + path + QLatin1Char('\n') + error,
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::ExportFailedTitle),
                        &m_window);
    return false;
}
