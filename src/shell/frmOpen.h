#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class LockedFile;
class QFrame;
class QLabel;
class frmMain;

// The splash window, the program's first window: it refuses a second copy, shows the product
// name and part number, reads the command-line switches and, after five ticks of its 500 ms
// timer, hands over to the main window.
class frmOpen : public QWidget
{
    Q_OBJECT

public:
    // The file whose lock marks a running copy on this computer, for every user.
    static QString defaultInstanceLockPath();

    struct Options
    {
        QString instanceLockPath = defaultInstanceLockPath();
        QStringList arguments;   // the command line without the program's name
        int handOverTicks = 5;   // timer ticks before the main window is shown
    };

    // `instance` holds the lock of the running copy after Load(), for the whole run.
    frmOpen(LockedFile &instance, Options options);
    ~frmOpen() override;

    // False when another copy runs on this computer: the user has been told (text 99) and the
    // program must end without touching any file. Otherwise shows the window and reads the
    // command-line switches.
    bool Load();
    // Waits for the ticks, then creates, loads and shows the main window and closes this one.
    // Nothing when the main window's load ends the program.
    std::unique_ptr<frmMain> Activate();

    qint16 Ticks() const { return m_ticks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void ArrangeControls();
    void fraOpen_DblClick();

    LockedFile &m_instance;
    Options m_options;
    QTimer tmrTimer;
    qint16 m_ticks = 0;
    QFrame *fraOpen;
    QLabel *lblTitle;
    QLabel *lblTM;
    std::array<QLabel *, 2> lblBorder{};
    QLabel *lblPCs;
    QLabel *lblVersion;
    QLabel *lblCopyright;
    QLabel *lblCompany;
    QLabel *imgProduct;
};
