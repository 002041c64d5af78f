// The commands of the Log In/Out page (shell/LogPageCommands.h): the log tree with its grouping
// boxes, the list of a node's contents, the detail grid of the entry chosen, and the events of the
// tree and the list. The deletion is in LogPageDeletion.cpp.

#include "shell/LogPageCommands.h"

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "link/uclKvif.h"
#include "logviews/LogDetail.h"
#include "logviews/LogList.h"
#include "logviews/LogTree.h"
#include "pages/LogPage.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "records/LogKinds.h"
#include "shell/frmMainLayout.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

namespace {

constexpr int kTreeIndentTwips = 100;
// The most unreadable logs one message names; it counts them all.
constexpr qsizetype kNamedUnreadableLogs = 10;

bool isGroupLetter(const QString &letter)
{
    return letter.size() == 1 && logkinds::IsGroupLetter(letter.at(0));
}

const logkinds::LogKind *kindOfFolder(const QString &letter)
{
    return letter.size() == 1 ? logkinds::ByFolderLetter(letter.at(0)) : nullptr;
}

const logkinds::LogKind *kindOfItem(const QString &letter)
{
    return letter.size() == 1 ? logkinds::ByItemLetter(letter.at(0)) : nullptr;
}

} // namespace

LogPageCommands::LogPageCommands(frmMain &window, RunCommand runCommand)
    : m_window(window), m_runCommand(std::move(runCommand))
{}

void LogPageCommands::connectPage()
{
    LogPage &page = *m_window.pages.log;
    for (int k = 0; k < int(page.chkLog.size()); ++k) {
        QCheckBox *box = page.chkLog[std::size_t(k)];
        connect(box, &QCheckBox::toggled, this, [this, k, box] {
            runChoice([&] { return chkLog_Click(k); },
                      [box] {
                          const QSignalBlocker quiet(box);
                          box->toggle();
                      });
        });
    }
    connect(page.tvwLog, &LogView::chosen, this, [this](QTreeWidgetItem *node) {
        runChoice([&] { return tvwLog_NodeClick(node); }, [this] { m_window.pages.log->tvwLog->putBackChoice(); });
    });
    connect(&page, &LogPage::tvwLogMouseDown, this, [this](Qt::MouseButton button, const QPoint &position) {
        m_runCommand([&] { tvwLog_MouseDown(button, position); });
    });
    connect(page.lvwLog->header(), &QHeaderView::sectionClicked, this, [this] { lvwLog_ColumnClick(); });
    connect(page.lvwLog, &LogView::chosen, this, [this](QTreeWidgetItem *item) {
        runChoice([&] { return lvwLog_ItemClick(item); }, [this] { m_window.pages.log->lvwLog->putBackChoice(); });
    });
    connect(&page, &LogPage::lvwLogDblClick, this, [this] { m_runCommand([this] { lvwLog_DblClick(); }); });
    connect(&page, &LogPage::lvwLogMouseDown, this, [this](Qt::MouseButton button, const QPoint &position) {
        m_runCommand([&] { lvwLog_MouseDown(button, position); });
    });
    connect(page.mnuDelete, &QAction::triggered, this, [this] { m_runCommand([this] { mnuDelete_Click(); }); });
}

void LogPageCommands::runChoice(const std::function<bool()> &command, const std::function<void()> &putBack)
{
    bool wentThrough = false;
    m_runCommand([&] { wentThrough = command(); });
    if (!wentThrough)
        putBack();
}

// ---------------------------------------------------------------- the tree

void LogPageCommands::LoadModelList()
{
    dao::Database db(Globals::DatabasePath);
    const QStringList stored = loghead::StoredModels(db);
    m_window.StoredModels = stored.isEmpty() ? QStringList{m_window.uclKV5750->ModelName()} : stored;
}

