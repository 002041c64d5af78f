// Alarm events: the block header and items of the dump image, the walk of the region with its
// debug-mode announcements, the store under one log per identity, the reload of a stored log and
// the line form.

#include "EventTestSupport.h"
#include "core/StatusCode.h"
#include "core/modGasCommon.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/oledate.h"
#include "records/clsAlarmEvents.h"
#include "support/EventImageBuilder.h"

#include <QDir>
#include <QTest>

#include <optional>

using namespace eventtest;
using namespace recordtest;
using namespace logfields;
using eventimage::Item;

namespace {

// The date each laid-out header carries. Several expected texts derive from it: day, hour, minute
// and second 07 14 05 09 give the "07140509" in log names, and month and year give the folder
// "03/24". Changing it means changing those literals too.
const QDateTime kLogDate = at(2024, 3, 7, 14, 5, 9);
// Start of the alarm region in the image. The walk's keys are decimal offsets built on it: the
// block at kFirst is "327680 L" and the one at kFirst + 0x300 is "328448 L".
constexpr qint32 kFirst = eventimage::kAlarmRegion;
// A threshold of FF FF means no value and reads back as -101, which is also what an unused channel
// shows.
constexpr quint16 kBlank = 0xFFFF;

// Builds on gasChannel but fixes the thresholds, so that the expected rows can name them: WARNING
// 25 and ALARM 50 at point 0, while the blank STEL and TWA keep the -101 of defaultChannelColumns.
TrendChannelBlock channel(quint8 code, const QByteArray &name, quint16 full, quint8 point, quint8 unit)
{
    TrendChannelBlock block = gasChannel(code, name, full, point, unit);
    block.desit = 1;
    block.warning = 25;
    block.alarm = 50;
    block.stel = kBlank;
    block.twa = kBlank;
    return block;
}

// User U1, station ST1, serial A1234; channel 0 "CO" 0-500 ppm.
TrendLogHeader eventHeader(const QByteArray &serialNo = "A1234")
{
    TrendLogHeader header;
    header.logNo = 7;
    header.userID = "U1";
    header.stationID = "ST1";
    header.serialNo = serialNo;
    header.interval = 30;
    // The code, not the place in the list, settles the slot: 0x02 goes to slot 0, 0x03 and 0x43 to
    // slot 1, and 0x06 to slot 4 even when it is the only channel.
    header.channels = {channel(0x02, "CO", 500, 0, 2)};
    header.dates = kLogDate;
    header.lunchBreak = 1;
    header.ah1 = 2;
    return header;
}

// Lays the block at offset 0 and cuts the image to one block, so a position that starts at 0 is an
// offset within the block and reading cannot run on into following bytes.
QByteArray blockOf(const TrendLogHeader &header, const QList<Item> &items = {})
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, 0, header, items);
    return builder.bytes().left(eventimage::kBlockSize);
}

// The instrument is static because records are handed its address; it outlives every record of the
// run. The ROM number 4321 is what the head row must show in ROMNUM.
clsInstrument &connectedInstrument()
{
    static clsInstrument instrument;
    instrument.setRomNumber(4321);
    return instrument;
}

// A record read from a block, ready to store.
void readBlock(clsAlarmEvent &record, const TrendLogHeader &header, const QList<Item> &items)
{
    // A failed QVERIFY leaves only this helper, not the test that called it: the test is marked as
    // failed but goes on with a record that has no model name and no instrument.
    QVERIFY(ReadEventBlock(record, blockOf(header, items), true));
    record.setModelName(QStringLiteral("KV-Dorin"));
    record.setInstrument(&connectedInstrument());
}

// The columns of a channel that holds nothing, for gas numbers counted from 1, so channel slot 0
// is GAS1. Numbers are -101, texts a single blank, flags 0 and dates the start of 1900. A test
// inserts these first and then lays the columns of its own channel over them.
Row defaultChannelColumns(int gas)
{
    const QString p = QStringLiteral("GAS%1").arg(gas);
    Row row;
    for (const char *field :
         {"FULL", "DESIT", "MAX", "AVR", "MIN", "WARNING", "ALARM", "STEL", "TWA", "RATIO", "POINT"})
        row.insert(p + QLatin1String(field), QStringLiteral("-101"));
    row.insert(p + QStringLiteral("NAME"), QStringLiteral(" "));
    row.insert(p + QStringLiteral("UNIT"), QStringLiteral(" "));
    row.insert(p + QStringLiteral("ENABLE"), QStringLiteral("0"));
    row.insert(p + QStringLiteral("LOFLAG"), QStringLiteral("0"));
    row.insert(p + QStringLiteral("MAXDATE"), QStringLiteral("1900-01-01 00:00:00"));
    row.insert(p + QStringLiteral("MINDATE"), QStringLiteral("1900-01-01 00:00:00"));
    return row;
}

} // namespace

// Each test works through the fixture for its image path and database and compares stored tables
// as rows of text. Tests share no records; the static instrument is the one object of this file
// that they have in common.
class TestAlarmEvents : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // ------------------------------------------------ block header and items
    void headerWithTwoChannels();
    void headerWithRangeLimits();
    // Qt Test pairs a slot with the _data slot of the same name and runs it once per row, with
    // init and cleanup around each row.
    void channelValues_data();
    void channelValues();
    void refusedHeaders_data();
    void refusedHeaders();
    void setData_data();
    void setData();
    void setDataPastTheBlock();
    void accessorBounds();

    // ------------------------------------------------ walk
    void walkOfBlankRegion();
    void walkKeysAndPositions();
    void walkReadsItemsToTheEndMark();
    void blockWithoutEndMarkEndsAtItsEnd();
    void refusedHeaderGivesNoEvents();
    void imageThatCannotBeRead_data();
    void imageThatCannotBeRead();
    void secondWalkAppends();
    void announcementsInDebugMode();
    void noAnnouncementOutsideDebugMode();
    void identityHelpers();
    void clearEmptiesCollectionAndIdentities();

    // ------------------------------------------------ store
    void firstStoreGivesHeadAndEventRows();
    void sameIdentityMeetsUnderOneLog();
    void otherModelOrStationGetsOwnLog();
    void storingTwiceAddsNothing();
    void recordWithoutEventsWritesNothing();
    void gasNames();
    void identitiesStoredAsTheyAre();
    void failedStoreStoresNothing_data();
    void failedStoreStoresNothing();
    void reimportOfAnImage();

    // ------------------------------------------------ reload
    void reloadWithoutDatabaseOrRow();
    void reloadOfNullColumns();
    void reloadOfStoredLog();
    void factorRescale_data();
    void factorRescale();

    // ------------------------------------------------ line form
    void shortLinesRefused();
    void recordNumberKeys();
    void unlistedCodesAccepted();
    void eventLines();
    void serialLine();
    void gasLine();
    void dateLine();
    void dateLineAnnouncesInDebugMode();

private:
    // An optional, so that the fixture can be built and destroyed around each test instead of
    // living as long as the test object.
    std::optional<RecordsFixture> m_fixture;
};

// A new fixture for each test and each data row. Tests rely on this when they expect SEQNO to
// start at 1 or reload log number 1.
void TestAlarmEvents::init()
{
    m_fixture.emplace();
}

