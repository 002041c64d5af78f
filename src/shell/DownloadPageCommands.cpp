// The download page's five commands, the locking of its commands while one runs, and the clear of
// the instrument's logged data.

#include "shell/DownloadPageCommands.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/ProgressWindow.h"
#include "platform/PageControls.h"
#include "platform/WaitCursor.h"
#include "platform/locale.h"
#include "platform/oledate.h"
#include "records/StatusColours.h"
#include "shell/CommandGate.h"
#include "shell/ProgressCancelsLink.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

constexpr double ClockToleranceDays = 1.0;

QString enabledText(bool enabled)
{
    return enabled ? QStringLiteral("True") : QStringLiteral("False");
}

// A control disabled while a command runs keeps in its Tag whether it was enabled before.
void disableKeepingState(QWidget *control)
{
    pagecontrols::setTag(control, enabledText(control->isEnabled()));
    control->setEnabled(false);
}

void restoreKeptState(QWidget *control)
{
    control->setEnabled(pagecontrols::tag(control) == QLatin1String("True"));
}

} // namespace

DownloadPageCommands::DownloadPageCommands(DownloadPage &page, QWidget &optionPageButton, ProgressWindow &progress,
                                           uclKvif &link, CommandGate &gate, StoredLogsNotice &storedLogs,
                                           InstrumentReadNotice &instrumentRead, std::unique_ptr<Window> window)
    : m_page(page), m_optionPageButton(optionPageButton), m_progress(progress), m_link(link), m_gate(gate),
      m_storedLogs(storedLogs), m_instrumentRead(instrumentRead), m_window(std::move(window))
{
    connectPage();
}

DownloadPageCommands::~DownloadPageCommands() = default;

void DownloadPageCommands::connectPage()
{
    for (int k = 0; k < int(m_page.cmdDown.size()); ++k)
        connect(m_page.cmdDown[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { m_window->runCommand([this, k] { cmdDown_Click(k); }); });
    connect(m_page.cmdInportDat, &QPushButton::clicked, this,
            [this] { m_window->runCommand([this] { cmdInportDat_Click(); }); });
    // The window hides as it goes, which takes the focus from the suffix box after this object
    // went with the window's members: the edit it finishes then reaches nothing.
    connect(m_page.txtSuffix, &QLineEdit::editingFinished, this, &DownloadPageCommands::txtSuffix_Validate);
}

// ---------------------------------------------------------------- the commands

void DownloadPageCommands::cmdDown_Click(int index)
{
    const CommandGate::Hold running(m_gate);
    switch (index) {
    case DownloadPage::CompleteDownloadCommand: completeDownload(); break;
    case DownloadPage::InformationCommand: informationDownload(); break;
    case DownloadPage::LogDataCommand: logDataDownload(); break;
    case DownloadPage::DataClearCommand: clearLoggerCommand(); break;
    case DownloadPage::PowerOffCommand: powerOffCommand(); break;
    default: break;
    }
}

void DownloadPageCommands::completeDownload()
{
    // The downloads store the logs they read: they wait for a database they may write. The
    // instrument's information alone is read all the same; only its latest results are not stored.
    if (refuseLogStore(textid::LogsNotDownloaded))
        return;
    const ProgressCancelsLink cancelling(m_progress, m_link);
    DisableDownloadButtons();
    Globals::OperationState = Operation::CompleteDownload;
    m_progress.Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::DownloadCaption));
    m_link.AddLog(modMain::LoadText(textid::LogAllDownloadStart, {userlocale::nowText()}));
    const InformationRead information = DownloadInstrumentInfo();
    bool result = information.complete();
    if (m_progress.Canceled()) {
        DownloadCancelled();
        result = false;
    }
    if (result)
        result = DownloadLogData().transferred;
    // The flag outlives the window, so a cancel of the information part is seen here again.
    if (m_progress.Canceled()) {
        DownloadCancelled();
        result = false;
    }
    if (result) {
        enableAfterSuccess();
        m_link.AddLog(modMain::LoadText(textid::LogAllDownloadFinished, {userlocale::nowText()}));
    } else {
        RestoreDownloadButtons();
    }
    // A complete download that went through or was cancelled tells once that the stored logs
    // changed, or may have.
    if (result || m_progress.Canceled())
        m_storedLogs.send(StoredLogsNotice::Change::Stored);
    m_progress.Unload();
    Globals::OperationState = Operation::None;
    if (information.listsNotStored)
        tellListsNotStored(*information.listsNotStored, true);
    checkInstrumentClock();
}

