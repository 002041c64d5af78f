/*
 * Checks the path of an alarm trend log from a built dump image through clsAlarms::ReadBinaryLog,
 * which fills the log records and writes a trend file per accepted log, to clsAlarm::Update, which
 * stores a Log_Head row, and ReLoad, which rebuilds a record from that row and the trend file. The
 * tests build an image from alarmHeader and plainSample, change the one detail under test and
 * compare records, file bytes or database rows. They share the program-wide folders and database
 * that the fixture installs, so it must exist before a log is read or stored. Sample times are
 * derived from the header time, with 360 of the 720 samples lying before it.
 */
#include "RecordTestSupport.h"
#include "TrendExpect.h"
#include "core/modBinaryDump.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "records/clsAlarms.h"
#include "records/clsIntervals.h"
#include "support/DumpImageBuilder.h"
#include "support/FailureOf.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <optional>

using namespace recordtest;
using namespace trendtest;

namespace {

// Channel 0 "CH4" 0-100 %LEL, channel 1 "CO" 0-500.0 ppm; every sample has channel values 10 and
// 123 and the temperature 25.0.
TrendLogHeader alarmHeader(quint16 logNo = 0)
{
    // The full scale and the samples are raw integers, scaled by the channel's decimals: with one
    // decimal, 5000 becomes 500.0 and a sample of 123 becomes 12.3. Channel 0 has no decimals, so
    // its 10 stays 10.
    TrendLogHeader header;
    header.logNo = logNo;
    header.dates = kStart;
    header.interval = 5;
    header.channels = {gasChannel(0x02, "CH4", 100, 0, 1), gasChannel(0x03, "CO", 5000, 1, 2)};
    // Only channel 0 gets a ratio here, so headerFields can tell a ratio that was read from the
    // filler -121 it expects on channel 1.
    header.channels[0].ratio = 50;
    return header;
}

AlarmTrendSample plainSample()
{
    // Presence bits 0 and 1 stand for channels 0 and 1. The temperature needs no bit to be
    // present; bit 4 takes it away, as the 0x11 row of sampleValues shows. The raw 250 is in
    // tenths, hence 25.0.
    AlarmTrendSample sample;
    sample.presence = 0x03;
    sample.values = {10, 123, 0xFFFF, 0xFFFF, 250};
    return sample;
}

// The ring has ten segments, index 0 to 9. The same number places a log in the image and, through
// keyOf, finds its record in the collection.
qint32 segment(int index)
{
    return DumpImageBuilder::alarmSegment(index);
}

} // namespace

// Each test function runs between its own init and cleanup, so a test may change the locale, the
// options or the database without affecting the next one.
class tst_Alarm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // the record
    void fieldsTheClassDoesNotHold();
    void dataCountAndValues();
    void clearDatasKeepsWhatItKeeps();
    void lowRangeLetsUseTheUserLocale();
    void textLineParsers();

    // parsing
    void regionWithoutLogs_data();
    void regionWithoutLogs();
    void logsInRingOrder_data();
    void logsInRingOrder();
    void headerFields();
    void trendFileBytes();
    void sampleValues_data();
    void sampleValues();
    void samplesComeFromTheHeadersOwnSegment();
    void refusedHeaderLeavesNoRecord();
    void missingImageIsReported();

    // storing
    void storesTheHeaderRow();
    void secondImportStoresNothing();
    void twoAlarmTrendsOfOneSecondAreOneLog();
    void alarmAndIntervalTrendOfOneSecondAreBothStored();
    void deletedTrendFileSetsError();
    void unwritableTrendFileFailsItsLogAlone();
    void withoutNamesTheCountStays();
    void samplesHeldInMemoryAreStored();

    // reloading
    void reloadsAStoredLog();
    void withoutDatabaseNothingChanges();
    void withoutItsRowNothingChanges();
    void unreadableTrendFileIsNamed_data();
    void unreadableTrendFileIsNamed();
    void nullColumnsGiveTheirDefaults();
    void countIsBoundedByTheTable_data();
    void countIsBoundedByTheTable();
    void rawDataFile();

private:
    bool read(const DumpImageBuilder &builder, clsAlarms &logs);
    void importAndStore(const DumpImageBuilder &builder, const QString &model = QStringLiteral("KV-5"));

    // Held as an optional so that cleanup can destroy it after each test; its destruction is what
    // puts the program-wide settings back.
    std::optional<RecordsFixture> m_fixture;
    // The logs keep a pointer to this object, as headerFields checks by address, so it must
    // outlive them. As a member it does.
    clsInstrument m_instrument;
};

void tst_Alarm::init()
{
    m_fixture.emplace();
    // 77 is the number storesTheHeaderRow expects in the RomNum column; it reaches the row through
    // the instrument given to the logs.
    m_instrument.setRomNumber(77);
}

void tst_Alarm::cleanup()
{
    m_fixture.reset();
}

bool tst_Alarm::read(const DumpImageBuilder &builder, clsAlarms &logs)
{
    // Saving overwrites the fixture's single image file, so a second read in the same test sees
    // only the newer builder's logs.
    return logs.ReadBinaryLog(m_fixture->saveImage(builder));
}

