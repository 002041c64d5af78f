// The main window while an operation runs: one at a time, Exit disabled, a close request
// answered, and a cancel reported once.

#include "shell/frmMain.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/frmUpload.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "records/StatusColours.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

bool frmMain::OperationRunning() const
{
    return Gate.held() || Globals::OperationState != Operation::None;
}

void frmMain::connectCommandGate()
{
    connect(&Gate, &CommandGate::heldChanged, this, [this](bool held) {
        if (held)
            m_cancelShown = false;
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

void frmMain::tellOperationRunning()
{
    // The message stands over the progress window when one is up (which keeps itself in front),
    // else over this window. The operation goes on while it is up: it must not wait for the user.
    QWidget *owner = Upload->window() ? static_cast<QWidget *>(Upload->window()) : this;
    if (m_operationNotice && m_operationNotice->parentWidget() == owner) {
        m_operationNotice->raise();
        m_operationNotice->activateWindow();
        return;
    }
    delete m_operationNotice;
    m_operationNotice = dialogs::notify(modMain::LoadText(textid::OperationRunning), dialogs::Icon::Information,
                                        uclKV5750->ModelName(), owner);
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
