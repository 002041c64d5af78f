// The main window's side of the download page: what the page's commands and the instrument read
// (shell/DownloadPageCommands.h) are given of the window.

#include "shell/frmMain.h"

#include "instrument/SettingsFile.h"
#include "pages/MenuPage.h"
#include "platform/Failure.h"

#include <QDebug>
#include <QPushButton>

class frmMain::DownloadPageWindow final : public DownloadPageCommands::Window
{
public:
    explicit DownloadPageWindow(frmMain &window) : m_window(window) {}

    void runCommand(const std::function<void()> &command) override { m_window.runControlCommand(command); }
    void AddStatusLine(const QString &text, const QColor &colour) override { m_window.AddStatusLine(text, colour); }
    bool askYesNo(int questionId, int titleId) override { return m_window.askYesNo(questionId, titleId); }
    void tellCommandFailure(int failureId, int titleId, const QString &reason, bool goOn) override
    {
        m_window.tellCommandFailure(failureId, titleId, reason, goOn);
    }
    void tellCritical(const QString &text, int titleId, bool goOn) override
    {
        m_window.tellCritical(text, titleId, goOn);
    }
    void showCancelled() override { m_window.ShowCancelled(); }
    ProgressWindow &progressWindow() override { return *m_window.Progress; }
    QWidget &optionPageButton() override { return *m_window.cmdInst[OptionButton]; }
    QWidget &shownPage() override
    {
        int shown = 0;
        for (int k = 0; k < MainPages::count; ++k)
            if (m_window.pages.fraMenu(k)->isVisible())
                shown = k;
        return *m_window.pages.fraMenu(shown);
    }
    void ShowInstrumentInfo() override { m_window.ShowInstrumentInfo(); }
    void FillOptionPage() override { m_window.FillOptionPage(); }
    void showOptionCommands() override { m_window.showOptionCommands(); }
    void showClocks() override { m_window.supervision().showClocks(); }
    void setWindowEnabled(bool enabled) override { m_window.setEnabled(enabled); }

    bool saveDisplayOptions(QString *error) override { return m_window.SaveDisplayOptions(error); }
    void loadDefaultsAndSettings() override
    {
        m_window.LoadDefaults();
        try {
            m_window.storeWindowSettings();
            modMain::LoadSettings();
            m_window.applyWindowSettings();
        } catch (const Failure &failure) {
            qWarning().noquote()
                << QStringLiteral("The settings file could not be read again: %1").arg(failure.message());
        }
        m_window.showDisplayOptions();
        m_window.applyDisplayFont();
    }
    void showShownChoices() override { m_window.showShownChoices(); }
    void activateAsAtStart() override
    {
        m_window.FirstActivation = true;
        m_window.Form_Activate();
    }
    void openUsbPort() override { m_window.supervision().OpenUsbPort(); }

private:
    frmMain &m_window;
};

void frmMain::createDownloadPageCommands()
{
    m_downloadPage = std::make_unique<DownloadPageCommands>(*pages.download, *uclKV5750, Gate, m_storedLogs,
                                                            std::make_unique<DownloadPageWindow>(*this));
}
