// The commands of the Log In/Out page (shell/LogPageCommands.h): the log tree with its grouping
// boxes, the list of a node's contents, the detail grid of the entry chosen, and the events of the
// tree, the list and the page's buttons. The deletion is in LogPageDeletion.cpp.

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
#include "platform/ControlPlace.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"
#include "platform/ShortSteps.h"
#include "platform/dialogs.h"
#include "records/BrowseDatasType.h"
#include "records/LogKinds.h"
#include "shell/ShownChoices.h"
#include "shell/frmMainLayout.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

constexpr int kTreeIndentTwips = 100;
// The most unreadable logs one message names; it counts them all.
constexpr qsizetype kNamedUnreadableLogs = 10;

// The size test comes first because at(0) must not be called on an empty string. A last word of
// two or more characters is no group letter either.
bool isGroupLetter(const QString &letter)
{
    return letter.size() == 1 && logkinds::IsGroupLetter(letter.at(0));
}

// Null stands for anything that is not a single folder letter, and readLogList then leaves its
// listing empty.
const logkinds::LogKind *kindOfFolder(const QString &letter)
{
    return letter.size() == 1 ? logkinds::ByFolderLetter(letter.at(0)) : nullptr;
}

} // namespace

// The constructor reads nothing from the database. The tree starts out dirty and is built by the
// first RebuildLogTree, and a change of the stored logs only marks it again. The choices are used
// here and not kept.
LogPageCommands::LogPageCommands(LogPage &page, StoredLogsNotice &storedLogs, std::unique_ptr<Window> window,
                                 ShownChoices &choices)
    : m_page(page), m_storedLogs(storedLogs), m_window(std::move(window))
{
    addShownChoices(choices);
    connectPage();
    connect(&m_storedLogs, &StoredLogsNotice::changed, this, &LogPageCommands::markTreeDirty);
}

LogPageCommands::~LogPageCommands() = default;

void LogPageCommands::addShownChoices(ShownChoices &choices)
{
    // The functions handed over run later and read m_grouping at that time. The index k is
    // captured by value because the loop variable is gone by then.
    for (std::size_t k = 0; k < m_page.chkLog.size(); ++k)
        choices.add(*m_page.chkLog[k], [this, k] { return m_grouping[k]; });
    // The node and the item are looked up by key at each call, so no pointer to an item is held
    // while a rebuild or a new listing replaces the items.
    choices.add(*m_page.tvwLog, [this] { return logtree::FindNode(*m_page.tvwLog, m_shownNode); });
    choices.add(*m_page.lvwLog, [this] { return loglist::FindItem(*m_page.lvwLog, m_shownItem); });
}

void LogPageCommands::connectPage()
{
    // toggled also fires when code changes the box, unlike the clicked signal used for chkRawData
    // below. The inner functions capture by reference, here and below, so runCommand has to run
    // them before it returns and must not queue them.
    for (int k = 0; k < int(m_page.chkLog.size()); ++k)
        connect(m_page.chkLog[std::size_t(k)], &QCheckBox::toggled, this,
                [this, k] { m_window->runCommand([&] { chkLog_Click(k); }); });
    connect(m_page.tvwLog, &LogView::chosen, this,
            [this](QTreeWidgetItem *node) { m_window->runCommand([&] { tvwLog_NodeClick(node); }); });
    connect(&m_page, &LogPage::tvwLogMouseDown, this, [this](Qt::MouseButton button, const QPoint &position) {
        m_window->runCommand([&] { tvwLog_MouseDown(button, position); });
    });
    // The one event here that does not pass through the command gate: it only turns round the
    // order of the items already listed and reads no stored log.
    connect(m_page.lvwLog->header(), &QHeaderView::sectionClicked, this, [this] { lvwLog_ColumnClick(); });
    connect(m_page.lvwLog, &LogView::chosen, this,
            [this](QTreeWidgetItem *item) { m_window->runCommand([&] { lvwLog_ItemClick(item); }); });
    connect(&m_page, &LogPage::lvwLogDblClick, this, [this] { m_window->runCommand([this] { lvwLog_DblClick(); }); });
    connect(&m_page, &LogPage::lvwLogMouseDown, this, [this](Qt::MouseButton button, const QPoint &position) {
        m_window->runCommand([&] { lvwLog_MouseDown(button, position); });
    });
    connect(m_page.mnuDelete, &QAction::triggered, this,
            [this] { m_window->runCommand([this] { mnuDelete_Click(); }); });
    connect(m_page.cmdDetail, &QPushButton::clicked, this,
            [this] { m_window->runCommand([this] { m_window->openBrowsedLog(); }); });
    connect(m_page.chkRawData, &QCheckBox::clicked, this,
            [this] { m_window->runCommand([this] { chkRawData_Click(); }); });
}

