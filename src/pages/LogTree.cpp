/*
 * Builds the tree of stored logs, one model at a time, and later reads from any node which logs it
 * stands for. AddModel sorts the stored groups by the captions of the chosen levels and opens
 * folders where a caption changes, with the kinds stored in a month below the month's folder. A
 * node's key ends in a letter for its level or kind; NodeFilter climbs from the node towards its
 * root and turns these letters and the captions back into a filter. The functions share no state
 * but the tree's items.
 */
#include "pages/LogTree.h"

#include "core/TextResources.h"
#include "pages/LogIcons.h"
#include "records/LogKinds.h"

#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

namespace logtree {

namespace {

using loghead::Identity;

constexpr int kKeyRole = Qt::UserRole;

// Inverse of levelOf. NodeFilter tries these letters before the kinds' folder letters, so a kind
// given S, T, U or M would be taken for a level.
QChar levelLetter(Identity level)
{
    switch (level) {
    case Identity::SerialNo: return QLatin1Char('S');
    case Identity::StationID: return QLatin1Char('T');
    case Identity::UserID: return QLatin1Char('U');
    case Identity::Month: break;
    }
    return QLatin1Char('M');
}

std::optional<Identity> levelOf(QChar letter)
{
    switch (letter.unicode()) {
    case 'S': return Identity::SerialNo;
    case 'T': return Identity::StationID;
    case 'U': return Identity::UserID;
    case 'M': return Identity::Month;
    default: return std::nullopt;
    }
}

QString identifierOf(const QString &key)
{
    return key.left(key.lastIndexOf(QLatin1Char(' ')));
}

// A node carries its caption, its key and its icon; its filter is read from its path when asked.
QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &key, const QString &caption, const QIcon &icon)
{
    auto *node = new QTreeWidgetItem(parent, {caption});
    node->setData(0, kKeyRole, key);
    node->setIcon(0, icon);
    return node;
}

// A folder of a level: `identifier` is its parent's (empty below the root).
QTreeWidgetItem *addFolder(QTreeWidgetItem *parent, const QString &parentIdentifier, int position, Identity level,
                           const QString &caption, QString &identifier)
{
    // Percent-encoding replaces the spaces and slashes within a caption, so in a folder's key a
    // slash only parts two levels and a space only stands before the letter.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(caption));
    // With position 2, the captions "A 1" and "B/2" of serial number and station give "2.A%201"
    // and then "2.A%201/B%2F2"; the station's key is the latter with " T" added.
    identifier = parentIdentifier.isEmpty() ? QString::number(position) + QLatin1Char('.') + encoded
                                            : parentIdentifier + QLatin1Char('/') + encoded;
    return addNode(parent, identifier + QLatin1Char(' ') + levelLetter(level), caption, logicons::Folder());
}

// The kind folders of a month folder, in the kinds' order, for the kinds stored in the month.
void addKindFolders(QTreeWidgetItem *month, const QString &identifier, const QSet<qint32> &stored, bool makerMode)
{
    for (const logkinds::LogKind &kind : logkinds::All()) {
        if (!stored.contains(kind.code) || (kind.makerModeOnly && !makerMode))
            continue;
        addNode(month, identifier + QLatin1Char(' ') + kind.folderLetter, modMain::LoadText(kind.captionText),
                logicons::Folder());
    }
}

} // namespace

QList<Identity> Levels(bool bySerialNo, bool byStationID, bool byUserID)
{
    // The order is fixed and the month comes last whatever is chosen, so the list is never empty;
    // AddModel relies on that when it takes the last folder of the path.
    QList<Identity> levels;
    if (bySerialNo)
        levels << Identity::SerialNo;
    if (byStationID)
        levels << Identity::StationID;
    if (byUserID)
        levels << Identity::UserID;
    return levels << Identity::Month;
}

