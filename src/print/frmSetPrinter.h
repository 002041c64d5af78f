#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// "Printer List": the modal choice of the printer for one print job, among the installed printers
// in the system's order, the program's current printer selected when the list holds it.
class frmSetPrinter : public QDialog
{
    Q_OBJECT

public:
    // Asks through the dialog seam (a printer list request carrying the names and the entry
    // selected first). Returns the chosen entry's index in `names`, or -1 when the user cancelled
    // or chose nothing.
    static int Choose(const QStringList &names, const QString &currentPrinter, QWidget *parent = nullptr);

    frmSetPrinter(const QStringList &names, int selected, QWidget *parent = nullptr);

    // The index chosen: the list's selection after OK, -1 after Cancel or any other close.
    int SelNo() const { return m_selNo; }

private:
    void cmdOk_Click();
    void cmdCan_Click();

    QLabel *lblTitle;
    QComboBox *cmbList;
    QPushButton *cmdOk;
    QPushButton *cmdCan;
    int m_selNo = -1;
};
