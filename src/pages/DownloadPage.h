#pragma once

#include "pages/MenuPage.h"

#include <array>

class QCheckBox;
class QColor;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class StatusLamp;

// The download page fraMenu(0): status lamps, the on-screen log, the connected instrument's
// identity, the automatic-mode options and the download commands.
class DownloadPage : public MenuPage
{
    Q_OBJECT

public:
    explicit DownloadPage(QWidget *parent = nullptr);

    // One coloured line at the end of the on-screen log (the status box rtbLog), which follows it.
    void addStatusLine(const QString &text, const QColor &colour);

    // Where the design puts the value boxes of the identity, right of their captions (twips).
    static constexpr int kIdentityValueLeft = 2400;

    // fraDown(0) status, (1) automatic mode, (2) download commands, (3) instrument identity.
    enum Frame : int { StatusFrame = 0, AutoModeFrame = 1, CommandFrame = 2, IdentityFrame = 3 };
    std::array<QGroupBox *, 4> fraDown{};
    // Lamps: serial port, connection, calibration unit, calibration gas.
    enum Lamp : int { SerialPortLamp = 0, ConnectLamp = 1, CalUnitLamp = 2, CalGasLamp = 3 };
    std::array<StatusLamp *, 4> shpStatus{};
    // lblStatus(0), (1), (8), (9): lamp captions; (2) to (4): identity captions; (5) to (7):
    // identity value boxes; (11): caption of the suffix box. There is no lblStatus(10).
    enum StatusLabel : int {
        SerialPortCaption = 0,
        ConnectCaption = 1,
        SerialNoCaption = 2,
        StationIdCaption = 3,
        UserIdCaption = 4,
        SerialNoBox = 5,
        StationIdBox = 6,
        UserIdBox = 7,
        CalUnitCaption = 8,
        CalGasCaption = 9,
        SuffixCaption = 11,
    };
    std::array<QLabel *, 12> lblStatus{};
    QLabel *lblTitle0 = nullptr; // lblTitle(0), title of the on-screen log
    QTextEdit *rtbLog = nullptr;
    QFrame *fraDown3Ceneter = nullptr;
    QFrame *picOptionToTavon = nullptr;
    QLineEdit *txtSuffix = nullptr;
    // Automatic Download, Automatic Data Removal, Automatic Termination.
    enum AutoModeBox : int { AutoLoadBox = 0, AutoRemoveBox = 1, AutoTerminateBox = 2 };
    std::array<QCheckBox *, 3> chkAutoLoad{};
    // Complete Download, Instrument Information, Download Logger Data, Clear Logger Data, Power Off.
    enum Command : int {
        CompleteDownloadCommand = 0,
        InformationCommand = 1,
        LogDataCommand = 2,
        DataClearCommand = 3,
        PowerOffCommand = 4,
    };
    std::array<QPushButton *, 5> cmdDown{};
    QPushButton *cmdInportDat = nullptr;

private:
    void buildStatusFrame();
    void buildIdentityFrame();
    void buildAutomaticModeFrame();
    void buildCommandFrame();
};
