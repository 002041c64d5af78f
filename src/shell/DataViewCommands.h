#pragma once

#include "instrument/GasChannels.h"

#include <QDateTime>
#include <QPoint>
#include <Qt>

#include <array>
#include <functional>

class frmMain;

// The commands of the main window's data view page: opening the browsed log on it, its view
// options, its buttons (print, save, summary, back), and the events of its graph and table (the
// search of a linked alarm trend, the calibration report). Print and export act on a stored log
// only: a log that went since it was opened is refused and the page shows nothing selected.
//
// The main window owns it and keeps the page's commands under their names (cmdDetail_Click,
// cmdBrowse_Click, optBrowse_Click, tzkGraph_MouseDown, ...), each handing over to it. It works on
// the window's data view page and what the window keeps of it (UnitIR, ViewFilled, LastSavePath,
// FilterIndex), on the browsed log (BrowseDatas), and hands the text export to the window
// (CopyExportText, SaveExportFile); it holds no state of its own.
//
// When it runs: inside a command of the window, on the user-interface thread. The window connects
// the page's events to its commands through its command gate (frmMain::runCommand, and
// frmMain::guarded for the pointer's moves); this class never holds the gate itself.
class DataViewCommands
{
public:
    explicit DataViewCommands(frmMain &window);

    // The window's commands of the page, as frmMain.h describes them.
    void cmdDetail_Click();
    void OpenDataView();
    void DrawTrendGraph(bool keepChoices);
    void cmdBrowse_Click(int index);
    void optBrowse_Click();
    void chkBrowse_Click(int index);
    void chkEvent_Click();
    void chkOutline_Click();
    void cmbBrowse_Click();
    void optIr_Click(int index);
    void chkRawData_Click();
    void tzkGraph_MouseDown(double x, double y);
    void tzkGraph_MouseMove(double x, double y);
    void vfgBrowse_MouseDown(Qt::MouseButton button, int row, int col, const QPoint &globalPosition);
    void vfgBrowse_MouseMove(int row, int col);
    void btnCertificate_Click();

private:
    // The gas channels 0 to 3 of the connected instrument that are enabled: the first state of the
    // data view's gas boxes.
    std::array<bool, instrument::kGasChannels> gasBoxesOfInstrument();
    // The browsed log's report: its table, or its graph while the graph is on view.
    void printBrowsed();
    // The browsed log as text, or the graph as a picture, into a file the user chooses.
    void saveBrowsed();
    // Whether BrowseDatas names a log that is still stored (false when the database cannot say);
    // throws the Failure of a database another program holds.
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

    frmMain &m_window;
};
