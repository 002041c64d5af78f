#pragma once

#include "instrument/GasChannels.h"
#include "shell/StoredLogsNotice.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QString>
#include <Qt>

#include <array>
#include <functional>
#include <memory>

class BrowseDatasType;
class BrowsePage;
class ProgressWindow;
class QWidget;

// The commands of the main window's data view page: opening the browsed log on it, its view
// options, its buttons (print, save, summary, back), its tables and text export, and the events of
// its graph and table (the search of a linked alarm trend, the calibration report). Print and export
// act on a stored log only: a log that went since it was opened is refused and the page shows
// nothing selected.
//
// The main window owns it and hands it out (frmMain::dataView); it speaks to the window only through
// the Window it is given. It keeps the IR range the page shows, which views were filled since the
// log was opened and the file last saved; it works on the data view page. It listens to the
// window's notice that the stored logs changed: after a deletion the page of a log that went shows
// nothing.
//
// When it runs: inside a command of the window, on the user-interface thread. The page's events run
// through the window's command gate (Window::runCommand), the pointer's moves, which only redraw from
// memory, as a handler of the window (Window::guarded); it never holds the gate itself.
class DataViewCommands : public QObject
{
public:
    // What the data view needs of the main window.
    class Window
    {
    public:
        virtual ~Window() = default;
        // Runs a command of the page's controls through the command gate.
        virtual void runCommand(const std::function<void()> &command) = 0;
        // Runs a handler of the pointer's moves, a Failure none caught told.
        virtual void guarded(const std::function<void()> &handler) = 0;
        // The stored log selected for viewing.
        virtual BrowseDatasType &browsed() = 0;
        // The entry of the filter chosen in the last save dialog, which the export reads.
        virtual int &filterIndex() = 0;
        // The gas channels 0 to 3 of the connected instrument that are enabled.
        virtual std::array<bool, instrument::kGasChannels> enabledGases() = 0;
        // The link's model, which the calibration report names.
        virtual QString linkModel() const = 0;
        // The progress window, over a save of the text.
        virtual ProgressWindow &progressWindow() = 0;
        // The data view page on view in the place of every other page.
        virtual void showDataView() = 0;
        // The Log In/Out page on view again, as its page button shows it.
        virtual void showLogPage() = 0;
        // The layout pass over the window.
        virtual void layOut() = 0;
        // The window: the messages and dialogs stand over it, and the linked-trend viewer takes its
        // outer size.
        virtual QWidget &owner() = 0;
    };

    DataViewCommands(BrowsePage &page, const StoredLogsNotice &storedLogs, std::unique_ptr<Window> window);
    ~DataViewCommands() override;

    // View Data of the Log In/Out page (also its list's double click): opens the browsed log on the
    // data view page; with nothing selected, or a log that cannot be opened, it says so and stays.
    void cmdDetail_Click();
    // 0 print, 1 copy, 2 save, 3 summary on or off, 4 back to the Log In/Out page.
    void cmdBrowse_Click(int index);
    // The Table or the Graph chosen: the first choice of a view after an opening fills it.
    void optBrowse_Click();
    // 0 to 5 a series, 6 the event marks, 7 the cursor.
    void chkBrowse_Click(int index);
    void chkEvent_Click();
    void chkOutline_Click();
    void cmbBrowse_Click();
    void optIr_Click(int index);
    // A press and a move of the pointer on the graph, at (x, y) twips of its picture.
    void tzkGraph_MouseDown(double x, double y);
    void tzkGraph_MouseMove(double x, double y);
    void vfgBrowse_MouseDown(Qt::MouseButton button, int row, int col, const QPoint &globalPosition);
    void vfgBrowse_MouseMove(int row, int col);
    // "Report" of the calibration table's pop-up menu.
    void btnCertificate_Click();

    // Copy: the browsed log, tab-separated, on the clipboard, the units of trend samples in columns
    // of their own after a save of type 4 (the filter index). A failure has been shown and leaves
    // the clipboard as it was. True when the text was copied.
    bool CopyExportText();
    // Save of the text once the user chose `path` and the file type `fileType` (the entry of the
    // save dialog's filter, from 1) and agreed to replace an existing file: keeps the type as the
    // filter index and writes the file whole with the progress window shown (tab-separated for type
    // 2, the units apart for type 4; a failure is shown with the path and leaves an existing file as
    // it was). True when the file was written.
    bool SaveExportFile(const QString &path, int fileType);

    // The IR range the page shows: -173 %LEL, -175 vol%.
    qint16 unitIR() const { return m_unitIR; }
    // The file last saved from the page; empty before any.
    const QString &lastSavePath() const { return m_lastSavePath; }

private:
    // The page's controls, each through the command gate; the pointer's moves as handlers.
    void connectPage();
    // The stored logs changed: after a deletion, the page of a log that went shows nothing.
    void storedLogsChanged(StoredLogsNotice::Change change);
    // The browsed log's report: its table, or its graph while the graph is on view.
    void printBrowsed();
    // The browsed log as text, or the graph as a picture, into a file the user chooses.
    void saveBrowsed();
    // Whether the browsed log is still stored (false when the database cannot say); throws the
    // Failure of a database another program holds.
    bool browsedLogStored();
    // Print and export act on a stored log only: when the browsed one is gone, says so and returns
    // the page to its nothing-selected state; when the database cannot say (another program holds
    // it), tells so under `undoneText`, what the command did not do, the log staying on view. True
    // when the command must not run.
    bool refuseGoneLog(int undoneText);
    // Shows the graph again and gives it the focus, when it is on view.
    void refreshShownGraph();
    // Searches the alarm trend around a picked event and hands it to the linked-trend viewer, or says
    // that there is none; `setPointer` shows the hourglass (11) meanwhile and the default (0) after.
    void openLinkedTrend(const QDateTime &eventDate, const std::function<void(qint16)> &setPointer);

    BrowsePage &m_page;
    std::unique_ptr<Window> m_window;
    qint16 m_unitIR = -173;
    // The Table and the Graph filled since the browsed log was opened.
    std::array<bool, 2> m_viewFilled{};
    QString m_lastSavePath;
};
