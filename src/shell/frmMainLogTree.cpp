// The Log In/Out page of the main window: the log tree with its grouping boxes, the list of a
// node's contents, and the events of both.

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "link/uclKvif.h"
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
#include <QStyle>
#include <QTreeWidget>

namespace {

// Builds the tree of stored logs, lists what the chosen node holds and shows the detail of the
// chosen entry. A choice in the tree goes through FillLogList and then, for the first entry
// listed, through browseListItem; the last word of a node's or entry's key decides how it is
// treated. BrowseDatas carries the chosen log to the commands, MouseDownKey the last key pressed
// with a button other than the right one. The tree is read anew only while LogTreeDirty is set, so
// whoever changes its grouping must set that first.
constexpr int kTreeIndentTwips = 100;
// The most unreadable logs one message names; it counts them all.
constexpr qsizetype kNamedUnreadableLogs = 10;

// The length is tested first because an empty key has no last letter, and at(0) may not be called
// on an empty string.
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

// The handlers that read logs or change the choice go through runCommand, with unselectLog passed
// along. Sorting by a column header is connected directly, as it only reorders entries already
// listed.
void frmMain::connectLogPage()
{
    LogPage &page = *pages.log;
    constexpr auto unselect = &frmMain::unselectLog;
    for (int k = 0; k < int(page.chkLog.size()); ++k)
        connect(page.chkLog[std::size_t(k)], &QCheckBox::toggled, this,
                [this, k] { runCommand([&] { chkLog_Click(k); }, unselect); });
    connect(page.tvwLog, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { runCommand([&] { tvwLog_NodeClick(node); }, unselect); });
    connect(&page, &LogPage::tvwLogMouseDown, this, [this](Qt::MouseButton button, const QPoint &position) {
        runCommand([&] { tvwLog_MouseDown(button, position); }, unselect);
    });
    connect(page.lvwLog->header(), &QHeaderView::sectionClicked, this, [this] { lvwLog_ColumnClick(); });
    connect(page.lvwLog, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { runCommand([&] { lvwLog_ItemClick(item); }, unselect); });
    connect(&page, &LogPage::lvwLogDblClick, this, [this] { runCommand([this] { lvwLog_DblClick(); }, unselect); });
    connect(&page, &LogPage::lvwLogMouseDown, this, [this](Qt::MouseButton button, const QPoint &position) {
        runCommand([&] { lvwLog_MouseDown(button, position); }, unselect);
    });
    connect(page.mnuDelete, &QAction::triggered, this, [this] { runCommand([this] { mnuDelete_Click(); }, unselect); });
}

// Resetting the type and number matters as much as clearing the list's selection: a double click
// on an entry opens a log only if both are set. The listed entries themselves stay.
void frmMain::unselectLog()
{
    LogPage &page = *pages.log;
    page.lvwLog->setCurrentItem(nullptr);
    page.lvwLog->clearSelection();
    loglist::ShowEmptyFolder(*page.vfgLog);
    page.cmdDetail->setEnabled(false);
    page.cmdLogInst->setEnabled(false);
    BrowseDatas.Types.reset();
    BrowseDatas.SeqNo = 0;
}

// ---------------------------------------------------------------- the tree

void frmMain::LoadModelList()
{
    // The link's model stands in when the database holds no logs, so the tree has a root to build.
    // It is set before the database is opened and therefore also remains if opening or reading
    // fails.
    StoredModels = {uclKV5750->ModelName()};
    dao::Database db(Globals::DatabasePath);
    const QStringList stored = loghead::StoredModels(db);
    if (!stored.isEmpty())
        StoredModels = stored;
}

// True means that the tree can be used, whether it was rebuilt or was still current. The model
// list is read in both cases, so a database failure is told even when the tree itself needs no
// rebuilding.
bool frmMain::RebuildLogTree()
{
    try {
        LoadModelList();
        if (!LogTreeDirty)
            return true;
        const QList<loghead::UnreadableLog> leftOut = buildLogTree();
        // Cleared only after the build went through: a build that throws leaves the flag set, and
        // the next call tries again.
        LogTreeDirty = false;
        tellUnreadableLogs(leftOut);
        return true;
    } catch (const Failure &failure) {
        showLogFailure(
            dataaccess::FailureMessage(failure, modMain::LoadText(textid::LogsNotListed), dataaccess::Access::Read),
            textid::DataTab);
    }
    return false;
}

QList<loghead::UnreadableLog> frmMain::buildLogTree()
{
    LogPage &page = *pages.log;
    QTreeWidget &tree = *page.tvwLog;
    // Never narrower than the style's own indentation, which leaves room for the branch buttons.
    tree.setIndentation(std::max(twips::toPixelsX(kTreeIndentTwips),
                                 tree.style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, &tree)));
    // With a single model there is nothing to choose between at the root, so its branch button is
    // left out.
    tree.setRootIsDecorated(StoredModels.size() > 1);
    const QList<loghead::Identity> levels =
        logtree::Levels(page.chkLog[0]->isChecked(), page.chkLog[1]->isChecked(), page.chkLog[2]->isChecked());
    return logtree::Build(tree, StoredModels, levels, Globals::MakerMode, Globals::DatabasePath);
}

