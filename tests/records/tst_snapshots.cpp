/*
 * Tests snapshot records from the dump image to the database and back. Helpers build a header and
 * readings, lay them as a 256-byte block, and have it read either by one clsSnapShot or by a
 * clsSnapShots walk over a saved image. Update then writes a Log_Head row and a row in SnapShot or
 * Leak, chosen by the header's mode, and ReLoad gathers the snapshots of one power-on span.
 * Reading must succeed before Update has anything to store, and SeqNo and model must be set before
 * ReLoad. The fixture is rebuilt around each test, so stored numbers start from 1.
 */
#include "RecordTestSupport.h"
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "platform/oledate.h"
#include "records/clsSnapShots.h"
#include "support/SnapshotImageBuilder.h"

#include <QFileInfo>
#include <QTest>

#include <optional>

using snapshotimage::Readings;
using namespace recordtest;
using namespace snapshottest;

namespace {

// CH4 0-100 %LEL, O2 0-25.0 vol%, CO 0-500 ppm, H2S 0-100.0 ppm; `mode` in the LunchBreak byte.
TrendLogHeader snapHeader(quint8 mode = 0, const QDateTime &date = kTestDate)
{
    TrendLogHeader header = snapshotHeader(mode, date);
    header.logNo = 3;
    header.ah1 = 1;
    header.channels[0].ratio = 50;
    return header;
}

// Values are raw pairs, before the decimal point is set: temperature 253 reads as 25.3. The
// statuses 1 to 4 differ by channel, so a mix-up of channels shows. In signs, bit 0 is channel 0,
// bit 1 is channel 1 and bit 5 is the temperature.
Readings readings(quint16 v0, quint16 v1, quint16 v2, quint16 v3, quint16 temperature = 253, quint8 signs = 0)
{
    Readings r;
    r.values = {v0, v1, v2, v3};
    r.statuses = {1, 2, 3, 4};
    r.temperature = temperature;
    r.signs = signs;
    return r;
}

// The block is laid at its real place in an image and then cut out, so ReadBlock gets the same
// bytes that a walk would hand it.
QByteArray blockOf(const TrendLogHeader &header, const Readings &values = {})
{
    DumpImageBuilder builder;
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, header, values);
    return builder.bytes().mid(snapshotimage::kFirstRegion, snapshotimage::kBlockSize);
}

} // namespace

class tst_SnapShots : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // the record
    void newRecord();
    void fieldsTheRecordDoesNotHold();
    void identityLets_data();
    void identityLets();
    void guardedLets();
    void channelBounds();
    void readingBounds();
    void rowsReadAsTheTableHoldsThem_data();
    void rowsReadAsTheTableHoldsThem();
    void clearAfterReload();

    // the walk
    void emptyRegions();
    void keysAndSecondWalk();
    void readingsPosition_data();
    void readingsPosition();
    void headerFields();
    void temperatureChannel();
    void upperLimits();
    void headerRunningPastTheBlock();
    void units_data();
    void units();
    void levels();
    void readingValues_data();
    void readingValues();
    void undefinedChannelReadsNoData();
    void benzeneModesReadNothing_data();
    void benzeneModesReadNothing();
    void invalidDate();
    void serialNumberTest_data();
    void serialNumberTest();
    void debugAnnouncement();
    void identityList();

    // storing
    void storedByMode_data();
    void storedByMode();
    void snapshotRows();
    void leakRows();
    void seqNosOfEmptyTables();
    void importedTwiceWritesNothing();
    void modesOfOneKindShareTheKey();
    void refusedBlockIsNotStored();
    void failedCheckWritesNothing();
    void failedWriteLeavesTheDatabaseAsItWas();

    // reloading
    void reloadSpan();
    void reloadSnapAndBenzene();
    void reloadWithoutPowerOn();
    void reloadWithoutPowerOff();
    void reloadBoundaries();
    void reloadH2Channel_data();
    void reloadH2Channel();
    void reloadNullColumns();
    void reloadFactor_data();
    void reloadFactor();
    void reloadKeepsTemperatureStatistics();
    void reloadWithoutDatabase();
    void reloadGrowsPastTheTable();

private:
    bool walk(const DumpImageBuilder &builder, clsSnapShots &logs);
    // Reads a block of this header and readings into a record and stores it.
    void store(const TrendLogHeader &header, const Readings &values = {});
    clsSnapShot reloaded(qint32 seqNo);

    std::optional<RecordsFixture> m_fixture;
    clsInstrument m_instrument;
};

void tst_SnapShots::init()
{
    m_fixture.emplace();
    // Stored as RomNum by records that were given this instrument; a record without one stores 0.
    m_instrument.setRomNumber(77);
}

void tst_SnapShots::cleanup()
{
    m_fixture.reset();
}

// Saves the builder's present state and reads it at once. Calling it again with the same logs
// object is a second walk over the new image, not a fresh start.
bool tst_SnapShots::walk(const DumpImageBuilder &builder, clsSnapShots &logs)
{
    return logs.ReadBinaryLog(m_fixture->saveImage(builder));
}

// Model and instrument are set before Update because both go into the stored head. A block that
// cannot be read ends the whole program, since a QVERIFY here would merely leave the helper and
// let the test go on with a missing row. Calls are numbered in order, and the reload tests use
// those numbers as SeqNo.
void tst_SnapShots::store(const TrendLogHeader &header, const Readings &values)
{
    clsSnapShot record;
    record.setModelName(kModel);
    record.setInstrument(&m_instrument);
    if (!record.ReadBlock(blockOf(header, values)))
        qFatal("cannot read the block");
    record.Update();
}

// The result of ReLoad is not checked here; callers see a failed reload as a record that still has
// its start values.
clsSnapShot tst_SnapShots::reloaded(qint32 seqNo)
{
    clsSnapShot record;
    record.setSeqNo(seqNo);
    record.setModelName(kModel);
    record.ReLoad();
    return record;
}

// ---------------------------------------------------------------- the record

void tst_SnapShots::newRecord()
{
    const clsSnapShot record;
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), logfields::EmptyDate());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationID).toString(), QString(16, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), oledate::fromSerial(0));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnEnd).toDateTime(), oledate::fromSerial(0));
    QCOMPARE(record.SnapCount(), 0);
    QCOMPARE(record.GasValue(0, 0), -101.0f);
    QCOMPARE(record.GasEvent(3, 0), -101.0f);
    QCOMPARE(record.GasValue(0, 1), 0.0f);
    QCOMPARE(record.GasValue(4, 0), 0.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::UpperLimit).toFloat(), 0.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Point).toInt(), -101);
}

// Fields outside the record ignore what is set and read as a fixed value or null, without
// throwing. UpperLimit is held but cannot be set from here; it gets its value from a block or from
// a reload.
void tst_SnapShots::fieldsTheRecordDoesNotHold()
{
    clsSnapShot record;
    record.setGasBaseInfo(LogBaseInfo::Last, kTestDate);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
    for (const qint32 index : {LogBaseInfo::StationSerialNo, LogBaseInfo::Dcount, 22, -1})
        QVERIFY(logfields::isNull(record.GasBaseInfo(index)));
    QVERIFY(logfields::isNull(record.GasListInfo(0, GasChannelInfo::Third)));
    QVERIFY(logfields::isNull(record.GasListInfo(0, 25)));
    record.setGasListInfo(0, GasChannelInfo::UpperLimit, 5);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::UpperLimit).toFloat(), 0.0f);
}