// Qt Test calls this after a failed test as well, so the old fixture is gone before the next one
// is built.
void TestAlarmEvents::cleanup()
{
    m_fixture.reset();
}

// ---------------------------------------------------------------- block header and items

void TestAlarmEvents::headerWithTwoChannels()
{
    TrendLogHeader header = eventHeader();
    // The second channel has point 1, so its raw full scale of 250 must read as 25.0, while the
    // first has point 0 and keeps 500.
    header.channels = {channel(0x02, "CO", 500, 0, 2), channel(0x43, "O2", 250, 1, 0)};
    // With this end code no range limits are taken over and LEL_hi stays 0; headerWithRangeLimits
    // uses 0x48 and gets all six.
    header.endCode = 0x09;
    clsAlarmEvent record;
    qint32 position = 0;
    QVERIFY(record.SetHeader(blockOf(header), position));

    // SetHeader moves the position past the date, so a caller can go on from there with SetData.
    QCOMPARE(position, eventimage::gasEventDateOffset(header) + 8);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 7);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("U1"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationID).toString(), QStringLiteral("ST1"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QStringLiteral("A1234"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Interval).toInt(), 30);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Sampling).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kLogDate);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 2);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_hi).toInt(), 0);
    // The name is "al", then day, hour, minute and second, then the serial number: 07 14 05 09 and
    // A1234. This is the record's own name; the head row in the database gets the fixed text
    // "Alarm Events".
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("al07140509_A1234"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("03/24"));
    // An event log writes no trend file: it makes no month folder.
    QVERIFY(!QDir(Globals::DataFolder).exists(QStringLiteral("24/03")));

    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CO"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Unit).toString(), QStringLiteral("ppm"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Full).toFloat(), 500.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Warning).toFloat(), 25.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Stel).toFloat(), -101.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Name).toString(), QStringLiteral("O2"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Full).toFloat(), 25.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Enable).toBool(), true);
    // A slot without a channel is switched off and its numbers read -101, but its name is an empty
    // text, not a placeholder.
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Enable).toBool(), false);
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Full).toFloat(), -101.0f);
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Name).toString(), QString());
}

void TestAlarmEvents::headerWithRangeLimits()
{
    TrendLogHeader header = eventHeader();
    header.endCode = 0x48;
    // The order is LEL low and high, ppm low and high, vol low and high. DD DD means blank and
    // gives -121, but FF FF is an ordinary value here, 65535, unlike in a channel threshold, where
    // it gives -101.
    header.ranges = {0xDDDD, 0xFFFF, 1, 2, 3, 4};
    clsAlarmEvent record;
    qint32 position = 0;
    QVERIFY(record.SetHeader(blockOf(header), position));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), -121);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_hi).toInt(), 65535);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::vol_hi).toInt(), 4);
    // The date must still read correctly with the limits in the header; a wrong length for them
    // would shift every field that follows.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kLogDate);
    QCOMPARE(position, eventimage::gasEventDateOffset(header) + 8);
}

// Raw words go through two steps: special marks and expansion first, then division by ten to the
// power of point. The rows set each step apart.
void TestAlarmEvents::channelValues_data()
{
    QTest::addColumn<quint8>("unit");
    QTest::addColumn<quint8>("point");
    QTest::addColumn<quint16>("full");
    QTest::addColumn<quint16>("warning");
    QTest::addColumn<quint16>("ratio");
    QTest::addColumn<float>("expectedFull");
    QTest::addColumn<float>("expectedWarning");
    QTest::addColumn<float>("expectedRatio");

    // With point 1 each raw value is divided by 10: 1000 gives 100.0, 100 gives 10.0 and 0x0032,
    // which is 50, gives 5.0.
    QTest::newRow("ratio of a %LEL channel")
        << quint8(1) << quint8(1) << quint16(1000) << quint16(100) << quint16(0x0032) << 100.0f << 10.0f << 5.0f;
    // Only the unit differs from the row above, and the ratio turns to -121 whatever its bytes
    // hold.
    QTest::newRow("ratio of a ppm channel is blank")
        << quint8(2) << quint8(1) << quint16(1000) << quint16(100) << quint16(0x0032) << 100.0f << 10.0f << -121.0f;
    // Words above 0xD000 count in hundreds from 50000: 0xFFFF - 0xD000 is 12287, which gives 50000
    // + 1228700 = 1278700, and point 1 makes it 127870.0. So FF FF is no blank mark for a ratio.
    QTest::newRow("ratio FF FF is expanded")
        << quint8(1) << quint8(1) << quint16(1000) << quint16(100) << quint16(0xFFFF) << 100.0f << 10.0f << 127870.0f;
    // The mark has to be recognised before the expansion. 0xDDDD lies above 0xD000 and would
    // otherwise give 404900.
    QTest::newRow("ratio DD DD is blank")
        << quint8(1) << quint8(0) << quint16(1000) << quint16(100) << quint16(0xDDDD) << 1000.0f << 100.0f << -121.0f;
    // The first expanded word: 50000 + 1 * 100 = 50100. The threshold FE FE is a mark of its own,
    // -118, distinct from the -101 of FF FF and the -121 of DD DD.
    QTest::newRow("full scale 0xD001 expanded")
        << quint8(2) << quint8(0) << quint16(0xD001) << quint16(0xFEFE) << quint16(0) << 50100.0f << -118.0f << -121.0f;
    // The boundary itself is not expanded: 0xD000 stays 53248, which is larger than the 50100 of
    // the next word up.
    QTest::newRow("full scale 0xD000 as it stands")
        << quint8(2) << quint8(0) << quint16(0xD000) << quint16(0xFFFF) << quint16(0) << 53248.0f << -101.0f << -121.0f;
    // A mark is not scaled: with point 2 the full scale of 100 becomes 1.0, but the threshold
    // stays -121 and does not become -1.21.
    QTest::newRow("threshold DD DD") << quint8(2) << quint8(2) << quint16(100) << quint16(0xDDDD) << quint16(0) << 1.0f
                                     << -121.0f << -121.0f;
}

void TestAlarmEvents::channelValues()
{
    QFETCH(quint8, unit);
    QFETCH(quint8, point);
    QFETCH(quint16, full);
    QFETCH(quint16, warning);
    QFETCH(quint16, ratio);
    TrendLogHeader header = eventHeader();
    TrendChannelBlock &block = header.channels[0];
    block.unit = unit;
    block.point = point;
    block.full = full;
    block.warning = warning;
    block.ratio = ratio;
    clsAlarmEvent record;
    qint32 position = 0;
    QVERIFY(record.SetHeader(blockOf(header), position));
    QTEST(record.GasListInfo(0, GasChannelInfo::Full).toFloat(), "expectedFull");
    QTEST(record.GasListInfo(0, GasChannelInfo::Warning).toFloat(), "expectedWarning");
    QTEST(record.GasListInfo(0, GasChannelInfo::Ratio).toFloat(), "expectedRatio");
}

