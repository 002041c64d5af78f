// The main window's side of the instrument link: what the link supervision (shell/LinkSupervision.h)
// is given of the window, and the checks that every command acting on the instrument runs on the
// instrument read.

#include "shell/frmMain.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/OptionPage.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "records/StatusColours.h"

#include <QPushButton>

// ---------------------------------------------------------------- the link supervision

class frmMain::LinkWindow final : public LinkSupervision::Window
{
public:
    explicit LinkWindow(frmMain &window) : m_window(window) {}

    void AddStatusLine(const QString &text, const QColor &colour) override { m_window.AddStatusLine(text, colour); }
    void showLamps(LinkSupervision::Lamps lamps) override
    {
        DownloadPage &download = *m_window.pages.download;
        switch (lamps) {
        case LinkSupervision::Lamps::LinkUp:
            colourLamp(download.shpStatus[0], LampGreen);
            colourLamp(download.shpStatus[1], LampGreen);
            break;
        case LinkSupervision::Lamps::LinkLost:
            colourLamp(download.shpStatus[0], LampGreen);
            colourLamp(download.shpStatus[1], LampGrey);
            m_window.hideCalibrationLamps();
            break;
        case LinkSupervision::Lamps::PortError:
            colourLamp(download.shpStatus[0], LampRed);
            colourLamp(download.shpStatus[1], LampGrey);
            break;
        }
    }
    bool commandRunning() const override { return m_window.OperationRunning(); }
    bool windowShown() const override { return m_window.isVisible(); }
    void runAutoDownload() override { m_window.RunAutoDownload(); }
    void enableConnectedCommands() override { m_window.enableConnectedCommands(); }
    void disableDownloadCommands() override
    {
        for (QPushButton *button : m_window.pages.download->cmdDown)
            m_window.setCommandEnabled(button, false);
    }
    void showOptionCommands() override { m_window.showOptionCommands(); }
    void setAutoModeReady(bool ready) override { m_window.AutoModeReady = ready; }
    void forgetInstrument() override
    {
        m_window.forgetInstrumentEdits();
        m_window.forgetRead();
    }
    void showProgressLabel(const QString &text) override { m_window.Progress->setProgressLabel(text); }
    const clsInstrument *shownInstrument() const override
    {
        const clsInstrument *instrument = m_window.ConnectedInstrument.get();
        return m_window.settingsShown(instrument) ? instrument : nullptr;
    }
    QWidget *messageOwner() override { return &m_window; }

private:
    frmMain &m_window;
};

void frmMain::superviseLink()
{
    m_supervision = std::make_unique<LinkSupervision>(
        *uclKV5750, std::make_unique<LinkWindow>(*this),
        LinkSupervision::Clocks{pages.option->lblOption[5], pages.option->lblOption[6]});
}

void frmMain::enableConnectedCommands()
{
    for (const int command : {0, 1, 4})
        setCommandEnabled(pages.download->cmdDown[std::size_t(command)], true);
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
    m_supervision->showClocks();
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
