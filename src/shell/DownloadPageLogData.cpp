// The logs of the download page: the flash image transferred from the instrument read, its logs
// imported under that read's identity, and the import of the image on disk.

#include "shell/DownloadPageCommands.h"

#include "core/DataAccess.h"
#include "core/DumpImage.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/ProgressWindow.h"
#include "platform/Failure.h"
#include "platform/WaitCursor.h"
#include "platform/locale.h"
#include "records/LogImport.h"
#include "records/StatusColours.h"
#include "shell/CommandGate.h"
#include "shell/ProgressCancelsLink.h"

#include <QDateTime>
#include <QDir>

namespace {

// Logs reach the database here by two ways: DownloadLogData transfers a fresh image over the link
// and imports it, while cmdInportDat_Click imports the image already at DumpPath. Both hand
// logImport a copy of the held instrument, so changes made through its reference stay out of
// m_heldInstrument. A download runs in a fixed order: link and identity are checked, transferImage
// fetches the image, the serial number is compared again, and only then does the import start. If
// that comparison fails, keepImageUnstored tries to keep a copy of the image and nothing is
// imported.
constexpr int LastBlockOfCompleteRead = 659456 / uclKvif::FlashBlockSize - 1;

} // namespace

void DownloadPageCommands::cmdInportDat_Click()
{
    // Declared first and so destroyed last: the wait cursor and the Cancel's link are gone before
    // the gate opens to another command.
    const CommandGate::Hold running(m_gate);
    if (refuseLogStore(textid::NothingImported))
        return;
    const ProgressCancelsLink cancelling(m_progress, m_link);
    const WaitCursor busy;
    EnsureInstrument();
    clsInstrument readInstrument = *m_heldInstrument;
    LogImport import = logImport(readInstrument);
    import.ImportAll();
    if (import.TreeDirty())
        m_storedLogs.send(StoredLogsNotice::Change::Stored);
}

bool DownloadPageCommands::refuseLogStore(int undoneText)
{
    // An empty text means the store accepts writes. Any other is told here, in the status list and
    // in a message, so a caller that gets true just returns.
    const QString refusal = dataaccess::StoreRefusal();
    if (refusal.isEmpty())
        return false;
    const QString told = dataaccess::UndoneMessage(modMain::LoadText(undoneText), refusal);
    m_page.addStatusLine(told, statuscolour::Red);
    m_window->tellCritical(told, textid::DatabaseError, false);
    return true;
}

LogImport DownloadPageCommands::logImport(clsInstrument &instrument)
{
    // Both callbacks capture this object and the instrument comes by reference, so the import must
    // not outlive either; the callers keep their copy as a local declared before the import.
    return LogImport(
        DumpPath, m_link.ModelName(), instrument,
        [this](const QString &text, const QColor &colour) { m_page.addStatusLine(text, colour); },
        [this](const QString &text) { m_link.AddLog(text); }, &m_progress);
}

DownloadPageCommands::LogDataResult DownloadPageCommands::DownloadLogData(bool goOn)
{
    // The transfer and the import offer the Cancel.
    const ProgressCancelsLink cancelling(m_progress, m_link);
    LogDataResult result;
    if (!m_link.Connected()) {
        m_page.addStatusLine(modMain::LoadText(textid::NoResponseLogDownload), statuscolour::Red);
        m_link.AddLog(modMain::LoadText(textid::LogIntervalTrendDownloadNoResponse, {userlocale::nowText()}));
        return result;
    }
    if (const QString refusal = instrumentRefusal(); !refusal.isEmpty()) {
        // The message stands alone, as after a transfer: the progress window is gone.
        m_progress.Unload();
        m_window->tellCommandFailure(textid::DataDownloadFailed, textid::DownloadCaption, refusal, goOn);
        result.refused = true;
        return result;
    }
    // The logs are stored under the identity the instrument gave when it was read: its serial
    // number, station and user from that one read, never a reply that came since.
    EnsureInstrument();
    clsInstrument readInstrument = *m_heldInstrument;
    const ImageTransfer transfer = transferImage(readInstrument.SerialNo());
    if (!transfer.transferred) {
        // An empty text needs no message here: transferImage has already put the failure in the
        // status list, or the transfer was cancelled.
        if (!transfer.unwritten.isEmpty())
            m_window->tellCommandFailure(textid::DataDownloadFailed, textid::DownloadCaption, transfer.unwritten, goOn);
        return result;
    }
    if (transfer.after.found != InstrumentOnLink::TheOneRead) {
        // The image did arrive, yet result.transferred stays false: it is set only once the same
        // instrument has answered after the transfer.
        keepImageUnstored(transfer.after, readInstrument.SerialNo(), goOn);
        result.refused = true;
        return result;
    }
    result.transferred = true;
    const WaitCursor busy;
    LogImport import = logImport(readInstrument);
    result.everyRecordStored = import.ImportAll();
    result.stored = import.TreeDirty();
    return result;
}

