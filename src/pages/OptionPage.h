#pragma once

#include "pages/MenuPage.h"

#include <array>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Option page fraMenu(5): display options, the connected instrument's settings (or, while
// calibrating, the calibration frame) and the alarm settings per gas.
class OptionPage : public MenuPage
{
    Q_OBJECT

public:
    explicit OptionPage(QWidget *parent = nullptr);

    // Where the design puts the entries of the settings frame, right of their captions (twips).
    static constexpr int kEntryLeft = 2280;
    // The design of the display buttons in their frame: each at kDisplayButtonPitch under the one
    // before, in a frame of kDisplayFrameWidth x kDisplayFrameHeight (twips).
    static constexpr int kDisplayButtonWidth = 2052;
    static constexpr int kDisplayButtonHeight = 252;
    static constexpr int kDisplayButtonPitch = 360;
    static constexpr int kDisplayFrameWidth = 2055;
    static constexpr int kDisplayFrameHeight = 3135;

    // (0) font and colours, (1) instrument settings, (2) calibration (hidden at first).
    std::array<QGroupBox *, 3> fraOption{};
    QFrame *fraOptionCenter0 = nullptr;
    // Font, graph colours of channels 1 to 6 ((6) hidden), detail settings, memory dump.
    std::array<QPushButton *, 9> cmdOptionDisp{};

    QFrame *fraOptionCenter1 = nullptr;
    // Captions (0)-(4), (7)-(10), (12)-(14); value boxes (5) PC clock, (6) instrument clock,
    // (11) BLE program number.
    std::array<QLabel *, 15> lblOption{};
    // Serial number, station, user; the last two lie behind cmbStation and cmbUser.
    std::array<QLineEdit *, 3> txtOption{};
    QComboBox *cmbStation = nullptr;
    QComboBox *cmbUser = nullptr;
    QComboBox *cmbInterval = nullptr;
    QComboBox *cmbIntermittence = nullptr;
    QCheckBox *chkOverWrite = nullptr;
    QComboBox *cmbDateFormat = nullptr;
    QLabel *lblO4 = nullptr;
    QCheckBox *chkO4 = nullptr;
    std::array<QCheckBox *, 2> Check1{}; // automatic start after a bump test, after a calibration
    QLabel *lblXA = nullptr;
    QCheckBox *chkXA = nullptr;

    // Update, clock, calibration, default set (hidden).
    std::array<QPushButton *, 4> cmdOption{};

    FlexGrid *vfgCal = nullptr;
    std::array<QPushButton *, 3> cmdCal{}; // zero, span, exit calibration

    FlexGrid *vfgOption = nullptr;

private:
    void buildDisplayFrame();
    void buildSettingsFrame();
    void buildCalibrationFrame();
};