// Stands for one complete import: read the image, then store its logs one by one. Repeated calls
// with the same builder act as repeated imports of the same instrument.
void tst_Alarm::importAndStore(const DumpImageBuilder &builder, const QString &model)
{
    clsAlarms logs;
    logs.setModelName(model);
    logs.setInstruments(&m_instrument);
    // A failed QVERIFY returns from this helper only; the test is marked as failed, but its
    // remaining lines still run.
    QVERIFY(read(builder, logs));
    for (clsAlarm &log : logs) {
        log.Update();
        QVERIFY(!log.Error());
    }
}

// ---------------------------------------------------------------- the record

void tst_Alarm::fieldsTheClassDoesNotHold()
{
    clsAlarm log;
    // Fields that exist in the shared numbering but not in this class, and numbers outside it,
    // must read as null instead of failing.
    for (const qint32 index : {3, 4, 5, 9, 22, -1})
        QVERIFY2(logfields::isNull(log.GasBaseInfo(index)), qPrintable(QString::number(index)));
    // A channel outside 0 to 4 gives an invalid value, while an unknown field of a real channel
    // gives a null one. The two cases are checked apart because their results differ.
    QVERIFY(!log.GasListInfo(5, 0).isValid());
    QVERIFY(!log.GasListInfo(-1, 0).isValid());
    QVERIFY(logfields::isNull(log.GasListInfo(0, 25)));
    // Writing a field the class does not hold is silently ignored, so reading it afterwards still
    // gives null.
    log.setGasBaseInfo(LogBaseInfo::Last, kStart);
    QVERIFY(logfields::isNull(log.GasBaseInfo(LogBaseInfo::Last)));
}

void tst_Alarm::dataCountAndValues()
{
    clsAlarm log;
    // The count is held within 0 to 720, the size of the sample table: 800 becomes 720 and -3
    // becomes 0.
    log.setDataCount(800);
    QCOMPARE(log.DataCount(), qint16(720));
    log.setDataCount(-3);
    QCOMPARE(log.DataCount(), qint16(0));
    log.setValue(3, 10, 5.0f);
    QCOMPARE(log.Value(3, 10), 5.0f);
    QCOMPARE(log.Value(3, 11), 0.0f);
    QCOMPARE(log.Value(2, 10), 0.0f);
    // Valid positions are channels 0 to 4 and samples 0 to 719. A write just past either end must
    // change nothing, and reading there gives 0.
    log.setValue(5, 10, 5.0f);
    log.setValue(3, 720, 5.0f);
    QCOMPARE(log.Value(5, 10), 0.0f);
    QCOMPARE(log.Value(3, 720), 0.0f);
    // A sample time past the table reads as 1899-12-30, day zero of the trend files' day numbers.
    QCOMPARE(log.DateTimes(720), wallclock::at(QDate(1899, 12, 30)));
    QCOMPARE(log.LoFlag(-1), qint16(0));
}

void tst_Alarm::clearDatasKeepsWhatItKeeps()
{
    clsAlarm log;
    log.setGasBaseInfo(LogBaseInfo::LogNo, 7);
    log.setGasBaseInfo(LogBaseInfo::AH1, 1);
    log.setGasBaseInfo(LogBaseInfo::Interval, 5);
    log.setGasListInfo(0, GasChannelInfo::Third, 44);
    log.setGasListInfo(0, GasChannelInfo::Full, 100);
    log.setValue(0, 3, 9.0f);
    log.setValue(4, 3, 25.0f);
    log.setDateTimes(3, kStart);
    log.setError(true);
    // ClearDatas is a partial reset. The checks below pin both sides, since code that reuses a
    // record depends on what survives as much as on what goes.
    log.ClearDatas();
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 7);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Interval).toInt(), 0);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Third).toFloat(), 44.0f);
    // -101 marks a number that is not set; text fields use it too, as the string "-101", and dates
    // use EmptyDate.
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Full).toFloat(), -101.0f);
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::MaxDate).toDateTime(), logfields::EmptyDate());
    QCOMPARE(log.Value(0, 3), 0.0f);
    // The reset clears the samples of channel 0 but leaves the temperature in channel 4 and the
    // sample times. Code that reuses a record must overwrite those itself.
    QCOMPARE(log.Value(4, 3), 25.0f);
    QCOMPARE(log.DateTimes(3), kStart);
    QVERIFY(!log.Error());
}

void tst_Alarm::lowRangeLetsUseTheUserLocale()
{
    // With German as the default locale "1,5" means 1.5. The change needs no undoing here, because
    // cleanup destroys the fixture, which restores the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clsAlarm log;
    log.setGasListInfo(0, GasChannelInfo::Ratio, QStringLiteral("1,5"));
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Ratio).toFloat(), 1.5f);
    log.setGasListInfo(0, GasChannelInfo::Change, QStringLiteral("2.5")); // a point in any locale
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Change).toFloat(), 2.5f);
    // Text that is no number is treated differently by field: Full_l throws a Failure, while Full
    // ignores it and keeps its unset -101.
    QVERIFY_THROWS_EXCEPTION(Failure, log.setGasListInfo(0, GasChannelInfo::Full_l, QStringLiteral("x")));
    log.setGasListInfo(0, GasChannelInfo::Full, QStringLiteral("x")); // checked: ignored
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Full).toFloat(), -101.0f);
}