void tst_SnapShots::identityLets_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << QString(16, '-');
    QTest::newRow("blanks") << "   " << QString(16, '-');
    // Surrounding blanks are removed, and what is empty after that becomes the dash filler, so an
    // identity is never stored as empty text.
    QTest::newRow("blanks around") << " AB "
                                   << "AB";
}

void tst_SnapShots::identityLets()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    clsSnapShot record;
    record.setGasBaseInfo(LogBaseInfo::UserID, value);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), expected);
}

void tst_SnapShots::guardedLets()
{
    clsSnapShot record;
    // Halves are rounded to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    record.setGasBaseInfo(LogBaseInfo::LEL_lo, 2.5);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), 2);
    record.setGasBaseInfo(LogBaseInfo::LEL_lo, 3.5);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), 4);
    // Text that is no number leaves the 4 from before in place and raises nothing.
    record.setGasBaseInfo(LogBaseInfo::LEL_lo, "x");
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), 4);
    record.setGasListInfo(0, GasChannelInfo::Full, "abc");
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Full).toFloat(), -101.0f);
    // Ratio differs from Full above: the same bad text throws, though the old value survives in
    // both cases.
    QVERIFY_THROWS_EXCEPTION(Failure, record.setGasListInfo(0, GasChannelInfo::Ratio, "abc"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Ratio).toFloat(), -101.0f);
}

void tst_SnapShots::channelBounds()
{
    clsSnapShot record;
    // Channels run from 0 to 4, with 4 for the temperature. Outside that range a set is ignored
    // and a get returns an invalid value.
    for (const qint16 gasNo : {qint16(5), qint16(-1)}) {
        record.setGasListInfo(gasNo, GasChannelInfo::Name, "X");
        QVERIFY(!record.GasListInfo(gasNo, GasChannelInfo::Name).isValid());
    }
    record.setGasListInfo(4, GasChannelInfo::Name, "Temp");
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Name).toString(), QStringLiteral("Temp"));
}

void tst_SnapShots::readingBounds()
{
    clsSnapShot record;
    // Rows run from 0 to 272, which makes 273. Row 272 is readable although nothing was written
    // there; row 273, a negative row or column 6 throws.
    QCOMPARE(record.GasValue(0, 272), 0.0f);
    QVERIFY_THROWS_EXCEPTION(Failure, record.GasValue(0, 273));
    QVERIFY_THROWS_EXCEPTION(Failure, record.GasValue(6, 0));
    QVERIFY_THROWS_EXCEPTION(Failure, record.GasDate(-1));
    QVERIFY_THROWS_EXCEPTION(Failure, record.setGasEvent(0, 273, 1));
    record.setSnapCount(-4);
    QCOMPARE(record.SnapCount(), 0);
    // The count is clamped to 0 to 273 rather than refused, in contrast to a row number out of
    // range.
    record.setSnapCount(30000);
    QCOMPARE(record.SnapCount(), 273);
    record.ClearDatas();
    QCOMPARE(record.SnapCount(), 0);
}

// A record holds only the rows up to the last one written; every other row reads as the whole
// table would hold it: new rows dated at date value 0 with zero readings, the rows ClearDatas
// reset (0 to SnapCount) at the empty date with no readings.
void tst_SnapShots::rowsReadAsTheTableHoldsThem_data()
{
    QTest::addColumn<bool>("cleared"); // ClearDatas after the write, with SnapCount 12
    QTest::addColumn<qint32>("row");
    QTest::addColumn<float>("status");
    QTest::addColumn<QDateTime>("date");

    const QDateTime zero = oledate::fromSerial(0);
    const QDateTime empty = logfields::EmptyDate();
    QTest::newRow("row 0, reset when made") << false << 0 << -101.0f << empty;
    QTest::newRow("a row before the written one") << false << 5 << 0.0f << zero;
    // Writing the status of a row leaves its date at date value 0.
    QTest::newRow("the written row") << false << 10 << 7.0f << zero;
    QTest::newRow("after the written row") << false << 11 << 0.0f << zero;
    QTest::newRow("a row before the written one, reset") << true << 5 << -101.0f << empty;
    QTest::newRow("the written row, reset") << true << 10 << -101.0f << empty;
    // The reset runs from row 0 up to and including SnapCount, so with 12 it covers row 12 and
    // ends before row 13.
    QTest::newRow("the last row reset, never written") << true << 12 << -101.0f << empty;
    QTest::newRow("after the rows reset") << true << 13 << 0.0f << zero;
}

void tst_SnapShots::rowsReadAsTheTableHoldsThem()
{
    QFETCH(bool, cleared);
    QFETCH(qint32, row);
    QFETCH(float, status);
    QFETCH(QDateTime, date);
    clsSnapShot record;
    // A single write at row 10 with the count at 12 leaves rows before, at and after the written
    // one to be tested. The count has to be set before ClearDatas, which takes its range from it.
    record.setGasEvent(1, 10, 7.0f);
    record.setSnapCount(12);
    if (cleared)
        record.ClearDatas();
    QCOMPARE(record.GasEvent(1, row), status);
    QCOMPARE(record.GasDate(row), date);
}

void tst_SnapShots::clearAfterReload()
{
    for (int i = 0; i < 5; ++i)
        store(snapHeader(0, at(i)), readings(10, 200, 30, 40));
    // Gives the fifth and sixth channel values that can be told from any default, to see below
    // that clearing leaves them alone.
    execute(QStringLiteral("UPDATE SnapShot SET Gas5val = 7, Gas6val = 8, Gas6sts = 9"));
    // Both events are needed for five rows: they open a span that takes in at(0) to at(4).
    powerEvent(at(-10), true);
    powerEvent(at(10), false);
    clsSnapShot record = reloaded(1);
    record.setInstrument(&m_instrument);
    QCOMPARE(record.SnapCount(), 5);
    // Clears the count, the SeqNo, the dates and channels 0 to 3, but keeps the model, the
    // instrument and the readings of channels 4 and 5.
    record.ClearDatas();
    QCOMPARE(record.SnapCount(), 0);
    QCOMPARE(record.SeqNo(), 0);
    QCOMPARE(record.ModelName(), kModel);
    QCOMPARE(record.Instrument(), &m_instrument);
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(record.GasValue(0, row), -101.0f);
        QCOMPARE(record.GasEvent(3, row), -101.0f);
        QCOMPARE(record.GasDate(row), logfields::EmptyDate());
        QCOMPARE(record.GasValue(4, row), 7.0f);
        QCOMPARE(record.GasValue(5, row), 8.0f);
        QCOMPARE(record.GasEvent(5, row), 9.0f);
    }
    // Row 5 was never loaded; it reads -101 because the reset includes the row at the old count.
    QCOMPARE(record.GasValue(0, 5), -101.0f);
}

// ---------------------------------------------------------------- the walk

void tst_SnapShots::emptyRegions()
{
    DumpImageBuilder builder;
    clsSnapShots logs;
    // Blank regions are a successful read without records, while a missing file makes the read
    // fail.
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 0);
    QVERIFY(!logs.ReadBinaryLog(m_fixture->path(QStringLiteral("missing.DAT"))));
}

