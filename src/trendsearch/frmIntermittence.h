#pragma once

#include "records/BrowseDatasType.h"
#include "trendsearch/LinkedTrend.h"

#include <QDialog>
#include <QPixmap>

#include <array>

class FlexGrid;
class OptionChoice;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class uclTzkGraph;

// The linked-trend viewer: a modal window on the alarm trend recorded around an event that the
// user picked on the data view page. It shows the trend as its summary grid with a table, or as a
// graph with the "Alarm" flag, zoom and the IR range choice, and prints and exports it. It reads
// the stored trend only.
//
// The opener writes the model and the IR range code, then calls Load and shows the window
// modally. One window serves the whole run: of an earlier opening only the last export path is
// kept; everything else comes anew from the hand-over and from the data view page's state.
class frmIntermittence : public QDialog
{
    Q_OBJECT

public:
    explicit frmIntermittence(QWidget *parent = nullptr);

    // The hand-over: the model of the trend (given to the trend record too) and the data view's
    // IR range code (-173 %LEL, -175 vol%).
    void setModelName(const QString &modelName);
    void setUnitIR(qint16 unitIR);
    // What shows that a command of the window waits for the disk.
    void setWaitShown(WaitShown waitShown);

    // Prepares the window for an opening on the trend named by Globals::LinkedSeqNo and
    // LinkedTypes: fonts, title, the page's size, view and check boxes, the trend loaded into the
    // table, summary and graph, then the chosen view shown; the show that follows centres the window
    // and its table's alarm row, and no later show does. False when the trend cannot be loaded:
    // the reason has been shown (no such trend: text 5162; a database or trend file that cannot be
    // read: its message) and the window is not to be shown.
    bool Load(const LinkedTrendPageState &page);

    // The IR range the graph shows and the print job gets.
    qint16 UnitIR() const { return m_unitIR; }
    // The file the last export wrote; empty until one did.
    const QString &LastSavePath() const { return m_lastSavePath; }
    BrowseDatasType &BrowseDatas() { return m_browse; }

    // Size below which the window's inside is not made, in twips of its design: on a smaller screen
    // it scrolls.
    static constexpr int kMinimumWidth = 11640;
    static constexpr int kMinimumHeight = 8250;

    // The controls, by the names the program has always given them.
    QGroupBox *fraMenu = nullptr;
    std::array<QRadioButton *, 2> optBrowse{}; // table, graph
    QCheckBox *chkEvent = nullptr;             // kept hidden
    FlexGrid *vfgSummary = nullptr;
    FlexGrid *vfgBrowse = nullptr;
    uclTzkGraph *tzkGraph = nullptr;
    std::array<QCheckBox *, graphbox::kCount> chkBrowse{}; // the boxes below the graph
    QLabel *lblTitle1 = nullptr;                           // lblTitle(1), the zoom list's caption
    QComboBox *cmbBrowse = nullptr;
    // Print, to clipboard (kept hidden), Export, Summary, Return.
    std::array<QPushButton *, 5> cmdBrowse{};
    // The IR range frame; its Tag ("True"/"False") says whether the trend has a dual-unit channel.
    QGroupBox *fraIr = nullptr;
    std::array<QRadioButton *, 2> optIr{}; // %LEL, vol%
    std::array<QLabel *, 6> lblIrCh{};

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's inside, which holds fraMenu and scrolls where the window is smaller than it.
    QWidget *m_client = nullptr;

    void buildTopRow();
    void buildViews();
    void buildGraphRow();
    void buildIrFrame();
    void connectHandlers();
    void setTexts();
    void copyPageState(const LinkedTrendPageState &page);
    void takeOuterSize();
    void selectView(bool table, bool graph);

    bool LoadLinkedTrend();
    bool reloadTrend();
    bool isIntervalKind();
    void ShowTrendTable();
    void DrawTrendGraph(bool keep);
    void markChannels(bool keep);
    void fillZoomList();
    void showIcon();
    void refreshGraph();

    void optBrowse_Click();
    void chkBrowse_Click(int index);
    void cmbBrowse_Click();
    void optIr_Click(int index);
    void cmdBrowse_Click(int index);
    void printTrend();
    void exportTrend();
    void exportTable(const QString &path, int filterIndex);
    void exportGraph(const QString &path);
    void writeExport(const QString &path, const QByteArray &bytes);

    void Form_Resize();
    void placeTopRow();
    void placeViews(double frameWidth, double frameHeight);
    void placeGraphRows(double frameWidth);
    void placeCommands();
    void setViewControls();
    void setColumnWidths();

    OptionChoice *m_viewChoice = nullptr; // optBrowse, a choice apart from the IR options
    BrowseDatasType m_browse;
    QSize m_outerSize; // the page's, taken again once the window has its borders
    // Loaded for an opening and not shown since: its show places the window and the alarm row.
    bool m_opening = false;
    qint16 m_unitIR = -173;
    WaitShown m_waitShown;
    QString m_lastSavePath;
    // The window icons the page hands over: table view, graph view, each for an interval or an
    // alarm trend.
    QPixmap m_intervalG, m_alarmG, m_interval0, m_alarm0;
};
