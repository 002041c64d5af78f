#include "logviews/LogTree.h"

#include "core/TextResources.h"
#include "logviews/LogIcons.h"
#include "platform/dao.h"
#include "records/LogKinds.h"

#include <QScopeGuard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <algorithm>
#include <bitset>
#include <functional>
#include <optional>
#include <type_traits>

namespace logtree {

namespace {

using loghead::Identity;

constexpr int kLetterRole = Qt::UserRole;
constexpr int kPositionRole = Qt::UserRole + 1;
constexpr QChar kRootLetter = QLatin1Char('#');

// A node carries only its caption, its icon and a letter: '#' for a root (which also carries its
// position), the level's letter for a folder of a level, the kind's folder letter for a kind
// folder. Its key and its filter are read from its path when asked. It answers for these itself
// instead of keeping them as item data, since a tree of many logs makes a node for each.
class Node final : public QTreeWidgetItem
{
public:
    Node(QChar letter, const QString &caption, const QIcon &icon, int position = 0)
        : QTreeWidgetItem(UserType), m_caption(caption), m_icon(icon), m_letter(letter), m_position(position)
    {}

    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole: return m_caption;
            case Qt::DecorationRole: return m_icon;
            case kLetterRole: return m_letter;
            case kPositionRole: return m_position;
            default: break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    QString m_caption;
    QIcon m_icon;
    QChar m_letter;
    int m_position;
};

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

bool isLevelFolder(const QTreeWidgetItem &node)
{
    return levelOf(NodeLetter(node)).has_value();
}

// The root of the model at that position from 1; nullptr for none.
QTreeWidgetItem *rootAt(const QTreeWidget &tree, int position)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->data(0, kPositionRole).toInt() == position)
            return tree.topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *addNode(QTreeWidgetItem *parent, QChar letter, const QString &caption, const QIcon &folder)
{
    auto *node = new Node(letter, caption, folder);
    parent->addChild(node);
    return node;
}

// The identifier of a level folder: its root's position from 1, "." and the captions of its path,
// each percent-encoded, joined by "/".
QString identifierOf(const QTreeWidgetItem &folder)
{
    QStringList captions;
    const QTreeWidgetItem *root = &folder;
    for (; root->parent(); root = root->parent())
        captions.prepend(QString::fromLatin1(QUrl::toPercentEncoding(root->text(0))));
    return QString::number(root->data(0, kPositionRole).toInt()) + QLatin1Char('.') + captions.join(QLatin1Char('/'));
}

QTreeWidgetItem *childWith(const QTreeWidgetItem &parent, const std::function<bool(const QTreeWidgetItem &)> &wanted)
{
    for (int i = 0; i < parent.childCount(); ++i)
        if (wanted(*parent.child(i)))
            return parent.child(i);
    return nullptr;
}

// The kinds stored in a month folder, by their places in logkinds::All().
constexpr std::size_t kKindCount = std::tuple_size_v<std::remove_cvref_t<decltype(logkinds::All())>>;
using KindSet = std::bitset<kKindCount>;

// The place in logkinds::All() of the kind stored as `types`; none for a code of no kind.
std::optional<std::size_t> kindPlace(qint32 types)
{
    const auto &kinds = logkinds::All();
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (logtype::Code(kinds[k].type) == types)
            return k;
    return std::nullopt;
}

// The kind folders of a month folder, in the kinds' order, for the kinds stored in the month;
// `captions` holds each kind's caption at the kind's place in logkinds::All().
void addKindFolders(QTreeWidgetItem *month, const KindSet &stored, const QStringList &captions, const QIcon &folder,
                    bool makerMode)
{
    const auto &kinds = logkinds::All();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (stored.test(k) && (!kinds[k].makerModeOnly || makerMode))
            addNode(month, kinds[k].folderLetter, captions.at(qsizetype(k)), folder);
    }
}

} // namespace

