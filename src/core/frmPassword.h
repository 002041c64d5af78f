#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The modal window that guards the deletion of stored data with the program password, and
// through which the user changes it. The caller clears Globals::PasswordOk, runs the window and
// goes on only when PasswordOk is true afterwards.
class frmPassword : public QDialog
{
    Q_OBJECT

public:
    explicit frmPassword(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The steps of a password change, shown by the caption of cmdPass(1).
    enum class ChangeStep { Idle, CurrentPassword, NewPassword, Confirm };

    void Load();
    void ArrangeControls();
    void cmdPass_Click(int index);
    void Continue();
    void ChangePassword();
    void showStep(ChangeStep step);

    QLabel *lblPass;
    QLineEdit *txtPass;
    std::array<QPushButton *, 2> cmdPass{};
    ChangeStep m_step = ChangeStep::Idle;
    QString m_newPassword;
};