// Run this after the highlight has moved. A view without a current item gives an empty key.
// Without this call the window's choices would go back to the node or item noted before.
void LogPageCommands::keepHighlights()
{
    const QTreeWidgetItem *node = m_page.tvwLog->currentItem();
    const QTreeWidgetItem *item = m_page.lvwLog->currentItem();
    m_shownNode = node ? logtree::NodeKey(*node) : QString();
    m_shownItem = item ? loglist::ItemKey(*item) : QString();
}

// ---------------------------------------------------------------- the tree

void LogPageCommands::LoadModelList()
{
    dao::Database db(Globals::DatabasePath);
    // Read into a local first: when the query throws, m_storedModels has not been touched.
    const QStringList stored = loghead::StoredModels(db);
    m_storedModels = stored.isEmpty() ? QStringList{m_window->linkModel()} : stored;
}

bool LogPageCommands::RebuildLogTree()
{
    // LoadModelList may succeed and the build after it fail. The old models are then put back, so
    // that they still match the roots of the tree that stayed.
    const QStringList modelsBefore = m_storedModels;
    try {
        LoadModelList();
        // The models are read even when the tree is clean; only the build is skipped. A caller
        // that needs a new tree has to set the mark first, as chkLog_Click does.
        if (!m_treeDirty)
            return true;
        const QList<loghead::UnreadableLog> leftOut = buildLogTree();
        // A build that throws never gets here, so the tree stays due. The mark is cleared before
        // the message, so one set while the message stands is not wiped out.
        m_treeDirty = false;
        tellUnreadableLogs(leftOut);
        return true;
    } catch (const Failure &failure) {
        m_storedModels = modelsBefore;
        tellNotListed(failure);
    }
    return false;
}

QList<loghead::UnreadableLog> LogPageCommands::buildLogTree()
{
    QTreeWidget &tree = *m_page.tvwLog;
    const QList<loghead::Identity> levels = logtree::Levels(m_grouping[0], m_grouping[1], m_grouping[2]);
    // Read in short steps, the window's events passing between them.
    const QList<loghead::UnreadableLog> leftOut =
        logtree::Build(tree, m_storedModels, levels, Globals::MakerMode, Globals::DatabasePath, shortsteps::Stepper());
    // Never narrower than the style's own indentation, which leaves room for the branch buttons.
    tree.setIndentation(std::max(place::ToPixelsX(&tree, kTreeIndentTwips),
                                 tree.style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, &tree)));
    // With a single model the root needs no branch button of its own; from two models on, each
    // root can be folded.
    tree.setRootIsDecorated(m_storedModels.size() > 1);
    keepHighlights();
    return leftOut;
}

void LogPageCommands::tellUnreadableLogs(const QList<loghead::UnreadableLog> &logs)
{
    QStringList untold;
    for (const loghead::UnreadableLog &log : logs) {
        // Both values are put in by one call, so a "%1" inside the stored value is not taken for a
        // placeholder. The line is also the key for what was told: the same log with another
        // unreadable value is told again.
        const QString line = QStringLiteral("SeqNo %1: %2").arg(log.seqNo, log.value);
        if (!m_toldUnreadableLogs.contains(line))
            untold << line;
    }
    if (untold.isEmpty())
        return;
    // With 12 untold logs the message gives the count 12, names the first 10 and ends with "...";
    // with exactly 10 it names them all without the dots.
    QStringList named = untold.mid(0, kNamedUnreadableLogs);
    if (untold.size() > kNamedUnreadableLogs)
        named << QStringLiteral("...");
    dialogs::messageBox(
        modMain::LoadText(textid::UnreadableLogsLeftOut, {untold.size(), named.join(QStringLiteral("\r\n"))}),
        dialogs::Buttons::Ok, dialogs::Icon::Exclamation, modMain::LoadText(textid::DataTab), m_window->messageOwner());
    // The whole of untold is remembered, including lines beyond the ten named, so a rebuild that
    // meets the same logs again shows no message.
    for (const QString &line : std::as_const(untold))
        m_toldUnreadableLogs.insert(line);
}

