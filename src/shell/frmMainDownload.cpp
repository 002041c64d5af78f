// The download page of the main window: its five commands, the instrument-information download,
// the log-data download with its imports, and the reset after the instrument was switched off.

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/DumpImage.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/SettingsFile.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/MenuPage.h"
#include "platform/Failure.h"
#include "platform/PageControls.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "platform/oledate.h"
#include "records/LogImport.h"
#include "records/StatusColours.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// The values are the positions of the buttons in cmdDown: connectDownloadPage passes the loop
// index on as the command, so the order here and the order of the buttons must change together.
enum Command { CompleteDownload = 0, InstrumentInformation, LogData, DataClear, PowerOff };

// The index of the last block, counted from 0, hence the minus one. If a block held 1024 bytes,
// 659456 / 1024 would give 644 blocks and the last index would be 643.
constexpr int LastBlockOfCompleteRead = 659456 / uclKvif::FlashBlockSize - 1;
constexpr double ClockToleranceDays = 1.0;
constexpr int LockedGasChannels = instrument::kChannels;

QString elapsedText(const QElapsedTimer &clock)
{
    return texthelpers::elapsedText(clock.elapsed());
}

QString enabledText(bool enabled)
{
    return enabled ? QStringLiteral("True") : QStringLiteral("False");
}

// A control disabled while a command runs keeps in its Tag whether it was enabled before.
void disableKeepingState(QWidget *control)
{
    // The state is noted before the control is disabled. A second call without a restore between
    // would note False and lose the first state, so a command locks its buttons once.
    pagecontrols::setTag(control, enabledText(control->isEnabled()));
    control->setEnabled(false);
}

// Leaves the tag as it is, so restoring twice gives the same state. A tag other than "True", an
// empty one included, leaves the control disabled.
void restoreKeptState(QWidget *control)
{
    control->setEnabled(pagecontrols::tag(control) == QLatin1String("True"));
}

} // namespace

void frmMain::connectDownloadPage()
{
    // Created before the buttons are connected, because the commands use Progress without testing
    // it for null.
    Progress = std::make_unique<ProgressWindow>(*uclKV5750, this);
    DownloadPage &download = *pages.download;
    // The index is captured by value, so each button keeps its own after the loop has moved on.
    // The click goes through runControlCommand first and reaches cmdDown_Click from there.
    for (int k = 0; k < int(download.cmdDown.size()); ++k)
        connect(download.cmdDown[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { runControlCommand([this, k] { cmdDown_Click(k); }); });
    connect(download.cmdInportDat, &QPushButton::clicked, this,
            [this] { runControlCommand([this] { cmdInportDat_Click(); }); });
    connect(download.txtSuffix, &QLineEdit::editingFinished, this, &frmMain::txtSuffix_Validate);
    // The boxes take the gate themselves (chkAutoLoad_Click); after each click they show the mode in
    // force, whether the click was acted on or not. Ticked from code, they send no signal.
    for (int k = 0; k < int(download.chkAutoLoad.size()); ++k)
        connect(download.chkAutoLoad[std::size_t(k)], &QCheckBox::toggled, this, [this, k] {
            chkAutoLoad_Click(k);
            showShownChoices();
        });
}

// ---------------------------------------------------------------- the commands

void frmMain::cmdDown_Click(int index)
{
    // A local object, so it ends with the command on whichever path the command returns.
    const RunningCommand running(*this);
    switch (index) {
    case CompleteDownload: completeDownload(); break;
    case InstrumentInformation: informationDownload(); break;
    case LogData: logDataDownload(); break;
    case DataClear: clearLoggerCommand(); break;
    case PowerOff: powerOffCommand(); break;
    default: break;
    }
}

// Reads the instrument's information and then, only if that was complete and not cancelled, its
// logs. The buttons are locked from here until one of the two ends below: all enabled after
// success, or each put back as it was.
void frmMain::completeDownload()
{
    // The downloads store the logs they read: they wait for a database they may write. The
    // instrument's information alone is read all the same; only its latest results are not stored.
    if (refuseLogStore(textid::LogsNotDownloaded))
        return;
    DisableDownloadButtons();
    Globals::OperationState = Operation::CompleteDownload;
    Progress->Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::DownloadCaption));
    uclKV5750->AddLog(modMain::LoadText(textid::LogAllDownloadStart, {userlocale::nowText()}));
    const InformationRead information = DownloadInstrumentInfo();
    bool result = information.complete();
    if (Progress->Canceled()) {
        DownloadCancelled();
        result = false;
    }
    // Only the transfer counts here: logs that arrived but could not all be stored still leave the
    // download successful.
    if (result)
        result = DownloadLogData().transferred;
    // The flag outlives the window, so a cancel of the information part is seen here again.
    if (Progress->Canceled()) {
        DownloadCancelled();
        result = false;
    }
    if (result) {
        enableAfterSuccess();
        uclKV5750->AddLog(modMain::LoadText(textid::LogAllDownloadFinished, {userlocale::nowText()}));
    } else {
        // After a cancel DownloadCancelled has already restored the buttons. Restoring again is
        // without effect, since the tags still hold the states noted at the start.
        RestoreDownloadButtons();
    }
    // A complete download that went through or was cancelled tells once that the stored logs
    // changed, or may have.
    if (result || Progress->Canceled())
        m_storedLogs.send(StoredLogsNotice::Change::Stored);
    // The window is closed and the operation state reset before the message about unstored lists,
    // which waits for the user.
    Progress->Unload();
    Globals::OperationState = Operation::None;
    if (information.listsNotStored)
        tellListsNotStored(*information.listsNotStored, true);
    checkInstrumentClock();
}

