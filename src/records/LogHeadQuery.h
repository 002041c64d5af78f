#pragma once

#include "core/StoredIdentity.h"
#include "platform/dao.h"
#include "records/LogType.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The queries of stored log headers (Log_Head): which logs a tree node, a list, a deletion or a
// viewer means, said as a typed Filter and run with every value bound, never as condition text.
//
// Identities (serial number, station, user, month folder) compare as the log tree shows them
// (core/StoredIdentity.h): trimmed, a blank value standing as its dashes ("*" for a month), ASCII
// case ignored. A filter on serialNo "SN1" thus selects "SN1", " sn1 " and so on; serialNo ""
// selects the logs whose serial number is Null, empty, blanks or dashes.
//
//     loghead::Filter filter;
//     filter.types = {LogType::AlarmTrend};
//     filter.serialNo = serial;
//     filter.seqNoOtherThan = ownSeqNo;
//     filter.datesFrom = eventTime.addSecs(-30);
//     filter.datesTo = eventTime.addSecs(45);
//     dao::Recordset rows = loghead::OpenLogHead(db, model, filter, loghead::Order::Dates);
//
// The model is not part of a Filter: every query is of one model, given beside it.
namespace loghead {

// What selects stored logs. Each field that is set narrows the selection; an empty Filter selects
// every log of the model.
struct Filter
{
    QList<LogType> types;                 // logs of any of these kinds; empty: of every kind
    std::optional<qint32> seqNo;          // the log with this SeqNo
    std::optional<qint32> seqNoOtherThan; // every log but the one with this SeqNo
    std::optional<QString> serialNo;      // identities, compared as described above
    std::optional<QString> stationID;
    std::optional<QString> userID;
    std::optional<QString> month;         // FolderID, "mm/yy"
    std::optional<QDateTime> datesFrom;   // Dates on or after this time
    std::optional<QDateTime> datesTo;     // Dates on or before this time

    bool operator==(const Filter &) const = default;
};

// The identities by which the log tree groups stored logs, in the tree's order of levels.
enum class Identity { SerialNo, StationID, UserID, Month };

// The filter narrowed to `value` of one identity.
Filter Narrowed(Filter filter, Identity identity, const QString &value);

enum class Order {
    None,  // the engine's order
    Dates, // by Dates, then SeqNo
};

// The Log_Head rows of `model` that `filter` selects: the columns named (Log_Head's own; any other
// name is refused with a Failure of kind Invalid), or every column when none is named. The caller
// reads, moves through and drops the record set. Throws the Failure of the query.
dao::Recordset OpenLogHead(dao::Database &db, const QString &model, const Filter &filter, Order order = Order::None,
                           const QStringList &columns = {});

// The condition "Model = ? AND ..." that selects the rows of `model` that `filter` selects, for the
// other statements on Log_Head (deletions, counts).
storedidentity::SqlPiece Where(const QString &model, const Filter &filter);

// Whether the log of `model` with that kind and SeqNo is stored. Throws the Failure of the query.
bool IsStored(dao::Database &db, const QString &model, LogType types, qint32 seqNo);

// The models of the stored logs (a Null model left out), ascending, ASCII case ignored.
QStringList StoredModels(dao::Database &db);

// One distinct combination of identities among a model's logs, with a kind stored under it.
struct StoredGroup
{
    QStringList captions; // one per level asked for, each as the tree shows it
    QStringList sortKeys; // each caption's CaptionSortKey, made once for sorting and telling apart
    qint32 types = 0;     // Log_Head Types as stored; 0 for a Null
};

// The distinct combinations of the `levels` identities and Types among the logs of each model, read
// in one query and one pass over Log_Head's rows: what the log tree is built from. Each identity's
// caption and sort key are made once, for its first spelling met, so that the cost grows with the
// logs alone. Throws the Failure of the query.
class StoredGroupsByModel
{
public:
    StoredGroupsByModel(dao::Database &db, const QList<Identity> &levels);
    // The groups of `model` (ASCII case ignored, as the database compares models), in no particular
    // order; none for a model without logs.
    QList<StoredGroup> of(const QString &model) const;

private:
    QHash<QString, QList<StoredGroup>> m_groups;
};

// A text whose order (QString's) is the order of sibling folders (captions ascending with ASCII
// case ignored; months ("mm/yy") by year, then month) and whose equality is that of the identity,
// made once per caption so that many captions sort without building texts on every comparison.
QString CaptionSortKey(Identity identity, const QString &caption);

} // namespace loghead

Q_DECLARE_METATYPE(loghead::Filter)
