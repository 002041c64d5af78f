// The instrument read of the download page: the instrument-information download, the pages it
// fills, and the checks that every command acting on the instrument runs on the instrument read.

#include "shell/DownloadPageCommands.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "platform/Failure.h"
#include "platform/WaitCursor.h"
#include "platform/locale.h"
#include "records/StatusColours.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The bound of the loop that walks Globals::GasLocked and the gas channels of the instrument
// together, so GasLocked must have an entry for each channel.
constexpr int LockedGasChannels = instrument::kChannels;

QString elapsedText(const QElapsedTimer &clock)
{
    return texthelpers::elapsedText(clock.elapsed());
}

} // namespace

// Each object is made only when it is missing, so a repeated call keeps the settings and edits
// already held, and pointers handed out by connectedInstrument and heldInstrument stay valid.
void DownloadPageCommands::EnsureInstrument()
{
    if (!ConnectedInstrument)
        ConnectedInstrument = std::make_unique<clsInstrument>();
    if (!m_heldInstrument)
        m_heldInstrument = std::make_unique<clsInstrument>();
}

// ---------------------------------------------------------------- instrument information

DownloadPageCommands::InformationRead DownloadPageCommands::DownloadInstrumentInfo()
{
    const WaitCursor busy;
    InformationRead result;
    // Without a link the method returns before anything held is touched: an earlier read keeps its
    // settings, its serial number and its m_writesNeedRead state.
    if (!m_link.Connected()) {
        m_page.addStatusLine(modMain::LoadText(textid::NoResponseInformationDownload), statuscolour::Red);
        m_link.AddLog(modMain::LoadText(textid::LogInstrumentDownloadNoResponse, {userlocale::nowText()}));
        return result;
    }
    m_page.addStatusLine(modMain::LoadText(textid::InformationDownload), statuscolour::Green);
    m_link.AddLog(modMain::LoadText(textid::LogInstrumentDownloadStart, {userlocale::nowText()}));
    QElapsedTimer clock;
    clock.start();
    EnsureInstrument();
    clsInstrument &instrument = *ConnectedInstrument;

    // The read goes straight into the object the Option page edits. The held copy, which the
    // identity boxes show, is replaced only after the read succeeded.
    if (m_link.GetInstrument(&instrument)) {
        // A value other than 0 is what settingsShown takes as read. It must be set before the copy
        // into m_heldInstrument, which carries it along; otherwise the identity boxes would stay
        // empty.
        instrument.setCommFlags(-1);
        // This flag and the serial number below belong together: checkInstrumentOnLink asks the
        // instrument nothing while the flag is set, and compares its answer with that number once
        // it is cleared.
        m_writesNeedRead = false;
        m_readSerialNo = instrument.SerialNo();
        // The pages show the read with its latest results, as the instrument holds them.
        const bool latestRead = m_link.GetLatestBumpHistory(&instrument) && m_link.GetLatestHistory(&instrument);
        *m_heldInstrument = instrument;
        // This comes after the copy into m_heldInstrument, because the identity boxes are filled
        // from that copy and because the locked gases switched on here must stay out of it.
        RefreshInstrumentPages();
        result.read = true;
        if (latestRead) {
            m_link.ClearFlag(&instrument);
            result.listsNotStored = storeLatestResults(instrument);
        }
        m_page.addStatusLine(modMain::LoadText(textid::InformationDownloadComplete), statuscolour::Green);
        m_link.AddLog(
            modMain::LoadText(textid::LogInstrumentDownloadFinished, {userlocale::nowText(), elapsedText(clock)}));
        return result;
    }
    // A cancelled read also ends up here, so the cancel is tested before the failure is told; the
    // user then sees the cancel and no failure lines.
    if (m_link.Cancel()) {
        // The serial number is read once more, into no instrument that anything stores.
        clsInstrument onLink;
        m_link.GetInstPart(QStringLiteral("IN,R,"), &onLink);
        m_window->showCancelled();
        return result;
    }
    informationDownloadFailed(instrument, clock);
    return result;
}