void tst_SnapShots::keysAndSecondWalk()
{
    DumpImageBuilder builder;
    // Four blocks are laid and three are found. 0xFF00 is still inside the first region; the
    // second ends sooner, with 0xF00 inside and 0x1000 already outside.
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, snapHeader(), readings(1, 2, 3, 4));
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + 0xFF00, snapHeader(1), readings(1, 2, 3, 4));
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kSecondRegion + 0xF00, snapHeader(2), readings(1, 2, 3, 4));
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kSecondRegion + 0x1000, snapHeader(3),
                                    readings(1, 2, 3, 4));
    clsSnapShots logs;
    logs.setModelName(kModel);
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 3);
    // Keys are decimal addresses: the first region starts at 188416, and 188416 + 0xFF00 = 253696.
    QVERIFY(logs.Item(QStringLiteral("188416 L")));
    QVERIFY(logs.Item(QStringLiteral("253696 L")));
    QVERIFY(logs.Item(QStringLiteral("659200 L")));
    QCOMPARE(logs.Item(1)->ModelName(), kModel);
    // The same addresses give the same keys, so a second walk adds no duplicates.
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 3);
}

void tst_SnapShots::readingsPosition_data()
{
    QTest::addColumn<quint8>("endCode");
    QTest::addColumn<int>("offset");
    // The end code tells whether range limits follow the channel definitions. With one channel the
    // readings start at byte 99 without them and at 112 with them, so a misread code would shift
    // every reading by 13 bytes.
    QTest::newRow("no range limits") << quint8(0x09) << 99;
    QTest::newRow("range limits") << quint8(0x08) << 112;
}

void tst_SnapShots::readingsPosition()
{
    QFETCH(quint8, endCode);
    QFETCH(int, offset);
    TrendLogHeader header = snapHeader();
    header.channels = {gasChannel(0x02, "CH4", 100, 0, 1)};
    header.endCode = endCode;
    QCOMPARE(snapshotimage::readingsOffset(header), offset);
    QByteArray block = blockOf(header, readings(42, 0, 0, 0));
    // Pairs are stored high byte first, so 42 sits in the second byte. This checks the test's own
    // block before the record's reading of it is judged.
    QCOMPARE(quint8(block.at(offset + 1)), quint8(42));
    clsSnapShot record;
    QVERIFY(record.ReadBlock(block));
    QCOMPARE(record.GasValue(0, 0), 42.0f);
    QCOMPARE(record.GasEvent(0, 0), 1.0f);
}

void tst_SnapShots::headerFields()
{
    TrendLogHeader header = snapHeader(1);
    // An end code with range limits; without it the ranges set in the next line would not be read.
    header.endCode = 0x28;
    header.ranges = {0, 100, 0xDDDD, 2000, 0, 25};
    // The channel codes carry another high digit than usual, yet the definitions must still land
    // in channels 1 and 3, as the checks on O2 and the last channel show.
    header.channels[1].code = 0x33;
    header.channels[2].code = 0x44;
    header.channels[3].code = 0x25;
    header.userID = "  JOHN ";
    clsSnapShot record;
    QVERIFY(record.ReadBlock(blockOf(header)));
    // The name is built from day, hour, minute and second, 07 14 03 09, and the serial number.
    // Month and year are not in it but form the folder, 05/23.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("iv07140309_ABC123"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("05/23"));
    // A snapshot writes no trend file: it makes no month folder.
    QVERIFY(!QFileInfo::exists(Globals::DataFolder + QStringLiteral("/23/05")));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kTestDate);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 3);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("JOHN"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Sampling).toInt(), 1);
    // The blank mark 0xDDDD in a range limit is read as -121, which keeps it apart from the
    // no-data value -101.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::ppm_lo).toInt(), -121);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::ppm_hi).toInt(), 2000);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Name).toString(), QStringLiteral("O2"));
    // The full scale 250 has one decimal, so it reads as 25.0.
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Full).toFloat(), 25.0f);
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Desit).toFloat(), 0.1f);
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Enable).toBool(), true);
}

// The definition in the block says "TMP", 700 and no decimals, and the record uses none of it. A
// temperature channel gets a fixed name, unit, full scale of 60 and one decimal, and its four
// alarm levels are blank, -121.
void tst_SnapShots::temperatureChannel()
{
    TrendLogHeader header = snapHeader();
    header.channels.append(gasChannel(0x06, "TMP", 700, 0, 2));
    header.channels.last().third = 5;
    clsSnapShot record;
    QVERIFY(record.ReadBlock(blockOf(header)));
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Name).toString(), QStringLiteral("Temperature"));
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Point).toInt(), 1);
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Unit).toString(), QStringLiteral("\u00B0C"));
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Full).toFloat(), 60.0f);
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Desit).toFloat(), 0.1f);
    for (const qint16 level :
         {GasChannelInfo::Warning, GasChannelInfo::Alarm, GasChannelInfo::Stel, GasChannelInfo::Twa})
        QCOMPARE(record.GasListInfo(4, level).toFloat(), -121.0f);
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Enable).toBool(), true);
    QCOMPARE(record.captionRule(), GasChannelSource::CaptionRule::TemperatureChannel);
}

void tst_SnapShots::upperLimits()
{
    TrendLogHeader header = snapHeader();
    // Upper limits are stored without gaps for the channels that are enabled, so with channel 2
    // gone the third limit belongs to channel 3. Assigning them by position would give it to
    // channel 2.
    header.channels.removeAt(2); // channels 0, 1 and 3 enabled
    header.upperLimits = {80, 235, 0xD001};
    QByteArray block = blockOf(header, readings(5, 6, 7, 8));
    clsSnapShot record;
    QVERIFY(record.ReadBlock(block));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::UpperLimit).toFloat(), 80.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::UpperLimit).toFloat(), 23.5f);
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::UpperLimit).toFloat(), 0.0f);
    // 0xD001 expands to 50100, and one decimal makes it 5010.0.
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::UpperLimit).toFloat(), 5010.0f);
    // Readings keep a place for every channel, defined or not, so channel 3 takes the fourth
    // value, 8. It also shows that reading went on right behind the three limits.
    QCOMPARE(record.GasValue(3, 0), 0.8f);
}

void tst_SnapShots::headerRunningPastTheBlock()
{
    TrendLogHeader tooLong = snapHeader();
    tooLong.channels.append(gasChannel(0x06, "TMP", 70, 0, 2));
    tooLong.channels.append(gasChannel(0x07, "X", 70, 0, 2));
    tooLong.endCode = 0x08;
    // Six definitions and the range limits put the upper-limit test at bytes 250 and 251; the
    // fourth limit lies past the block.
    QCOMPARE(DumpImageBuilder::trendHeaderSize(tooLong), 250);
    DumpImageBuilder builder;
    // 250 + 6 = 256, so the filler ends exactly with the block and leaves the next one untouched.
    builder.at(snapshotimage::kFirstRegion).trendHeader(tooLong).fill(6, 0x01);
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + 0x100, snapHeader(0, at(60)),
                                    readings(1, 2, 3, 4));
    clsSnapShots logs;
    logs.setModelName(kModel);
    QVERIFY(walk(builder, logs));
    // The block that cannot be read sets the error flag and leaves no record, but the walk goes on
    // to the next block. An error therefore does not mean that the collection is empty.
    QVERIFY(logs.Error());
    QCOMPARE(logs.Count(), 1);
    QCOMPARE(logs.Item(1)->Key(), DumpRecordKey(snapshotimage::kFirstRegion + 0x100));
    QCOMPARE(logs.Item(1)->GasValue(0, 0), 1.0f);
    // What was read in spite of the error can be stored, and the bad block leaves no trace in
    // either table.
    for (qint32 i = 1; i <= logs.Count(); ++i) {
        logs.Item(i)->setInstrument(&m_instrument);
        logs.Item(i)->Update();
    }
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM SnapShot")), 1);
}