// Needs no database check, because it stores no logs. The progress window offers no cancel here,
// unlike in the two downloads that read logs.
void frmMain::informationDownload()
{
    DisableDownloadButtons();
    Progress->Show(ProgressWindow::Cancel::NotOffered, modMain::LoadText(textid::DownloadCaption));
    const InformationRead information = DownloadInstrumentInfo();
    // A read whose latest results could not be stored is a read all the same: the instrument's
    // settings are shown, and its logs can be downloaded once the database takes them.
    if (information.read)
        enableAfterSuccess();
    else
        RestoreDownloadButtons();
    Progress->Unload();
    if (information.listsNotStored)
        tellListsNotStored(*information.listsNotStored, false);
    checkInstrumentClock();
}

// Downloads the logs alone, from the instrument whose information was read before. The buttons go
// back to their former states rather than all being enabled, since this command reads no new
// instrument information.
void frmMain::logDataDownload()
{
    if (refuseLogStore(textid::LogsNotDownloaded))
        return;
    DisableDownloadButtons();
    Globals::OperationState = Operation::Download;
    Progress->Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::DownloadCaption));
    // The notice goes out only when the import changed the stored logs; a transfer that brought
    // nothing new sends none.
    if (DownloadLogData().stored)
        m_storedLogs.send(StoredLogsNotice::Change::Stored);
    RestoreDownloadButtons();
    Progress->Unload();
    Globals::OperationState = Operation::None;
    checkInstrumentClock();
}

// Only Yes counts as consent; any other way of closing the question gives false.
bool frmMain::askYesNo(int questionId, int titleId)
{
    return dialogs::messageBox(modMain::LoadText(questionId), dialogs::Buttons::YesNo, dialogs::Icon::Question,
                               modMain::LoadText(titleId), this)
           == dialogs::Yes;
}

// Locks the buttons before asking. On Yes they stay locked and the caller has to release them at
// its end; on any other answer they are released here, so the caller can simply return.
bool frmMain::confirmCommand(int questionId, int titleId)
{
    DisableDownloadButtons();
    if (askYesNo(questionId, titleId))
        return true;
    RestoreDownloadButtons();
    return false;
}

void frmMain::clearLoggerCommand()
{
    if (!confirmCommand(textid::LoggerDataClearReady, textid::LoggerDataClear))
        return;
    // Tested after the question has been answered, because the link may go while the question is
    // open.
    if (!uclKV5750->Connected()) {
        AddStatusLine(modMain::LoadText(textid::NoResponseDataRemoval), statuscolour::Red);
        uclKV5750->AddLog(modMain::LoadText(textid::LogDataRemoveNoResponse));
    } else if (const QString refusal = instrumentRefusal(); !refusal.isEmpty()) {
        // Only the instrument whose information was read is cleared.
        uclKV5750->AddLog(modMain::LoadText(textid::LogDataRemoveFailed));
        tellCommandFailure(textid::DataRemovalFailed, textid::LoggerDataClear, refusal);
    } else {
        AddStatusLine(modMain::LoadText(textid::DataRemovalStarted), statuscolour::Green);
        ClearEnd end = ClearEnd::Failed;
        {
            // The wait cursor is confined to this block, so it is gone before tellClearEnd opens a
            // message that the user must answer.
            const WaitCursor busy;
            end = clearLogger();
        }
        tellClearEnd(end);
        if (end != ClearEnd::Cleared && end != ClearEnd::Cancelled)
            uclKV5750->AddLog(modMain::LoadText(textid::LogDataRemoveNoResponse));
    }
    RestoreDownloadButtons();
    checkInstrumentClock();
}

