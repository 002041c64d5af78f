#pragma once

#include "core/DumpImage.h"
#include "platform/Failure.h"
#include "records/LogRecordBase.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class clsInstrument;

// The key of a record read from the dump image: the decimal byte offset at which the record
// begins, a blank and "L" ("65536 L").
QString DumpRecordKey(qint64 address);

// The keyed, ordered list of the records of one log kind read from one dump image, with the
// members every log collection shares. Positions run from 1 in the order of addition; keys are
// unique. A collection class derives from LogCollection<itsRecord> and adds its ReadBinaryLog:
//
//     class clsIntervals : public LogCollection<clsInterval> {
//     public:
//         bool ReadBinaryLog(const QString &path);   // loadImage(path), then recordFor(key) ...
//     };
//
// A log of the image that the reader refuses (its header cannot be accepted) leaves no record:
// the reader drops it (dropRefusedRecord) and Error tells the caller that the records are not
// all the image holds.
//
// Record derives from LogRecordBase and is default-constructible (its construction clears it).
template <typename Record>
class LogCollection
{
    static_assert(std::is_base_of_v<LogRecordBase, Record>, "a log record derives from LogRecordBase");

public:
    class const_iterator
    {
    public:
        using Inner = typename std::vector<std::pair<QString, std::unique_ptr<Record>>>::const_iterator;
        explicit const_iterator(Inner inner) : m_inner(inner) {}
        Record &operator*() const { return *m_inner->second; }
        Record *operator->() const { return m_inner->second.get(); }
        const_iterator &operator++()
        {
            ++m_inner;
            return *this;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        Inner m_inner;
    };

    LogCollection() = default;
    LogCollection(const LogCollection &) = delete;
    LogCollection &operator=(const LogCollection &) = delete;

    // The model key handed to every record that Add creates.
    const QString &ModelName() const { return m_modelName; }
    void setModelName(const QString &modelName) { m_modelName = modelName; }

    // Lines that failed to parse, each followed by CR LF.
    const QString &FailLine() const { return m_failLine; }
    void setFailLine(const QString &failLine) { m_failLine = failLine; }

    // Handed to every record that Add creates as its Instrument; not owned, may be null.
    clsInstrument *Instruments() const { return m_instruments; }
    void setInstruments(clsInstrument *instrument) { m_instruments = instrument; }

    // Called after each small piece of a walk of the image (a sample or a segment read), so that the
    // window's events go through meanwhile (shortsteps::Stepper); none by default.
    void setBetweenPieces(std::function<void()> between) { m_betweenPieces = std::move(between); }

    // Kept for the caller.
    const QString &MessageString() const { return m_messageString; }
    void setMessageString(const QString &message) { m_messageString = message; }

    // The status of the image the last ReadBinaryLog was given: Loaded, or why nothing was read.
    DumpImage::Status ImageStatus() const { return m_imageStatus; }

    // True when the last ReadBinaryLog refused a log of the image: that log has no record.
    bool Error() const { return m_error; }

    // Null when none is selected. Throws Failure NotFound when the selected record was removed.
    Record *SelectedItem() const
    {
        if (m_selectedKey.isEmpty())
            return nullptr;
        Record *record = Item(m_selectedKey);
        if (!record)
            throw Failure(Failure::Kind::NotFound, QStringLiteral("Invalid procedure call or argument"));
        return record;
    }
    void setSelectedItem(const Record *record) { m_selectedKey = record ? record->Key() : QString(); }

    // Creates a record, gives it the key, SeqNo, the collection's ModelName and Instruments, and
    // appends it. Throws Failure Invalid when the key is already in the list.
    Record &Add(const QString &key, qint32 seqNo)
    {
        if (m_byKey.contains(key))
            throw Failure(Failure::Kind::Invalid,
                          QStringLiteral("This key is already associated with an element of this collection"));
        auto record = std::make_unique<Record>();
        record->setKey(key);
        record->setSeqNo(seqNo);
        record->setModelName(m_modelName);
        if (m_instruments)
            record->setInstrument(m_instruments);
        Record &added = *record;
        m_byKey.insert(key, record.get());
        m_records.emplace_back(key, std::move(record));
        return added;
    }

    // The record at a position (from 1) or under a key; null when there is none.
    Record *Item(qint32 position) const
    {
        if (position < 1 || position > Count())
            return nullptr;
        return m_records[std::size_t(position - 1)].second.get();
    }
    Record *Item(const QString &key) const { return m_byKey.value(key, nullptr); }

    qint32 Count() const { return qint32(m_records.size()); }

    // Throws Failure OutOfRange for a position or key not in the list.
    void Remove(qint32 position)
    {
        if (position < 1 || position > Count())
            throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Invalid procedure call or argument"));
        removeAt(std::size_t(position - 1));
    }
    void Remove(const QString &key)
    {
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            if (m_records[i].first == key) {
                removeAt(i);
                return;
            }
        }
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Invalid procedure call or argument"));
    }

    void Clear()
    {
        m_records.clear();
        m_byKey.clear();
    }

    // Walks the records in list order (the NewEnum of the collection).
    const_iterator begin() const { return const_iterator(m_records.begin()); }
    const_iterator end() const { return const_iterator(m_records.end()); }

protected:
    ~LogCollection() = default;

    // What a reader calls after each small piece of its walk of the image (setBetweenPieces).
    void betweenPieces() const
    {
        if (m_betweenPieces)
            m_betweenPieces();
    }

    // The record under `key`, added with SeqNo 0 when the list has none.
    Record &recordFor(const QString &key)
    {
        if (Record *record = Item(key))
            return *record;
        return Add(key, 0);
    }

    // The record under `key` (recordFor), cleared (ClearDatas) and keeping its key: how a reader
    // takes the record of a log it finds in the image.
    Record &clearedRecordFor(const QString &key)
    {
        Record &record = recordFor(key);
        record.ClearDatas();
        record.setKey(key);
        return record;
    }

    // A log of the image was refused: removes its record under `key`, if any, and sets Error.
    void dropRefusedRecord(const QString &key)
    {
        if (Item(key))
            Remove(key);
        m_error = true;
    }

    // Reads the image at `path`, keeps its status and clears Error: a reader begins with it. The
    // image is not loaded (nothing of it may be read) when the file is missing, unreadable or of
    // another size than the flash.
    DumpImage loadImage(const QString &path)
    {
        DumpImage image = DumpImage::fromFile(path);
        m_imageStatus = image.status();
        m_error = false;
        return image;
    }

private:
    void removeAt(std::size_t index)
    {
        m_byKey.remove(m_records[index].first);
        m_records.erase(m_records.begin() + std::ptrdiff_t(index));
    }

    // Each record with the key it was added under (its own Key may have been cleared since).
    std::vector<std::pair<QString, std::unique_ptr<Record>>> m_records;
    QHash<QString, Record *> m_byKey;
    QString m_modelName;
    QString m_failLine;
    clsInstrument *m_instruments = nullptr;
    QString m_messageString;
    std::function<void()> m_betweenPieces;
    QString m_selectedKey;
    DumpImage::Status m_imageStatus = DumpImage::Status::Missing;
    bool m_error = false;
};