QTreeWidgetItem *AddModel(QTreeWidget &tree, int position, const QString &model, const QList<Identity> &levels,
                          QList<loghead::StoredGroup> groups, bool makerMode)
{
    // The subtree is made before it goes into the tree, which then takes it in one step.
    auto *root = new QTreeWidgetItem({model});
    root->setData(0, kKeyRole, QString::number(position - 1) + QStringLiteral(" #"));
    root->setIcon(0, logicons::Image(QStringLiteral("KVDorin")));

    // Each group's sort keys, made once: sorting then compares ready texts.
    const qsizetype depth = levels.size();
    struct Sorted
    {
        QStringList keys;
        // Points into `groups`, which AddModel holds by value and leaves unchanged while `sorted`
        // is in use.
        const loghead::StoredGroup *group;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(std::size_t(groups.size()));
    for (const loghead::StoredGroup &group : std::as_const(groups)) {
        Sorted entry{{}, &group};
        for (qsizetype i = 0; i < depth; ++i)
            entry.keys << loghead::CaptionSortKey(levels[i], group.captions[i]);
        sorted.push_back(std::move(entry));
    }
    // Lists compare level by level, which brings the groups of one folder together. Groups with
    // equal keys keep their incoming order, and the first of them supplies the folder's caption.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted &a, const Sorted &b) { return a.keys < b.keys; });

    // The open folder of each level, with its identifier, while the sorted groups are walked; a
    // group that differs from the one before at level i opens new folders from level i down.
    QList<QTreeWidgetItem *> path(depth, nullptr);
    QStringList identifiers(depth);
    QSet<qint32> kindsOfMonth;
    const Sorted *previous = nullptr;
    for (const Sorted &entry : sorted) {
        // With three levels and the keys (a, b, m) followed by (a, c, m), firstNew becomes 1: the
        // second and third folders open anew, although the last key is the same. Equal keys leave
        // it at 3 and open nothing.
        qsizetype firstNew = previous ? depth : 0;
        for (qsizetype i = 0; previous && i < depth; ++i) {
            if (entry.keys[i] != previous->keys[i]) {
                firstNew = i;
                break;
            }
        }
        if (firstNew < depth) {
            if (previous)
                addKindFolders(path.last(), identifiers.last(), kindsOfMonth, makerMode);
            kindsOfMonth.clear();
            for (qsizetype i = firstNew; i < depth; ++i)
                path[i] = addFolder(i == 0 ? root : path[i - 1], i == 0 ? QString() : identifiers[i - 1], position,
                                    levels[i], entry.group->captions[i], identifiers[i]);
        }
        // Groups with equal keys share one month folder, and the set gives each kind a single
        // folder there.
        kindsOfMonth.insert(entry.group->types);
        previous = &entry;
    }
    // The last month has no following group to close it. Without groups the root stands alone.
    if (previous)
        addKindFolders(path.last(), identifiers.last(), kindsOfMonth, makerMode);
    tree.addTopLevelItem(root);
    return root;
}

QString NodeKey(const QTreeWidgetItem &node)
{
    return node.data(0, kKeyRole).toString();
}

loghead::Filter NodeFilter(const QTreeWidgetItem &node)
{
    loghead::Filter filter;
    // The root is left out, so asking for a root's filter gives the default one.
    for (const QTreeWidgetItem *up = &node; up->parent(); up = up->parent()) {
        const QString key = NodeKey(*up);
        const QChar letter = key.isEmpty() ? QChar() : key.back();
        if (const std::optional<Identity> level = levelOf(letter))
            filter = loghead::Narrowed(filter, *level, up->text(0));
        else if (const logkinds::LogKind *kind = logkinds::ByFolderLetter(letter))
            filter.types = {kind->code};
    }
    return filter;
}

QString NodeRootName(const QTreeWidgetItem &node)
{
    const QTreeWidgetItem *root = &node;
    while (root->parent())
        root = root->parent();
    return root == &node ? QString() : root->text(0);
}

QTreeWidgetItem *FindNode(const QTreeWidget &tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        if (NodeKey(**it) == key)
            return *it;
    return nullptr;
}

int NodePosition(const QTreeWidget &tree, const QTreeWidgetItem *node)
{
    int position = 1;
    // A null node, or one from another tree, is never met and gives 0.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it, ++position)
        if (*it == node)
            return position;
    return 0;
}

QTreeWidgetItem *NodeAt(const QTreeWidget &tree, int position)
{
    if (position < 1)
        return nullptr;
    QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree));
    for (int k = 1; *it && k < position; ++k)
        ++it;
    // Past the last node the iterator yields null, so a position beyond the end gives nullptr.
    return *it;
}

} // namespace logtree