// A position of -1 means that the row does not check it, and an empty expected serial means that
// only the start of the text is checked.
void TestAlarmEvents::refusedHeaders_data()
{
    QTest::addColumn<QByteArray>("serialNo");
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint32>("position");
    QTest::addColumn<QString>("expectedSerialNo");

    // Zero bytes count as an empty serial, not as a bad one: the header is accepted and the serial
    // becomes twenty dashes, the same text a missing serial gets elsewhere.
    QTest::newRow("serial of zero bytes")
        << QByteArray(20, '\0') << QByteArray("\x02") << true << -1 << QString(20, QLatin1Char('-'));
    // A refusal over the serial leaves the caller's position at 0, although the log number and
    // user are already in the record.
    QTest::newRow("serial with 0xFF") << QByteArray("A1\xFF") << QByteArray("\x02") << false << 0
                                      << QString(); // checked below: the text read
    // Code 0x07 comes after 0x06, the last slot a record has. The refusal comes after the first
    // channel was taken, so the position has moved on to 88 and slot 0 is filled.
    QTest::newRow("sixth channel slot") << QByteArray("A1234") << QByteArray("\x02\x07") << false << 60 + 28
                                        << QStringLiteral("A1234");
}

void TestAlarmEvents::refusedHeaders()
{
    QFETCH(QByteArray, serialNo);
    QFETCH(QByteArray, codes);
    QFETCH(qint32, position);
    QFETCH(QString, expectedSerialNo);
    TrendLogHeader header = eventHeader(serialNo);
    header.channels.clear();
    for (const char code : codes)
        header.channels << channel(quint8(code), "CO", 500, 0, 2);
    clsAlarmEvent record;
    // This local hides the at() date helper for the rest of the function.
    qint32 at = 0;
    QTEST(record.SetHeader(blockOf(header), at), "accepted");
    if (position >= 0)
        QCOMPARE(at, position);
    // A refused header is not rolled back: what was read before the refusal stays in the record,
    // so the result of SetHeader has to be checked before the record is used.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 7);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("U1"));
    if (!expectedSerialNo.isEmpty())
        QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), expectedSerialNo);
    else
        QVERIFY(record.GasBaseInfo(LogBaseInfo::SerialNo).toString().startsWith(QStringLiteral("A1")));
    if (codes.size() == 2)
        QCOMPARE(record.GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CO"));
}

// An item is two bytes. The first is 0x70 plus the gas number, with 0x7F for the body, and the
// second is the event number, which is turned into a negative code.
void TestAlarmEvents::setData_data()
{
    QTest::addColumn<quint8>("first");
    QTest::addColumn<quint8>("second");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<qint16>("gasNo");
    QTest::addColumn<qint16>("code");

    // Event number 4 gives -106, 2 gives -104 and 0 gives -102. The body keeps its low half-byte,
    // 15, as its gas number, although no channel has that number.
    QTest::newRow("body") << quint8(0x7F) << quint8(4) << true << qint16(15) << qint16(-106);
    QTest::newRow("gas 0") << quint8(0x70) << quint8(0) << true << qint16(0) << qint16(-102);
    QTest::newRow("gas 4") << quint8(0x74) << quint8(2) << true << qint16(4) << qint16(-104);
    // An unknown event number does not drop the item: it is kept with the code -101. An unknown
    // gas number does drop it, as the next rows show.
    QTest::newRow("unknown event number") << quint8(0x71) << quint8(200) << true << qint16(1) << qint16(-101);
    // In skipped rows the last two columns only fill the table; the test does not compare them.
    QTest::newRow("gas 5 is skipped") << quint8(0x75) << quint8(1) << false << qint16(0) << qint16(0);
    QTest::newRow("below the gases is skipped") << quint8(0x10) << quint8(1) << false << qint16(0) << qint16(0);
    // SetData gives the end mark the same answer as any skipped item, so a false result alone does
    // not tell a reading loop that the items are over.
    QTest::newRow("end mark is skipped") << quint8(0xFF) << quint8(0xFF) << false << qint16(0) << qint16(0);
}

void TestAlarmEvents::setData()
{
    QFETCH(quint8, first);
    QFETCH(quint8, second);
    QFETCH(bool, taken);
    clsAlarmEvent record;
    // An item has no time of its own; each event takes the date of the record, so the date has to
    // be set before SetData is called.
    record.setGasBaseInfo(LogBaseInfo::Dates, kLogDate);
    const QByteArray block = QByteArray(1, char(first)) + QByteArray(1, char(second));
    qint32 position = 0;
    QCOMPARE(record.SetData(block, position), taken);
    // Skipped items move the position by two as well; a loop over the items would otherwise stay
    // on the same item for ever.
    QCOMPARE(position, 2);
    QCOMPARE(record.DataCount(), taken ? 1 : 0);
    if (taken) {
        QTEST(record.GasNo(0), "gasNo");
        QTEST(record.Events(0), "code");
        QCOMPARE(record.Dates(0), kLogDate);
    }
}

void TestAlarmEvents::setDataPastTheBlock()
{
    clsAlarmEvent record;
    // One byte is left at position 1, half an item. SetData has to notice this before it changes
    // anything: the position and the count must be as they were.
    qint32 position = 1;
    QVERIFY_THROWS_EXCEPTION(Failure, record.SetData(QByteArray("\x70\x70"), position));
    QCOMPARE(position, 1);
    QCOMPARE(record.DataCount(), 0);
}

void TestAlarmEvents::accessorBounds()
{
    clsAlarmEvent record;
    // Index 1023 is the last one an event can have. The write to 1024 is dropped without an error.
    record.setDates(1023, kLogDate);
    record.setDates(1024, kLogDate);
    QCOMPARE(record.Dates(1023), kLogDate);
    // Taken after the writes: reading outside the range gives the current time, so the result has
    // to be later than this and cannot be the kLogDate just written.
    const QDateTime before = logstore::WallClockNow();
    QVERIFY(record.Dates(1024) >= before);
    QVERIFY(record.Dates(-1) >= before);
    record.setGasNo(-1, 3);
    // Outside the range the gas number reads 0, which is also the number of a real gas, so a
    // caller cannot tell the two apart by the value.
    QCOMPARE(record.GasNo(-1), qint16(0));

    TrendLogHeader header = eventHeader();
    header.channels = {channel(0x06, "H2S", 100, 0, 2)}; // slot 4
    qint32 position = 0;
    QVERIFY(record.SetHeader(blockOf(header), position));
    QCOMPARE(record.ChannelSlot(4).Name, QStringLiteral("H2S"));
    // GasListInfo covers slots 0 to 3 only. Slot 4 can hold a channel but has to be read through
    // ChannelSlot, and the same goes for the Third value, which GasListInfo gives as null.
    QVERIFY(!record.GasListInfo(4, GasChannelInfo::Name).isValid());
    QVERIFY(isNull(record.GasListInfo(0, GasChannelInfo::Third)));
    record.setGasBaseInfo(LogBaseInfo::UserID, QStringLiteral("   "));
    // A text of blanks counts as empty. The user gets sixteen dashes, while an empty serial gets
    // twenty.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, QLatin1Char('-')));
}

// ---------------------------------------------------------------- walk

