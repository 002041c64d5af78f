/*
 * Checks how clsLeak gathers the leak checks of one power-on span from the database, and what it
 * answers for fields, rows and channels that hold no data. The helpers lay a snapshot block into
 * an image, let clsSnapShot read and store it, and then reload a clsLeak by sequence number and
 * model. Power events stored beside the checks set the bounds of the span. Tests that need Null,
 * fractional or NaN columns insert their rows by SQL instead. The accessors count gases from 0, so
 * index 3 is gas 4.
 */
#include "RecordTestSupport.h"
#include "core/Globals.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "platform/oledate.h"
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"
#include "support/SnapshotImageBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace recordtest;
using namespace snapshottest;

namespace {

// A leak check (mode 2 PEAK, 3 BASE) of CH4 0-100 %LEL, O2 0-25.0 vol%, CO 0-500 ppm, H2S 0-100.0 ppm.
TrendLogHeader leakHeader(quint8 mode, const QDateTime &date, const QByteArray &serial = "ABC123")
{
    TrendLogHeader header = snapshotHeader(mode, date);
    header.serialNo = serial;
    return header;
}

// Reads a leak-check block into a snapshot record and stores it.
void storeLeak(const TrendLogHeader &header, quint16 value)
{
    snapshotimage::Readings readings;
    // Four different readings show which channel a value came from. With value 20 the raw readings
    // are 20, 21, 22 and 23; gas 2 and gas 4 have one decimal, so they reload as 2.1 and 2.3.
    readings.values = {value, quint16(value + 1), quint16(value + 2), quint16(value + 3)};
    // The status of each gas is its own number, so a status read from the wrong channel shows.
    readings.statuses = {1, 2, 3, 4};
    DumpImageBuilder builder;
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, header, readings);
    clsSnapShot record;
    record.setModelName(kModel);
    // A QVERIFY here would leave just this helper and let the test go on without its data, so a
    // block that cannot be read ends the program.
    if (!record.ReadBlock(builder.bytes().mid(snapshotimage::kFirstRegion, snapshotimage::kBlockSize)))
        qFatal("cannot read the block");
    record.Update();
}

// Stores a leak check whose gas 2 and gas 4 readings are given as raw image values.
void storeLeakReadings(const TrendLogHeader &header, quint16 gas2, quint16 gas4)
{
    snapshotimage::Readings readings;
    // Gas 1 and gas 3 are fixed, since LeakChannels is tested on gas 2 and gas 4 alone.
    readings.values = {10, gas2, 12, gas4};
    readings.statuses = {1, 2, 3, 4};
    DumpImageBuilder builder;
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, header, readings);
    clsSnapShot record;
    record.setModelName(kModel);
    if (!record.ReadBlock(builder.bytes().mid(snapshotimage::kFirstRegion, snapshotimage::kBlockSize)))
        qFatal("cannot read the block");
    record.Update();
}

// Sequence number and model together pick the stored log, so both are set before ReLoad. The
// helpers store on a fresh fixture, which makes 1 the number of the first leak check stored, 2
// that of the second.
clsLeak reloaded(qint32 seqNo)
{
    clsLeak record;
    record.setSeqNo(seqNo);
    record.setModelName(kModel);
    record.ReLoad();
    return record;
}

} // namespace

// Qt Test runs the private slots as tests, calling init and cleanup around each one and around
// each row that a _data slot supplies.
class tst_Leak : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecord();
    void fieldsTheRecordDoesNotHold();
    void lets();
    void readingBounds();
    void clearAfterReload();

    void reloadSpan();
    void leakChannels_data();
    void leakChannels();
    void reloadWithoutPowerOn();
    void reloadBoundariesAndSerialNumber();
    void reloadHeaderAndChannels();
    void reloadNullColumns();
    void reloadFactor_data();
    void reloadFactor();
    void reloadDesitRoundsHalfToEven();
    void reloadNanReadsAsNoData();
    void reloadWithoutDatabase();
    void reloadGrowsPastTheTable();

private:
    // One tst_Leak object serves the whole run, so the fixture is held in an optional that can be
    // built and destroyed again for each test.
    std::optional<RecordsFixture> m_fixture;
};

void tst_Leak::init()
{
    m_fixture.emplace();
}

void tst_Leak::cleanup()
{
    // The fixture is destroyed here rather than with the test object, so nothing it set up reaches
    // the next test.
    m_fixture.reset();
}