// Makes at most two attempts. A first one that fails by a block time-out is repeated; a second
// time-out, or a failure of another kind, ends the loop. Each break leads to the lines after the
// loop, which close the progress window and reset OperationState.
DownloadPageCommands::ImageTransfer DownloadPageCommands::transferImage(const QString &readSerialNo)
{
    const WaitCursor busy;
    m_page.addStatusLine(modMain::LoadText(textid::LogDataDownload), statuscolour::Green);
    m_link.AddLog(modMain::LoadText(textid::LogIntervalTrendDownloadStart, {userlocale::nowText()}));
    Globals::OperationState = Operation::Download;
    m_progress.Show(ProgressWindow::Cancel::Offered, modMain::LoadText(textid::DownloadCaption));

    ImageTransfer result;
    const auto transfer = [this, &result] {
        try {
            // Block indexes start at 0, hence the minus one in the bound: a block size of 4096,
            // for example, would give 161 blocks and a last index of 160.
            return Globals::CompletelyRead ? m_link.GetBinDump(DumpPath, 0, LastBlockOfCompleteRead)
                                           : m_link.GetFastBinDump(DumpPath);
        } catch (const Failure &failure) {
            // The failure becomes a plain false so that the steps after the loop still run; its
            // text travels in unwritten for the caller to show.
            m_link.AddLog(QStringLiteral("<<< Dump image not written >>> ") + failure.message());
            result.unwritten = failure.message();
            return false;
        }
    };
    bool repeated = false;
    for (;;) {
        result.transferred = transfer();
        const bool cancel = m_link.Cancel();
        const bool blockTimedOut = m_link.BinaryRetry();
        // A cancel seen together with a block time-out does not leave here: it is treated as a
        // time-out and goes on to the checks below.
        if (result.transferred || (cancel && !blockTimedOut)) {
            // Which instrument gave the image: the serial number is read again.
            result.after = checkInstrumentOnLink(readSerialNo);
            break;
        }
        if (!blockTimedOut || repeated) {
            if (result.unwritten.isEmpty())
                m_page.addStatusLine(modMain::LoadText(textid::DataDownloadFailed), statuscolour::Red);
            break;
        }
        repeated = true;
        m_progress.setLabel(QStringLiteral("One more time !"));
    }
    m_progress.Unload();
    Globals::OperationState = Operation::None;
    return result;
}

void DownloadPageCommands::keepImageUnstored(const InstrumentOnLink &after, const QString &readSerialNo, bool goOn)
{
    // The user sees the serial numbers trimmed; the link log further down quotes them untrimmed,
    // so any padding stays visible there.
    const QString why =
        after.found == InstrumentOnLink::Another
            ? modMain::LoadText(textid::NotStoredOtherInstrument, {after.serialNo.trimmed(), readSerialNo.trimmed()})
            : modMain::LoadText(textid::NotStoredInstrumentUnconfirmed, {readSerialNo.trimmed()});
    const DumpImage::KeptCopy copy = DumpImage::keepCopy(DumpPath, QDateTime::currentDateTime());
    const QString shown = QDir::toNativeSeparators(copy.path);
    const QString kept = copy.kept ? modMain::LoadText(textid::DownloadedImageKept, {shown})
                                   : modMain::LoadText(textid::DumpImageNotKept, {shown, copy.error});
    m_link.AddLog(after.found == InstrumentOnLink::Another
                      ? QStringLiteral("<<< No log stored: after the transfer the instrument answers serial "
                                       "number \"%1\", the information read is that of \"%2\" >>>")
                            .arg(after.serialNo, readSerialNo)
                      : QStringLiteral("<<< No log stored: after the transfer no instrument confirmed serial "
                                       "number \"%1\" >>>")
                            .arg(readSerialNo));
    m_link.AddLog(QStringLiteral("<<< %1 >>>").arg(kept.trimmed()));
    forgetRead();
    m_window->tellCommandFailure(textid::DataDownloadFailed, textid::DownloadCaption,
                                 why + QLatin1Char('\n') + kept.trimmed(), goOn);
}
