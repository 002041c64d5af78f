#include "shell/LinkSupervision.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "link/modAddLib.h"
#include "link/uclKvif.h"
#include "platform/PageControls.h"
#include "platform/SteadyClock.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "platform/oledate.h"
#include "records/StatusColours.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>

#include <utility>

namespace {

constexpr int SupervisionMs = 100;
constexpr qint32 TickCountLimit = 2000000000;
constexpr int TicksPerSecond = 10;
constexpr int ReopenEveryTicks = 20;
constexpr double SilenceSeconds = 3.0;
constexpr qint16 ConnectTimedOut = 10060;
constexpr qint16 AddressInUse = 10048;

} // namespace

LinkSupervision::LinkSupervision(uclKvif &link, std::unique_ptr<Window> window, Clocks clocks)
    : m_link(link), m_window(std::move(window)), m_clocks(clocks)
{
    connect(&tmrInter, &QTimer::timeout, this, &LinkSupervision::tmrInter_Timer);
    connect(&link, &uclKvif::OnConnect, this, &LinkSupervision::uclKV5750_OnConnect);
    connect(&link, &uclKvif::ConnectRetry, this, &LinkSupervision::uclKV5750_ConnectRetry);
    connect(&link, &uclKvif::InstMessage, this, &LinkSupervision::uclKV5750_InstMessage);
    connect(&link, &uclKvif::InterMessage, this, &LinkSupervision::uclKV5750_InstMessage);
    connect(&link, &uclKvif::DumpMessage, this, &LinkSupervision::uclKV5750_DumpMessage);
    connect(&link, &uclKvif::OnDisconnect, this, &LinkSupervision::uclKV5750_OnDisconnect);
    connect(&link, &uclKvif::IrDAError, this, &LinkSupervision::uclKV5750_IrDAError);
}

LinkSupervision::~LinkSupervision() = default;

void LinkSupervision::start()
{
    tmrInter.setInterval(SupervisionMs);
    tmrInter.start();
}

void LinkSupervision::stop()
{
    tmrInter.stop();
}

// ---------------------------------------------------------------- the port

qint16 LinkSupervision::OpenUsbPort()
{
    findAdapterPort();
    if (Globals::CommPortNo == 0)
        return 0;
    m_link.setSerialComm(true);
    m_link.setCommPort(Globals::CommPortNo);
    m_link.setRTSEnable(true);
    m_link.setDTREnable(true);
    m_link.setHandshaking(0);
    m_link.setSettings(Globals::CommSettings);
    m_link.setPortOpen(true);
    if (!m_link.PortOpen())
        m_window->AddStatusLine(modMain::LoadText(textid::PortsErrorRestart), statuscolour::Red);
    return -1;
}

void LinkSupervision::findAdapterPort()
{
    const QStringList adapters = modAddLib::FindUsbSerialPort(modAddLib::UsbSerialHardwareId);
    if (adapters.size() < 2) {
        m_reportedAdapters.clear();
        return;
    }
    Globals::CommPortNo = 0;
    // Told once for each set of adapters, and never while a command runs: the box would open inside
    // the command's wait. The supervision's next try after the command tells it.
    if (adapters == m_reportedAdapters || m_window->commandRunning())
        return;
    m_reportedAdapters = adapters;
    dialogs::messageBox(modMain::LoadText(textid::SeveralUsbAdapters), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        modMain::LoadText(textid::PortFinderError), m_window->messageOwner());
}

// ---------------------------------------------------------------- the timer

qint32 LinkSupervision::nextTickCount(qint32 ticks)
{
    return ticks + 1 >= TickCountLimit ? 0 : ticks + 1;
}

void LinkSupervision::tmrInter_Timer()
{
    TickCount = nextTickCount(TickCount);
    if (!m_link.PortOpen()) {
        if (TickCount % ReopenEveryTicks == 0)
            OpenUsbPort();
    } else {
        const qint64 silentMs = steadyclock::now() - Globals::LastReceivedAt;
        if (silentMs / 1000.0 > SilenceSeconds) {
            m_link.setEnableBreak(true);
            if (TickCount % TicksPerSecond == 0) {
                // Several adapters leave the port as it was: only the one adapter gone or moved is a loss.
                const qint16 port = Globals::CommPortNo;
                modAddLib::FindUsbSerialPort(modAddLib::UsbSerialHardwareId);
                if (Globals::CommPortNo != port) {
                    m_window->AddStatusLine(modMain::LoadText(textid::UsbDisconnected), statuscolour::DarkRed);
                    m_link.setPortOpen(false);
                    uclKV5750_OnDisconnect();
                }
            }
        }
        if (m_link.PortOpen() && !m_link.Connected() && TickCount % TicksPerSecond == 0)
            m_link.setConnectStatus(uclKvif::Connecting);
    }
    showClocks();
}