void TestAlarmEvents::walkOfBlankRegion()
{
    clsAlarmEvents events;
    // A region without any block is a successful read with no records, so an empty collection by
    // itself is no sign of failure; ImageStatus tells the cases apart.
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(DumpImageBuilder())));
    QCOMPARE(events.Count(), 0);
    QCOMPARE(events.ImageStatus(), DumpImage::Status::Loaded);
}

void TestAlarmEvents::walkKeysAndPositions()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}});
    // Leaves the blocks at 0x100 and 0x200 blank. The walk has to step over them instead of
    // stopping, and it makes no record for them, which is why "327936 L" is not found.
    eventimage::layGasEventBlock(builder, kFirst + 0x300, eventHeader(), {{0x70, 2}});
    clsAlarmEvents events;
    events.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(builder)));
    QCOMPARE(events.Count(), 2);
    // A record can be reached by its place, counted from 1, or by its key, the block's offset in
    // decimal followed by " L". Unknown places and keys give a null pointer.
    QCOMPARE(events.Item(1), events.Item(QStringLiteral("327680 L")));
    QCOMPARE(events.Item(2), events.Item(QStringLiteral("328448 L")));
    QCOMPARE(events.Item(1)->Key(), QStringLiteral("327680 L"));
    QCOMPARE(events.Item(2)->ModelName(), QStringLiteral("KV-Dorin"));
    QVERIFY(!events.Item(3));
    QVERIFY(!events.Item(QStringLiteral("327936 L")));
}

void TestAlarmEvents::walkReadsItemsToTheEndMark()
{
    DumpImageBuilder builder;
    // Gas 9 is neither a channel nor the body. Its item takes no index, so the item of gas 1
    // behind it becomes event 2 and not 3.
    eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}, {0x7F, 64}, {0x79, 1}, {0x71, 2}});
    clsAlarmEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(builder)));
    const clsAlarmEvent *record = events.Item(1);
    QCOMPARE(record->DataCount(), 3); // the item of gas 9 is skipped
    QCOMPARE(record->GasNo(0), qint16(0));
    QCOMPARE(record->GasNo(1), qint16(15));
    QCOMPARE(record->Events(1), qint16(-108));
    QCOMPARE(record->GasNo(2), qint16(1));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(record->Dates(i), kLogDate);
}

void TestAlarmEvents::blockWithoutEndMarkEndsAtItsEnd()
{
    DumpImageBuilder builder;
    // Filled leaves no end mark, and the filling reads as items of the body. The returned offset
    // counts from the start of the block, so the rest of the block divided by two is the number of
    // items that fit.
    const qint32 firstItem =
        eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}}, eventimage::ItemEnd::Filled);
    eventimage::layGasEventBlock(builder, kFirst + 0x100, eventHeader("B99"), {{0x72, 2}});
    clsAlarmEvents events;
    // The result is false because the first block has no end mark, yet both records are kept. The
    // second block holding a single event shows that reading stopped at the border and did not run
    // on.
    QVERIFY(!events.ReadBinaryLog(m_fixture->saveImage(builder)));
    QCOMPARE(events.Count(), 2);
    QCOMPARE(events.Item(1)->DataCount(), (eventimage::kBlockSize - firstItem) / 2);
    QCOMPARE(events.Item(1)->GasNo(1), qint16(15));
    QCOMPARE(events.Item(2)->DataCount(), 1);
    QCOMPARE(events.Item(2)->GasNo(0), qint16(2));
}

void TestAlarmEvents::refusedHeaderGivesNoEvents()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, eventHeader("BAD\xFF"), {{0x70, 1}});
    eventimage::layGasEventBlock(builder, kFirst + 0x100, eventHeader(), {{0x70, 1}});
    clsAlarmEvents events;
    // One bad block makes the result false but does not end the walk: its record stays in the
    // collection without events, and the good block behind it is read as usual.
    QVERIFY(!events.ReadBinaryLog(m_fixture->saveImage(builder)));
    QCOMPARE(events.Count(), 2);
    QCOMPARE(events.Item(1)->DataCount(), 0);
    QCOMPARE(events.Item(2)->DataCount(), 1);
}

void TestAlarmEvents::imageThatCannotBeRead_data()
{
    QTest::addColumn<qint32>("length");
    QTest::addColumn<DumpImage::Status>("status");
    // Length -1 means that no file is written at all, whereas 0 writes an empty one. The two have
    // to give different statuses.
    QTest::newRow("missing") << -1 << DumpImage::Status::Missing;
    // The first block, with its item, lies wholly inside this cut image. It must still give no
    // record, so the size is judged before any block is taken.
    QTest::newRow("short of the region") << kFirst + 0x200 << DumpImage::Status::WrongSize;
    QTest::newRow("empty") << 0 << DumpImage::Status::WrongSize;
}

void TestAlarmEvents::imageThatCannotBeRead()
{
    QFETCH(qint32, length);
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}});
    if (length >= 0)
        QVERIFY(builder.save(m_fixture->imagePath(), length));
    clsAlarmEvents events;
    QVERIFY(!events.ReadBinaryLog(m_fixture->imagePath()));
    QCOMPARE(events.Count(), 0);
    QTEST(events.ImageStatus(), "status");
}

void TestAlarmEvents::secondWalkAppends()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}, {0x71, 1}});
    const QString path = m_fixture->saveImage(builder);
    clsAlarmEvents events;
    QVERIFY(events.ReadBinaryLog(path));
    // The second walk finds the record under its key and adds the items to it again: still one
    // record, but 2 + 2 events. A caller that wants a fresh read has to empty the collection or
    // use a new one.
    QVERIFY(events.ReadBinaryLog(path));
    QCOMPARE(events.Count(), 1);
    QCOMPARE(events.Item(1)->DataCount(), 4);
    QCOMPARE(events.Item(1)->GasNo(3), qint16(1));
}

void TestAlarmEvents::announcementsInDebugMode()
{
    Globals::DebugMode = true;
    DumpImageBuilder builder;
    // All three blocks carry the same serial, station and user, so only one identity may be
    // remembered.
    for (int i = 0; i < 3; ++i)
        eventimage::layGasEventBlock(builder, kFirst + i * 0x100, eventHeader(), {{0x70, 1}});
    const QString path = m_fixture->saveImage(builder);
    clsAlarmEvents events;
    QVERIFY(events.ReadBinaryLog(path));
    QCOMPARE(events.MessageString(), QStringLiteral("New Data! Name - Alarm Events"));
    // The list holds the identity without the padding at its end; identityHelpers shows that
    // MakeLogIdentity leaves it on.
    QCOMPARE(events.NotifiedIdentityList(), QStringList{QStringLiteral("A1234       ST1       U1")});
    // Emptied so that the second walk can show its silence: the identity is already remembered and
    // nothing is announced again.
    events.setMessageString(QString());
    QVERIFY(events.ReadBinaryLog(path));
    QCOMPARE(events.MessageString(), QString());
}

void TestAlarmEvents::noAnnouncementOutsideDebugMode()
{
    // Debug mode is not touched here; the test needs it to be off when it starts. Outside debug
    // mode identities are not even remembered.
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}});
    clsAlarmEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(builder)));
    QCOMPARE(events.MessageString(), QString());
    QVERIFY(events.NotifiedIdentityList().isEmpty());
}