void tst_Leak::newRecord()
{
    const clsLeak record;
    QCOMPARE(record.LeakCount(), 0);
    // Unset text fields read as dashes in the width of the field: 20 for the serial number, 16 for
    // the user and the station.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationID).toString(), QString(16, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), logfields::EmptyDate());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), 0);
    // The power-on time starts as OLE date 0, which is 30 December 1899, and not as the empty date
    // that Dates starts with.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), oledate::fromSerial(0));
    // -101 marks a value without data, and a field read as text gives the same mark.
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Full).toFloat(), -101.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
    QCOMPARE(record.GasValue(0, 0), -101.0f);
    // Row 0 carries the no-data mark in its gas columns even while the count is 0. The fifth
    // column and the rows after it are plain zeros.
    QCOMPARE(record.GasValue(0, 4), 0.0f);
    QCOMPARE(record.GasValue(1, 0), 0.0f);
    QCOMPARE(record.captionRule(), GasChannelSource::CaptionRule::Plain);
}

void tst_Leak::fieldsTheRecordDoesNotHold()
{
    const clsLeak record;
    // Two kinds of absence are kept apart: a channel outside 0 to 3 gives an invalid QVariant,
    // while a field the record does not hold gives Null on a channel that exists.
    QVERIFY(!record.GasListInfo(4, GasChannelInfo::Name).isValid());
    QVERIFY(!record.GasListInfo(-1, GasChannelInfo::Name).isValid());
    for (const qint16 index : {GasChannelInfo::Third, GasChannelInfo::UpperLimit})
        QVERIFY(logfields::isNull(record.GasListInfo(0, index)));
    for (const qint32 index : {LogBaseInfo::StationSerialNo, LogBaseInfo::Dcount})
        QVERIFY(logfields::isNull(record.GasBaseInfo(index)));
}

void tst_Leak::lets()
{
    clsLeak record;
    // Setting Last changes nothing and raises no failure; the field still reads as the empty date.
    record.setGasBaseInfo(LogBaseInfo::Last, kTestDate);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
    record.setGasBaseInfo(LogBaseInfo::Dates, "no date");
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), logfields::EmptyDate());
    // A user made of blanks reads like one that was not set.
    record.setGasBaseInfo(LogBaseInfo::UserID, "    ");
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    // A channel out of range is ignored without a failure, and text that is no number turns Point
    // into the no-data mark.
    record.setGasListInfo(4, GasChannelInfo::Name, "X");
    record.setGasListInfo(0, GasChannelInfo::Point, "x");
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Point).toInt(), -101);
    // 40000 is above 32767, the largest qint16, and is refused rather than wrapped. LogNo likewise
    // refuses text, where Dates and Point fall back to a default.
    QVERIFY_THROWS_EXCEPTION(Failure, record.setGasListInfo(0, GasChannelInfo::LoFlag, 40000));
    QVERIFY_THROWS_EXCEPTION(Failure, record.setGasBaseInfo(LogBaseInfo::LogNo, "x"));
}

void tst_Leak::readingBounds()
{
    const clsLeak record;
    // A new table has rows 0 to 272 and columns 0 to 4. The last row can be read, and one step
    // past either bound throws.
    QCOMPARE(record.GasMode(272), QString());
    QVERIFY_THROWS_EXCEPTION(Failure, record.GasMode(273));
    QVERIFY_THROWS_EXCEPTION(Failure, record.GasValue(0, 5));
    QVERIFY_THROWS_EXCEPTION(Failure, record.GasUnit(-1, 0));
    clsLeak counted;
    counted.setLeakCount(-2);
    // The count is clamped to the table instead of refused: -2 becomes 0 and 100000 becomes 273.
    QCOMPARE(counted.LeakCount(), 0);
    counted.setLeakCount(100000);
    QCOMPARE(counted.LeakCount(), 273);
}

void tst_Leak::clearAfterReload()
{
    // Even numbers are stored as BASE and odd ones as PEAK. With a power-on before them and no
    // power-off, the span takes in all five.
    for (int i = 0; i < 5; ++i)
        storeLeak(leakHeader(i % 2 ? 2 : 3, at(i)), 10);
    powerEvent(at(-10), true);
    clsLeak record = reloaded(5);
    QCOMPARE(record.LeakCount(), 5);
    record.ClearDatas();
    QCOMPARE(record.LeakCount(), 0);
    QCOMPARE(record.SeqNo(), 0);
    // Clearing resets the sequence number but keeps the model name.
    QCOMPARE(record.ModelName(), kModel);
    // Five readings fill rows 0 to 4, yet row 5 is cleared as well: the no-data mark runs from row
    // 0 up to and including the old count. Row 6 is left alone and still holds its zero.
    for (int row = 0; row <= 5; ++row) {
        QCOMPARE(record.GasValue(row, 0), -101.0f);
        QCOMPARE(record.GasPoint(row, 1), qint16(-101));
        QCOMPARE(record.GasMode(row), QString());
        QCOMPARE(record.GasDate(row), logfields::EmptyDate());
    }
    QCOMPARE(record.GasValue(6, 0), 0.0f);
}

