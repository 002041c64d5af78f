/*
 * Holds one alarm trend log in memory, fills it from a binary image or from older text lines, and
 * moves it to and from storage. The header has to be set first, because samples are dated from its
 * start date and interval and scaled by its channels. Image samples go straight to a trend file
 * writer, while text lines and the setters fill the sample array. A store counts the records of
 * the placed trend file and writes the head row with one row per held sample; a reload takes the
 * head from the database but the samples from the trend file.
 */
#include "records/clsAlarm.h"

#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "core/modTrendFile.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "platform/oledate.h"
#include "records/LogStore.h"

#include <QFileInfo>

#include <cmath>

using namespace logfields;
using trendlog::BlockBytes;

namespace {

constexpr float kNoData = kNoDataCode;
constexpr int kAlarmMomentLine = 181; // the sample of the alarm moment in the older text form

// An alarm trend's header: upper limits of channels 0 to 4.
constexpr trendlog::HeaderKind kAlarmHeader{.upperLimitChannels = instrument::kChannels, .temperatureChannel = true};

// Ratio, Full_l and Desit_l by the user's locale.
constexpr ChannelRules kChannelRules =
    withFields(gasChannelRules(Let::LocaleSingle, LowRange::Settable), {{GasChannelInfo::Third, Let::Single},
                                                                        {GasChannelInfo::Full_l, Let::LocaleSingle},
                                                                        {GasChannelInfo::Desit_l, Let::LocaleSingle},
                                                                        {GasChannelInfo::UpperLimit, Let::Ignore}});

// The sample count is not among these fields: loadSamples takes it from the trend file.
constexpr qint32 kLoadedHeader[] = {LogBaseInfo::Names,     LogBaseInfo::Dates,    LogBaseInfo::UserID,
                                    LogBaseInfo::StationID, LogBaseInfo::SerialNo, LogBaseInfo::Interval,
                                    LogBaseInfo::Sampling,  LogBaseInfo::FolderID, LogBaseInfo::AH1};

bool isServedChannel(qint16 gasNo)
{
    return gasNo >= 0 && gasNo < instrument::kChannels;
}

} // namespace

clsAlarm::clsAlarm() : TrendRecordBase(kLogHeaderRules, kChannelRules)
{
    // ClearDatas resets values and flags but no dates, so each sample gets a defined date here.
    const QDateTime zero = oledate::fromSerial(0);
    for (Sample &sample : m_samples)
        sample.date = zero;
    ClearDatas();
}

void clsAlarm::ClearDatas()
{
    clearPlace();
    // With a count of 0 a store writes no sample rows, whatever the array still holds.
    m_dataCount = 0;
    clearHeader({LogBaseInfo::AH1});
    clearChannels(instrument::kChannels, true);
    clearTrendFileState();
    for (qint16 i = 0; i < kSampleCount; ++i) {
        std::fill_n(m_samples[i].values.begin(), 4, 0.0f);
        m_samples[i].loFlag = 0;
    }
}

// ---------------------------------------------------------------- accessors

void clsAlarm::setDataCount(qint16 count)
{
    // The clamp keeps storeRecord inside the array, since it reads this many samples without a
    // check of its own: -3 becomes 0.
    m_dataCount = qBound<qint16>(0, count, kSampleCount);
}

QDateTime clsAlarm::DateTimes(qint16 index) const
{
    return isSample(index) ? m_samples[index].date : oledate::fromSerial(0);
}

void clsAlarm::setDateTimes(qint16 index, const QDateTime &date)
{
    if (isSample(index))
        m_samples[index].date = date;
}

float clsAlarm::Value(qint16 gasNo, qint16 index) const
{
    // A refused channel or index reads as 0, which a caller cannot tell from a measured 0.
    return (isServedChannel(gasNo) && isSample(index)) ? m_samples[index].values[gasNo] : 0.0f;
}

void clsAlarm::setValue(qint16 gasNo, qint16 index, float value)
{
    if (isServedChannel(gasNo) && isSample(index))
        m_samples[index].values[gasNo] = value;
}

qint16 clsAlarm::LoFlag(qint16 index) const
{
    return isSample(index) ? m_samples[index].loFlag : 0;
}

// ---------------------------------------------------------------- image

bool clsAlarm::SetHeader(const QByteArray &block, qint32 position)
{
    // A Failure thrown while parsing counts as a refused header, so the caller sees one answer for
    // both.
    try {
        return trendlog::ParseHeader(BlockBytes(block), position, kAlarmHeader, m_header, m_channels)
               == trendlog::HeaderResult::Accepted;
    } catch (const Failure &) {
        return false;
    }
}

