#include "logviews/LogList.h"

#include "core/Globals.h"
#include "core/StoredIdentity.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "logviews/LogDetail.h"
#include "logviews/LogIcons.h"
#include "logviews/LogTree.h"
#include "platform/WallClock.h"
#include "platform/WidestTexts.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/LogKinds.h"
#include "records/LogSpans.h"
#include "records/TrendLog.h"
#include "records/clsAlarm.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace loglist {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kLogsRole = Qt::UserRole + 3;

struct Column
{
    const char *caption;
    double share;       // of the list's width, the least width of the column
    bool dates = false; // the column shows dates and times (userlocale::generalDateText)
};
using Columns = std::vector<Column>;

const Columns kFolderColumns{{"DataName", 0.30}, {"Type", 0.25}, {"Date/Time", 0.44, true}};
const Columns kLogColumns{
    {"Name", 0.25}, {"SerialNo", 0.16}, {"StationID", 0.16}, {"UserID", 0.15}, {"Date/Time", 0.27, true}};
const Columns kSpanColumns{
    {"Name", 0.25}, {"SerialNo", 0.16}, {"Start Date/Time", 0.30, true}, {"End Date/Time", 0.30, true}};

// The list keeps the layout of its listing, for its columns' widths.
const char *const kLayoutProperty = "loglist_layout";

const Columns &columnsOf(Listing::Layout layout)
{
    return layout == Listing::Layout::Folders ? kFolderColumns
           : layout == Listing::Layout::Spans ? kSpanColumns
                                              : kLogColumns;
}

// Empties the list and gives it the columns of the layout; their widths follow the items
// (FitColumns), the last one's too.
void setColumns(QTreeWidget &list, Listing::Layout layout)
{
    const Columns &columns = columnsOf(layout);
    list.clear();
    list.setProperty(kLayoutProperty, int(layout));
    list.header()->setStretchLastSection(false);
    list.setColumnCount(int(columns.size()));
    QStringList captions;
    for (const Column &column : columns)
        captions << QLatin1String(column.caption);
    list.setHeaderLabels(captions);
}

// The width of the widest date and time a list can show in `font`: a two-digit month, day and
// hour, in the morning and in the afternoon, every digit the font's widest.
qreal widestDateWidth(const QFont &font)
{
    const QFontMetricsF metrics(font);
    QChar widestDigit = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(digit);
    }
    qreal widest = 0;
    for (const int hour : {10, 22}) {
        QString text = userlocale::generalDateText(wallclock::at(QDate(2028, 12, 28), QTime(hour, 58, 58)));
        for (QChar &character : text) {
            if (character.isDigit())
                character = widestDigit;
        }
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

// The item whose text in `col` is the widest.
const QTreeWidgetItem *widestItem(const QTreeWidget &list, int col)
{
    const QFontMetricsF metrics(list.font());
    const QTreeWidgetItem *widest = nullptr;
    qreal widestWidth = -1;
    const auto length = [&list, col](int row) { return list.topLevelItem(row)->text(col).size(); };
    for (int row : widesttexts::RowsToMeasure(0, list.topLevelItemCount(), length)) {
        const QTreeWidgetItem *item = list.topLevelItem(row);
        const qreal width = widesttexts::WidestLine(metrics, item->text(col));
        if (width > widestWidth) {
            widest = item;
            widestWidth = width;
        }
    }
    return widest;
}

// The width a column needs for its heading and its widest text, as the list paints them: beside the
// item's icon, the heading beside its sort arrow; for a column of dates, any date it can show.
int neededWidth(const QTreeWidget &list, const Column &column, int col)
{
    int needs = list.header()->sectionSizeHint(col);
    const QTreeWidgetItem *widest = widestItem(list, col);
    if (!widest)
        return needs;
    const int cell = list.sizeHintForIndex(list.indexFromItem(widest, col)).width();
    needs = std::max(needs, cell);
    if (column.dates) {
        const qreal text = QFontMetricsF(list.font()).horizontalAdvance(widest->text(col));
        needs = std::max(needs, cell + qCeil(widestDateWidth(list.font()) - text));
    }
    return needs;
}

// An item of the list, which sorts by its name as the tree sorts its folders (ASCII letters
// without regard to case, then the other characters), whatever the system's locale.
class ListItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        return storedidentity::Compare(text(0), other.text(0)) < 0;
    }
};

