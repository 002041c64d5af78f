#pragma once

#include "records/LogHeadQuery.h"

#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class Failure;
class QTreeWidget;
class QTreeWidgetItem;
class frmMain;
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
// was not done first, and leaves the page as it was, the highlight put back where it was, so that
// what is highlighted is what is shown.
//
// The main window owns it and keeps the page's commands under their names (RebuildLogTree,
// FillLogList, tvwLog_NodeClick, mnuDelete_Click, ...), each handing over to it. It works on the
// window's Log In/Out page and what the window keeps of it (StoredModels, LogTreeDirty,
// MouseDownKey), on the browsed log (BrowseDatas), and after a deletion on the data view of a log
// that went; it holds only the unreadable logs it has named to the user.
//
// When it runs: inside a command of the window, on the user-interface thread. The page's events
// (connectPage) run through the window's command gate, the RunCommand it is given
// (frmMain::runCommand): while another command runs they do not run, and a choice that did not go
// through is put back. It never holds the gate itself.
class LogPageCommands : public QObject
{
public:
    // Runs a command of the window's controls through the command gate.
    using RunCommand = std::function<void(const std::function<void()> &)>;

    LogPageCommands(frmMain &window, RunCommand runCommand);

    // The events of the page's boxes, tree, list and Delete menu, each through the command gate.
    void connectPage();

    // The window's commands of the page, as frmMain.h describes them.
    void LoadModelList();
    bool RebuildLogTree();
    void RefreshLogPage();
    bool chkLog_Click(int index);
    bool FillLogList(const QString &key, const QString &model);
    bool FillLogDetail(const QString &key, const QString &model);
    bool tvwLog_NodeClick(QTreeWidgetItem *node);
    void tvwLog_MouseDown(Qt::MouseButton button, const QPoint &position);
    void lvwLog_ColumnClick();
    bool lvwLog_ItemClick(QTreeWidgetItem *item);
    void lvwLog_DblClick();
    void lvwLog_MouseDown(Qt::MouseButton button, const QPoint &position);
    void mnuDelete_Click();

    // Whether the log is stored; a database that cannot say counts as not, so nothing of it stays
    // on view. Another program's hold on the database is no answer: its Failure is thrown to the
    // command, and the view stays.
    static bool isStored(const QString &model, LogType types, qint32 seqNo);

private:
    // Runs the command of a choice the user made on the page (a box ticked, a node or an item
    // chosen) through the command gate; when it does not run or does not go through, `putBack`
    // gives the choice back, so that the page shows what it shows.
    void runChoice(const std::function<bool()> &command, const std::function<void()> &putBack);
    // Builds the tree of StoredModels; returns the stored logs it left out as unreadable. Throws
    // the Failure of a query, the tree left as it was.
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
    // The entry's detail, filled out of view, put on view, and the entry made the browsed log: a
    // log item's kind and number, a leak check's power-on span too.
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
    // After a deletion: the tree built anew and the node `listedAfterRebuild` finds in it selected
    // and listed (the first root when it finds none), then forgetDeletedLogs. A tree or list that
    // cannot be read meanwhile is told; still nothing shows a log that went.
    void refreshAfterDeletion(const std::function<QTreeWidgetItem *()> &listedAfterRebuild);
    // After a deletion nothing shows a log that went: the detail grid and View Data keep the
    // browsed log only while it is stored, and a data view of a log that went shows nothing.
    void forgetDeletedLogs();

    frmMain &m_window;
    RunCommand m_runCommand;
    QSet<QString> m_toldUnreadableLogs; // the unreadable logs named to the user, as they were named
};
