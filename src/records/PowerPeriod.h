#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace dao {
class Database;
}

namespace modMain {

// The power-on spans of one instrument, from the power events stored for its model and serial
// number (the serial number as the log tree groups it, core/StoredIdentity.h), read once so that
// any number of spans can be found without another query.
class PowerSpans
{
public:
    // Reads the power events. Throws the Failure of the query.
    PowerSpans(dao::Database &db, const QString &model, const QString &serialNo);

    // The span around `recordTime`: `start` is the latest power-on strictly before the time,
    // `end` the earliest power-off strictly after it. Without a power-on before it both are
    // `recordTime`; without a power-off after it `end` is `recordTime`.
    void Span(const QDateTime &recordTime, QDateTime &start, QDateTime &end) const;

private:
    std::vector<QDateTime> m_powerOns;  // ascending
    std::vector<QDateTime> m_powerOffs; // ascending
};

// The power-on span of an instrument around `recordTime`, as PowerSpans::Span gives it. Opens the
// database at Globals::DatabasePath; a database failure is thrown to the caller.
void PowerPeriod(const QString &model, const QString &serialNo, const QDateTime &recordTime, QDateTime &start,
                 QDateTime &end);

} // namespace modMain
