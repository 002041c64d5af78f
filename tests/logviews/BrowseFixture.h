#pragma once

// The data view page without a main window, on the records fixture's database: a test stores a log
// (its Log_Head row, detail rows and trend file), loads it into the browsed log as the page's
// opening does, fills the page and reads the grids. Message boxes are answered and recorded.
// Header-only, shared by the tests of the data view's tables and by the benchmark.

#include "platform/WallClock.h"
#include "records/RecordsFixture.h"

#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "graph/TrendRecords.h"
#include "pages/BrowsePage.h"
#include "pages/BrowseTable.h"
#include "pages/DataExport.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "platform/wincolor.h"
#include "records/BrowseDatasType.h"
#include "records/LogFields.h"
#include "records/LogType.h"
#include "records/TrendLog.h"
#include "support/GridTexts.h"
#include "support/ShownMessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>

namespace browsetest {

inline const QString kModel = QStringLiteral("KV-Dorin");
inline const QString kSerial = QStringLiteral("A1234");

inline const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));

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

// A Log_Head row of kind `types` under the test model: named "LOG01" in folder "03/24", dated kStart,
// serial number "A1234", station "ST01", user "USER01", 10 s interval, no channel set.
inline QVariantMap logHead(qint32 seqNo, LogType types)
{
    return {{QStringLiteral("SeqNo"), seqNo},
            {QStringLiteral("Types"), logtype::Code(types)},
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
                                           {QStringLiteral("Types"), logtype::Code(LogType::PowerEvents)},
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
    const QString path = trendlog::TrendDatFilePath(
        head.value(QStringLiteral("FolderID")).toString(), head.value(QStringLiteral("Names")).toString(),
        head.value(QStringLiteral("Types")).toInt(), head.value(QStringLiteral("LogNo")).toInt());
    QDir().mkpath(QFileInfo(path).absolutePath());
    modTrendFile::TrendFileWriter file;
    for (qsizetype k = 0; k < samples.size(); ++k)
        for (qint16 channel = 0; channel < 5; ++channel)
            file.WriteTrendValue(qint32(k + 1), qint16(channel + 1), samples[k].values[std::size_t(channel)],
                                 samples[k].date);
    if (!file.commit(path))
        qFatal("cannot write the trend file %s", qPrintable(path));
}

// The gases of channels 0 to 3: CH4 0-100 %LEL with an upper limit of 50, O2 0-25.0 vol%, CO
// 0-500 ppm and H2S 0-100.0 ppm.
inline void setFourGases(QVariantMap &head)
{
    setGas(head, 0, QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    setChannel(head, 0, {{GasChannelInfo::UpperLimit, 50}});
    setGas(head, 1, QStringLiteral("O2"), 25, 1, QStringLiteral("vol%"));
    setGas(head, 2, QStringLiteral("CO"), 500, 0, QStringLiteral("ppm"));
    setGas(head, 3, QStringLiteral("H2S"), 100, 1, QStringLiteral("ppm"));
}

// CH4 measured in vol% (0-5.00) with its %LEL range (0-100) as the second range, stored in %LEL:
// a stored value divided by 20 (the stored Factor taken to the decimals of the two ranges) is vol%.
inline void setDualUnitMethane(QVariantMap &head)
{
    setGas(head, 0, QStringLiteral("CH4"), 5, 2, QStringLiteral("vol%"));
    setChannel(head, 0,
               {{GasChannelInfo::Factor, 0.2},
                {GasChannelInfo::Desit, 0.1},
                {GasChannelInfo::Full_l, 100},
                {GasChannelInfo::Point_l, 0},
                {GasChannelInfo::Unit_l, QStringLiteral("%LEL")}});
}

// A trend log of `types`: CH4 0-100 %LEL with an upper limit of 50, O2 0-25.0 vol%, CO 0-500 ppm,
// H2S 0-100.0 ppm and the temperature channel 0-60 C.
inline QVariantMap fiveGasHead(qint32 seqNo, LogType types)
{
    QVariantMap head = logHead(seqNo, types);
    head.insert(QStringLiteral("Last"), at(3600));
    setFourGases(head);
    setGas(head, 4, QStringLiteral("TEMP"), 60, 0, QStringLiteral("C"));
    return head;
}

// A sample of the five gases of fiveGasHead, `seconds` after kStart.
inline TrendSample sample(qint64 seconds, float ch4 = 10)
{
    return {at(seconds), {ch4, 20.9f, 5, 0.5f, 25}};
}

// Samples of the five gases of fiveGasHead at the dates given, CH4 rising from 0 to 49 and again.
inline QList<TrendSample> samplesAt(const QList<QDateTime> &dates)
{
    QList<TrendSample> list;
    for (qsizetype k = 0; k < dates.size(); ++k)
        list << TrendSample{dates[k], {float(k % 50), 20.9f, 5, 0.5f, 25}};
    return list;
}

// `count` samples 10 s apart from kStart, CH4 rising from 0 to 99 and again.
inline QList<TrendSample> trendSamples(int count)
{
    QList<TrendSample> list;
    for (int k = 0; k < count; ++k)
        list << sample(10 * k, float(k % 100));
    return list;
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
// differing from the one before, and `events` events (2,049 unless given) with a warning on
// channel 1 between them.
inline constexpr int kLongestTrendSamples = 54001;
inline constexpr int kLongestTrendEvents = 2049;
inline void storeLongestIntervalTrend(qint32 seqNo, int events = kLongestTrendEvents)
{
    QVariantMap head = logHead(seqNo, LogType::IntervalTrend);
    head.insert(QStringLiteral("Last"), at(10LL * kLongestTrendSamples));
    head.insert(QStringLiteral("Dcount"), kLongestTrendSamples + events);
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
    for (int k = 0; k < events; ++k)
        insert.run({k + 1, seqNo, at(10LL * (k * (kLongestTrendSamples / events)) + 5)});
    transaction.commit();
}

// Stores a trend log: its Log_Head row with its sample count, its trend file and, for an interval
// trend, one event row per entry of `events` (the second after kStart and the channels' codes), all
// carrying `common`. Returns its SeqNo.
inline qint32 storeTrend(const QVariantMap &head, const QList<TrendSample> &samples,
                         const QList<std::pair<qint64, std::array<float, 5>>> &events = {},
                         const QString &common = QString())
{
    QVariantMap stored = head;
    stored.insert(QStringLiteral("Dcount"), samples.size() + events.size());
    insertRow(QStringLiteral("Log_Head"), stored);
    writeTrendFile(stored, samples);
    const qint32 seqNo = stored.value(QStringLiteral("SeqNo")).toInt();
    for (qsizetype k = 0; k < events.size(); ++k)
        insertIntervalEvent(qint32(k + 1), seqNo, at(events[k].first), events[k].second, common);
    return seqNo;
}

// A cell's back colour as a Windows colour value; 0 when it has none of its own.
inline quint32 backColor(const FlexGrid &grid, int row, int col)
{
    const QColor colour = grid.CellBackColor(row, col);
    return colour.isValid() ? wincolor::fromQColor(colour) : 0;
}

// A snapshot log dated 10 minutes into a power-on span of an hour: the four gases and the
// temperature 0-10 C.
inline QVariantMap snapHead(qint32 seqNo, LogType types, int mode = 0)
{
    QVariantMap head = logHead(seqNo, types);
    head.insert(QStringLiteral("Dates"), at(600));
    head.insert(QStringLiteral("LunchBreak"), mode);
    setFourGases(head);
    setGas(head, 4, QStringLiteral("TEMP"), 10, 0, QStringLiteral("C"));
    return head;
}

// A row of the SnapShot table: its second after kStart, the values and status flags of channels 0
// to 4, and the name recorded for channel 0.
struct SnapReading
{
    qint64 seconds = 0;
    std::array<float, 5> values{12, 20.9f, 5, 0.5f, 5};
    std::array<int, 5> statuses{0, 0, 0, 0, 0};
    QString name = QStringLiteral("CH4"); // channel 0's name in the reading
};

inline void insertSnapReading(qint32 seqNo, qint32 relNo, const SnapReading &reading)
{
    QVariantMap row{{QStringLiteral("SeqNo"), seqNo},
                    {QStringLiteral("RelNo"), relNo},
                    {QStringLiteral("SerialNo"), kSerial},
                    {QStringLiteral("UserID"), QStringLiteral("U%1").arg(seqNo)},
                    {QStringLiteral("StationID"), QStringLiteral("S%1").arg(seqNo)},
                    {QStringLiteral("Dates"), at(reading.seconds)},
                    {QStringLiteral("Gas1Name"), reading.name}};
    for (int n = 0; n < 5; ++n) {
        row.insert(QStringLiteral("Gas%1val").arg(n + 1), reading.values[std::size_t(n)]);
        row.insert(QStringLiteral("Gas%1sts").arg(n + 1), reading.statuses[std::size_t(n)]);
    }
    insertRow(QStringLiteral("SnapShot"), row);
}

// The SensorHistory table, which the program never creates.
inline void createSensorHistoryTable()
{
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates TEXT, SensorNo INTEGER,"
                              " gasName TEXT COLLATE NOCASE, FullScale REAL)"));
}

inline void insertSensorChange(qint32 seqNo, qint32 relNo, const QDateTime &date, int sensorNo, const QString &gas,
                               double fullScale)
{
    insertRow(QStringLiteral("SensorHistory"), {{QStringLiteral("SeqNo"), seqNo},
                                                {QStringLiteral("RelNo"), relNo},
                                                {QStringLiteral("Dates"), date},
                                                {QStringLiteral("SensorNo"), sensorNo},
                                                {QStringLiteral("gasName"), gas},
                                                {QStringLiteral("FullScale"), fullScale}});
}

// A leak-check log dated 10 minutes into a power-on span of an hour: CH4 0-100 %LEL, O2 0-25.0
// vol% and H2S 0-100.0 ppm on channels 0, 1 and 3.
inline QVariantMap leakHead()
{
    QVariantMap head = logHead(1, LogType::LeakCheck);
    head.insert(QStringLiteral("Dates"), at(600));
    setGas(head, 0, QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    setGas(head, 1, QStringLiteral("O2"), 25, 1, QStringLiteral("vol%"));
    setGas(head, 3, QStringLiteral("H2S"), 100, 1, QStringLiteral("ppm"));
    return head;
}

// A leak check: its mode and the values of channels 0, 1 and 3; channel 0 stored with 0-100 %LEL.
struct LeakReading
{
    QString mode = QStringLiteral("BASE");
    float ch0 = 12;
    float ch1 = 20.9f;
    float ch3 = 1.5f;
    float full0 = 100;
    QString unit0 = QStringLiteral("%LEL");
};

inline void insertLeakReading(qint32 seqNo, const LeakReading &reading)
{
    insertRow(QStringLiteral("Leak"), {{QStringLiteral("SeqNo"), seqNo},
                                       {QStringLiteral("RelNo"), 1},
                                       {QStringLiteral("SerialNo"), kSerial},
                                       {QStringLiteral("UserID"), QStringLiteral("U%1").arg(seqNo)},
                                       {QStringLiteral("StationID"), QStringLiteral("S%1").arg(seqNo)},
                                       {QStringLiteral("Mode"), reading.mode},
                                       {QStringLiteral("Dates"), at(60 * seqNo)},
                                       {QStringLiteral("Gas1Full"), reading.full0},
                                       {QStringLiteral("Gas1Point"), 0},
                                       {QStringLiteral("Gas1Unit"), reading.unit0},
                                       {QStringLiteral("Gas1val"), reading.ch0},
                                       {QStringLiteral("Gas2val"), reading.ch1},
                                       {QStringLiteral("Gas4val"), reading.ch3}});
}

// An entry of the history log 1 at `date`: CH4 0-100 %LEL, O2 0-25.0 vol%, CO 0-500 ppm and
// H2S 0-100.0 ppm, each with a reading before and after.
inline QVariantMap historyEntry(qint32 seqNo, const QDateTime &date)
{
    QVariantMap row{{QStringLiteral("SeqNo"), seqNo}, {QStringLiteral("RelNo"), 1}, {QStringLiteral("Dates"), date}};
    struct Gas
    {
        const char *name;
        float full;
        int point;
        const char *unit;
        float before;
        float after;
    };
    const Gas gases[] = {{"CH4", 100, 0, "%LEL", 2, 50},
                         {"O2", 25, 1, "vol%", 20.9f, 20.8f},
                         {"CO", 500, 0, "ppm", 1, 250},
                         {"H2S", 100, 1, "ppm", 0, 25}};
    for (int n = 0; n < 4; ++n) {
        const auto column = [n](const char *field) {
            return QStringLiteral("Gas%1%2").arg(n + 1).arg(QLatin1String(field));
        };
        row.insert(column("Name"), QLatin1String(gases[n].name));
        row.insert(column("Full"), gases[n].full);
        row.insert(column("Point"), gases[n].point);
        row.insert(column("Unit"), QLatin1String(gases[n].unit));
        row.insert(column("Before"), gases[n].before);
        row.insert(column("After"), gases[n].after);
        row.insert(column("LoFlag"), 0);
        row.insert(column("Full_l"), 10);
        row.insert(column("Point_l"), 2);
        row.insert(column("Unit_l"), QStringLiteral("ppm"));
    }
    return row;
}

// A row of Alarm_Event or Trouble_Event.
inline void insertGasEvent(const QString &table, qint32 seqNo, qint32 relNo, const QVariant &date,
                           const QVariant &gasNo, const QVariant &gasName, const QVariant &code)
{
    insertRow(table, {{QStringLiteral("SeqNo"), seqNo},
                      {QStringLiteral("RelNo"), relNo},
                      {QStringLiteral("Dates"), date},
                      {QStringLiteral("GasNo"), gasNo},
                      {QStringLiteral("GasName"), gasName},
                      {QStringLiteral("Alarm_Type"), code}});
}

// Events of the log of SeqNo 1 in Alarm_Event or Trouble_Event: a warning of CH4 (channel 0) at
// kStart, a failure of the instrument itself (channel 15) a minute later, and at 30 s a row of CO
// (channel 2) without an event followed by an alarm of O2 (channel 1); and an alarm of another log.
inline void storeGasEvents(const QString &table)
{
    insertGasEvent(table, 1, 1, at(0), 0, QStringLiteral("CH4"), -103);
    insertGasEvent(table, 2, 1, at(60), 15, QStringLiteral("Body"), -150);
    insertGasEvent(table, 3, 1, at(30), 2, QStringLiteral("CO"), -101);
    insertGasEvent(table, 4, 1, at(30), 1, QStringLiteral("O2"), -104);
    insertGasEvent(table, 5, 2, at(90), 0, QStringLiteral("CH4"), -104);
}

// A row of Power_Event of the log of SeqNo 1.
inline void insertPowerEvent(qint32 seqNo, const QVariant &date, const QVariant &on)
{
    insertRow(QStringLiteral("Power_Event"), {{QStringLiteral("SeqNo"), seqNo},
                                              {QStringLiteral("RelNo"), 1},
                                              {QStringLiteral("Dates"), date},
                                              {QStringLiteral("Power_Type"), on}});
}

// A row of Setting_Event of the log of SeqNo 1.
inline void insertSettingChange(qint32 seqNo, const QDateTime &date, const QVariant &block)
{
    insertRow(QStringLiteral("Setting_Event"), {{QStringLiteral("SeqNo"), seqNo},
                                                {QStringLiteral("RelNo"), 1},
                                                {QStringLiteral("ChangeDate"), date},
                                                {QStringLiteral("SettingData"), block}});
}

// A setting block whose every byte is 0, with the bytes at `changed` set to 1.
inline QString settingBlock(std::initializer_list<int> changed = {})
{
    QString block(496, QLatin1Char('0'));
    for (const int at : changed)
        block.replace(2 * at, 2, QStringLiteral("01"));
    return block;
}

// A trend log of `types` with four gas channels: CH4 0-100 %LEL with statistics, levels and an
// upper limit of 50; O2 0-25.0 vol%; an unnamed channel 2; H2S 0-100.0 ppm with data but disabled;
// and a temperature channel.
inline QVariantMap statisticsTrendHead(qint32 seqNo, LogType types)
{
    QVariantMap head = logHead(seqNo, types);
    head.insert(QStringLiteral("Last"), at(3600));
    head.insert(QStringLiteral("Sampling"), types == LogType::BarHole ? 1 : 0);
    setGas(head, 0, QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    setChannel(head, 0,
               {{GasChannelInfo::Avr, 12},
                {GasChannelInfo::Max, 50},
                {GasChannelInfo::Min, 0},
                {GasChannelInfo::MaxDate, at(60)},
                {GasChannelInfo::MinDate, at(120)},
                {GasChannelInfo::Warning, 10},
                {GasChannelInfo::Alarm, 20},
                {GasChannelInfo::Third, 30},
                {GasChannelInfo::Stel, 15},
                {GasChannelInfo::Twa, 5},
                {GasChannelInfo::LoFlag, 0},
                {GasChannelInfo::UpperLimit, 50}});
    setGas(head, 1, QStringLiteral("O2"), 25, 1, QStringLiteral("vol%"));
    setChannel(head, 1,
               {{GasChannelInfo::Avr, 20.9},
                {GasChannelInfo::Max, 21},
                {GasChannelInfo::Min, 18},
                {GasChannelInfo::MaxDate, at(180)},
                {GasChannelInfo::MinDate, at(240)},
                {GasChannelInfo::Warning, 19.5},
                {GasChannelInfo::Alarm, 18},
                {GasChannelInfo::Third, 23.5},
                {GasChannelInfo::Stel, -101},
                {GasChannelInfo::Twa, -101}});
    setChannel(head, 2, {{GasChannelInfo::Max, -101}, {GasChannelInfo::Enable, false}});
    setGas(head, 3, QStringLiteral("H2S"), 100, 1, QStringLiteral("ppm"));
    setChannel(head, 3,
               {{GasChannelInfo::Enable, false},
                {GasChannelInfo::Avr, 3},
                {GasChannelInfo::Max, 7.5},
                {GasChannelInfo::Min, 0.5},
                {GasChannelInfo::MaxDate, at(300)},
                {GasChannelInfo::MinDate, at(360)},
                {GasChannelInfo::Warning, 10}});
    setGas(head, 4, QStringLiteral("TEMP"), 60, 0, QStringLiteral("C"));
    return head;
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

    // Fills the page with the browsed log of `types` (none: nothing browsed) and `seqNo`, as the page
    // does after opening it.
    bool show(std::optional<LogType> types, qint32 seqNo = 1)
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

    // Stores history log 1 of `types` (calibration history or bump test) with its entries, loads it
    // and fills the page.
    bool showHistory(LogType types, const QList<QVariantMap> &entries)
    {
        browsetest::insertRow(QStringLiteral("Log_Head"), browsetest::logHead(1, types));
        const QString table = types == LogType::BumpTest ? QStringLiteral("Bump") : QStringLiteral("cHistory");
        for (const QVariantMap &row : entries)
            browsetest::insertRow(table, row);
        load(browse.History(), 1);
        return show(types);
    }
    // Stores the snap or benzene-select log `head` with its readings, and the power-on span around
    // them unless it is stored, loads the log and fills the page.
    bool showSnapshot(const QVariantMap &head, const QList<browsetest::SnapReading> &readings)
    {
        storePowerSpanOnce();
        browsetest::insertRow(QStringLiteral("Log_Head"), head);
        const qint32 seqNo = head.value(QStringLiteral("SeqNo")).toInt();
        for (qsizetype k = 0; k < readings.size(); ++k)
            browsetest::insertSnapReading(qint32(k + 1), seqNo, readings[k]);
        const LogType types = logtype::FromCode(head.value(QStringLiteral("Types")).toInt()).value();
        load(types == LogType::BenzeneSelect ? browse.Benzene() : browse.Snap(), seqNo);
        return show(types, seqNo);
    }
    // Stores the leak-check log `head` (SeqNo 1) with its readings, and the power-on span around
    // them unless it is stored, loads the log and fills the page.
    bool showLeak(const QList<browsetest::LeakReading> &readings, const QVariantMap &head = browsetest::leakHead())
    {
        storePowerSpanOnce();
        browsetest::insertRow(QStringLiteral("Log_Head"), head);
        for (qsizetype k = 0; k < readings.size(); ++k)
            browsetest::insertLeakReading(qint32(k + 1), readings[k]);
        load(browse.Leak(), 1);
        return show(LogType::LeakCheck);
    }

    // The text export of the browsed log; "<failed>" and the reason after a failure.
    QString exportText(const dataexport::ExportFormat &format)
    {
        try {
            return dataexport::ExportText(browse, page, format);
        } catch (const Failure &failure) {
            return QStringLiteral("<failed> ") + failure.message();
        }
    }

    // The messages shown, as "title: text".
    QStringList messages() const { return shownMessages(script); }

    BrowsePage page;
    BrowseDatasType browse;
    dialogs::Script script;

private:
    static void storePowerSpanOnce()
    {
        if (count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE SeqNo = 900")) == 0)
            browsetest::storePowerSpan();
    }
};
