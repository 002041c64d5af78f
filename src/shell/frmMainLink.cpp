// The main window's side of the instrument link: the port of the USB serial adapter, the
// supervision timer, and the status lines, lamps and commands that follow the link's events.

#include "shell/frmMain.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "link/modAddLib.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/OptionPage.h"
#include "pages/StatusLamp.h"
#include "platform/PageControls.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "platform/oledate.h"
#include "records/StatusColours.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

constexpr qint32 TickCountLimit = 2000000000;
constexpr int TicksPerSecond = 10;
constexpr int ReopenEveryTicks = 20;
constexpr double SilenceSeconds = 3.0;
constexpr qint16 ConnectTimedOut = 10060;
constexpr qint16 AddressInUse = 10048;
constexpr int QuestionPollMs = 100;

} // namespace

// ---------------------------------------------------------------- the port

qint16 frmMain::OpenUsbPort()
{
    findAdapterPort();
    if (Globals::CommPortNo == 0)
        return 0;
    uclKV5750->setSerialComm(true);
    uclKV5750->setCommPort(Globals::CommPortNo);
    uclKV5750->setRTSEnable(true);
    uclKV5750->setDTREnable(true);
    uclKV5750->setHandshaking(0);
    uclKV5750->setSettings(Globals::CommSettings);
    uclKV5750->setPortOpen(true);
    if (!uclKV5750->PortOpen())
        AddStatusLine(modMain::LoadText(textid::PortsErrorRestart), statuscolour::Red);
    return -1;
}

void frmMain::findAdapterPort()
{
    const QStringList adapters = modAddLib::currentAdapters(modAddLib::UsbSerialHardwareId);
    modAddLib::selectAdapterPort(adapters, true);
    if (adapters.size() < 2) {
        m_reportedAdapters.clear();
        return;
    }
    Globals::CommPortNo = 0;
    // Told once for each set of adapters, and never while a command runs: the box would open inside
    // the command's wait. The supervision's next try after the command tells it.
    if (adapters == m_reportedAdapters || Gate.held())
        return;
    m_reportedAdapters = adapters;
    dialogs::messageBox(modMain::LoadText(textid::SeveralUsbAdapters), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        modMain::LoadText(textid::PortFinderError), this);
}

// ---------------------------------------------------------------- supervision

void frmMain::tmrInter_Timer()
{
    TickCount = TickCount + 1 >= TickCountLimit ? 0 : TickCount + 1;
    if (!uclKV5750->PortOpen()) {
        if (TickCount % ReopenEveryTicks == 0)
            OpenUsbPort();
    } else {
        const qint64 silentMs = uclKvif::TickCount() - Globals::LastReceiveTick;
        if (silentMs / 1000.0 > SilenceSeconds) {
            uclKV5750->setEnableBreak(true);
            if (TickCount % TicksPerSecond == 0) {
                const qint16 port = Globals::CommPortNo;
                modAddLib::FindUsbSerialPort(modAddLib::UsbSerialHardwareId, true);
                if (Globals::CommPortNo != port) {
                    AddStatusLine(modMain::LoadText(textid::UsbDisconnected), statuscolour::DarkRed);
                    uclKV5750->setPortOpen(false);
                    uclKV5750_OnDisconnect();
                }
            }
        }
        if (uclKV5750->PortOpen() && !uclKV5750->Connected() && TickCount % TicksPerSecond == 0)
            uclKV5750->setConnectStatus(uclKvif::Connecting);
    }
    showClocks();
}

void frmMain::showClocks()
{
    QLabel *pcClock = pages.option->lblOption[5];
    QLabel *instrumentClock = pages.option->lblOption[6];
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowText = userlocale::generalDateText(now);
    if (!settingsShown(ConnectedInstrument.get())) {
        pcClock->setText(nowText);
        instrumentClock->clear();
        // An instrument read within this second gets its clock at the next tick, not a second later.
        pagecontrols::setTag(pcClock, QString());
        return;
    }
    if (nowText == pagecontrols::tag(pcClock))
        return;
    pagecontrols::setTag(pcClock, nowText);
    pcClock->setText(nowText);
    const double offsetDays = oledate::toDays(ConnectedInstrument->SysDateOffset());
    instrumentClock->setText(userlocale::generalDateText(oledate::fromDays(oledate::toDays(now) - offsetDays)));
}