void LogPageCommands::tellNotListed(const Failure &failure)
{
    dialogs::messageBox(
        dataaccess::FailureMessage(failure, modMain::LoadText(textid::LogsNotListed), dataaccess::Access::Read),
        dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::DataTab), m_window->messageOwner());
}

void LogPageCommands::RefreshLogPage()
{
    // update() only asks for a repaint; neither the tree nor the list is read again.
    for (QWidget *control : std::initializer_list<QWidget *>{m_page.tvwLog, m_page.lvwLog, m_page.vfgLog})
        control->update();
}

LogPageCommands::Grouping LogPageCommands::groupingOfBoxes() const
{
    Grouping ticked{};
    for (std::size_t k = 0; k < ticked.size(); ++k)
        ticked[k] = m_page.chkLog[k]->isChecked();
    return ticked;
}

void LogPageCommands::setGrouping(const Grouping &grouping)
{
    // An unchanged grouping must not mark the tree, or it would be built anew for nothing.
    if (grouping == m_grouping)
        return;
    m_grouping = grouping;
    m_treeDirty = true;
}

bool LogPageCommands::chkLog_Click(int)
{
    // Before the database the tree is not built: it takes the grouping when it is.
    if (Globals::DatabasePath.isEmpty()) {
        m_grouping = groupingOfBoxes();
        return true;
    }
    // The build lets the window's events pass between its steps. Without the lock, a click on a
    // box or a page button could start another command in the middle of it.
    QList<QWidget *> locked(m_page.chkLog.begin(), m_page.chkLog.end());
    locked.append(m_window->pageButtons());
    // The earlier states are kept by position, so a control that was already disabled is not
    // enabled at the end.
    QList<bool> wasEnabled;
    for (QWidget *control : std::as_const(locked)) {
        wasEnabled << control->isEnabled();
        control->setEnabled(false);
    }
    // The new grouping has to be in place before the rebuild, which reads it. Example: from {true,
    // false, false} the station box is ticked, giving {true, true, false}; if the read fails,
    // {true, false, false} comes back and the station box shows unticked again.
    const Grouping groupingBefore = std::exchange(m_grouping, groupingOfBoxes());
    // Without the mark, RebuildLogTree would read the models and return true with the old tree
    // still standing.
    const bool wasDirty = std::exchange(m_treeDirty, true);
    const bool rebuilt = RebuildLogTree();
    if (rebuilt) {
        QTreeWidget &tree = *m_page.tvwLog;
        // When the new tree comes without a selection, its first root is taken, so that the list
        // does not go on showing a node of the old tree.
        if (tree.selectedItems().isEmpty() && tree.topLevelItemCount() > 0)
            tree.setCurrentItem(tree.topLevelItem(0));
        // The result is not used: a listing that fails is told there, but the tree already has its
        // new grouping, so the command still counts as done.
        if (!tree.selectedItems().isEmpty())
            tvwLog_NodeClick(tree.selectedItems().first());
    } else {
        // The tree stays as it stands, and with it its grouping, which the boxes show again.
        m_grouping = groupingBefore;
        m_treeDirty = wasDirty;
    }
    for (qsizetype k = 0; k < locked.size(); ++k)
        locked[k]->setEnabled(wasEnabled[k]);
    return rebuilt;
}

// ---------------------------------------------------------------- the list

bool LogPageCommands::FillLogList(const QString &key, const QString &model)
{
    // Unlike listNode, this leaves the detail grid unread and makes no entry the browsed log. A
    // key that lists nothing gives true and leaves the list as it is.
    std::optional<loglist::Listing> listing;
    if (!readLogList(key, model, listing))
        return false;
    if (listing)
        showLogList(key, std::move(*listing));
    return true;
}

bool LogPageCommands::readLogList(const QString &key, const QString &model, std::optional<loglist::Listing> &listing)
{
    // The last word of a key tells its kind: "0 #" gives "#", "12 G" gives "G".
    const QString letter = modMain::LastWord(key);
    try {
        // Child folders come from the tree already built, while logs are queried from the database
        // with the node's filter.
        if (isGroupLetter(letter))
            listing = loglist::ReadFolders(logtree::FindNode(*m_page.tvwLog, key));
        else if (const logkinds::LogKind *kind = kindOfFolder(letter))
            listing = loglist::ReadLogs(*kind, model, NodeWhereClause(key), Globals::DatabasePath);
    } catch (const Failure &failure) {
        tellNotListed(failure);
        return false;
    }
    return true;
}