void TestAlarmEvents::identityHelpers()
{
    QCOMPARE(eventlog::MakeLogIdentity(QStringLiteral("A1234"), QStringLiteral("ST1"), QStringLiteral("U1")),
             QStringLiteral("A1234       ST1       U1        "));
    QCOMPARE(eventlog::MakeLogIdentity(QString(), QStringLiteral("ST1"), QStringLiteral("U1")).size(), 31);
    QCOMPARE(eventlog::PrintableText(QStringLiteral("\tA\rB\nC")), QStringLiteral("ABC"));
    // U+00E9 and DEL are removed while U+65E5 stays, so the rule is not simply to keep ASCII.
    QCOMPARE(eventlog::PrintableText(QStringLiteral("x\u00E9\u007F\u65E5y")), QStringLiteral("x\u65E5y"));

    eventlog::NotifiedIdentities identities;
    QVERIFY(!identities.contains(QStringLiteral("A")));
    // The list takes 100 identities. One more is dropped silently and the earlier ones stay; a
    // lookup ignores blanks around the text.
    for (int i = 0; i < 100; ++i)
        identities.remember(QString::number(i));
    identities.remember(QStringLiteral("one too many"));
    QVERIFY(identities.contains(QStringLiteral("  99 ")));
    QVERIFY(!identities.contains(QStringLiteral("one too many")));
}

void TestAlarmEvents::clearEmptiesCollectionAndIdentities()
{
    Globals::DebugMode = true;
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}});
    clsAlarmEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(builder)));
    // Clear has to drop the identities along with the records, or a later read into the same
    // collection would treat its logs as already announced.
    events.Clear();
    QCOMPARE(events.Count(), 0);
    QVERIFY(events.NotifiedIdentityList().isEmpty());
}

// ---------------------------------------------------------------- store

void TestAlarmEvents::firstStoreGivesHeadAndEventRows()
{
    TrendLogHeader header = eventHeader();
    header.endCode = 0x48;
    header.ranges = {0, 100, 0, 1000, 0, 0xDDDD};
    header.channels[0].ratio = 0x0032;
    header.channels[0].third = 0x0010;
    clsAlarmEvent record;
    readBlock(record, header, {{0x70, 2}, {0x7F, 64}});
    // The head's DATES is the time of the store and not the date of the log, so it can only be
    // checked against two readings of the clock. takeDateBetween also takes the column out of the
    // row, as the expected row has none.
    const QDateTime before = logstore::WallClockNow();
    record.Update();
    const QDateTime after = logstore::WallClockNow();

    QList<Row> heads = rowsOf(QStringLiteral("Log_Head"));
    QCOMPARE(heads.size(), 1);
    QVERIFY(takeDateBetween(heads[0], QStringLiteral("DATES"), before, after));
    // NAMES and FOLDERID are fixed texts in the head, not the name and folder that SetHeader puts
    // into the record. ROMNUM comes from the instrument and MODEL from the record's model name.
    Row expected{{"SEQNO", "1"},        {"NAMES", "Alarm Events"}, {"LOGNO", "7"},        {"USERID", "U1"},
                 {"STATIONID", "ST1"},  {"SERIALNO", "A1234"},     {"TYPES", "5"},        {"ROMNUM", "4321"},
                 {"INTERVAL", "30"},    {"SAMPLING", "0"},         {"FOLDERID", "-----"}, {"DCOUNT", "0"},
                 {"LUNCHBREAK", "1"},   {"LEL_LO", "0"},           {"LEL_HI", "100"},     {"PPM_LO", "0"},
                 {"PPM_HI", "1000"},    {"VOL_LO", "0"},           {"VOL_HI", "-121"},    {"AH1", "2"},
                 {"MODEL", "KV-Dorin"}, {"GAS5ENABLE", "0"},       {"GAS6ENABLE", "0"}};
    // Defaults for all four gases go in first; the columns of gas 1 then replace their
    // counterparts, so the two inserts must keep this order.
    for (int gas = 1; gas <= 4; ++gas)
        expected.insert(defaultChannelColumns(gas));
    // The ratio was laid as 0x0032 but the unit is ppm, so -121 is stored. The third value,
    // 0x0010, has no column here because this kind of log does not store it.
    const Row gas1{{"GAS1NAME", "CO"},    {"GAS1FULL", "500"}, {"GAS1DESIT", "1"},
                   {"GAS1ENABLE", "1"},   {"GAS1POINT", "0"},  {"GAS1UNIT", "ppm"},
                   {"GAS1WARNING", "25"}, {"GAS1ALARM", "50"}, {"GAS1RATIO", "-121"}};
    expected.insert(gas1);
    QCOMPARE(heads[0], expected);

    const QList<Row> events = rowsOf(QStringLiteral("Alarm_Event"));
    // SEQNO numbers the events and RELNO points to the SEQNO of their head. GASNAME is put
    // together from name, full scale and unit; the body has no channel and gets a fixed text.
    // DATES is the date of the header, unlike in the head row.
    const QList<Row> expectedEvents{
        {{"SEQNO", "1"},
         {"RELNO", "1"},
         {"GASNO", "0"},
         {"GASNAME", "CO(500ppm)"},
         {"ALARM_TYPE", "-104"},
         {"DATES", stored(kLogDate)}},
        {{"SEQNO", "2"},
         {"RELNO", "1"},
         {"GASNO", "15"},
         {"GASNAME", "Body"},
         {"ALARM_TYPE", "-108"},
         {"DATES", stored(kLogDate)}},
    };
    QCOMPARE(events, expectedEvents);
}

void TestAlarmEvents::sameIdentityMeetsUnderOneLog()
{
    clsAlarmEvent first;
    readBlock(first, eventHeader(), {{0x70, 2}});
    first.Update();
    TrendLogHeader later = eventHeader();
    // The date is not part of the identity, so the second record joins the first log. It is part
    // of an event, though: gas 0 with code 2 one minute later is a new event, which makes 1 + 2 =
    // 3 rows.
    later.dates = kLogDate.addSecs(60);
    clsAlarmEvent second;
    readBlock(second, later, {{0x70, 2}, {0x71, 3}});
    second.Update();

    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 1);
    const QList<Row> events = rowsOf(QStringLiteral("Alarm_Event"));
    QCOMPARE(events.size(), 3);
    QCOMPARE(events[2].value(QStringLiteral("SEQNO")), QStringLiteral("3"));
    QCOMPARE(events[2].value(QStringLiteral("RELNO")), QStringLiteral("1"));
    QCOMPARE(events[2].value(QStringLiteral("DATES")), stored(later.dates));
    // Update does not write the number of the log back into the record.
    QCOMPARE(first.SeqNo(), 0);
}

void TestAlarmEvents::otherModelOrStationGetsOwnLog()
{
    clsAlarmEvent first;
    readBlock(first, eventHeader(), {{0x70, 2}});
    first.Update();
    clsAlarmEvent otherModel;
    readBlock(otherModel, eventHeader(), {{0x70, 2}});
    // Set after readBlock, which gives every record the same model name; the header is identical,
    // so the model alone makes the difference.
    otherModel.setModelName(QStringLiteral("KV-Other"));
    otherModel.Update();
    TrendLogHeader otherStationHeader = eventHeader();
    otherStationHeader.stationID = "ST2";
    clsAlarmEvent otherStation;
    readBlock(otherStation, otherStationHeader, {{0x70, 2}});
    otherStation.Update();

    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Types = ?"),
                                   {logtype::Code(LogType::AlarmEvents)}),
             3);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(DISTINCT RelNo) FROM Alarm_Event")), 3);
}