// ---------------------------------------------------------------- the link's events

void frmMain::uclKV5750_OnConnect()
{
    if (!uclKV5750->Connected())
        return;
    AddStatusLine(modMain::LoadText(textid::ConnectionSuccessful), statuscolour::Blue);
    m_linkUp = true;
    // Whichever instrument came is shown once its information is read.
    forgetInstrumentEdits();
    forgetRead();
    DownloadPage &download = *pages.download;
    colourLamp(download.shpStatus[0], LampGreen);
    colourLamp(download.shpStatus[1], LampGreen);
    // The automatic-mode boxes react again after a link loss.
    AutoModeReady = true;
    if (Globals::AutoLoad) {
        // Started from the event loop once this handler is done and no command runs, never inside
        // either; once per connection.
        if (!std::exchange(m_autoDownloadDue, true))
            QTimer::singleShot(0, this, &frmMain::startAutoDownload);
    } else {
        enableConnectedCommands();
    }
    showOptionCommands();
}

void frmMain::enableConnectedCommands()
{
    for (const int command : {0, 1, 4})
        setCommandEnabled(pages.download->cmdDown[std::size_t(command)], true);
}

void frmMain::startAutoDownload()
{
    if (!m_autoDownloadDue)
        return;
    if (!uclKV5750->Connected() || !isVisible()) {
        m_autoDownloadDue = false;
        return;
    }
    // The sequence waits for the command that holds the gate to end, waits included. A question
    // box runs its own event loop: the sequence would run inside it, under a question that may
    // change the automatic mode or close the window. It starts once the box is answered.
    if (OperationRunning() || QApplication::activeModalWidget()) {
        QTimer::singleShot(QuestionPollMs, this, &frmMain::startAutoDownload);
        return;
    }
    m_autoDownloadDue = false;
    if (Globals::AutoLoad)
        RunAutoDownload();
    else
        enableConnectedCommands();
}

void frmMain::uclKV5750_ConnectRetry(qint16 count)
{
    AddStatusLine(modMain::LoadText(textid::ConnectSequence, {QString::number(count)}), statuscolour::Green);
}

void frmMain::uclKV5750_InstMessage(const QString &text)
{
    AddStatusLine(text, statuscolour::DarkBlue);
}

void frmMain::uclKV5750_DumpMessage(const QString &text)
{
    Upload->setProgressLabel(text);
}

void frmMain::uclKV5750_OnDisconnect()
{
    uclKV5750->setPortOpen(false);
    // A connect phase that gave up lost no link: only a lost connection is told.
    if (std::exchange(m_linkUp, false))
        AddStatusLine(modMain::LoadText(textid::Disconnected), statuscolour::Blue);
    DownloadPage &download = *pages.download;
    colourLamp(download.shpStatus[0], LampGreen);
    colourLamp(download.shpStatus[1], LampGrey);
    for (QPushButton *button : download.cmdDown)
        setCommandEnabled(button, false);
    AutoModeReady = false;
    m_autoDownloadDue = false;
    hideCalibrationLamps();
    uclKV5750->setStatus(uclKvif::StatusFailed);
    uclKV5750->setConnectStatus(uclKvif::NotConnected);
    forgetInstrumentEdits();
    forgetRead();
}

void frmMain::forgetInstrumentEdits()
{
    // Settings edited for the instrument that went are not sent to whichever instrument comes next.
    if (ConnectedInstrument)
        ConnectedInstrument->ClearChangeFlags();
}

void frmMain::showNoInstrument()
{
    EnsureInstrument();
    ConnectedInstrument->setCommFlags(0);
    HeldInstrument->setCommFlags(0);
    showHeldInstrument();
    FillOptionPage();
    showClocks();
}

// ---------------------------------------------------------------- the instrument read

