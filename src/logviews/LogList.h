#pragma once

#include "records/LogHeadQuery.h"

#include <QList>
#include <QString>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <vector>

class FlexGrid;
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
// or widest text needs it (a column of dates: the widest date and time it can show); the list
// scrolls sideways when its columns are wider than it.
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

// The contents of a tree node read for the list and not yet on it: the list shows them whole
// (Show) or not at all, so that a read that fails leaves the list as it was. The items stand in
// the order the list shows them, the first being the one a listing selects.
struct Listing
{
    enum class Layout { Folders, Logs, Spans };
    Layout layout = Layout::Folders;
    std::vector<std::unique_ptr<QTreeWidgetItem>> items;
    QString firstHeading;                  // a folder listing's heading of the first column; empty: "DataName"
    bool rowsRead = false;                 // a log listing whose query gave rows, listed or left out
    std::optional<loghead::Filter> filter; // a log listing's folder filter (none without a folder)

    const QTreeWidgetItem *first() const { return items.empty() ? nullptr : items.front().get(); }
};

// The children of the node (none for nullptr), in tree order.
Listing ReadFolders(const QTreeWidgetItem *node);

// The logs of `kind` of `model` that the folder's filter selects (none without a filter), by name
// ascending, from the database at `databasePath`. Throws the Failure of the database.
Listing ReadLogs(const logkinds::LogKind &kind, const QString &model, const std::optional<loghead::Filter> &filter,
                 const QString &databasePath);

// Empties the list and shows the listing, taking its items. A folder listing switches sorting
// off; a log listing that read rows switches it on, by name ascending. The first item is selected.
void Show(QTreeWidget &list, Listing &&listing);

// Gives the columns of the listing shown their widths again, for the list's width and font now.
void FitColumns(QTreeWidget &list);

// The detail grid of an empty folder: "Property"/"Value" over "Type"/"Folder".
void ShowEmptyFolder(FlexGrid &detail);

// A click on any column header: the list sorted by name, in the other order, or ascending after
// a folder listing.
void ReverseSort(QTreeWidget &list);

} // namespace loglist
