#pragma once

#include "pages/MenuPage.h"

#include <array>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

// The Time page fraMenu(6): every stored event of one instrument in time order.
class TimePage : public MenuPage
{
    Q_OBJECT

public:
    explicit TimePage(QWidget *parent = nullptr);

    QComboBox *cmbSerial = nullptr;
    QGroupBox *Frame1 = nullptr;
    // Setting, power, trouble, interval trend, alarm event, alarm trend, calibration, bump test, snap.
    std::array<QCheckBox *, 9> chkItem{};
    QPushButton *cmdSave = nullptr;
    FlexGrid *vfgTimeSummary = nullptr;
};
