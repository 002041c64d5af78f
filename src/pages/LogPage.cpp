#include "pages/LogPage.h"

#include "platform/FlexGrid.h"
#include "platform/PageControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

using pagecontrols::make;
using pagecontrols::makeGrid;

LogPage::LogPage(QWidget *parent) : MenuPage(2, QStringLiteral("Data"), parent)
{
    tvwLog = make<QTreeWidget>(this, QStringLiteral("tvwLog"), 120, 240, 3000, 4000);
    tvwLog->setHeaderHidden(true);
    tvwLog->setRootIsDecorated(true);

    fraLog = make<QGroupBox>(this, QStringLiteral("fraLog"), 120, 4240, 3000, 1300);
    fraLogCenter = make<QFrame>(fraLog, QStringLiteral("fraLogCenter"), 172, 162, 2655, 975);
    const char *captions[] = {"Serial No.", "Station ID", "User ID"};
    for (int k = 0; k < 3; ++k) {
        chkLog[k] = make<QCheckBox>(fraLogCenter, QStringLiteral("chkLog"), k, 0, 300 * k, 2655, 255);
        chkLog[k]->setText(QString::fromLatin1(captions[k]));
    }

    lvwLog = make<QTreeWidget>(this, QStringLiteral("lvwLog"), 3240, 240, 5000, 2300);
    lvwLog->setColumnCount(0);
    lvwLog->setRootIsDecorated(false);
    lvwLog->setUniformRowHeights(true);
    lvwLog->setAllColumnsShowFocus(true);
    lvwLog->header()->setSectionsClickable(true);

    vfgLog = makeGrid(this, QStringLiteral("vfgLog"), 3240, 2660, 5000, 2300);

    cmdDetail = make<QPushButton>(this, QStringLiteral("cmdDetail"), 4500, 5200, 2400, 372);
    cmdDetail->setText(QStringLiteral("Detail"));
    cmdDetail->setEnabled(false);
    chkRawData = make<QCheckBox>(this, QStringLiteral("chkRawData"), 7000, 5200, 1215, 465);
    chkRawData->setText(QStringLiteral("Export Raw Data"));
    cmdLogInst = make<QPushButton>(this, QStringLiteral("cmdLogInst"), 5160, 4800, 1932, 372);
    cmdLogInst->setText(QStringLiteral("Instrument"));
    cmdLogInst->hide();

    mnuDeletes = new QMenu(this);
    mnuDeletes->setObjectName(QStringLiteral("mnuDeletes"));
    mnuDelete = mnuDeletes->addAction(QStringLiteral("Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));

    tvwLog->viewport()->installEventFilter(this);
    lvwLog->viewport()->installEventFilter(this);
}

bool LogPage::eventFilter(QObject *watched, QEvent *event)
{
    const bool onTree = watched == tvwLog->viewport();
    const bool onList = watched == lvwLog->viewport();
    if ((onTree || onList) && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (onTree)
            emit tvwLogMouseDown(press->button(), press->position().toPoint());
        else
            emit lvwLogMouseDown(press->button(), press->position().toPoint());
    } else if (onList && event->type() == QEvent::MouseButtonDblClick) {
        emit lvwLogDblClick();
    }
    return MenuPage::eventFilter(watched, event);
}