void tst_SnapShots::units_data()
{
    QTest::addColumn<quint8>("unitCode");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<float>("ratio");
    // The ratio is kept for %LEL alone among these units; with the others it reads as blank, -121,
    // although the block holds 40. An unknown unit code gives one blank, not an empty text.
    QTest::newRow("%LEL") << quint8(1) << "%LEL" << 40.0f;
    QTest::newRow("ppm") << quint8(2) << "ppm" << -121.0f;
    QTest::newRow("5") << quint8(5) << " " << -121.0f;
    QTest::newRow("15") << quint8(15) << " " << -121.0f;
}

void tst_SnapShots::units()
{
    QFETCH(quint8, unitCode);
    QFETCH(QString, unit);
    QFETCH(float, ratio);
    TrendLogHeader header = snapHeader();
    header.channels[0].unit = unitCode;
    header.channels[0].ratio = 40;
    clsSnapShot record;
    QVERIFY(record.ReadBlock(blockOf(header)));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Unit).toString(), unit);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Ratio).toFloat(), ratio);
}

void tst_SnapShots::levels()
{
    TrendLogHeader header = snapHeader();
    // 0xD000 is itself not expanded: 53248 with one decimal is 5324.8. The next pair up, 0xD001,
    // becomes 50100 and so 5010.0, which is lower.
    header.channels[1].full = 0xD000;
    header.channels[1].warning = 0xD001;
    // In an alarm level 0xFEFE is a mark and reads as -118. As a full scale, below, it is a
    // number.
    header.channels[1].alarm = 0xFEFE;
    header.channels[1].stel = 0xDDDD;
    // 0xFEFE - 0xD000 = 12030, so the expanded value is 50000 + 12030 x 100 = 1253000.
    header.channels[2].full = 0xFEFE;
    clsSnapShot record;
    QVERIFY(record.ReadBlock(blockOf(header)));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Full).toFloat(), 5324.8f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Warning).toFloat(), 5010.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Alarm).toFloat(), -118.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Stel).toFloat(), -121.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Twa).toFloat(), -101.0f);
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Full).toFloat(), 1253000.0f);
}

void tst_SnapShots::readingValues_data()
{
    QTest::addColumn<quint16>("pair");
    QTest::addColumn<quint8>("signs");
    QTest::addColumn<float>("o2");
    QTest::addColumn<float>("temperature");
    QTest::newRow("plain") << quint16(0x0123) << quint8(0) << 29.1f << 25.3f;
    // 0x0123 = 291 reads as 29.1. Signs 0x22 has bits 1 and 5 set, which makes channel 1 and the
    // temperature negative.
    QTest::newRow("signed") << quint16(0x0123) << quint8(0x22) << -29.1f << -25.3f;
    // 0xD0 sets bits 4, 6 and 7, which have no effect on channel 1 or the temperature.
    QTest::newRow("unused sign bits") << quint16(0x0123) << quint8(0xD0) << 29.1f << 25.3f;
    // The sign is not applied to the blank mark: with all sign bits set it stays -121 and does not
    // turn into 121.
    QTest::newRow("blank mark") << quint16(0xDDDD) << quint8(0xFF) << -121.0f << -25.3f;
    // Readings are not expanded as levels are: 0xD001 = 53249 is simply 5324.9.
    QTest::newRow("not expanded") << quint16(0xD001) << quint8(0) << 5324.9f << 25.3f;
}

void tst_SnapShots::readingValues()
{
    QFETCH(quint16, pair);
    QFETCH(quint8, signs);
    QFETCH(float, o2);
    QFETCH(float, temperature);
    clsSnapShot record;
    QVERIFY(record.ReadBlock(blockOf(snapHeader(), readings(0, pair, 0, 0, 0x00FD, signs))));
    QCOMPARE(record.GasValue(1, 0), o2);
    QCOMPARE(record.GasValue(4, 0), temperature);
    QCOMPARE(record.GasEvent(1, 0), 2.0f);
    QCOMPARE(record.GasEvent(4, 0), 0.0f);
}

void tst_SnapShots::undefinedChannelReadsNoData()
{
    TrendLogHeader header = snapHeader();
    // Only channel 0 is defined. The others read -101 whatever their bytes hold, even the blank
    // mark, which would otherwise give -121. The temperature needs no definition to be read.
    header.channels = {gasChannel(0x02, "CH4", 100, 0, 1)};
    clsSnapShot record;
    QVERIFY(record.ReadBlock(blockOf(header, readings(5, 0x1234, 0xDDDD, 0))));
    QCOMPARE(record.GasValue(0, 0), 5.0f);
    QCOMPARE(record.GasValue(1, 0), -101.0f);
    QCOMPARE(record.GasValue(2, 0), -101.0f);
    QCOMPARE(record.GasValue(3, 0), -101.0f);
    QCOMPARE(record.GasValue(4, 0), 25.3f);
}

void tst_SnapShots::benzeneModesReadNothing_data()
{
    QTest::addColumn<quint8>("mode");
    QTest::newRow("4") << quint8(4);
    QTest::newRow("5") << quint8(5);
    QTest::newRow("9") << quint8(9);
}

void tst_SnapShots::benzeneModesReadNothing()
{
    QFETCH(quint8, mode);
    const QByteArray block = blockOf(snapHeader(mode), readings(1, 2, 3, 4));
    clsSnapShot record;
    qint32 position = 0;
    // SetHeader and SetData are called one by one here instead of through ReadBlock, to follow the
    // position. SetHeader leaves it at the end of the header, and the two bytes behind that are
    // skipped by hand.
    QVERIFY(record.SetHeader(block, position));
    position += 2;
    const qint32 readingsAt = position;
    QVERIFY(record.SetData(block, position));
    // SetData reports success but takes no bytes, so the -101 values are the start values of the
    // record and not something read from the block.
    QCOMPARE(position, readingsAt);
    for (qint16 n = 0; n < 4; ++n) {
        QCOMPARE(record.GasValue(n, 0), -101.0f);
        QCOMPARE(record.GasEvent(n, 0), -101.0f);
    }
}

void tst_SnapShots::invalidDate()
{
    const TrendLogHeader header = snapHeader();
    DumpImageBuilder builder;
    // Overwrites the date after the block has been laid, because a QDateTime cannot carry month
    // 13, day 32 or second 60. The six date bytes start 8 bytes before the end of the header.
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, header, readings(1, 2, 3, 4));
    builder.at(snapshotimage::kFirstRegion + DumpImageBuilder::trendHeaderSize(header) - 8)
        .bytes(QByteArray("\x17\x0D\x20\x19\x3C\x3C", 6));
    clsSnapShot record;
    QVERIFY(record.ReadBlock(builder.bytes().mid(snapshotimage::kFirstRegion, 256)));
    // A bad date does not refuse the block. The record falls back to EmptyDate, 1900-01-01
    // 00:00:00, and its name and folder are built from that: day 01 with time 000000, and 01/00.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), logfields::EmptyDate());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("iv01000000_ABC123"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("01/00"));
}

void tst_SnapShots::serialNumberTest_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<char>("pad");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    // The serial number decides whether a block is accepted. Erased bytes refuse it, zero bytes
    // pass as an unnamed instrument with the dash filler, and a character such as the underscore
    // refuses it again.
    QTest::newRow("erased") << QByteArray() << char(0xFF) << false << QString();
    QTest::newRow("zero bytes") << QByteArray() << char(0) << true << QString(20, '-');
    QTest::newRow("not an identifier") << QByteArray("AB_1") << char(0) << false << QString();
}

