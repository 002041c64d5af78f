#include "pages/LogTree.h"

#include "core/StoredIdentity.h"
#include "core/TextResources.h"
#include "pages/LogIcons.h"
#include "records/LogKinds.h"

#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <algorithm>

namespace logtree {

namespace {

using loghead::Identity;

constexpr int kKeyRole = Qt::UserRole;
constexpr int kFilterRole = Qt::UserRole + 1;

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

QString identifierOf(const QString &key)
{
    return key.left(key.lastIndexOf(QLatin1Char(' ')));
}

QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &key, const QString &caption,
                         const loghead::Filter &filter, const QIcon &icon)
{
    auto *node = new QTreeWidgetItem(parent, {caption});
    node->setData(0, kKeyRole, key);
    node->setData(0, kFilterRole, QVariant::fromValue(filter));
    node->setIcon(0, icon);
    return node;
}

QTreeWidgetItem *addFolder(QTreeWidgetItem *parent, int position, Identity level, const QString &caption)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(caption));
    const QString identifier = parent->parent() ? identifierOf(NodeKey(*parent)) + QLatin1Char('/') + encoded
                                                : QString::number(position) + QLatin1Char('.') + encoded;
    return addNode(parent, identifier + QLatin1Char(' ') + levelLetter(level), caption,
                   loghead::Narrowed(NodeFilter(*parent), level, caption), logicons::Folder());
}

// The kind folders of a month folder, in the kinds' order, for the kinds stored in the month.
void addKindFolders(QTreeWidgetItem *month, const QSet<qint32> &stored, bool makerMode)
{
    const QString identifier = identifierOf(NodeKey(*month));
    for (const logkinds::LogKind &kind : logkinds::All()) {
        if (!stored.contains(kind.code) || (kind.makerModeOnly && !makerMode))
            continue;
        loghead::Filter filter = NodeFilter(*month);
        filter.types = {kind.code};
        addNode(month, identifier + QLatin1Char(' ') + kind.folderLetter, modMain::LoadText(kind.captionText), filter,
                logicons::Folder());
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
                          QList<loghead::StoredGroup> groups, bool makerMode)
{
    // The subtree is made before it goes into the tree, which then takes it in one step.
    auto *root = new QTreeWidgetItem({model});
    root->setData(0, kKeyRole, QString::number(position - 1) + QStringLiteral(" #"));
    root->setData(0, kFilterRole, QVariant::fromValue(loghead::Filter()));
    root->setIcon(0, logicons::Image(QStringLiteral("KVDorin")));

    const qsizetype depth = levels.size();
    std::stable_sort(groups.begin(), groups.end(), [&](const loghead::StoredGroup &a, const loghead::StoredGroup &b) {
        for (qsizetype i = 0; i < depth; ++i) {
            if (loghead::CaptionBefore(levels[i], a.captions[i], b.captions[i]))
                return true;
            if (loghead::CaptionBefore(levels[i], b.captions[i], a.captions[i]))
                return false;
        }
        return false;
    });

    // The open folder of each level while the sorted groups are walked; a group that differs from
    // the one before at level i opens new folders from level i down.
    QList<QTreeWidgetItem *> path(depth, nullptr);
    QSet<qint32> kindsOfMonth;
    const loghead::StoredGroup *previous = nullptr;
    for (const loghead::StoredGroup &group : std::as_const(groups)) {
        qsizetype firstNew = previous ? depth : 0;
        for (qsizetype i = 0; previous && i < depth; ++i) {
            if (storedidentity::Compare(group.captions[i], previous->captions[i]) != 0) {
                firstNew = i;
                break;
            }
        }
        if (firstNew < depth) {
            if (previous)
                addKindFolders(path.last(), kindsOfMonth, makerMode);
            kindsOfMonth.clear();
            for (qsizetype i = firstNew; i < depth; ++i)
                path[i] = addFolder(i == 0 ? root : path[i - 1], position, levels[i], group.captions[i]);
        }
        kindsOfMonth.insert(group.types);
        previous = &group;
    }
    if (previous)
        addKindFolders(path.last(), kindsOfMonth, makerMode);
    tree.addTopLevelItem(root);
    return root;
}

QString NodeKey(const QTreeWidgetItem &node)
{
    return node.data(0, kKeyRole).toString();
}

loghead::Filter NodeFilter(const QTreeWidgetItem &node)
{
    return node.data(0, kFilterRole).value<loghead::Filter>();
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
