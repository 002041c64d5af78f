#pragma once

#include "pages/MenuPage.h"

#include <array>

class FlexGrid;
class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTreeWidget;

// The Log In/Out page fraMenu(2): the tree of stored logs with its grouping options, the list of
// the selected node's contents and the detail grid of the selected item.
class LogPage : public MenuPage
{
    Q_OBJECT

public:
    explicit LogPage(QWidget *parent = nullptr);

    QTreeWidget *tvwLog = nullptr;
    QGroupBox *fraLog = nullptr;
    QFrame *fraLogCenter = nullptr;
    std::array<QCheckBox *, 3> chkLog{}; // group by serial number, station, user
    QTreeWidget *lvwLog = nullptr;       // a list in report view
    FlexGrid *vfgLog = nullptr;
    QPushButton *cmdDetail = nullptr;
    QCheckBox *chkRawData = nullptr;
    QPushButton *cmdLogInst = nullptr;
};
