#include "core/PowerPeriod.h"

#include "core/Globals.h"
#include "core/modMain.h"
#include "platform/dao.h"

#include <optional>

namespace modMain {

namespace {

constexpr int kPowerEventLogType = 7;

// The power events of the power-event logs of one instrument; the caller adds its condition on
// the event's time and kind, and the order.
const QString kPowerEvents = QStringLiteral(
    "SELECT p.Dates FROM Log_Head h, Power_Event p WHERE h.SeqNo = p.RelNo"
    " AND h.SerialNo = ? AND h.Types = ? AND h.Model = ?");

// The time of the first event the condition selects; none when there is no such event or its
// stored time is unreadable.
std::optional<QDateTime> firstEventTime(dao::Database &db, const QString &condition,
                                        const QString &serialNo, const QString &model,
                                        const QDateTime &recordTime)
{
    const QDateTime found = dao::toDate(
        db.scalar(kPowerEvents + condition, {serialNo, kPowerEventLogType, model, recordTime}));
    if (!found.isValid())
        return std::nullopt;
    return found;
}

} // namespace

void PowerPeriod(const QString &model, const QString &serialNo, const QDateTime &recordTime,
                 QDateTime &start, QDateTime &end)
{
    dao::Database db(Globals::DatabasePath);
    const QString serial = EmptyFieldText(serialNo, 2);
    const auto powerOn = firstEventTime(db,
                                        QStringLiteral(" AND p.Dates < ? AND p.Power_Type <> 0"
                                                       " ORDER BY p.Dates DESC LIMIT 1"),
                                        serial, model, recordTime);
    start = powerOn.value_or(recordTime);
    end = recordTime;
    if (!powerOn)
        return;
    const auto powerOff = firstEventTime(db,
                                         QStringLiteral(" AND p.Dates > ? AND p.Power_Type = 0"
                                                        " ORDER BY p.Dates LIMIT 1"),
                                         serial, model, recordTime);
    end = powerOff.value_or(recordTime);
}

} // namespace modMain
