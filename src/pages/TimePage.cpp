/*
 * Builds the controls of the page in the constructor: the serial list, the framed check boxes, the
 * export button and the grid. The check boxes come from a table and are made with Frame1 as their
 * parent, so their positions count from the frame and not from the page.
 */
#include "pages/TimePage.h"

#include "platform/FlexGrid.h"
#include "platform/PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

using pagecontrols::make;
using pagecontrols::makeGrid;

namespace {

// The column check boxes in their frame: index, left, top, width, caption.
struct ItemBox
{
    int index;
    int left;
    int top;
    int width;
    const char *caption;
};

// The index, not the place in the table, picks the slot in chkItem: the eighth entry, Setting,
// goes to slot 0. The indexes 0 to 8 occur once each and fill all nine slots; a larger one would
// write past the array.
constexpr ItemBox kItemBoxes[] = {
    {1, 240, 240, 1575, "Power Event"},  {2, 1800, 240, 1575, "Trouble Event"}, {3, 3360, 240, 1575, "Interval Trend"},
    {4, 4920, 240, 1335, "Alarm Event"}, {5, 240, 720, 1575, "Alarm Trend"},    {6, 1800, 720, 1455, "Calibration"},
    {7, 3360, 720, 1575, "Bump Test"},   {0, 4905, 705, 1375, "Setting"},       {8, 6360, 705, 1005, "Snap"},
};

} // namespace

TimePage::TimePage(QWidget *parent) : MenuPage(6, QStringLiteral("Time"), parent)
{
    cmbSerial = make<QComboBox>(this, QStringLiteral("cmbSerial"), 360, 360, 3135, 345);
    Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), 3750, 0, 7590, 1095);
    for (const ItemBox &box : kItemBoxes) {
        QCheckBox *check =
            make<QCheckBox>(Frame1, QStringLiteral("chkItem"), box.index, box.left, box.top, box.width, 255);
        check->setText(QString::fromLatin1(box.caption));
        check->setChecked(true);
        chkItem[box.index] = check;
    }
    cmdSave = make<QPushButton>(this, QStringLiteral("cmdSave"), 360, 720, 975, 375);
    cmdSave->setText(QStringLiteral("Export"));
    vfgTimeSummary = makeGrid(this, QStringLiteral("vfgTimeSummary"), 120, 1200, 10000, 5000);
}
