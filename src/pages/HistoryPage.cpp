/*
 * Builds the controls of a page with two lists of the same make, one above the other. A shared
 * helper creates each list's frame, options, print button, grid and pop-up menu. The constructor
 * then copies the resulting pointers into the page's public members, through which other code
 * reaches them. No data is loaded and no signal is connected here.
 */
#include "pages/HistoryPage.h"

#include "platform/FlexGrid.h"
#include "platform/OptionChoice.h"
#include "platform/PageControls.h"

#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using pagecontrols::make;
using pagecontrols::makeGrid;

namespace {

// One list of the page: its frame with three view options, a print button and the grid.
struct ListControls
{
    QGroupBox *frame;
    std::array<QRadioButton *, 3> options;
    QPushButton *print;
    FlexGrid *grid;
    QMenu *menu;
    QAction *deleteEntry;
};

// Creates one complete list at height `top`. The grid, the options and the print button are
// children of the frame, so their positions count from its corner, while the frame itself is
// placed on the page.
ListControls buildList(QWidget *page, const QString &frameName, int top, const QString &title,
                       const QString &optionName, const std::array<const char *, 3> &optionCaptions,
                       const QString &printName, const QString &gridName, const QString &menuName,
                       const QString &entryName)
{
    ListControls list{};
    list.frame = make<QGroupBox>(page, frameName, 0, top, 8175, 2895);
    list.frame->setTitle(title);
    const int widths[] = {1692, 1692, 1572};
    int left = 60;
    for (int k = 0; k < 3; ++k) {
        // The three buttons share one object name and differ in the index k.
        list.options[k] = make<QRadioButton>(list.frame, optionName, k, left, 240, widths[k], 252);
        list.options[k]->setText(QString::fromLatin1(optionCaptions[k]));
        // Each option starts 120 units after the end of the one before: the left edges are 60,
        // 1872 and 3684.
        left += widths[k] + 120;
    }
    list.print = make<QPushButton>(list.frame, printName, 7143, 240, 972, 252);
    list.print->setText(QStringLiteral("Print"));
    list.grid = makeGrid(list.frame, gridName, 60, 552, 7215, 1695);
    list.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    list.menu = pagecontrols::makeMenu(page, menuName);
    // The menu owns the action it creates, so the pointer is good only as long as the menu exists.
    list.deleteEntry = list.menu->addAction(QStringLiteral("Delete"));
    list.deleteEntry->setObjectName(entryName);
    return list;
}

} // namespace

HistoryPage::HistoryPage(QWidget *parent) : MenuPage(4, QStringLiteral("Last Calibration"), parent)
{
    setBorderless(true);
    const ListControls calibration = buildList(
        this, QStringLiteral("fraMenu41"), 120, QStringLiteral("Last Calibration"), QStringLiteral("optHistory"),
        {"Time Limit", "Calibration Date", "Full Option"}, QStringLiteral("cmdLastCal"), QStringLiteral("vfgHistory"),
        QStringLiteral("mnuHistDels"), QStringLiteral("mnuHistDel"));
    fraMenu41 = calibration.frame;
    optHistory = calibration.options;
    // Takes the button pointers by value, so the options must be assigned first. Each list gets a
    // choice object of its own, which keeps the two selections independent.
    historyChoice = new OptionChoice(this, {optHistory[0], optHistory[1], optHistory[2]});
    cmdLastCal = calibration.print;
    vfgHistory = calibration.grid;
    // Set for the calibration list only; the bump test list keeps the selection behaviour that
    // makeGrid gave it.
    vfgHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    mnuHistDels = calibration.menu;
    mnuHistDel = calibration.deleteEntry;

    // The first frame ends at 120 + 2895 = 3015, so a top of 3135 leaves a gap of 120 units
    // between the lists.
    const ListControls bump = buildList(
        this, QStringLiteral("fraMenu42"), 3135, QStringLiteral("Last Bump Test"), QStringLiteral("optBumpHistory"),
        {"Time Limit", "Bump Test Date", "Full Option"}, QStringLiteral("cmdLastBump"),
        QStringLiteral("vfgBumpHistory"), QStringLiteral("mnuBumpHistDels"), QStringLiteral("mnuBumpHistDel"));
    fraMenu42 = bump.frame;
    optBumpHistory = bump.options;
    bumpHistoryChoice = new OptionChoice(this, {optBumpHistory[0], optBumpHistory[1], optBumpHistory[2]});
    cmdLastBump = bump.print;
    vfgBumpHistory = bump.grid;
    mnuBumpHistDels = bump.menu;
    mnuBumpHistDel = bump.deleteEntry;
}
