/*
 * Fills the collection of power-event records from either of two sources, a text line matched by
 * its two-letter code or the blocks of a dump image, and leaves the decoding to the record itself.
 */
#include "records/clsPowerEvents.h"

namespace {

bool powerLine(clsPowerEvent &record, const QString &line, bool checkOnly)
{
    return record.SetDataF0(line, checkOnly);
}

constexpr eventlog::LineCode<clsPowerEvent> kLineCodes[] = {{"FD", 24, powerLine, true}};

} // namespace

clsPowerEvents::clsPowerEvents() : EventCollection(QStringLiteral("Power Events"))
{}

bool clsPowerEvents::SetDatas(const QString &line, bool checkOnly)
{
    return parseLine(line, checkOnly, kLineCodes);
}

bool clsPowerEvents::ReadBinaryLog(const QString &path)
{
    return walkRegion(path, kRegionStart, eventlog::IsWrittenBlock,
                      [](clsPowerEvent &record, const QByteArray &block) { return record.SetData(block); });
}
