// The main window's side of Exit: what Exit's life (shell/ExitCommand.h) is given of the window.

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/uclKvif.h"
#include "pages/frmUpload.h"
#include "platform/DialogMemory.h"
#include "platform/dialogs.h"
#include "shell/frmMain.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QPushButton>

// Answers Exit's questions from the window's state and carries out its steps on the window. It
// holds a plain reference, so the window has to outlive it.
class frmMain::ExitWindow final : public ExitCommand::Window
{
public:
    explicit ExitWindow(frmMain &window) : m_window(window) {}

    CommandGate &gate() override { return m_window.Gate; }
    bool exitRefused() const override
    {
        // Either condition is enough to refuse: a running operation, or an Exit button that is
        // disabled at the moment.
        return m_window.OperationRunning() || !m_window.cmdInst[ExitButton]->isEnabled();
    }
    void tellOperationRunning() override { m_window.tellOperationRunning(); }
    bool askEnd() override
    {
        // Any answer but Yes, a dismissed box included, counts as a no.
        return dialogs::messageBox(modMain::LoadText(textid::EndQuestion), dialogs::Buttons::YesNo,
                                   dialogs::Icon::Question, m_window.uclKV5750->ModelName(), &m_window)
               == dialogs::Yes;
    }
    void stopLink() override { m_window.m_supervision->stop(); }
    void writeSettingsAndUnlock() override
    {
        // The timer stops before anything is written, and the lock is given up last, so both
        // writes happen while it is still held. A failed write of the dialog memory does not keep
        // the lock from being released.
        m_window.uclKV5750->setTimerEnabled(false);
        m_window.SaveSettingsNow();
        // What the dialogs remember is no setting of the user's: a failure to keep it is only noted.
        if (QString error; !dialogmemory::Write(&error))
            qWarning().noquote() << QStringLiteral("What the dialogs remember could not be kept in %1: %2")
                                        .arg(QDir::toNativeSeparators(dialogmemory::File()), error);
        m_window.m_lock.removeAndUnlock();
    }
    bool cancelOffered() const override { return m_window.cancelOffered(); }
    void cancelOperation() override { m_window.Progress->window()->cancelOperation(); }
    // close() sends a close event, so ExitCommand is entered again through frmMain::closeEvent
    // during this call.
    void closeWindow() override { m_window.close(); }

private:
    frmMain &m_window;
};

void frmMain::createExitCommand()
{
    m_exit = std::make_unique<ExitCommand>(std::make_unique<ExitWindow>(*this));
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Accepting or ignoring the event is left to ExitCommand; createExitCommand must have run by
    // then.
    m_exit->closeRequested(event);
}
