#pragma once

#include "records/LogHeadQuery.h"
#include "shell/StoredLogsNotice.h"

#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class BrowseDatasType;
class Failure;
class LogPage;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class ShownChoices;
class ProgressWindow;
namespace logdetail {
struct FillOutcome;
}
namespace logkinds {
struct LogKind;
}
namespace loglist {
struct Listing;
}

// The commands of the main window's Log In/Out page: the log tree with its grouping boxes, the list
// of a node's contents, the detail grid of the entry chosen, and the deletion of stored data from the
// page. Each command reads what it shows before it shows any of it: a read that fails is told, what
// was not done first, and leaves the page as it was.
//
// The main window owns it and hands it out (frmMain::logPage); it speaks to the window only through
// the Window it is given. It keeps the models at the roots of the tree, whether the tree is to be
// built anew before it is next shown, the grouping the tree is built with, the node and the item the
// page shows highlighted, the key last pressed and the unreadable logs it has named to the user; it
// works on the Log In/Out page. It listens to the window's notice that the stored logs changed,
// which marks the tree to be built anew, and sends it after a deletion.
//
// When it runs: inside a command of the window, on the user-interface thread. The page's events run
// through the window's command gate (Window::runCommand), after which each choice control shows what
// its page shows: the grouping boxes, the tree and the list are among the window's ShownChoices. It
// never holds the gate itself.
class LogPageCommands : public QObject
{
public:
    // The grouping boxes chkLog(0) to chkLog(2): the tree groups by serial number, station, user.
    using Grouping = std::array<bool, 3>;

    // What the page needs of the main window.
    class Window
    {
    public:
        virtual ~Window() = default;
        // Runs a command of the page's controls through the command gate; after it, refused or not,
        // each choice control shows what its page shows.
        virtual void runCommand(const std::function<void()> &command) = 0;
        // The stored log selected for viewing, which the page's detail sets.
        virtual BrowseDatasType &browsed() = 0;
        // The link's model: the one root of a tree without stored logs.
        virtual QString linkModel() const = 0;
        // The page buttons, locked while a grouping box builds the tree anew.
        virtual QList<QWidget *> pageButtons() = 0;
        // View Data: the browsed log opened on the data view page.
        virtual void openBrowsedLog() = 0;
        // Whether stored data may be deleted now; a refusal has been told.
        virtual bool deletionGranted() = 0;
        // The window the page's messages stand over.
        virtual QWidget *messageOwner() = 0;
        // The progress window, which a long deletion shows.
        virtual ProgressWindow &progressWindow() = 0;
    };

    LogPageCommands(LogPage &page, StoredLogsNotice &storedLogs, std::unique_ptr<Window> window, ShownChoices &choices);
    ~LogPageCommands() override;

    // The models of the stored logs into the tree's roots; the link's model alone when there are
    // none. Throws the Failure of the database, the roots left as they were.
    void LoadModelList();
    // Reads the models again and, when the tree is dirty, builds it anew. A database failure is
    // told once ("The stored logs could not be listed.") and leaves the models, the tree and its
    // dirty mark as they were; false then.
    bool RebuildLogTree();
    void RefreshLogPage();
    // A grouping box was ticked or cleared (index 0 serial number, 1 station, 2 user): the tree
    // built anew with the boxes' grouping and its selected node listed. False when the tree could
    // not be read (told): the tree and its grouping stay as they were, and so the boxes show.
    bool chkLog_Click(int index);
    // Lists a tree node's contents: its child folders, or the logs of a kind folder of `model`. A
    // read that fails is told and leaves the list as it was: false then.
    bool FillLogList(const QString &key, const QString &model);
    // Shows a stored log or folder in the detail grid, by the item's key ("12 G") and model, and
    // makes it the browsed log: the Detail and Instrument buttons are usable exactly when a stored
    // log is shown. A message about the fill (a missing trend file) follows the fill. A read that
    // fails is told ("The log's details were not shown.") and leaves the grid and the browsed log as
    // they were: false then.
    bool FillLogDetail(const QString &key, const QString &model);
    // The filter of the logs below the tree node with that key; none when the tree has no such node.
    std::optional<loghead::Filter> NodeWhereClause(const QString &key) const;
    // A node chosen in the tree: listed, and the first entry of its list shown as the browsed log.
    // False when a read was refused (told): the list, the grid and the browsed log stay.
    bool tvwLog_NodeClick(QTreeWidgetItem *node);
    // A press on the tree: another button than the right one keeps the node's key for a double
    // click of the list; the right button lists the node and offers Delete for it.
    void tvwLog_MouseDown(Qt::MouseButton button, const QPoint &position);
    // A click on the list's header reverses the list's order.
    void lvwLog_ColumnClick();
    // An item chosen in the list: shown as the browsed log; false when its read was refused (told).
    bool lvwLog_ItemClick(QTreeWidgetItem *item);
    // A double click on the list acts on the key last pressed: a folder is listed, a log opened on
    // the data view page.
    void lvwLog_DblClick();
    // A press on the list: another button than the right one keeps the item's key; the right button
    // shows the item as the browsed log and offers Delete for it.
    void lvwLog_MouseDown(Qt::MouseButton button, const QPoint &position);
    // Deletes what the menu's key names, after the program password and a question.
    void mnuDelete_Click();
    // The Export Raw Data box: every reload of a trend writes its raw-data file while it is ticked.
    void chkRawData_Click();