// Sends the clear and sorts its outcome by how much is known. Success comes first, then an
// accepted clear whose end was not confirmed, then one without any reply. A cancel is reported
// only when none of these holds, so that the user is not told the data is untouched when it may be
// gone.
frmMain::ClearEnd frmMain::clearLogger()
{
    // The automatic sequence calls this with its own progress window up. Only a window that was
    // opened here is closed again below.
    const bool shown = Progress->IsLoaded();
    Progress->Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::LoggerDataClear));
    Progress->setLabel(modMain::LoadText(textid::DataRemovalStarted).trimmed());
    // Also in a window that was up already without it.
    Progress->showCancelButton();
    bool accepted = false;
    // Once the instrument has accepted the clear, a cancel can no longer keep the data, so the
    // button is taken away.
    const QMetaObject::Connection acceptance = connect(uclKV5750, &uclKvif::OperationAccepted, this, [this, &accepted] {
        accepted = true;
        Progress->hideCancelButton();
        Progress->setLabel(modMain::LoadText(textid::DataRemovalUnderway));
    });
    // Noted before the clear is sent: an unchanged moment afterwards shows that nothing at all was
    // received in between.
    const steadyclock::Moment lastReceived = Globals::LastReceivedAt;
    const bool cleared = uclKV5750->BodyDataClear();
    // The slot writes to the local variable accepted, so the connection has to end before this
    // method returns.
    disconnect(acceptance);
    if (!shown)
        Progress->Unload();
    if (cleared)
        return ClearEnd::Cleared;
    if (accepted)
        return ClearEnd::Unconfirmed;
    // The instrument removes its data as it receives the clear: one that nothing answered may have
    // reached it, whatever a cancel meanwhile asked for.
    if (Globals::LastReceivedAt == lastReceived)
        return ClearEnd::Unanswered;
    // Reached only when something was received but no acceptance. A cancel pressed while nothing
    // came in has already ended as Unanswered above, not as Cancelled.
    return Progress->Canceled() ? ClearEnd::Cancelled : ClearEnd::Failed;
}

// The two ends that leave the data's state open go through tellCommandFailure with their reason,
// as the user has to know of them. The others need just a status line. With goOn set, which the
// automatic sequence does, that is passed on to the failure message.
void frmMain::tellClearEnd(ClearEnd end, bool goOn)
{
    switch (end) {
    case ClearEnd::Cleared: AddStatusLine(modMain::LoadText(textid::DataRemovalComplete), statuscolour::Green); break;
    case ClearEnd::Cancelled: ShowCancelled(); break;
    case ClearEnd::Unconfirmed:
    case ClearEnd::Unanswered:
        tellCommandFailure(textid::DataRemovalFailed, textid::LoggerDataClear,
                           modMain::LoadText(end == ClearEnd::Unconfirmed ? textid::DataRemovalUnconfirmed
                                                                          : textid::DataRemovalUnanswered),
                           goOn);
        break;
    case ClearEnd::Failed: AddStatusLine(modMain::LoadText(textid::DataRemovalFailed), statuscolour::Red); break;
    }
}

void frmMain::powerOffCommand()
{
    if (!confirmCommand(textid::PowerOffReady, textid::PowerOffTitle))
        return;
    // The whole window is disabled while the instrument is switched off and the settings are
    // reloaded, and enabled again below on both paths.
    setEnabled(false);
    {
        const WaitCursor busy;
        if (!uclKV5750->Connected()) {
            AddStatusLine(modMain::LoadText(textid::NoResponsePowerOff), statuscolour::Red);
            RestoreDownloadButtons();
        } else {
            AddStatusLine(modMain::LoadText(textid::AutoPowerOff), statuscolour::Green);
            uclKV5750->BodyPowerOff();
            ResetAfterPowerOff();
            // The download commands wait for the next connection.
            restoreKeptState(cmdInst[OptionButton]);
            // RestoreDownloadButtons is not called on this path, so the lock is lifted here. While
            // it was set, setCommandEnabled would write only the tags and the buttons would not
            // change.
            m_downloadCommandsLocked = false;
        }
    }
    setEnabled(true);
    checkInstrumentClock();
}