void tst_Leak::reloadSpan()
{
    storeLeak(leakHeader(3, at(0)), 10);
    storeLeak(leakHeader(2, at(20)), 20);
    storeLeak(leakHeader(3, at(40)), 30);
    // This check comes after the power-off at 100 and must stay out of the span.
    storeLeak(leakHeader(3, at(200)), 90);
    powerEvent(at(-5), true);
    powerEvent(at(100), false);
    // Whichever check of the span is asked for, the whole span is loaded in date order, so the
    // three reloads must agree.
    for (const qint32 seqNo : {1, 2, 3}) {
        const clsLeak record = reloaded(seqNo);
        QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), at(-5));
        QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnEnd).toDateTime(), at(100));
        QCOMPARE(record.LeakCount(), 3);
        QCOMPARE(record.GasMode(0), QStringLiteral("BASE"));
        QCOMPARE(record.GasMode(1), QStringLiteral("PEAK"));
        QCOMPARE(record.GasMode(2), QStringLiteral("BASE"));
        QCOMPARE(record.GasDate(1), at(20));
        QCOMPARE(record.GasValue(1, 0), 20.0f);
        QCOMPARE(record.GasValue(1, 1), 2.1f);
        QCOMPARE(record.GasValue(1, 3), 2.3f);
        QCOMPARE(record.GasValue(0, 2), -101.0f); // gas 3 is not loaded
        QCOMPARE(record.GasEvent(1, 3), qint16(4));
        QCOMPARE(record.GasUnit(1, 1), QStringLiteral("vol%"));
        QCOMPARE(record.GasPoint(1, 1), qint16(1));
        QCOMPARE(record.GasFullScale(1, 1), 25.0f);
        QCOMPARE(record.GasDesit(1, 0), qint16(1));
        QCOMPARE(record.StationID(1), QStringLiteral("STATION01"));
        QCOMPARE(record.UserID(1), QStringLiteral("USER01"));
        QCOMPARE(record.GasValue(1, 4), 0.0f);
    }
}

void tst_Leak::leakChannels_data()
{
    // The expected result is a sum of flags: 2 for channel 1 (gas 2) and 1 for channel 3 (gas 4),
    // so both give 3. A channel counts if it is enabled and has a reading in the second check;
    // with a single check the result is 0.
    QTest::addColumn<int>("readings");
    QTest::addColumn<quint16>("gas2");
    QTest::addColumn<quint16>("gas4");
    QTest::addColumn<bool>("channel1On");
    QTest::addColumn<bool>("channel3On");
    QTest::addColumn<qint16>("channels");

    const quint16 blank = 0xFEFE; // no reading
    QTest::newRow("one reading") << 1 << quint16(20) << quint16(30) << true << true << qint16(0);
    QTest::newRow("both channels") << 2 << quint16(20) << quint16(30) << true << true << qint16(3);
    QTest::newRow("channel 1 only, channel 3 off") << 2 << quint16(20) << quint16(30) << true << false << qint16(2);
    QTest::newRow("channel 3 only, channel 1 off") << 2 << quint16(20) << quint16(30) << false << true << qint16(1);
    QTest::newRow("channel 1 without a reading") << 2 << blank << quint16(30) << true << true << qint16(1);
    QTest::newRow("channel 3 without a reading") << 2 << quint16(20) << blank << true << true << qint16(2);
}

void tst_Leak::leakChannels()
{
    QFETCH(int, readings);
    QFETCH(quint16, gas2);
    QFETCH(quint16, gas4);
    QFETCH(bool, channel1On);
    QFETCH(bool, channel3On);

    // The values of the data row go into the second check, while the first always reads 20 and 30.
    // A blank therefore tests a channel that had a reading before and lost it.
    for (int n = 0; n < readings; ++n)
        storeLeakReadings(leakHeader(3, at(10 * n)), n == 1 ? gas2 : 20, n == 1 ? gas4 : 30);
    powerEvent(at(-5), true);
    powerEvent(at(100), false);
    clsLeak record = reloaded(1);
    QCOMPARE(record.LeakCount(), readings);
    // The enable flags are set on the reloaded record, so the stored header can stay the same for
    // every row.
    record.setGasListInfo(1, GasChannelInfo::Enable, channel1On);
    record.setGasListInfo(3, GasChannelInfo::Enable, channel3On);
    QTEST(LeakChannels(record), "channels");
}

