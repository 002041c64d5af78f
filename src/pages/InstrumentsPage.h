#pragma once

#include "pages/MenuPage.h"

#include <array>

class FlexGrid;
class QFrame;
class QGroupBox;
class QLabel;

// The Instruments page fraMenu(1): one instrument's identity, its latest calibration and bump
// test per gas, and its warning and alarm points.
class InstrumentsPage : public MenuPage
{
    Q_OBJECT

public:
    explicit InstrumentsPage(QWidget *parent = nullptr);

    QGroupBox *fraInst = nullptr;
    QFrame *fraInstCeneter = nullptr;
    // Captions (0), (1), (2), (6), (8) over the value boxes (3), (4), (5), (7), (9).
    enum Label : int {
        SerialNoCaption = 0,
        StationIdCaption = 1,
        UserIdCaption = 2,
        SerialNoBox = 3,
        StationIdBox = 4,
        UserIdBox = 5,
        RomNumberCaption = 6,
        RomNumberBox = 7,
        SumCaption = 8,
        SumBox = 9,
    };
    std::array<QLabel *, 10> lblInst{};
    FlexGrid *vfgInst = nullptr;
    FlexGrid *vfgBump = nullptr;
    FlexGrid *vfgInstSensor = nullptr;
};
