#include "records/clsTroubleEvents.h"

#include "records/EventLineForm.h"

namespace {

bool identityLine(clsTroubleEvent &record, const QString &line, bool checkOnly)
{
    return eventline::IdentityLine(record, line, checkOnly);
}
bool serialLine(clsTroubleEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataDB(line, checkOnly);
}
bool gasLine(clsTroubleEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataDC(line, checkOnly);
}
bool dateLine(clsTroubleEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataDD(line, checkOnly);
}
bool eventLine(clsTroubleEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataD0(line, checkOnly);
}

constexpr eventlog::LineCode<clsTroubleEvent> kLineCodes[] = {
    {"DA", 24, identityLine, false}, {"DB", 16, serialLine, false}, {"DC", 24, gasLine, false},
    {"DD", 24, dateLine, true},      {"D0", 24, eventLine, false},  {"D1", 24, eventLine, false},
    {"D2", 24, eventLine, false},    {"D3", 24, eventLine, false},  {"D4", 24, eventLine, false},
    {"D5", 24, eventLine, false},
};

} // namespace

clsTroubleEvents::clsTroubleEvents() : EventCollection(QStringLiteral("Trouble Events"))
{}

bool clsTroubleEvents::SetDatas(const QString &line, bool checkOnly)
{
    return parseLine(line, checkOnly, kLineCodes);
}

bool clsTroubleEvents::ReadBinaryLog(const QString &path)
{
    return walkRegion(
        path, kRegionStart, eventlog::IsMarkedBlock,
        [](clsTroubleEvent &record, const QByteArray &block) { return ReadEventBlock(record, block, false); });
}