void tst_Leak::reloadWithoutPowerOn()
{
    storeLeak(leakHeader(3, at(0)), 10);
    storeLeak(leakHeader(2, at(1)), 20);
    powerEvent(at(50), false);
    const clsLeak record = reloaded(2);
    // Without a power-on the span starts at the date of the requested check itself, so the check
    // at 0 is left out although it comes before the same power-off.
    QCOMPARE(record.LeakCount(), 1);
    QCOMPARE(record.GasMode(0), QStringLiteral("PEAK"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), at(1));
}

void tst_Leak::reloadBoundariesAndSerialNumber()
{
    // Both ends of the span belong to it: the checks at -5 and 100 are loaded with the one at 30,
    // the one at 101 is not. The check at 50 lies inside but has another serial number.
    storeLeak(leakHeader(3, at(-5)), 10);
    storeLeak(leakHeader(2, at(30)), 20);
    storeLeak(leakHeader(3, at(100)), 30);
    storeLeak(leakHeader(3, at(101)), 40);
    storeLeak(leakHeader(3, at(50), "OTHER1"), 50);
    powerEvent(at(-5), true);
    powerEvent(at(100), false);
    const clsLeak record = reloaded(2);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), at(-5));
    QCOMPARE(record.LeakCount(), 3);
    QCOMPARE(record.GasValue(0, 0), 10.0f);
    QCOMPARE(record.GasValue(2, 0), 30.0f);
}

void tst_Leak::reloadHeaderAndChannels()
{
    TrendLogHeader header = leakHeader(2, at(0));
    header.ah1 = 1;
    // The stored log number 9 must not replace the 4 set before ReLoad, which leaves LogNo as it
    // was.
    header.logNo = 9;
    storeLeak(header, 10);
    clsLeak record;
    record.setGasBaseInfo(LogBaseInfo::LogNo, 4);
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("iv07140309_ABC123"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), at(0));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), kSerial);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("05/23"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 2);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 4);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CH4"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Full).toFloat(), 25.0f);
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Point).toInt(), 1);
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Unit).toString(), QStringLiteral("ppm"));
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Name).toString(), QString()); // gas 3 is not loaded
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Full).toFloat(), -101.0f);
}

void tst_Leak::reloadNullColumns()
{
    // Columns not named here stay Null, and each kind of field has its own substitute: a fixed
    // text for name and folder, -101 for numbers, an empty string for gas names and units, and the
    // no-data date for dates.
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, SerialNo, Dates, Gas1Name)"
                           " VALUES (1, ?, ?, ?, '2023-05-07 14:03:09', 'CH4')"),
            {logtype::Code(LogType::LeakCheck), kModel, kSerial});
    // RelNo ties the reading to the SeqNo of its header.
    execute(QStringLiteral("INSERT INTO Leak (SeqNo, RelNo, SerialNo, Dates, UserID, StationID, Mode)"
                           " VALUES (1, 1, ?, '2023-05-07 14:03:09', 'U', 'S', 'BASE')"),
            {kSerial});
    const clsLeak record = reloaded(1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Name None"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("00/00"));
    // The loop relies on the limit fields having consecutive indexes. A Null limit reads as -101,
    // unlike the 0 of a new record.
    for (qint32 index = LogBaseInfo::LEL_lo; index <= LogBaseInfo::vol_hi; ++index)
        QCOMPARE(record.GasBaseInfo(index).toInt(), -101);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CH4"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Name).toString(), QString());
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::MinDate).toDateTime(), logfields::NoDataDate());
    QCOMPARE(record.LeakCount(), 1);
    QCOMPARE(record.GasValue(0, 0), -101.0f);
    QCOMPARE(record.GasEvent(0, 3), qint16(-101));
    QCOMPARE(record.GasUnit(0, 1), QString());
    QCOMPARE(record.GasMode(0), QStringLiteral("BASE"));
}

void tst_Leak::reloadFactor_data()
{
    addFactorRows(QVariant(5), 0.5f);
}

