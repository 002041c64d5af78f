#pragma once

#include "core/DumpImage.h"
#include "core/Globals.h"
#include "records/LogCollection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <span>

namespace eventlog {

// An event region of the dump image: 256 blocks of 256 bytes.
constexpr qint32 kBlockSize = 0x100;
constexpr qint32 kRegionSize = 0x10000;

// A block of the alarm-event and trouble-event regions is in use when it begins with EE EE.
bool IsMarkedBlock(const QByteArray &block);
// A block of the power-event and setting-change regions is in use unless it begins with FF FF.
bool IsWrittenBlock(const QByteArray &block);

// The identity of a log as the debug-mode announcement knows it: the serial number cut or padded
// with blanks to 12 characters, the station ID to 10 and the user ID to 10 (an empty text gives
// one character fewer for its part).
QString MakeLogIdentity(const QString &serialNo, const QString &stationID, const QString &userID);

// The text without the characters whose code in Windows-1252 is below 32 or above 126; a character
// outside that code page stays.
QString PrintableText(const QString &text);

// The identities a collection has announced in debug mode: at most 100.
class NotifiedIdentities
{
public:
    static constexpr qsizetype kCapacity = 100;

    // Whether the identity, trimmed of blanks, is in the list.
    bool contains(const QString &identity) const;
    // Adds the identity unless the list is full or it is empty.
    void remember(const QString &identity);
    void clear() { m_identities.clear(); }
    const QStringList &list() const { return m_identities; }

private:
    QStringList m_identities;
};

// One line code of the line form: the shortest line it takes, its parser, and whether a line of
// the code dates the record (whose identity is then announced in debug mode).
template <typename Record>
struct LineCode
{
    const char *code;
    qsizetype minimum;
    bool (*parse)(Record &record, const QString &line, bool checkOnly);
    bool datesRecord;
};

// The text resource of the debug-mode announcement of a new identity.
QString NewDataAnnouncement(const QString &kindName);
// Whether the first two characters of a line read as a number.
bool HasRecordNumber(const QString &line);

} // namespace eventlog

// A log collection that announces, in debug mode (DebugMode), the first log of each source
// (serial number, station ID, user ID) it meets: "New Data!" of its kind in MessageString, the
// source remembered (at most 100). Clear empties both the records and the sources.
template <typename Record>
class AnnouncingCollection : public LogCollection<Record>
{
public:
    void Clear()
    {
        m_notified.clear();
        LogCollection<Record>::Clear();
    }

    // The identities announced so far.
    const QStringList &NotifiedIdentityList() const { return m_notified.list(); }

protected:
    // kindName: the kind in the announcement ("Alarm Events"); empty when nothing is announced.
    explicit AnnouncingCollection(const QString &kindName) : m_kindName(kindName) {}
    ~AnnouncingCollection() = default;

    void announce(const Record &record)
    {
        if (m_kindName.isEmpty())
            return;
        const QString identity = eventlog::MakeLogIdentity(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(),
                                                           record.GasBaseInfo(LogBaseInfo::StationID).toString(),
                                                           record.GasBaseInfo(LogBaseInfo::UserID).toString());
        if (m_notified.contains(identity) || !Globals::DebugMode)
            return;
        this->setMessageString(eventlog::NewDataAnnouncement(m_kindName));
        m_notified.remember(identity);
    }

private:
    QString m_kindName;
    eventlog::NotifiedIdentities m_notified;
};

// An event collection: the records of one event region of the dump image, each under the
// DumpRecordKey of its block, and the identities announced in debug mode.
template <typename Record>
class EventCollection : public AnnouncingCollection<Record>
{
protected:
    explicit EventCollection(const QString &kindName) : AnnouncingCollection<Record>(kindName) {}
    ~EventCollection() = default;

    // Walks the region from `first`: every block that `inUse` accepts is handed with the record
    // under its key (added when missing) to `read`, which answers whether it read the block
    // completely (a Failure it throws counts as not); the record's identity is then announced. False when the image could not be
    // loaded (nothing is read: see ImageStatus) or a block was not read completely.
    template <typename InUse, typename Read>
    bool walkRegion(const QString &path, qint32 first, InUse inUse, Read read)
    {
        const DumpImage image = this->loadImage(path);
        if (!image.isLoaded())
            return false;
        bool complete = true;
        for (qint32 address = first; address < first + eventlog::kRegionSize; address += eventlog::kBlockSize) {
            const QByteArray block = image.bytes(address, eventlog::kBlockSize);
            if (!inUse(block))
                continue;
            Record &record = this->recordFor(DumpRecordKey(address));
            try {
                complete = read(record, block) && complete;
            } catch (const Failure &) {
                complete = false;
            }
            this->announce(record);
        }
        return complete;
    }

    // One line of the line form: the record of its two-character number (added when missing) is
    // handed to the parser of its code. A line of 20 characters or fewer, without a record number,
    // shorter than its code's minimum or refused by its parser answers false; in checking mode it
    // is then added to FailLine after a CR LF. A line of a code not in `codes` is accepted.
    bool parseLine(const QString &line, bool checkOnly, std::span<const eventlog::LineCode<Record>> codes)
    {
        constexpr qsizetype kShortest = 21;
        QString cleaned;
        bool accepted = false;
        if (line.size() >= kShortest) {
            cleaned = eventlog::PrintableText(line);
            if (eventlog::HasRecordNumber(cleaned))
                accepted = parseRecordLine(cleaned, checkOnly, codes);
        }
        if (checkOnly && !accepted)
            this->setFailLine(this->FailLine() + QStringLiteral("\r\n") + cleaned);
        return accepted;
    }

private:
    bool parseRecordLine(const QString &cleaned, bool checkOnly, std::span<const eventlog::LineCode<Record>> codes)
    {
        Record &record = this->recordFor(cleaned.left(2) + QStringLiteral(" L"));
        const QString code = cleaned.mid(2, 2);
        for (const eventlog::LineCode<Record> &entry : codes) {
            if (code != QLatin1String(entry.code))
                continue;
            if (cleaned.size() < entry.minimum)
                return false;
            const bool accepted = entry.parse(record, cleaned, checkOnly);
            if (entry.datesRecord && !checkOnly)
                this->announce(record);
            return accepted;
        }
        return true;
    }
};
