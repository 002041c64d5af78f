#pragma once

#include "pages/MenuPage.h"
#include "records/LogHeadQuery.h"

#include <QString>

#include <array>

class FlexGrid;
class QCheckBox;
class QAction;
class QFrame;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeWidget;

// The Log In/Out page fraMenu(2): the tree of stored logs with its grouping options, the list of
// the selected node's contents and the detail grid of the selected item.
class LogPage : public MenuPage
{
    Q_OBJECT

public:
    explicit LogPage(QWidget *parent = nullptr);

signals:
    // Mouse presses on the tree and the list (position in the viewport), and a double click
    // anywhere on the list, empty space included.
    void tvwLogMouseDown(Qt::MouseButton button, const QPoint &position);
    void lvwLogMouseDown(Qt::MouseButton button, const QPoint &position);
    void lvwLogDblClick();

public:
    QTreeWidget *tvwLog = nullptr;
    QGroupBox *fraLog = nullptr;
    QFrame *fraLogCenter = nullptr;
    std::array<QCheckBox *, 3> chkLog{}; // group by serial number, station, user
    QTreeWidget *lvwLog = nullptr;       // a list in report view
    FlexGrid *vfgLog = nullptr;
    QPushButton *cmdDetail = nullptr;
    QCheckBox *chkRawData = nullptr;
    QPushButton *cmdLogInst = nullptr;
    QMenu *mnuDeletes = nullptr;  // the pop-up menu of the tree and the list, one entry:
    QAction *mnuDelete = nullptr; // "Delete"; its Tag holds the key it acts on

    // What lvwLog's Tag holds: the filter of the folder of the last log listing.
    loghead::Filter ListedFilter;
    // The key of the tree node whose contents the list shows.
    QString ListedKey;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
