#pragma once

#include "core/ProgramPassword.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The modal window that guards the deletion of stored data with the program password, and
// through which the user changes it. The caller clears Globals::PasswordOk, runs the window and
// goes on only when PasswordOk is true afterwards. Its border is fixed: it asks the window manager
// for no minimise or maximise button and keeps the size of what it shows. The key of a password
// is derived beside the window, which keeps taking its events meanwhile; its buttons, Esc and the
// close box do nothing until the derivation has ended.
class frmPassword : public QDialog
{
    Q_OBJECT

public:
    // The window opens centred over `parent`, the window that asks for the password.
    explicit frmPassword(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Esc and the close box: closes the window, but while a key is derived.
    void reject() override;

private:
    // The steps of a password change, shown by the caption of cmdPass(1).
    enum class ChangeStep { Idle, CurrentPassword, NewPassword, Confirm };

    void Load();
    void ArrangeControls();
    void cmdPass_Click(int index);
    void Continue();
    void ChangePassword();
    void showStep(ChangeStep step);
    // The runner of a password key's derivation beside the window, which takes no button, Esc or
    // close while it runs.
    modMain::DerivationRunner derivationRunnerBesideWindow();

    QLabel *lblPass;
    QLineEdit *txtPass;
    std::array<QPushButton *, 2> cmdPass{};
    ChangeStep m_step = ChangeStep::Idle;
    QString m_newPassword;
    bool m_deriving = false; // a key is derived beside the window
};