// Imports the dump image that already lies at DumpPath, without reading anything over the link.
// The logs are stored under the identity held from the last read.
void frmMain::cmdInportDat_Click()
{
    const RunningCommand running(*this);
    if (refuseLogStore(textid::NothingImported))
        return;
    const WaitCursor busy;
    EnsureInstrument();
    // The import is given this copy, not HeldInstrument itself, and the copy is declared first so
    // that it outlives the import.
    clsInstrument readInstrument = *HeldInstrument;
    LogImport import = logImport(readInstrument);
    import.ImportAll();
    // Asked instead of the result of ImportAll, because an import that stored only some of the
    // logs has changed the stored logs too.
    if (import.TreeDirty())
        m_storedLogs.send(StoredLogsNotice::Change::Stored);
}

// Returns true when the database cannot be written, after telling the user which work is left
// undone. Callers ask before they lock buttons or open the progress window, so on true they can
// return with nothing to put back.
bool frmMain::refuseLogStore(int undoneText)
{
    const QString refusal = dataaccess::StoreRefusal();
    if (refusal.isEmpty())
        return false;
    const QString told = dataaccess::UndoneMessage(modMain::LoadText(undoneText), refusal);
    AddStatusLine(told, statuscolour::Red);
    tellCritical(told, textid::DatabaseError, false);
    return true;
}

// The instrument is passed by reference and the callbacks use the window, so both must outlive the
// import. Each caller keeps its instrument in a local declared before it.
LogImport frmMain::logImport(clsInstrument &instrument)
{
    return LogImport(
        DumpPath, uclKV5750->ModelName(), instrument,
        [this](const QString &text, const QColor &colour) { AddStatusLine(text, colour); },
        [this](const QString &text) { uclKV5750->AddLog(text); }, Progress.get());
}

// Takes the text as it stands, without checking it. ShowInstrumentIdentity writes the same value
// back into the field.
void frmMain::txtSuffix_Validate()
{
    Globals::FactoryRecordSuffix = pages.download->txtSuffix->text();
}

// ---------------------------------------------------------------- the commands' states

void frmMain::DisableDownloadButtons()
{
    DownloadPage &download = *pages.download;
    disableKeepingState(cmdInst[OptionButton]);
    for (QPushButton *button : download.cmdDown)
        disableKeepingState(button);
    // No state is noted for the boxes: enableAutoModeBoxes works it out again from the first box.
    for (QCheckBox *box : download.chkAutoLoad)
        box->setEnabled(false);
    // From here on setCommandEnabled writes to the tags, so a change of state during the command
    // takes effect when the buttons are restored.
    m_downloadCommandsLocked = true;
}

void frmMain::RestoreDownloadButtons()
{
    restoreKeptState(cmdInst[OptionButton]);
    for (QPushButton *button : pages.download->cmdDown)
        restoreKeptState(button);
    enableAutoModeBoxes();
    m_downloadCommandsLocked = false;
}

// Ignores the noted states: once an instrument has been read, all commands become available, also
// those that were disabled before the command began.
void frmMain::enableAfterSuccess()
{
    cmdInst[OptionButton]->setEnabled(true);
    for (QPushButton *button : pages.download->cmdDown)
        button->setEnabled(true);
    enableAutoModeBoxes();
    m_downloadCommandsLocked = false;
}

void frmMain::enableAutoModeBoxes()
{
    auto &boxes = pages.download->chkAutoLoad;
    boxes[0]->setEnabled(true);
    // The second and third box depend on the first. With box 0 unticked only box 0 can be clicked;
    // with it ticked all three can.
    const bool automatic = boxes[0]->isChecked();
    boxes[1]->setEnabled(automatic);
    boxes[2]->setEnabled(automatic);
}

