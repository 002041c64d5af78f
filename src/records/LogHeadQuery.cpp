#include "records/LogHeadQuery.h"

#include "core/DatabaseSchema.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "records/LogStore.h"

#include <QStringList>

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace loghead {

namespace {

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

void addIdentity(Statement &where, Identity identity, const std::optional<QString> &value)
{
    if (!value)
        return;
    const IdentityColumn column = identityColumn(identity);
    where.add(QStringLiteral(" AND ")).add(storedidentity::Equals(QLatin1String(column.column), column.kind, *value));
}

// "mm/yy" as the text "yymm" that orders months by year, then month.
QString yearThenMonth(const QString &month)
{
    return month.right(2) + month.left(2);
}

// The select list of the columns named; "*" for none.
QString columnList(const QStringList &columns)
{
    if (columns.isEmpty())
        return QStringLiteral("*");
    QStringList known;
    for (const schema::ColumnDefinition &column : schema::table(QStringLiteral("Log_head")).columns)
        known << column.name;
    for (const schema::ColumnDefinition &column : schema::logHeadUpperLimitColumns())
        known << column.name;
    for (const QString &column : columns)
        if (!known.contains(column, Qt::CaseInsensitive))
            throw Failure(Failure::Kind::Invalid, QStringLiteral("Log_Head has no column %1").arg(column));
    return columns.join(QStringLiteral(", "));
}

// The identities of one level met among the rows, numbered from 0 in the order met: each stored
// spelling is made into its caption and sort key once.
class LevelIdentities
{
public:
    explicit LevelIdentities(Identity level) : m_level(level) {}

    // The number of the identity of the stored text: one number for all spellings of an identity.
    int numberOf(const QString &stored)
    {
        if (const auto known = m_byStored.constFind(stored); known != m_byStored.cend())
            return *known;
        const QString caption = modMain::EmptyFieldText(stored, identityColumn(m_level).kind);
        const QString sortKey = CaptionSortKey(m_level, caption);
        int number = m_bySortKey.value(sortKey, -1);
        if (number < 0) {
            number = int(m_captions.size());
            m_captions << caption;
            m_sortKeys << sortKey;
            m_bySortKey.insert(sortKey, number);
        }
        m_byStored.insert(stored, number);
        return number;
    }
    const QString &caption(int number) const { return m_captions.at(number); }
    const QString &sortKey(int number) const { return m_sortKeys.at(number); }

private:
    Identity m_level;
    QHash<QString, int> m_byStored;
    QHash<QString, int> m_bySortKey;
    QStringList m_captions;
    QStringList m_sortKeys;
};

// A group as numbers: its Types, then the number of its identity at each level (-1 past the last).
using GroupNumbers = std::array<qint32, 5>;

struct GroupNumbersHash
{
    std::size_t operator()(const GroupNumbers &numbers) const { return qHashRange(numbers.begin(), numbers.end()); }
};

// The groups of one model, each kept once. A model spells its captions as its own logs first do.
class ModelGroups
{
public:
    explicit ModelGroups(const QList<Identity> &levels)
    {
        for (const Identity level : levels)
            m_identities << LevelIdentities(level);
    }

    // Adds the group of the current row: Model, Types, then the identity of each level.
    void add(const dao::Recordset &row)
    {
        GroupNumbers numbers;
        numbers.fill(-1);
        numbers[0] = row.int32(1);
        for (int i = 0; i < m_identities.size(); ++i)
            numbers[std::size_t(i) + 1] = m_identities[i].numberOf(row.text(i + 2));
        if (!m_met.insert(numbers).second)
            return;
        StoredGroup group;
        group.types = numbers[0];
        for (int i = 0; i < m_identities.size(); ++i) {
            group.captions << m_identities[i].caption(numbers[std::size_t(i) + 1]);
            group.sortKeys << m_identities[i].sortKey(numbers[std::size_t(i) + 1]);
        }
        m_groups << group;
    }
    const QList<StoredGroup> &groups() const { return m_groups; }

private:
    QList<LevelIdentities> m_identities;
    QList<StoredGroup> m_groups;
    std::unordered_set<GroupNumbers, GroupNumbersHash> m_met;
};

} // namespace

Filter Narrowed(Filter filter, Identity identity, const QString &value)
{
    switch (identity) {
    case Identity::SerialNo: filter.serialNo = value; break;
    case Identity::StationID: filter.stationID = value; break;
    case Identity::UserID: filter.userID = value; break;
    case Identity::Month: filter.month = value; break;
    }
    return filter;
}

storedidentity::SqlPiece Where(const QString &model, const Filter &filter)
{
    Statement where(QStringLiteral("Model = ?"), {model});
    if (!filter.types.isEmpty()) {
        QStringList marks;
        QVariantList codes;
        for (const LogType type : filter.types) {
            marks << QStringLiteral("?");
            codes << logtype::Code(type);
        }
        where.add(QStringLiteral(" AND Types IN (%1)").arg(marks.join(QLatin1Char(','))), codes);
    }
    if (filter.seqNo)
        where.add(QStringLiteral(" AND SeqNo = ?"), {*filter.seqNo});
    if (filter.seqNoOtherThan)
        where.add(QStringLiteral(" AND SeqNo <> ?"), {*filter.seqNoOtherThan});
    addIdentity(where, Identity::SerialNo, filter.serialNo);
    addIdentity(where, Identity::StationID, filter.stationID);
    addIdentity(where, Identity::UserID, filter.userID);
    addIdentity(where, Identity::Month, filter.month);
    if (filter.datesFrom)
        where.add(QStringLiteral(" AND Dates >= ?"), {*filter.datesFrom});
    if (filter.datesTo)
        where.add(QStringLiteral(" AND Dates <= ?"), {*filter.datesTo});
    return where.piece();
}

dao::Recordset OpenLogHead(dao::Database &db, const QString &model, const Filter &filter, Order order,
                           const QStringList &columns)
{
    Statement select(QStringLiteral("SELECT %1 FROM Log_head WHERE ").arg(columnList(columns)));
    select.add(Where(model, filter));
    if (order == Order::Dates)
        select.add(QStringLiteral(" ORDER BY Dates, SeqNo"));
    const storedidentity::SqlPiece statement = select.piece();
    return db.openRecordset(statement.sql, statement.values);
}

bool IsStored(dao::Database &db, const QString &model, LogType types, qint32 seqNo)
{
    return logstore::HeadRowExists(db, {{QStringLiteral("Model"), model},
                                        {QStringLiteral("Types"), logtype::Code(types)},
                                        {QStringLiteral("SeqNo"), seqNo}});
}

QStringList StoredModels(dao::Database &db)
{
    // Each model is the least one after the model before it: one step along the index per model,
    // however many logs there are.
    QStringList models;
    dao::Recordset rows = db.openRecordset(
        QStringLiteral("WITH RECURSIVE Stored(Model) AS (SELECT MIN(Model) FROM Log_head UNION ALL "
                       "SELECT (SELECT MIN(Model) FROM Log_head WHERE Model > Stored.Model) FROM Stored "
                       "WHERE Stored.Model IS NOT NULL) "
                       "SELECT Model FROM Stored WHERE Model IS NOT NULL"),
        {}, dao::Scroll::ForwardOnly);
    for (; !rows.atEnd(); rows.moveNext())
        models << rows.text(QStringLiteral("Model"));
    return models;
}

StoredGroupsByModel::StoredGroupsByModel(dao::Database &db, const QList<Identity> &levels)
{
    if (levels.size() >= qsizetype(GroupNumbers().size()))
        throw Failure(Failure::Kind::Invalid, QStringLiteral("%1 levels asked of the log tree").arg(levels.size()));
    // The engine neither sorts nor compares the rows: one pass over the table, which reads each
    // page once, however many models there are.
    QStringList columns{QStringLiteral("Model"), QStringLiteral("Types")};
    for (const Identity level : levels)
        columns << QLatin1String(identityColumn(level).column);
    dao::Recordset rows = db.openRecordset(
        QStringLiteral("SELECT %1 FROM Log_head WHERE Model IS NOT NULL").arg(columns.join(QStringLiteral(", "))), {},
        dao::Scroll::ForwardOnly);

    std::unordered_map<QString, ModelGroups> byModel; // by folded name; its values stay in place
    QHash<QString, ModelGroups *> bySpelling;
    for (; !rows.atEnd(); rows.moveNext()) {
        const QString model = rows.text(0);
        ModelGroups *&groups = bySpelling[model];
        if (!groups)
            groups = &byModel.try_emplace(storedidentity::Folded(model), levels).first->second;
        groups->add(rows);
    }
    for (const auto &[folded, groups] : byModel)
        m_groups.insert(folded, groups.groups());
}

QList<StoredGroup> StoredGroupsByModel::of(const QString &model) const
{
    return m_groups.value(storedidentity::Folded(model));
}

QString CaptionSortKey(Identity identity, const QString &caption)
{
    const QString lowered = storedidentity::Key(caption, identityColumn(identity).kind);
    if (identity != Identity::Month)
        return lowered;
    return yearThenMonth(lowered) + QChar(0) + lowered;
}

} // namespace loghead
