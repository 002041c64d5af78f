#include "records/LogHeadQuery.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "records/LogKinds.h"
#include "records/LogStore.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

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

// The condition that `column` holds a whole number of 32 bits.
storedidentity::SqlPiece whole32(const QString &column)
{
    return {QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN ? AND ?").arg(column),
            {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}};
}

// The condition that the key values of a log's head can be read: its SeqNo a whole number of 32 bits
// (SeqNo is the key of a table the program made, and so a whole number; a table merged by hand may
// hold anything), Types the code of a stored kind (a text, a fraction or Null equals no code), and,
// for a kind whose logs keep trend files, LogNo a whole number of 32 bits, since the file's name
// holds it (trendlog::TrendDatFilePath). HeadRule is the same rule for rows the program reads.
storedidentity::SqlPiece readableHead()
{
    return Statement(whole32(QStringLiteral("SeqNo")))
        .add(QStringLiteral(" AND "))
        .add(typesIn(logtype::kStored))
        .add(QStringLiteral(" AND (NOT "))
        .add(typesIn(logkinds::WithTrendFiles()))
        .add(QStringLiteral(" OR ("))
        .add(whole32(QStringLiteral("LogNo")))
        .add(QStringLiteral("))"))
        .piece();
}

// The key values of a log's head, in the order of their columns where HeadRule reads them.
enum class HeadKey { SeqNo, Types, LogNo };

// The rule of readableHead for a row the program reads itself, so that one pass over Log_Head both
// takes the readable logs and finds the others.
class HeadRule
{
public:
    HeadRule()
    {
        for (const LogType type : logtype::kStored)
            m_kinds[std::size_t(logtype::Code(type))] = Kind::Stored;
        for (const LogType type : logkinds::WithTrendFiles())
            m_kinds[std::size_t(logtype::Code(type))] = Kind::WithTrendFiles;
    }

    // The first key value of the current row that cannot be read, the columns of `row` being SeqNo,
    // Types and LogNo from `first` on; none when each can, `types` then holding the row's Types.
    std::optional<HeadKey> unreadable(const dao::RowReader &row, int first, qint32 &types) const
    {
        if (!isWhole32(row.field(first)))
            return HeadKey::SeqNo;
        const QVariant storedTypes = row.field(first + 1);
        const Kind kind = isWhole32(storedTypes) ? kindOf(storedTypes.toLongLong()) : Kind::None;
        if (kind == Kind::None)
            return HeadKey::Types;
        if (kind == Kind::WithTrendFiles && !isWhole32(row.field(first + 2)))
            return HeadKey::LogNo;
        types = qint32(storedTypes.toLongLong());
        return std::nullopt;
    }

private:
    enum class Kind : quint8 { None, Stored, WithTrendFiles };
    // The codes run from 1 to the last kind's (logtype::kAll).
    static constexpr std::size_t kCodes = std::size_t(logtype::Code(logtype::kAll.back())) + 1;

    // As whole32 says: an integer the engine holds (a text, a fraction or Null is none) of 32 bits.
    static bool isWhole32(const QVariant &stored)
    {
        if (stored.typeId() != QMetaType::LongLong)
            return false;
        const qint64 number = stored.toLongLong();
        return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    }
    Kind kindOf(qint64 code) const
    {
        return code >= 0 && std::size_t(code) < kCodes ? m_kinds[std::size_t(code)] : Kind::None;
    }

    std::array<Kind, kCodes> m_kinds{};
};

QString headKeyName(HeadKey key)
{
    switch (key) {
    case HeadKey::SeqNo: return QStringLiteral("SeqNo");
    case HeadKey::Types: return QStringLiteral("Types");
    case HeadKey::LogNo: break;
    }
    return QStringLiteral("LogNo");
}