// A list item, not yet in a list: items are made first and put into the list together.
std::unique_ptr<QTreeWidgetItem> newItem(const QString &key, const QString &text, const QString &image)
{
    auto item = std::make_unique<ListItem>(QStringList{text});
    item->setData(0, kKeyRole, key);
    item->setData(0, kImageRole, image);
    item->setIcon(0, logicons::Image(image));
    return item;
}

void setSorted(QTreeWidget &list, bool sorted, Qt::SortOrder order = Qt::AscendingOrder)
{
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
    const QChar letter = logtree::NodeLetter(child);
    if (letter == QLatin1Char('S'))
        return {modMain::LoadText(textid::SerialNo), child.text(0)};
    if (letter == QLatin1Char('T'))
        return {modMain::LoadText(textid::StationId), child.text(0)};
    if (letter == QLatin1Char('U'))
        return {modMain::LoadText(textid::UserId), child.text(0)};
    if (letter == QLatin1Char('M'))
        return {QStringLiteral("(MM/YY)"), child.text(0)};
    if (const logkinds::LogKind *kind = logkinds::ByFolderLetter(letter))
        return {modMain::LoadText(textid::FolderHeading), modMain::LoadText(kind->captionText)};
    return {};
}

// The image of a listed log; empty when the log is not listed.
QString logImage(const logkinds::LogKind &kind, const QVariant &sampling)
{
    bool isNumber = false;
    const qint64 value = sampling.toLongLong(&isNumber);
    if (kind.type == LogType::IntervalTrend) {
        if (!isNumber || value < 0 || value > 2)
            return {};
        return QStringLiteral("Interval%1").arg(value);
    }
    if (kind.type == LogType::AlarmTrend) {
        const bool sampled = isNumber && clsAlarm::IsSampledAsInterval(value);
        if ((sampling.isNull() || sampled) && !Globals::DebugMode)
            return {};
        return sampled ? QStringLiteral("Interval0") : QStringLiteral("Alarm0");
    }
    return QLatin1String(kind.image);
}

QString itemKey(qint32 seqNo, const logkinds::LogKind &kind)
{
    return QString::number(seqNo) + QLatin1Char(' ') + kind.itemLetter;
}

using Items = std::vector<std::unique_ptr<QTreeWidgetItem>>;

// Reads the rows and makes their items, one per log.
void readLogs(Items &items, dao::Database &db, const logkinds::LogKind &kind, const QString &model,
              const loghead::Filter &filter, Listing &listing)
{
    dao::Recordset rows = loghead::OpenLogHead(
        db, model, filter, loghead::Order::None,
        {QStringLiteral("SeqNo"), QStringLiteral("Names"), QStringLiteral("Sampling"), QStringLiteral("SerialNo"),
         QStringLiteral("StationID"), QStringLiteral("UserID"), QStringLiteral("Dates")});
    if (rows.atEnd())
        return;
    listing.rowsRead = true;
    for (; !rows.atEnd(); rows.moveNext()) {
        const QString image = logImage(kind, rows.field(QStringLiteral("Sampling")));
        if (image.isEmpty())
            continue;
        const qint32 seqNo = rows.int32(QStringLiteral("SeqNo"));
        std::unique_ptr<QTreeWidgetItem> item =
            newItem(itemKey(seqNo, kind), texthelpers::trimBlanks(rows.text(QStringLiteral("Names"))), image);
        item->setText(1, rows.text(QStringLiteral("SerialNo")));
        item->setText(2, rows.text(QStringLiteral("StationID")));
        item->setText(3, rows.text(QStringLiteral("UserID")));
        item->setText(4, userlocale::generalDateText(rows.date(QStringLiteral("Dates"))));
        item->setData(0, kTagRole, model);
        item->setData(0, kLogsRole, QVariant::fromValue(QList<qint32>{seqNo}));
        items.push_back(std::move(item));
    }
}

