#pragma once

#include "pages/MenuPage.h"
#include "records/LogHeadQuery.h"

#include <QString>
#include <QTreeWidget>

#include <array>

class FlexGrid;
class QCheckBox;
class QAction;
class QFrame;
class QGroupBox;
class QMenu;
class QPushButton;

// The tree and the list of the Log In/Out page. What the user chooses in them, with a left click
// on an item or from the keyboard (the arrows, Home, End, the page keys, a letter typed), is one
// choice, announced by `chosen`; the program's own selections are none.
class LogView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit LogView(QWidget *parent = nullptr);

signals:
    void chosen(QTreeWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The columns follow the list's width and font (a relayout at another display font).
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
};

// The Log In/Out page fraMenu(2): the tree of stored logs with its grouping options, the list of
// the selected node's contents and the detail grid of the selected item.
class LogPage : public MenuPage
{
    Q_OBJECT

public:
    explicit LogPage(QWidget *parent = nullptr);

    // A detail is written into a grid out of view and put on view whole: a fill that fails leaves
    // the grid on view as it was. The grid out of view, for the next fill (which resets it first).
    FlexGrid &detailOutOfView() { return *m_detailOutOfView; }
    // Puts the grid out of view on view in the place of vfgLog, which goes out of view.
    void showDetailFilled();

signals:
    // Mouse presses on the tree and the list (position in the viewport), and a double click
    // anywhere on the list, empty space included. A press of the right button is the page's own:
    // the tree and the list do not select for it, its command does.
    void tvwLogMouseDown(Qt::MouseButton button, const QPoint &position);
    void lvwLogMouseDown(Qt::MouseButton button, const QPoint &position);
    void lvwLogDblClick();

public:
    LogView *tvwLog = nullptr;
    QGroupBox *fraLog = nullptr;
    QFrame *fraLogCenter = nullptr;
    std::array<QCheckBox *, 3> chkLog{}; // group by serial number, station, user
    LogView *lvwLog = nullptr;           // a list in report view
    FlexGrid *vfgLog = nullptr;          // the detail grid on view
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

private:
    FlexGrid *m_detailOutOfView = nullptr;
};
