// Deletion of stored data from the Log In/Out page (shell/LogPageCommands.h): a model, a folder, one
// log or the logs of one power-on span, after the program password and a question.

#include "shell/LogPageCommands.h"

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "logviews/LogDetail.h"
#include "logviews/LogList.h"
#include "logviews/LogTree.h"
#include "pages/BrowsePage.h"
#include "pages/DataViewOpening.h"
#include "pages/LogPage.h"
#include "platform/Failure.h"
#include "platform/PageControls.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/LogDeletion.h"
#include "records/LogKinds.h"
#include "shell/frmMainLayout.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

const QString kFirstRootKey = QStringLiteral("0 #");

bool confirmed(const QString &question, int titleText, QWidget *parent)
{
    return dialogs::messageBox(question, dialogs::Buttons::YesNo, dialogs::Icon::Question, modMain::LoadText(titleText),
                               parent)
           == dialogs::Yes;
}

// Runs one deletion; a failure is shown under the scope's title and nothing was deleted. The
// files that could not be removed after a deletion are named.
bool runDeletion(const std::function<logdeletion::Outcome(dao::Database &)> &deletion, int titleText, QWidget *parent)
{
    logdeletion::Outcome outcome;
    try {
        dao::Database db(Globals::DatabasePath);
        outcome = deletion(db);
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, textid::NothingDeleted, dataaccess::Access::Store, parent, titleText);
        return false;
    }
    if (!outcome.filesLeft.isEmpty()) {
        QStringList lines{QStringLiteral("These files could not be deleted:")};
        for (const QString &path : std::as_const(outcome.filesLeft))
            lines << QDir::toNativeSeparators(path);
        dialogs::messageBox(lines.join(QLatin1Char('\n')), dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
                            modMain::LoadText(titleText), parent);
    }
    return true;
}

// After a deletion: whether the log is still stored, a database that cannot say (held by another
// program meanwhile) counting as not, so that nothing of a log that may have gone stays on view.
bool stillStored(const QString &model, LogType types, qint32 seqNo)
{
    try {
        return LogPageCommands::isStored(model, types, seqNo);
    } catch (const Failure &) {
        return false;
    }
}

} // namespace

void LogPageCommands::mnuDelete_Click()
{
    if (!m_window.deletionGranted())
        return;
    const QString key = pagecontrols::tag(m_window.pages.log->mnuDelete);
    if (key.isEmpty())
        return;
    const QString letter = modMain::LastWord(key);
    const QChar kindLetter = letter.size() == 1 ? letter.at(0) : QChar();
    if (letter == QLatin1String("#"))
        deleteRoot(key);
    else if (logkinds::IsFolderLetter(kindLetter))
        deleteFolder(key);
    else if (const logkinds::LogKind *kind = logkinds::ByItemLetter(kindLetter))
        deleteListedLogs(key, *kind);
}

void LogPageCommands::deleteRoot(const QString &key)
{
    const QTreeWidgetItem *root = logtree::FindNode(*m_window.pages.log->tvwLog, key);
    if (!root || !confirmed(modMain::LoadText(textid::DeleteAllSamples), textid::DeleteSamplesTitle, &m_window))
        return;
    const QString model = root->text(0);
    if (!runDeletion([&](dao::Database &db) { return logdeletion::DeleteModel(db, model); }, textid::DeleteSamplesTitle,
                     &m_window))
        return;
    refreshAfterDeletion([] { return nullptr; });
}

void LogPageCommands::deleteFolder(const QString &key)
{
    QTreeWidget &tree = *m_window.pages.log->tvwLog;
    const QTreeWidgetItem *folder = logtree::FindNode(tree, key);
    if (!folder
        || !confirmed(modMain::LoadText(textid::DeleteFolderSamples), textid::DeleteFolderSamplesTitle, &m_window))
        return;
    const QString model = logtree::NodeRootName(*folder);
    const loghead::Filter filter = logtree::NodeFilter(*folder);
    if (!runDeletion([&](dao::Database &db) { return logdeletion::DeleteLogs(db, model, filter); },
                     textid::DeleteFolderSamplesTitle, &m_window))
        return;
    // After the rebuild the list shows the node that stands where the folder's parent stood.
    const int parentPosition = logtree::NodePosition(tree, folder->parent());
    refreshAfterDeletion([&tree, parentPosition] { return logtree::NodeAt(tree, parentPosition); });
}