void tst_SnapShots::serialNumberTest()
{
    QFETCH(QByteArray, serial);
    QFETCH(char, pad);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    DumpImageBuilder builder;
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, snapHeader(), readings(1, 2, 3, 4));
    // The serial number takes 20 bytes from offset 38; the pad fills what the text leaves.
    builder.at(snapshotimage::kFirstRegion + 38).text(serial, 20, pad);
    // Announcements are made in debug mode only, so without this the checks for "not announced"
    // would hold for accepted blocks as well.
    Globals::DebugMode = true;
    clsSnapShots logs;
    logs.setModelName(kModel);
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Error(), !accepted);
    // A refused block leaves no record and is not announced.
    QCOMPARE(logs.Count(), accepted ? 1 : 0);
    QCOMPARE(logs.NotifiedIdentityList().size(), accepted ? 1 : 0);
    QCOMPARE(logs.MessageString().isEmpty(), !accepted);
    if (!accepted)
        return;
    clsSnapShot &record = *logs.Item(1);
    QCOMPARE(record.GasValue(0, 0), 1.0f);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), stored);
    record.setInstrument(&m_instrument);
    record.Update();
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM SnapShot")), 1);
}

void tst_SnapShots::debugAnnouncement()
{
    TrendLogHeader other = snapHeader();
    other.userID = "USER02";
    DumpImageBuilder builder;
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, snapHeader());
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + 0x100, snapHeader(1, at(5)));
    // First the same image with debug mode off, where reading the blocks announces nothing.
    clsSnapShots quiet;
    QVERIFY(walk(builder, quiet));
    QVERIFY(quiet.MessageString().isEmpty());
    QVERIFY(quiet.NotifiedIdentityList().isEmpty());

    Globals::DebugMode = true;
    clsSnapShots logs;
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.MessageString(), QStringLiteral("New Data! Name - SnapShot"));
    // The two blocks differ in mode and date but share serial number, station and user, so they
    // are one identity.
    QCOMPARE(logs.NotifiedIdentityList().size(), 1);
    // Emptied so that the text found after the next walk must come from that walk. The image still
    // holds the first two blocks; the new user alone adds the second identity.
    logs.setMessageString(QString());
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kSecondRegion, other);
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.MessageString(), QStringLiteral("New Data! Name - SnapShot"));
    QCOMPARE(logs.NotifiedIdentityList().size(), 2);
    QCOMPARE(logs.NotifiedIdentityList().first(), QStringLiteral("ABC123      STATION01 USER01"));

    // Clears the remembered identities together with the records, so both start over.
    logs.Clear();
    QCOMPARE(logs.Count(), 0);
    QVERIFY(logs.NotifiedIdentityList().isEmpty());
}

void tst_SnapShots::identityList()
{
    Globals::DebugMode = true;
    DumpImageBuilder builder;
    for (int i = 0; i < 110; ++i) {
        TrendLogHeader header = snapHeader(0, at(i));
        // A different user for each block makes 110 different identities.
        header.userID = QByteArray::number(i);
        snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + 0x100 * i, header);
    }
    clsSnapShots logs;
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 110);
    // The list of identities stops at 100, but the records are not limited with it.
    QCOMPARE(logs.NotifiedIdentityList().size(), 100);
}

// ---------------------------------------------------------------- storing

void tst_SnapShots::storedByMode_data()
{
    QTest::addColumn<quint8>("mode");
    QTest::addColumn<int>("types"); // the stored code; 0 nothing stored
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("leakMode");
    const int snap = logtype::Code(LogType::SnapLog);
    const int leak = logtype::Code(LogType::LeakCheck);
    const int benzene = logtype::Code(LogType::BenzeneSelect);
    QTest::newRow("snap 0") << quint8(0) << snap << "SnapShot" << QString();
    QTest::newRow("snap 1") << quint8(1) << snap << "SnapShot" << QString();
    QTest::newRow("peak") << quint8(2) << leak << "Leak"
                          << "PEAK";
    QTest::newRow("base") << quint8(3) << leak << "Leak"
                          << "BASE";
    QTest::newRow("benzene 4") << quint8(4) << benzene << "SnapShot" << QString();
    QTest::newRow("benzene 5") << quint8(5) << benzene << "SnapShot" << QString();
    // Modes 6 and 255 belong to no kind of log: the block can be read, and Update writes nothing.
    QTest::newRow("6") << quint8(6) << 0 << QString() << QString();
    QTest::newRow("255") << quint8(255) << 0 << QString() << QString();
}

void tst_SnapShots::storedByMode()
{
    QFETCH(quint8, mode);
    QFETCH(int, types);
    QFETCH(QString, table);
    QFETCH(QString, leakMode);
    store(snapHeader(mode), readings(1, 2, 3, 4));
    // For an unknown mode the missing head is the whole check, as there is no table to look in.
    if (table.isEmpty()) {
        QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
        return;
    }
    const QVariantMap head = firstRow(QStringLiteral("SELECT * FROM Log_Head"));
    QCOMPARE(head["Types"].toInt(), types);
    QCOMPARE(head["LunchBreak"].toInt(), int(mode));
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM ") + table), 1);
    // The sum over both tables must be 1, which rules out a second copy in the table of the other
    // kind.
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM SnapShot"))
                 + m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Leak")),
             1);
    if (!leakMode.isEmpty())
        QCOMPARE(firstRow(QStringLiteral("SELECT Mode FROM Leak"))["Mode"].toString(), leakMode);
}