void tst_Alarm::textLineParsers()
{
    clsAlarm log;
    log.setGasBaseInfo(LogBaseInfo::Dates, kStart);
    log.setGasBaseInfo(LogBaseInfo::Interval, 5);
    // Channel 2 "CO " 0500 with steps of 0.1 (the desit's last digit is the full scale's last),
    // channel 3 blank.
    QVERIFY(log.SetData96(QStringLiteral("96,,CO 05000.1          "), false));
    // The name keeps its padding to three characters, so the expected text ends in a blank.
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Name).toString(), QStringLiteral("CO "));
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Full).toFloat(), 500.0f);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Desit).toFloat(), 0.1f);
    QCOMPARE(log.GasListInfo(3, GasChannelInfo::Full).toFloat(), -101.0f);
    // A line of the wrong form is refused through the return value, not by an exception.
    QVERIFY(!log.SetData96(QStringLiteral("96,,???x"), false));

    // The second argument selects a trial run: with true the line is checked and nothing is taken
    // over, with false the same line fills the record.
    QVERIFY(log.SetDataBB(QStringLiteral("BB,,SN-000123456,1234,1"), true));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-')); // only checked
    QVERIFY(log.SetDataBB(QStringLiteral("BB,,SN-000123456,1234,1"), false));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QStringLiteral("SN-000123456"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Sampling).toInt(), 1);

    // Three refusals: a line that is too short, then sample numbers just outside the range 1 to
    // 720, namely 0721 and 0000.
    QVERIFY(!log.SetDataXX(QStringLiteral("XX,,12345"), false));
    QVERIFY(!log.SetDataXX(QStringLiteral("XX,,abcdef0721,,"), false));
    QVERIFY(!log.SetDataXX(QStringLiteral("XX,,abcdef0000,,"), false));
    // The four digits are a decimal sample number counted from 1, so 0181 fills index 180. Its
    // time is the log's own date here, unlike in the trend file, where that date falls on index
    // 360.
    QVERIFY(log.SetDataXX(QStringLiteral("XX,,abcdef0181,,"), false));
    QCOMPARE(log.DateTimes(180), kStart);
    QCOMPARE(log.Value(1, 180), -101.0f);

    // The line has fixed column widths and no separators after the prefix, so the blanks matter.
    // The pieces add up to 4+3+10+3+10+3+10+3+5+5+4+10 = 70 characters, which the next check
    // confirms before the parser is tried.
    const QString bc = QStringLiteral("BC,,H2S") + QString(10, ' ') + QStringLiteral("   ") + QString(10, ' ')
                       + QStringLiteral("   ") + QString(10, ' ') + QStringLiteral("   ") + QStringLiteral("  100")
                       + QStringLiteral("  0.1") + QStringLiteral("****") + QString(10, ' ');
    QCOMPARE(bc.size(), 70);
    QVERIFY(log.SetDataBC(bc, false));
    QCOMPARE(log.GasListInfo(3, GasChannelInfo::Name).toString(), QStringLiteral("H2S"));
    // The number of decimals agrees with the step: 0.1 has one.
    QCOMPARE(log.GasListInfo(3, GasChannelInfo::Point).toInt(), 1);
    QCOMPARE(log.GasListInfo(3, GasChannelInfo::Desit).toFloat(), 0.1f);
    QCOMPARE(log.GasListInfo(4, GasChannelInfo::Enable).toBool(), false);
    // Cutting the last ten characters must make the parser refuse the line, rather than read a
    // partial one.
    QVERIFY(!log.SetDataBC(bc.left(60), false));
}

// ---------------------------------------------------------------- parsing

void tst_Alarm::regionWithoutLogs_data()
{
    QTest::addColumn<QString>("segments");
    QTest::newRow("all blank") << "";
    QTest::newRow("first blank, nothing after") << ".";
}

void tst_Alarm::regionWithoutLogs()
{
    QFETCH(QString, segments);
    DumpImageBuilder builder;
    for (int i = 0; i < segments.size(); ++i) {
        if (segments[i] == QLatin1Char('H'))
            builder.alarmTrend(segment(i), alarmHeader(quint16(i)), plainSample());
    }
    clsAlarms logs;
    QVERIFY(!read(builder, logs));
    QCOMPARE(logs.Count(), 0);
    // Reading an image without logs must leave no trace on disk, not even an empty year or month
    // folder.
    QVERIFY(QDir(Globals::DataFolder).isEmpty());
}

void tst_Alarm::logsInRingOrder_data()
{
    QTest::addColumn<QString>("segments"); // 'H' a log, '.' blank
    QTest::addColumn<QList<int>>("order");
    // The walk starts behind the first blank segment and wraps round at the end. Here segment 3 is
    // the first blank, so it passes the blanks 4 to 9 and then meets 0, 1 and 2.
    QTest::newRow("three from the first") << "HHH" << QList<int>{0, 1, 2};
    QTest::newRow("first blank") << ".HHH" << QList<int>{1, 2, 3};
    // Segment 2 is blank, so the oldest log is in segment 3; after segment 9 the walk continues
    // with 0 and 1.
    QTest::newRow("wrapped") << "HH.HHHHHHH" << QList<int>{3, 4, 5, 6, 7, 8, 9, 0, 1};
    QTest::newRow("only the last blank") << "HHHHHHHHH." << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // No blank segment: nothing tells the oldest, and nothing is left out.
    QTest::newRow("none blank") << "HHHHHHHHHH" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void tst_Alarm::logsInRingOrder()
{
    QFETCH(QString, segments);
    QFETCH(QList<int>, order);
    DumpImageBuilder builder;
    for (int i = 0; i < segments.size(); ++i) {
        if (segments[i] != QLatin1Char('H'))
            continue;
        TrendLogHeader header = alarmHeader(quint16(i));
        // Each segment gets its own hour, so the date check proves that a record holds its own
        // header and not merely the right key.
        header.dates = later(3600 * i);
        builder.alarmTrend(segment(i), header, plainSample());
    }
    clsAlarms logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), order.size());
    for (int i = 0; i < order.size(); ++i) {
        QCOMPARE(logs.Item(i + 1)->Key(), keyOf(segment(order[i])));
        QCOMPARE(logs.Item(i + 1)->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), later(3600 * order[i]));
    }
    // Pins the literal key text. The comparisons above use keyOf on the expected side and could
    // not show a change in the key format by themselves.
    QCOMPARE(keyOf(segment(0)), QStringLiteral("65536 L"));
}

