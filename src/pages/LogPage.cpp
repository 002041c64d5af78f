/*
 * Builds the Data page: the folder tree with its check boxes, the log list, the detail grid, and
 * the buttons and delete menu. LogView, used for tree and list alike, turns mouse clicks and key
 * moves into one signal, chosen. The page itself watches the mouse presses of both views through
 * an event filter and passes them on as its own signals. Two detail grids share one place, so that
 * the hidden one can be filled and then swapped in by showDetailFilled.
 */
#include "pages/LogPage.h"

#include "logviews/LogList.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

using pagecontrols::make;
using pagecontrols::makeGrid;

namespace {

const QString kDetailName = QStringLiteral("vfgLog");
const QString kDetailOutOfViewName = QStringLiteral("vfgLogOutOfView");

} // namespace

LogView::LogView(QWidget *parent) : QTreeWidget(parent)
{
    // The view emits a click for the left button only.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { emit chosen(item); });
}

void LogView::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    loglist::FitColumns(*this);
}

void LogView::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    // A new font changes the room the texts need, so the columns are fitted again as after a
    // resize.
    if (event->type() == QEvent::FontChange)
        loglist::FitColumns(*this);
}

void LogView::keyPressEvent(QKeyEvent *event)
{
    // The old item is only compared as a pointer. A key that leaves the current item the same,
    // such as an arrow key at the end of the list, emits nothing.
    const QTreeWidgetItem *was = currentItem();
    QTreeWidget::keyPressEvent(event);
    // A key that only moves the focus (Ctrl with an arrow) leaves the highlight where it was.
    QTreeWidgetItem *now = currentItem();
    if (now && now != was && now->isSelected())
        emit chosen(now);
}

LogPage::LogPage(QWidget *parent) : MenuPage(2, QStringLiteral("Data"), parent)
{
    tvwLog = make<LogView>(this, QStringLiteral("tvwLog"), 120, 240, 3000, 4000);
    tvwLog->setHeaderHidden(true);
    tvwLog->setRootIsDecorated(true);

    fraLog = make<QGroupBox>(this, QStringLiteral("fraLog"), 120, 4240, 3000, 1300);
    fraLogCenter = make<QFrame>(fraLog, QStringLiteral("fraLogCenter"), 172, 162, 2655, 975);
    const char *captions[] = {"Serial No.", "Station ID", "User ID"};
    for (int k = 0; k < 3; ++k) {
        chkLog[k] = make<QCheckBox>(fraLogCenter, QStringLiteral("chkLog"), k, 0, 300 * k, 2655, 255);
        chkLog[k]->setText(QString::fromLatin1(captions[k]));
    }

    lvwLog = make<LogView>(this, QStringLiteral("lvwLog"), 3240, 240, 5000, 2300);
    lvwLog->setColumnCount(0);
    lvwLog->setRootIsDecorated(false);
    lvwLog->setUniformRowHeights(true);
    lvwLog->setAllColumnsShowFocus(true);
    lvwLog->header()->setSectionsClickable(true);

    vfgLog = makeGrid(this, kDetailName, 3240, 2660, 5000, 2300);
    // Lies exactly where vfgLog lies and stays hidden until showDetailFilled exchanges the two.
    m_detailOutOfView = makeGrid(this, kDetailOutOfViewName, 3240, 2660, 5000, 2300);
    m_detailOutOfView->hide();

    cmdDetail = make<QPushButton>(this, QStringLiteral("cmdDetail"), 4500, 5200, 2400, 372);
    cmdDetail->setText(QStringLiteral("Detail"));
    cmdDetail->setEnabled(false);
    chkRawData = make<QCheckBox>(this, QStringLiteral("chkRawData"), 7000, 5200, 1215, 465);
    chkRawData->setText(QStringLiteral("Export Raw Data"));
    cmdLogInst = make<QPushButton>(this, QStringLiteral("cmdLogInst"), 5160, 4800, 1932, 372);
    cmdLogInst->setText(QStringLiteral("Instrument"));
    cmdLogInst->hide();

    mnuDeletes = pagecontrols::makeMenu(this, QStringLiteral("mnuDeletes"));
    mnuDelete = mnuDeletes->addAction(QStringLiteral("Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));

    // Qt delivers mouse events of a scrolling view to its viewport, so the filter has to sit there
    // and not on the view.
    tvwLog->viewport()->installEventFilter(this);
    lvwLog->viewport()->installEventFilter(this);
}

void LogPage::showDetailFilled()
{
    // After the swap vfgLog points to the other grid, so a pointer to the grid taken before this
    // call refers to the hidden one. The object names move along, and a search for "vfgLog" finds
    // the grid on show.
    FlexGrid *filled = m_detailOutOfView;
    FlexGrid *shown = vfgLog;
    // Asked before hiding, because a hidden widget loses the focus.
    const bool hadFocus = shown->hasFocus();
    filled->setGeometry(shown->geometry());
    // isHidden tells whether the grid itself was hidden, so the new grid is not hidden just
    // because the page is off screen.
    filled->setVisible(!shown->isHidden());
    shown->hide();
    filled->setObjectName(kDetailName);
    shown->setObjectName(kDetailOutOfViewName);
    vfgLog = filled;
    m_detailOutOfView = shown;
    if (hadFocus)
        filled->setFocus();
}

bool LogPage::eventFilter(QObject *watched, QEvent *event)
{
    const bool onTree = watched == tvwLog->viewport();
    const bool onList = watched == lvwLog->viewport();
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (!(onTree || onList) || !(press || doubleClick))
        return MenuPage::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool right = mouse->button() == Qt::RightButton;
    // The second press of a double click of the right button is a press as the first was.
    if (press || right) {
        if (onTree)
            emit tvwLogMouseDown(mouse->button(), mouse->position().toPoint());
        else
            emit lvwLogMouseDown(mouse->button(), mouse->position().toPoint());
    }
    // The second press of a left double click arrives as a double-click event, so it emits this
    // signal and no further mouse-down signal.
    if (onList && doubleClick && !right)
        emit lvwLogDblClick();
    // Returning true keeps right-button presses from the view, so they neither move the selection
    // nor emit chosen. Other buttons go on to the view as usual.
    return right || MenuPage::eventFilter(watched, event);
}