void tst_SnapShots::snapshotRows()
{
    TrendLogHeader header = snapHeader(0);
    // An empty name and an unknown unit are both stored as a single blank, in the head and in the
    // row.
    header.channels[1].name = "";
    header.channels[1].unit = 5;
    // The fourth channel has one decimal, so its limit of 900 is stored as 90.0.
    header.upperLimits = {80, 235, 400, 900};
    header.endCode = 0x08;
    // One second of slack, so that a write time kept without its fraction does not fall before
    // this moment.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Covers the special cases of a reading in one row: sign bit 0 makes 50 into -50, 0xDDDD
    // becomes -121, and 12 with one decimal becomes 1.2.
    store(header, readings(50, 0x0123, 0xDDDD, 12, 253, 0x01));

    const QVariantMap head = firstRow(QStringLiteral("SELECT * FROM Log_Head"));
    QCOMPARE(head["SeqNo"].toInt(), 1);
    QCOMPARE(head["Names"].toString(), QStringLiteral("iv07140309_ABC123"));
    QCOMPARE(head["Dates"].toString(), QStringLiteral("2023-05-07 14:03:09"));
    // A snapshot has no end time, so EmptyDate is stored in its place.
    QCOMPARE(head["Last"].toString(), QStringLiteral("1900-01-01 00:00:00"));
    QCOMPARE(head["LogNo"].toInt(), 3);
    QCOMPARE(head["UserID"].toString(), QStringLiteral("USER01"));
    QCOMPARE(head["StationID"].toString(), QStringLiteral("STATION01"));
    QCOMPARE(head["SerialNo"].toString(), kSerial);
    QCOMPARE(head["RomNum"].toInt(), 77);
    QCOMPARE(head["FolderID"].toString(), QStringLiteral("05/23"));
    QCOMPARE(head["Dcount"].toInt(), 1);
    QCOMPARE(head["LunchBreak"].toInt(), 0);
    QCOMPARE(head["AH1"].toInt(), 1);
    QCOMPARE(head["LEL_hi"].toInt(), 100);
    QCOMPARE(head["Model"].toString(), kModel);
    QCOMPARE(head["Gas1Name"].toString(), QStringLiteral("CH4"));
    QCOMPARE(head["Gas1Ratio"].toDouble(), 50.0);
    QCOMPARE(head["Gas1UpperLimit"].toDouble(), 80.0);
    QCOMPARE(head["Gas2Name"].toString(), QStringLiteral(" "));
    QCOMPARE(head["Gas2Unit"].toString(), QStringLiteral(" "));
    QCOMPARE(head["Gas2UpperLimit"].toDouble(), 23.5);
    QCOMPARE(head["Gas4UpperLimit"].toDouble(), 90.0);
    QCOMPARE(head["Gas1Unit_l"].toString(), QStringLiteral("-101"));
    QCOMPARE(head["Gas1LoFlag"].toInt(), 0);
    // The header defines no temperature channel, yet the head describes one under Gas5, since the
    // readings carry a temperature in any case.
    QCOMPARE(head["Gas5Name"].toString(), QStringLiteral("Temperature"));
    QCOMPARE(head["Gas5Full"].toDouble(), 60.0);
    QCOMPARE(head["Gas5Third"].toDouble(), 0.0);
    QCOMPARE(head["Gas5UpperLimit"].toDouble(), 0.0);
    // The sixth channel is left out of the statement, so its columns stay null instead of holding
    // -101.
    for (const char *unwritten : {"Gas6Name", "Gas6Full", "Gas6UpperLimit"})
        QVERIFY2(head[unwritten].isNull(), unwritten);

    const QVariantMap row = firstRow(QStringLiteral("SELECT * FROM SnapShot"));
    QCOMPARE(row["SeqNo"].toInt(), 1);
    QCOMPARE(row["RelNo"].toInt(), 1);
    QCOMPARE(row["UserID"].toString(), QStringLiteral("USER01"));
    QCOMPARE(row["SerialNo"].toString(), kSerial);
    QCOMPARE(row["Dates"].toString(), QStringLiteral("2023-05-07 14:03:09"));
    QVERIFY(dao::toDate(row["WriteDates"]) >= wallclock::at(before.date(), before.time()));
    QCOMPARE(row["Gas1val"].toDouble(), -50.0);
    QCOMPARE(row["Gas1sts"].toInt(), 1);
    QCOMPARE(row["Gas2Name"].toString(), QStringLiteral(" "));
    QCOMPARE(row["Gas2val"].toDouble(), 29.1);
    QCOMPARE(row["Gas3val"].toDouble(), -121.0);
    QCOMPARE(row["Gas4val"].toDouble(), 1.2);
    QCOMPARE(row["Gas4sts"].toInt(), 4);
    QCOMPARE(row["Gas4Point"].toInt(), 1);
    QCOMPARE(row["Gas4Enable"].toInt(), 1);
    QCOMPARE(row["Gas5Name"].toString(), QStringLiteral("Temperature"));
    QCOMPARE(row["Gas5val"].toDouble(), 25.3);
    QCOMPARE(row["Gas5sts"].toInt(), 0);
    QVERIFY(row["Gas6Name"].isNull());
    QVERIFY(row["Gas6val"].isNull());
}

void tst_SnapShots::leakRows()
{
    store(snapHeader(2), readings(50, 0x0123, 0, 12));
    const QVariantMap head = firstRow(QStringLiteral("SELECT * FROM Log_Head"));
    QCOMPARE(head["Types"].toInt(), logtype::Code(LogType::LeakCheck));
    QCOMPARE(head["LunchBreak"].toInt(), 2);
    // A leak check writes no upper limits at all; the columns stay null, where a snapshot head has
    // numbers.
    for (const char *unwritten : {"Gas1UpperLimit", "Gas5UpperLimit", "Gas6Name"})
        QVERIFY2(head[unwritten].isNull(), unwritten);
    QCOMPARE(head["Gas1Third"].toDouble(), -121.0);
    const QVariantMap row = firstRow(QStringLiteral("SELECT * FROM Leak"));
    QCOMPARE(row["SeqNo"].toInt(), 1);
    QCOMPARE(row["RelNo"].toInt(), 1);
    QCOMPARE(row["FolderID"].toString(), QStringLiteral("05/23"));
    // The leak row spells the mode out, 2 as PEAK, while the head keeps the number in LunchBreak.
    QCOMPARE(row["Mode"].toString(), QStringLiteral("PEAK"));
    QCOMPARE(row["StationID"].toString(), QStringLiteral("STATION01"));
    QCOMPARE(row["Gas1val"].toDouble(), 50.0);
    QCOMPARE(row["Gas2val"].toDouble(), 29.1);
    QCOMPARE(row["Gas2Full"].toDouble(), 25.0);
    QCOMPARE(row["Gas2Unit"].toString(), QStringLiteral("vol%"));
    QVERIFY(row["Gas6val"].isNull());
}

void tst_SnapShots::seqNosOfEmptyTables()
{
    // Three logs of different kinds show how the rows are numbered. Heads count 1, 2, 3, and
    // SnapShot and Leak each count from 1 for themselves. RelNo is what ties a row to its head:
    // the second SnapShot row belongs to head 3, the Leak row to head 2.
    store(snapHeader(0), readings(1, 2, 3, 4));
    store(snapHeader(3, at(5)), readings(1, 2, 3, 4));
    store(snapHeader(4, at(10)));
    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM Log_Head ORDER BY SeqNo")), (QList<qint64>{1, 2, 3}));
    QCOMPARE(column(QStringLiteral("SELECT RelNo FROM SnapShot ORDER BY SeqNo")), (QList<qint64>{1, 3}));
    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM SnapShot ORDER BY SeqNo")), (QList<qint64>{1, 2}));
    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM Leak")), QList<qint64>{1});
    QCOMPARE(column(QStringLiteral("SELECT RelNo FROM Leak")), QList<qint64>{2});
    // A benzene-select record carries no readings of its own.
    const QVariantMap benzene = firstRow(QStringLiteral("SELECT * FROM SnapShot WHERE SeqNo = 2"));
    for (const char *name : {"Gas1val", "Gas1sts", "Gas4val", "Gas4sts"})
        QVERIFY2(benzene[name].toDouble() == -101.0, name);
}

void tst_SnapShots::importedTwiceWritesNothing()
{
    DumpImageBuilder builder;
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, snapHeader(0), readings(1, 2, 3, 4));
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + 0x100, snapHeader(2, at(5)));
    // Each round reads the image into a new collection, so that duplicates can be recognised from
    // the database alone. Meeting a stored log again is no error; Update simply writes nothing,
    // neither head nor row.
    for (int import = 0; import < 2; ++import) {
        clsSnapShots logs;
        logs.setModelName(kModel);
        QVERIFY(walk(builder, logs));
        for (qint32 i = 1; i <= logs.Count(); ++i) {
            logs.Item(i)->setInstrument(&m_instrument);
            logs.Item(i)->Update();
            QVERIFY(!logs.Item(i)->Error());
        }
    }
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 2);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM SnapShot")), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Leak")), 1);
}

