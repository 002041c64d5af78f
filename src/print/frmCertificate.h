#pragma once

#include "print/CertificateSheet.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <array>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;
class QWidget;

// "Calibration Report": one calibration report before it is stored and printed. The user
// completes the seven texts, picks their alignment and leaves with Print (refused, with a message
// naming the block, while a text would not print whole) or Close. The window lays out its gas
// columns, scrolls its content when the screen is lower than the window, and tells how it was
// left through CertificatePrint().
class frmCertificate : public QDialog
{
    Q_OBJECT

public:
    // `workAreaHeight`: the height in pixels of the screen's work area, which the window must not
    // pass; below zero, the height of the work area of the screen the window opens on.
    explicit frmCertificate(QWidget *parent = nullptr, int workAreaHeight = -1);
    ~frmCertificate() override;

    // The widths in twips of gas columns 0 to 3 for the gas captions of the columns 0 to 4: a
    // quarter each of the room, one and a half for a "H2_CO-H2" or "CO_CO-H2" gas, half for an
    // empty column before a "CO_CO-H2" gas, and the fourth column the rest.
    static std::array<int, 4> GasColumnWidths(const std::array<QString, certificate::kGasColumns> &gases);

    // Shows the report: labels and texts; the fifth gas column is hidden.
    void Fill(const certificate::Sheet &sheet);
    void SetNumber(const QString &number);
    // The report as the window shows it now, with the texts as typed.
    certificate::Sheet Content() const;

    // -1 after Print, 0 after Close or any other way of leaving.
    qint16 CertificatePrint() const { return m_certificatePrint; }

    // What Print does before the window leaves: stores the report as the window shows it. A store
    // that fails tells why over this window and returns false: the window stays, texts as typed.
    using StoreStep = std::function<bool(const certificate::Sheet &)>;
    void setStoreStep(StoreStep store) { m_store = std::move(store); }

    // What the dialog seam's answer asks of the window: the texts to type (by text box name), an
    // option to choose ("optLeft" or "optCenter" true) and the button to press ("press":
    // "cmdPrint" or "cmdClose"). Returns CertificatePrint() afterwards: 0 also when the window
    // was not left (Print refused).
    qint16 Play(const QVariantMap &answer);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void build();
    void buildRows();
    void buildResultTable();
    void fitCaptions();
    static void fitToLabel(QLabel *label, const QFont &font);
    void arrangeScrolling();
    void arrangeGasColumns();
    void setAlignment(Qt::Alignment alignment);
    void cmdPrint_Click();
    void cmdClose_Click();
    QWidget *textBox(std::size_t text) const;
    QString textOf(std::size_t text) const;
    void setTextOf(std::size_t text, const QString &value);

    int m_workAreaHeight;
    qint16 m_certificatePrint = 0;
    StoreStep m_store;

    QWidget *pic1;
    QWidget *pic2;
    QScrollBar *VScroll1;
    QGroupBox *fraAlign;
    QRadioButton *optLeft;
    QRadioButton *optCenter;
    QPushButton *cmdPrint;
    QPushButton *cmdClose;
    std::array<QLabel *, 11> Label2{};
    std::array<QLabel *, 5> Label3{};
    std::array<QLabel *, 6> Label4{};
    QLabel *lblDate_val;
    QLabel *lblNumber_val;
    std::array<QLabel *, 5> detectorValues{}; // lblSerial_val ... lblUser_val
    std::array<QTextEdit *, certificate::kTexts - 1> multiLineTexts{};
    QLineEdit *txtEXEC;
    // The result table: row r (gas, range, concentration, before, after, result), column c.
    std::array<QFrame *, 6> rowCaptionPanels{};
    std::array<std::array<QFrame *, certificate::kGasColumns>, 6> cellPanels{};
    std::array<std::array<QLabel *, certificate::kGasColumns>, 6> cellLabels{};
};
