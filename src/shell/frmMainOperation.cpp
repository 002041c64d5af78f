// The main window while an operation runs: one at a time, Exit disabled, a close request
// answered, a cancel reported once, and a command's questions and failures told.

#include "shell/frmMain.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/frmUpload.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "records/StatusColours.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include <utility>

bool frmMain::OperationRunning() const
{
    return Gate.held() || Globals::OperationState != Operation::None;
}

void frmMain::connectCommandGate()
{
    connect(&Gate, &CommandGate::heldChanged, this, [this](bool held) {
        if (held) {
            m_cancelShown = false;
            // The command's waits for the disk are counted from its start.
            m_longWaits.restart();
        } else {
            // The notice that an operation runs goes with the operation, as does the progress
            // window shown for its waits.
            if (m_operationNotice)
                m_operationNotice->close();
            if (std::exchange(m_progressForWait, false))
                Progress->Unload();
        }
        cmdInst[ExitButton]->setEnabled(!held);
        showOptionCommands();
    });
    connect(&Gate, &CommandGate::inputRefused, this, &frmMain::tellOperationRunning);
}

void frmMain::runCommand(const std::function<void()> &handler)
{
    if (OperationRunning())
        return tellOperationRunning();
    const RunningCommand running(*this);
    guarded(handler);
}

void frmMain::showWaitingCommand()
{
    // The start's waits, before a command can run, show the splash window.
    if (!Gate.held() || Progress->IsLoaded() || QApplication::activeModalWidget())
        return;
    Progress->ShowWaiting();
    m_progressForWait = true;
}

bool frmMain::cancelOffered() const
{
    const frmUpload *progress = Progress->window();
    return progress && progress->cmdUpload()->isVisibleTo(progress) && progress->cmdUpload()->isEnabled();
}

void frmMain::tellOperationRunning()
{
    // The message stands over the window in front: a modal window of the command, else the progress
    // window when one is up (which keeps itself in front), else this window. It offers cancelling
    // only where that window is the progress window with its Cancel. The operation goes on while
    // the message is up: it must not wait for the user.
    frmUpload *progress = Progress->window();
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = progress && progress->isVisible() ? static_cast<QWidget *>(progress) : this;
    const bool cancellable = owner == progress && cancelOffered();
    const QString text = modMain::LoadText(cancellable ? textid::OperationRunning : textid::OperationRunningWait);
    // One message at a time: while it is up, it only comes to the front (its text is the message
    // box's property). One closed stays until the event loop deletes it, which a command's waits
    // do not. It gives way to the command's own messages and goes when the command ends.
    if (m_operationNotice && m_operationNotice->isVisible() && m_operationNotice->parentWidget() == owner
        && m_operationNotice->property("text").toString() == text) {
        m_operationNotice->raise();
        m_operationNotice->activateWindow();
        return;
    }
    m_operationNotice = dialogs::passingNotice(text, dialogs::Icon::Information, uclKV5750->ModelName(), owner);
}

void frmMain::ShowCancelled()
{
    if (m_cancelShown)
        return;
    m_cancelShown = true;
    AddStatusLine(modMain::LoadText(textid::CommunicationCancelled), statuscolour::Red);
    uclKV5750->AddLog(modMain::LoadText(textid::LogCancelled, {userlocale::nowText()}));
}

QStringList frmMain::shownFailureLines() const
{
    QStringList lines;
    const QTextDocument *log = pages.download->rtbLog->document();
    for (QTextBlock block = log->begin(); block.isValid(); block = block.next()) {
        if (!block.text().isEmpty() && block.begin().fragment().charFormat().foreground().color() == statuscolour::Red)
            lines << block.text();
    }
    return lines;
}

bool frmMain::askYesNo(int questionId, int titleId)
{
    return dialogs::messageBox(modMain::LoadText(questionId), dialogs::Buttons::YesNo, dialogs::Icon::Question,
                               modMain::LoadText(titleId), this)
           == dialogs::Yes;
}

void frmMain::tellCommandFailure(int failureId, int titleId, const QString &reason, bool goOn)
{
    const QString failure = modMain::LoadText(failureId);
    // The reason goes under the failure, before the line break that ends it.
    QString lines = failure;
    if (!reason.isEmpty())
        lines.insert(failure.trimmed().size(), QLatin1Char('\n') + reason);
    AddStatusLine(lines, statuscolour::Red);
    tellCritical(reason.isEmpty() ? failure.trimmed() : failure.trimmed() + QStringLiteral("\n\n") + reason, titleId,
                 goOn);
}

void frmMain::tellCritical(const QString &text, int titleId, bool goOn)
{
    const QString title = modMain::LoadText(titleId);
    if (goOn)
        dialogs::notify(text, dialogs::Icon::Critical, title, this);
    else
        dialogs::messageBox(text, dialogs::Buttons::Ok, dialogs::Icon::Critical, title, this);
}
