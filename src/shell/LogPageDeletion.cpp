// Deletion of stored data from the Log In/Out page (shell/LogPageCommands.h): a model, a folder, one
// log or the logs of one power-on span, after the program password and a question.

#include "shell/LogPageCommands.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "logviews/LogDetail.h"
#include "logviews/LogList.h"
#include "logviews/LogTree.h"
#include "pages/LogPage.h"
#include "pages/ProgressWindow.h"
#include "platform/DiskWait.h"
#include "platform/Failure.h"
#include "platform/PageControls.h"
#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/BrowseDatasType.h"
#include "records/LogDeletion.h"
#include "records/LogKinds.h"
#include "shell/frmMainLayout.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

const QString kFirstRootKey = QStringLiteral("0 #");

using Deletion = std::function<logdeletion::Outcome(dao::Database &, const logdeletion::DeletionProgress &)>;

bool confirmed(const QString &question, int titleText, QWidget *parent)
{
    return dialogs::messageBox(question, dialogs::Buttons::YesNo, dialogs::Icon::Question, modMain::LoadText(titleText),
                               parent)
           == dialogs::Yes;
}

// A deletion as the window shows it: the window's events pass between its steps, and once it has
// run about a second, between its steps or in a wait for the disk (the note of its files, its
// commit) however short, the progress window shows what it is doing, under the deletion's title,
// until it ends.
// The window offers no Cancel: the rows go all at once at the commit, and what is gone then is gone.
class ShownDeletion
{
public:
    ShownDeletion(ProgressWindow &window, int titleText)
        : m_window(window), m_titleText(titleText), m_began(steadyclock::now()), m_longWaits([this] { show(); })
    {}
    ~ShownDeletion()
    {
        if (m_shown)
            m_window.Unload();
    }
    ShownDeletion(const ShownDeletion &) = delete;
    ShownDeletion &operator=(const ShownDeletion &) = delete;

    // The deletion's progress (logdeletion::DeletionProgress), told between its steps.
    void between(logdeletion::DeletionStage stage, qsizetype done, qsizetype total)
    {
        m_stage = stageText(stage, done, total);
        if (m_shown || shortsteps::ProgressDue(m_began))
            show();
        shortsteps::PassEvents();
    }

private:
    static QString stageText(logdeletion::DeletionStage stage, qsizetype done, qsizetype total)
    {
        const QVariantList counts{QString::number(done), QString::number(total)};
        switch (stage) {
        case logdeletion::DeletionStage::Rows: return modMain::LoadText(textid::DeletingLogs, counts);
        case logdeletion::DeletionStage::Storing: return modMain::LoadText(textid::StoringDeletion);
        case logdeletion::DeletionStage::Files: return modMain::LoadText(textid::RemovingTrendFiles, counts);
        }
        return QString();
    }

    void show()
    {
        if (!m_shown) {
            m_window.Show(ProgressWindow::Cancel::NotOffered, modMain::LoadText(m_titleText));
            m_shown = true;
        }
        m_window.setProgressLabel(m_stage);
    }

    ProgressWindow &m_window;
    int m_titleText;
    steadyclock::Moment m_began;
    bool m_shown = false;
    QString m_stage; // what the deletion does now
    // The deletion's waits for the disk show it once it has run a second, counted from its start.
    diskwait::LongWaitListener m_longWaits;
};

// Names the files a deletion that went through could not remove, and why their removal stopped if
// it did, under the scope's title: once the page no longer shows the deleted logs. A removal
// stopped with every file gone leaves nothing to tell.
void tellFilesLeft(const logdeletion::Outcome &outcome, int titleText, QWidget *parent)
{
    if (outcome.filesLeft.isEmpty())
        return;
    QStringList lines{modMain::LoadText(textid::FilesNotDeleted)};
    for (const QString &path : std::as_const(outcome.filesLeft))
        lines << QDir::toNativeSeparators(path);
    if (!outcome.removalStopped.isEmpty())
        lines << QString() << outcome.removalStopped;
    dialogs::messageBox(lines.join(QLatin1Char('\n')), dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
                        modMain::LoadText(titleText), parent);
}

// Runs one deletion; what it left undone once it went through. A Failure comes before the
// deletion commits (the deletion throws nothing after, logdeletion::Outcome): it is shown under the
// scope's title, and nothing was deleted.
std::optional<logdeletion::Outcome> runDeletion(const Deletion &deletion, int titleText, QWidget *parent,
                                                ProgressWindow &progressWindow)
{
    logdeletion::Outcome outcome;
    try {
        ShownDeletion shown(progressWindow, titleText);
        dao::Database db(Globals::DatabasePath);
        outcome = deletion(db, [&shown](logdeletion::DeletionStage stage, qsizetype done, qsizetype total) {
            shown.between(stage, done, total);
        });
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, textid::NothingDeleted, dataaccess::Access::Store, parent, titleText);
        return std::nullopt;
    }
    return outcome;
}

} // namespace

