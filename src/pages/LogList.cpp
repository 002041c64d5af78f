/*
 * Fills the log list of the page, either with the child folders of a tree node (ListFolders) or
 * with the logs read from the database (ListLogs). In both cases the items are first collected
 * outside the list, then added in one call, and the first one is selected. Each item carries its
 * key and image name as hidden data in column 0, and a log item also its model, for ItemKey,
 * ItemImage and ItemTag to read back. For logs, logImage decides which rows appear at all, and
 * SpanFinder helps to join rows of the same power-on span into one item. When no item results, the
 * detail grid shows the empty folder instead.
 */
#include "pages/LogList.h"

#include "core/Globals.h"
#include "core/PowerPeriod.h"
#include "core/StoredIdentity.h"
#include "core/TextHelpers.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "pages/LogDetail.h"
#include "pages/LogIcons.h"
#include "pages/LogPage.h"
#include "pages/LogTree.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/LogKinds.h"
#include "records/TrendLog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <utility>

namespace loglist {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
// SpanFinder and readLogs must build their serial keys with the same kind, or rows of one
// instrument would not compare consistently.
constexpr qint16 kSerialKind = 2;

struct Column
{
    const char *caption;
    double width; // share of the list's width
};

void setColumns(QTreeWidget &list, std::initializer_list<Column> columns)
{
    // Clearing deletes the old items, so pointers to them must not be used after this call.
    list.clear();
    list.setColumnCount(int(columns.size()));
    QStringList captions;
    for (const Column &column : columns)
        captions << QLatin1String(column.caption);
    list.setHeaderLabels(captions);
    // Shares apply to the viewport's width at this moment: 0.30 of 500 pixels gives 150, with
    // fractions cut off.
    const int width = list.viewport()->width();
    int k = 0;
    for (const Column &column : columns)
        list.setColumnWidth(k++, int(column.width * width));
}

// A list item, not yet in a list: items are made first and put into the list together.
QTreeWidgetItem *newItem(const QString &key, const QString &text, const QString &image)
{
    auto *item = new QTreeWidgetItem({text});
    item->setData(0, kKeyRole, key);
    item->setData(0, kImageRole, image);
    item->setIcon(0, logicons::Image(image));
    return item;
}

void setSorted(QTreeWidget &list, bool sorted, Qt::SortOrder order = Qt::AscendingOrder)
{
    // The items are sorted once, by column 0. The arrow also serves as the memory of the current
    // order, which ReverseSort reads. With sorted false the items stay where they are and only the
    // arrow goes.
    list.header()->setSortIndicatorShown(sorted);
    if (sorted) {
        list.header()->setSortIndicator(0, order);
        list.sortItems(0, order);
    }
}

void selectFirst(QTreeWidget &list)
{
    if (QTreeWidgetItem *first = list.topLevelItem(0))
        list.setCurrentItem(first);
    else
        list.setCurrentItem(nullptr);
}

// Column 1's caption and the item text of a child folder, by its kind letter.
struct FolderText
{
    QString caption; // empty: the caption stays
    QString text;
};

FolderText folderText(const QTreeWidgetItem &child)
{
    // The kind letter is the last word of the node's key. S, T, U and M are tested before the log
    // kinds, so a log kind using one of these letters would not be found here.
    const QString letter = modMain::LastWord(logtree::NodeKey(child));
    if (letter == QLatin1String("S"))
        return {modMain::LoadText(5608), child.text(0)};
    if (letter == QLatin1String("T"))
        return {modMain::LoadText(5609), child.text(0)};
    if (letter == QLatin1String("U"))
        return {modMain::LoadText(5610), child.text(0)};
    if (letter == QLatin1String("M"))
        return {QStringLiteral("(MM/YY)"), child.text(0)};
    // The length test keeps at(0) from being called on an empty string.
    if (const logkinds::LogKind *kind = letter.size() == 1 ? logkinds::ByFolderLetter(letter.at(0)) : nullptr)
        return {modMain::LoadText(5667), modMain::LoadText(kind->captionText)};
    return {};
}

// The image of a listed log; empty when the log is not listed.
QString logImage(const logkinds::LogKind &kind, const QVariant &sampling)
{
    // A null or non-numeric sampling leaves isNumber false. Interval logs are then not listed;
    // they need a value from 0 to 2, where 1 gives "Interval1".
    bool isNumber = false;
    const qint64 value = sampling.toLongLong(&isNumber);
    if (kind.code == trendlog::kIntervalType) {
        if (!isNumber || value < 0 || value > 2)
            return {};
        return QStringLiteral("Interval%1").arg(value);
    }
    if (kind.code == trendlog::kAlarmType) {
        // Alarm logs with a null sampling or the value 2 are listed in debug mode only. There 2
        // gets the image "Interval0" and null gets "Alarm0", as do the other values in either
        // mode.
        const bool sampled = isNumber && value == 2;
        if ((sampling.isNull() || sampled) && !Globals::DebugMode)
            return {};
        return sampled ? QStringLiteral("Interval0") : QStringLiteral("Alarm0");
    }
    return QLatin1String(kind.image);
}

// The power-on spans of the instruments of a span listing, each read once.
class SpanFinder
{
public:
    SpanFinder(dao::Database &db, const QString &model) : m_db(db), m_model(model) {}
    std::pair<QDateTime, QDateTime> span(const QString &serialNo, const QDateTime &time)
    {
        const QString key = storedidentity::Key(serialNo, kSerialKind);
        auto found = m_spans.find(key);
        // The first row with a given serial key creates the entry, and later rows with that key
        // reuse it.
        if (found == m_spans.end())
            found = m_spans.try_emplace(key, m_db, m_model, serialNo).first;
        std::pair<QDateTime, QDateTime> span;
        found->second.Span(time, span.first, span.second);
        return span;
    }

private:
    // Held by reference, so the finder must not outlive the database.
    dao::Database &m_db;
    QString m_model;
    std::map<QString, modMain::PowerSpans> m_spans;
};

// Reads the rows and makes their items; a span listing makes one item per power-on span.
void readLogs(QList<QTreeWidgetItem *> &items, dao::Database &db, const logkinds::LogKind &kind, const QString &model,
              const loghead::Filter &filter, LogListing &listing)
{
    // Spans are grouped by comparing a row with the one before it, so a span listing asks for the
    // rows in date order. The other kinds need no order here, as ListLogs sorts the items
    // afterwards.
    dao::Recordset rows = loghead::OpenLogHead(
        db, model, filter, kind.listedBySpan ? loghead::Order::Dates : loghead::Order::None,
        {QStringLiteral("SeqNo"), QStringLiteral("Names"), QStringLiteral("Sampling"), QStringLiteral("SerialNo"),
         QStringLiteral("StationID"), QStringLiteral("UserID"), QStringLiteral("Dates")});
    if (rows.atEnd())
        return;
    // Set before rows are filtered by image, so it is true even if none of them ends up in the
    // list.
    listing.rowsRead = true;
    SpanFinder spans(db, model);
    QTreeWidgetItem *spanItem = nullptr;
    QString spanSerial;
    QDateTime spanStart;
    QDateTime spanEnd;
    for (; !rows.atEnd(); rows.moveNext()) {
        const QString image = logImage(kind, rows.field(QStringLiteral("Sampling")));
        if (image.isEmpty())
            continue;
        const QString serialNo = rows.text(QStringLiteral("SerialNo"));
        const QDateTime dates = rows.date(QStringLiteral("Dates"));
        // Makes the item and appends it to items at once, so that ListLogs can delete it if a
        // later row fails. The key is the sequence number and the kind's letter: number 17 and
        // letter X would give "17 X". A span item keeps the key and name of the span's first row.
        auto rowItem = [&] {
            items << newItem(QString::number(rows.int32(QStringLiteral("SeqNo"))) + QLatin1Char(' ') + kind.itemLetter,
                             texthelpers::trimBlanks(rows.text(QStringLiteral("Names"))), image);
            return items.last();
        };
        QTreeWidgetItem *item = nullptr;
        if (kind.listedBySpan) {
            const auto [start, end] = spans.span(serialNo, dates);
            const QString serialKey = storedidentity::Key(serialNo, kSerialKind);
            // A new item starts when the power-on time or the instrument changes.
            if (!spanItem || start != spanStart || serialKey != spanSerial) {
                spanItem = rowItem();
                spanStart = start;
                spanSerial = serialKey;
                spanItem->setText(2, userlocale::generalDateText(start));
                // An invalid date makes the comparison below differ for any valid end. Without the
                // reset, a new span with the same end as the one before it would keep an empty end
                // column.
                spanEnd = QDateTime();
            }
            item = spanItem;
            // The span's last row decides its end (a span without a power-off ends at that row).
            if (end != spanEnd) {
                item->setText(3, userlocale::generalDateText(end));
                spanEnd = end;
            }
        } else {
            item = rowItem();
            item->setText(2, rows.text(QStringLiteral("StationID")));
            item->setText(3, rows.text(QStringLiteral("UserID")));
            item->setText(4, userlocale::generalDateText(dates));
        }
        item->setText(1, serialNo);
        item->setData(0, kTagRole, model);
    }
}

} // namespace