void LinkSupervision::showClocks()
{
    QLabel *pcClock = m_clocks.pc;
    QLabel *instrumentClock = m_clocks.instrument;
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowText = userlocale::generalDateText(now);
    const clsInstrument *instrument = m_window->shownInstrument();
    if (!instrument) {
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
    const double offsetDays = oledate::toDays(instrument->SysDateOffset());
    instrumentClock->setText(userlocale::generalDateText(oledate::fromDays(oledate::toDays(now) - offsetDays)));
}

// ---------------------------------------------------------------- the link's events

void LinkSupervision::uclKV5750_OnConnect()
{
    if (!m_link.Connected())
        return;
    m_window->AddStatusLine(modMain::LoadText(textid::ConnectionSuccessful), statuscolour::Blue);
    m_linkUp = true;
    // Whichever instrument came is shown once its information is read.
    m_window->forgetInstrument();
    m_window->showLamps(Lamps::LinkUp);
    // The automatic-mode boxes react again after a link loss.
    m_window->setAutoModeReady(true);
    if (Globals::AutoLoad) {
        // Started from the event loop once this handler is done and no command runs, never inside
        // either; once per connection.
        if (!std::exchange(m_autoDownloadDue, true))
            QTimer::singleShot(0, this, &LinkSupervision::startAutoDownload);
    } else {
        m_window->enableConnectedCommands();
    }
}

void LinkSupervision::startAutoDownload()
{
    if (!m_autoDownloadDue)
        return;
    if (!m_link.Connected() || !m_window->windowShown()) {
        m_autoDownloadDue = false;
        return;
    }
    // The sequence waits for the command that holds the gate to end, waits included. A question
    // box runs its own event loop: the sequence would run inside it, under a question that may
    // change the automatic mode or close the window. It starts once the box is answered.
    if (m_window->commandRunning() || QApplication::activeModalWidget()) {
        QTimer::singleShot(QuestionPollMs, this, &LinkSupervision::startAutoDownload);
        return;
    }
    m_autoDownloadDue = false;
    if (Globals::AutoLoad)
        m_window->runAutoDownload();
    else
        m_window->enableConnectedCommands();
}

void LinkSupervision::uclKV5750_ConnectRetry(qint16 count)
{
    m_window->AddStatusLine(modMain::LoadText(textid::ConnectSequence, {QString::number(count)}), statuscolour::Green);
}

void LinkSupervision::uclKV5750_InstMessage(const QString &text)
{
    m_window->AddStatusLine(text, statuscolour::DarkBlue);
}

void LinkSupervision::uclKV5750_DumpMessage(const QString &text)
{
    m_window->showProgressLabel(text);
}

void LinkSupervision::uclKV5750_OnDisconnect()
{
    m_link.setPortOpen(false);
    // A connect phase that gave up lost no link: only a lost connection is told.
    if (std::exchange(m_linkUp, false))
        m_window->AddStatusLine(modMain::LoadText(textid::Disconnected), statuscolour::Blue);
    m_window->showLamps(Lamps::LinkLost);
    m_window->disableDownloadCommands();
    m_window->setAutoModeReady(false);
    m_autoDownloadDue = false;
    m_link.setStatus(uclKvif::StatusFailed);
    m_link.setConnectStatus(uclKvif::NotConnected);
    m_window->forgetInstrument();
}

void LinkSupervision::uclKV5750_IrDAError(qint16 number)
{
    if (number != ConnectTimedOut && number != AddressInUse)
        return;
    m_window->AddStatusLine(modMain::LoadText(textid::PortsErrorRestart), statuscolour::Red);
    m_window->showLamps(Lamps::PortError);
    dialogs::messageBox(modMain::LoadText(textid::PortsErrorRestart), dialogs::Buttons::Ok, dialogs::Icon::None,
                        modMain::LoadText(textid::PortError), m_window->messageOwner());
}