void LogPageCommands::mnuDelete_Click()
{
    if (!m_window->deletionGranted())
        return;
    const QString key = pagecontrols::tag(m_page.mnuDelete);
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
    QWidget *owner = m_window->messageOwner();
    const QTreeWidgetItem *root = logtree::FindNode(*m_page.tvwLog, key);
    if (!root || !confirmed(modMain::LoadText(textid::DeleteAllSamples), textid::DeleteSamplesTitle, owner))
        return;
    const QString model = root->text(0);
    const std::optional<logdeletion::Outcome> outcome = runDeletion(
        [&](dao::Database &db, const logdeletion::DeletionProgress &progress) {
            return logdeletion::DeleteModel(db, model, progress);
        },
        textid::DeleteSamplesTitle, owner, m_window->progressWindow());
    if (!outcome)
        return;
    refreshAfterDeletion([] { return nullptr; });
    tellFilesLeft(*outcome, textid::DeleteSamplesTitle, owner);
}

void LogPageCommands::deleteFolder(const QString &key)
{
    QWidget *owner = m_window->messageOwner();
    QTreeWidget &tree = *m_page.tvwLog;
    const QTreeWidgetItem *folder = logtree::FindNode(tree, key);
    if (!folder || !confirmed(modMain::LoadText(textid::DeleteFolderSamples), textid::DeleteFolderSamplesTitle, owner))
        return;
    const QString model = logtree::NodeRootName(*folder);
    const loghead::Filter filter = logtree::NodeFilter(*folder);
    const std::optional<logdeletion::Outcome> outcome = runDeletion(
        [&](dao::Database &db, const logdeletion::DeletionProgress &progress) {
            return logdeletion::DeleteLogs(db, model, filter, progress);
        },
        textid::DeleteFolderSamplesTitle, owner, m_window->progressWindow());
    if (!outcome)
        return;
    // After the rebuild the list shows the node that stands where the folder's parent stood.
    const int parentPosition = logtree::NodePosition(tree, folder->parent());
    refreshAfterDeletion([&tree, parentPosition] { return logtree::NodeAt(tree, parentPosition); });
    tellFilesLeft(*outcome, textid::DeleteFolderSamplesTitle, owner);
}

void LogPageCommands::deleteListedLogs(const QString &key, const logkinds::LogKind &kind)
{
    QWidget *owner = m_window->messageOwner();
    QTreeWidgetItem *item = loglist::FindItem(*m_page.lvwLog, key);
    if (!item || !confirmed(modMain::LoadText(textid::DeleteSample, {item->text(0)}), textid::DeleteSampleTitle, owner))
        return;
    const QString model = loglist::ItemTag(*item);
    const QList<qint32> logs = loglist::ItemLogs(*item);
    const std::optional<logdeletion::Outcome> outcome = runDeletion(
        [&](dao::Database &db, const logdeletion::DeletionProgress &progress) {
            if (kind.listedBySpan)
                return logdeletion::DeleteSpan(db, model, kind.type, logs, progress);
            loghead::Filter thisLog;
            thisLog.types = {kind.type};
            thisLog.seqNo = modMain::NumberBeforeBlank(key);
            return logdeletion::DeleteLogs(db, model, thisLog, progress);
        },
        textid::DeleteSampleTitle, owner, m_window->progressWindow());
    if (!outcome)
        return;
    // The listed folder is listed again after the rebuild; when it went with its last log, the
    // nearest folder above it that is still there.
    QTreeWidget &tree = *m_page.tvwLog;
    QStringList path;
    for (const QTreeWidgetItem *node = logtree::FindNode(tree, m_page.ListedKey); node; node = node->parent())
        path << logtree::NodeKey(*node);
    refreshAfterDeletion([&tree, &path] {
        QTreeWidgetItem *shown = nullptr;
        for (qsizetype i = 0; i < path.size() && !shown; ++i)
            shown = logtree::FindNode(tree, path[i]);
        return shown;
    });
    tellFilesLeft(*outcome, textid::DeleteSampleTitle, owner);
}

void LogPageCommands::refreshAfterDeletion(const std::function<QTreeWidgetItem *()> &listedAfterRebuild)
{
    // The notice marks the tree to be built anew, which it is at once.
    m_storedLogs.send(StoredLogsNotice::Change::Deleted);
    if (RebuildLogTree()) {
        if (QTreeWidgetItem *node = listedAfterRebuild()) {
            m_page.tvwLog->setCurrentItem(node);
            FillLogList(logtree::NodeKey(*node), logtree::NodeRootName(*node));
        } else {
            listFirstRoot();
        }
    }
    forgetDeletedLog();
}

void LogPageCommands::forgetDeletedLog()
{
    BrowseDatasType &browsed = m_window->browsed();
    if (!browsed.Types || !loghead::StillStored(browsed.ModelName(), *browsed.Types, browsed.SeqNo)) {
        browsed.Types.reset();
        browsed.SeqNo = 0;
        logdetail::ResetGrid(*m_page.vfgLog);
        m_page.cmdDetail->setEnabled(false);
        m_page.cmdLogInst->setEnabled(false);
        frmMainLayout::LayoutLogPage(m_page);
    }
}

void LogPageCommands::listFirstRoot()
{
    const QTreeWidgetItem *first = logtree::FindNode(*m_page.tvwLog, kFirstRootKey);
    FillLogList(kFirstRootKey, first ? first->text(0) : QString());
}