void TestAlarmEvents::storingTwiceAddsNothing()
{
    clsAlarmEvent record;
    // Two of the three items agree in gas, code and date and must end up as one row.
    readBlock(record, eventHeader(), {{0x70, 2}, {0x70, 2}, {0x71, 2}});
    record.Update();
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Alarm_Event")), 2); // the pair is one event
    // Moves the head's date far back, so that a later Update can be seen to renew it. The second
    // Update adds no events but still sets the date to the current time.
    execute(QStringLiteral("UPDATE Log_Head SET Dates = ?"), {at(2001, 1, 1)});
    record.Update();
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Alarm_Event")), 2);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Dates > '2001-01-01'")), 1);
}

void TestAlarmEvents::recordWithoutEventsWritesNothing()
{
    clsAlarmEvent first;
    readBlock(first, eventHeader(), {{0x70, 2}});
    first.Update();
    // The old date acts as a marker: if either of the following stores touched the head, the date
    // would no longer be 2001.
    execute(QStringLiteral("UPDATE Log_Head SET Dates = ?"), {at(2001, 1, 1)});

    clsAlarmEvent empty;
    readBlock(empty, eventHeader(), {});
    empty.Update();
    clsAlarmEvent unknownGas;
    readBlock(unknownGas, eventHeader(), {{0x70, 1}});
    // SetData would have skipped such an item, so the number is changed afterwards. With its only
    // event unusable, the record counts as empty and leaves the head alone, unlike a record whose
    // events are already stored.
    unknownGas.setGasNo(0, 9);
    unknownGas.Update();
    QCOMPARE(rowsOf(QStringLiteral("Log_Head"))[0].value(QStringLiteral("DATES")), stored(at(2001, 1, 1)));
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Alarm_Event")), 1);
}

void TestAlarmEvents::gasNames()
{
    TrendLogHeader header = eventHeader();
    // Gas 0 has a channel without a name, gas 1 an expanded full scale, and gas 2 no channel at
    // all. For gas 1, 0xD001 gives 50100, and point 2 makes it 501.00 with two decimals.
    header.channels = {channel(0x02, "", 500, 0, 2), channel(0x03, "CARBONMONO", 0xD001, 2, 2)};
    clsAlarmEvent record;
    readBlock(record, header, {{0x70, 1}, {0x71, 1}, {0x72, 1}});
    record.Update();
    const QList<Row> events = rowsOf(QStringLiteral("Alarm_Event"));
    QCOMPARE(events[0].value(QStringLiteral("GASNAME")), QStringLiteral("----(---)"));
    QCOMPARE(events[1].value(QStringLiteral("GASNAME")), QStringLiteral("CARBONMONO(501.00ppm)")); // over 20 characters
    QCOMPARE(events[2].value(QStringLiteral("GASNAME")), QStringLiteral("----(---)"));
}

void TestAlarmEvents::identitiesStoredAsTheyAre()
{
    TrendLogHeader header = eventHeader();
    // The apostrophe has to survive both the store and the search for the log. Were it not found
    // again, the second Update would add a second head; the empty station is tested the same way
    // through its dashes.
    header.userID = "O'NEIL";
    header.stationID = "";
    clsAlarmEvent record;
    readBlock(record, header, {{0x70, 2}});
    record.Update();
    record.Update();
    const QList<Row> heads = rowsOf(QStringLiteral("Log_Head"));
    QCOMPARE(heads.size(), 1);
    QCOMPARE(heads[0].value(QStringLiteral("USERID")), QStringLiteral("O'NEIL"));
    QCOMPARE(heads[0].value(QStringLiteral("STATIONID")), QString(16, QLatin1Char('-')));
}

void TestAlarmEvents::failedStoreStoresNothing_data()
{
    QTest::addColumn<bool>("withInstrument");
    QTest::addColumn<bool>("withDatabase");
    QTest::newRow("no instrument") << false << true;
    QTest::newRow("no database file") << true << false;
}

void TestAlarmEvents::failedStoreStoresNothing()
{
    QFETCH(bool, withInstrument);
    QFETCH(bool, withDatabase);
    clsAlarmEvent record;
    readBlock(record, eventHeader(), {{0x70, 2}});
    // readBlock has already set an instrument, so it has to be taken away again here.
    if (!withInstrument)
        record.setInstrument(nullptr);
    if (!withDatabase)
        QVERIFY(QFile::remove(Globals::DatabasePath));
    QVERIFY_THROWS_EXCEPTION(Failure, record.Update());
    QVERIFY(record.Error());
    QCOMPARE(QFile::exists(Globals::DatabasePath), withDatabase); // no file is made
    // Counting needs the database, so it is left out in the row where the file was removed.
    if (withDatabase)
        QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
}

void TestAlarmEvents::reimportOfAnImage()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, eventHeader(), {{0x70, 1}});
    TrendLogHeader later = eventHeader();
    later.dates = kLogDate.addSecs(3600);
    eventimage::layGasEventBlock(builder, kFirst + 0x100, later, {{0x71, 1}, {0x72, 1}});
    const QString path = m_fixture->saveImage(builder);
    const auto import = [&] {
        // A new collection for each import: the second one knows nothing of the first, so only the
        // database can keep the events from being stored again.
        clsAlarmEvents events;
        events.setModelName(QStringLiteral("KV-Dorin"));
        QVERIFY(events.ReadBinaryLog(path));
        // Places in the collection count from 1 up to and including Count.
        for (qint32 i = 1; i <= events.Count(); ++i) {
            events.Item(i)->setInstrument(&connectedInstrument());
            events.Item(i)->Update();
        }
    };
    import();
    const QList<Row> firstEvents = rowsOf(QStringLiteral("Alarm_Event"));
    QCOMPARE(firstEvents.size(), 3);
    execute(QStringLiteral("UPDATE Log_Head SET Dates = ?"), {at(2001, 1, 1)});
    import();
    // Compares whole rows, numbers included, so events that were deleted and stored again under
    // new numbers would be noticed as well.
    QCOMPARE(rowsOf(QStringLiteral("Alarm_Event")), firstEvents);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Dates > '2001-01-01'")), 1);
}

// ---------------------------------------------------------------- reload

void TestAlarmEvents::reloadWithoutDatabaseOrRow()
{
    clsAlarmEvent record;
    // A leftover from an earlier log. A failed ReLoad must still clear it, while the number that
    // was asked for stays in the record.
    record.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("earlier log"));
    record.setSeqNo(1);
    record.setModelName(QStringLiteral("KV-Dorin"));
    // The number and the type fit but the model does not, and ReLoad looks for number and model
    // together.
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types) VALUES (1, 'KV-Other', ?)"),
            {logtype::Code(LogType::AlarmEvents)});
    QVERIFY(!record.ReLoad());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QString());
    QCOMPARE(record.SeqNo(), 1);

    QVERIFY(QFile::remove(Globals::DatabasePath));
    QVERIFY(!record.ReLoad());
    QVERIFY(!QFile::exists(Globals::DatabasePath));
}