QString ItemKey(const QTreeWidgetItem &item)
{
    return item.data(0, kKeyRole).toString();
}

QString ItemTag(const QTreeWidgetItem &item)
{
    // Folder items have no tag, so this returns an empty string for them.
    return item.data(0, kTagRole).toString();
}

QString ItemImage(const QTreeWidgetItem &item)
{
    return item.data(0, kImageRole).toString();
}

QTreeWidgetItem *FindItem(const QTreeWidget &list, const QString &key)
{
    // Looks at top-level items only and returns the first whose key matches exactly, or null if
    // there is none.
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (ItemKey(*list.topLevelItem(i)) == key)
            return list.topLevelItem(i);
    return nullptr;
}

bool ListFolders(LogPage &page, const QTreeWidgetItem *node)
{
    QTreeWidget &list = *page.lvwLog;
    // The list is emptied and gets its headings even if there are no folders to show and the
    // answer is false.
    setColumns(list, {{"DataName", 0.30}, {"Type", 0.25}, {"Date/Time", 0.44}});
    if (!node || node->childCount() == 0)
        return false;
    // Folders keep the order of the tree.
    setSorted(list, false);
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem &child = *node->child(i);
        const FolderText shown = folderText(child);
        // Each child can replace the heading of the first column, so the last child that has a
        // caption decides it.
        if (!shown.caption.isEmpty())
            list.headerItem()->setText(0, shown.caption);
        items << newItem(logtree::NodeKey(child), shown.text, QStringLiteral("OpenFolder"));
    }
    list.addTopLevelItems(items);
    selectFirst(list);
    return true;
}

