/*
 * Walks the selected log heads in date order and gathers neighbouring ones into list items by
 * power-on span. Each head's serial number is turned into a grouping key, and the finder supplies
 * the span around its date, reading an instrument's spans once and reusing them for its later
 * logs.
 */
#include "records/LogSpans.h"

#include "core/StoredIdentity.h"
#include "core/modMain.h"
#include "platform/dao.h"
#include "records/PowerPeriod.h"

#include <map>

namespace logspans {

namespace {

// The power-on spans of each instrument met, each read once.
class SpanFinder
{
public:
    SpanFinder(dao::Database &db, const QString &model) : m_db(db), m_model(model) {}
    void span(const QString &serialKey, const QString &serialNo, const QDateTime &time, QDateTime &start,
              QDateTime &end)
    {
        auto found = m_spans.find(serialKey);
        // Serial numbers that share a key share one entry, built from the first spelling met.
        if (found == m_spans.end())
            found = m_spans.try_emplace(serialKey, m_db, m_model, serialNo).first;
        found->second.Span(time, start, end);
    }

private:
    dao::Database &m_db;
    QString m_model;
    std::map<QString, modMain::PowerSpans> m_spans;
};

} // namespace

QList<ListedSpan> ListSpans(dao::Database &db, const QString &model, const loghead::Filter &filter)
{
    dao::Recordset rows = loghead::OpenLogHead(
        db, model, filter, loghead::Order::Dates,
        {QStringLiteral("SeqNo"), QStringLiteral("Names"), QStringLiteral("SerialNo"), QStringLiteral("Dates")});
    SpanFinder finder(db, model);
    QList<ListedSpan> spans;
    QString spanSerial;
    for (; !rows.atEnd(); rows.moveNext()) {
        const QString serialNo = rows.text(QStringLiteral("SerialNo"));
        const QString serialKey = storedidentity::Key(serialNo, identitykind::SerialNo);
        QDateTime start;
        QDateTime end;
        finder.span(serialKey, serialNo, rows.date(QStringLiteral("Dates")), start, end);
        // Only the last item is compared, so the query must deliver the rows by date. Keys A, A,
        // B, A with equal starts give three items of 2, 1 and 1 logs.
        if (spans.isEmpty() || start != spans.last().start || serialKey != spanSerial) {
            spans.append({{}, rows.text(QStringLiteral("Names")), {}, start, {}});
            spanSerial = serialKey;
        }
        ListedSpan &span = spans.last();
        span.seqNos << rows.int32(QStringLiteral("SeqNo"));
        span.serialNo = serialNo;
        // Overwritten by each log of the item, so the last one decides.
        span.end = end;
    }
    return spans;
}

} // namespace logspans