    // Whether the tree is built anew before it is next shown: logs were stored or deleted since it
    // was built, or its grouping changed.
    bool treeDirty() const { return m_treeDirty; }
    // The tree built anew before it is next shown, as after the start (the built-in defaults).
    void markTreeDirty() { m_treeDirty = true; }
    // The grouping the tree is built with, built already or, while the tree is dirty, to be built.
    const Grouping &grouping() const { return m_grouping; }
    // The grouping the settings file gives: the tree is built anew with it before it is next shown.
    void setGrouping(const Grouping &grouping);
    // The roots of the tree, ascending.
    const QStringList &storedModels() const { return m_storedModels; }
    // The key of the tree node or list item last pressed with another than the right button.
    const QString &mouseDownKey() const { return m_mouseDownKey; }

private:
    // The grouping boxes, the tree and the list among the window's choice controls, showing the
    // grouping, the node and the item the page shows.
    void addShownChoices(ShownChoices &choices);
    // The events of the page's boxes, tree, list, buttons and Delete menu, each through the command
    // gate.
    void connectPage();
    // What the tree and the list highlight now becomes what the page shows: run as the page shows a
    // tree, a list or a detail.
    void keepHighlights();
    // The grouping the boxes are ticked for.
    Grouping groupingOfBoxes() const;
    // Builds the tree of the stored models; returns the stored logs it left out as unreadable.
    // Throws the Failure of a query, the tree left as it was.
    QList<loghead::UnreadableLog> buildLogTree();
    // Names the unreadable logs left out that the user has not been told of yet, in one message.
    void tellUnreadableLogs(const QList<loghead::UnreadableLog> &logs);
    // Tells that the stored logs could not be listed, and why.
    void tellNotListed(const Failure &failure);
    // Reads what the list would show of the node with that key, not yet shown: none for a key that
    // lists nothing. False when the read failed (told).
    bool readLogList(const QString &key, const QString &model, std::optional<loglist::Listing> &listing);
    // Shows the listing of the node with that key; the browsed log is reset once it found something.
    void showLogList(const QString &key, loglist::Listing &&listing);
    // Lists the node with that key and makes the first entry of the list the browsed log, both read
    // before either shows. False when a read failed (told as a listing refused): nothing changed.
    bool listNode(const QString &key, const QString &model);
    // Makes a listed entry the browsed log, as the list's click does; false when its read failed
    // (told): nothing changed.
    bool browseListItem(const QString &key, const QString &model);
    // The entry's detail, filled out of view, put on view, and the entry made the browsed log, a leak
    // check with its power-on span.
    void browseFilled(const QString &key, const QString &model, const logdetail::FillOutcome &filled);
    // The detail of the entry filled out of view; none when its read failed (told).
    std::optional<logdetail::FillOutcome> readLogDetail(const QString &key, const QString &model);
    // Puts the detail filled out of view on view and makes its log the browsed one, then tells the
    // fill's notice.
    void showLogDetail(const QString &model, const logdetail::FillOutcome &filled);
    void listFirstRoot();
    // Pops up the Delete menu at a pressed place of the tree or the list, for the key there.
    void offerDelete(QTreeWidget &view, const QString &key, const QPoint &position);
    // One deletion scope each: the question, the deletion, then the tree and the list.
    void deleteRoot(const QString &key);
    void deleteFolder(const QString &key);
    void deleteListedLogs(const QString &key, const logkinds::LogKind &kind);
    // After a deletion: the notice that the stored logs changed, the tree built anew and the node
    // `listedAfterRebuild` finds in it selected and listed (the first root when it finds none), then
    // forgetDeletedLog. A tree or list that cannot be read meanwhile is told; still nothing shows a
    // log that went.
    void refreshAfterDeletion(const std::function<QTreeWidgetItem *()> &listedAfterRebuild);
    // After a deletion the detail grid and View Data keep the browsed log only while it is stored.
    void forgetDeletedLog();

    LogPage &m_page;
    StoredLogsNotice &m_storedLogs;
    std::unique_ptr<Window> m_window;
    QStringList m_storedModels;
    bool m_treeDirty = true; // not built since the start
    Grouping m_grouping{};
    // The keys of the tree node and the list item the page shows highlighted; empty: none.
    QString m_shownNode;
    QString m_shownItem;
    QString m_mouseDownKey;
    QSet<QString> m_toldUnreadableLogs; // the unreadable logs named to the user, as they were named
};
