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
    std::array<QGroupBox *, 4> fraDown{};
    // Lamps: serial port, connection, calibration unit, calibration gas.
    std::array<StatusLamp *, 4> shpStatus{};
    // lblStatus(0), (1), (8), (9): lamp captions; (2) to (4): identity captions; (5) to (7):
    // identity value boxes; (11): caption of the suffix box. There is no lblStatus(10).
    std::array<QLabel *, 12> lblStatus{};
    QLabel *lblTitle0 = nullptr; // lblTitle(0), title of the on-screen log
    QTextEdit *rtbLog = nullptr;
    QFrame *fraDown3Ceneter = nullptr;
    QFrame *picOptionToTavon = nullptr;
    QLineEdit *txtSuffix = nullptr;
    std::array<QCheckBox *, 3> chkAutoLoad{};
    std::array<QPushButton *, 5> cmdDown{};
    QPushButton *cmdInportDat = nullptr;

private:
    void buildStatusFrame();
    void buildIdentityFrame();
    void buildAutomaticModeFrame();
    void buildCommandFrame();
};