void LogPageCommands::showLogList(const QString &key, loglist::Listing &&listing)
{
    // deleteListedLogs starts from this key when it looks for the folder to list again after a
    // deletion.
    m_page.ListedKey = key;
    const bool folders = listing.layout == loglist::Listing::Layout::Folders;
    if (!folders)
        m_page.ListedFilter = listing.filter.value_or(loghead::Filter());
    // Nothing stays browsed from an earlier node once a listing found something.
    if (folders ? !listing.items.empty() : listing.rowsRead) {
        // Type and number are reset together, because a double click opens the browsed log only
        // when both are set.
        m_window->browsed().Types.reset();
        m_window->browsed().SeqNo = 0;
    }
    loglist::Show(*m_page.lvwLog, std::move(listing));
    // The count is taken from the view, since the listing has been moved into it and must not be
    // read any more.
    if (!folders && m_page.lvwLog->topLevelItemCount() == 0) {
        loglist::ShowEmptyFolder(*m_page.vfgLog);
        m_page.cmdDetail->setEnabled(false);
        frmMainLayout::LayoutLogPage(m_page); // fits the grid's columns to its new column count
    }
    m_page.lvwLog->update();
    keepHighlights();
}

bool LogPageCommands::listNode(const QString &key, const QString &model)
{
    std::optional<loglist::Listing> listing;
    if (!readLogList(key, model, listing))
        return false;
    if (!listing)
        return true;
    // The first entry belongs to the listing, which is moved away below, so its key and model are
    // copied out beforehand.
    const QTreeWidgetItem *first = listing->first();
    const QString firstKey = first ? loglist::ItemKey(*first) : QString();
    const QString firstModel = first ? loglist::ItemTag(*first) : QString();
    // Nothing is listed when the first entry cannot be shown either, and that is what is told.
    std::optional<logdetail::FillOutcome> firstFilled;
    try {
        // The grid filled here is out of view, so a failure half way leaves the visible one
        // untouched. An empty listing skips this, and only the list is shown.
        if (first)
            firstFilled = logdetail::FillLogDetail(m_page.detailOutOfView(), firstKey, firstModel);
    } catch (const Failure &failure) {
        tellNotListed(failure);
        return false;
    }
    showLogList(key, std::move(*listing));
    // This has to follow showLogList, which resets the browsed log and sets the ListedFilter that
    // browseFilled copies for a leak check. In the other order the entry just browsed would be
    // lost.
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
    // A leak check is browsed with its power-on span: the item's key and the folder it is listed in.
    if (filled.types == LogType::LeakCheck) {
        m_window->browsed().Keys = key;
        m_window->browsed().Sql = m_page.ListedFilter;
    }
}

// ---------------------------------------------------------------- events

bool LogPageCommands::tvwLog_NodeClick(QTreeWidgetItem *node)
{
    return !node || listNode(logtree::NodeKey(*node), logtree::NodeRootName(*node));
}

void LogPageCommands::tvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    // A press beside the nodes does nothing, and the key pressed earlier stays.
    QTreeWidgetItem *node = m_page.tvwLog->itemAt(position);
    if (!node)
        return;
    const QString key = logtree::NodeKey(*node);
    if (button != Qt::RightButton) {
        m_mouseDownKey = key;
        return;
    }
    // The right button lists the node only: the detail and the browsed log stay.
    std::optional<loglist::Listing> listing;
    if (!readLogList(key, logtree::NodeRootName(*node), listing))
        return;
    // The node is highlighted only once its read went through, and before showLogList, which notes
    // the highlight as the one to keep.
    m_page.tvwLog->setCurrentItem(node);
    if (listing)
        showLogList(key, std::move(*listing));
    offerDelete(*m_page.tvwLog, key, position);
}

void LogPageCommands::lvwLog_ColumnClick()
{
    loglist::ReverseSort(*m_page.lvwLog);
}

bool LogPageCommands::lvwLog_ItemClick(QTreeWidgetItem *item)
{
    return !item || browseListItem(loglist::ItemKey(*item), loglist::ItemTag(*item));
}