void DownloadPageCommands::informationDownload()
{
    DisableDownloadButtons();
    m_progress.Show(ProgressWindow::Cancel::NotOffered, modMain::LoadText(textid::DownloadCaption));
    const InformationRead information = DownloadInstrumentInfo();
    // A read whose latest results could not be stored is a read all the same: the instrument's
    // settings are shown, and its logs can be downloaded once the database takes them.
    if (information.read)
        enableAfterSuccess();
    else
        RestoreDownloadButtons();
    m_progress.Unload();
    if (information.listsNotStored)
        tellListsNotStored(*information.listsNotStored, false);
    checkInstrumentClock();
}

void DownloadPageCommands::logDataDownload()
{
    if (refuseLogStore(textid::LogsNotDownloaded))
        return;
    const ProgressCancelsLink cancelling(m_progress, m_link);
    DisableDownloadButtons();
    Globals::OperationState = Operation::Download;
    m_progress.Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::DownloadCaption));
    if (DownloadLogData().stored)
        m_storedLogs.send(StoredLogsNotice::Change::Stored);
    RestoreDownloadButtons();
    m_progress.Unload();
    Globals::OperationState = Operation::None;
    checkInstrumentClock();
}

bool DownloadPageCommands::confirmCommand(int questionId, int titleId)
{
    DisableDownloadButtons();
    if (m_window->askYesNo(questionId, titleId))
        return true;
    RestoreDownloadButtons();
    return false;
}

void DownloadPageCommands::clearLoggerCommand()
{
    if (!confirmCommand(textid::LoggerDataClearReady, textid::LoggerDataClear))
        return;
    if (!m_link.Connected()) {
        m_page.addStatusLine(modMain::LoadText(textid::NoResponseDataRemoval), statuscolour::Red);
        m_link.AddLog(modMain::LoadText(textid::LogDataRemoveNoResponse));
    } else if (const QString refusal = instrumentRefusal(); !refusal.isEmpty()) {
        // Only the instrument whose information was read is cleared.
        m_link.AddLog(modMain::LoadText(textid::LogDataRemoveFailed));
        m_window->tellCommandFailure(textid::DataRemovalFailed, textid::LoggerDataClear, refusal, false);
    } else {
        m_page.addStatusLine(modMain::LoadText(textid::DataRemovalStarted), statuscolour::Green);
        ClearEnd end = ClearEnd::Failed;
        {
            const WaitCursor busy;
            end = clearLogger();
        }
        tellClearEnd(end);
        if (end != ClearEnd::Cleared && end != ClearEnd::Cancelled)
            m_link.AddLog(modMain::LoadText(textid::LogDataRemoveNoResponse));
    }
    RestoreDownloadButtons();
    checkInstrumentClock();
}

DownloadPageCommands::ClearEnd DownloadPageCommands::clearLogger()
{
    const ProgressCancelsLink cancelling(m_progress, m_link);
    const bool shown = m_progress.IsLoaded();
    m_progress.Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::LoggerDataClear));
    m_progress.setLabel(modMain::LoadText(textid::DataRemovalStarted).trimmed());
    // Also in a window that was up already without it.
    m_progress.showCancelButton();
    bool accepted = false;
    const QMetaObject::Connection acceptance = connect(&m_link, &uclKvif::OperationAccepted, this, [this, &accepted] {
        accepted = true;
        m_progress.hideCancelButton();
        m_progress.setLabel(modMain::LoadText(textid::DataRemovalUnderway));
    });
    const steadyclock::Moment lastReceived = Globals::LastReceivedAt;
    const bool cleared = m_link.BodyDataClear();
    disconnect(acceptance);
    if (!shown)
        m_progress.Unload();
    if (cleared)
        return ClearEnd::Cleared;
    if (accepted)
        return ClearEnd::Unconfirmed;
    // The instrument removes its data as it receives the clear: one that nothing answered may have
    // reached it, whatever a cancel meanwhile asked for.
    if (Globals::LastReceivedAt == lastReceived)
        return ClearEnd::Unanswered;
    return m_progress.Canceled() ? ClearEnd::Cancelled : ClearEnd::Failed;
}

