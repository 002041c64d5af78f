// The layout pass of the linked-trend viewer. Every value is in twips, relative to the control's
// container; a control is placed from the values that the controls it names have at that moment,
// so the order of the statements is the order of placement.

#include "trendsearch/frmIntermittence.h"

#include "graph/uclTzkGraph.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "platform/GridColumns.h"
#include "platform/PageControls.h"
#include "platform/ScreenRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <map>
#include <vector>

using place::Height;
using place::Left;
using place::Move;
using place::MoveAfter;
using place::Top;
using place::Width;

namespace {

double right(const QWidget *control)
{
    return Left(control) + Width(control);
}
double bottom(const QWidget *control)
{
    return Top(control) + Height(control);
}

// The table's column widths by its column count, as fractions of its width; the columns not
// listed keep theirs.
const std::map<int, std::vector<double>> &tableColumns()
{
    static const std::map<int, std::vector<double>> columns{
        {2, {0.29}},
        {3, {0.29, 0.71 / 2}},
        {4, {0.07, 0.22, 0.71 / 2}},
        {5, {0.1, 0.3, 0.2, 0.2}},
        {6, {0.07, 0.19, 0.74 / 4, 0.74 / 4, 0.74 / 4}},
        {7, {0.07, 0.19, 0.74 / 5, 0.74 / 5, 0.74 / 5, 0.74 / 5}},
        {8, {0.07, 0.19, 0.74 / 6, 0.74 / 6, 0.74 / 6, 0.74 / 6, 0.74 / 6, 0.74 / 6}},
        {9, {0.05, 0.16, 0.07, 0.12, 0.12, 0.12, 0.12, 0.12}},
    };
    return columns;
}

} // namespace

void frmIntermittence::Form_Resize()
{
    if (isMinimized())
        return;
    // The client's least size, as far as the screen leaves room for it (the screen rule).
    place::SetLeastSizeWithinScreen(this, m_client->minimumSize());
    const double windowWidth = Width(m_client);
    const double windowHeight = Height(m_client);
    Move(fraMenu, 0, 120, windowWidth - 0.12 * windowWidth - 240, windowHeight - 180);

    setViewControls();
    placeTopRow();
    placeViews(Width(fraMenu), Height(fraMenu));
    placeGraphRows(Width(fraMenu));
    placeCommands();
    setColumnWidths();
}

// The graph view shows the zoom list and, for a trend with a dual-unit channel, the IR frame; the
// table view hides them and every check box.
void frmIntermittence::setViewControls()
{
    const bool graph = optBrowse[1]->isChecked();
    if (graph) {
        const QString tag = pagecontrols::tag(fraIr).toUpper();
        if (tag == QLatin1String("TRUE") || tag == QLatin1String("FALSE"))
            fraIr->setVisible(tag == QLatin1String("TRUE"));
    } else {
        fraIr->hide();
        for (QCheckBox *box : chkBrowse)
            box->hide();
    }
    lblTitle1->setVisible(graph);
    cmbBrowse->setVisible(graph);
}

void frmIntermittence::placeTopRow()
{
    MoveAfter(optBrowse[0], 120, 240, nullptr);
    MoveAfter(optBrowse[1], 0, 240, optBrowse[0]);
    MoveAfter(chkEvent, 0, 240, optBrowse[1]);
}

// The table and the graph share one place below the summary (when shown); the graph is shorter
// by the room of the option rows below it.
void frmIntermittence::placeViews(double frameWidth, double frameHeight)
{
    const double top = bottom(optBrowse[0]) + 120;
    if (!vfgSummary->isHidden()) {
        Move(vfgSummary, 120, top, frameWidth - 240, frameHeight * 0.3);
        const double summaryBottom = bottom(vfgSummary);
        Move(vfgBrowse, 120, summaryBottom + 120, frameWidth - 240, frameHeight - summaryBottom - 240);
        Move(tzkGraph, 120, Top(vfgBrowse), Width(vfgBrowse), frameHeight - summaryBottom - 1200);
    } else {
        const double optionBottom = bottom(optBrowse[0]);
        Move(vfgBrowse, 120, top, frameWidth - 240, frameHeight - optionBottom - 240);
        Move(tzkGraph, 120, Top(vfgBrowse), Width(vfgBrowse), frameHeight - optionBottom - 1200);
    }
}

void frmIntermittence::placeGraphRows(double frameWidth)
{
    const double firstRow = bottom(tzkGraph) + 120;
    for (int k = 0; k < 6; ++k)
        MoveAfter(chkBrowse[k], frameWidth * (k + 1) / 7, firstRow, k > 0 ? chkBrowse[k - 1] : nullptr);
    const double secondRow = bottom(chkBrowse[0]);
    Move(lblTitle1, 120, secondRow);
    Move(cmbBrowse, right(lblTitle1) + 240, secondRow);
    MoveAfter(chkBrowse[6], frameWidth * 3 / 7, secondRow, cmbBrowse);
    MoveAfter(chkBrowse[7], frameWidth * 4 / 7, secondRow, chkBrowse[6]);
    MoveAfter(fraIr, frameWidth * 5 / 7, secondRow, chkBrowse[7]);
}

// Return at the table's right edge, Summary a gap to its left, Export and Print touching it.
void frmIntermittence::placeCommands()
{
    const double buttonWidth = 0.12 * Width(vfgBrowse);
    const double buttonHeight = Height(chkEvent);
    Move(cmdBrowse[4], right(vfgBrowse) - buttonWidth, 240, buttonWidth, buttonHeight);
    Move(cmdBrowse[3], Left(cmdBrowse[4]) - buttonWidth - 240, 240, buttonWidth, buttonHeight);
    Move(cmdBrowse[2], Left(cmdBrowse[3]) - buttonWidth, 240, buttonWidth, buttonHeight);
    Move(cmdBrowse[0], Left(cmdBrowse[2]) - buttonWidth, 240, buttonWidth, buttonHeight);
}

void frmIntermittence::setColumnWidths()
{
    const auto widths = tableColumns().find(vfgBrowse->Cols());
    if (widths != tableColumns().end()) {
        const double width = Width(vfgBrowse);
        for (int col = 0; col < int(widths->second.size()); ++col)
            gridcolumns::setColumnWidth(*vfgBrowse, col, width * widths->second[std::size_t(col)]);
    }
    if (!vfgSummary->isHidden())
        gridcolumns::setColumnsKeepLast(*vfgSummary, 0.26, 0.74);
}
