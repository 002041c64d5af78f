#pragma once

#include "records/EventCollection.h"
#include "records/EventLineForm.h"
#include "records/GasEventRecord.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <span>

// What tells the collections of alarm events and of trouble events apart: their region of the dump
// image, the codes of their line form and how much of a block they read.
template <typename Record>
struct GasEventSource
{
    const char *kindName; // the kind in the debug-mode announcement, "Alarm Events"
    qint32 regionStart;   // the region's first block; it spans eventlog::kRegionSize
    std::span<const eventlog::LineCode<Record>> lineCodes;
    bool untilEndMark; // a block's event items run to the end mark; else it holds one
};

// The records of one gas-event region of a dump image, one per block marked EE EE, or of the line
// form; what the kinds do alike, by their GasEventSource.
template <typename Record>
class GasEventCollection : public EventCollection<Record>
{
public:
    // One line of the line form, by the kind's codes.
    bool SetDatas(const QString &line, bool checkOnly) { return this->parseLine(line, checkOnly, m_source->lineCodes); }

    // Reads every block of the region marked EE EE into the record under its key: its header and
    // its event items (ReadEventBlock). False when the image could not be read (ImageStatus says
    // why, and nothing is read), or a block's header was refused or its items ran to the block's
    // end; the walk reads every block all the same.
    bool ReadBinaryLog(const QString &path)
    {
        return this->walkRegion(path, m_source->regionStart, eventlog::IsMarkedBlock,
                                [this](Record &record, const QByteArray &block) {
                                    return ReadEventBlock(record, block, m_source->untilEndMark);
                                });
    }

protected:
    explicit GasEventCollection(const GasEventSource<Record> &source)
        : EventCollection<Record>(QLatin1String(source.kindName)), m_source(&source)
    {}
    ~GasEventCollection() = default;

private:
    const GasEventSource<Record> *m_source;
};

// The parsers of a gas-event record's line codes, for the table of its collection's codes.
namespace gaseventline {

// The user and station line (eventline::IdentityLine).
template <typename Record>
bool Identity(Record &record, const QString &line, bool checkOnly)
{
    return eventline::IdentityLine(record, line, checkOnly);
}

// A line the record reads by its member `parse` (clsAlarmEvent::SetDataBB, ...).
template <auto parse, typename Record>
bool ByMember(Record &record, const QString &line, bool checkOnly)
{
    return (record.*parse)(line, checkOnly);
}

} // namespace gaseventline
