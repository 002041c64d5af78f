#pragma once

#include "records/LogHeadQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// The log tree tvwLog: one root per model, below it a folder per serial number, station and user
// as the grouping boxes choose, a folder per month and a folder per kind of log. A node holds no
// more than its caption and its letter; its key and the filter that selects the logs below it (its
// own and its ancestors' values) are read from its path.
//
// Keys: a root is its position among the models from 0, " #" ("0 #"); a folder is an identifier
// that tells its whole path, a blank and the letter of its kind (S, T, U, M or the kind's folder
// letter, records/LogKinds.h). The identifier joins the model's position from 1, "." and the
// captions of the path, each percent-encoded and the levels separated by "/", so that two paths
// never share a key.
namespace logtree {

// The levels below a root: serial number, station and user as ticked, then the month.
QList<loghead::Identity> Levels(bool bySerialNo, bool byStationID, bool byUserID);

// Adds the root of `model` (its position among the models from 1) and its folders, made from the
// model's stored groups of those levels, in one walk over them; the kinds of the maker mode only
// with `makerMode`. Siblings stand in caption order (loghead::CaptionSortKey). Returns the root.
QTreeWidgetItem *AddModel(QTreeWidget &tree, int position, const QString &model, const QList<loghead::Identity> &levels,
                          const loghead::StoredGroups &groups, bool makerMode);

// Builds the tree anew from the database at `databasePath`: the root of each of `models`, expanded,
// with its folders (AddModel), all made from one pass over the stored logs, which calls `between`
// after each log it reads (loghead::StoredGroupsByModel). Returns the logs left out for a value that
// cannot be read. Throws the Failure of the database, the tree left as it was.
QList<loghead::UnreadableLog> Build(QTreeWidget &tree, const QStringList &models,
                                    const QList<loghead::Identity> &levels, bool makerMode, const QString &databasePath,
                                    const std::function<void()> &between = nullptr);

QString NodeKey(const QTreeWidgetItem &node);
// The last letter of the node's key: '#' for a root, else the letter of its level or kind.
QChar NodeLetter(const QTreeWidgetItem &node);
// The filter of the logs below the node; empty for a root.
loghead::Filter NodeFilter(const QTreeWidgetItem &node);
// The caption of the root above the node; empty for a root.
QString NodeRootName(const QTreeWidgetItem &node);

// The node with that key; nullptr when there is none.
QTreeWidgetItem *FindNode(const QTreeWidget &tree, const QString &key);
// A node's place in the tree, counted from 1 from the first root down, each node before its
// children; 0 for nullptr. NodeAt gives the node at a place (nullptr beyond the last).
int NodePosition(const QTreeWidget &tree, const QTreeWidgetItem *node);
QTreeWidgetItem *NodeAt(const QTreeWidget &tree, int position);

} // namespace logtree