// Whether the engine orders stored value `a` before `b`: Null first, then numbers by value, then
// texts by their bytes, then bytes.
bool inEngineOrder(const QVariant &a, const QVariant &b)
{
    const auto storageClass = [](const QVariant &value) {
        if (value.isNull())
            return 0;
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double: return 1;
        case QMetaType::QString: return 2;
        default: return 3;
        }
    };
    const int classA = storageClass(a);
    const int classB = storageClass(b);
    if (classA != classB)
        return classA < classB;
    switch (classA) {
    case 1:
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong();
        return a.toDouble() < b.toDouble();
    case 2: return a.toString().toUtf8() < b.toString().toUtf8();
    case 3: return a.toByteArray() < b.toByteArray();
    default: return false;
    }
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

// The log of SeqNo `seqNo` left out for `value`, the value of `key` it holds.
UnreadableLog unreadableLog(const QVariant &seqNo, HeadKey key, const QVariant &value)
{
    return {seqNo.isNull() ? storedValueText(seqNo) : seqNo.toString(),
            headKeyName(key) + QLatin1Char(' ') + storedValueText(value)};
}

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

// What each spelling of a column's values stands for, made once per spelling met. A stored text is
// looked up where the engine holds it, any other value (a number, bytes, Null) by its text. (A
// lookup per field of every row was, with Qt's hash of a byte array, the most of the pass's time;
// the standard hash of the bytes takes a fraction of it.)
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
        const QByteArray other = stored ? QByteArray() : row.field(column).toString().toUtf8();
        const std::string_view spelling = stored ? std::string_view(stored->data(), std::size_t(stored->size()))
                                                 : std::string_view(other.constData(), std::size_t(other.size()));
        if (const auto known = m_values.find(spelling); known != m_values.end())
            return known->second;
        // Reading the field as text replaces what the engine holds, where `spelling` may lie.
        std::string newSpelling(spelling);
        const Value value = make(row.field(column).toString());
        m_values.emplace(std::move(newSpelling), value);
        return value;
    }

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view spelling) const { return std::hash<std::string_view>{}(spelling); }
    };
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> m_values;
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
            const QString sortKey = CaptionSortKey(m_level, caption);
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

    // Adds the group of the current row, of Types `types`, whose identity of each level stands in
    // the row's columns from `firstLevel` on.
    void add(const dao::RowReader &row, qint32 types, int firstLevel)
    {
        StoredGroup group;
        group.types = types;
        for (qsizetype i = 0; i < m_identities.size(); ++i)
            group.identities[std::size_t(i)] = m_identities[i].numberOf(row, firstLevel + int(i));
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
    if (!filter.types.isEmpty())
        where.add(QStringLiteral(" AND ")).add(typesIn(filter.types));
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
    select.add(Where(model, filter)).add(QStringLiteral(" AND ")).add(readableHead());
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

bool IsStored(const QString &model, LogType types, qint32 seqNo)
{
    try {
        dao::Database db(Globals::DatabasePath);
        return IsStored(db, model, types, seqNo);
    } catch (const Failure &failure) {
        if (failure.kind() == Failure::Kind::Busy)
            throw;
        return false;
    }
}

bool StillStored(const QString &model, LogType types, qint32 seqNo)
{
    try {
        return IsStored(model, types, seqNo);
    } catch (const Failure &) {
        return false;
    }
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

QStringList StoredSerialNumbers(dao::Database &db)
{
    QStringList serials;
    for (dao::Recordset rows = db.openRecordset(
             QStringLiteral("SELECT DISTINCT SerialNo FROM Log_Head WHERE SerialNo IS NOT NULL ORDER BY SerialNo"));
         !rows.atEnd(); rows.moveNext())
        serials << rows.text(QStringLiteral("SerialNo"));
    return serials;
}

dao::Recordset OpenHeadsOfSerial(dao::Database &db, const QString &serialNo, LogType types, const QString &columns,
                                 logstore::Rows rows)
{
    return db.openRecordset(
        QStringLiteral("SELECT %1 FROM Log_Head WHERE SerialNo = ? AND Types = ? "
                       "ORDER BY SeqNo%2")
            .arg(columns, rows == logstore::Rows::FirstOnly ? QStringLiteral(" LIMIT 1") : QString()),
        {serialNo, logtype::Code(types)}, dao::Scroll::ForwardOnly);
}

dao::Recordset OpenDetailRowsOfSerial(dao::Database &db, const QString &serialNo, LogType types, const QString &table,
                                      const QString &columns, const QString &dateColumn, logstore::Rows rows)
{
    const QVariantList values{serialNo, logtype::Code(types)};
    const QString ofTheLogs = QStringLiteral(" FROM %1 WHERE RelNo IN (SELECT SeqNo FROM Log_Head"
                                             " WHERE SerialNo = ? AND Types = ?)")
                                  .arg(table);
    if (rows == logstore::Rows::All)
        return db.openRecordset(QStringLiteral("SELECT RelNo, %1").arg(columns) + ofTheLogs
                                    + QStringLiteral(" ORDER BY RelNo, %1").arg(logstore::DetailRowsByDate(dateColumn)),
                                values, dao::Scroll::ForwardOnly);
    // Each log's rows numbered in their order, so that the first of each can be taken.
    return db.openRecordset(
        QStringLiteral("SELECT * FROM (SELECT RelNo, %1, ROW_NUMBER() OVER (PARTITION BY RelNo ORDER BY %2)"
                       " AS RowOfLog")
                .arg(columns, logstore::DetailRowsByDate(dateColumn))
            + ofTheLogs + QStringLiteral(") WHERE RowOfLog = 1 ORDER BY RelNo"),
        values, dao::Scroll::ForwardOnly);
}

StoredGroupsByModel::StoredGroupsByModel(dao::Database &db, const QList<Identity> &levels,
                                         const std::function<void()> &between)
{
    if (levels.size() > kMaxLevels)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("%1 levels asked of the log tree").arg(levels.size()));
    // The engine neither sorts nor compares nor checks the rows: one pass over the table, which
    // reads each page once, however many models there are, and finds the unreadable logs too.
    constexpr int kModel = 0;
    constexpr int kSeqNo = 1; // then Types and LogNo, as HeadRule reads them
    QStringList columns{QStringLiteral("Model"), QStringLiteral("SeqNo"), QStringLiteral("Types"),
                        QStringLiteral("LogNo")};
    const int firstLevel = int(columns.size());
    for (const Identity level : levels)
        columns << QLatin1String(identityColumn(level).column);
    dao::RowReader rows = db.readRows(
        QStringLiteral("SELECT %1 FROM Log_head WHERE Model IS NOT NULL").arg(columns.join(QStringLiteral(", "))));

    const HeadRule rule;
    std::unordered_map<QString, ModelGroups> byModel; // by folded name; its values stay in place
    BySpelling<ModelGroups *> bySpelling;
    QList<std::pair<QVariant, UnreadableLog>> unreadable; // with the SeqNo stored
    for (; !rows.atEnd(); rows.moveNext()) {
        if (between)
            between();
        qint32 types = 0;
        if (const std::optional<HeadKey> key = rule.unreadable(rows, kSeqNo, types)) {
            const QVariant seqNo = rows.field(kSeqNo);
            unreadable.append({seqNo, unreadableLog(seqNo, *key, rows.field(kSeqNo + int(*key)))});
            continue;
        }
        ModelGroups *groups = bySpelling.find(rows, kModel, [&](const QString &model) {
            return &byModel.try_emplace(storedidentity::Folded(model), levels).first->second;
        });
        groups->add(rows, types, firstLevel);
    }
    for (auto &[folded, groups] : byModel)
        m_groups.insert(folded, std::move(groups).ordered());
    std::stable_sort(unreadable.begin(), unreadable.end(),
                     [](const auto &a, const auto &b) { return inEngineOrder(a.first, b.first); });
    for (const auto &[seqNo, log] : std::as_const(unreadable))
        m_unreadable << log;
}

const StoredGroups &StoredGroupsByModel::of(const QString &model) const
{
    const auto groups = m_groups.constFind(storedidentity::Folded(model));
    return groups == m_groups.cend() ? m_none : *groups;
}

QString CaptionSortKey(Identity identity, const QString &caption)
{
    const QString lowered = storedidentity::Key(caption, identityColumn(identity).kind);
    if (identity != Identity::Month)
        return lowered;
    return yearThenMonth(lowered) + QChar(0) + lowered;
}

} // namespace loghead
