#pragma once

#include "core/StoredIdentity.h"
#include "platform/dao.h"
#include "records/LogStore.h"
#include "records/LogType.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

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
//
// A log whose head holds a key value the program cannot read is shown nowhere: its SeqNo no whole
// number of 32 bits (the number by which the program names a log), its Types not the code of a
// stored kind (a text, a fraction, Null, a code no kind has), or, for a kind whose logs keep trend
// files, its LogNo no whole number of 32 bits (Null too: the trend file's name holds it). The
// queries that list logs pass over it, so that it never stops a listing; the log tree's groups
// (StoredGroupsByModel) name such logs for the user.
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
    std::optional<QString> month;       // FolderID, "mm/yy"
    std::optional<QDateTime> datesFrom; // Dates on or after this time
    std::optional<QDateTime> datesTo;   // Dates on or before this time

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

// The Log_Head rows of `model` that `filter` selects, but those of unreadable logs: the columns
// named (Log_Head's own; any other name is refused with a Failure of kind Invalid), or every column
// when none is named. The caller reads, moves through and drops the record set. Throws the Failure
// of the query.
dao::Recordset OpenLogHead(dao::Database &db, const QString &model, const Filter &filter, Order order = Order::None,
                           const QStringList &columns = {});

// The condition "Model = ? AND ..." that selects the rows of `model` that `filter` selects, for the
// other statements on Log_Head (deletions, counts); unreadable logs too.
storedidentity::SqlPiece Where(const QString &model, const Filter &filter);

// Whether the log of `model` with that kind and SeqNo is stored. Throws the Failure of the query.
bool IsStored(dao::Database &db, const QString &model, LogType types, qint32 seqNo);
// The same in the program's database (DatabasePath), for a page that shows the log: a database that
// cannot say counts as not, so nothing of it stays on view. Another program's hold on the database
// is no answer: its Failure is thrown to the command, and the view stays.
bool IsStored(const QString &model, LogType types, qint32 seqNo);
// The same after the stored logs changed, when the answer only decides what stays on view: a
// database that cannot say, held by another program meanwhile included, counts as not, so that
// nothing of a log that may have gone stays on view.
bool StillStored(const QString &model, LogType types, qint32 seqNo);

// The models of the stored logs (a Null model left out), ascending, ASCII case ignored.
QStringList StoredModels(dao::Database &db);
// The serial numbers of the stored logs, each once, ascending (a Null one left out).
QStringList StoredSerialNumbers(dao::Database &db);
// The `columns` (the program's own list) of the logs of `serialNo`, matched exactly as it is stored,
// and kind `types`, by SeqNo, read once from the first to the last; the first only with
// Rows::FirstOnly.
dao::Recordset OpenHeadsOfSerial(dao::Database &db, const QString &serialNo, LogType types, const QString &columns,
                                 logstore::Rows rows);
// RelNo and the `columns` (the program's own list) of the detail rows in `table` of every log that
// OpenHeadsOfSerial finds, in one pass: by RelNo (their log's SeqNo), the rows of each log as
// logstore::OpenDetailRowsByDate orders them, the first of each only with Rows::FirstOnly.
dao::Recordset OpenDetailRowsOfSerial(dao::Database &db, const QString &serialNo, LogType types, const QString &table,
                                      const QString &columns, const QString &dateColumn, logstore::Rows rows);

// A stored log left out for a key value of its head that cannot be read.
struct UnreadableLog
{
    QString seqNo; // as stored, Null by name
    QString value; // the value that cannot be read: its column and what is stored ("Types \"abc\"")

    bool operator==(const UnreadableLog &) const = default;
};

// The most levels a tree asks for: serial number, station, user and month.
inline constexpr qsizetype kMaxLevels = 4;

// One distinct combination of identities among a model's logs, with a kind stored under it.
struct StoredGroup
{
    // Per level asked for, the number of its identity among that level's (StoredGroups::caption).
    std::array<qint32, kMaxLevels> identities{};
    qint32 types = 0; // Log_Head Types, the code of a stored kind

    bool operator==(const StoredGroup &) const = default;
};

// The groups of one model's logs, and the captions of the identities they are made of.
class StoredGroups
{
public:
    StoredGroups() = default;
    // `groups` in the tree's order, `captions` per level by identity number.
    StoredGroups(std::vector<StoredGroup> groups, QList<QStringList> captions)
        : m_groups(std::move(groups)), m_captions(std::move(captions))
    {}

    // In the tree's order: by the caption order (CaptionSortKey) of their identity at the first
    // level, then at the second, and so on; the groups of one combination of identities stand
    // together.
    const std::vector<StoredGroup> &groups() const { return m_groups; }
    // The caption of identity `number` of `level`, as the tree shows it.
    const QString &caption(qsizetype level, qint32 number) const { return m_captions.at(level).at(number); }

private:
    std::vector<StoredGroup> m_groups;
    QList<QStringList> m_captions;
};

// The distinct combinations of the `levels` identities and Types among the logs of each model, and
// the unreadable logs left out of them, read in one query and one pass over Log_Head's rows: what
// the log tree is built from. Each identity's caption and sort key are made once, for its first
// spelling met; the groups are put in order by a pass over them per level, which sorts only the
// level's distinct captions, so that the time per log does not grow with the logs. `between` is
// called after each row read (shortsteps::Stepper, for a read on the window's thread).
// Throws the Failure of the query.
class StoredGroupsByModel
{
public:
    StoredGroupsByModel(dao::Database &db, const QList<Identity> &levels,
                        const std::function<void()> &between = nullptr);
    // The groups of `model` (ASCII case ignored, as the database compares models); none for a model
    // without logs.
    const StoredGroups &of(const QString &model) const;
    // The unreadable logs of every model (a Null model left out), by SeqNo as the engine orders it.
    const QList<UnreadableLog> &unreadable() const { return m_unreadable; }

private:
    QHash<QString, StoredGroups> m_groups;
    StoredGroups m_none;
    QList<UnreadableLog> m_unreadable;
};

// A text whose order (QString's) is the order of sibling folders (captions ascending with ASCII
// case ignored; months ("mm/yy") by year, then month) and whose equality is that of the identity,
// made once per caption so that many captions sort without building texts on every comparison.
QString CaptionSortKey(Identity identity, const QString &caption);

} // namespace loghead

Q_DECLARE_METATYPE(loghead::Filter)
