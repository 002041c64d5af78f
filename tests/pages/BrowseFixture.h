#pragma once

// The data view page without a main window, on the records fixture's database: a test stores a log
// (its Log_Head row, detail rows and trend file), loads it into the browsed log as the page's
// opening does, fills the page and reads the grids. Message boxes are answered and recorded.
// Header-only, shared by the tests of the data view's tables and by the benchmark.

#include "records/RecordsFixture.h"

#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "pages/BrowsePage.h"
#include "pages/BrowseTable.h"
#include "platform/FlexGrid.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "platform/wincolor.h"
#include "records/BrowseDatasType.h"
#include "records/LogFields.h"
#include "records/TrendLog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace browsetest {

inline const QString kModel = QStringLiteral("KV-Dorin");
inline const QString kSerial = QStringLiteral("A1234");

inline const QDateTime kStart(QDate(2024, 3, 14), QTime(9, 5, 7), Qt::UTC);

inline QDateTime at(qint64 seconds)
{
    return kStart.addSecs(seconds);
}

// Inserts one row; the column names are the test's own.
inline void insertRow(const QString &table, const QVariantMap &columns)
{
    QStringList marks;
    for (qsizetype k = 0; k < columns.size(); ++k)
        marks << QStringLiteral("?");
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, columns.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               columns.values());
}

// A Log_Head row of `types` under the test model: named "LOG01" in folder "03/24", dated kStart,
// serial number "A1234", station "ST01", user "USER01", 10 s interval, no channel set.
inline QVariantMap logHead(qint32 seqNo, qint32 types)
{
    return {{QStringLiteral("SeqNo"), seqNo},
            {QStringLiteral("Types"), types},
            {QStringLiteral("Model"), kModel},
            {QStringLiteral("Names"), QStringLiteral("LOG%1").arg(seqNo, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("FolderID"), QStringLiteral("03/24")},
            {QStringLiteral("LogNo"), seqNo},
            {QStringLiteral("Dates"), kStart},
            {QStringLiteral("SerialNo"), kSerial},
            {QStringLiteral("StationID"), QStringLiteral("ST01")},
            {QStringLiteral("UserID"), QStringLiteral("USER01")},
            {QStringLiteral("Interval"), 10}};
}

// The power-on span of the instrument, within which the snapshots and leak checks of a log are
// loaded: on at kStart, off an hour later (a power-event log of SeqNo 900 and its two events).
inline void storePowerSpan()
{
    insertRow(QStringLiteral("Log_Head"), {{QStringLiteral("SeqNo"), 900},
                                           {QStringLiteral("Types"), 7},
                                           {QStringLiteral("Model"), kModel},
                                           {QStringLiteral("SerialNo"), kSerial}});
    for (const auto &[seqNo, seconds, on] : {std::tuple{1, 0, true}, std::tuple{2, 3600, false}})
        insertRow(QStringLiteral("Power_Event"), {{QStringLiteral("SeqNo"), seqNo},
                                                  {QStringLiteral("RelNo"), 900},
                                                  {QStringLiteral("Dates"), at(seconds)},
                                                  {QStringLiteral("Power_Type"), on}});
}

// Sets fields of channel `channel` (from 0) in a Log_Head row, by GasChannelInfo index.
inline void setChannel(QVariantMap &head, int channel, std::initializer_list<std::pair<qint32, QVariant>> fields)
{
    for (const auto &[field, value] : fields)
        head.insert(logfields::channelColumn(channel, field), value);
}

// A gas channel with a name, full scale, decimals and unit, enabled, without statistics, levels or
// a second range.
inline void setGas(QVariantMap &head, int channel, const QString &name, float full, int point, const QString &unit)
{
    setChannel(head, channel,
               {{GasChannelInfo::Name, name},
                {GasChannelInfo::Full, full},
                {GasChannelInfo::Point, point},
                {GasChannelInfo::Unit, unit},
                {GasChannelInfo::Enable, true}});
}

// One record of a trend file: a date and the values of channels 0 to 4.
struct TrendSample
{
    QDateTime date;
    std::array<float, 5> values{};
};

// Writes the trend file of a trend log's Log_Head row.
inline void writeTrendFile(const QVariantMap &head, const QList<TrendSample> &samples)
{
    const QString path = trendlog::TrendDatFilePath(head.value(QStringLiteral("FolderID")).toString(),
                                                    head.value(QStringLiteral("Names")).toString(),
                                                    head.value(QStringLiteral("Types")).toInt(),
                                                    head.value(QStringLiteral("LogNo")).toInt());
    QDir().mkpath(QFileInfo(path).absolutePath());
    modTrendFile::TrendFileWriter file;
    for (qsizetype k = 0; k < samples.size(); ++k)
        for (qint16 channel = 0; channel < 5; ++channel)
            file.WriteTrendValue(qint32(k + 1), qint16(channel + 1), samples[k].values[std::size_t(channel)],
                                 samples[k].date);
    if (!file.commit(path))
        qFatal("cannot write the trend file %s", qPrintable(path));
}

// An event row of an interval trend: the codes of channels 0 to 4 and the text stored with it.
inline void insertIntervalEvent(qint32 seqNo, qint32 relNo, const QDateTime &date, const std::array<float, 5> &codes,
                                const QString &common = QString())
{
    QVariantMap row{{QStringLiteral("SeqNo"), seqNo},
                    {QStringLiteral("RelNo"), relNo},
                    {QStringLiteral("Datetimes"), date},
                    {QStringLiteral("CommonData"), common}};
    for (int channel = 0; channel < 5; ++channel)
        row.insert(QStringLiteral("Gas%1Event").arg(channel + 1), codes[std::size_t(channel)]);
    insertRow(QStringLiteral("Interval_Event"), row);
}

// The longest interval trend the instrument holds, stored as the download stores it under SeqNo
// `seqNo` (Log_Head row, trend file, Interval_Event rows): 54,001 samples 10 s apart, each
// differing from the one before, and 2,049 events with a warning on channel 1 between them.
inline constexpr int kLongestTrendSamples = 54001;
inline constexpr int kLongestTrendEvents = 2049;
inline void storeLongestIntervalTrend(qint32 seqNo)
{
    QVariantMap head = logHead(seqNo, 1);
    head.insert(QStringLiteral("Last"), at(10LL * kLongestTrendSamples));
    head.insert(QStringLiteral("Dcount"), kLongestTrendSamples + kLongestTrendEvents);
    const char *names[] = {"CH4", "O2", "CO", "H2S"};
    const char *units[] = {"%LEL", "vol%", "ppm", "ppm"};
    for (int channel = 0; channel < 4; ++channel)
        setGas(head, channel, QLatin1String(names[channel]), channel == 1 ? 25 : 100, channel == 1 ? 1 : 0,
               QLatin1String(units[channel]));
    setGas(head, 4, QStringLiteral("TEMP"), 60, 0, QStringLiteral("C"));
    insertRow(QStringLiteral("Log_Head"), head);

    QList<TrendSample> samples;
    samples.reserve(kLongestTrendSamples);
    for (int k = 0; k < kLongestTrendSamples; ++k)
        samples << TrendSample{at(10LL * k), {float(k % 100), 20.9f - float(k % 3) / 10, float(k % 50), 0.5f, 25}};
    writeTrendFile(head, samples);

    dao::Database db(Globals::DatabasePath);
    dao::Transaction transaction(db);
    dao::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO Interval_Event (SeqNo, RelNo, Datetimes, Gas1Event, Gas2Event, Gas3Event,"
                       " Gas4Event, Gas5Event) VALUES (?, ?, ?, -101, -103, -101, -101, -101)"));
    for (int k = 0; k < kLongestTrendEvents; ++k)
        insert.run({k + 1, seqNo, at(10LL * (k * (kLongestTrendSamples / kLongestTrendEvents)) + 5)});
    transaction.commit();
}

