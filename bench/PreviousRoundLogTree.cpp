#include "PreviousRoundLogTree.h"

#include "core/Globals.h"
#include "core/StoredIdentity.h"
#include "core/modMain.h"
#include "logviews/LogTree.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "records/LogHeadQuery.h"

#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

// The previous round's LogHeadQuery.cpp, as it stood, trimmed to what the tree's build ran, and the
// build of LogPageCommands::buildLogTree; the tree's nodes are made by the program's logtree::AddModel,
// which the change left as it was.
namespace previousround {

namespace {

using loghead::Identity;
using loghead::kMaxLevels;
using loghead::StoredGroup;
using loghead::StoredGroups;
using loghead::UnreadableLog;

struct IdentityColumn
{
    const char *column;
    qint16 kind; // modMain::EmptyFieldText kind
};

IdentityColumn identityColumn(Identity identity)
{
    switch (identity) {
    case Identity::SerialNo: return {"SerialNo", 2};
    case Identity::StationID: return {"StationID", 1};
    case Identity::UserID: return {"UserID", 0};
    case Identity::Month: break;
    }
    return {"FolderID", 4};
}

// Builds a statement and its values in step, so that every value stands at its placeholder.
class Statement
{
public:
    explicit Statement(const QString &start, const QVariantList &values = {}) : m_sql(start), m_values(values) {}
    explicit Statement(const storedidentity::SqlPiece &start) : Statement(start.sql, start.values) {}
    Statement &add(const QString &sql, const QVariantList &values = {})
    {
        m_sql += sql;
        m_values += values;
        return *this;
    }
    Statement &add(const storedidentity::SqlPiece &piece) { return add(piece.sql, piece.values); }
    storedidentity::SqlPiece piece() const { return {m_sql, m_values}; }

private:
    QString m_sql;
    QVariantList m_values;
};

// The condition "Types IN (...)" of the codes of `types`.
storedidentity::SqlPiece typesIn(const auto &types)
{
    QStringList marks;
    QVariantList codes;
    for (const LogType type : types) {
        marks << QStringLiteral("?");
        codes << logtype::Code(type);
    }
    return {QStringLiteral("Types IN (%1)").arg(marks.join(QLatin1Char(','))), codes};
}

// The condition that a log's SeqNo can be read: a whole number of 32 bits. (SeqNo is the key of a
// table the program made, and so a whole number; a table merged by hand may hold anything.)
storedidentity::SqlPiece readableSeqNo()
{
    return {QStringLiteral("typeof(SeqNo) = 'integer' AND SeqNo BETWEEN ? AND ?"),
            {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}};
}

// The condition that the key values of a log's head can be read: its SeqNo, and Types the code of a
// stored kind (a text, a fraction or Null equals no code).
storedidentity::SqlPiece readableHead()
{
    return Statement(readableSeqNo()).add(QStringLiteral(" AND ")).add(typesIn(logtype::kStored)).piece();
}

// A stored value as the user is shown it: a text in quotes, Null by name.
QString storedValueText(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("Null");
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    return value.toString();
}
// looked up where the engine holds it, any other value (a number, bytes, Null) by its text.
template <typename Value>
class BySpelling
{
public:
    // What the current row's field stands for; `make(text)` makes it from the field's text when its
    // spelling is new.
    template <typename Make>
    Value find(const dao::RowReader &row, int column, Make make)
    {
        const std::optional<QByteArrayView> stored = row.storedText(column);
        const QByteArray spelling =
            stored ? QByteArray::fromRawData(stored->data(), stored->size()) : row.field(column).toString().toUtf8();
        if (const auto known = m_values.constFind(spelling); known != m_values.cend())
            return *known;
        // Reading the field as text replaces what the engine holds, where `spelling` may lie.
        const QByteArray newSpelling(spelling.constData(), spelling.size());
        const Value value = make(row.field(column).toString());
        m_values.insert(newSpelling, value);
        return value;
    }

private:
    QHash<QByteArray, Value> m_values;
};

// The identities of one level met among a model's rows, numbered from 0 in the order met: each
// stored spelling is made into its caption and sort key once, and the spellings of one identity
// share its number.
class LevelIdentities
{
public:
    explicit LevelIdentities(Identity level) : m_level(level) {}