bool clsAlarm::SetData(const QByteArray &block, qint32 &position, modTrendFile::TrendFileWriter &file, qint32 offset)
{
    const BlockBytes bytes(block);
    // Bit k tells whether channel k has a value. Adding 16 to a byte below 16 sets bit 4, so the
    // temperature channel counts as present: 5 becomes 21, which is channels 0, 2 and 4.
    const int present = bytes.byte(position + 1) + 16;
    const quint8 signs = bytes.byte(position + 12);
    // Every channel of the sample shares its date.
    const double days = oledate::SecondsAfter(m_header.Dates).toDays(qint64(offset) * m_header.Interval);
    for (int k = 0; k < instrument::kChannels; ++k) {
        // Records are numbered from 1 in each channel. The counter advances even when the channel
        // has no value, which keeps the channels of one sample under the same number.
        const qint32 recordNo = ++m_sampleCounter[k];
        const GasChannel &channel = m_channels[k];
        float value = kNoData;
        if ((present >> k & 1) && channel.Enable) {
            const qint64 at = position + 2 + 2 * k;
            // Each channel has a two-byte code. A non-zero blankCode is written as it is, without
            // scale or sign; only 0 leads on to the measured value.
            value = float(bytes.blankCode(at));
            if (value == 0) {
                // Rounded to a whole number before Point scales it; in the default rounding mode a
                // half goes to the even neighbour, 2.5 to 2.
                value = trendlog::Scaled(std::nearbyint(trendlog::ExpandedWithTop(bytes, at, channel)), channel.Point);
                // Signs are one bit per channel: a byte of 4 negates channel 2 alone.
                if (signs >> k & 1)
                    value = -value;
            }
        }
        file.WriteTrendValue(recordNo, qint16(k + 1), value, days);
    }
    // Moves the caller's position to the next sample, so repeated calls walk through the block.
    position += kSampleSize;
    return true;
}

void clsAlarm::setScale(int channel, const QString &name, const QString &full, const QString &desit)
{
    // Enable and Point stay as they were; a caller that needs them changed sets them itself.
    m_channels[channel].Name = name;
    m_channels[channel].Full = modGasCommon::ThresholdValue(full);
    m_channels[channel].Desit = modGasCommon::ThresholdValue(desit);
}

bool clsAlarm::SetData96(const QString &line, bool testFlag)
{
    // Both channels are handled before the answers are combined, so a bad first one does not keep
    // the other from being set.
    const bool second = setScaleOfLine(2, line, 5, 11, testFlag);
    const bool third = setScaleOfLine(3, line, 15, 20, testFlag);
    return second && third;
}

bool clsAlarm::setScaleOfLine(int channel, const QString &line, int nameAt, int digitAt, bool testFlag)
{
    const QString digit = lineChars(line, digitAt, digitAt);
    if (modMain::IsNumberText(digit)) {
        if (!testFlag)
            setScale(channel, lineChars(line, nameAt, nameAt + 2), lineChars(line, nameAt + 3, nameAt + 6),
                     lineChars(line, nameAt + 7, nameAt + 9) + digit);
        return true;
    }
    // Without a digit, only a blank name is accepted, and it clears the channel's scale.
    if (lineChars(line, nameAt, nameAt + 2) != QString(3, QLatin1Char(' ')))
        return false;
    if (!testFlag)
        setScale(channel, QString(), QString(), QString());
    return true;
}

bool clsAlarm::SetDataBC(const QString &line, bool testFlag)
{
    if (line.size() < 69)
        return false;
    const auto setRange = [&](int channel, const QString &name, const QString &full, const QString &desit) {
        if (testFlag)
            return;
        m_channels[channel].Enable = true;
        setScale(channel, name, full, desit);
        // Taken from the text, which still shows trailing zeros that the converted number has
        // lost.
        m_channels[channel].Point = modGasCommon::DecimalsOf(desit);
    };
    const auto disable = [&](int channel) {
        if (!testFlag)
            m_channels[channel].Enable = false;
    };

    // A bad channel 3 is only remembered, so channel 4 is still read and set; either one makes the
    // answer false.
    bool result = true;
    const QString gas3 = lineChars(line, 5, 7);
    if (gas3 == QLatin1String("***") || gas3 == QLatin1String("   ")) {
        disable(3);
    } else if (modMain::IsNumberText(lineChars(line, 47, 51)) && modMain::IsNumberText(lineChars(line, 52, 56))) {
        // The name lies in four pieces of three characters along the line. Only the outer blanks
        // go: "AB ", "CD " and two blank pieces give "AB CD".
        const QString name =
            (gas3 + lineChars(line, 18, 20) + lineChars(line, 31, 33) + lineChars(line, 44, 46)).trimmed();
        setRange(3, name, lineChars(line, 47, 51), lineChars(line, 52, 56));
    } else {
        result = false;
    }
    const QString gas4 = lineChars(line, 57, 60);
    if (gas4 == QLatin1String("****") || gas4 == QLatin1String("    ")) {
        disable(4);
    } else if (modMain::IsNumberText(lineChars(line, 61, 65)) && modMain::IsNumberText(lineChars(line, 66, 70))) {
        setRange(4, gas4, lineChars(line, 61, 65), lineChars(line, 66, 70));
    } else {
        return false;
    }
    return result;
}

