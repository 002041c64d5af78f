// The main window's side of the data view: what the data view's commands (shell/DataViewCommands.h)
// are given of the window.

#include "shell/frmMain.h"

#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/BrowsePage.h"

// Gives the data view's commands their access to the window by forwarding each call to frmMain. It
// owns nothing and holds a plain reference, so it must not outlive the window.
class frmMain::DataViewWindow final : public DataViewCommands::Window
{
public:
    explicit DataViewWindow(frmMain &window) : m_window(window) {}

    void runCommand(const std::function<void()> &command) override { m_window.runControlCommand(command); }
    void guarded(const std::function<void()> &handler) override { m_window.guarded(handler); }
    // Handed out by reference, as is the filter index below: what a command changes there is
    // changed in the window itself.
    BrowseDatasType &browsed() override { return m_window.BrowseDatas; }
    int &filterIndex() override { return m_window.FilterIndex; }
    std::array<bool, instrument::kGasChannels> enabledGases() override { return m_window.enabledGases(); }
    QString linkModel() const override { return m_window.uclKV5750->ModelName(); }
    ProgressWindow &progressWindow() override { return *m_window.Progress; }
    void showDataView() override { m_window.showOnly(*m_window.pages.browse); }
    void showLogPage() override { m_window.cmdInst_Click(DataButton); }
    void layOut() override { m_window.Form_Resize(); }
    QWidget &owner() override { return m_window; }

private:
    frmMain &m_window;
};

// The adapter is handed over with its ownership, while the browse page and the stored-logs notice
// stay the window's.
void frmMain::createDataViewCommands()
{
    m_dataView =
        std::make_unique<DataViewCommands>(*pages.browse, m_storedLogs, std::make_unique<DataViewWindow>(*this));
}

std::array<bool, instrument::kGasChannels> frmMain::enabledGases()
{
    // Creates an empty instrument when none was read yet, so that the dereference on the next line
    // holds at any time.
    downloadPage().EnsureInstrument();
    const clsInstrument &connected = *downloadPage().connectedInstrument();
    std::array<bool, instrument::kGasChannels> enabled{};
    for (qint16 g = 0; g < qint16(enabled.size()); ++g)
        enabled[std::size_t(g)] = connected.GasEnabled(g) != 0;
    return enabled;
}
