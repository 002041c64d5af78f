// The automatic download sequence of the main window, its three Automatic Mode boxes, and the
// memory dump listing that the sequence writes in maker mode.

#include "shell/frmMain.h"

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "platform/Failure.h"
#include "platform/ShortSteps.h"
#include "platform/WaitCursor.h"
#include "platform/locale.h"
#include "records/StatusColours.h"
#include "shell/ProgressCancelsLink.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

// The pause before the data removal and before the power-off.
constexpr int InstrumentPauseMs = 2000;

// Lets the window's events through for the given time, measured, whatever the timers do meanwhile.
void pauseMs(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    shortsteps::PauseUntil([&clock, milliseconds] { return clock.elapsed() >= milliseconds; });
}

QString listingPath()
{
    return QDir(Globals::StartFolder).filePath(QStringLiteral("DumpEF.dat"));
}

} // namespace

void frmMain::RunAutoDownload()
{
    const RunningCommand running(*this);
    DownloadPageCommands &download = downloadPage();
    if (download.refuseLogStore(textid::LogsNotDownloaded)) {
        // The commands a connection gives stay at hand: the instrument can still be read and
        // switched off. The link may have gone while the refusal was shown.
        if (uclKV5750->Connected())
            download.enableConnectedCommands();
        return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const ProgressCancelsLink cancelling(*Progress, *uclKV5750);
    beginAutoSequence();
    AutoSequence sequence;
    const DownloadPageCommands::LogDataResult logs = autoDownload(sequence);
    if (sequence.succeeded) {
        if (Globals::MakerMode && !keepMakerFiles(stamp))
            sequence.succeeded = false;
        if (Globals::AutoRemove)
            autoRemoveData(logs.everyRecordStored, sequence);
        if (!logs.everyRecordStored)
            sequence.succeeded = false;
    }
    if (Progress->Canceled() || uclKV5750->Status() == uclKvif::StatusFailed)
        sequence.succeeded = false;
    if (sequence.refused)
        stopBeforeAnotherInstrument();
    else
        autoPowerOff(sequence.succeeded);
    endAutoSequence(sequence.succeeded);
}

void frmMain::beginAutoSequence()
{
    for (QCheckBox *box : pages.download->chkAutoLoad)
        box->setEnabled(false);
    Globals::OperationState = Operation::Automatic;
    Progress->Show(ProgressWindow::Cancel::Offered);
    AddStatusLine(modMain::LoadTextAs(textid::AutoDownloadStarted, uclKV5750->ModelName()), statuscolour::Brown);
    uclKV5750->AddLog(modMain::LoadText(textid::LogAutoDownloadStart, {userlocale::nowText()}));
}

DownloadPageCommands::LogDataResult frmMain::autoDownload(AutoSequence &sequence)
{
    DownloadPageCommands &download = downloadPage();
    DownloadPageCommands::LogDataResult logs;
    const DownloadPageCommands::InformationRead information = download.DownloadInstrumentInfo();
    if (information.listsNotStored)
        download.tellListsNotStored(*information.listsNotStored, true, true);
    sequence.succeeded = information.complete() && !Progress->Canceled();
    if (sequence.succeeded) {
        logs = download.DownloadLogData(true);
        sequence.refused = logs.refused;
        sequence.succeeded = logs.transferred && !Progress->Canceled();
    }
    return logs;
}

bool frmMain::keepMakerFiles(const QString &stamp)
{
    // Every log is stored, so the data removal still runs after a failed listing.
    bool kept = DownloadMemoryDump();
    // Without both files under their stamped names the program is not ended.
    for (const QString &path : {downloadPage().dumpPath(), listingPath()}) {
        if (!QFile::rename(path, path + stamp)) {
            uclKV5750->AddLog(QStringLiteral("<<< Not renamed >>> ") + path);
            kept = false;
        }
    }
    return kept;
}

void frmMain::autoRemoveData(bool everyRecordStored, AutoSequence &sequence)
{
    if (!everyRecordStored) {
        // The instrument keeps what the database could not take.
        AddStatusLine(modMain::LoadText(textid::DataRemovalFailed), statuscolour::Red);
        uclKV5750->AddLog(QStringLiteral("<<< Data removal skipped: not every log was stored >>>"));
        uclKV5750->AddLog(modMain::LoadText(textid::LogDataRemoveFailed));
        return;
    }
    pauseMs(InstrumentPauseMs);
    DownloadPageCommands &download = downloadPage();
    using ClearEnd = DownloadPageCommands::ClearEnd;
    if (const QString refusal = download.instrumentRefusal(DownloadPageCommands::RefusedStep::ClearAfterDownload);
        !refusal.isEmpty()) {
        // Only the instrument whose logs were just stored is cleared.
        uclKV5750->AddLog(modMain::LoadText(textid::LogDataRemoveFailed));
        tellCommandFailure(textid::DataRemovalFailed, textid::LoggerDataClear, refusal, true);
        sequence.refused = true;
        sequence.succeeded = false;
        return;
    }
    const ClearEnd end = download.clearLogger();
    download.tellClearEnd(end, true);
    if (end != ClearEnd::Cancelled)
        uclKV5750->AddLog(
            modMain::LoadText(end == ClearEnd::Cleared ? textid::LogDataRemoveFinished : textid::LogDataRemoveFailed));
    if (end != ClearEnd::Cleared)
        sequence.succeeded = false;
}

void frmMain::stopBeforeAnotherInstrument()
{
    // The instrument on the link was not read: it is neither cleared nor switched off, and the
    // commands a connection gives are at hand to read it.
    AddStatusLine(modMain::LoadText(textid::AutoDownloadStoppedHere), statuscolour::Red);
    if (uclKV5750->Connected())
        downloadPage().enableConnectedCommands();
}

void frmMain::autoPowerOff(bool succeeded)
{
    pauseMs(InstrumentPauseMs);
    uclKV5750->BodyPowerOff();
    // The reset empties the status box: what failed is shown again after it.
    const QStringList failures = succeeded ? QStringList() : shownFailureLines();
    ResetAfterPowerOff();
    for (const QString &failure : failures)
        AddStatusLine(failure, statuscolour::Red);
}

void frmMain::endAutoSequence(bool succeeded)
{
    if (succeeded) {
        AddStatusLine(modMain::LoadText(textid::AutoDownloadComplete), statuscolour::Olive);
        uclKV5750->AddLog(modMain::LoadText(textid::LogAutoModeFinished, {userlocale::nowText()}));
    } else {
        AddStatusLine(modMain::LoadText(textid::AutoDownloadFailed), statuscolour::Red);
        uclKV5750->AddLog(modMain::LoadText(textid::LogAutoModeFailed, {userlocale::nowText()}));
    }
    m_storedLogs.send(StoredLogsNotice::Change::Stored);
    downloadPage().enableAutoModeBoxes();
    Progress->Unload();
    Globals::OperationState = Operation::None;
    // Once the sequence's command has ended.
    if (succeeded && Globals::AutoTerminate)
        QTimer::singleShot(0, this, [this] { m_exit->Exit(ExitCommand::Question::NotAsked); });
}

void frmMain::chkAutoLoad_Click(int index)
{
    // A click the window does not act on (the link lost, a command running, a question of the
    // boxes open) leaves the mode as it was, which the boxes show again after it. The link may go
    // while the question is open: the boxes then take no further click, as after any link loss.
    // Nothing starts while a question is open: it holds the command gate.
    if (!AutoModeReady || OperationRunning())
        return;
    const RunningCommand running(*this);
    auto &boxes = pages.download->chkAutoLoad;
    if (index == DownloadPage::AutoLoadBox) {
        if (boxes[DownloadPage::AutoLoadBox]->isChecked())
            Globals::AutoLoad = askYesNo(textid::SelectAutomaticLoad, textid::SelectAutomaticLoadTitle);
        else if (askYesNo(textid::DeselectAutomaticLoad, textid::DeselectAutomaticLoadTitle))
            Globals::AutoLoad = Globals::AutoRemove = Globals::AutoTerminate = false;
        else
            Globals::AutoLoad = true;
        boxes[DownloadPage::AutoRemoveBox]->setEnabled(Globals::AutoLoad);
        boxes[DownloadPage::AutoTerminateBox]->setEnabled(Globals::AutoLoad);
    } else if (index == DownloadPage::AutoRemoveBox || index == DownloadPage::AutoTerminateBox) {
        bool &option = index == DownloadPage::AutoRemoveBox ? Globals::AutoRemove : Globals::AutoTerminate;
        if (!boxes[std::size_t(index)]->isChecked())
            option = false;
        else
            option = index == DownloadPage::AutoRemoveBox
                         ? askYesNo(textid::RemoveDataAfterDownload, textid::AutoDataRemovalTitle)
                         : askYesNo(textid::TerminateAfterDownload, textid::AutomaticTermination);
    }
}

void frmMain::connectAutoModeBoxes()
{
    const std::array<const bool *, 3> inForce{&Globals::AutoLoad, &Globals::AutoRemove, &Globals::AutoTerminate};
    auto &boxes = pages.download->chkAutoLoad;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // The boxes take the gate themselves (chkAutoLoad_Click); after each click they show the
        // mode in force, whether the click was acted on or not. Ticked from code, they send no signal.
        connect(boxes[k], &QCheckBox::toggled, this, [this, k] {
            chkAutoLoad_Click(int(k));
            showShownChoices();
        });
        m_shownChoices.add(*boxes[k], [mode = inForce[k]] { return *mode; });
    }
}