void tst_Leak::reloadFactor()
{
    QFETCH(QVariant, factor);
    QFETCH(float, expected);
    // Point and Point_l differ so that scaling by the wrong one shows: 5 with one decimal is 0.5,
    // with two it would be 0.05. The header alone is enough here, as the factor is a channel field
    // and needs no reading.
    execute(QStringLiteral(
                "INSERT INTO Log_Head (SeqNo, Types, Model, Dates, Gas1Factor, Gas1Point, Gas1Point_l,"
                " Gas4Factor, Gas4Point, Gas4Point_l) VALUES (1, ?, ?, '2023-05-07 14:03:09', ?, 1, 2, ?, 1, 2)"),
            {logtype::Code(LogType::LeakCheck), kModel, factor, factor});
    const clsLeak record = reloaded(1);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Factor).toFloat(), expected);
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Factor).toFloat(), expected);
}

void tst_Leak::reloadDesitRoundsHalfToEven()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, SerialNo, Dates) VALUES (1, ?, ?, ?, ?)"),
            {logtype::Code(LogType::LeakCheck), kModel, kSerial, at(0)});
    execute(QStringLiteral("INSERT INTO Leak (SeqNo, RelNo, SerialNo, Dates, UserID, StationID, Mode, Gas1Desit,"
                           " Gas2Desit) VALUES (1, 1, ?, ?, 'U', 'S', 'PEAK', 2.5, 3.5)"),
            {kSerial, at(0)});
    const clsLeak record = reloaded(1);
    // The two halves together settle the rounding: 2.5 gives 2, where rounding up would give 3,
    // and 3.5 gives 4, where cutting off would give 3.
    QCOMPARE(record.GasDesit(0, 0), qint16(2));
    QCOMPARE(record.GasDesit(0, 1), qint16(4));
}

void tst_Leak::reloadNanReadsAsNoData()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, SerialNo, Dates) VALUES (1, ?, ?, ?, ?)"),
            {logtype::Code(LogType::LeakCheck), kModel, kSerial, at(0)});
    // The columns hold the text nan in two spellings, and both must end as the no-data mark
    // instead of failing in the conversion to an integer.
    execute(QStringLiteral(
                "INSERT INTO Leak (SeqNo, RelNo, SerialNo, Dates, UserID, StationID, Mode, Gas1Desit,"
                " Gas1val, Gas1sts, Gas1Point) VALUES (1, 1, ?, ?, 'U', 'S', 'PEAK', 'nan', 'NaN', 'nan', 'nan')"),
            {kSerial, at(0)});
    const clsLeak record = reloaded(1);
    QCOMPARE(record.GasDesit(0, 0), qint16(-101));
    QCOMPARE(record.GasValue(0, 0), -101.0f);
    QCOMPARE(record.GasEvent(0, 0), qint16(-101));
    QCOMPARE(record.GasPoint(0, 0), qint16(-101));
}

void tst_Leak::reloadWithoutDatabase()
{
    QVERIFY(QFile::remove(Globals::DatabasePath));
    const clsLeak record = reloaded(1);
    QCOMPARE(record.LeakCount(), 0);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), logfields::EmptyDate());
    // Reloading must not create an empty database in place of the missing one.
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
}

void tst_Leak::reloadGrowsPastTheTable()
{
    // More rows than the 273 of a new table, so ReLoad has to enlarge it; the clamp of
    // setLeakCount does not apply to this path.
    constexpr int kRows = 300;
    {
        // The inner block closes the connection before powerEvent and the reload use the same
        // file. One transaction spares a commit for each of the 600 inserts.
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        for (int i = 0; i < kRows; ++i) {
            db.execute(
                QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, SerialNo, Dates) VALUES (?, 13, ?, ?, ?)"),
                {i + 1, kModel, kSerial, at(i)});
            db.execute(
                QStringLiteral("INSERT INTO Leak (SeqNo, RelNo, SerialNo, Dates, UserID, StationID, Mode, Gas1val)"
                               " VALUES (?, ?, ?, ?, 'U', 'S', 'BASE', ?)"),
                {i + 1, i + 1, kSerial, at(i), i});
        }
        transaction.commit();
    }
    powerEvent(at(-1), true);
    clsLeak record = reloaded(kRows);
    QCOMPARE(record.LeakCount(), kRows);
    QCOMPARE(record.GasValue(kRows - 1, 0), float(kRows - 1));
    record.ClearDatas();
    // Row 299 can still be read after clearing, so the table keeps its enlarged size.
    QCOMPARE(record.GasValue(kRows - 1, 0), -101.0f);
}

// The generated main uses a QCoreApplication, so the tests run without a display. The moc file is
// included below it because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Leak)
#include "tst_leak.moc"