std::optional<DownloadPageCommands::ListsNotStored> DownloadPageCommands::storeLatestResults(clsInstrument &instrument)
{
    // Data open for looking only was told at start: the lists it keeps are named in one line.
    if (dataaccess::LookOnly()) {
        m_page.addStatusLine(modMain::LoadText(textid::LatestListsNotStored), statuscolour::DarkRed);
        // An empty result means there is nothing for the command to tell, so
        // InformationRead::complete() holds and the steps after the read can go on, although no
        // list was written.
        return std::nullopt;
    }
    // A database held or damaged is not waited for: it is found so before the store.
    ListsNotStored why{dataaccess::StoreRefusal()};
    // An empty reason means no refusal, and only then is the store tried. A Failure it throws
    // fills the same reason, so both cases leave through the one log line and return below.
    if (why.reason.isEmpty()) {
        try {
            instrument.HistoryUpdate();
            return std::nullopt;
        } catch (const Failure &failure) {
            why.reason = dataaccess::FailureReason(failure, dataaccess::Access::Store);
        }
    }
    // The settings were read, but the latest results are not in the database.
    m_link.AddLog(QStringLiteral("<<< Latest results not stored: %1 >>>").arg(why.reason.simplified()));
    // The reason is returned with its line breaks for the message; only the log line gets it
    // folded into one line.
    return why;
}

void DownloadPageCommands::tellListsNotStored(const ListsNotStored &why, bool logsUndone, bool goOn)
{
    QStringList undone{modMain::LoadText(textid::ReadButListsNotStored)};
    if (logsUndone)
        undone << modMain::LoadText(textid::LogsNotDownloaded);
    const QString text = dataaccess::UndoneMessage(undone.join(QLatin1Char('\n')), why.reason);
    m_page.addStatusLine(text, statuscolour::Red);
    m_window->tellCritical(text, textid::DatabaseError, goOn);
}

void DownloadPageCommands::informationDownloadFailed(const clsInstrument &instrument, const QElapsedTimer &clock)
{
    m_page.addStatusLine(modMain::LoadText(textid::InformationDownloadFailed), statuscolour::Red);
    m_link.AddLog(modMain::LoadText(textid::LogInstrumentDownloadFailLine));
    // The general failure line is already shown; this adds the likely cause when the line that
    // failed is exactly HC,R.
    if (instrument.FailLine() == QLatin1String("HC,R"))
        m_page.addStatusLine(modMain::LoadText(textid::ClockInvalid), statuscolour::Red);
    m_link.AddLog(modMain::LoadText(textid::LogInstrumentDownloadFailed, {userlocale::nowText(), elapsedText(clock)}));
}

// ---------------------------------------------------------------- the pages it fills

bool DownloadPageCommands::settingsShown(const clsInstrument *instrument) const
{
    // The null test stands before CommFlags is read, so callers may pass an instrument not yet
    // made. For example, flags of -1 with a link that is not idle give true; flags of 0, or an
    // idle link, give false.
    return m_link.Status() != uclKvif::StatusIdle && instrument && instrument->CommFlags() != 0;
}

void DownloadPageCommands::ShowInstrumentIdentity()
{
    // Repainting is held back so that the three boxes change together, never showing the serial
    // number of one instrument beside the station of another.
    m_page.setUpdatesEnabled(false);
    const bool read = settingsShown(m_heldInstrument.get());
    m_page.lblStatus[DownloadPage::SerialNoBox]->setText(read ? m_heldInstrument->SerialNo() : QString());
    m_page.lblStatus[DownloadPage::StationIdBox]->setText(read ? m_heldInstrument->StationID() : QString());
    m_page.lblStatus[DownloadPage::UserIdBox]->setText(read ? m_heldInstrument->UserID() : QString());
    m_page.setUpdatesEnabled(true);
    // The suffix does not depend on the read: the box goes back to the stored value even when no
    // instrument is shown.
    m_page.txtSuffix->setText(Globals::FactoryRecordSuffix);
}

// Both instrument objects must exist already, since neither is checked here; EnsureInstrument
// makes them.
void DownloadPageCommands::holdEditedSettings()
{
    *m_heldInstrument = *ConnectedInstrument;
    ShowInstrumentIdentity();
    m_instrumentRead.send(InstrumentReadNotice::Change::Uploaded);
}

void DownloadPageCommands::RefreshInstrumentPages()
{
    EnsureInstrument();
    clsInstrument &instrument = *ConnectedInstrument;
    // Only a locked gas that reads 0 is changed, to -1, and only in the edited settings. The held
    // copy keeps the 0 the instrument reported, so the two differ until holdEditedSettings copies
    // the edits over.
    for (int channel = 0; channel < LockedGasChannels; ++channel)
        if (Globals::GasLocked[std::size_t(channel)] && instrument.GasEnabled(channel) == 0)
            instrument.setGasEnabled(channel, -1);
    ShowInstrumentIdentity();
    m_instrumentRead.send(InstrumentReadNotice::Change::Read);
}