// Tells each unreadable log once, however often the tree is rebuilt. The text compared holds
// number and value, so a log whose unreadable value changed is told again.
void frmMain::tellUnreadableLogs(const QList<loghead::UnreadableLog> &logs)
{
    QStringList untold;
    for (const loghead::UnreadableLog &log : logs) {
        const QString line = QStringLiteral("SeqNo %1: %2").arg(log.seqNo, log.value);
        if (!m_toldUnreadableLogs.contains(line))
            untold << line;
    }
    if (untold.isEmpty())
        return;
    // With 12 new logs, the message gives the count 12, names the first ten and ends with the
    // dots; with exactly ten, no dots are added.
    QStringList named = untold.mid(0, kNamedUnreadableLogs);
    if (untold.size() > kNamedUnreadableLogs)
        named << QStringLiteral("...");
    dialogs::messageBox(
        modMain::LoadText(textid::UnreadableLogsLeftOut, {untold.size(), named.join(QStringLiteral("\r\n"))}),
        dialogs::Buttons::Ok, dialogs::Icon::Exclamation, modMain::LoadText(textid::DataTab), this);
    // The logs beyond the ten named are remembered too, since the count has covered them. They do
    // not come up in the next message.
    for (const QString &line : std::as_const(untold))
        m_toldUnreadableLogs.insert(line);
}

void frmMain::RefreshLogPage()
{
    const LogPage &page = *pages.log;
    for (QWidget *control : std::initializer_list<QWidget *>{page.tvwLog, page.lvwLog, page.vfgLog})
        control->update();
}

// The index is not needed, because buildLogTree reads the state of all three boxes. The boxes and
// the page buttons are locked meanwhile, so that the grouping cannot change under the rebuild.
void frmMain::chkLog_Click(int)
{
    if (Globals::DatabasePath.isEmpty())
        return;
    LogPage &page = *pages.log;
    QList<QWidget *> locked(page.chkLog.begin(), page.chkLog.end());
    locked.append(QList<QWidget *>(cmdInst.begin(), cmdInst.end()));
    QList<bool> wasEnabled;
    for (QWidget *control : std::as_const(locked)) {
        // The earlier state is kept per control, so a button that was disabled before the rebuild
        // is not enabled by it.
        wasEnabled << control->isEnabled();
        control->setEnabled(false);
    }
    // Without this, RebuildLogTree would take the tree as current and return with the old
    // grouping.
    LogTreeDirty = true;
    // A tree that could not be read has been told; nothing of it is listed.
    if (RebuildLogTree()) {
        QTreeWidget &tree = *page.tvwLog;
        // A rebuilt tree may have no selection. Its first root is then taken, so that the list
        // matches the new tree; an empty tree leaves the list alone.
        if (tree.selectedItems().isEmpty() && tree.topLevelItemCount() > 0)
            tree.setCurrentItem(tree.topLevelItem(0));
        if (!tree.selectedItems().isEmpty())
            tvwLog_NodeClick(tree.selectedItems().first());
    }
    for (qsizetype k = 0; k < locked.size(); ++k)
        locked[k]->setEnabled(wasEnabled[k]);
}

dao::Recordset frmMain::OpenLogHead(dao::Database &db, const QString &model, const loghead::Filter &filter,
                                    loghead::Order order, const QStringList &columns)
{
    return loghead::OpenLogHead(db, model, filter, order, columns);
}

// No value means that the key is not in the tree, which differs from a node whose filter is empty.
// FillLogList passes this difference on to the listing.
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

// ---------------------------------------------------------------- the list

void frmMain::FillLogList(const QString &key, const QString &model)
{
    LogPage &page = *pages.log;
    const QString letter = modMain::LastWord(key);
    // Only a key that can fill the list is kept as the listed one.
    if (isGroupLetter(letter) || kindOfFolder(letter))
        page.ListedKey = key;
    if (isGroupLetter(letter)) {
        if (loglist::ListFolders(*page.lvwLog, logtree::FindNode(*page.tvwLog, key))) {
            BrowseDatas.Types.reset();
            BrowseDatas.SeqNo = 0;
        }
    } else if (const logkinds::LogKind *kind = kindOfFolder(letter)) {
        const std::optional<loghead::Filter> filter = NodeWhereClause(key);
        page.ListedFilter = filter.value_or(loghead::Filter());
        const loglist::LogListing listing =
            loglist::ListLogs(*page.lvwLog, *page.vfgLog, *kind, model, filter, Globals::DatabasePath);
        if (listing.emptyFolderShown) {
            page.cmdDetail->setEnabled(false);
            frmMainLayout::LayoutLogPage(page); // fits the grid's columns to its new column count
        }
        if (!listing.failure.isEmpty())
            showLogFailure(listing.failure, textid::DataTab);
        if (listing.rowsRead) {
            BrowseDatas.Types.reset();
            BrowseDatas.SeqNo = 0;
        }
    }
    page.lvwLog->update();
}