void TestAlarmEvents::reloadOfNullColumns()
{
    // The type is PowerEvents on purpose: ReLoad does not look at it. Columns that are not named
    // in the statement, and Gas4Enable, which is set to NULL outright, show what takes the place
    // of a missing value.
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types, UserID, Gas2Name, Gas4Enable, Gas1Third) "
                           "VALUES (3, 'KV-Dorin', ?, '   ', 'NO2', NULL, 16)"),
            {logtype::Code(LogType::PowerEvents)});
    clsAlarmEvent record;
    record.setGasBaseInfo(LogBaseInfo::LEL_hi, 50);
    record.setSeqNo(3);
    record.setModelName(QStringLiteral("KV-Dorin"));
    // A head without a date gets the current time on reload, so the test can only check that it is
    // not earlier than this.
    const QDateTime before = logstore::WallClockNow();
    QVERIFY(record.ReLoad());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Name None"));
    QVERIFY(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime() >= before);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, QLatin1Char('-')));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, QLatin1Char('-')));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("00/00"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_hi).toInt(), 0); // not loaded: cleared
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Name).toString(), QString());
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Name).toString(), QStringLiteral("NO2"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::MaxDate).toDateTime(), NoDataDate());
    // A missing Enable reads as switched on, in contrast to an unused channel read from a block,
    // which is switched off.
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Enable).toBool(), true);
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Point).toInt(), -101);
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::LoFlag).toInt(), -101);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Factor).toFloat(), -101.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Point_l).toInt(), -101);
    // The third value is loaded when the row has it; reloadOfStoredLog gets -101 because the store
    // of an alarm-event log leaves it out.
    QCOMPARE(record.ChannelSlot(0).Third, 16.0f);
    QCOMPARE(record.ChannelSlot(1).Third, -101.0f);
}

void TestAlarmEvents::reloadOfStoredLog()
{
    TrendLogHeader header = eventHeader();
    // The leading blanks must be gone when the log is loaded again; the reload expects plain "U1".
    header.userID = "  U1";
    header.channels[0].third = 0x0010;
    clsAlarmEvent first;
    readBlock(first, header, {{0x70, 2}});
    first.Update();

    clsAlarmEvent record;
    // The store does not hand its number to the record, so the test names it: the first head in a
    // new database is number 1.
    record.setSeqNo(1);
    record.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY(record.ReLoad());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Alarm Events"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("U1"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 2);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("-----"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Full).toFloat(), 500.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Warning).toFloat(), 25.0f);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Unit).toString(), QString()); // not loaded
    QCOMPARE(record.ChannelSlot(0).Third, -101.0f);                              // an alarm-event log does not store it
    // ReLoad fills the head and the channels only; the stored event stays in the database.
    QCOMPARE(record.DataCount(), 0);
}

// The factor is multiplied by ten to the power of Point minus Point_l: 2.5 * 10^(1-2) = 0.25 and 3
// * 10^(2-0) = 300. Equal points leave it as it is.
void TestAlarmEvents::factorRescale_data()
{
    QTest::addColumn<QVariant>("factor");
    QTest::addColumn<QVariant>("point");
    QTest::addColumn<QVariant>("pointLow");
    QTest::addColumn<float>("expected");
    QTest::newRow("2.5, 1, 2") << QVariant(2.5) << QVariant(1) << QVariant(2) << 0.25f;
    QTest::newRow("3, 2, 0") << QVariant(3) << QVariant(2) << QVariant(0) << 300.0f;
    QTest::newRow("4, 1, 1") << QVariant(4) << QVariant(1) << QVariant(1) << 4.0f;
    // A null Point_l counts as -101, so the power is 1 + 101 = 102, more than a float can hold.
    // The result is then -101, the mark for no value, and not infinity.
    QTest::newRow("null Point_l overflows") << QVariant(5) << QVariant(1) << QVariant() << -101.0f;
}

void TestAlarmEvents::factorRescale()
{
    QFETCH(QVariant, factor);
    QFETCH(QVariant, point);
    QFETCH(QVariant, pointLow);
    execute(QStringLiteral(
                "INSERT INTO Log_Head (SeqNo, Model, Gas1Factor, Gas1Point, Gas1Point_l) VALUES (1, 'M', ?, ?, ?)"),
            {factor, point, pointLow});
    clsAlarmEvent record;
    record.setSeqNo(1);
    record.setModelName(QStringLiteral("M"));
    QVERIFY(record.ReLoad());
    QTEST(record.GasListInfo(0, GasChannelInfo::Factor).toFloat(), "expected");
}

// ---------------------------------------------------------------- line form

void TestAlarmEvents::shortLinesRefused()
{
    clsAlarmEvents events;
    // One character under the shortest accepted line. The refusal adds just a line break to
    // FailLine; the date line below adds a break and its text without the control characters.
    QVERIFY(!events.SetDatas(QString(20, QLatin1Char('1')), true));
    QCOMPARE(events.FailLine(), QStringLiteral("\r\n"));
    // 21 characters, of which the two control characters leave a date line of 19.
    const QString line = QStringLiteral("07CD240307140509\t\r   ");
    QVERIFY(!events.SetDatas(line, true));
    QCOMPARE(events.FailLine(), QStringLiteral("\r\n\r\n07CD240307140509   "));
    // The first two characters have to be a record number. "AB" is refused before a record is
    // made, whereas the short date line above had already made one.
    QVERIFY(!events.SetDatas(lineOf(24, {{1, QStringLiteral("ABCD")}}), false));
    QCOMPARE(events.Count(), 1); // the refused date line's record; none for letters
    QVERIFY(events.Item(QStringLiteral("07 L")));
}

void TestAlarmEvents::recordNumberKeys()
{
    clsAlarmEvents events;
    // After the number, CB marks a serial line: the serial starts at position 5 and the number of
    // events stands at position 18.
    QVERIFY(events.SetDatas(lineOf(21, {{1, QStringLiteral("07CBSN-1")}, {18, QStringLiteral("3")}}), false));
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("07CD240307140509")}}), false));
    // The key takes the two characters as they stand, so " 7" is another record than "07" although
    // both mean 7.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral(" 7CD240308140509")}}), false));
    QCOMPARE(events.Count(), 2);
    const clsAlarmEvent *seven = events.Item(QStringLiteral("07 L"));
    QCOMPARE(seven->GasBaseInfo(LogBaseInfo::SerialNo).toString(), QStringLiteral("SN-1"));
    // The count came with the serial line and has to outlast the date line that followed for the
    // same record.
    QCOMPARE(seven->DataCount(), 3);
    QCOMPARE(seven->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kLogDate);
    // A name from a date line starts with "ae" and has no serial, unlike the "al07140509_A1234" of
    // a block.
    QCOMPARE(seven->GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("ae07140509"));
    QCOMPARE(events.Item(QStringLiteral(" 7 L"))->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kLogDate.addDays(1));
}