void tst_SnapShots::modesOfOneKindShareTheKey()
{
    // A log counts as stored already when one of the same kind, identity and date exists, and the
    // exact mode does not matter. Mode 1 after 0 and mode 3 after 2 are therefore dropped, which
    // leaves the first of each pair. Another station or another model makes a new log.
    store(snapHeader(0), readings(1, 2, 3, 4));
    store(snapHeader(1), readings(5, 6, 7, 8));
    store(snapHeader(2), readings(1, 2, 3, 4));
    store(snapHeader(3), readings(5, 6, 7, 8));
    TrendLogHeader otherStation = snapHeader(0);
    otherStation.stationID = "ST2";
    store(otherStation);
    clsSnapShot otherModel;
    otherModel.setModelName(QStringLiteral("KV-Other"));
    QVERIFY(otherModel.ReadBlock(blockOf(snapHeader(1))));
    otherModel.Update();
    QCOMPARE(column(QStringLiteral("SELECT LunchBreak FROM Log_Head ORDER BY SeqNo")), (QList<qint64>{0, 2, 0, 1}));
    // The last record was given no instrument, so its ROM number is 0.
    QCOMPARE(column(QStringLiteral("SELECT RomNum FROM Log_Head ORDER BY SeqNo")), (QList<qint64>{77, 77, 77, 0}));
}

void tst_SnapShots::refusedBlockIsNotStored()
{
    clsSnapShot record;
    record.setModelName(kModel);
    QByteArray block = blockOf(snapHeader());
    // Erases the 20 bytes of the serial number, the case that ReadBlock refuses.
    block.replace(38, 20, QByteArray(20, char(0xFF)));
    QVERIFY(!record.ReadBlock(block));
    // Update on a refused record does nothing and sets no error, so a caller need not test for it
    // first.
    record.Update();
    QVERIFY(!record.Error());
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
}

void tst_SnapShots::failedCheckWritesNothing()
{
    // Renaming the column makes the search for an existing log fail, before anything is written.
    // Update then sets the error flag but does not throw.
    execute(QStringLiteral("ALTER TABLE Log_Head RENAME COLUMN Types TO Kinds"));
    clsSnapShot record;
    record.setModelName(kModel);
    QVERIFY(record.ReadBlock(blockOf(snapHeader())));
    record.Update();
    QVERIFY(record.Error());
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM SnapShot")), 0);
}

void tst_SnapShots::failedWriteLeavesTheDatabaseAsItWas()
{
    // Here the search and the head can succeed and the Leak row fails. Update throws, and the head
    // must be gone too, or a log without its row would be left behind and taken for stored at the
    // next import.
    execute(QStringLiteral("ALTER TABLE Leak RENAME COLUMN Mode TO Other"));
    clsSnapShot record;
    record.setModelName(kModel);
    QVERIFY(record.ReadBlock(blockOf(snapHeader(3))));
    QVERIFY_THROWS_EXCEPTION(Failure, record.Update());
    QVERIFY(record.Error());
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);

    QVERIFY(QFile::remove(Globals::DatabasePath));
    clsSnapShot missing;
    QVERIFY(missing.ReadBlock(blockOf(snapHeader())));
    QVERIFY_THROWS_EXCEPTION(Failure, missing.Update());
    // A failed store must not leave a new database file where there was none.
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
}

// ---------------------------------------------------------------- reloading

void tst_SnapShots::reloadSpan()
{
    store(snapHeader(0, at(-30)), readings(9, 9, 9, 9)); // before the span
    store(snapHeader(0, at(30)), readings(3, 0, 0, 0));
    store(snapHeader(1, at(0)), readings(1, 0, 0, 0));
    store(snapHeader(0, at(10)), readings(2, 0, 0, 0));
    store(snapHeader(0, at(150)), readings(9, 9, 9, 9)); // after the span
    powerEvent(at(-100), true);
    powerEvent(at(-50), false);
    powerEvent(at(-20), true);
    powerEvent(at(100), false);
    powerEvent(at(200), true);
    // SeqNo 2, 3 and 4 are the logs inside the span; whichever is reloaded, the same three rows
    // appear. Logs 1 and 5 lie outside it.
    for (const qint32 seqNo : {2, 3, 4}) {
        const clsSnapShot record = reloaded(seqNo);
        QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), at(-20));
        QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnEnd).toDateTime(), at(100));
        QCOMPARE(record.SnapCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(record.GasValue(0, row), float(row + 1));
            QCOMPARE(record.GasEvent(1, row), 2.0f);
        }
        QCOMPARE(record.GasDate(0), at(0));
        QCOMPARE(record.GasDate(2), at(30));
        QCOMPARE(record.UserID(1), QStringLiteral("USER01"));
        QCOMPARE(record.StationID(1), QStringLiteral("STATION01"));
        QCOMPARE(record.HCname(1), QStringLiteral("CH4"));
    }
}

void tst_SnapShots::reloadSnapAndBenzene()
{
    // Snapshots and benzene-select logs of one span share a list, told apart by the mode kept for
    // each row. The benzene row has no readings and shows -101.
    store(snapHeader(1, at(0)), readings(1, 0, 0, 0));
    store(snapHeader(5, at(10)));
    powerEvent(at(-20), true);
    powerEvent(at(100), false);
    for (const qint32 seqNo : {1, 2}) {
        const clsSnapShot record = reloaded(seqNo);
        QCOMPARE(record.SnapCount(), 2);
        QCOMPARE(record.LunchBreak(0), qint16(1));
        QCOMPARE(record.LunchBreak(1), qint16(5));
        QCOMPARE(record.GasValue(0, 0), 1.0f);
        QCOMPARE(record.GasValue(0, 1), -101.0f);
    }
    // The mode in the base fields belongs to the reloaded log itself, not to the first row.
    QCOMPARE(reloaded(2).GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 5);
}

void tst_SnapShots::reloadWithoutPowerOn()
{
    store(snapHeader(0, at(0)), readings(1, 0, 0, 0));
    store(snapHeader(0, at(1)), readings(2, 0, 0, 0));
    // The power-off alone is not used: without a power-on both ends of the span fall back to the
    // date of the log, so the snapshot at(1) stays out.
    powerEvent(at(100), false);
    const clsSnapShot record = reloaded(1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), at(0));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnEnd).toDateTime(), at(0));
    QCOMPARE(record.SnapCount(), 1);
    QCOMPARE(record.GasValue(0, 0), 1.0f);
}

void tst_SnapShots::reloadWithoutPowerOff()
{
    for (int i = 0; i < 3; ++i)
        store(snapHeader(0, at(10 * i)), readings(quint16(i), 0, 0, 0));
    powerEvent(at(-100), true);
    // With a power-on but no power-off the span ends at the log itself. It takes in at(0) and
    // at(10) but not at(20), although that was stored as well.
    const clsSnapShot record = reloaded(2); // the log of at(10)
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnEnd).toDateTime(), at(10));
    QCOMPARE(record.SnapCount(), 2);
}