void tst_Alarm::headerFields()
{
    TrendLogHeader header = alarmHeader(3);
    header.channels.append(gasChannel(0x46, "TMP", 70, 1, 5)); // a gas record for channel 4: Sampling 1
    // The limits are scaled like the samples: channel 0 has no decimals and keeps 90, channel 1
    // turns 4000 into 400.0 and channel 4 turns 600 into 60.0.
    header.upperLimits = {90, 4000, 600};                      // channels 0, 1 and 4
    header.ah1 = 1;
    DumpImageBuilder builder;
    builder.alarmTrend(segment(3), header, plainSample());
    clsAlarms logs;
    logs.setModelName(QStringLiteral("KV-5"));
    logs.setInstruments(&m_instrument);
    QVERIFY(read(builder, logs));
    const clsAlarm *log = logs.Item(keyOf(segment(3)));
    QVERIFY(log);
    QCOMPARE(log->ModelName(), QStringLiteral("KV-5"));
    QCOMPARE(log->Instrument(), &m_instrument);
    // The name is built from the day and time of the log and the serial number: 14, then 090507,
    // then A1234. Month and year are not in it; they are in FolderID.
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("al14090507_A1234"));
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("03/24"));
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::LogNo).toInt(), 3);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Interval).toInt(), 5);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Sampling).toInt(), 1);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Ratio).toFloat(), 50.0f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Ratio).toFloat(), -121.0f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Unit).toString(), QStringLiteral("ppm"));
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Full).toFloat(), 500.0f);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::UpperLimit).toFloat(), 90.0f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::UpperLimit).toFloat(), 400.0f);
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::UpperLimit).toFloat(), 60.0f);
    // The temperature channel is named "Temperature" whatever its gas record says; here the record
    // says "TMP".
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Name).toString(), QStringLiteral("Temperature"));
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Unit).toString(), QStringLiteral("\u00B0C"));
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Full).toFloat(), 70.0f);
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Third).toFloat(), -121.0f);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Max).toFloat(), -101.0f);
    // Reading an image puts the samples into the trend file, not into the record, so the count in
    // memory stays 0 until ReLoad.
    QCOMPARE(log->DataCount(), qint16(0));
    // FolderID is month/year, "03/24", but the folders on disk run year first, "/24/03". The
    // number after L is the log number from the header.
    QCOMPARE(log->TrendFilePath(), Globals::DataFolder + "/24/03/al14090507_A1234_T2_L3.Dat");
}

void tst_Alarm::trendFileBytes()
{
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), alarmHeader(), plainSample());
    clsAlarms logs;
    QVERIFY(read(builder, logs));
    TrendExpect expected;
    // Record 361 carries the header time: 5 * (361 - 361) = 0 seconds. Record 1 lies 1800 seconds
    // before it and record 720 lies 1795 seconds after it.
    for (int r = 1; r <= 720; ++r) {
        const QDateTime time = later(5 * (r - 361));
        expected.set(r, 1, 10, time).set(r, 2, 12.3f, time).set(r, 3, -101, time).set(r, 4, -101, time);
        expected.set(r, 5, 25, time);
    }
    // The log has not been stored yet, so the file is still under its temporary name;
    // readTrendFile looks there first.
    const QByteArray file = RecordsFixture::readTrendFile(logs.Item(1)->TrendFilePath());
    QCOMPARE(file.size(), 720 * TrendExpect::kRecordSize);
    QCOMPARE(file, expected.bytes());
    QCOMPARE(TrendExpect::dayOf(file, 361), TrendExpect::days(kStart));
}

