#pragma once

#include "pages/MainPages.h"
#include "pages/OptionPage.h"
#include "pages/ProgressWindow.h"
#include "platform/DiskWait.h"
#include "platform/wincolor.h"
#include "records/BrowseDatasType.h"
#include "shell/CommandGate.h"
#include "shell/DataViewCommands.h"
#include "shell/DatabaseStartup.h"
#include "shell/DownloadPageCommands.h"
#include "shell/ExitCommand.h"
#include "shell/HistoryPageCommands.h"
#include "shell/InstrumentReadNotice.h"
#include "shell/LinkSupervision.h"
#include "shell/LockedFile.h"
#include "shell/LogPageCommands.h"
#include "shell/MainWindowParts.h"
#include "shell/ShownChoices.h"
#include "shell/StoredLogsNotice.h"
#include "shell/TimePageCommands.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QPushButton;
class OptionSettings;
class StatusLamp;
class uclKvif;

// The main window: the seven pages with their page-button column, the instrument link, the
// start-up steps (built-in defaults, settings file, database and its lock file, fonts,
// captions, link, window size, communication log) and the shutdown.
//
// Creating the window initialises it; Load() runs the start-up steps and tells whether the
// program may go on; each activation runs the layout pass, the first one also showing the
// download page and opening the communication log of the run.
class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The start-up steps, in order. A step that fails is written to standard error and the next
    // one runs. False when the program must end: the data folder cannot be made or another copy
    // holds the database's lock file (the user has been told), or the system asked the program to
    // end meanwhile (systemend::Requested; the lock file removed). `tellStart` shows what a long step
    // does (databasestartup::PrepareDatabase), on the window that stands for the program meanwhile:
    // the splash window.
    bool Load(const databasestartup::StartTeller &tellStart = {});
    // One coloured line at the end of the download page's on-screen log.
    void AddStatusLine(const QString &text, const QColor &colour);

    // The layout pass (Form_Resize) over the visible page and the page-button column.
    void Form_Resize();
    // Runs on every activation of the window.
    void Form_Activate();
    // A page button: brings its page up to date and shows it; button 5 is Exit (exitCommand()). A page
    // whose fill was refused (told) is not shown.
    void cmdInst_Click(int index);

    // ---------------------------------------------------------------- the areas the window owns
    // Each keeps its own state and reaches the window only through the small interface it is
    // given, which the window implements in its frmMain*.cpp file.
    // The link supervision (shell/LinkSupervision.h; the window's side in frmMainLink.cpp): the
    // port, the supervision timer tmrInter, the handlers of the link's events and the arming of
    // the automatic download.
    LinkSupervision &supervision() { return *m_supervision; }
    // The download page's commands and the instrument read (shell/DownloadPageCommands.h;
    // frmMainDownloadPage.cpp): the five commands, the import of the image on disk, the settings
    // read from the connected instrument and what it holds, the dump image.
    DownloadPageCommands &downloadPage() { return *m_downloadPage; }
    // The Log In/Out page's commands (shell/LogPageCommands.h; frmMainLogPage.cpp): the log tree,
    // list, detail grid and deletion.
    LogPageCommands &logPage() { return *m_logPage; }
    // The data view's commands (shell/DataViewCommands.h; frmMainDataView.cpp): opening, view
    // options, tables, print, save and export, the graph's and table's events.
    DataViewCommands &dataView() { return *m_dataView; }
    // The Calibration History page's commands (shell/HistoryPageCommands.h; frmMainHistoryPage.cpp):
    // the latest calibration and bump-test lists, their views, print and deletion.
    HistoryPageCommands &historyPage() { return *m_historyPage; }
    // The Time page's commands (shell/TimePageCommands.h; frmMainTimePage.cpp): the serial numbers,
    // the event table and its save.
    TimePageCommands &timePage() { return *m_timePage; }
    // Exit's life (shell/ExitCommand.h; frmMainExit.cpp): where Exit stands, its question, the
    // settings' write, the system's end and the window's close.
    ExitCommand &exitCommand() { return *m_exit; }
    // The notice that the stored logs changed (shell/StoredLogsNotice.h): sent by whatever stores or
    // deletes logs, heard by the Log In/Out page and the data view.
    StoredLogsNotice &storedLogs() { return m_storedLogs; }
    // The notice that the instrument read changed (shell/InstrumentReadNotice.h): sent by the
    // download page's class, heard by the Instruments and Option pages (showInstrumentRead).
    InstrumentReadNotice &instrumentRead() { return m_instrumentRead; }
    // Makes each choice control of the pages show what its page shows (shell/ShownChoices.h): run
    // after every command of the window's controls, at the load and after a power-off reset.
    void showShownChoices() const { m_shownChoices.showShown(); }

    // ---------------------------------------------------------------- Instruments and Option
    // pages (frmMainOption.cpp)
    // The Instruments page for what the instrument holds (downloadPage().heldInstrument()); the page
    // of no connected instrument while the link is idle or the instrument's settings are not read.
    void ShowInstrumentInfo();
    // The Option page from the connected instrument; showing it changes none of its settings.
    void FillOptionPage();
    // An Option page command: 0 writes the changed settings to the instrument, 1 sets its clock.
    void cmdOption_Click(int index);
    // A display option: 0 the font, 1 to 5 the graph colours of gases 0 to 4, 7 the detail settings.
    void cmdOptionDisp_Click(int index);

    // ---------------------------------------------------------------- running operations
    // (frmMainOperation.cpp)
    // The gate every command of the window passes (shell/CommandGate.h): the controls' commands
    // through runCommand, the automatic download once the link supervision finds the gate free.
    // While it is held, or OperationState is set, no other command starts, a close request is
    // answered with a message (tellOperationRunning), Exit is off and the Option page's commands are off.
    CommandGate Gate{*this};
    bool OperationRunning() const;
    // A command holds the gate for its lifetime (nested holds of its own steps change nothing):
    //     const RunningCommand running(*this);
    class RunningCommand : public CommandGate::Hold
    {
    public:
        explicit RunningCommand(frmMain &window) : CommandGate::Hold(window.Gate) {}
    };

    // ---------------------------------------------------------------- controls
    MainPages pages;
    std::array<QPushButton *, MainWindowParts::pageButtonCount> cmdInst{};
    uclKvif *uclKV5750 = nullptr;
    std::unique_ptr<ProgressWindow> Progress; // the progress window frmUpload

    // ---------------------------------------------------------------- form variables
    bool FirstActivation = true; // not activated since the load (or a power-off reset)
    // The automatic-mode boxes act on clicks only while true: from the load, and from each
    // connection to the next link loss.
    bool AutoModeReady = false;
    // Status lamp colours as Windows colour values: 0 fill, 1 border.
    static constexpr std::array<quint32, 2> LampGreen{wincolor::rgb(0, 255, 0), wincolor::rgb(0, 192, 0)};
    static constexpr std::array<quint32, 2> LampGrey{wincolor::rgb(160, 160, 160), wincolor::rgb(128, 128, 128)};
    static constexpr std::array<quint32, 2> LampRed{wincolor::rgb(254, 0, 0), wincolor::rgb(192, 0, 0)};
    // The entry of the filter chosen in the last save dialog of the data view or the Time page
    // (1 comma-separated, 2 tab-separated, ...); 0 before any. The export reads it.
    int FilterIndex = 0;
    // The stored log selected for viewing: set by the log tree and its detail views, read by the
    // data view, the export, the printed reports and the linked-trend viewer.
    BrowseDatasType BrowseDatas;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The page buttons (cmdInst) and the Option page's commands (cmdOption) by their names.
    using enum MainWindowParts::PageButton;
    using enum OptionPage::Command;

    MainWindowParts parts() const;
    // The client area that holds the pages and the page buttons, in a scroller filling the window.
    void createClientArea();
    void createPageButtons();
    // The built-in defaults of the window and the program-wide settings; run by Load() and by a
    // power-off reset.
    void LoadDefaults();
    // The program back in its start-up state after the instrument was switched off (the download
    // page's Power Off, the automatic sequence): the display options and the settings file written,
    // the port closed, the built-in defaults and the settings file read again, the instrument read
    // forgotten, the choice controls and the Automatic Mode boxes shown anew, the window activated
    // as at its start and the port opened again. A settings file that could not be written is told
    // in red once the status box was emptied.
    void ResetAfterPowerOff();
    // Takes the display font and graph colours from the Option page's buttons and writes the
    // settings file; false when the file could not be written, with the reason in `error`.
    bool SaveDisplayOptions(QString *error = nullptr);
    // Writes the settings file as at exit; a file that cannot be written is reported.
    void SaveSettingsNow();

    void applyAutoMode();
    void showDisplayOptions();
    void applyDisplayFont();
    void openLink();
    // Data open for looking only, or a damaged database, and what the recovery of the trend files
    // could not read: told once at start, after the first activation (the window up, its download
    // page shown, the link set up), so that the link goes on connecting while the message waits
    // for the user; never inside a command that runs meanwhile, whose end it waits for.
    void tellStartNotice();
    // Brings the page of a page button up to date before it shows; false when its fill was refused
    // (told), the page then not shown. The Log In/Out page's fill is fillLogPage.
    bool fillPageOfButton(int index);
    bool fillLogPage();
    // Shows `page` alone of the window's pages and lays the window out for it.
    void showOnly(MenuPage &page);
    void sizeWindowForFirstRun();
    void prepareSerialLog();
    // What the settings file keeps of the window: taken before the file is read (so that a line
    // it lacks leaves the window as it is) and before it is written; given back after reading.
    void storeWindowSettings();
    void applyWindowSettings();
    // The kept state, asked once the window has the size and place of its normal state, which a
    // move or resize after it would take the widget out of (platform/ScreenRule.h).
    void applyKeptWindowState();
    void setOuterSizeTwips(double width, double height);
    // The window is never made smaller than the client area's least size, nor, on a small screen,
    // than the screen allows: the client area then scrolls.
    void keepLeastSize();
    void colourLamps();
    // The calibration unit and gas lamps with their captions, shown only while calibrating.
    void hideCalibrationLamps();
    void showDebugAndMakerControls();

    static void colourLamp(StatusLamp *lamp, const std::array<quint32, 2> &colours);

    // The questions and the failures of the window's commands (frmMainOperation.cpp).
    // A question with Yes and No, from the numbered texts; true for Yes.
    bool askYesNo(int questionId, int titleId);
    // Text 5462 "Communication Canceled." in red and its communication-log line, once per
    // command however many of its steps see the cancel.
    void ShowCancelled();
    // A refused or failed command on the instrument told: the failure text in red with the reason
    // under it, and a message titled `titleId` with both. With `goOn` the message does not wait for
    // the user (the automatic sequence runs on).
    void tellCommandFailure(int failureId, int titleId, const QString &reason, bool goOn = false);
    // A critical message under the numbered title: with `goOn` shown without waiting for its OK.
    void tellCritical(const QString &text, int titleId, bool goOn);
    // What the link supervision is given of the window (frmMainLink.cpp).
    class LinkWindow;
    // The supervision of the link over this window, its events connected.
    void superviseLink();
    // Information, logs, optional data removal, power-off and optional program end, run from the
    // event loop after a connection when AutoLoad is on (frmMainAuto.cpp).
    void RunAutoDownload();
    // An Automatic Mode box clicked: the mode it sets, asked for; the boxes show the mode in force
    // after it (showShownChoices).
    void chkAutoLoad_Click(int index);
    // The memory dump listing DumpEF.dat of maker mode; false when it failed or was cancelled.
    bool DownloadMemoryDump();
    // The steps of the automatic sequence (RunAutoDownload), in their order.
    struct AutoSequence
    {
        bool succeeded = true; // every step so far
        bool refused = false;  // another instrument than the one read answered: nothing more goes to it
    };
    // The boxes locked, the operation state, the progress window and the start lines.
    void beginAutoSequence();
    // The instrument's information, then its logs.
    DownloadPageCommands::LogDataResult autoDownload(AutoSequence &sequence);
    // Maker mode: the memory dump listing, then the dump image and the listing renamed with the
    // sequence's stamp; false when any of them failed.
    bool keepMakerFiles(const QString &stamp);
    // Automatic Data Removal: the instrument cleared once every log is stored, if it is still the
    // instrument read.
    void autoRemoveData(bool everyRecordStored, AutoSequence &sequence);
    // After a refusal: the instrument on the link is left as it is, and says so.
    void stopBeforeAnotherInstrument();
    // The instrument switched off and the program reset, what failed shown again after the reset.
    void autoPowerOff(bool succeeded);
    // The end lines, the boxes and state given back, and the program ended through Exit without its
    // question when the user asked for that.
    void endAutoSequence(bool succeeded);

    // Instruments and Option pages (frmMainOption.cpp).
    void connectOptionPage();
    // The instrument read changed (shell/InstrumentReadNotice.h): the Instruments page shows what
    // the instrument holds; the Option page, unless it shows the edits the instrument just took,
    // its settings and commands, and its clocks once the read no longer counts; after a read the
    // page shown is drawn at once, while the command goes on with the instrument.
    void showInstrumentRead(InstrumentReadNotice::Change change);
    // Update and Date/Time Set while connected, no command runs and the settings were read since
    // the instrument came.
    void showOptionCommands();
    void uploadSettings();
    void setInstrumentClock();
    // A write to the instrument: its progress window and start lines, then its end.
    void startWrite();
    void writeDone();
    // A failed write: the progress window closed, then the failure told (tellCommandFailure).
    void writeFailed(int textId, int titleId, const QString &reason = QString());
    void chooseDisplayFont();
    void chooseGraphColour(int button);
    void editDetailSettings();

    OptionSettings *m_optionSettings = nullptr;

    // What the areas are given of the window (frmMainDownloadPage.cpp, frmMainLogPage.cpp,
    // frmMainDataView.cpp, frmMainHistoryPage.cpp, frmMainTimePage.cpp), and the areas made over
    // this window, each connecting its own controls through the command gate.
    class DownloadPageWindow;
    class LogPageWindow;
    class DataViewWindow;
    class HistoryPageWindow;
    class TimePageWindow;
    class ExitWindow;
    void createDownloadPageCommands();
    void createLogPageCommands();
    void createDataViewCommands();
    void createHistoryPageCommands();
    void createTimePageCommands();
    void createExitCommand();
    // The Automatic Mode boxes: each click through chkAutoLoad_Click, and the boxes among the choice
    // controls, showing the mode in force.
    void connectAutoModeBoxes();
    // Whether stored data may be deleted now (from the Log In/Out and Calibration History pages):
    // the data may be written and the user gave the program password. A refusal has been shown.
    bool deletionGranted();
    // The gas channels 0 to 3 of the connected instrument that are enabled: the first state of the
    // data view's gas boxes.
    std::array<bool, instrument::kGasChannels> enabledGases();

    // Runs the command of a control of the window through the command gate (runCommand); after
    // it, whether it ran, went through or was refused, each choice control shows what its page
    // shows (showShownChoices).
    void runControlCommand(const std::function<void()> &command);
    // Runs a command of the window's controls through the command gate: while another command
    // runs it does not run, and the user is told so (tellOperationRunning). Else it holds the gate
    // while it runs, guarded.
    void runCommand(const std::function<void()> &handler);
    // Runs a handler of the pages' events. Each command tells its own failures in its own words;
    // a Failure none caught goes no further: it is told under "The command was not carried out.".
    void guarded(const std::function<void()> &handler);

    // Exit and the Option page's commands follow the command gate; input refused by it is told.
    void connectCommandGate();
    // A command has run a second since it began and waits for the disk, in one wait or in many short
    // ones (diskwait::LongWaitListener): the progress window shows that the command writes ("Now
    // Writing"), unless one is up already or a window of the command stands over this one, which it
    // would hide. It goes when the command ends, and gives way to a window of the command that comes
    // over it (a message).
    void showWaitingCommand();
    // Whether the progress window is loaded and offers its Cancel now.
    bool cancelOffered() const;
    // Tells the user that an operation runs: a close request, a command or input refused meanwhile.
    // Text 5374 (wait, or cancel) while the progress window offers its Cancel, else text 5870
    // (wait); one message at a time, brought to the front while it is up, giving way to the
    // command's own messages and closed when the command ends.
    void tellOperationRunning();
    // The red lines of the on-screen log: the failures of the operation shown.
    QStringList shownFailureLines() const;

    LockedFile m_lock;
    bool m_cancelShown = false;          // ShowCancelled has run in this operation
    bool m_startNoticeDue = false;       // the data's start notice is still to be told
    QString m_startNotice;               // what the start left for the next one, what the recovery could not read
    QPointer<QWidget> m_operationNotice; // what tellOperationRunning shows, while it is shown
    bool m_inLayout = false;
    QWidget *m_client = nullptr;    // the client area: the pages and the page buttons
    bool m_progressForWait = false; // the progress window is up for a command's wait (showWaitingCommand)
    diskwait::LongWaitListener m_longWaits;
    // Before the areas: they add their controls to the choices and send or listen to the notices.
    ShownChoices m_shownChoices;
    StoredLogsNotice m_storedLogs;
    InstrumentReadNotice m_instrumentRead;
    std::unique_ptr<LinkSupervision> m_supervision;
    std::unique_ptr<DownloadPageCommands> m_downloadPage;
    std::unique_ptr<LogPageCommands> m_logPage;
    std::unique_ptr<DataViewCommands> m_dataView;
    std::unique_ptr<TimePageCommands> m_timePage;
    std::unique_ptr<HistoryPageCommands> m_historyPage;
    std::unique_ptr<ExitCommand> m_exit;
};