QList<Identity> Levels(bool bySerialNo, bool byStationID, bool byUserID)
{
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
                          const loghead::StoredGroups &groups, bool makerMode)
{
    // The subtree is made before it goes into the tree, which then takes it in one step.
    auto *root = new Node(kRootLetter, model, logicons::Image(QStringLiteral("KVDorin")), position);
    const QIcon folder = logicons::Folder();

    QStringList kindCaptions;
    for (const logkinds::LogKind &kind : logkinds::All())
        kindCaptions << modMain::LoadText(kind.captionText);

    // The open folder of each level while the groups are walked in the tree's order; a group that
    // differs from the one before at level i opens new folders from level i down.
    const qsizetype depth = levels.size();
    QList<QTreeWidgetItem *> path(depth, nullptr);
    KindSet kindsOfMonth;
    const loghead::StoredGroup *previous = nullptr;
    for (const loghead::StoredGroup &group : groups.groups()) {
        qsizetype firstNew = previous ? depth : 0;
        for (qsizetype i = 0; previous && i < depth; ++i) {
            if (group.identities[std::size_t(i)] != previous->identities[std::size_t(i)]) {
                firstNew = i;
                break;
            }
        }
        if (firstNew < depth) {
            if (previous)
                addKindFolders(path.last(), kindsOfMonth, kindCaptions, folder, makerMode);
            kindsOfMonth.reset();
            for (qsizetype i = firstNew; i < depth; ++i)
                path[i] = addNode(i == 0 ? root : path[i - 1], levelLetter(levels[i]),
                                  groups.caption(i, group.identities[std::size_t(i)]), folder);
        }
        if (const std::optional<std::size_t> kind = kindPlace(group.types))
            kindsOfMonth.set(*kind);
        previous = &group;
    }
    if (previous)
        addKindFolders(path.last(), kindsOfMonth, kindCaptions, folder, makerMode);
    tree.addTopLevelItem(root);
    return root;
}

QList<loghead::UnreadableLog> Build(QTreeWidget &tree, const QStringList &models, const QList<Identity> &levels,
                                    bool makerMode, const QString &databasePath, const std::function<void()> &between)
{
    // Read whole before the tree changes: a read that fails leaves the tree as it was.
    dao::Database db(databasePath);
    const loghead::StoredGroupsByModel groups(db, levels, between);
    tree.setUpdatesEnabled(false);
    const auto updatesBack = qScopeGuard([&tree] { tree.setUpdatesEnabled(true); });
    tree.clear();
    for (int n = 1; n <= models.size(); ++n)
        AddModel(tree, n, models.at(n - 1), levels, groups.of(models.at(n - 1)), makerMode)->setExpanded(true);
    return groups.unreadable();
}

QChar NodeLetter(const QTreeWidgetItem &node)
{
    return node.data(0, kLetterRole).value<QChar>();
}

QString NodeKey(const QTreeWidgetItem &node)
{
    const QChar letter = NodeLetter(node);
    if (!node.parent())
        return QString::number(node.data(0, kPositionRole).toInt() - 1) + QStringLiteral(" #");
    return identifierOf(isLevelFolder(node) ? node : *node.parent()) + QLatin1Char(' ') + letter;
}

loghead::Filter NodeFilter(const QTreeWidgetItem &node)
{
    loghead::Filter filter;
    for (const QTreeWidgetItem *up = &node; up->parent(); up = up->parent()) {
        const QChar letter = NodeLetter(*up);
        if (const std::optional<Identity> level = levelOf(letter))
            filter = loghead::Narrowed(filter, *level, up->text(0));
        else if (const logkinds::LogKind *kind = logkinds::ByFolderLetter(letter))
            filter.types = {kind->type};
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
    // The key names its path: the root, the captions of the level folders and the last letter.
    const qsizetype blank = key.lastIndexOf(QLatin1Char(' '));
    if (blank < 0 || blank + 2 != key.size())
        return nullptr;
    const QChar letter = key.back();
    const QString identifier = key.left(blank);
    bool isNumber = false;
    if (letter == kRootLetter) {
        const int index = identifier.toInt(&isNumber);
        return isNumber ? rootAt(tree, index + 1) : nullptr;
    }
    const qsizetype dot = identifier.indexOf(QLatin1Char('.'));
    const int position = identifier.left(std::max<qsizetype>(dot, 0)).toInt(&isNumber);
    QTreeWidgetItem *node = isNumber ? rootAt(tree, position) : nullptr;
    for (const QString &encoded : identifier.mid(dot + 1).split(QLatin1Char('/'))) {
        const QString caption = QUrl::fromPercentEncoding(encoded.toLatin1());
        node =
            node ? childWith(
                *node, [&](const QTreeWidgetItem &child) { return isLevelFolder(child) && child.text(0) == caption; })
                 : nullptr;
    }
    if (!node || NodeLetter(*node) == letter)
        return node;
    if (levelOf(letter))
        return nullptr;
    return childWith(
        *node, [&](const QTreeWidgetItem &child) { return !isLevelFolder(child) && NodeLetter(child) == letter; });
}

int NodePosition(const QTreeWidget &tree, const QTreeWidgetItem *node)
{
    int position = 1;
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
    return *it;
}

} // namespace logtree