// Sets a command's state without breaking the lock. If a button is to be enabled while a download
// runs, its tag becomes "True", the button stays disabled, and RestoreDownloadButtons enables it
// at the end.
void frmMain::setCommandEnabled(QWidget *button, bool enabled)
{
    // A running command that did not lock the commands gives nothing back at its end.
    if (m_downloadCommandsLocked)
        pagecontrols::setTag(button, enabledText(enabled));
    else
        button->setEnabled(enabled);
}

// Ends a cancelled complete download. It may run twice for one cancel, after the information part
// and again after the logs, so each step here has to bear repeating.
void frmMain::DownloadCancelled()
{
    ShowCancelled();
    uclKV5750->AddLog(modMain::LoadText(textid::LogAllDownloadFinished, {userlocale::nowText()}));
    Progress->Unload();
    Globals::OperationState = Operation::None;
    RestoreDownloadButtons();
}

// Uses the clock offset held in ConnectedInstrument and asks the instrument nothing. The sign does
// not matter: an offset of -1.5 days gives 1.5 and adds the warning, while exactly 1.0 day does
// not.
void frmMain::checkInstrumentClock()
{
    EnsureInstrument();
    const double offsetDays = oledate::toDays(ConnectedInstrument->SysDateOffset());
    if (std::abs(offsetDays) > ClockToleranceDays)
        AddStatusLine(modMain::LoadText(textid::ClockDiffers), statuscolour::Red);
}

// Brings the window back to its state at start, ready for the next connection. The order matters:
// the display options are saved before LoadDefaults replaces the values in memory, and the
// settings are then read back over the defaults.
void frmMain::ResetAfterPowerOff()
{
    forgetInstrumentEdits();
    QString settingsError;
    // The result is kept until the end, because a status line added now would be lost when the
    // status box is emptied.
    const bool settingsSaved = SaveDisplayOptions(&settingsError);
    uclKV5750->setPortOpen(false);
    LoadDefaults();
    // A failure is only logged, and the reset goes on: the port has to be opened again below even
    // if the settings could not be read.
    try {
        storeWindowSettings();
        modMain::LoadSettings();
        applyWindowSettings();
    } catch (const Failure &failure) {
        qWarning().noquote() << QStringLiteral("The settings file could not be read again: %1").arg(failure.message());
    }
    showDisplayOptions();
    applyDisplayFont();
    forgetRead();
    // Set before Form_Activate is called below, so that this activation is handled as the first
    // one.
    FirstActivation = true;
    // The settings file read again holds the mode in force when it could be written, else the
    // mode it held before: the boxes show which, and the grouping boxes and the lists' views theirs.
    showShownChoices();
    enableAutoModeBoxes();
    Form_Activate();
    m_supervision->OpenUsbPort();
    // Told after the status box was emptied, so that it stays in view.
    if (!settingsSaved)
        AddStatusLine(modMain::LoadText(textid::SettingsNotSaved,
                                        {QDir::toNativeSeparators(modMain::SettingsFilePath()), settingsError}),
                      statuscolour::Red);
}

// ---------------------------------------------------------------- instrument information

void frmMain::EnsureInstrument()
{
    // ConnectedInstrument is the object filled over the link, HeldInstrument the copy made of a
    // successful read. Each is created only if it is missing, so existing data is kept and neither
    // is null afterwards.
    if (!ConnectedInstrument)
        ConnectedInstrument = std::make_unique<clsInstrument>();
    if (!HeldInstrument)
        HeldInstrument = std::make_unique<clsInstrument>();
}