void LogPageCommands::deleteListedLogs(const QString &key, const logkinds::LogKind &kind)
{
    QTreeWidget &list = *m_window.pages.log->lvwLog;
    QTreeWidgetItem *item = loglist::FindItem(list, key);
    if (!item
        || !confirmed(modMain::LoadText(textid::DeleteSample, {item->text(0)}), textid::DeleteSampleTitle, &m_window))
        return;
    const QString model = loglist::ItemTag(*item);
    const QList<qint32> logs = loglist::ItemLogs(*item);
    const bool deleted = runDeletion(
        [&](dao::Database &db) {
            if (kind.listedBySpan)
                return logdeletion::DeleteSpan(db, model, kind.type, logs);
            loghead::Filter thisLog;
            thisLog.types = {kind.type};
            thisLog.seqNo = modMain::NumberBeforeBlank(key);
            return logdeletion::DeleteLogs(db, model, thisLog);
        },
        textid::DeleteSampleTitle, &m_window);
    if (!deleted)
        return;
    // The listed folder is listed again after the rebuild; when it went with its last log, the
    // nearest folder above it that is still there.
    QTreeWidget &tree = *m_window.pages.log->tvwLog;
    QStringList path;
    for (const QTreeWidgetItem *node = logtree::FindNode(tree, m_window.pages.log->ListedKey); node;
         node = node->parent())
        path << logtree::NodeKey(*node);
    refreshAfterDeletion([&tree, &path] {
        QTreeWidgetItem *shown = nullptr;
        for (qsizetype i = 0; i < path.size() && !shown; ++i)
            shown = logtree::FindNode(tree, path[i]);
        return shown;
    });
}

void LogPageCommands::refreshAfterDeletion(const std::function<QTreeWidgetItem *()> &listedAfterRebuild)
{
    m_window.LogTreeDirty = true;
    if (RebuildLogTree()) {
        if (QTreeWidgetItem *node = listedAfterRebuild()) {
            m_window.pages.log->tvwLog->setCurrentItem(node);
            FillLogList(logtree::NodeKey(*node), logtree::NodeRootName(*node));
        } else {
            listFirstRoot();
        }
    }
    forgetDeletedLogs();
}

void LogPageCommands::forgetDeletedLogs()
{
    LogPage &page = *m_window.pages.log;
    BrowseDatasType &browsed = m_window.BrowseDatas;
    if (!browsed.Types || !stillStored(browsed.ModelName(), *browsed.Types, browsed.SeqNo)) {
        browsed.Types.reset();
        browsed.SeqNo = 0;
        logdetail::ResetGrid(*page.vfgLog);
        page.cmdDetail->setEnabled(false);
        page.cmdLogInst->setEnabled(false);
        frmMainLayout::LayoutLogPage(page);
    }
    BrowsePage &view = *m_window.pages.browse;
    if (view.shownLog.type && view.shownLog.seqNo != 0
        && !stillStored(view.shownLog.model, *view.shownLog.type, view.shownLog.seqNo))
        dataview::ShowNothingSelected(view);
}

void LogPageCommands::listFirstRoot()
{
    const QTreeWidgetItem *first = logtree::FindNode(*m_window.pages.log->tvwLog, kFirstRootKey);
    FillLogList(kFirstRootKey, first ? first->text(0) : QString());
}

bool LogPageCommands::isStored(const QString &model, LogType types, qint32 seqNo)
{
    try {
        dao::Database db(Globals::DatabasePath);
        return loghead::IsStored(db, model, types, seqNo);
    } catch (const Failure &failure) {
        if (failure.kind() == Failure::Kind::Busy)
            throw;
        return false;
    }
}