// The texts of one row or one column of a grid.
inline QStringList rowTexts(const FlexGrid &grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid.Cols(); ++col)
        texts << grid.TextMatrix(row, col);
    return texts;
}

inline QStringList columnTexts(const FlexGrid &grid, int col, int firstRow = 1)
{
    QStringList texts;
    for (int row = firstRow; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// A cell's back colour as a Windows colour value; 0 when it has none of its own.
inline quint32 backColor(const FlexGrid &grid, int row, int col)
{
    const QColor colour = grid.CellBackColor(row, col);
    return colour.isValid() ? wincolor::fromQColor(colour) : 0;
}

} // namespace browsetest

// The page in the Table view, the browsed log, and a script that answers every message box.
class BrowseFixture : public RecordsFixture
{
public:
    BrowseFixture()
    {
        page.optBrowse[0]->setChecked(true);
        page.resize(900, 600);
        browse.setModelName(browsetest::kModel);
    }

    FlexGrid &table() { return *page.vfgBrowse; }
    FlexGrid &summary() { return *page.vfgSummary; }

    // Fills the page with the browsed log of `types` and `seqNo`, as the page does after opening it.
    bool show(qint32 types, qint32 seqNo = 1)
    {
        browse.Types = types;
        browse.SeqNo = seqNo;
        return ShowBrowseTable(page, browse);
    }

    // Loads a stored trend log into the browsed log's record, as the data view's opening does.
    clsInterval &loadInterval(qint32 seqNo)
    {
        clsInterval &record = browse.Interval();
        record.ClearDatas();
        record.setSeqNo(seqNo);
        record.setModelName(browsetest::kModel);
        record.ReLoad();
        return record;
    }
    clsAlarm &loadAlarm(qint32 seqNo)
    {
        clsAlarm &record = browse.Alarm();
        record.ClearDatas();
        record.setSeqNo(seqNo);
        record.ReLoad();
        return record;
    }
    // Any other record with ClearDatas, SeqNo, ModelName and ReLoad.
    template <typename Record>
    Record &load(Record &record, qint32 seqNo)
    {
        record.ClearDatas();
        record.setSeqNo(seqNo);
        record.setModelName(browsetest::kModel);
        record.ReLoad();
        return record;
    }

    // The messages shown, as "title: text".
    QStringList messages() const
    {
        QStringList shown;
        for (const dialogs::Request &request : script.messages())
            shown << request.title + QStringLiteral(": ") + request.text;
        return shown;
    }

    BrowsePage page;
    BrowseDatasType browse;
    dialogs::Script script;
};
