// The commands of the Time page (shell/TimePageCommands.h).

#include "shell/TimePageCommands.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/OverwriteQuestion.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/TimeTable.h"
#include "pages/TimePage.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/ShortSteps.h"
#include "platform/WholeFile.h"
#include "platform/dialogs.h"
#include "shell/ShownChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The events of `serial` that could not be read, told as the user is told it.
dataaccess::Notice eventsNotShown(const Failure &failure, const QString &serial)
{
    // Shared by the fill of the list and the choice of an entry, so that both refusals read alike.
    return dataaccess::DatabaseNotice(failure, modMain::LoadText(textid::SerialEventsNotShown, {serial}),
                                      dataaccess::Access::Read);
}

} // namespace

TimePageCommands::TimePageCommands(TimePage &page, std::unique_ptr<Window> window, ShownChoices &choices)
    : m_page(page), m_window(std::move(window))
{
    addShownChoices(choices);
    connectPage();
}

TimePageCommands::~TimePageCommands() = default;

// The callback captures this object, which must therefore live as long as showShown may be called.
// It gives the index the table was last filled for, not the box's own.
void TimePageCommands::addShownChoices(ShownChoices &choices)
{
    // Before the table's first read the box holds no serial number.
    choices.add(*m_page.cmbSerial, [this] { return m_timeTableSerial.value_or(-1); });
}

void TimePageCommands::connectPage()
{
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so refilling the
    // box from code starts no command.
    connect(m_page.cmbSerial, &QComboBox::activated, this,
            [this] { m_window->runCommand([this] { cmbSerial_Click(); }); });
    // Likewise clicked is not sent by setChecked. The index k is captured by value, since the loop
    // is over when the box is clicked.
    for (int k = 0; k < int(m_page.chkItem.size()); ++k)
        connect(m_page.chkItem[std::size_t(k)], &QCheckBox::clicked, this,
                [this, k] { m_window->runCommand([this, k] { chkItem_Click(k); }); });
    connect(m_page.cmdSave, &QPushButton::clicked, this, [this] { m_window->runCommand([this] { cmdSave_Click(); }); });
}

bool TimePageCommands::FillSerialList()
{
    // Read and shown in short steps, the window's events passing between them.
    const std::function<void()> between = shortsteps::Stepper();
    QStringList serials;
    std::vector<timetable::EventRow> events;
    try {
        serials = timetable::SerialNumbers();
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, textid::SerialNumbersNotListed, dataaccess::Access::Read,
                                m_window->messageOwner());
        return false;
    }
    // With no serial number stored, the events stay empty and the table is still filled, from
    // none, with the index -1.
    if (!serials.isEmpty()) {
        try {
            events = timetable::ReadEvents(serials.front(), between);
        } catch (const Failure &failure) {
            dataaccess::ShowNotice(eventsNotShown(failure, serials.front()), m_window->messageOwner());
            return false;
        }
    }
    // The table is filled first, its look held meanwhile (Redraw): the page shows nothing of the
    // fill while the window's events pass, and changes at once, list and table together.
    const int first = serials.isEmpty() ? -1 : 0;
    // This also sets the kept index to one of the new list, which the box takes below without
    // another call of between.
    showTimeTable(first, events, between);
    // isHidden gives the page's own flag, whether or not its parents are visible, so a page that
    // was hidden before the refill stays hidden after it.
    const bool shown = !m_page.isHidden();
    m_page.setVisible(false);
    {
        // The list filled anew: no choice.
        const QSignalBlocker quiet(m_page.cmbSerial);
        m_page.cmbSerial->clear();
        m_page.cmbSerial->addItems(serials);
        // addItems on an empty box already makes the first entry current; this states the choice
        // outright, and -1 for an empty list.
        m_page.cmbSerial->setCurrentIndex(first);
    }
    m_page.setVisible(shown);
    return true;
}

void TimePageCommands::cmbSerial_Click()
{
    const std::function<void()> between = shortsteps::Stepper();
    const int index = m_page.cmbSerial->currentIndex();
    std::vector<timetable::EventRow> events;
    // Without a current entry there is nothing to read: the table is filled from no events and -1
    // is kept.
    if (index >= 0) {
        const QString serial = m_page.cmbSerial->currentText();
        try {
            events = timetable::ReadEvents(serial, between);
        } catch (const Failure &failure) {
            dataaccess::ShowNotice(eventsNotShown(failure, serial), m_window->messageOwner());
            // The kept index is untouched, so the box goes back after the command: with the table
            // on entry 2 and a refused choice of 5, it returns to 2.
            return;
        }
    }
    showTimeTable(index, events, between);
}

void TimePageCommands::showTimeTable(int serialIndex, const std::vector<timetable::EventRow> &events,
                                     const std::function<void()> &between)
{
    FlexGrid &grid = *m_page.vfgTimeSummary;
    // Redraw stays off until the rows are written and the columns match their boxes, because
    // between lets window events through during the fill.
    grid.setRedraw(false);
    timetable::ShowEvents(grid, events, between);
    applyItemBoxes();
    grid.setRedraw(true);
    // Recorded only after the last row, so the old index stands during the fill. A value of -1
    // means read with nothing stored, unlike the empty optional before the first read;
    // cmdSave_Click refuses only the latter.
    m_timeTableSerial = serialIndex;
}

void TimePageCommands::applyItemBoxes()
{
    // Called directly, not through runCommand: the fill already runs inside a command, and the
    // gate would not let a second one run.
    for (int k = 0; k < int(m_page.chkItem.size()); ++k)
        chkItem_Click(k);
}

// Takes the state from the box instead of toggling the column, so it serves a click and the pass
// over all boxes after a fill alike, and may be repeated.
void TimePageCommands::chkItem_Click(int index)
{
    timetable::ShowItemColumn(*m_page.vfgTimeSummary, index, m_page.chkItem[std::size_t(index)]->isChecked());
}

void TimePageCommands::cmdSave_Click()
{
    QWidget *owner = m_window->messageOwner();
    if (!m_timeTableSerial) {
        dialogs::messageBox(modMain::LoadText(textid::UnreadTableNotExported), dialogs::Buttons::Ok,
                            dialogs::Icon::Exclamation, modMain::LoadText(textid::ExportFailedTitle), owner);
        return;
    }
    // A root folder already ends in a slash; others get one, so /data gives /data/Time.csv.
    const QString folder = Globals::StartFolder.endsWith(QLatin1Char('/')) ? Globals::StartFolder
                                                                           : Globals::StartFolder + QLatin1Char('/');
    const dialogs::FileChoice choice = dialogs::saveFileChoice(owner, QString(), folder + QStringLiteral("Time.csv"),
                                                               QStringLiteral("csv file|*.csv|All|*.*"), 1);
    // An empty path means no file was chosen; the filter entry kept from before then stays.
    if (choice.path.isEmpty())
        return;
    // Kept before the overwrite question, so the filter is remembered even when the user declines
    // to replace the file.
    m_window->filterIndex() = choice.filterIndex;
    if (!MayOverwrite(choice.path, owner))
        return;
    SaveData(choice.path);
}

bool TimePageCommands::SaveData(const QString &path)
{
    QString error;
    // The text comes from the grid as it stands, not from a new read of the database, and is
    // written as UTF-8.
    if (wholefile::replace(path, timetable::CsvText(*m_page.vfgTimeSummary).toUtf8(), &error))
        return true;
    dialogs::messageBox(modMain::LoadText(textid::ExportFailed) + QLatin1Char('\n') + path + QLatin1Char('\n') + error,
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::ExportFailedTitle),
                        m_window->messageOwner());
    return false;
}
