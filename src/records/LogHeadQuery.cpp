#include "records/LogHeadQuery.h"

#include "core/DatabaseSchema.h"
#include "core/modMain.h"
#include "platform/Failure.h"

#include <QSet>

#include <QStringList>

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
        for (const qint32 code : filter.types) {
            marks << QStringLiteral("?");
            codes << code;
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

bool IsStored(dao::Database &db, const QString &model, qint32 types, qint32 seqNo)
{
    Filter thisLog;
    thisLog.types = {types};
    thisLog.seqNo = seqNo;
    return !OpenLogHead(db, model, thisLog, Order::None, {QStringLiteral("SeqNo")}).atEnd();
}

QStringList StoredModels(dao::Database &db)
{
    QStringList models;
    dao::Recordset rows = db.openRecordset(
        QStringLiteral("SELECT Model FROM Log_head WHERE Model IS NOT NULL GROUP BY Model ORDER BY Model"));
    for (; !rows.atEnd(); rows.moveNext())
        models << rows.text(QStringLiteral("Model"));
    return models;
}

QList<StoredGroup> StoredGroups(dao::Database &db, const QString &model, const QList<Identity> &levels)
{
    // The rows as they stand, made into captions and told apart here, in one pass: the engine
    // neither sorts nor compares them, so the cost grows with the logs alone.
    QStringList columns;
    for (const Identity level : levels)
        columns << QLatin1String(identityColumn(level).column);
    columns << QStringLiteral("Types");
    dao::Recordset rows = db.openRecordset(
        QStringLiteral("SELECT %1 FROM Log_head WHERE Model = ?").arg(columns.join(QStringLiteral(", "))), {model});
    QList<StoredGroup> groups;
    QSet<QString> met;
    for (; !rows.atEnd(); rows.moveNext()) {
        StoredGroup group;
        QString key;
        for (const Identity level : levels) {
            const IdentityColumn column = identityColumn(level);
            group.captions << modMain::EmptyFieldText(rows.text(QLatin1String(column.column)), column.kind);
            key += storedidentity::Key(group.captions.last(), column.kind) + QChar(0);
        }
        group.types = rows.int32(QStringLiteral("Types"));
        key += QString::number(group.types);
        if (!met.contains(key)) {
            met.insert(key);
            groups << group;
        }
    }
    return groups;
}

QString CaptionSortKey(Identity identity, const QString &caption)
{
    const QString lowered = storedidentity::Key(caption, identityColumn(identity).kind);
    if (identity != Identity::Month)
        return lowered;
    return yearThenMonth(lowered) + QChar(0) + lowered;
}

bool CaptionBefore(Identity identity, const QString &a, const QString &b)
{
    return CaptionSortKey(identity, a) < CaptionSortKey(identity, b);
}

} // namespace loghead
