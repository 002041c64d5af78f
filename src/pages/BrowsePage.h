#pragma once

#include "pages/MenuPage.h"
#include "records/LogType.h"
#include "trendsearch/LinkedTrend.h"

#include <QString>

#include <array>
#include <optional>

class FlexGrid;
class GridMouse;
class OptionChoice;
class QAction;
class QMenu;
class uclTzkGraph;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The data view page fraMenu(3): one stored log as a table or a trend graph, with a summary grid.
class BrowsePage : public MenuPage
{
    Q_OBJECT

public:
    explicit BrowsePage(QWidget *parent = nullptr);

    // Table, graph; neither selected at first.
    enum ViewOption : int { TableOption = 0, GraphOption = 1 };
    std::array<QRadioButton *, 2> optBrowse{};
    OptionChoice *viewChoice = nullptr;        // optBrowse, a choice apart from the IR options
    QCheckBox *chkEvent = nullptr;
    QCheckBox *chkOutline = nullptr;
    // Print, to clipboard (never shown), export, summary, return.
    enum Command : int { PrintButton = 0, ClipboardButton = 1, ExportButton = 2, SummaryButton = 3, ReturnButton = 4 };
    std::array<QPushButton *, 5> cmdBrowse{};
    FlexGrid *vfgSummary = nullptr;
    FlexGrid *vfgBrowse = nullptr;
    GridMouse *vfgBrowseMouse = nullptr; // the table's button-down and mouse-move events
    uclTzkGraph *tzkGraph = nullptr;
    // Gas channels 1 to 6 (by the channel's index, 0 to 5), event marks (graphbox::kEvent), cursor
    // (graphbox::kCursor).
    std::array<QCheckBox *, graphbox::kCount> chkBrowse{};
    QLabel *lblTitle1 = nullptr; // lblTitle(1), the zoom box's label
    QComboBox *cmbBrowse = nullptr;
    // The IR range frame; its Tag ("True"/"False") says whether it belongs in graph view.
    QGroupBox *fraIr = nullptr;
    std::array<QRadioButton *, 2> optIr{};
    std::array<QLabel *, 6> lblIrCh{};
    // Hidden pictures: the mouse pointers over an event that can be clicked (AlarmG in the table,
    // Alarm0 in the graph), and the window icons of the linked-trend viewer.
    QLabel *AlarmG = nullptr;
    QLabel *IntervalG = nullptr;
    QLabel *Alarm0 = nullptr;
    QLabel *Interval0 = nullptr;
    // The pop-up menu of a calibration entry in the table, with its entry "Report".
    QMenu *mnuCertificate = nullptr;
    QAction *btnCertificate = nullptr;

    // The stored log on view, as its opening named it; SeqNo 0 while the page shows none.
    struct ShownLog
    {
        QString model;
        std::optional<LogType> type;
        qint32 seqNo = 0;
    };
    ShownLog shownLog;

private:
    void buildTopRow();
    void buildViews();
    void buildGraphRow();
    void buildIrFrame();
    void buildPointerPictures();
    void buildCertificateMenu();
};

namespace dataview {
struct Grids;

// The page's summary and table grids, as the data view's fillers and export writers take them.
Grids GridsOf(const BrowsePage &page);

// Whether the browsed log is saved and printed as text: the Table view is chosen, or its kind
// shows only its summary.
bool ShownAsText(const BrowsePage &page, std::optional<LogType> type);
} // namespace dataview