void DownloadPageCommands::showNoInstrument()
{
    // This can run before any read, when neither object exists yet.
    EnsureInstrument();
    // The settings themselves stay in both objects; the flag alone makes settingsShown false, so
    // the boxes are emptied without destroying anything a page points to.
    ConnectedInstrument->setCommFlags(0);
    m_heldInstrument->setCommFlags(0);
    ShowInstrumentIdentity();
    m_instrumentRead.send(InstrumentReadNotice::Change::Forgotten);
}

// ---------------------------------------------------------------- the instrument read

void DownloadPageCommands::forgetInstrumentEdits()
{
    // Settings edited for the instrument that went are not sent to whichever instrument comes next.
    if (ConnectedInstrument)
        ConnectedInstrument->ClearChangeFlags();
}

DownloadPageCommands::InstrumentOnLink DownloadPageCommands::checkInstrumentOnLink(const QString &readSerialNo)
{
    if (m_writesNeedRead)
        return {InstrumentOnLink::LinkLost, {}};
    // The answer goes into a temporary object, so asking changes neither the edited nor the held
    // settings.
    clsInstrument onLink;
    bool answered = false;
    {
        // The inner scope ends the wait cursor as soon as the answer is in, before the caller
        // shows any message.
        const WaitCursor busy;
        answered = m_link.GetInstPart(QStringLiteral("IN,R,"), &onLink);
    }
    if (!answered)
        return {InstrumentOnLink::NoSerialNo, {}};
    // The serial numbers are compared as they came, without trimming: with "A12" read, an answer
    // of "A13" gives Another and hands "A13" back for the message.
    return {onLink.SerialNo() == readSerialNo ? InstrumentOnLink::TheOneRead : InstrumentOnLink::Another,
            onLink.SerialNo()};
}

QString DownloadPageCommands::instrumentRefusal(RefusedStep refused)
{
    // Why the instrument was left alone, by what is not done: nothing at all, or only the clear
    // that follows the logs' download.
    struct ReasonTexts
    {
        // The two tables below are filled by position, so their texts must keep this order.
        int linkLost;
        int another;
        int noSerialNo;
    };
    static constexpr ReasonTexts kNothingDone{textid::RefusedLinkLost, textid::RefusedOtherInstrument,
                                              textid::RefusedNoSerialNo};
    static constexpr ReasonTexts kNotCleared{textid::NotClearedLinkLost, textid::NotClearedOtherSerial,
                                             textid::NotClearedNoSerialNo};
    const ReasonTexts &texts = refused == RefusedStep::ClearAfterDownload ? kNotCleared : kNothingDone;
    const InstrumentOnLink onLink = checkInstrumentOnLink(m_readSerialNo);
    QString reason;
    switch (onLink.found) {
    case InstrumentOnLink::TheOneRead: return {};
    case InstrumentOnLink::LinkLost:
        reason = modMain::LoadText(texts.linkLost);
        m_link.AddLog(QStringLiteral("<<< Refused: the link was lost since the instrument was read >>>"));
        break;
    case InstrumentOnLink::Another:
    case InstrumentOnLink::NoSerialNo:
        // The text for another instrument takes the number that answered first and the number read
        // second. Both are trimmed for display only.
        reason = onLink.found == InstrumentOnLink::Another
                     ? modMain::LoadText(texts.another, {onLink.serialNo.trimmed(), m_readSerialNo.trimmed()})
                     : modMain::LoadText(texts.noSerialNo);
        // The log keeps both numbers untrimmed between quotes, so stray spaces can be seen; when
        // no number came, the first pair of quotes is empty.
        m_link.AddLog(QStringLiteral("<<< Refused: the instrument answers serial number \"%1\", the information "
                                     "shown is that of \"%2\" >>>")
                          .arg(onLink.serialNo, m_readSerialNo));
        break;
    }
    // Every outcome but TheOneRead reaches this line, so after one refusal further checks give
    // LinkLost without asking the instrument, until a new read succeeds.
    forgetRead();
    return reason;
}

void DownloadPageCommands::forgetRead()
{
    // Set before the notice goes out, so that a page asking writesNeedRead while it handles the
    // notice already gets true. The old serial number stays but is not compared while this is set.
    m_writesNeedRead = true;
    showNoInstrument();
    for (const int command : {DownloadPage::LogDataCommand, DownloadPage::DataClearCommand})
        setCommandEnabled(m_page.cmdDown[std::size_t(command)], false);
}
