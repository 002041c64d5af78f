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
    enum Frame : int { DisplayFrame = 0, SettingsFrame = 1, CalibrationFrame = 2 };
    std::array<QGroupBox *, 3> fraOption{};
    QFrame *fraOptionCenter0 = nullptr;
    // Font, graph colours of channels 1 to 6 ((6) hidden), detail settings, memory dump.
    enum DisplayButton : int {
        FontButton = 0,
        FirstColourButton = 1, // channel 1's, gas 0's; the others follow
        HiddenColourButton = 6,
        DetailSettingsButton = 7,
        MemoryDumpButton = 8,
    };
    std::array<QPushButton *, 9> cmdOptionDisp{};

    QFrame *fraOptionCenter1 = nullptr;
    // Captions (0)-(4), (7)-(10), (12)-(14); value boxes (5) PC clock, (6) instrument clock,
    // (11) BLE program number.
    enum Label : int {
        SerialNoCaption = 0,
        StationIdCaption = 1,
        UserIdCaption = 2,
        PcClockCaption = 3,
        InstrumentClockCaption = 4,
        PcClock = 5,
        InstrumentClock = 6,
        IntervalCaption = 7,
        IntermittenceCaption = 8,
        OverwriteCaption = 9,
        DateFormatCaption = 10,
        BleProgramNo = 11,
        BleProgramNoCaption = 12,
        BumpTestStartCaption = 13,
        CalibrationStartCaption = 14,
    };
    std::array<QLabel *, 15> lblOption{};
    // Serial number, station, user; the last two lie behind cmbStation and cmbUser.
    enum SettingBox : int { SerialNoBox = 0, StationIdBox = 1, UserIdBox = 2 };
    std::array<QLineEdit *, 3> txtOption{};
    QComboBox *cmbStation = nullptr;
    QComboBox *cmbUser = nullptr;
    QComboBox *cmbInterval = nullptr;
    QComboBox *cmbIntermittence = nullptr;
    QCheckBox *chkOverWrite = nullptr;
    QComboBox *cmbDateFormat = nullptr;
    QLabel *lblO4 = nullptr;
    QCheckBox *chkO4 = nullptr;
    // Automatic start after a bump test, after a calibration.
    enum StartBox : int { BumpTestStartBox = 0, CalibrationStartBox = 1 };
    std::array<QCheckBox *, 2> Check1{};
    QLabel *lblXA = nullptr;
    QCheckBox *chkXA = nullptr;

    // Update, clock, calibration, default set (hidden).
    enum Command : int { UpdateCommand = 0, DateTimeCommand = 1, CalibrationCommand = 2, DefaultSetCommand = 3 };
    std::array<QPushButton *, 4> cmdOption{};

    FlexGrid *vfgCal = nullptr;
    enum CalibrationButton : int { ZeroButton = 0, SpanButton = 1, ExitCalibrationButton = 2 };
    std::array<QPushButton *, 3> cmdCal{};

    FlexGrid *vfgOption = nullptr;

private:
    void buildDisplayFrame();
    void buildSettingsFrame();
    void buildCalibrationFrame();
};