void tst_Alarm::sampleValues_data()
{
    QTest::addColumn<quint8>("presence");
    QTest::addColumn<quint16>("value");
    QTest::addColumn<quint8>("signs");
    QTest::addColumn<QList<float>>("stored"); // slots 1 to 5 as they lie in the file
    // The same raw value goes into all five slots, so the results differ only by channel: 0x007B
    // is 123, which is 123 on channel 1 and 12.3 on the temperature with its one decimal. Absent
    // channels get -101.
    QTest::newRow("0x01: channel 1 and the temperature")
        << quint8(0x01) << quint16(0x007B) << quint8(0) << QList<float>{123, -101, -101, -101, 12.3f};
    QTest::newRow("0x11: channel 1 only")
        << quint8(0x11) << quint16(0x007B) << quint8(0) << QList<float>{123, -101, -101, -101, -101};
    // Sign bits 0, 1 and 4 belong to slots 1, 2 and 5; 0x13 sets exactly these three.
    QTest::newRow("signs") << quint8(0x03) << quint16(0x007B) << quint8(0x13)
                           << QList<float>{-123, -12.3f, -101, -101, -12.3f};
    // Large raw values are coded, not plain: 0xD001 would be 53249 as an integer but must give
    // 50100. The decimals are applied after decoding, hence 5010 for the temperature.
    QTest::newRow("expanded") << quint8(0x01) << quint16(0xD001) << quint8(0)
                              << QList<float>{50100, -101, -101, -101, 5010};
    // The blank mark becomes -118 unchanged: neither the decimals nor the sign bit, set here for
    // channel 1, may alter it.
    QTest::newRow("blank mark FE FE") << quint8(0x03) << quint16(0xFEFE) << quint8(0x01)
                                      << QList<float>{-118, -118, -101, -101, -118};
    // A true 0 is written as -100 so that it stays distinct from an empty slot; ReLoad turns it
    // back into 0.
    QTest::newRow("0 is stored as -100") << quint8(0x03) << quint16(0) << quint8(0)
                                         << QList<float>{-100, -100, -101, -101, -100};
    // The presence bits claim channels 3 and 4 as well, but the header does not define them, so
    // their slots stay at -101.
    QTest::newRow("disabled channel") << quint8(0x0F) << quint16(1) << quint8(0)
                                      << QList<float>{1, 0.1f, -101, -101, 0.1f};
}

void tst_Alarm::sampleValues()
{
    QFETCH(quint8, presence);
    QFETCH(quint16, value);
    QFETCH(quint8, signs);
    QFETCH(QList<float>, stored);
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), alarmHeader(), [&](int) {
        AlarmTrendSample sample;
        sample.presence = presence;
        sample.values.fill(value);
        sample.signs = signs;
        return sample;
    });
    clsAlarms logs;
    QVERIFY(read(builder, logs));
    const QByteArray file = RecordsFixture::readTrendFile(logs.Item(1)->TrendFilePath());
    // The builder gives the same sample for each position, so record 100 stands for the others.
    for (int c = 1; c <= 5; ++c)
        QCOMPARE(TrendExpect::slot(file, 100, c), stored[c - 1]);
}

void tst_Alarm::samplesComeFromTheHeadersOwnSegment()
{
    // A log number that names another segment: the samples are still its own.
    DumpImageBuilder builder;
    // The log numbers are crossed on purpose: segment 0 says 1 and segment 1 says 0. The two logs
    // share their second and serial number, so the number also keeps their trend files apart.
    builder.alarmTrend(segment(0), alarmHeader(1), plainSample());
    builder.alarmTrend(segment(1), alarmHeader(0), [](int) {
        AlarmTrendSample sample;
        sample.presence = 0x03;
        sample.values = {77, 77, 0, 0, 0};
        return sample;
    });
    clsAlarms logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(TrendExpect::slot(RecordsFixture::readTrendFile(logs.Item(1)->TrendFilePath()), 1, 1), 10.0f);
    QCOMPARE(TrendExpect::slot(RecordsFixture::readTrendFile(logs.Item(2)->TrendFilePath()), 1, 1), 77.0f);
}

void tst_Alarm::refusedHeaderLeavesNoRecord()
{
    TrendLogHeader bad = alarmHeader();
    // The "$" makes the serial number unacceptable, and the whole header is refused with it.
    bad.serialNo = "A1$34";
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), bad, plainSample());
    builder.alarmTrend(segment(1), alarmHeader(1), plainSample());
    clsAlarms logs;
    // The read still succeeds, because one good log was found. The refused one shows only in
    // Error, so a caller has to look at both.
    QVERIFY(read(builder, logs));
    QVERIFY(logs.Error());
    QCOMPARE(logs.Count(), 1);
    QVERIFY(!logs.Item(keyOf(segment(0))));
    // Positions count accepted logs from 1, so the log of segment 1 moves up to position 1.
    QCOMPARE(logs.Item(1)->Key(), keyOf(segment(1)));
    // The single file shows that the refused log did not leave a trend file behind.
    QCOMPARE(QDir(Globals::DataFolder + "/24/03").entryList(QDir::Files).size(), 1);

    // Nothing of the refused log is stored; the next read of a sound image clears Error.
    logs.Item(1)->setInstrument(&m_instrument);
    logs.Item(1)->Update();
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
    DumpImageBuilder sound;
    sound.alarmTrend(segment(0), alarmHeader(), plainSample());
    QVERIFY(read(sound, logs));
    QVERIFY(!logs.Error());
}

void tst_Alarm::missingImageIsReported()
{
    clsAlarms logs;
    QVERIFY(!logs.ReadBinaryLog(m_fixture->imagePath()));
    QCOMPARE(logs.ImageStatus(), DumpImage::Status::Missing);
    // Trying to open a missing image must not create an empty one.
    QVERIFY(!QFileInfo::exists(m_fixture->imagePath()));
}

// ---------------------------------------------------------------- storing