void LogPageCommands::lvwLog_DblClick()
{
    if (m_mouseDownKey.isEmpty())
        return;
    const QString letter = modMain::LastWord(m_mouseDownKey);
    // The key may come from the tree or the list. If it does not end in a folder letter, the log
    // opened is the browsed one, not one looked up by this key.
    if (letter.size() != 1 || !logkinds::IsFolderLetter(letter.at(0))) {
        if (m_window->browsed().Types && m_window->browsed().SeqNo != 0)
            m_window->openBrowsedLog();
        return;
    }
    const QTreeWidgetItem *node = logtree::FindNode(*m_page.tvwLog, m_mouseDownKey);
    // The parent is expanded below, so a node without one is left alone, as is a key the tree no
    // longer has.
    if (!node || !node->parent())
        return;
    // The folder is listed in the list; the tree's highlight stays where it is.
    if (listNode(m_mouseDownKey, logtree::NodeRootName(*node)))
        node->parent()->setExpanded(true);
}

void LogPageCommands::lvwLog_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    QTreeWidgetItem *item = m_page.lvwLog->itemAt(position);
    if (!item)
        return;
    const QString key = loglist::ItemKey(*item);
    if (button != Qt::RightButton) {
        m_mouseDownKey = key;
        return;
    }
    if (!browseListItem(key, loglist::ItemTag(*item)))
        return;
    // browseListItem has already noted the highlights, but with the item current before this
    // press. They are noted again after the move, or the list would go back to the old item.
    m_page.lvwLog->setCurrentItem(item);
    keepHighlights();
    offerDelete(*m_page.lvwLog, key, position);
}

void LogPageCommands::chkRawData_Click()
{
    Globals::RawDataExport = m_page.chkRawData->isChecked();
}

void LogPageCommands::offerDelete(QTreeWidget &view, const QString &key, const QPoint &position)
{
    // popup() returns at once, so the key travels on the menu action, from which mnuDelete_Click
    // reads it when Delete is chosen.
    pagecontrols::setTag(m_page.mnuDelete, key);
    // The position is relative to the viewport, as itemAt takes it, and so it is mapped from the
    // viewport and not from the view with its frame and header.
    m_page.mnuDeletes->popup(view.viewport()->mapToGlobal(position));
}

std::optional<loghead::Filter> LogPageCommands::NodeWhereClause(const QString &key) const
{
    if (const QTreeWidgetItem *node = logtree::FindNode(*m_page.tvwLog, key))
        return logtree::NodeFilter(*node);
    return std::nullopt;
}

// ---------------------------------------------------------------- the detail grid

bool LogPageCommands::FillLogDetail(const QString &key, const QString &model)
{
    // Unlike browseListItem, this does not set the power-on span of a leak check in the browsed
    // log.
    const std::optional<logdetail::FillOutcome> filled = readLogDetail(key, model);
    if (filled)
        showLogDetail(model, *filled);
    return filled.has_value();
}

std::optional<logdetail::FillOutcome> LogPageCommands::readLogDetail(const QString &key, const QString &model)
{
    try {
        return logdetail::FillLogDetail(m_page.detailOutOfView(), key, model);
    } catch (const Failure &failure) {
        dataaccess::ShowNotice(
            dataaccess::DatabaseNotice(failure, modMain::LoadText(textid::LogDetailNotShown), dataaccess::Access::Read),
            m_window->messageOwner());
    }
    return std::nullopt;
}

void LogPageCommands::showLogDetail(const QString &model, const logdetail::FillOutcome &filled)
{
    // Call this only after a fill that succeeded: it puts on view whatever the grid out of view
    // holds.
    m_page.showDetailFilled();
    BrowseDatasType &browsed = m_window->browsed();
    browsed.setModelName(model);
    browsed.Types = filled.types;
    browsed.SeqNo = filled.seqNo;
    m_page.cmdDetail->setEnabled(filled.logShown);
    m_page.cmdLogInst->setEnabled(filled.logShown);
    // Fits the grid's column widths to its new column count.
    frmMainLayout::LayoutLogPage(m_page);
    keepHighlights();
    // The notice comes last, so the grid, the buttons and the browsed log already agree while the
    // message stands.
    if (filled.notice)
        dataaccess::ShowNotice(*filled.notice, m_window->messageOwner());
}
