#pragma once

#include "records/TrendRecordBase.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

// One interval-trend log, or a bar-hole log (Sampling 1): its header, four gas channels and the
// temperature channel 4, up to 54,001 samples and 2,049 events. Parsed from the dump image by
// clsIntervals::ReadBinaryLog (SetHeader, SetData, SetTrailer; the samples go straight into the
// log's trend data file), stored by Update, loaded back by ReLoad.
class clsInterval : public TrendRecordBase
{
public:
    static constexpr qint32 kSampleCapacity = 54001;
    static constexpr qint32 kEventCapacity = 2049;
    static constexpr qint32 kCondenseAbove = 54000; // a reload of more samples is always condensed

    clsInterval();

    void ClearDatas();

    const QDateTime &BaseDate() const { return m_baseDate; }
    void setBaseDate(const QDateTime &date) { m_baseDate = date; }

    // ---------------------------------------------------------------- samples
    qint32 DataCount() const { return m_dataCount; }
    // Takes 0 to 53,999 only.
    void setDataCount(qint32 count);
    qint32 ValueCount() const { return m_valueCount; }
    void setValueCount(qint32 count) { m_valueCount = count; }
    // Outside 0 to DataCount - 1: date value 0, Empty or 0; the lets do nothing.
    QDateTime DateTimes(qint32 index) const;
    void setDateTimes(qint32 index, const QDateTime &date);
    QDateTime StartTime(qint32 index) const;
    void setStartTime(qint32 index, const QDateTime &date);
    // gasNo 0 to 5; another throws Failure OutOfRange.
    QVariant GasValue(qint16 gasNo, qint32 index) const;
    void setGasValue(qint16 gasNo, qint32 index, const QVariant &value);
    qint16 LoFlag(qint32 index) const;

    // ---------------------------------------------------------------- events
    qint32 EventCount() const { return m_eventCount; }
    void setEventCount(qint32 count) { m_eventCount = count; }
    QDateTime EventDateTimes(qint32 index) const;
    void setEventDateTimes(qint32 index, const QDateTime &date);
    QVariant GasEvent(qint16 gasNo, qint32 index) const;
    void setGasEvent(qint16 gasNo, qint32 index, const QVariant &value);
    QVariant ComEvent(qint32 index) const;
    void setComEvent(qint32 index, const QVariant &value);

    // Merges the code of one channel into the event row of that moment that has none for the
    // channel yet, else into a new row. Returns the row. Throws Failure OutOfRange when a new row
    // is needed and the table is full.
    qint32 AddEvents(qint16 gasNo, const QDateTime &dates, qint32 eventNo, const QDateTime &baseDate,
                     const QString &commonDat);
    // Merges one value into the sample of that moment, else into a new sample (all values -101).
    qint32 AddValue(qint16 gasNo, const QDateTime &dates, float value);
    // Whether an alarm code may replace the current code of a channel.
    static bool priorityEvent(qint32 newEvent, float curEvent);

    // ---------------------------------------------------------------- time order
    // Each get returns the next item in time order: k > 0 sample k - 1, k < 0 event -k - 1, 0 the
    // end; on equal seconds the sample first. The let sets both cursors.
    qint32 getOrder();
    void setgetOrder(qint32 cursor) { m_sampleCursor = m_eventCursor = cursor; }
    // The item from `from` on with the earliest date after `dates` (the highest index among equals);
    // -1 when none.
    qint32 SerchDatas(const QDateTime &dates, qint32 from) const;
    qint32 SerchEvent(const QDateTime &dates, qint32 from) const;
    // The next sample (k + 1) or event (-(k + 1)) after `dates`, the event on equal seconds; 0 for
    // none or a date outside 1998 to 2199.
    qint32 SerchValue(const QDateTime &dates) const;

    // ---------------------------------------------------------------- image, store, reload
    // Parse one header, data record or trailer of `buffer` (one block of the interval ring) at
    // `position` and leave the position after it. On a failure they return false and move the
    // position 96, 4 or 27 bytes on.
    bool SetHeader(const QByteArray &buffer, qint32 &position);
    bool SetData(const QByteArray &buffer, qint32 &position, modTrendFile::TrendFileWriter &file);
    bool SetTrailer(const QByteArray &buffer, qint32 &position);

    // The kind of the log: a bar-hole log, or an interval trend.
    LogType Types() const;

    // Stores the log once: its Log_Head row with its Interval_Data and Interval_Event rows, in one
    // transaction. A log already stored is skipped; a bar-hole log whose trailer held no reading
    // too. The check's failure (query, trend file) sets Error and stores nothing; a failure of the
    // writer sets Error, leaves nothing stored and is thrown to the caller.
    void Update();
    // Loads the stored log of SeqNo (and ModelName, when set): header row, samples from the trend
    // file (condensed when CondensedView is on), events; writes the raw-data file when
    // RawDataExport is on. False, with no samples or events loaded, when there is no database file
    // or no such log. Throws Failure for a database or file that cannot be read.
    bool ReLoad();

protected:
    LogType logTypes() const override { return Types(); }
    void storeRecord(dao::Database &db) override;

private:
    struct Sample
    {
        QDateTime date = logfields::ZeroDate();
        std::array<float, trendlog::kChannelSlots> values{};
        QDateTime startTime = logfields::ZeroDate();
        qint16 loFlag = 0;
    };
    struct Event
    {
        QDateTime date = logfields::ZeroDate();
        std::array<float, trendlog::kChannelSlots> codes{};
        QDateTime baseDate = logfields::ZeroDate();
        QString commonData;
    };

    const Sample *sampleAt(qint32 index) const;
    Sample *sampleAt(qint32 index);
    const Event *eventAt(qint32 index) const;
    Event *eventAt(qint32 index);
    Event &appendEvent();
    Sample &appendSample();

    void parseTrailer(const trendlog::BlockBytes &bytes, qint32 &position);
    void addSampleRun(const trendlog::BlockBytes &bytes, qint32 position, int channel,
                      modTrendFile::TrendFileWriter &file);
    qint32 addEventRecord(const trendlog::BlockBytes &bytes, qint32 position, int channel);

    void loadSamples(qint32 logNo);
    void loadEvents(dao::Database &db);
    void writeRawData() const;

    QDateTime m_baseDate;
    bool m_trailerValue = false;
    std::vector<Sample> m_samples;
    std::vector<Event> m_events;
    qint32 m_dataCount = 0;
    qint32 m_valueCount = 0;
    qint32 m_eventCount = 0;
    qint32 m_sampleCursor = 0;
    qint32 m_eventCursor = 0;
};