LogListing ListLogs(LogPage &page, const logkinds::LogKind &kind, const QString &model,
                    const std::optional<loghead::Filter> &filter, const QString &databasePath)
{
    QTreeWidget &list = *page.lvwLog;
    if (kind.listedBySpan)
        setColumns(list, {{"Name", 0.25}, {"SerialNo", 0.16}, {"Start Date/Time", 0.30}, {"End Date/Time", 0.30}});
    else
        setColumns(list, {{"Name", 0.25}, {"SerialNo", 0.16}, {"StationID", 0.16}, {"UserID", 0.15},
                          {"Date/Time", 0.27}});
    // The page remembers the filter of the current listing, or a default one if none was given.
    page.ListedFilter = filter.value_or(loghead::Filter());
    LogListing listing;
    QList<QTreeWidgetItem *> items;
    // Without a filter nothing is read, and the page ends up as for a folder without rows.
    if (filter) {
        try {
            dao::Database db(databasePath);
            readLogs(items, db, kind, model, *filter, listing);
        } catch (const Failure &failure) {
            // A list cut short at a row it cannot take lists nothing.
            qDeleteAll(items);
            // The list does not own the items yet, so they are deleted by hand. The pointers must
            // go too, as items is added to the list below.
            items.clear();
            listing.failure = failure.message();
            // Counts as read, so the code below still sorts and selects as usual, finds no item
            // and shows the empty folder. The caller can tell the case by the failure text.
            listing.rowsRead = true;
        }
    }
    list.addTopLevelItems(items);
    if (!listing.rowsRead) {
        ShowEmptyFolder(page);
        listing.emptyFolderShown = true;
        return listing;
    }
    // Sorting comes before the selection, so that the item selected is the one shown at the top.
    setSorted(list, true);
    selectFirst(list);
    if (list.topLevelItemCount() == 0) {
        ShowEmptyFolder(page);
        listing.emptyFolderShown = true;
    }
    return listing;
}

void ShowEmptyFolder(LogPage &page)
{
    logdetail::ResetGrid(*page.vfgLog);
    logdetail::WriteFolderRows(*page.vfgLog);
    page.cmdDetail->setEnabled(false);
}

void ReverseSort(QTreeWidget &list)
{
    const QHeaderView &header = *list.header();
    // A list without an arrow, such as one of folders, is sorted ascending first; further calls
    // alternate between descending and ascending.
    const bool descending = header.isSortIndicatorShown() && header.sortIndicatorOrder() == Qt::AscendingOrder;
    setSorted(list, true, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace loglist
