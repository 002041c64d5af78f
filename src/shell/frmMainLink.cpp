// The main window's side of the instrument link: what the link supervision (shell/LinkSupervision.h)
// is given of the window.

#include "shell/frmMain.h"

#include "pages/DownloadPage.h"
#include "pages/OptionPage.h"

#include <QPushButton>

// Lets the link supervision report to the main window and ask about it through the Window
// interface. Its calls are forwarded to the window, its pages and its progress window, and nothing
// is kept here beyond the reference to the window. superviseLink creates the adapter and hands it
// to the supervision, together with the link and the two clock labels of the Option page.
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
            colourLamp(download.shpStatus[DownloadPage::SerialPortLamp], LampGreen);
            colourLamp(download.shpStatus[DownloadPage::ConnectLamp], LampGreen);
            break;
        case LinkSupervision::Lamps::LinkLost:
            // A lost link leaves the port lamp green and greys only the connection, which tells it
            // apart from a port error, where the port lamp turns red.
            colourLamp(download.shpStatus[DownloadPage::SerialPortLamp], LampGreen);
            colourLamp(download.shpStatus[DownloadPage::ConnectLamp], LampGrey);
            m_window.hideCalibrationLamps();
            break;
        case LinkSupervision::Lamps::PortError:
            colourLamp(download.shpStatus[DownloadPage::SerialPortLamp], LampRed);
            colourLamp(download.shpStatus[DownloadPage::ConnectLamp], LampGrey);
            break;
        }
    }
    // This is also true while an operation state is set without the command gate being held.
    bool commandRunning() const override { return m_window.OperationRunning(); }
    bool windowShown() const override { return m_window.isVisible(); }
    void runAutoDownload() override { m_window.RunAutoDownload(); }
    void enableConnectedCommands() override { m_window.downloadPage().enableConnectedCommands(); }
    void disableDownloadCommands() override
    {
        for (QPushButton *button : m_window.pages.download->cmdDown)
            m_window.downloadPage().setCommandEnabled(button, false);
    }
    void setAutoModeReady(bool ready) override { m_window.AutoModeReady = ready; }
    void forgetInstrument() override
    {
        m_window.downloadPage().forgetInstrumentEdits();
        m_window.downloadPage().forgetRead();
    }
    void showProgressLabel(const QString &text) override { m_window.Progress->setProgressLabel(text); }
    // Null stands for an instrument whose settings are not shown, even when the object itself
    // exists, so the caller has to test the result.
    const clsInstrument *shownInstrument() const override
    {
        const DownloadPageCommands &download = m_window.downloadPage();
        const clsInstrument *instrument = download.connectedInstrument();
        return download.settingsShown(instrument) ? instrument : nullptr;
    }
    QWidget *messageOwner() override { return &m_window; }

private:
    frmMain &m_window;
};

// The link and the Option page must exist by now: the link is dereferenced and the labels are
// taken here.
void frmMain::superviseLink()
{
    m_supervision = std::make_unique<LinkSupervision>(
        *uclKV5750, std::make_unique<LinkWindow>(*this),
        LinkSupervision::Clocks{pages.option->lblOption[OptionPage::PcClock],
                                pages.option->lblOption[OptionPage::InstrumentClock]});
}
