#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "instrument/BuiltInDefaults.h"
#include "instrument/SettingsFile.h"
#include "instrument/clsInstrument.h"
#include "link/modAddLib.h"
#include "link/uclKvif.h"
#include "pages/BrowsePage.h"
#include "pages/DisplayButtons.h"
#include "pages/DownloadPage.h"
#include "pages/HistoryPage.h"
#include "pages/LogPage.h"
#include "pages/MenuPage.h"
#include "pages/OptionPage.h"
#include "pages/StatusLamp.h"
#include "platform/ControlPlace.h"
#include "platform/DiskWait.h"
#include "platform/Failure.h"
#include "platform/PageControls.h"
#include "platform/ScreenRule.h"
#include "platform/ScrollingClient.h"
#include "platform/SystemEnd.h"
#include "platform/WholeFile.h"
#include "platform/WrappingButton.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "platform/twips.h"
#include "platform/wincolor.h"
#include "records/StatusColours.h"
#include "shell/Captions.h"
#include "shell/DatabaseStartup.h"
#include "shell/SerialLogFiles.h"
#include "shell/frmMainLayout.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeWidget>

#include <utility>

namespace {

// The page frame each page button shows; the exit button shows none.
constexpr std::array<int, MainWindowParts::pageButtonCount> kPageOfButton{0, 1, 2, 4, 5, -1, 6};

// The outer size at which the window is first made on a large screen is a share of the screen,
// never below a size that gives every page room to spare (twips), nor above the part of the
// screen that windows may take.
constexpr double kFirstRunWidthShare = 0.8;
constexpr double kFirstRunHeightShare = 0.6;
constexpr double kFirstRunMinWidth = 15600;
constexpr double kFirstRunMinHeight = 10500;

// The least size of the client area, in pixels, at the design scale of its window.
QSize leastClientSize(const QWidget *client)
{
    return {place::ToPixelsX(client, frmMainLayout::kLeastWidth),
            place::ToPixelsY(client, frmMainLayout::kLeastHeight)};
}

// Runs one start-up step; a failure is written to standard error and the caller goes on.
template <typename Work>
void runStep(const char *step, Work &&work)
{
    try {
        work();
    } catch (const Failure &failure) {
        qWarning().noquote()
            << QStringLiteral("Start-up step \"%1\" failed: %2").arg(QLatin1String(step), failure.message());
    } catch (const std::exception &failure) {
        qWarning().noquote() << QStringLiteral("Start-up step \"%1\" failed: %2")
                                    .arg(QLatin1String(step), QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace

void frmMain::colourLamp(StatusLamp *lamp, const std::array<quint32, 2> &colours)
{
    lamp->setFillColor(wincolor::toQColor(colours[0]));
    lamp->setBorderColor(wincolor::toQColor(colours[1]));
}

frmMain::frmMain(QWidget *parent)
    : QWidget(parent),
      // Every command whose waits for the disk last a second in all shows that it works, as the
      // downloads do.
      m_longWaits([this] { showWaitingCommand(); })
{
    setObjectName(QStringLiteral("frmMain"));
    modAddLib::SetDefaultCommSettings();
    createClientArea();
    pages = MainPages::create(m_client);
    createPageButtons();
    connectCommandGate();
    uclKV5750 = new uclKvif(this);
    modMain::setModelNameSource([link = uclKV5750] { return link->ModelName(); });
    superviseLink();
    Progress = std::make_unique<ProgressWindow>(this);
    createDownloadPageCommands();
    connectOptionPage();
    createLogPageCommands();
    createHistoryPageCommands();
    createTimePageCommands();
    createDataViewCommands();
    createExitCommand();
    connectAutoModeBoxes();
    keepLeastSize();
    place::SetOuterSizeWithinScreen(this, leastClientSize(m_client));
}

frmMain::~frmMain()
{
    modMain::setModelNameSource({});
}

void frmMain::createClientArea()
{
    m_client = place::MakeScrollingClient(this);
    m_client->installEventFilter(this);
    m_client->setMinimumSize(leastClientSize(m_client));
}

void frmMain::createPageButtons()
{
    const std::array<const char *, MainWindowParts::pageButtonCount> designCaptions{
        "Download", "Instrument Information", "Data", "Last Calibration", "Set", "Exit", "Time"};
    for (int k = 0; k < int(cmdInst.size()); ++k) {
        auto *button = new WrappingButton(QString::fromLatin1(designCaptions[std::size_t(k)]), m_client);
        button->setObjectName(pagecontrols::controlName(QStringLiteral("cmdInst"), k));
        connect(button, &QPushButton::clicked, this, [this, k] {
            // Exit is a command of its own, which takes the gate itself (ExitCommand).
            if (k == ExitButton)
                return cmdInst_Click(k);
            runControlCommand([this, k] { cmdInst_Click(k); });
        });
        cmdInst[std::size_t(k)] = button;
    }
}

MainWindowParts frmMain::parts() const
{
    MainWindowParts window;
    window.form = const_cast<frmMain *>(this);
    window.client = m_client;
    window.pages = pages;
    for (std::size_t k = 0; k < cmdInst.size(); ++k)
        window.cmdInst[k] = cmdInst[k];
    return window;
}

// ---------------------------------------------------------------- start-up

bool frmMain::Load(const databasestartup::StartTeller &tellStart)
{
    Globals::StartFolder = QDir::currentPath();
    FirstActivation = true;
    runStep("gas table defaults", builtindefaults::SetGasTableDefaults);
    LoadDefaults();
    runStep("link defaults", builtindefaults::SetLinkDefaults);
    // What a write of the settings cut short by the program's end left beside them goes first.
    runStep("settings file's temporary files", [] { wholefile::removeLeftTemporaries(modMain::SettingsFilePath()); });
    runStep("settings file", [this] {
        storeWindowSettings();
        modMain::LoadSettings();
        applyWindowSettings();
    });
    if (!databasestartup::PrepareDatabase(m_lock, m_startNotice, tellStart))
        return false;
    // The start may have settled a store that was cut short.
    m_storedLogs.send(StoredLogsNotice::Change::Stored);
    m_startNoticeDue = true;
    runStep("automatic mode", [this] { applyAutoMode(); });
    runStep("display options", [this] { showDisplayOptions(); });
    runStep("display font", [this] { applyDisplayFont(); });
    runStep("captions", [this] { frmMainCaptions::LoadCaptions(parts()); });
    runStep("instrument link", [this] { openLink(); });
    runStep("window size", [this] {
        sizeWindowForFirstRun();
        applyKeptWindowState();
    });
    runStep("PC clock",
            [this] { pagecontrols::setTag(pages.option->lblOption[OptionPage::PcClock], userlocale::nowText()); });
    runStep("option frames", [this] {
        pages.option->fraOption[OptionPage::SettingsFrame]->setVisible(true);
        pages.option->fraOption[OptionPage::CalibrationFrame]->setVisible(false);
    });
    runStep("communication log", [this] { prepareSerialLog(); });
    runStep("record suffix", [this] { pages.download->txtSuffix->setText(Globals::FactoryRecordSuffix); });
    downloadPage().setDumpPath(QDir(Globals::StartFolder).filePath(QStringLiteral("KVDorin.DAT")));
    // What a transfer left when the program ended during it is no image: it goes.
    runStep("unfinished dump image", [this] { uclKvif::RemoveUnfinishedImage(downloadPage().dumpPath()); });
    // The grouping and the automatic mode the settings gave, the lists' first views.
    showShownChoices();
    // The system asked the program to end during the start: it ends before its window shows. The
    // settings file stays as it was, this run having changed nothing of it (nor shown the window
    // whose size and place it keeps); the data folder's lock goes.
    if (systemend::Requested()) {
        m_lock.removeAndUnlock();
        return false;
    }
    return true;
}

void frmMain::LoadDefaults()
{
    runStep("program defaults", builtindefaults::SetProgramDefaults);
    runStep("display options", [this] { showDisplayOptions(); });
    runStep("supervision timer", [this] { m_supervision->start(); });
    runStep("status lamps", [this] { colourLamps(); });
    runStep("on-screen log", [this] { pages.download->rtbLog->clear(); });
    runStep("option commands", [this] { showOptionCommands(); });
    runStep("calibration lamps", [this] { hideCalibrationLamps(); });
    m_logPage->markTreeDirty();
    runStep("history views", [this] { m_historyPage->showFirstViews(); });
    runStep("debug and maker controls", [this] { showDebugAndMakerControls(); });
}

void frmMain::ResetAfterPowerOff()
{
    DownloadPageCommands &download = downloadPage();
    download.forgetInstrumentEdits();
    QString settingsError;
    const bool settingsSaved = SaveDisplayOptions(&settingsError);
    uclKV5750->setPortOpen(false);
    LoadDefaults();
    try {
        storeWindowSettings();
        modMain::LoadSettings();
        applyWindowSettings();
        applyKeptWindowState();
    } catch (const Failure &failure) {
        qWarning().noquote() << QStringLiteral("The settings file could not be read again: %1").arg(failure.message());
    }
    showDisplayOptions();
    applyDisplayFont();
    download.forgetRead();
    // The settings file read again holds the mode in force when it could be written, else the
    // mode it held before: the boxes show which, and the grouping boxes and the lists' views theirs.
    showShownChoices();
    download.enableAutoModeBoxes();
    FirstActivation = true;
    Form_Activate();
    m_supervision->OpenUsbPort();
    // Told after the status box was emptied, so that it stays in view.
    if (!settingsSaved)
        AddStatusLine(modMain::LoadText(textid::SettingsNotSaved,
                                        {QDir::toNativeSeparators(modMain::SettingsFilePath()), settingsError}),
                      statuscolour::Red);
}

void frmMain::colourLamps()
{
    DownloadPage &download = *pages.download;
    colourLamp(download.shpStatus[DownloadPage::SerialPortLamp], LampGreen);
    for (const int lamp : {DownloadPage::ConnectLamp, DownloadPage::CalUnitLamp, DownloadPage::CalGasLamp})
        colourLamp(download.shpStatus[std::size_t(lamp)], LampGrey);
}

void frmMain::hideCalibrationLamps()
{
    DownloadPage &download = *pages.download;
    for (QWidget *control : std::initializer_list<QWidget *>{
             download.shpStatus[DownloadPage::CalUnitLamp], download.shpStatus[DownloadPage::CalGasLamp],
             download.lblStatus[DownloadPage::CalUnitCaption], download.lblStatus[DownloadPage::CalGasCaption]})
        control->setVisible(false);
}

void frmMain::showDebugAndMakerControls()
{
    pages.download->cmdInportDat->setVisible(Globals::DebugView);
    pages.log->chkRawData->setVisible(Globals::DebugView);
    cmdInst[TimeButton]->setVisible(Globals::DebugView);
    pages.download->chkAutoLoad[DownloadPage::AutoTerminateBox]->setVisible(Globals::MakerMode);
}

void frmMain::applyAutoMode()
{
    auto &boxes = pages.download->chkAutoLoad;
    if (!Globals::AutoLoad) {
        boxes[DownloadPage::AutoRemoveBox]->setEnabled(false);
        boxes[DownloadPage::AutoTerminateBox]->setEnabled(false);
    }
    AutoModeReady = true;
}

void frmMain::showDisplayOptions()
{
    auto &buttons = pages.option->cmdOptionDisp;
    buttons[OptionPage::FontButton]->setText(displaybuttons::FontCaption(Globals::DisplayFont));
    for (std::size_t k = 0; k < Globals::GraphColor.size(); ++k)
        displaybuttons::SetBackColor(buttons[OptionPage::FirstColourButton + k], Globals::GraphColor[k]);
}

void frmMain::applyDisplayFont()
{
    modMain::ApplyDisplayFont(*this);
    for (int k = 0; k < MainPages::count; ++k) {
        MenuPage *page = pages.fraMenu(k);
        QFont font = page->font();
        font.setBold(true);
        page->setFont(font);
    }
    // The least size grows with the design, and the pages scroll where the screen is smaller.
    m_client->setMinimumSize(leastClientSize(m_client));
    keepLeastSize();
}

void frmMain::openLink()
{
    uclKV5750->setVisible(false);
    uclKV5750->setSerialComm(false);
    m_supervision->OpenUsbPort();
    uclKV5750->setRetry(Globals::RetrySetting);
    uclKV5750->setTimeout(Globals::TimeoutSetting);
}

void frmMain::tellStartNotice()
{
    if (!m_startNoticeDue)
        return;
    // The notice looks at the database, which nothing may do inside a command's waits nor inside a
    // wait for the disk (they let the window's events through): it waits for the command to end, or
    // for the disk.
    if (Gate.held()) {
        connect(
            &Gate, &CommandGate::heldChanged, this, [this] { QTimer::singleShot(0, this, &frmMain::tellStartNotice); },
            Qt::SingleShotConnection);
        return;
    }
    if (diskwait::waiting()) {
        diskwait::WhenWaitsEnd(this, [this] { tellStartNotice(); });
        return;
    }
    m_startNoticeDue = false;
    databasestartup::TellStartNotice(m_startNotice, this);
}

void frmMain::AddStatusLine(const QString &text, const QColor &colour)
{
    pages.download->addStatusLine(text, colour);
}

void frmMain::sizeWindowForFirstRun()
{
    const QScreen *shown = screen();
    if (!shown)
        return;
    // A settings file without a run count (or none at all) is a first start too.
    if (Globals::ExecuteCount <= 1) {
        const QRect screenArea = shown->geometry();
        const double width = kFirstRunWidthShare * twips::fromPixelsX(screenArea.width());
        const double height = kFirstRunHeightShare * twips::fromPixelsY(screenArea.height());
        // The least sizes are the design's, which grows with the display font.
        const double scale = place::DesignScale(this);
        setOuterSizeTwips(std::max(width, kFirstRunMinWidth * scale), std::max(height, kFirstRunMinHeight * scale));
    }
    // Centred where windows may lie, so that the whole window shows: its outer size is never
    // larger than that area.
    place::CentreOnScreen(this);
}

void frmMain::setOuterSizeTwips(double width, double height)
{
    // The window's own size is the screen's twips, whatever the design scale: the settings file
    // keeps it so. Never larger than the screen, whatever size a settings file keeps.
    place::SetOuterSizeWithinScreen(this, QSize(twips::toPixelsX(width), twips::toPixelsY(height)));
}

void frmMain::prepareSerialLog()
{
    if (Globals::SerialLogFile)
        seriallog::RotateSerialLog(Globals::StartFolder);
    seriallog::DeleteCurrentLog(Globals::StartFolder);
}

void frmMain::storeWindowSettings()
{
    modMain::MainWindowSettings &kept = modMain::SettingsWindow;
    kept.WindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    kept.Width = float(twips::fromPixelsX(frameGeometry().width()));
    kept.Height = float(twips::fromPixelsY(frameGeometry().height()));
    kept.DataSelect = m_logPage->grouping();
    const uclTzkGraph &graph = *pages.browse->tzkGraph;
    kept.ScaleColor = graph.ScaleColor();
    kept.BackColor = graph.BackColor();
    kept.CursorColor = graph.CursorColor();
}

void frmMain::applyWindowSettings()
{
    const modMain::MainWindowSettings &kept = modMain::SettingsWindow;
    // The tree is built with the grouping when its page is shown.
    m_logPage->setGrouping(kept.DataSelect);
    uclTzkGraph &graph = *pages.browse->tzkGraph;
    graph.setScaleColor(kept.ScaleColor);
    graph.setBackColor(kept.BackColor);
    graph.setCursorColor(kept.CursorColor);
    setOuterSizeTwips(kept.Width, kept.Height);
}

void frmMain::applyKeptWindowState()
{
    static constexpr std::array<Qt::WindowState, 3> states{Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    setWindowState(states[std::size_t(std::clamp<qint16>(modMain::SettingsWindow.WindowState, 0, 2))]);
}

// ---------------------------------------------------------------- running

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The client area takes its new size from the window's: the pages follow it.
    if (watched == m_client && event->type() == QEvent::Resize)
        Form_Resize();
    return QWidget::eventFilter(watched, event);
}

void frmMain::keepLeastSize()
{
    // As far as the screen allows, once the window's frame is known too (the screen rule).
    place::SetLeastSizeWithinScreen(this, leastClientSize(m_client));
}

void frmMain::Form_Resize()
{
    // One pass at a time: a resize that a pass brings about is laid out by that pass.
    if (m_inLayout)
        return;
    m_inLayout = true;
    frmMainLayout::LayoutState state;
    state.NoBumpHistory = m_historyPage->noBumpHistory();
    runStep("layout", [this, &state] { frmMainLayout::Form_Resize(parts(), state); });
    m_inLayout = false;
}

void frmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmMain::Form_Activate()
{
    if (FirstActivation) {
        for (int k = 0; k < MainPages::count; ++k) {
            MenuPage *page = pages.fraMenu(k);
            page->move(0, page->y());
            page->setVisible(false);
        }
        pages.fraMenu(0)->setVisible(true);
        uclKV5750->AddLog(modMain::LoadText(textid::LogSerialPortStandby, {userlocale::nowText()}));
        FirstActivation = false;
        // Over the window as it now stands, once this activation is over.
        if (m_startNoticeDue)
            QTimer::singleShot(0, this, &frmMain::tellStartNotice);
    }
    Form_Resize();
}

void frmMain::runControlCommand(const std::function<void()> &command)
{
    runCommand(command);
    showShownChoices();
}

void frmMain::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Failure &failure) {
        dataaccess::ShowNotice(dataaccess::DatabaseNotice(failure, modMain::LoadText(textid::CommandNotCarriedOut),
                                                          dataaccess::Access::Read),
                               this);
    }
}

bool frmMain::fillPageOfButton(int index)
{
    switch (index) {
    case DownloadButton: downloadPage().ShowInstrumentIdentity(); return true;
    case InstrumentsButton:
        downloadPage().EnsureInstrument();
        ShowInstrumentInfo();
        return true;
    case DataButton: return fillLogPage();
    case HistoryButton: return m_historyPage->fillLatestLists();
    case OptionButton: FillOptionPage(); return true;
    case TimeButton: return m_timePage->FillSerialList();
    default: return false;
    }
}

bool frmMain::fillLogPage()
{
    cmdInst[DataButton]->setEnabled(false);
    const bool listed = m_logPage->RebuildLogTree();
    m_logPage->RefreshLogPage();
    cmdInst[DataButton]->setEnabled(true);
    return listed;
}

void frmMain::cmdInst_Click(int index)
{
    if (index == ExitButton)
        return m_exit->Exit();
    // A page whose fill was refused (told) is not shown: the window stays where it was.
    if (!fillPageOfButton(index))
        return;
    MenuPage &shown = *pages.fraMenu(kPageOfButton[std::size_t(index)]);
    showOnly(shown);
    shown.repaint();
    if (index == DataButton)
        pages.log->lvwLog->setFocus();
}

void frmMain::showOnly(MenuPage &page)
{
    for (int k = 0; k < MainPages::count; ++k)
        pages.fraMenu(k)->setVisible(false);
    page.setVisible(true);
    Form_Resize();
}

// ---------------------------------------------------------------- shutdown

void frmMain::SaveSettingsNow()
{
    QString error;
    if (!SaveDisplayOptions(&error))
        dialogs::messageBox(
            modMain::LoadText(textid::SettingsNotSaved, {QDir::toNativeSeparators(modMain::SettingsFilePath()), error}),
            dialogs::Buttons::Ok, dialogs::Icon::Critical, uclKV5750->ModelName(), this);
}

bool frmMain::SaveDisplayOptions(QString *error)
{
    const QFont chosen = pages.option->cmdOptionDisp[OptionPage::FontButton]->font();
    QFont &font = Globals::DisplayFont;
    font.setFamily(chosen.family());
    font.setPointSizeF(chosen.pointSizeF());
    font.setBold(chosen.bold());
    font.setItalic(chosen.italic());
    font.setUnderline(chosen.underline());
    for (std::size_t k = 0; k < Globals::GraphColor.size(); ++k)
        Globals::GraphColor[k] =
            displaybuttons::BackColor(pages.option->cmdOptionDisp[OptionPage::FirstColourButton + k]);
    storeWindowSettings();
    return modMain::SaveSettings(error);
}