bool LogPageCommands::RebuildLogTree()
{
    const QStringList modelsBefore = m_window.StoredModels;
    try {
        LoadModelList();
        if (!m_window.LogTreeDirty)
            return true;
        const QList<loghead::UnreadableLog> leftOut = buildLogTree();
        m_window.LogTreeDirty = false;
        tellUnreadableLogs(leftOut);
        return true;
    } catch (const Failure &failure) {
        m_window.StoredModels = modelsBefore;
        tellNotListed(failure);
    }
    return false;
}

QList<loghead::UnreadableLog> LogPageCommands::buildLogTree()
{
    LogPage &page = *m_window.pages.log;
    QTreeWidget &tree = *page.tvwLog;
    const QList<loghead::Identity> levels =
        logtree::Levels(page.chkLog[0]->isChecked(), page.chkLog[1]->isChecked(), page.chkLog[2]->isChecked());
    const QList<loghead::UnreadableLog> leftOut =
        logtree::Build(tree, m_window.StoredModels, levels, Globals::MakerMode, Globals::DatabasePath);
    // Never narrower than the style's own indentation, which leaves room for the branch buttons.
    tree.setIndentation(std::max(twips::toPixelsX(kTreeIndentTwips),
                                 tree.style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, &tree)));
    tree.setRootIsDecorated(m_window.StoredModels.size() > 1);
    return leftOut;
}

void LogPageCommands::tellUnreadableLogs(const QList<loghead::UnreadableLog> &logs)
{
    QStringList untold;
    for (const loghead::UnreadableLog &log : logs) {
        const QString line = QStringLiteral("SeqNo %1: %2").arg(log.seqNo, log.value);
        if (!m_toldUnreadableLogs.contains(line))
            untold << line;
    }
    if (untold.isEmpty())
        return;
    QStringList named = untold.mid(0, kNamedUnreadableLogs);
    if (untold.size() > kNamedUnreadableLogs)
        named << QStringLiteral("...");
    dialogs::messageBox(
        modMain::LoadText(textid::UnreadableLogsLeftOut, {untold.size(), named.join(QStringLiteral("\r\n"))}),
        dialogs::Buttons::Ok, dialogs::Icon::Exclamation, modMain::LoadText(textid::DataTab), &m_window);
    for (const QString &line : std::as_const(untold))
        m_toldUnreadableLogs.insert(line);
}

void LogPageCommands::tellNotListed(const Failure &failure)
{
    dialogs::messageBox(
        dataaccess::FailureMessage(failure, modMain::LoadText(textid::LogsNotListed), dataaccess::Access::Read),
        dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::DataTab), &m_window);
}

void LogPageCommands::RefreshLogPage()
{
    const LogPage &page = *m_window.pages.log;
    for (QWidget *control : std::initializer_list<QWidget *>{page.tvwLog, page.lvwLog, page.vfgLog})
        control->update();
}

bool LogPageCommands::chkLog_Click(int)
{
    if (Globals::DatabasePath.isEmpty())
        return true;
    LogPage &page = *m_window.pages.log;
    QList<QWidget *> locked(page.chkLog.begin(), page.chkLog.end());
    locked.append(QList<QWidget *>(m_window.cmdInst.begin(), m_window.cmdInst.end()));
    QList<bool> wasEnabled;
    for (QWidget *control : std::as_const(locked)) {
        wasEnabled << control->isEnabled();
        control->setEnabled(false);
    }
    const bool wasDirty = std::exchange(m_window.LogTreeDirty, true);
    const bool rebuilt = RebuildLogTree();
    if (rebuilt) {
        QTreeWidget &tree = *page.tvwLog;
        if (tree.selectedItems().isEmpty() && tree.topLevelItemCount() > 0)
            tree.setCurrentItem(tree.topLevelItem(0));
        if (!tree.selectedItems().isEmpty())
            tvwLog_NodeClick(tree.selectedItems().first());
    } else {
        // The box goes back (its command's caller puts it back), and with it the tree as it stands.
        m_window.LogTreeDirty = wasDirty;
    }
    for (qsizetype k = 0; k < locked.size(); ++k)
        locked[k]->setEnabled(wasEnabled[k]);
    return rebuilt;
}

// ---------------------------------------------------------------- the list