void tst_Alarm::storesTheHeaderRow()
{
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), alarmHeader(), plainSample());
    importAndStore(builder);
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
    QCOMPARE(headValue("Types").toInt(), logtype::Code(LogType::AlarmTrend));
    QVERIFY(headValue("Last").isNull());
    QCOMPARE(headValue("Dates").toString(), QStringLiteral("2024-03-14 09:05:07"));
    // The count comes from the trend file and not from the record, whose DataCount is still 0
    // after reading: 20160 bytes / 28 = 720.
    QCOMPARE(headValue("Dcount").toInt(), 720);
    QCOMPARE(headValue("RomNum").toInt(), 77);
    QCOMPARE(headValue("Names").toString(), QStringLiteral("al14090507_A1234"));
    QCOMPARE(headValue("Gas2Full").toDouble(), 500.0);
    // The header has no gas record for the temperature, yet the row describes channel 5 completely
    // with fixed values.
    QCOMPARE(headValue("Gas5Name").toString(), QStringLiteral("Temperature"));
    QCOMPARE(headValue("Gas5Full").toDouble(), 70.0);
    QCOMPARE(headValue("Gas5Desit").toDouble(), 0.1);
    QCOMPARE(headValue("Gas5Point").toInt(), 1);
    QCOMPARE(headValue("Model").toString(), QStringLiteral("KV-5"));
    // The samples of an imported log stay in its trend file; the row only leads to them.
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Alarm_Data"), 0);
}

void tst_Alarm::secondImportStoresNothing()
{
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), alarmHeader(), plainSample());
    importAndStore(builder);
    importAndStore(builder);
    // An import without a model name must recognise the stored log too, so a missing model does
    // not make it a different log.
    importAndStore(builder, QString());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
}

void tst_Alarm::twoAlarmTrendsOfOneSecondAreOneLog()
{
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), alarmHeader(0), plainSample());
    builder.alarmTrend(segment(1), alarmHeader(1), [](int) {
        AlarmTrendSample sample;
        sample.values = {77, 77, 0, 0, 0};
        return sample;
    });
    importAndStore(builder);
    // Both logs have the same kind and the same second, which makes them one log for the database
    // although their log numbers and samples differ. The first one stored wins.
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
    // The stored log keeps its own samples; the second log's file, which no row names, does not stay.
    clsAlarm log;
    log.setSeqNo(1);
    log.ReLoad();
    QCOMPARE(log.Value(0, 0), 10.0f);
    QCOMPARE(QDir(Globals::DataFolder + "/24/03").entryList(QDir::Files).size(), 1);
}

void tst_Alarm::alarmAndIntervalTrendOfOneSecondAreBothStored()
{
    TrendLogHeader interval = alarmHeader();
    // The logs differ in kind, and that alone is enough to keep both, although their dates are
    // equal to the second.
    interval.interval = 10;
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), alarmHeader(), plainSample());
    builder.intervalRing(DumpImageBuilder::intervalBlock(0)).header(interval).segment().samples(0, 4, 2);
    importAndStore(builder);
    clsIntervals intervals;
    // importAndStore has left the image on disk, so the interval logs are read from the same file.
    QVERIFY(intervals.ReadBinaryLog(m_fixture->imagePath()));
    intervals.Item(1)->Update();
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 2);
    QCOMPARE(RecordsFixture::count("SELECT COUNT(DISTINCT Dates) FROM Log_Head"), 1);
}

void tst_Alarm::deletedTrendFileSetsError()
{
    DumpImageBuilder builder;
    builder.alarmTrend(segment(0), alarmHeader(), plainSample());
    clsAlarms logs;
    QVERIFY(read(builder, logs));
    // Before Update the file exists only under its temporary name, so that is the one to remove.
    QVERIFY(QFile::remove(RecordsFixture::writtenTrendFile(logs.Item(1)->TrendFilePath())));
    logs.Item(1)->Update();
    // A file that has vanished is reported through Error, without an exception, and no row is
    // written that would point to nothing.
    QVERIFY(logs.Item(1)->Error());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 0);
}

// A trend file that cannot be written fails its own log, with the path and the system's reason,
// and no other: the walk goes on and the other logs are stored.
void tst_Alarm::unwritableTrendFileFailsItsLogAlone()
{
    DumpImageBuilder builder;
    // This local hides the helper function later(), so the date is computed from kStart directly.
    TrendLogHeader later = alarmHeader(1);
    later.dates = kStart.addSecs(600);
    builder.alarmTrend(segment(0), alarmHeader(), plainSample()).alarmTrend(segment(1), later, plainSample());
    const QString blocked = blockFirstTrendFile<clsAlarms>(m_fixture->saveImage(builder));

    clsAlarms logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    clsAlarm &failed = *logs.Item(1);
    // Reading does not throw for the blocked file. The reason is kept in the log until Update is
    // called.
    QVERIFY2(namesUnwrittenFile(failed.TrendFileFailure(), blocked), qPrintable(failed.TrendFileFailure()));
    QVERIFY(logs.Item(2)->TrendFileFailure().isEmpty());

    failed.setInstrument(&m_instrument);
    // Storing raises the kept failure as an exception and also sets Error and ErrorText. A caller
    // that stores several logs must catch it for each log to reach the others.
    QCOMPARE(failureOf([&] { failed.Update(); }), Failure::Kind::File);
    QVERIFY(failed.Error());
    QCOMPARE(failed.ErrorText(), failed.TrendFileFailure());
    logs.Item(2)->Update();
    QVERIFY(!logs.Item(2)->Error());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
}