// Makes one item per power-on span, which keeps the SeqNo values of the logs it lists.
void readSpans(Items &items, dao::Database &db, const logkinds::LogKind &kind, const QString &model,
               const loghead::Filter &filter, Listing &listing)
{
    const QList<logspans::ListedSpan> spans = logspans::ListSpans(db, model, filter);
    listing.rowsRead = !spans.isEmpty();
    for (const logspans::ListedSpan &span : spans) {
        std::unique_ptr<QTreeWidgetItem> item =
            newItem(itemKey(span.seqNos.first(), kind), texthelpers::trimBlanks(span.names), QLatin1String(kind.image));
        item->setText(1, span.serialNo);
        item->setText(2, userlocale::generalDateText(span.start));
        item->setText(3, userlocale::generalDateText(span.end));
        item->setData(0, kTagRole, model);
        item->setData(0, kLogsRole, QVariant::fromValue(span.seqNos));
        items.push_back(std::move(item));
    }
}

} // namespace

QString ItemKey(const QTreeWidgetItem &item)
{
    return item.data(0, kKeyRole).toString();
}

QString ItemTag(const QTreeWidgetItem &item)
{
    return item.data(0, kTagRole).toString();
}

QString ItemImage(const QTreeWidgetItem &item)
{
    return item.data(0, kImageRole).toString();
}

QList<qint32> ItemLogs(const QTreeWidgetItem &item)
{
    return item.data(0, kLogsRole).value<QList<qint32>>();
}

QTreeWidgetItem *FindItem(const QTreeWidget &list, const QString &key)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (ItemKey(*list.topLevelItem(i)) == key)
            return list.topLevelItem(i);
    return nullptr;
}

Listing ReadFolders(const QTreeWidgetItem *node)
{
    Listing listing;
    for (int i = 0; node && i < node->childCount(); ++i) {
        const QTreeWidgetItem &child = *node->child(i);
        const FolderText shown = folderText(child);
        if (!shown.caption.isEmpty())
            listing.firstHeading = shown.caption;
        listing.items.push_back(newItem(logtree::NodeKey(child), shown.text, QStringLiteral("OpenFolder")));
    }
    return listing;
}

Listing ReadLogs(const logkinds::LogKind &kind, const QString &model, const std::optional<loghead::Filter> &filter,
                 const QString &databasePath)
{
    Listing listing;
    listing.layout = kind.listedBySpan ? Listing::Layout::Spans : Listing::Layout::Logs;
    listing.filter = filter;
    if (!filter)
        return listing;
    dao::Database db(databasePath);
    if (kind.listedBySpan)
        readSpans(listing.items, db, kind, model, *filter, listing);
    else
        readLogs(listing.items, db, kind, model, *filter, listing);
    // In the order the list sorts them (which keeps the order of equal names).
    std::stable_sort(
        listing.items.begin(), listing.items.end(),
        [](const std::unique_ptr<QTreeWidgetItem> &a, const std::unique_ptr<QTreeWidgetItem> &b) { return *a < *b; });
    return listing;
}

void FitColumns(QTreeWidget &list)
{
    const QVariant layout = list.property(kLayoutProperty);
    if (!layout.isValid())
        return;
    const Columns &columns = columnsOf(Listing::Layout(layout.toInt()));
    const int width = list.viewport()->width();
    for (int col = 0; col < int(columns.size()); ++col) {
        const Column &column = columns[std::size_t(col)];
        list.setColumnWidth(col, std::max(int(column.share * width), neededWidth(list, column, col)));
    }
}

void Show(QTreeWidget &list, Listing &&listing)
{
    setColumns(list, listing.layout);
    if (!listing.firstHeading.isEmpty())
        list.headerItem()->setText(0, listing.firstHeading);
    QList<QTreeWidgetItem *> items;
    for (std::unique_ptr<QTreeWidgetItem> &item : listing.items)
        items << item.release();
    listing.items.clear();
    const bool folders = listing.layout == Listing::Layout::Folders;
    if (folders && !items.isEmpty())
        setSorted(list, false);
    list.addTopLevelItems(items);
    if (!folders && listing.rowsRead)
        setSorted(list, true);
    if (!items.isEmpty() || listing.rowsRead)
        selectFirst(list);
    FitColumns(list);
}

void ShowEmptyFolder(FlexGrid &detail)
{
    logdetail::ResetGrid(detail);
    logdetail::WriteFolderRows(detail);
}

void ReverseSort(QTreeWidget &list)
{
    const QHeaderView &header = *list.header();
    const bool descending = header.isSortIndicatorShown() && header.sortIndicatorOrder() == Qt::AscendingOrder;
    setSorted(list, true, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace loglist