bool LogPageCommands::FillLogList(const QString &key, const QString &model)
{
    std::optional<loglist::Listing> listing;
    if (!readLogList(key, model, listing))
        return false;
    if (listing)
        showLogList(key, std::move(*listing));
    return true;
}

bool LogPageCommands::readLogList(const QString &key, const QString &model, std::optional<loglist::Listing> &listing)
{
    const QString letter = modMain::LastWord(key);
    try {
        if (isGroupLetter(letter))
            listing = loglist::ReadFolders(logtree::FindNode(*m_window.pages.log->tvwLog, key));
        else if (const logkinds::LogKind *kind = kindOfFolder(letter))
            listing = loglist::ReadLogs(*kind, model, m_window.NodeWhereClause(key), Globals::DatabasePath);
    } catch (const Failure &failure) {
        tellNotListed(failure);
        return false;
    }
    return true;
}

void LogPageCommands::showLogList(const QString &key, loglist::Listing &&listing)
{
    LogPage &page = *m_window.pages.log;
    page.ListedKey = key;
    const bool folders = listing.layout == loglist::Listing::Layout::Folders;
    if (!folders)
        page.ListedFilter = listing.filter.value_or(loghead::Filter());
    // Nothing stays browsed from an earlier node once a listing found something.
    if (folders ? !listing.items.empty() : listing.rowsRead) {
        m_window.BrowseDatas.Types.reset();
        m_window.BrowseDatas.SeqNo = 0;
    }
    loglist::Show(*page.lvwLog, std::move(listing));
    if (!folders && page.lvwLog->topLevelItemCount() == 0) {
        loglist::ShowEmptyFolder(*page.vfgLog);
        page.cmdDetail->setEnabled(false);
        frmMainLayout::LayoutLogPage(page); // fits the grid's columns to its new column count
    }
    page.lvwLog->update();
}

bool LogPageCommands::listNode(const QString &key, const QString &model)
{
    std::optional<loglist::Listing> listing;
    if (!readLogList(key, model, listing))
        return false;
    if (!listing)
        return true;
    const QTreeWidgetItem *first = listing->first();
    const QString firstKey = first ? loglist::ItemKey(*first) : QString();
    const QString firstModel = first ? loglist::ItemTag(*first) : QString();
    // Nothing is listed when the first entry cannot be shown either, and that is what is told.
    std::optional<logdetail::FillOutcome> firstFilled;
    try {
        if (first)
            firstFilled = logdetail::FillLogDetail(m_window.pages.log->detailOutOfView(), firstKey, firstModel);
    } catch (const Failure &failure) {
        tellNotListed(failure);
        return false;
    }
    showLogList(key, std::move(*listing));
    if (firstFilled)
        browseFilled(firstKey, firstModel, *firstFilled);
    return true;
}

bool LogPageCommands::browseListItem(const QString &key, const QString &model)
{
    const std::optional<logdetail::FillOutcome> filled = readLogDetail(key, model);
    if (filled)
        browseFilled(key, model, *filled);
    return filled.has_value();
}

void LogPageCommands::browseFilled(const QString &key, const QString &model, const logdetail::FillOutcome &filled)
{
    showLogDetail(model, filled);
    const QString letter = modMain::LastWord(key);
    const logkinds::LogKind *kind = kindOfItem(letter);
    if (!kind)
        return;
    m_window.BrowseDatas.Types = kind->type;
    m_window.BrowseDatas.SeqNo = modMain::NumberBeforeBlank(key);
    if (letter == QLatin1String("d")) {
        m_window.BrowseDatas.Keys = key;
        m_window.BrowseDatas.Sql = m_window.pages.log->ListedFilter;
    }
}

// ---------------------------------------------------------------- events

bool LogPageCommands::tvwLog_NodeClick(QTreeWidgetItem *node)
{
    return !node || listNode(logtree::NodeKey(*node), logtree::NodeRootName(*node));
}