void tst_Alarm::withoutNamesTheCountStays()
{
    clsAlarm log;
    log.setGasBaseInfo(LogBaseInfo::Dates, kStart);
    // Without Names there is no trend file to count, so the record's own count of 0 is stored and
    // Update does not report an error.
    log.Update();
    QVERIFY(!log.Error());
    QCOMPARE(headValue("Dcount").toInt(), 0);
    // An empty name is stored as a single blank.
    QCOMPARE(headValue("Names").toString(), QStringLiteral(" "));
}

void tst_Alarm::samplesHeldInMemoryAreStored()
{
    clsAlarm log;
    log.setGasBaseInfo(LogBaseInfo::Dates, kStart);
    // The temperature's full scale matters here, because it is subtracted when the samples are
    // stored: 95.5 - 70 = 25.5.
    log.setGasListInfo(4, GasChannelInfo::Full, 70);
    log.setDataCount(2);
    log.setDateTimes(0, later(-5));
    log.setValue(0, 0, 1.5f);
    log.setValue(4, 0, 95.5f);
    log.setValue(4, 1, 20.0f);
    log.Update();
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset("SELECT * FROM Alarm_Data ORDER BY SeqNo");
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.integer("RelNo"), 1);
    QCOMPARE(rows.text("Datetimes"), QStringLiteral("2024-03-14 09:05:02"));
    QCOMPARE(rows.number("Gas1Value"), 1.5);
    QCOMPARE(rows.number("Gas5Value"), 25.5); // less the temperature's full scale
    QVERIFY(rows.isNull("Gas6Value"));
    rows.moveNext();
    // Also holds below the full scale: 20 - 70 = -50, stored as a negative number and not cut off
    // at 0.
    QCOMPARE(rows.number("Gas5Value"), -50.0);
}

// ---------------------------------------------------------------- reloading

void tst_Alarm::reloadsAStoredLog()
{
    DumpImageBuilder builder;
    TrendLogHeader header = alarmHeader();
    header.upperLimits = {90, 4000};
    // Only the second sample differs. Its 0 travels through the file as -100 and must come back as
    // 0, not as -100 or as an empty value.
    builder.alarmTrend(segment(0), header, [](int i) {
        AlarmTrendSample sample = plainSample();
        if (i == 1)
            sample.values[0] = 0;
        return sample;
    });
    importAndStore(builder);

    clsAlarm log;
    log.setModelName(QStringLiteral("KV-5"));
    log.ClearDatas();
    log.setSeqNo(1);
    log.ReLoad();
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("al14090507_A1234"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kStart);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Interval).toInt(), 5);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Dcount).toInt(), 0); // not loaded
    QCOMPARE(log.GasListInfo(1, GasChannelInfo::Full).toFloat(), 500.0f);
    QCOMPARE(log.GasListInfo(1, GasChannelInfo::UpperLimit).toFloat(), 400.0f);
    QCOMPARE(log.GasListInfo(4, GasChannelInfo::Avr).toFloat(), -121.0f);
    QCOMPARE(log.DataCount(), qint16(720));
    // Index 0 is 360 steps of 5 seconds before the log's date, 08:35:07; index 360 is the date
    // itself and index 719 is 09:35:02.
    QCOMPARE(log.DateTimes(0), later(-360 * 5));
    QCOMPARE(log.DateTimes(360), kStart);
    QCOMPARE(log.DateTimes(719), later(359 * 5));
    QCOMPARE(log.Value(0, 0), 10.0f);
    QCOMPARE(log.Value(0, 1), 0.0f);
    QCOMPARE(log.Value(1, 0), 12.3f);
    QCOMPARE(log.Value(2, 0), -101.0f);
    QCOMPARE(log.Value(4, 0), 25.0f);
}

void tst_Alarm::withoutDatabaseNothingChanges()
{
    QVERIFY(QFile::remove(Globals::DatabasePath));
    // With the export switched on, a reload that went on in spite of the missing database could
    // show itself by a file in StartFolder.
    Globals::RawDataExport = true;
    clsAlarm log;
    log.setDataCount(3);
    log.setSeqNo(1);
    log.ReLoad();
    QCOMPARE(log.DataCount(), qint16(3));
    QVERIFY(QDir(Globals::StartFolder).isEmpty());
    // Looking for the log must not create a new, empty database.
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
}

void tst_Alarm::withoutItsRowNothingChanges()
{
    dao::Database(Globals::DatabasePath)
        .execute("INSERT INTO Log_Head (SeqNo, Names, FolderID, LogNo, Model) VALUES (1, 'log', '03/24', 0, 'KV-5')");
    // A readable trend file of four zeroed records is provided, so the refusals below can only
    // come from the row or the model, not from the file.
    writeFile(Globals::DataFolder + "/24/03/log_T2_L0.Dat", QByteArray(28 * 4, '\0'));
    clsAlarm log;
    log.setDataCount(3);
    log.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("kept"));
    log.setSeqNo(2);
    // A refused reload returns false and leaves the record as it was; the checks below rely on
    // both refusals having changed nothing.
    QVERIFY(!log.ReLoad());
    log.setModelName(QStringLiteral("KV-6"));
    log.setSeqNo(1);
    QVERIFY(!log.ReLoad()); // another model's log
    QCOMPARE(log.DataCount(), qint16(3));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("kept"));
    log.setModelName(QStringLiteral("KV-5"));
    QVERIFY(log.ReLoad());
    QCOMPARE(log.DataCount(), qint16(4));
}

