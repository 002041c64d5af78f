#pragma once

#include "pages/MenuPage.h"

#include <array>

class FlexGrid;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The Calibration History page fraMenu(4), a frame without border: the latest calibration of
// each instrument above the latest bump test of each instrument.
class HistoryPage : public MenuPage
{
    Q_OBJECT

public:
    explicit HistoryPage(QWidget *parent = nullptr);

    QGroupBox *fraMenu41 = nullptr;
    std::array<QRadioButton *, 3> optHistory{}; // time limit, calibration date, full
    QPushButton *cmdLastCal = nullptr;
    FlexGrid *vfgHistory = nullptr;

    QGroupBox *fraMenu42 = nullptr;
    std::array<QRadioButton *, 3> optBumpHistory{};
    QPushButton *cmdLastBump = nullptr;
    FlexGrid *vfgBumpHistory = nullptr;
};