bool frmMain::DownloadMemoryDump()
{
    const WaitCursor busy;
    const ProgressCancelsLink cancelling(*Progress, *uclKV5750);
    Globals::OperationState = Operation::Download;
    Progress->Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::DumpListTitle));
    Progress->setLabel(modMain::LoadText(textid::DataDownloadNow));
    AddStatusLine(modMain::LoadText(textid::DumpListStart), statuscolour::Brown);
    QElapsedTimer clock;
    clock.start();
    uclKV5750->AddLog(modMain::LoadText(textid::LogDumpListStarted, {userlocale::nowText()}));
    bool listed = false;
    try {
        listed = uclKV5750->GetRomDump2(listingPath()) && !uclKV5750->Cancel();
    } catch (const Failure &failure) {
        uclKV5750->AddLog(QStringLiteral("<<< Memory dump listing not written >>> ") + failure.message());
    }
    uclKV5750->AddLog(modMain::LoadText(textid::LogDumpListFinished,
                                        {userlocale::nowText(), texthelpers::elapsedText(clock.elapsed())}));
    Progress->Unload();
    Globals::OperationState = Operation::None;
    if (listed)
        AddStatusLine(modMain::LoadText(textid::DumpListFinished), statuscolour::Brown);
    else
        AddStatusLine(modMain::LoadText(textid::DataDownloadFailed), statuscolour::Red);
    return listed;
}