void LogPageCommands::tvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    LogPage &page = *m_window.pages.log;
    QTreeWidgetItem *node = page.tvwLog->itemAt(position);
    if (!node)
        return;
    const QString key = logtree::NodeKey(*node);
    if (button != Qt::RightButton) {
        m_window.MouseDownKey = key;
        return;
    }
    // The right button lists the node only: the detail and the browsed log stay.
    std::optional<loglist::Listing> listing;
    if (!readLogList(key, logtree::NodeRootName(*node), listing))
        return;
    page.tvwLog->setCurrentItem(node);
    if (listing)
        showLogList(key, std::move(*listing));
    offerDelete(*page.tvwLog, key, position);
}

void LogPageCommands::lvwLog_ColumnClick()
{
    loglist::ReverseSort(*m_window.pages.log->lvwLog);
}

bool LogPageCommands::lvwLog_ItemClick(QTreeWidgetItem *item)
{
    return !item || browseListItem(loglist::ItemKey(*item), loglist::ItemTag(*item));
}

void LogPageCommands::lvwLog_DblClick()
{
    if (m_window.MouseDownKey.isEmpty())
        return;
    const QString letter = modMain::LastWord(m_window.MouseDownKey);
    if (letter.size() != 1 || !logkinds::IsFolderLetter(letter.at(0))) {
        if (m_window.BrowseDatas.Types && m_window.BrowseDatas.SeqNo != 0)
            m_window.cmdDetail_Click();
        return;
    }
    const QTreeWidgetItem *node = logtree::FindNode(*m_window.pages.log->tvwLog, m_window.MouseDownKey);
    if (!node || !node->parent())
        return;
    // The folder is listed in the list; the tree's highlight stays where it is.
    if (listNode(m_window.MouseDownKey, logtree::NodeRootName(*node)))
        node->parent()->setExpanded(true);
}

void LogPageCommands::lvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    LogPage &page = *m_window.pages.log;
    QTreeWidgetItem *item = page.lvwLog->itemAt(position);
    if (!item)
        return;
    const QString key = loglist::ItemKey(*item);
    if (button != Qt::RightButton) {
        m_window.MouseDownKey = key;
        return;
    }
    if (!browseListItem(key, loglist::ItemTag(*item)))
        return;
    page.lvwLog->setCurrentItem(item);
    offerDelete(*page.lvwLog, key, position);
}

void LogPageCommands::offerDelete(QTreeWidget &view, const QString &key, const QPoint &position)
{
    pagecontrols::setTag(m_window.pages.log->mnuDelete, key);
    m_window.pages.log->mnuDeletes->popup(view.viewport()->mapToGlobal(position));
}

// ---------------------------------------------------------------- the detail grid

bool LogPageCommands::FillLogDetail(const QString &key, const QString &model)
{
    const std::optional<logdetail::FillOutcome> filled = readLogDetail(key, model);
    if (filled)
        showLogDetail(model, *filled);
    return filled.has_value();
}

std::optional<logdetail::FillOutcome> LogPageCommands::readLogDetail(const QString &key, const QString &model)
{
    try {
        return logdetail::FillLogDetail(m_window.pages.log->detailOutOfView(), key, model);
    } catch (const Failure &failure) {
        dataaccess::ShowNotice(
            dataaccess::DatabaseNotice(failure, modMain::LoadText(textid::LogDetailNotShown), dataaccess::Access::Read),
            &m_window);
    }
    return std::nullopt;
}

void LogPageCommands::showLogDetail(const QString &model, const logdetail::FillOutcome &filled)
{
    LogPage &page = *m_window.pages.log;
    page.showDetailFilled();
    m_window.BrowseDatas.setModelName(model);
    m_window.BrowseDatas.Types = filled.types;
    m_window.BrowseDatas.SeqNo = filled.seqNo;
    page.cmdDetail->setEnabled(filled.logShown);
    page.cmdLogInst->setEnabled(filled.logShown);
    // Fits the grid's column widths to its new column count.
    frmMainLayout::LayoutLogPage(page);
    if (filled.notice)
        dataaccess::ShowNotice(*filled.notice, &m_window);
}