void tst_Alarm::unreadableTrendFileIsNamed_data()
{
    QTest::addColumn<QString>("folderID");
    QTest::addColumn<bool>("folderForFile"); // a folder stands where the file should be
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "03/24" << false << "Cannot read the trend file %1/24/03/log_T2_L0.Dat: ";
    QTest::newRow("not a file") << "03/24" << true << "Cannot read the trend file %1/24/03/log_T2_L0.Dat: ";
    // This folder would lead out of the data folder, so it is refused before a path is built, and
    // the message names the log instead of a file.
    QTest::newRow("folder refused") << "../x" << false << "The trend file of log has no valid folder (../x)";
}

void tst_Alarm::unreadableTrendFileIsNamed()
{
    QFETCH(QString, folderID);
    QFETCH(bool, folderForFile);
    QFETCH(QString, message);
    dao::Database(Globals::DatabasePath)
        .execute("INSERT INTO Log_Head (SeqNo, Names, FolderID, LogNo) VALUES (1, 'log', ?, 0)", {folderID});
    if (folderForFile)
        QVERIFY(QDir().mkpath(Globals::DataFolder + "/24/03/log_T2_L0.Dat"));
    clsAlarm log;
    log.setSeqNo(1);
    try {
        log.ReLoad();
        QFAIL("the reload did not fail");
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::File);
        // Only the messages with a path have the placeholder; calling arg on the other one would
        // print a Qt warning.
        const QString expected = message.contains("%1") ? message.arg(Globals::DataFolder) : message;
        QVERIFY2(failure.message().startsWith(expected), qPrintable(failure.message()));
        // A message that ends in ": " must be followed by the system's reason, so a bare prefix is
        // not enough.
        QVERIFY(failure.message().size() > expected.size() || !message.endsWith(": "));
    }
}

void tst_Alarm::nullColumnsGiveTheirDefaults()
{
    // Dcount is set to 99 to show that the column is not used: the record keeps 0 and the sample
    // count follows the file.
    dao::Database(Globals::DatabasePath).execute("INSERT INTO Log_Head (SeqNo, Dcount, LogNo) VALUES (1, 99, 4)");
    // The defaults for null columns also form the path, name "Name None" in folder "00/00", so an
    // empty file has to be there for the reload to succeed.
    writeFile(Globals::DataFolder + "/00/00/Name None_T2_L4.Dat", QByteArray());
    clsAlarm log;
    log.setSeqNo(1);
    log.ReLoad();
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Name None"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("00/00"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::StationID).toString(), QString(16, '-'));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Dcount).toInt(), 0);
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::MinDate).toDateTime(), logfields::NoDataDate());
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Point_l).toInt(), -101);
    QCOMPARE(log.DataCount(), qint16(0));
}

void tst_Alarm::countIsBoundedByTheTable_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("count");
    // Only whole 28-byte records count, and no more than 720 of them: 20174 bytes hold 720 and a
    // half, which gives 720.
    QTest::newRow("720 records and a half") << 720 * 28 + 14 << 720;
    QTest::newRow("721 records") << 721 * 28 << 720;
    QTest::newRow("722 records") << 722 * 28 << 720;
    // 3 * 28 + 20 = 104 bytes; 104 / 28 gives 3 whole records, and the 20 bytes left over are
    // ignored.
    QTest::newRow("3 records and a part") << 3 * 28 + 20 << 3;
    QTest::newRow("empty") << 0 << 0;
}

void tst_Alarm::countIsBoundedByTheTable()
{
    QFETCH(int, bytes);
    QFETCH(int, count);
    dao::Database(Globals::DatabasePath)
        .execute("INSERT INTO Log_Head (SeqNo, Names, FolderID, LogNo) VALUES (1, 'log', '03/24', 0)");
    writeFile(Globals::DataFolder + "/24/03/log_T2_L0.Dat", QByteArray(bytes, '\0'));
    clsAlarm log;
    log.setSeqNo(1);
    log.ReLoad();
    QCOMPARE(log.DataCount(), qint16(count));
}

void tst_Alarm::rawDataFile()
{
    TrendExpect file;
    // Slots not set here are zero bytes. A plain 0 in the file reads as no value, -101, while -100
    // reads as 0; that gives "1.5,-101,-101,-101,0" for the first record.
    file.set(1, 1, 1.5f, later(-5)).set(1, 5, -100, later(-5)).set(2, 2, 7, kStart);
    // The colon cannot stand in a Windows file name, so it becomes "_" both in the trend file that
    // is read and in the exported file.
    dao::Database(Globals::DatabasePath)
        .execute("INSERT INTO Log_Head (SeqNo, Names, FolderID, LogNo) VALUES (1, 'al:1', '03/24', 0)");
    writeFile(Globals::DataFolder + "/24/03/al_1_T2_L0.Dat", file.bytes());
    Globals::RawDataExport = true;
    clsAlarm log;
    log.setSeqNo(1);
    log.ReLoad();
    // The date form and the decimal point depend on the locale, which the fixture has set to
    // English (United States). The lines end in CR LF.
    QCOMPARE(RecordsFixture::readFile(m_fixture->path("Start/al_1.csv")),
             QByteArray("3/14/2024 9:05:02 AM,1.5,-101,-101,-101,0,0\r\n"
                        "3/14/2024 9:05:07 AM,-101,7,-101,-101,-101,0\r\n"));
}

// Runs the tests without a GUI application. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Alarm)
#include "tst_alarm.moc"