frmMain::InstrumentOnLink frmMain::checkInstrumentOnLink(const QString &readSerialNo)
{
    if (WritesNeedRead)
        return {InstrumentOnLink::LinkLost, {}};
    clsInstrument onLink;
    bool answered = false;
    {
        const WaitCursor busy;
        answered = uclKV5750->GetInstPart(QStringLiteral("IN,R,"), &onLink);
    }
    if (!answered)
        return {InstrumentOnLink::NoSerialNo, {}};
    return {onLink.SerialNo() == readSerialNo ? InstrumentOnLink::TheOneRead : InstrumentOnLink::Another,
            onLink.SerialNo()};
}

QString frmMain::instrumentRefusal(RefusedStep refused)
{
    // Why the instrument was left alone, by what is not done: nothing at all, or only the clear
    // that follows the logs' download.
    struct ReasonTexts
    {
        int linkLost;
        int another;
        int noSerialNo;
    };
    static constexpr ReasonTexts kNothingDone{textid::RefusedLinkLost, textid::RefusedOtherInstrument,
                                              textid::RefusedNoSerialNo};
    static constexpr ReasonTexts kNotCleared{textid::NotClearedLinkLost, textid::NotClearedOtherSerial,
                                             textid::NotClearedNoSerialNo};
    const ReasonTexts &texts = refused == RefusedStep::ClearAfterDownload ? kNotCleared : kNothingDone;
    const InstrumentOnLink onLink = checkInstrumentOnLink(ReadSerialNo);
    QString reason;
    switch (onLink.found) {
    case InstrumentOnLink::TheOneRead: return {};
    case InstrumentOnLink::LinkLost:
        reason = modMain::LoadText(texts.linkLost);
        uclKV5750->AddLog(QStringLiteral("<<< Refused: the link was lost since the instrument was read >>>"));
        break;
    case InstrumentOnLink::Another:
    case InstrumentOnLink::NoSerialNo:
        reason = onLink.found == InstrumentOnLink::Another
                     ? modMain::LoadText(texts.another, {onLink.serialNo.trimmed(), ReadSerialNo.trimmed()})
                     : modMain::LoadText(texts.noSerialNo);
        uclKV5750->AddLog(QStringLiteral("<<< Refused: the instrument answers serial number \"%1\", the information "
                                         "shown is that of \"%2\" >>>")
                              .arg(onLink.serialNo, ReadSerialNo));
        break;
    }
    forgetRead();
    return reason;
}

void frmMain::forgetRead()
{
    WritesNeedRead = true;
    showNoInstrument();
    // Download Logger Data and Clear Logger Data.
    for (const int command : {2, 3})
        setCommandEnabled(pages.download->cmdDown[std::size_t(command)], false);
}

void frmMain::tellCommandFailure(int failureId, int titleId, const QString &reason, bool goOn)
{
    const QString failure = modMain::LoadText(failureId);
    // The reason goes under the failure, before the line break that ends it.
    QString lines = failure;
    if (!reason.isEmpty())
        lines.insert(failure.trimmed().size(), QLatin1Char('\n') + reason);
    AddStatusLine(lines, statuscolour::Red);
    tellCritical(reason.isEmpty() ? failure.trimmed() : failure.trimmed() + QStringLiteral("\n\n") + reason, titleId,
                 goOn);
}

void frmMain::tellCritical(const QString &text, int titleId, bool goOn)
{
    const QString title = modMain::LoadText(titleId);
    if (goOn)
        dialogs::notify(text, dialogs::Icon::Critical, title, this);
    else
        dialogs::messageBox(text, dialogs::Buttons::Ok, dialogs::Icon::Critical, title, this);
}

void frmMain::uclKV5750_IrDAError(qint16 number)
{
    if (number != ConnectTimedOut && number != AddressInUse)
        return;
    AddStatusLine(modMain::LoadText(textid::PortsErrorRestart), statuscolour::Red);
    DownloadPage &download = *pages.download;
    colourLamp(download.shpStatus[0], LampRed);
    colourLamp(download.shpStatus[1], LampGrey);
    dialogs::messageBox(modMain::LoadText(textid::PortsErrorRestart), dialogs::Buttons::Ok, dialogs::Icon::None,
                        modMain::LoadText(textid::PortError), this);
}
