#include "records/clsAlarmEvents.h"

#include "records/EventLineForm.h"

namespace {

bool identityLine(clsAlarmEvent &record, const QString &line, bool checkOnly)
{
    return eventline::IdentityLine(record, line, checkOnly);
}
bool serialLine(clsAlarmEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataBB(line, checkOnly);
}
bool gasLine(clsAlarmEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataBC(line, checkOnly);
}
bool dateLine(clsAlarmEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataBD(line, checkOnly);
}
bool eventLine(clsAlarmEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataB0(line, checkOnly);
}

constexpr eventlog::LineCode<clsAlarmEvent> kLineCodes[] = {
    {"CA", 24, identityLine, false}, {"CB", 16, serialLine, false}, {"CC", 24, gasLine, false},
    {"CD", 24, dateLine, true},      {"C0", 25, eventLine, false},  {"C1", 25, eventLine, false},
    {"C2", 25, eventLine, false},    {"C3", 25, eventLine, false},  {"C4", 25, eventLine, false},
};

} // namespace

clsAlarmEvents::clsAlarmEvents() : EventCollection(QStringLiteral("Alarm Events"))
{}

bool clsAlarmEvents::SetDatas(const QString &line, bool checkOnly)
{
    return parseLine(line, checkOnly, kLineCodes);
}

bool clsAlarmEvents::ReadBinaryLog(const QString &path)
{
    return walkRegion(path, kRegionStart, eventlog::IsMarkedBlock, [](clsAlarmEvent &record, const QByteArray &block) {
        return ReadEventBlock(record, block, true);
    });
}