frmMain::InformationRead frmMain::DownloadInstrumentInfo()
{
    const WaitCursor busy;
    // Returned unchanged when there is no link, and also after a cancel or a failed read, so those
    // ends count as not read.
    InformationRead result;
    if (!uclKV5750->Connected()) {
        AddStatusLine(modMain::LoadText(textid::NoResponseInformationDownload), statuscolour::Red);
        uclKV5750->AddLog(modMain::LoadText(textid::LogInstrumentDownloadNoResponse, {userlocale::nowText()}));
        return result;
    }
    AddStatusLine(modMain::LoadText(textid::InformationDownload), statuscolour::Green);
    uclKV5750->AddLog(modMain::LoadText(textid::LogInstrumentDownloadStart, {userlocale::nowText()}));
    QElapsedTimer clock;
    clock.start();
    EnsureInstrument();
    clsInstrument &instrument = *ConnectedInstrument;

    // The settings are fetched first. Only if that succeeds are the latest bump and alarm results
    // asked for, the second only if the first came through; HeldInstrument is replaced after those
    // attempts, so a failed settings read leaves the former copy in place.
    if (uclKV5750->GetInstrument(&instrument)) {
        instrument.setCommFlags(-1);
        WritesNeedRead = false;
        ReadSerialNo = instrument.SerialNo();
        showOptionCommands();
        // The pages show the read with its latest results, as the instrument holds them.
        const bool latestRead =
            uclKV5750->GetLatestBumpHistory(&instrument) && uclKV5750->GetLatestHistory(&instrument);
        *HeldInstrument = instrument;
        RefreshInstrumentPages();
        // Set whether or not the latest results came through, since the settings themselves are
        // there and can be shown.
        result.read = true;
        // Nothing is stored from an incomplete fetch: both sets of latest results must have
        // arrived.
        if (latestRead) {
            uclKV5750->ClearFlag(&instrument);
            result.listsNotStored = storeLatestResults(instrument);
        }
        AddStatusLine(modMain::LoadText(textid::InformationDownloadComplete), statuscolour::Green);
        uclKV5750->AddLog(
            modMain::LoadText(textid::LogInstrumentDownloadFinished, {userlocale::nowText(), elapsedText(clock)}));
        return result;
    }
    // A read that stopped because of a cancel is told as cancelled, not as a failure.
    if (uclKV5750->Cancel()) {
        // The serial number is read once more, into no instrument that anything stores.
        clsInstrument onLink;
        uclKV5750->GetInstPart(QStringLiteral("IN,R,"), &onLink);
        ShowCancelled();
        return result;
    }
    informationDownloadFailed(instrument, clock);
    return result;
}

// Returns nothing when the caller has no more to tell: the results were stored, or the status line
// for read-only data was added here. Otherwise the reason is handed back instead of shown, so that
// the caller can tell it once its progress window is closed.
std::optional<frmMain::ListsNotStored> frmMain::storeLatestResults(clsInstrument &instrument)
{
    // Data open for looking only was told at start: the lists it keeps are named in one line.
    if (dataaccess::LookOnly()) {
        AddStatusLine(modMain::LoadText(textid::LatestListsNotStored), statuscolour::DarkRed);
        return std::nullopt;
    }
    // A database held or damaged is not waited for: it is found so before the store.
    ListsNotStored why{dataaccess::StoreRefusal()};
    if (why.reason.isEmpty()) {
        // The check above does not rule out a failure during the store itself, so both ways end in
        // the same reason and the same log line.
        try {
            instrument.HistoryUpdate();
            return std::nullopt;
        } catch (const Failure &failure) {
            why.reason = dataaccess::FailureReason(failure, dataaccess::Access::Store);
        }
    }
    // The settings were read, but the latest results are not in the database.
    uclKV5750->AddLog(QStringLiteral("<<< Latest results not stored: %1 >>>").arg(why.reason.simplified()));
    return why;
}

// Tells in one message what was left undone and why. With logsUndone the list has two lines, the
// unstored results and the logs not downloaded, since a complete download stops at that point.
void frmMain::tellListsNotStored(const ListsNotStored &why, bool logsUndone, bool goOn)
{
    QStringList undone{modMain::LoadText(textid::ReadButListsNotStored)};
    if (logsUndone)
        undone << modMain::LoadText(textid::LogsNotDownloaded);
    const QString text = dataaccess::UndoneMessage(undone.join(QLatin1Char('\n')), why.reason);
    AddStatusLine(text, statuscolour::Red);
    tellCritical(text, textid::DatabaseError, goOn);
}

// Takes the clock started by DownloadInstrumentInfo, so the logged time covers the whole attempt.
void frmMain::informationDownloadFailed(const clsInstrument &instrument, const QElapsedTimer &clock)
{
    AddStatusLine(modMain::LoadText(textid::InformationDownloadFailed), statuscolour::Red);
    uclKV5750->AddLog(modMain::LoadText(textid::LogInstrumentDownloadFailLine));
    if (instrument.FailLine() == QLatin1String("HC,R"))
        AddStatusLine(modMain::LoadText(textid::ClockInvalid), statuscolour::Red);
    uclKV5750->AddLog(
        modMain::LoadText(textid::LogInstrumentDownloadFailed, {userlocale::nowText(), elapsedText(clock)}));
}