void TestAlarmEvents::unlistedCodesAccepted()
{
    clsAlarmEvents events;
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("05ZZ")}}), true));
    // Codes are compared with their case: "cb" is not the serial code, so the line is accepted but
    // nothing is taken from it and the serial stays twenty dashes.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("06cb")}}), false));
    QCOMPARE(events.Count(), 2);
    QCOMPARE(events.FailLine(), QString());
    QCOMPARE(events.Item(QStringLiteral("06 L"))->GasBaseInfo(LogBaseInfo::SerialNo).toString(),
             QString(20, QLatin1Char('-')));
}

void TestAlarmEvents::eventLines()
{
    clsAlarmEvents events;
    QVERIFY(!events.SetDatas(lineOf(24, {{1, QStringLiteral("01C104")}}), false)); // shorter than 25
    // The digit after the C is the gas counted from 1, so 0 has no gas and is refused, while C3
    // below becomes gas 2.
    QVERIFY(!events.SetDatas(lineOf(25, {{1, QStringLiteral("01C004")}}), false));
    QVERIFY(!events.SetDatas(lineOf(25, {{1, QStringLiteral("01C004")}}), true));
    QVERIFY(events.SetDatas(lineOf(25, {{1, QStringLiteral("01C304")}}), false));
    // The pointer stays usable for the later lines, as they carry the same record number and
    // change this very record.
    const clsAlarmEvent *record = events.Item(1);
    QCOMPARE(record->GasNo(0), qint16(2));
    QCOMPARE(record->Events(0), modGasCommon::EventCode(QStringLiteral("04")));
    QCOMPARE(record->DataCount(), 1);
    // Each event line writes to event 0 and replaces the one before, so the count stays 1. The
    // text "02" gives the same code, -104, as event number 2 in a block.
    QVERIFY(events.SetDatas(lineOf(25, {{1, QStringLiteral("01C102")}}), false));
    QCOMPARE(record->GasNo(0), qint16(0));
    QCOMPARE(record->Events(0), qint16(-104));
    QCOMPARE(record->DataCount(), 1);
}

void TestAlarmEvents::serialLine()
{
    clsAlarmEvents events;
    // The count "x" is not a number and the line is refused, but the serial was taken over before
    // that. With the second argument true, as below, the record is made but the serial is left
    // alone.
    QVERIFY(!events.SetDatas(lineOf(21, {{1, QStringLiteral("02CBSN-9")}, {18, QStringLiteral("x")}}), false));
    QCOMPARE(events.Item(1)->GasBaseInfo(LogBaseInfo::SerialNo).toString(), QStringLiteral("SN-9"));
    QVERIFY(!events.SetDatas(lineOf(21, {{1, QStringLiteral("03CBSN-8")}, {18, QStringLiteral("x")}}), true));
    QCOMPARE(events.Item(2)->GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, QLatin1Char('-')));
}

void TestAlarmEvents::gasLine()
{
    // Asterisks in place of a name mean that the channel is absent. The line is valid and switches
    // both channels off, but their earlier names stay.
    const QString absent = lineOf(69, {{1, QStringLiteral("01CC***")}, {57, QStringLiteral("****")}});
    // The full scale "1x0" does not read, so the first channel of the line is refused and keeps
    // all its old values. The second is still taken over, and the result is false all the same.
    const QString channel4Only = lineOf(69, {{1, QStringLiteral("01CCH2 ")},
                                             {47, QStringLiteral("1x0")},
                                             {52, QStringLiteral("0.1")},
                                             {57, QStringLiteral("O2  ")},
                                             {61, QStringLiteral("25.0")},
                                             {66, QStringLiteral("0.1")}});
    // The name of slot 3 is joined from four pieces at positions 5, 18, 31 and 44 and trimmed at
    // the ends only: " CO", two blank pieces and "H2 " give "CO", six blanks, "H2". The name of
    // slot 4 keeps its trailing blank.
    const QString both = lineOf(70, {{1, QStringLiteral("01CC CO")},
                                     {18, QStringLiteral("   ")},
                                     {31, QStringLiteral("   ")},
                                     {44, QStringLiteral("H2 ")},
                                     {47, QStringLiteral("500")},
                                     {52, QStringLiteral("0.01")},
                                     {57, QStringLiteral("LEL ")},
                                     {61, QStringLiteral("100")},
                                     {66, QStringLiteral("1")}});
    clsAlarmEvents events;
    QVERIFY(events.SetDatas(both, false));
    const clsAlarmEvent *record = events.Item(1);
    QCOMPARE(record->ChannelSlot(3).Name, QStringLiteral("CO      H2"));
    QCOMPARE(record->ChannelSlot(3).Full, 500.0f);
    QCOMPARE(record->ChannelSlot(3).Desit, 0.01f);
    QCOMPARE(record->ChannelSlot(3).Point, qint16(3)); // "0.01 " has three characters after its point
    QCOMPARE(record->ChannelSlot(4).Name, QStringLiteral("LEL "));
    QVERIFY(record->ChannelSlot(4).Enable);

    QVERIFY(!events.SetDatas(channel4Only, false));
    QCOMPARE(record->ChannelSlot(3).Name, QStringLiteral("CO      H2"));
    QCOMPARE(record->ChannelSlot(4).Name, QStringLiteral("O2  "));
    QCOMPARE(record->ChannelSlot(4).Full, 25.0f);

    QVERIFY(events.SetDatas(absent, false));
    QVERIFY(!record->ChannelSlot(3).Enable);
    QVERIFY(!record->ChannelSlot(4).Enable);
    QCOMPARE(record->ChannelSlot(4).Name, QStringLiteral("O2  "));
    // 68 characters are one too few for a gas line.
    QVERIFY(!events.SetDatas(absent.left(68), true));
}

void TestAlarmEvents::dateLine()
{
    clsAlarmEvents events;
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01CD240307140509")}}), false));
    clsAlarmEvent *record = events.Item(1);
    QVERIFY(!record->Error());
    // Hour 01 and minute 75 make 2 hours 15 minutes. The line itself is accepted; only the
    // record's Error tells that the date did not read.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01CD2403xx017500")}}), false));
    QVERIFY(record->Error());
    // The day does not read: the earlier date stays and the time is added to it, minute 75 carrying.
    QCOMPARE(record->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kLogDate.addSecs(2 * 3600 + 15 * 60));
    QCOMPARE(record->GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("03/24"));
}

void TestAlarmEvents::dateLineAnnouncesInDebugMode()
{
    Globals::DebugMode = true;
    clsAlarmEvents events;
    // With the second argument true a date line announces nothing and must not remember the
    // identity either, or the next line would stay silent.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01CD240307140509")}}), true));
    QCOMPARE(events.MessageString(), QString());
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01CD240307140509")}}), false));
    QCOMPARE(events.MessageString(), QStringLiteral("New Data! Name - Alarm Events"));
    events.setMessageString(QString());
    // Another record number, but neither record has a serial, station or user, so both have the
    // same identity and the second counts as already announced.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("02CD240307140509")}}), false));
    QCOMPARE(events.MessageString(), QString());
}

// Runs the tests with a core application, so no display is needed. The class is declared in this
// source file, which is why the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestAlarmEvents)
#include "tst_alarmevents.moc"