// Shows the entry's detail and makes it the browsed log. The model is set even if the detail could
// not be read. An entry that is no log, such as a folder, ends here without changing type and
// number itself.
void frmMain::browseListItem(const QString &key, const QString &model)
{
    FillLogDetail(key, model);
    BrowseDatas.setModelName(model);
    const QString letter = modMain::LastWord(key);
    const logkinds::LogKind *kind = kindOfItem(letter);
    if (!kind)
        return;
    BrowseDatas.Types = kind->type;
    BrowseDatas.SeqNo = modMain::NumberBeforeBlank(key);
    if (letter == QLatin1String("d")) {
        BrowseDatas.Keys = key;
        // The filter is the one FillLogList kept for the folder listed last, so the folder has to
        // be listed before its entries are browsed.
        BrowseDatas.Sql = pages.log->ListedFilter;
    }
}

void frmMain::showLogFailure(const QString &message, int titleText)
{
    dialogs::messageBox(message, dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(titleText), this);
}

// ---------------------------------------------------------------- events

void frmMain::tvwLog_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    FillLogList(logtree::NodeKey(*node), NodeRootName(*node));
    const QTreeWidget &list = *pages.log->lvwLog;
    // An empty list has no first entry to show, and what FillLogList left in place stays.
    if (list.topLevelItemCount() == 0)
        return;
    const QTreeWidgetItem &first = *list.topLevelItem(0);
    browseListItem(loglist::ItemKey(first), loglist::ItemTag(first));
}

// A press with another button only notes the key for a later double click. The right button
// selects the node and fills the list itself, as setting the current item does not raise
// itemClicked.
void frmMain::tvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    LogPage &page = *pages.log;
    QTreeWidgetItem *node = page.tvwLog->itemAt(position);
    if (!node)
        return;
    const QString key = logtree::NodeKey(*node);
    if (button != Qt::RightButton) {
        MouseDownKey = key;
        return;
    }
    page.tvwLog->setCurrentItem(node);
    FillLogList(key, NodeRootName(*node));
    offerDelete(*page.tvwLog, key, position);
}

void frmMain::lvwLog_ColumnClick()
{
    loglist::ReverseSort(*pages.log->lvwLog);
}

void frmMain::lvwLog_ItemClick(QTreeWidgetItem *item)
{
    if (item)
        browseListItem(loglist::ItemKey(*item), loglist::ItemTag(*item));
}

// Acts on the key noted at the last press, not on the current item. A log entry opens its detail
// if a log is chosen; a folder entry is looked up in the tree, its branch is opened and its logs
// replace the folders in the list.
void frmMain::lvwLog_DblClick()
{
    if (MouseDownKey.isEmpty())
        return;
    const QString letter = modMain::LastWord(MouseDownKey);
    if (letter.size() != 1 || !logkinds::IsFolderLetter(letter.at(0))) {
        if (BrowseDatas.Types && BrowseDatas.SeqNo != 0)
            cmdDetail_Click();
        return;
    }
    const QTreeWidgetItem *node = logtree::FindNode(*pages.log->tvwLog, MouseDownKey);
    // A folder that has left the tree, or a node without a parent, has no branch to open.
    if (!node || !node->parent())
        return;
    node->parent()->setExpanded(true);
    const QString model = NodeRootName(*node);
    FillLogList(MouseDownKey, model);
    if (const QTreeWidgetItem *first = pages.log->lvwLog->topLevelItem(0))
        FillLogDetail(loglist::ItemKey(*first), model);
}

void frmMain::lvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    LogPage &page = *pages.log;
    QTreeWidgetItem *item = page.lvwLog->itemAt(position);
    if (!item)
        return;
    const QString key = loglist::ItemKey(*item);
    if (button != Qt::RightButton) {
        MouseDownKey = key;
        return;
    }
    FillLogDetail(key, loglist::ItemTag(*item));
    page.lvwLog->setCurrentItem(item);
    offerDelete(*page.lvwLog, key, position);
}

// The key is put on the menu action first, because popup returns at once and the choice comes
// later. The position is relative to the view's viewport, as the mouse handlers get it, so the
// viewport maps it to the screen.
void frmMain::offerDelete(QTreeWidget &view, const QString &key, const QPoint &position)
{
    pagecontrols::setTag(pages.log->mnuDelete, key);
    pages.log->mnuDeletes->popup(view.viewport()->mapToGlobal(position));
}