void frmMain::ShowInstrumentIdentity()
{
    DownloadPage &download = *pages.download;
    // Painting is held back so that the three labels change together and no mix of two instruments
    // is seen.
    download.setUpdatesEnabled(false);
    // When the held settings are not to be shown, the labels are emptied rather than left with the
    // previous instrument's identity.
    const bool read = settingsShown(HeldInstrument.get());
    download.lblStatus[5]->setText(read ? HeldInstrument->SerialNo() : QString());
    download.lblStatus[6]->setText(read ? HeldInstrument->StationID() : QString());
    download.lblStatus[7]->setText(read ? HeldInstrument->UserID() : QString());
    download.setUpdatesEnabled(true);
    download.txtSuffix->setText(Globals::FactoryRecordSuffix);
}

void frmMain::RefreshInstrumentPages()
{
    // Stays 0 when no page is visible, so the repaint at the end has a valid page in any case.
    int shownPage = 0;
    for (int k = 0; k < MainPages::count; ++k)
        if (pages.fraMenu(k)->isVisible())
            shownPage = k;
    EnsureInstrument();
    clsInstrument &instrument = *ConnectedInstrument;
    // A locked gas is switched on in ConnectedInstrument if the instrument reports it off.
    // DownloadInstrumentInfo copies to HeldInstrument before it calls this, so that copy is taken
    // without the change.
    for (int channel = 0; channel < LockedGasChannels; ++channel)
        if (Globals::GasLocked[std::size_t(channel)] && instrument.GasEnabled(channel) == 0)
            instrument.setGasEnabled(channel, -1);
    showHeldInstrument();
    FillOptionPage();
    // Paints at once instead of waiting for the event loop, so the new values show while the
    // command is still running.
    pages.fraMenu(shownPage)->repaint();
}

// ---------------------------------------------------------------- log data

frmMain::LogDataResult frmMain::DownloadLogData(bool goOn)
{
    // Its flags start unset and are raised as the work gets further. A refusal means the
    // instrument on the link is not the confirmed one, transferred that the image arrived from the
    // right one, and the two storing flags are set only by the import. A caller can thus tell a
    // lost link from a wrong instrument.
    LogDataResult result;
    if (!uclKV5750->Connected()) {
        AddStatusLine(modMain::LoadText(textid::NoResponseLogDownload), statuscolour::Red);
        uclKV5750->AddLog(modMain::LoadText(textid::LogIntervalTrendDownloadNoResponse, {userlocale::nowText()}));
        return result;
    }
    // Checked before the transfer, so that a long download is not begun for an instrument whose
    // logs could not be stored under the identity read.
    if (const QString refusal = instrumentRefusal(); !refusal.isEmpty()) {
        // The message stands alone, as after a transfer: the progress window is gone.
        Progress->Unload();
        tellCommandFailure(textid::DataDownloadFailed, textid::DownloadCaption, refusal, goOn);
        result.refused = true;
        return result;
    }
    // The logs are stored under the identity the instrument gave when it was read: its serial
    // number, station and user from that one read, never a reply that came since.
    EnsureInstrument();
    clsInstrument readInstrument = *HeldInstrument;
    const ImageTransfer transfer = transferImage(readInstrument.SerialNo());
    // transferImage has already added a status line for an ordinary failure. An image file that
    // could not be written is told here instead, with its reason, when the progress window is
    // gone.
    if (!transfer.transferred) {
        if (!transfer.unwritten.isEmpty())
            tellCommandFailure(textid::DataDownloadFailed, textid::DownloadCaption, transfer.unwritten, goOn);
        return result;
    }
    // A complete image is still not imported unless the serial number read after the transfer
    // matches: the instrument may have been exchanged meanwhile, and its logs would be filed under
    // the wrong one.
    if (transfer.after.found != InstrumentOnLink::TheOneRead) {
        keepImageUnstored(transfer.after, readInstrument.SerialNo(), goOn);
        result.refused = true;
        return result;
    }
    result.transferred = true;
    const WaitCursor busy;
    LogImport import = logImport(readInstrument);
    result.everyRecordStored = import.ImportAll();
    // Separate from everyRecordStored: an import that stored some logs and failed on others has
    // changed the stored logs without storing every record.
    result.stored = import.TreeDirty();
    return result;
}

