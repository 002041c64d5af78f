/*
 * Collects one instrument's power-on and power-off times into two sorted lists and finds the span
 * around a record time by binary search in them. The constructor does all the database work, so
 * Span reads only memory and can be called for many times. PowerPeriod does both steps for a
 * single time, on a connection of its own.
 */
#include "records/PowerPeriod.h"

#include "core/Globals.h"
#include "core/StoredIdentity.h"
#include "core/modMain.h"
#include "platform/dao.h"
#include "records/LogType.h"

#include <algorithm>

namespace modMain {

namespace {} // namespace

PowerSpans::PowerSpans(dao::Database &db, const QString &model, const QString &serialNo)
{
    const storedidentity::SqlPiece serial =
        storedidentity::Equals(QStringLiteral("h.SerialNo"), identitykind::SerialNo, serialNo);
    // Values are bound by position: the serial number's come first because its condition stands
    // before those on Types and Model.
    QVariantList values = serial.values;
    values << logtype::Code(LogType::PowerEvents) << model;
    dao::Recordset events = db.openRecordset(
        QStringLiteral("SELECT p.Dates, p.Power_Type FROM Log_Head h, Power_Event p WHERE h.SeqNo = p.RelNo AND ")
            + serial.sql + QStringLiteral(" AND h.Types = ? AND h.Model = ? AND p.Power_Type IS NOT NULL"),
        values);
    for (; !events.atEnd(); events.moveNext()) {
        const QDateTime time = events.date(QStringLiteral("Dates"));
        if (time.isValid())
            (events.truth(QStringLiteral("Power_Type")) ? m_powerOns : m_powerOffs).push_back(time);
    }
    // The query asks for no order, and both searches in Span need ascending times.
    std::sort(m_powerOns.begin(), m_powerOns.end());
    std::sort(m_powerOffs.begin(), m_powerOffs.end());
}

void PowerSpans::Span(const QDateTime &recordTime, QDateTime &start, QDateTime &end) const
{
    start = end = recordTime;
    // Finds the first power-on not before the time: with power-ons at 08:00 and 12:00, a record at
    // 12:00 starts at 08:00.
    const auto afterOn = std::lower_bound(m_powerOns.begin(), m_powerOns.end(), recordTime);
    if (afterOn == m_powerOns.begin())
        return;
    start = *std::prev(afterOn);
    const auto off = std::upper_bound(m_powerOffs.begin(), m_powerOffs.end(), recordTime);
    if (off != m_powerOffs.end())
        end = *off;
}

void PowerPeriod(const QString &model, const QString &serialNo, const QDateTime &recordTime, QDateTime &start,
                 QDateTime &end)
{
    dao::Database db(Globals::DatabasePath);
    PowerSpans(db, model, serialNo).Span(recordTime, start, end);
}

} // namespace modMain