void tst_SnapShots::reloadBoundaries()
{
    // The first and third log lie exactly on the power-on and power-off and must both be included.
    store(snapHeader(0, at(-20)), readings(1, 0, 0, 0));
    store(snapHeader(0, at(50)), readings(2, 0, 0, 0));
    store(snapHeader(0, at(100)), readings(3, 0, 0, 0));
    TrendLogHeader otherSerial = snapHeader(0, at(60));
    otherSerial.serialNo = "OTHER1";
    store(otherSerial, readings(8, 0, 0, 0));
    clsSnapShot otherModel;
    otherModel.setModelName(QStringLiteral("KV-Other"));
    // A snapshot of another model with the same serial number does belong to the rows, whereas the
    // one with another serial number does not.
    QVERIFY(otherModel.ReadBlock(blockOf(snapHeader(0, at(70)), readings(4, 0, 0, 0))));
    otherModel.Update();
    powerEvent(at(-20), true);
    powerEvent(at(100), false);
    // Both events are nearer to the log than the one at(-20), but the first is for another model
    // and the second for another serial number, so neither may open the span.
    powerEvent(at(-10), true, QStringLiteral("KV-Other"));
    powerEvent(at(-5), true, kModel, QStringLiteral("OTHER1"));

    const clsSnapShot record = reloaded(2); // the log of at(50)
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::PowerOnStart).toDateTime(), at(-20));
    QCOMPARE(record.SnapCount(), 4);
    // In order of date at(-20), at(50), at(70), at(100); the 4 from the other model comes before
    // the 3.
    const float expected[] = {1, 2, 4, 3};
    for (int row = 0; row < 4; ++row)
        QCOMPARE(record.GasValue(0, row), expected[row]);
}

void tst_SnapShots::reloadH2Channel_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<bool>("blanked");
    // This name hides the channel on reload unless maker mode is on. The comparison is exact, so
    // the same name in small letters is an ordinary channel.
    QTest::newRow("blanked") << QByteArray("H2_CO-H2") << false << true;
    QTest::newRow("maker mode") << QByteArray("H2_CO-H2") << true << false;
    QTest::newRow("other letter case") << QByteArray("h2_co-h2") << false << false;
}

void tst_SnapShots::reloadH2Channel()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, makerMode);
    QFETCH(bool, blanked);
    TrendLogHeader header = snapHeader();
    header.channels[2].name = name;
    header.upperLimits = {1, 2, 3, 4};
    store(header);
    // Set after the store, since the channel is hidden when it is reloaded, not when it is
    // written.
    Globals::MakerMode = makerMode;
    const clsSnapShot record = reloaded(1);
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Name).toString(), blanked ? QString() : QString::fromLatin1(name));
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Enable).toBool(), !blanked);
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Full).toFloat(), blanked ? -101.0f : 500.0f);
    // The upper limit is not blanked along with the name, the enable flag and the full scale.
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::UpperLimit).toFloat(), 3.0f);
}

void tst_SnapShots::reloadNullColumns()
{
    // Fills the fewest columns that still let the log be found; the others are null, and the
    // checks below fix what each reads as. Without power events the span is the log's own date,
    // which the SnapShot row shares.
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, SerialNo, Dates, Gas1Name, Gas1Point, Gas1Full)"
                           " VALUES (1, ?, ?, ?, '2023-05-07 14:03:09', 'CH4', 0, 100)"),
            {logtype::Code(LogType::SnapLog), kModel, kSerial});
    execute(QStringLiteral("INSERT INTO SnapShot (SeqNo, RelNo, SerialNo, Dates, UserID, StationID, Gas1Name, Gas1val)"
                           " VALUES (1, 1, ?, '2023-05-07 14:03:09', 'U', 'S', 'CH4', 5)"),
            {kSerial});
    const clsSnapShot record = reloaded(1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Name None"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("00/00"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), -101);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CH4"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Name).toString(), QString());
    // The low-side unit is text, so its missing value is the string "-101" and not a number.
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::MaxDate).toDateTime(), logfields::NoDataDate());
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::LoFlag).toInt(), -101);
    QCOMPARE(record.SnapCount(), 1);
    QCOMPARE(record.GasValue(0, 0), 5.0f);
    QCOMPARE(record.GasValue(5, 0), -101.0f);
    QCOMPARE(record.GasEvent(5, 0), -101.0f);
    QCOMPARE(record.UserID(0), QStringLiteral("U"));
}

void tst_SnapShots::reloadFactor_data()
{
    // The pair 5 and 0.5 fits one decimal, as in the Gas1Point of 1 that the test inserts. With
    // the 2 of Gas1Point_l the result would be 0.05.
    addFactorRows(QVariant(5), 0.5f);
}

void tst_SnapShots::reloadFactor()
{
    QFETCH(QVariant, factor);
    QFETCH(float, expected);
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, Dates, Gas1Factor, Gas1Point, Gas1Point_l)"
                           " VALUES (1, ?, ?, '2023-05-07 14:03:09', ?, 1, 2)"),
            {logtype::Code(LogType::SnapLog), kModel, factor});
    QCOMPARE(reloaded(1).GasListInfo(0, GasChannelInfo::Factor).toFloat(), expected);
}

void tst_SnapShots::reloadKeepsTemperatureStatistics()
{
    store(snapHeader());
    clsSnapShot record;
    // Set before the reload. The database supplies the name of the temperature channel but not
    // these two statistics, so the earlier values remain instead of being reset.
    record.setGasListInfo(4, GasChannelInfo::Avr, 12);
    record.setGasListInfo(4, GasChannelInfo::MaxDate, kTestDate);
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Name).toString(), QStringLiteral("Temperature"));
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::Avr).toFloat(), 12.0f);
    QCOMPARE(record.GasListInfo(4, GasChannelInfo::MaxDate).toDateTime(), kTestDate);
}

void tst_SnapShots::reloadWithoutDatabase()
{
    QVERIFY(QFile::remove(Globals::DatabasePath));
    // Unlike Update, a reload without a database does not throw; the record keeps its start values
    // and no file is created.
    const clsSnapShot record = reloaded(1);
    QCOMPARE(record.SnapCount(), 0);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), logfields::EmptyDate());
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
}

void tst_SnapShots::reloadGrowsPastTheTable()
{
    // More than the 273 rows a record accepts from outside, so the reload has to make room beyond
    // them.
    constexpr int kRows = 400;
    // There is no power-off, so a span ends at the reloaded log. For that reason the last log is
    // the one reloaded below; an earlier one would give fewer rows.
    powerEvent(at(-1), true);
    {
        dao::Database db(Globals::DatabasePath);
        // One transaction for the 800 inserts, committed before the reload reads them.
        dao::Transaction transaction(db);
        for (int i = 0; i < kRows; ++i) {
            db.execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, SerialNo, Dates, LunchBreak)"
                                      " VALUES (?, ?, ?, ?, ?, 1)"),
                       {i + 1, logtype::Code(LogType::SnapLog), kModel, kSerial, at(i)});
            db.execute(
                QStringLiteral("INSERT INTO SnapShot (SeqNo, RelNo, SerialNo, Dates, UserID, StationID, Gas1Name,"
                               " Gas1val) VALUES (?, ?, ?, ?, 'U', 'S', 'CH4', ?)"),
                {i + 1, i + 1, kSerial, at(i), i});
        }
        transaction.commit();
    }
    clsSnapShot record = reloaded(kRows);
    QCOMPARE(record.SnapCount(), kRows);
    QCOMPARE(record.GasValue(0, kRows - 1), float(kRows - 1));
    QCOMPARE(record.LunchBreak(kRows - 1), qint16(1));
    record.ClearDatas();
    QCOMPARE(record.SnapCount(), 0);
    // Clearing must also reach the rows added past the usual size, up to the old count of 400.
    QCOMPARE(record.GasValue(0, kRows - 1), -101.0f);
}

QTEST_GUILESS_MAIN(tst_SnapShots)
#include "tst_snapshots.moc"