void DownloadPageCommands::tellClearEnd(ClearEnd end, bool goOn)
{
    switch (end) {
    case ClearEnd::Cleared:
        m_page.addStatusLine(modMain::LoadText(textid::DataRemovalComplete), statuscolour::Green);
        break;
    case ClearEnd::Cancelled: m_window->showCancelled(); break;
    case ClearEnd::Unconfirmed:
    case ClearEnd::Unanswered:
        m_window->tellCommandFailure(textid::DataRemovalFailed, textid::LoggerDataClear,
                                     modMain::LoadText(end == ClearEnd::Unconfirmed ? textid::DataRemovalUnconfirmed
                                                                                    : textid::DataRemovalUnanswered),
                                     goOn);
        break;
    case ClearEnd::Failed: m_page.addStatusLine(modMain::LoadText(textid::DataRemovalFailed), statuscolour::Red); break;
    }
}

void DownloadPageCommands::powerOffCommand()
{
    if (!confirmCommand(textid::PowerOffReady, textid::PowerOffTitle))
        return;
    m_window->setWindowEnabled(false);
    {
        const WaitCursor busy;
        if (!m_link.Connected()) {
            m_page.addStatusLine(modMain::LoadText(textid::NoResponsePowerOff), statuscolour::Red);
            RestoreDownloadButtons();
        } else {
            m_page.addStatusLine(modMain::LoadText(textid::AutoPowerOff), statuscolour::Green);
            m_link.BodyPowerOff();
            m_window->resetAfterPowerOff();
            // The download commands wait for the next connection.
            restoreKeptState(&m_optionPageButton);
            m_commandsLocked = false;
        }
    }
    m_window->setWindowEnabled(true);
    checkInstrumentClock();
}

void DownloadPageCommands::txtSuffix_Validate()
{
    Globals::FactoryRecordSuffix = m_page.txtSuffix->text();
}

// ---------------------------------------------------------------- the commands' states

void DownloadPageCommands::DisableDownloadButtons()
{
    disableKeepingState(&m_optionPageButton);
    for (QPushButton *button : m_page.cmdDown)
        disableKeepingState(button);
    for (QCheckBox *box : m_page.chkAutoLoad)
        box->setEnabled(false);
    m_commandsLocked = true;
}

void DownloadPageCommands::RestoreDownloadButtons()
{
    restoreKeptState(&m_optionPageButton);
    for (QPushButton *button : m_page.cmdDown)
        restoreKeptState(button);
    enableAutoModeBoxes();
    m_commandsLocked = false;
}

void DownloadPageCommands::enableAfterSuccess()
{
    m_optionPageButton.setEnabled(true);
    for (QPushButton *button : m_page.cmdDown)
        button->setEnabled(true);
    enableAutoModeBoxes();
    m_commandsLocked = false;
}

void DownloadPageCommands::enableAutoModeBoxes()
{
    auto &boxes = m_page.chkAutoLoad;
    boxes[DownloadPage::AutoLoadBox]->setEnabled(true);
    const bool automatic = boxes[DownloadPage::AutoLoadBox]->isChecked();
    boxes[DownloadPage::AutoRemoveBox]->setEnabled(automatic);
    boxes[DownloadPage::AutoTerminateBox]->setEnabled(automatic);
}

void DownloadPageCommands::setCommandEnabled(QWidget *button, bool enabled)
{
    // A running command that did not lock the commands gives nothing back at its end.
    if (m_commandsLocked)
        pagecontrols::setTag(button, enabledText(enabled));
    else
        button->setEnabled(enabled);
}

void DownloadPageCommands::enableConnectedCommands()
{
    for (const int command :
         {DownloadPage::CompleteDownloadCommand, DownloadPage::InformationCommand, DownloadPage::PowerOffCommand})
        setCommandEnabled(m_page.cmdDown[std::size_t(command)], true);
}

void DownloadPageCommands::DownloadCancelled()
{
    m_window->showCancelled();
    m_link.AddLog(modMain::LoadText(textid::LogAllDownloadFinished, {userlocale::nowText()}));
    m_progress.Unload();
    Globals::OperationState = Operation::None;
    RestoreDownloadButtons();
}

void DownloadPageCommands::checkInstrumentClock()
{
    EnsureInstrument();
    const double offsetDays = oledate::toDays(ConnectedInstrument->SysDateOffset());
    if (std::abs(offsetDays) > ClockToleranceDays)
        m_page.addStatusLine(modMain::LoadText(textid::ClockDiffers), statuscolour::Red);
}
