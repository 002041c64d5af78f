#include "core/frmPassword.h"

#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/BesideWindow.h"
#include "platform/ControlPlace.h"
#include "platform/ScreenRule.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// Sizes of the window in twips.
constexpr int kInnerWidth = 4500;
constexpr int kPromptHeight = 600;
constexpr int kTextHeight = 330;
constexpr int kButtonHeight = 450;
constexpr int kButtonGap = 60;
constexpr int kButtonTop = kPromptHeight + kTextHeight + kButtonGap;
constexpr int kButtonsBottom = kButtonTop + kButtonHeight;
// The window is this many times as high as the buttons' bottom.
constexpr double kHeightOverButtons = 1.4;
// The prompt's text stands in from the window's edges as far as the typed text stands in its box,
// whatever the script's glyphs bring of their own.
constexpr int kPromptMargin = 60;

// The prompt and caption texts of each step.
struct StepTexts
{
    int prompt;
    int caption;
};

} // namespace

frmPassword::frmPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblPass(new QLabel(this)), txtPass(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password"));
    lblPass->setObjectName(QStringLiteral("lblPass"));
    lblPass->setWordWrap(true);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    for (int i = 0; i < int(cmdPass.size()); ++i) {
        cmdPass[i] = new QPushButton(this);
        cmdPass[i]->setObjectName(QStringLiteral("cmdPass_%1").arg(i));
        cmdPass[i]->setAutoDefault(false);
        connect(cmdPass[i], &QPushButton::clicked, this, [this, i] { cmdPass_Click(i); });
    }
    cmdPass[0]->setDefault(true);
    Load();
}

void frmPassword::Load()
{
    // The window is laid out for the display font it takes before it shows: its border is fixed at
    // the size of what it shows, its height 1.4 times the buttons' bottom. Shown, it stands centred
    // over the window that asks for it (on the screen without one), within the screen.
    modMain::ApplyDisplayFont(*this);
    place::SetFixedInsideWithinScreen(
        this, QSize(place::ToPixelsX(this, kInnerWidth), place::ToPixelsY(this, kHeightOverButtons * kButtonsBottom)));
    ArrangeControls();
    cmdPass[0]->setText(modMain::LoadText(textid::ContinueCaption));
    showStep(ChangeStep::Idle);
    txtPass->clear();
}

void frmPassword::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

void frmPassword::ArrangeControls()
{
    const int margin = place::ToPixelsX(this, kPromptMargin);
    lblPass->setContentsMargins(margin, 0, margin, 0);
    const int inner = place::Width(this);
    place::Move(lblPass, 0, 0, inner, kPromptHeight);
    place::Move(txtPass, 0, kPromptHeight, inner, kTextHeight);
    place::Move(cmdPass[0], 0, kButtonTop, inner / 2 - kButtonGap, kButtonHeight);
    place::Move(cmdPass[1], inner / 2, kButtonTop, inner / 2, kButtonHeight);
}

void frmPassword::reject()
{
    if (!m_deriving)
        QDialog::reject();
}

void frmPassword::cmdPass_Click(int index)
{
    if (m_deriving)
        return;
    if (index == 0)
        Continue();
    else
        ChangePassword();
}

void frmPassword::Continue()
{
    const QString typed = txtPass->text();
    if (typed.isEmpty()) {
        reject();
        return;
    }
    if (modMain::CheckProgramPassword(typed, derivationRunnerBesideWindow())) {
        Globals::PasswordOk = true;
        accept();
        return;
    }
    dialogs::messageBox(modMain::LoadText(textid::IncorrectPassword), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        modMain::LoadText(textid::PasswordTitle), this);
}

void frmPassword::ChangePassword()
{
    const QString typed = txtPass->text();
    switch (m_step) {
    case ChangeStep::Idle: showStep(ChangeStep::CurrentPassword); break;
    case ChangeStep::CurrentPassword:
        if (typed.isEmpty() || !modMain::CheckProgramPassword(typed, derivationRunnerBesideWindow()))
            return;
        showStep(ChangeStep::NewPassword);
        break;
    case ChangeStep::NewPassword:
        if (typed.isEmpty())
            return;
        m_newPassword = typed;
        showStep(ChangeStep::Confirm);
        break;
    case ChangeStep::Confirm:
        if (!m_newPassword.isEmpty() && m_newPassword.toUpper() == typed.toUpper()) {
            dialogs::messageBox(modMain::LoadText(textid::PasswordChanged), dialogs::Buttons::Ok,
                                dialogs::Icon::Information, modMain::LoadText(textid::ChangePasswordTitle), this);
            modMain::SetProgramPassword(typed, derivationRunnerBesideWindow());
        } else {
            dialogs::messageBox(modMain::LoadText(textid::PasswordNotChanged), dialogs::Buttons::Ok,
                                dialogs::Icon::Critical, modMain::LoadText(textid::ChangePasswordTitle), this);
            txtPass->clear();
        }
        m_newPassword.clear();
        // After a change the new password stays in the box, so that "Continue" accepts it.
        showStep(ChangeStep::Idle);
        return;
    }
    txtPass->setFocus();
}

modMain::DerivationRunner frmPassword::derivationRunnerBesideWindow()
{
    return [this](const std::function<void()> &derivation) {
        // Beside the window: the derivation touches the password and its key alone, and the window
        // takes none of its own input until it has ended.
        const QScopedValueRollback deriving(m_deriving, true);
        besidewindow::Run(derivation);
    };
}

void frmPassword::showStep(ChangeStep step)
{
    static const std::array<StepTexts, 4> texts{{
        {textid::InputPassword, textid::ChangePasswordCaption},             // Idle
        {textid::InputCurrentPassword, textid::CurrentPasswordCaption},     // CurrentPassword
        {textid::InputNewPassword, textid::NewPasswordCaption},             // NewPassword
        {textid::InputNewPasswordAgain, textid::ConfirmNewPasswordCaption}, // Confirm
    }};
    const StepTexts &shown = texts[std::size_t(step)];
    m_step = step;
    lblPass->setText(modMain::LoadText(shown.prompt));
    cmdPass[1]->setText(modMain::LoadText(shown.caption));
    // Every step of a change starts with an empty box; going back to the start keeps the text.
    if (step != ChangeStep::Idle)
        txtPass->clear();
}
