#pragma once

#include "records/LogHeadQuery.h"

#include <QList>
#include <QString>

#include <optional>

class FlexGrid;
class QTreeWidget;
class QTreeWidgetItem;
namespace logkinds {
struct LogKind;
}

// The list lvwLog of the Log In/Out page: the contents of one tree node, in report view.
//
// A folder listing shows the node's child folders in tree order. A log listing shows the logs of a
// kind folder, read from Log_Head by the folder's filter, one item per log, or, for the snapshot
// kinds, one item per power-on span of an instrument (the first log of the span standing for it).
// An item's key is its TreeNodeKey ("57 G" for the interval trend with SeqNo 57, a child folder's
// own key in a folder listing) and its tag the model of a listed log (empty for a folder).
// Every listing gives each column its share of the list's width, or more where the column's heading
// or widest text needs it; the list scrolls sideways when its columns are wider than it.
namespace loglist {

QString ItemKey(const QTreeWidgetItem &item);
QString ItemTag(const QTreeWidgetItem &item);
// The key of the item's image (logicons::Image).
QString ItemImage(const QTreeWidgetItem &item);
// The SeqNo values of the stored logs a log item lists: its own, or those of its power-on span;
// none for a folder item.
QList<qint32> ItemLogs(const QTreeWidgetItem &item);
// The item with that key; nullptr when there is none.
QTreeWidgetItem *FindItem(const QTreeWidget &list, const QString &key);

// Lists the children of the node (none for nullptr), selecting the first. Sorting is switched off.
// True when a child was listed.
bool ListFolders(QTreeWidget &list, const QTreeWidgetItem *node);

struct LogListing
{
    bool rowsRead = false;         // the query gave rows (or failed part-way)
    QString failure;               // the message of a read that failed (dataaccess::FailureMessage); nothing is listed
    bool emptyFolderShown = false; // nothing was listed: the detail grid shows the empty folder
};

// Lists the logs of `kind` of `model` that the folder's filter selects (none without a filter),
// sorts the list by name ascending and selects the first item. When nothing is listed the detail
// grid `detail` shows the empty folder (ShowEmptyFolder).
LogListing ListLogs(QTreeWidget &list, FlexGrid &detail, const logkinds::LogKind &kind, const QString &model,
                    const std::optional<loghead::Filter> &filter, const QString &databasePath);

// The detail grid of an empty folder: "Property"/"Value" over "Type"/"Folder".
void ShowEmptyFolder(FlexGrid &detail);

// A click on any column header: the list sorted by name, in the other order, or ascending after
// a folder listing.
void ReverseSort(QTreeWidget &list);

} // namespace loglist
