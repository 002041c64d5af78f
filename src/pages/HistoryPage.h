#pragma once

#include "pages/MenuPage.h"

#include <array>

class FlexGrid;
class OptionChoice;
class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;

// The Calibration History page fraMenu(4), a frame without border: the latest calibration of
// each instrument above the latest bump test of each instrument. A right click on a list asks for
// its pop-up menu (the grid's customContextMenuRequested); the current row of the calibration list
// shows as a selected row.
class HistoryPage : public MenuPage
{
    Q_OBJECT

public:
    explicit HistoryPage(QWidget *parent = nullptr);

    QGroupBox *fraMenu41 = nullptr;
    std::array<QRadioButton *, 3> optHistory{}; // time limit, calibration date, full
    OptionChoice *historyChoice = nullptr;      // optHistory, one choice of its own
    QPushButton *cmdLastCal = nullptr;
    FlexGrid *vfgHistory = nullptr;
    QMenu *mnuHistDels = nullptr; // pop-up menu of vfgHistory
    QAction *mnuHistDel = nullptr;

    QGroupBox *fraMenu42 = nullptr;
    std::array<QRadioButton *, 3> optBumpHistory{};
    OptionChoice *bumpHistoryChoice = nullptr;
    QPushButton *cmdLastBump = nullptr;
    FlexGrid *vfgBumpHistory = nullptr;
    QMenu *mnuBumpHistDels = nullptr;
    QAction *mnuBumpHistDel = nullptr;
};
