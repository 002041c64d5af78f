#pragma once

#include <QDialog>
#include <QtGlobal>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The dialog that offers the alternative gases of one gas channel (Globals::ChgGasList) as
// option buttons and reports which one the user chose and whether it was confirmed with OK. Its
// border is fixed: it asks the window manager for no button in its title bar and keeps its size.
class frmGasSel : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kOptionCount = 8;

    explicit frmGasSel(QWidget *parent = nullptr);

    // True (-1) after OK, False (0) after Cancel or before either.
    qint16 Flags() const { return m_flags; }
    void setFlags(qint16 flags) { m_flags = flags; }
    // The option button selected last, 0 to 7; -1 when none was.
    qint16 SelNum() const { return m_selNum; }
    void setSelNum(qint16 selNum) { m_selNum = selNum; }
    // The gas channel offered, 0 to 4. Setting it refills the options; a channel outside the
    // table throws Failure OutOfRange and changes nothing.
    qint16 GasNo() const { return m_gasNo; }
    void setGasNo(qint16 gasNo);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Load();
    void FillGasList();
    void ArrangeControls();
    void cmdGasSel_Click(int index);

    QGroupBox *fraGasSel;
    std::array<QRadioButton *, kOptionCount> optGasList{};
    std::array<QPushButton *, 2> cmdGasSel{};
    qint16 m_flags = 0;
    qint16 m_selNum = -1;
    qint16 m_gasNo = 0;
    int m_columns = 0;
    int m_rows = 1;
    bool m_arranging = false;
};
