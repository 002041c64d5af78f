#pragma once

#include "records/TrendRecordBase.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>

// One alarm trend: the 720 samples the instrument keeps around an alarm (360 before the alarm
// moment, 360 from it), with the log's header and channels 0 to 4 (4 the temperature channel).
// Parsed from the dump image by clsAlarms::ReadBinaryLog (SetHeader, then SetData per sample into
// the log's trend data file), stored by Update, loaded back by ReLoad.
class clsAlarm : public TrendRecordBase
{
public:
    static constexpr qint16 kSampleCount = 720;
    static constexpr qint32 kSampleAreaOffset = 0x180;
    static constexpr qint32 kSampleSize = 16;

    // The Sampling of an alarm trend that the instrument took at intervals, like an interval trend:
    // the program shows, names and prints such a log as an interval trend.
    static constexpr qint16 kSampledAsInterval = 2;
    static constexpr bool IsSampledAsInterval(qint64 sampling) { return sampling == kSampledAsInterval; }

    clsAlarm();

    // Whether this log is shown as an interval trend (IsSampledAsInterval).
    bool ShownAsIntervalTrend() const { return IsSampledAsInterval(m_header.Sampling); }

    void ClearDatas();

    qint16 DataCount() const { return m_dataCount; }
    // A count of 720 or more stores 720.
    void setDataCount(qint16 count);
    // Samples 0 to 719, whatever DataCount: outside them the date value 0 or 0; the lets do nothing.
    QDateTime DateTimes(qint16 index) const;
    void setDateTimes(qint16 index, const QDateTime &date);
    // gasNo 0 to 4.
    float Value(qint16 gasNo, qint16 index) const;
    void setValue(qint16 gasNo, qint16 index, float value);
    qint16 LoFlag(qint16 index) const;

    // Parses the header at `position` of `block` (one alarm-trend segment); false when its serial
    // number is no identifier or the header cannot be read.
    bool SetHeader(const QByteArray &block, qint32 position);
    // Converts sample `position` of `block`, `offset` samples from the alarm moment (-360 to 359),
    // into the next record of the trend file, and moves the position to the next sample. Throws
    // Failure for bytes past the block.
    bool SetData(const QByteArray &block, qint32 &position, modTrendFile::TrendFileWriter &file, qint32 offset);

    // The older text form of an alarm trend. With testFlag they only check the line.
    bool SetData96(const QString &line, bool testFlag);
    bool SetDataBC(const QString &line, bool testFlag);
    bool SetDataBB(const QString &line, bool testFlag);
    bool SetDataXX(const QString &line, bool testFlag);

    // Stores the log once as a Log_Head row of an alarm trend with its Alarm_Data rows, in one
    // transaction. The check's failure (query, trend file) sets Error and stores nothing; a failure
    // of the writer sets Error, leaves nothing stored and is thrown to the caller.
    void Update();
    // Loads the stored log of SeqNo (and ModelName, when set) and its samples from the trend file;
    // writes the raw-data file when RawDataExport is on. False, with nothing changed, when there is
    // no database file or no such log. Throws Failure for a database or trend file that cannot be
    // read.
    bool ReLoad();

protected:
    LogType logTypes() const override { return LogType::AlarmTrend; }
    void storeRecord(dao::Database &db) override;

private:
    struct Sample
    {
        QDateTime date;
        std::array<float, trendlog::kChannelSlots> values{};
        qint16 loFlag = 0;
    };

    static bool isSample(qint16 index) { return index >= 0 && index < kSampleCount; }
    void setScale(int channel, const QString &name, const QString &full, const QString &desit);
    // The scale of one channel in the "96" line: name, full scale and digits from character
    // `nameAt` on, the last digit at `digitAt`; blanks for the name clear it. False for another
    // line.
    bool setScaleOfLine(int channel, const QString &line, int nameAt, int digitAt, bool testFlag);

    void loadSamples(qint32 logNo);
    void writeRawData() const;

    std::array<Sample, kSampleCount + 1> m_samples;
    qint16 m_dataCount = 0;
};