bool clsAlarm::SetDataBB(const QString &line, bool testFlag)
{
    if (!testFlag) {
        m_header.SerialNo = modMain::EmptyFieldText(lineChars(line, 5, 16), 2);
        const QString sampling = lineChars(line, 23, 23);
        m_header.Sampling = modMain::IsNumberText(sampling) ? qint16(sampling.toInt()) : 0;
    }
    // The answer rests on these characters alone, and the header has been filled by then; call
    // with testFlag first to leave it untouched on a refusal.
    return modMain::IsNumberText(lineChars(line, 18, 21));
}

bool clsAlarm::SetDataXX(const QString &line, bool testFlag)
{
    const QString number = lineChars(line, 11, 14);
    if (line.size() <= 13 || !modMain::IsNumberText(number))
        return false;
    const double n = std::nearbyint(modMain::ToSingle(number));
    // Checked after rounding, so that n - 1 is a valid index: 0.4 rounds to 0 and is refused.
    if (n < 1 || n > kSampleCount)
        return false;
    if (!testFlag) {
        Sample &sample = m_samples[qint16(n) - 1];
        // Sample 181 gets the header's date itself; at an interval of 30 seconds sample 1 lies 180
        // steps, or 90 minutes, before it.
        sample.date = m_header.Dates.addSecs(qint64(n - kAlarmMomentLine) * m_header.Interval);
        std::fill_n(sample.values.begin(), instrument::kChannels, kNoData);
    }
    return true;
}

// ---------------------------------------------------------------- store

void clsAlarm::Update()
{
    storeOnce();
}

void clsAlarm::storeRecord(dao::Database &db)
{
    // storeOnce has already moved a pending file to its final name, so the count is read there. An
    // unreadable file throws and ends the store before a row is written.
    if (!m_header.Names.isEmpty())
        m_header.Dcount = qint32(trendFileRecords());
    const qint32 romNumber = Instrument() ? Instrument()->RomNumber() : 0;
    logstore::RowValues head =
        trendlog::LogHeadValues(m_header, m_channels, LogType::AlarmTrend, romNumber, ModelName(), false);
    // The temperature row value is stored relative to this Full: 65 with a Full of 40 is stored as
    // 25. The trend file keeps the value without this subtraction, so loadSamples adds nothing
    // back.
    const float temperatureFull = m_channels[GasChannelSource::kTemperatureChannel].Full;
    static logstore::InsertColumns sampleColumns(QStringLiteral("Alarm_Data"), 2);
    const logstore::DetailRows samples{sampleColumns, m_dataCount,
                                       [this, temperatureFull](qint64 i, logstore::RowValues &row) {
                                           const Sample &s = m_samples[std::size_t(i)];
                                           row.add(QStringLiteral("Datetimes"), s.date)
                                               .add(QStringLiteral("Gas1Value"), s.values[0])
                                               .add(QStringLiteral("Gas2Value"), s.values[1])
                                               .add(QStringLiteral("Gas3Value"), s.values[2])
                                               .add(QStringLiteral("Gas4Value"), s.values[3])
                                               .add(QStringLiteral("Gas5Value"), s.values[4] - temperatureFull);
                                       }};
    logstore::StoreLog(db, head, {samples});
}

// ---------------------------------------------------------------- reload

bool clsAlarm::ReLoad()
{
    if (!QFileInfo::exists(databasePath()))
        return false;
    dao::Database db(databasePath());
    const std::optional<qint32> logNo = reloadHead(db, kLoadedHeader);
    if (!logNo)
        return false;
    // A missing database or row answers false, but an unreadable trend file throws, and by then
    // the header and channels are already replaced.
    loadSamples(*logNo);
    if (Globals::RawDataExport)
        writeRawData();
    return true;
}

void clsAlarm::loadSamples(qint32 logNo)
{
    const modTrendFile::TrendFileReader file = openTrendFile(logNo);
    // Capped before narrowing to 16 bits; 40000 records would otherwise turn negative.
    m_dataCount = qint16(qMin<qint32>(file.RecordCount(), kSampleCount));
    for (qint16 k = 0; k < m_dataCount; ++k) {
        Sample &sample = m_samples[k];
        // The file numbers records and channels from 1, the array from 0.
        sample.date = file.ReadTrendDate(k + 1);
        for (int c = 0; c < instrument::kChannels; ++c)
            file.ReadTrendValue(k + 1, qint16(c + 1), sample.values[c]);
        sample.loFlag = 0;
    }
}

void clsAlarm::writeRawData() const
{
    QStringList lines;
    for (qint16 k = 0; k < m_dataCount; ++k)
        lines << trendlog::RawDataLine(m_samples[k].date, m_samples[k].values, trendlog::RawValueText);
    trendlog::WriteRawDataFile(m_header.Names, lines);
}