frmMain::ImageTransfer frmMain::transferImage(const QString &readSerialNo)
{
    const WaitCursor busy;
    AddStatusLine(modMain::LoadText(textid::LogDataDownload), statuscolour::Green);
    uclKV5750->AddLog(modMain::LoadText(textid::LogIntervalTrendDownloadStart, {userlocale::nowText()}));
    Globals::OperationState = Operation::Download;
    Progress->Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::DownloadCaption));

    ImageTransfer result;
    // Turns a failed write of the image file into an ordinary false, with the reason kept in
    // unwritten, so that the loop below needs to look at one result only.
    const auto transfer = [this, &result] {
        try {
            return Globals::CompletelyRead ? uclKV5750->GetBinDump(DumpPath, 0, LastBlockOfCompleteRead)
                                           : uclKV5750->GetFastBinDump(DumpPath);
        } catch (const Failure &failure) {
            uclKV5750->AddLog(QStringLiteral("<<< Dump image not written >>> ") + failure.message());
            result.unwritten = failure.message();
            return false;
        }
    };
    bool repeated = false;
    // Runs the transfer at most twice. If a block times out the first time, repeated is set and
    // the transfer starts anew; if it times out again, repeated is already true and the loop ends
    // as failed. Any failure without a timeout ends it at once.
    for (;;) {
        result.transferred = transfer();
        const bool cancel = uclKV5750->Cancel();
        const bool blockTimedOut = uclKV5750->BinaryRetry();
        // A cancel flag that comes together with a block timeout is not taken as the user's
        // cancel, as that would prevent the second attempt.
        if (result.transferred || (cancel && !blockTimedOut)) {
            // Which instrument gave the image: the serial number is read again.
            result.after = checkInstrumentOnLink(readSerialNo);
            break;
        }
        if (!blockTimedOut || repeated) {
            // With a write failure the caller shows the reason, so no general failure line is
            // added here.
            if (result.unwritten.isEmpty())
                AddStatusLine(modMain::LoadText(textid::DataDownloadFailed), statuscolour::Red);
            break;
        }
        repeated = true;
        Progress->setLabel(QStringLiteral("One more time !"));
    }
    Progress->Unload();
    Globals::OperationState = Operation::None;
    return result;
}

// Ends a download whose image cannot be assigned to the instrument read. Nothing is imported; the
// image is copied aside and the user is told why and where it lies.
void frmMain::keepImageUnstored(const InstrumentOnLink &after, const QString &readSerialNo, bool goOn)
{
    const QString why =
        after.found == InstrumentOnLink::Another
            ? modMain::LoadText(textid::NotStoredOtherInstrument, {after.serialNo.trimmed(), readSerialNo.trimmed()})
            : modMain::LoadText(textid::NotStoredInstrumentUnconfirmed, {readSerialNo.trimmed()});
    // A copy is made because the next download writes to DumpPath again.
    const DumpImage::KeptCopy copy = DumpImage::keepCopy(DumpPath, QDateTime::currentDateTime());
    const QString shown = QDir::toNativeSeparators(copy.path);
    // If the copy fails, the message names the path and the error instead, so the user does not
    // look for a file that is not there.
    const QString kept = copy.kept ? modMain::LoadText(textid::DownloadedImageKept, {shown})
                                   : modMain::LoadText(textid::DumpImageNotKept, {shown, copy.error});
    // The serial numbers are logged in quotes and untrimmed, so that a difference in blanks alone
    // can be seen; the message to the user has them trimmed.
    uclKV5750->AddLog(after.found == InstrumentOnLink::Another
                          ? QStringLiteral("<<< No log stored: after the transfer the instrument answers serial "
                                           "number \"%1\", the information read is that of \"%2\" >>>")
                                .arg(after.serialNo, readSerialNo)
                          : QStringLiteral("<<< No log stored: after the transfer no instrument confirmed serial "
                                           "number \"%1\" >>>")
                                .arg(readSerialNo));
    uclKV5750->AddLog(QStringLiteral("<<< %1 >>>").arg(kept.trimmed()));
    // The read is forgotten before the message opens, so the window no longer relies on it while
    // the user reads.
    forgetRead();
    tellCommandFailure(textid::DataDownloadFailed, textid::DownloadCaption, why + QLatin1Char('\n') + kept.trimmed(),
                       goOn);
}
