#pragma once

#include "pages/MainPages.h"
#include "shell/LockedFile.h"
#include "shell/MainWindowParts.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class QPushButton;
class clsInstrument;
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
    // holds the database's lock file (the user has been told).
    bool Load();
    // The built-in defaults of the window and the program-wide settings; run by Load() and by a
    // power-off reset.
    void LoadDefaults();
    // Data folder, lock file, database creation, upgrade and identity; false when the program
    // must end.
    bool PrepareDatabase();
    // Moves the communication logs of earlier runs one number up.
    void RotateSerialLog();
    // Takes the display font and graph colours from the Option page's buttons and writes the
    // settings file.
    void SaveDisplayOptions();
    // Opens the port of the USB serial adapter on the link: 0 when there is no adapter, else -1
    // (a port that does not open is reported on the on-screen log).
    qint16 OpenUsbPort();
    // One coloured line at the end of the download page's on-screen log.
    void AddStatusLine(const QString &text, const QColor &colour);

    // The layout pass (Form_Resize) over the visible page and the page-button column.
    void Form_Resize();
    // Runs on every activation of the window.
    void Form_Activate();
    // A page button: brings its page up to date and shows it; button 5 closes the window.
    void cmdInst_Click(int index);

    // Filled by the connected-instrument pages, the log tree, the history lists and the Time page.
    void ShowInstrumentIdentity() {}
    void ShowInstrumentInfo(clsInstrument &) {}
    void FillOptionPage() {}
    void RebuildLogTree() {}
    void RefreshLogPage() {}
    void FillLatestCalList() {}
    void FillLatestBumpList() {}
    void FillSerialList() {}

    // ---------------------------------------------------------------- controls
    MainPages pages;
    std::array<QPushButton *, MainWindowParts::pageButtonCount> cmdInst{};
    uclKvif *uclKV5750 = nullptr;
    QTimer tmrInter; // 100 ms link supervision

    // ---------------------------------------------------------------- form variables
    bool FirstActivation = true;  // not activated since the load (or a power-off reset)
    bool AutoModeReady = false;   // the automatic-mode boxes act on clicks only while true
    bool OptionGridBusy = false;  // re-entrancy guard of the Option page grid's edit events
    bool HistoryGridBusy = false; // re-entrancy guard of the Calibration History grid's row change
    bool LogTreeDirty = false;    // the log tree must be rebuilt before it is shown
    bool ShowingStored = false;   // the Instruments page shows an instrument stored with a log
    bool CalibrationOpen = false; // the Option page's calibration frame is open
    bool NoBumpHistory = false;   // the latest bump-test table is empty
    QString DumpPath;             // the dump image KVDorin.DAT in the start folder
    QString LastSavePath;         // the file last chosen in the data view's save dialog
    // Status lamp colours as Windows colour values: 0 fill, 1 border.
    std::array<quint32, 2> LampGreen{};
    std::array<quint32, 2> LampGrey{};
    std::array<quint32, 2> LampRed{};
    // The settings of the connected instrument; made when a page first needs it.
    std::unique_ptr<clsInstrument> ConnectedInstrument;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindowParts parts() const;
    void createPageButtons();
    // The close request: false when the close is refused.
    bool QueryUnload();
    void Unload();
    void tmrInter_Timer();

    void applyAutoMode();
    void showDisplayOptions();
    void applyDisplayFont();
    void openLink();
    void sizeWindowForFirstRun();
    void prepareSerialLog();
    // What the settings file keeps of the window: taken before the file is read (so that a line
    // it lacks leaves the window as it is) and before it is written; given back after reading.
    void storeWindowSettings();
    void applyWindowSettings();
    void setOuterSizeTwips(double width, double height);
    void colourLamps();
    void showDebugAndMakerControls();

    LockedFile m_lock;
    bool m_inLayout = false;
};