    // The number of the identity the current row holds in `column`.
    qint32 numberOf(const dao::RowReader &row, int column)
    {
        return m_bySpelling.find(row, column, [this](const QString &stored) {
            const QString caption = modMain::EmptyFieldText(stored, identityColumn(m_level).kind);
            const QString sortKey = loghead::CaptionSortKey(m_level, caption);
            qint32 number = m_bySortKey.value(sortKey, -1);
            if (number < 0) {
                number = qint32(m_captions.size());
                m_captions << caption;
                m_sortKeys << sortKey;
                m_bySortKey.insert(sortKey, number);
            }
            return number;
        });
    }

    const QStringList &captions() const { return m_captions; }

    // The place of each identity in the caption order, by its number.
    std::vector<qint32> ranks() const
    {
        std::vector<qint32> byCaption(std::size_t(m_sortKeys.size()));
        std::iota(byCaption.begin(), byCaption.end(), 0);
        std::sort(byCaption.begin(), byCaption.end(),
                  [this](qint32 a, qint32 b) { return m_sortKeys.at(a) < m_sortKeys.at(b); });
        std::vector<qint32> ranks(byCaption.size());
        for (std::size_t place = 0; place < byCaption.size(); ++place)
            ranks[std::size_t(byCaption[place])] = qint32(place);
        return ranks;
    }

private:
    Identity m_level;
    BySpelling<qint32> m_bySpelling;
    QHash<QString, qint32> m_bySortKey;
    QStringList m_captions;
    QStringList m_sortKeys;
};

// Puts the groups in the order of `key` (a number below `keys` for each group), groups of one key in
// the order they had: one counting pass.
template <typename Key>
void sortByKey(std::vector<StoredGroup> &groups, std::size_t keys, Key key)
{
    std::vector<std::size_t> starts(keys + 1, 0);
    for (const StoredGroup &group : groups)
        ++starts[std::size_t(key(group)) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<StoredGroup> sorted(groups.size());
    for (const StoredGroup &group : groups)
        sorted[starts[std::size_t(key(group))]++] = group;
    groups = std::move(sorted);
}

// The groups of one model's rows. A model spells its captions as its own logs first do.
class ModelGroups
{
public:
    explicit ModelGroups(const QList<Identity> &levels)
    {
        for (const Identity level : levels)
            m_identities << LevelIdentities(level);
    }

    // Adds the group of the current row: Model, Types, then the identity of each level.
    void add(const dao::RowReader &row)
    {
        StoredGroup group;
        group.types = row.int32(1);
        for (qsizetype i = 0; i < m_identities.size(); ++i)
            group.identities[std::size_t(i)] = m_identities[i].numberOf(row, int(i) + 2);
        m_groups.push_back(group);
    }

    // The groups, each once, in the tree's order: passes of a stable sort from the least telling key
    // to the most, each in time that grows with the groups: the Types (in the order met), then the
    // levels from the last to the first by caption.
    StoredGroups ordered() &&
    {
        QHash<qint32, qint32> typesMet;
        for (const StoredGroup &group : m_groups) {
            if (!typesMet.contains(group.types))
                typesMet.insert(group.types, qint32(typesMet.size()));
        }
        sortByKey(m_groups, std::size_t(typesMet.size()),
                  [&](const StoredGroup &group) { return typesMet.value(group.types); });
        for (qsizetype level = m_identities.size() - 1; level >= 0; --level) {
            const std::vector<qint32> ranks = m_identities[level].ranks();
            sortByKey(m_groups, ranks.size(), [&](const StoredGroup &group) {
                return ranks[std::size_t(group.identities[std::size_t(level)])];
            });
        }
        m_groups.erase(std::unique(m_groups.begin(), m_groups.end()), m_groups.end());

        QList<QStringList> captions;
        for (const LevelIdentities &identities : std::as_const(m_identities))
            captions << identities.captions();
        return StoredGroups(std::move(m_groups), captions);
    }

private:
    QList<LevelIdentities> m_identities;
    std::vector<StoredGroup> m_groups;
};

class StoredGroupsByModel
{
public:
    StoredGroupsByModel(dao::Database &db, const QList<Identity> &levels);
    const StoredGroups &of(const QString &model) const;

private:
    QHash<QString, StoredGroups> m_groups;
    StoredGroups m_none;
};

QList<UnreadableLog> unreadableLogs(dao::Database &db)
{
    // A condition on a Null is Null, neither true nor false: "IS NOT 1" takes it as false.
    const storedidentity::SqlPiece select = Statement(QStringLiteral("SELECT SeqNo, Types, ("))
                                                .add(readableSeqNo())
                                                .add(QStringLiteral(") IS NOT 1 AS SeqNoUnreadable FROM Log_head "
                                                                    "WHERE Model IS NOT NULL AND ("))
                                                .add(readableHead())
                                                .add(QStringLiteral(") IS NOT 1 ORDER BY SeqNo"))
                                                .piece();
    QList<UnreadableLog> logs;
    for (dao::Recordset rows = db.openRecordset(select.sql, select.values, dao::Scroll::ForwardOnly); !rows.atEnd();
         rows.moveNext()) {
        const QString column =
            rows.truth(QStringLiteral("SeqNoUnreadable")) ? QStringLiteral("SeqNo") : QStringLiteral("Types");
        logs.append(
            {rows.text(QStringLiteral("SeqNo")), column + QLatin1Char(' ') + storedValueText(rows.field(column))});
    }
    return logs;
}

StoredGroupsByModel::StoredGroupsByModel(dao::Database &db, const QList<Identity> &levels)
{
    if (levels.size() > kMaxLevels)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("%1 levels asked of the log tree").arg(levels.size()));
    // The engine neither sorts nor compares the rows: one pass over the table, which reads each
    // page once, however many models there are.
    QStringList columns{QStringLiteral("Model"), QStringLiteral("Types")};
    for (const Identity level : levels)
        columns << QLatin1String(identityColumn(level).column);
    const storedidentity::SqlPiece select =
        Statement(QStringLiteral("SELECT %1 FROM Log_head WHERE Model IS NOT NULL AND ")
                      .arg(columns.join(QStringLiteral(", "))))
            .add(readableHead())
            .piece();
    dao::RowReader rows = db.readRows(select.sql, select.values);

    std::unordered_map<QString, ModelGroups> byModel; // by folded name; its values stay in place
    BySpelling<ModelGroups *> bySpelling;
    for (; !rows.atEnd(); rows.moveNext()) {
        ModelGroups *groups = bySpelling.find(rows, 0, [&](const QString &model) {
            return &byModel.try_emplace(storedidentity::Folded(model), levels).first->second;
        });
        groups->add(rows);
    }
    for (auto &[folded, groups] : byModel)
        m_groups.insert(folded, std::move(groups).ordered());
}

const StoredGroups &StoredGroupsByModel::of(const QString &model) const
{
    const auto groups = m_groups.constFind(storedidentity::Folded(model));
    return groups == m_groups.cend() ? m_none : *groups;
}

} // namespace

void BuildLogTree(QTreeWidget &tree)
{
    const QList<Identity> levels = logtree::Levels(true, true, true);
    QStringList models;
    {
        dao::Database db(Globals::DatabasePath);
        models = loghead::StoredModels(db);
    }
    tree.setUpdatesEnabled(false);
    tree.clear();
    dao::Database db(Globals::DatabasePath);
    const StoredGroupsByModel groups(db, levels);
    for (int n = 1; n <= models.size(); ++n)
        logtree::AddModel(tree, n, models.at(n - 1), levels, groups.of(models.at(n - 1)), true)->setExpanded(true);
    unreadableLogs(db);
    tree.setUpdatesEnabled(true);
}

} // namespace previousround
