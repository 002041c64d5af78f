// The main window's side of the Log In/Out page: its commands, kept under their names, handed over
// to the page's commands (shell/LogPageCommands.h), and the grant of a deletion of stored data,
// which the Log In/Out and Calibration History pages ask for.

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/frmPassword.h"
#include "logviews/LogTree.h"
#include "pages/LogPage.h"
#include "shell/LogPageCommands.h"

void frmMain::connectLogPage()
{
    m_logPage =
        std::make_unique<LogPageCommands>(*this, [this](const std::function<void()> &handler) { runCommand(handler); });
    m_logPage->connectPage();
}

void frmMain::LoadModelList()
{
    m_logPage->LoadModelList();
}
bool frmMain::RebuildLogTree()
{
    return m_logPage->RebuildLogTree();
}
void frmMain::RefreshLogPage()
{
    m_logPage->RefreshLogPage();
}
bool frmMain::chkLog_Click(int index)
{
    return m_logPage->chkLog_Click(index);
}
bool frmMain::FillLogList(const QString &key, const QString &model)
{
    return m_logPage->FillLogList(key, model);
}
bool frmMain::FillLogDetail(const QString &key, const QString &model)
{
    return m_logPage->FillLogDetail(key, model);
}
bool frmMain::tvwLog_NodeClick(QTreeWidgetItem *node)
{
    return m_logPage->tvwLog_NodeClick(node);
}
void frmMain::tvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    m_logPage->tvwLog_MouseDown(button, position);
}
void frmMain::lvwLog_ColumnClick()
{
    m_logPage->lvwLog_ColumnClick();
}
bool frmMain::lvwLog_ItemClick(QTreeWidgetItem *item)
{
    return m_logPage->lvwLog_ItemClick(item);
}
void frmMain::lvwLog_DblClick()
{
    m_logPage->lvwLog_DblClick();
}
void frmMain::lvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    m_logPage->lvwLog_MouseDown(button, position);
}
void frmMain::mnuDelete_Click()
{
    m_logPage->mnuDelete_Click();
}

dao::Recordset frmMain::OpenLogHead(dao::Database &db, const QString &model, const loghead::Filter &filter,
                                    loghead::Order order, const QStringList &columns)
{
    return loghead::OpenLogHead(db, model, filter, order, columns);
}

std::optional<loghead::Filter> frmMain::NodeWhereClause(const QString &key) const
{
    if (const QTreeWidgetItem *node = logtree::FindNode(*pages.log->tvwLog, key))
        return logtree::NodeFilter(*node);
    return std::nullopt;
}

QString frmMain::NodeRootName(const QTreeWidgetItem &node) const
{
    return logtree::NodeRootName(node);
}

bool frmMain::deletionGranted()
{
    // Data that may not be written is not deleted either; the password is not asked for, and the
    // refusal says that nothing was deleted, as a deletion that fails does.
    if (dataaccess::RefuseStore(this, modMain::LoadText(textid::NothingDeleted)))
        return false;
    Globals::PasswordOk = false;
    const QString storedBefore = Globals::ProgramPassword;
    {
        frmPassword password(this);
        password.exec();
    }
    // A changed password, or one kept anew in the current form, replaces the old one on disk now.
    if (Globals::ProgramPassword != storedBefore)
        SaveSettingsNow();
    return Globals::PasswordOk;
}
