/*
 * Builds the controls of the log view page and answers two questions about it for other code. The
 * constructor creates the controls once, at fixed positions, and keeps the pointers in public
 * members, through which other code reads and fills them. The summary grid, the table and the
 * graph share one top left corner, so what the user sees there depends on which of them is shown
 * or hidden later.
 */
#include "pages/BrowsePage.h"

#include "graph/IrRangeFrame.h"
#include "graph/uclTzkGraph.h"
#include "logviews/DataViewKinds.h"
#include "logviews/LogIcons.h"
#include "pages/GridMouse.h"
#include "platform/FlexGrid.h"
#include "platform/OptionChoice.h"
#include "platform/PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using pagecontrols::make;
using pagecontrols::makeGrid;

BrowsePage::BrowsePage(QWidget *parent) : MenuPage(3, QStringLiteral("Log Browse"), parent)
{
    buildTopRow();
    buildViews();
    buildGraphRow();
    buildIrFrame();
    buildPointerPictures();
    buildCertificateMenu();
}

void BrowsePage::buildTopRow()
{
    const char *views[] = {"Table", "Graph"};
    // The array index is the ViewOption value, so the captions must keep that order. The buttons
    // start at 120 and 1095.
    for (int k = 0; k < 2; ++k) {
        optBrowse[k] = make<QRadioButton>(this, QStringLiteral("optBrowse"), k, 120 + 975 * k, 240, 855, 252);
        optBrowse[k]->setText(QString::fromLatin1(views[k]));
    }
    // Takes the radio buttons themselves, so it must follow the loop that creates them.
    viewChoice = new OptionChoice(this, {optBrowse[TableOption], optBrowse[GraphOption]});
    chkEvent = make<QCheckBox>(this, QStringLiteral("chkEvent"), 2070, 240, 1215, 252);
    chkEvent->setText(QStringLiteral("Event Only"));
    chkOutline = make<QCheckBox>(this, QStringLiteral("chkOutline"), 3405, 240, 1455, 252);
    chkOutline->setText(QStringLiteral("Condensed"));

    struct Command
    {
        int width;
        const char *caption;
    };
    // In the order of the Command enum, since k indexes both. Each button starts 60 after the one
    // before it ends: 5000, 5795, 6530, 7325 and 8360.
    const Command commands[] = {{735, "Print"}, {675, "To clipboard"}, {735, "Export"}, {975, "Summary"}, {495, "OK"}};
    int left = 5000;
    for (int k = 0; k < 5; ++k) {
        cmdBrowse[k] = make<QPushButton>(this, QStringLiteral("cmdBrowse"), k, left, 240, commands[k].width, 252);
        cmdBrowse[k]->setText(QString::fromLatin1(commands[k].caption));
        left += commands[k].width + 60;
    }
    // Hidden after the row is laid out, so its width still counts: Export starts at 6530, not at
    // 5795.
    cmdBrowse[ClipboardButton]->hide();
}

void BrowsePage::buildViews()
{
    vfgSummary = makeGrid(this, QStringLiteral("vfgSummary"), 120, 612, 3372, 1692);
    vfgSummary->hide();
    vfgBrowse = makeGrid(this, QStringLiteral("vfgBrowse"), 120, 612, 3372, 2052);
    // Dereferences the table pointer, so the table must be created first.
    vfgBrowseMouse = new GridMouse(*vfgBrowse);
    tzkGraph = make<uclTzkGraph>(this, QStringLiteral("tzkGraph"), 120, 612, 2775, 3735);
}

void BrowsePage::buildGraphRow()
{
    const int gasWidths[] = {1815, 1875, 1995, 2415, 2415, 1515};
    for (int k = 0; k < 6; ++k) {
        chkBrowse[k] = make<QCheckBox>(this, QStringLiteral("chkBrowse"), k, 120 + 1300 * k, 4467, gasWidths[k], 252);
        chkBrowse[k]->setText(QStringLiteral("gas%1").arg(k + 1));
    }
    // The event and cursor boxes share the array with the gas boxes but stand in a lower row, at
    // 4839 instead of 4467, and take their graphbox constants as index.
    chkBrowse[graphbox::kEvent] =
        make<QCheckBox>(this, QStringLiteral("chkBrowse"), graphbox::kEvent, 3900, 4839, 1092, 252);
    chkBrowse[graphbox::kEvent]->setText(QStringLiteral("Event"));
    chkBrowse[graphbox::kCursor] =
        make<QCheckBox>(this, QStringLiteral("chkBrowse"), graphbox::kCursor, 5200, 4839, 1092, 252);
    chkBrowse[graphbox::kCursor]->setText(QStringLiteral("Cursor"));
    lblTitle1 = make<QLabel>(this, QStringLiteral("lblTitle"), 1, 120, 4839, 444, 204);
    lblTitle1->setText(QStringLiteral("Zoom"));
    pagecontrols::setAutoSize(lblTitle1);
    cmbBrowse = make<QComboBox>(this, QStringLiteral("cmbBrowse"), 804, 4839, 1452, 345);
}

void BrowsePage::buildIrFrame()
{
    // MakeIrRangeFrame creates the frame with its parts; the page copies the pointers so that
    // other code reaches them like its other controls.
    const IrRangeFrame ir = MakeIrRangeFrame(this, 6500, 4839);
    fraIr = ir.frame;
    optIr = ir.options;
    lblIrCh = ir.marks;
}

void BrowsePage::buildPointerPictures()
{
    // Addresses of the members, so that the loop can assign them. The order must match the names
    // below, each of which serves as both the object name and the icon name.
    QLabel **pictures[] = {&AlarmG, &IntervalG, &Alarm0, &Interval0};
    const char *names[] = {"AlarmG", "IntervalG", "Alarm0", "Interval0"};
    for (int k = 0; k < 4; ++k) {
        *pictures[k] = make<QLabel>(this, QString::fromLatin1(names[k]), 0, 0, 480, 480);
        (*pictures[k])->setPixmap(logicons::Image(QString::fromLatin1(names[k])).pixmap(32, 32));
        (*pictures[k])->hide();
    }
}

void BrowsePage::buildCertificateMenu()
{
    mnuCertificate = pagecontrols::makeMenu(this, QStringLiteral("mnuCertificate"));
    btnCertificate = mnuCertificate->addAction(QStringLiteral("Report"));
    btnCertificate->setObjectName(QStringLiteral("btnCertificate"));
}

namespace dataview {

Grids GridsOf(const BrowsePage &page)
{
    // The result refers to the page's own widgets and must not be used after the page is gone.
    return {*page.vfgSummary, *page.vfgBrowse};
}

bool ShownAsText(const BrowsePage &page, std::optional<LogType> type)
{
    // A summary-only kind counts as text even with Graph chosen. While neither option is chosen,
    // other kinds do not.
    return page.optBrowse[BrowsePage::TableOption]->isChecked() || RowOf(type).view == View::SummaryOnly;
}

} // namespace dataview
