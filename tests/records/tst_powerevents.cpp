// Power events: the blocks of the power-event region, the store under the connected instrument's
// identity with one row per moment, the reload of the stored log and the power line of the line
// form.

#include "EventTestSupport.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/oledate.h"
#include "records/clsPowerEvents.h"
#include "support/EventImageBuilder.h"

#include <QDir>
#include <QTest>

#include <optional>

using namespace eventtest;
using namespace recordtest;
using namespace logfields;
using eventimage::dateBytes;

namespace {

// Blocks lie 0x100 bytes apart, so the tests name the second, third and fourth block as kFirst +
// 0x100, + 0x200 and + 0x300.
constexpr qint32 kFirst = eventimage::kPowerRegion;
// The text lines in powerLines() spell this same moment as 231231235959, so the image form and the
// line form are checked against one value.
const QDateTime kOn = at(2023, 12, 31, 23, 59, 59);

// These values come back in Log_Head as USERID, STATIONID, SERIALNO and ROMNUM, so a change here
// also changes the row expected by firstStoreGivesHeadAndEventRow(). The user is a parameter
// because it alone has to vary to get a second log.
void fillInstrument(clsInstrument &instrument, const QString &userID = QStringLiteral("U1"))
{
    instrument.setUserID(userID);
    instrument.setStationID(QStringLiteral("ST1"));
    instrument.setSerialNo(QStringLiteral("P-100"));
    instrument.setRomNumber(77);
}

// Input for one block of an image. Nothing is checked here, so a test can pass date bytes that
// form no date or a type other than 0 and 1.
struct PowerBlock
{
    // Byte position in the image. The record's key is made from it in decimal: 0x200 becomes "512
    // L".
    qint32 address;
    // Laid high byte first: 0x012C stands as 01 2C and is read as 300.
    quint16 logCnt;
    QByteArray date;
    // Only 1 reads as power-on; 0, 2 and 0xFF all read as power-off.
    quint8 type;
};

// The 256 bytes of a power-event block.
QByteArray powerBlock(quint16 logCnt, const QByteArray &date, quint8 type)
{
    // The block is laid at address 0, so the first kBlockSize bytes of the builder are exactly
    // this block. SetData() can then be tested without an image file.
    DumpImageBuilder builder;
    eventimage::layPowerBlock(builder, 0, logCnt, date, type);
    return builder.bytes().left(eventimage::kBlockSize);
}

} // namespace

// Every test gets its own RecordsFixture, so row counts and sequence numbers can be compared with
// fixed values. Tests that drop a table or delete the database file depend on this too.
class TestPowerEvents : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row. Refilling the
    // instrument matters because it outlives the fixture: otherUserGetsOwnLog() leaves it with
    // user U2.
    void init()
    {
        m_fixture.emplace();
        fillInstrument(m_instrument);
    }
    // Runs after a failed test as well, so the old fixture is gone before init() builds the next
    // one.
    void cleanup() { m_fixture.reset(); }

    void blankRegionGivesNoRecord();
    void blockFields_data();
    void blockFields();
    void keysInRegionOrder();
    void imageThatCannotBeRead();
    void secondWalkAddsTheEventAgain();
    void announcementInDebugMode();
    void accessorBounds();
    void firstStoreGivesHeadAndEventRow();
    void oneRowPerMoment();
    void reimportAddsNothing();
    void otherUserGetsOwnLog();
    void storeNeedsInstrumentAndDatabase();
    void failedStoreLeavesNothing();
    void storedLogWithoutUsableNumber();
    void reloadLoadsHeaderOnly();
    void powerLines();
    void improperPowerLineIsLogged();

private:
    QString imageOf(const QList<PowerBlock> &blocks);
    // Reads the image and stores every record as the import does.
    void import(const QString &path);

    // Optional so that it can be built and destroyed around each test while the test object itself
    // lives on.
    std::optional<RecordsFixture> m_fixture;
    // Records are given its address through setInstrument(), so it must outlive them; as a member
    // it outlasts the local records of the tests.
    clsInstrument m_instrument;
};

// Puts all blocks into one builder before saving, so they share one image. The order of the list
// does not matter, since each block goes to its own address.
QString TestPowerEvents::imageOf(const QList<PowerBlock> &blocks)
{
    DumpImageBuilder builder;
    for (const PowerBlock &block : blocks)
        eventimage::layPowerBlock(builder, block.address, block.logCnt, block.date, block.type);
    return m_fixture->saveImage(builder);
}

// A failing QVERIFY returns only from this helper. The test is marked as failed, but the calling
// function still runs on to its own checks.
void TestPowerEvents::import(const QString &path)
{
    QVERIFY(importAndStore<clsPowerEvents>(path, kModel, m_instrument));
}

// A builder with nothing laid in it stands for an unused region. Finding no event is a successful
// read: the result is true with a count of 0.
void TestPowerEvents::blankRegionGivesNoRecord()
{
    clsPowerEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(DumpImageBuilder())));
    QCOMPARE(events.Count(), 0);
}

// The rows fix when a block counts as used. One 0xFF byte in the counter does not make it blank,
// nor do a date and type made wholly of 0xFF when the counter is 1. Counter 0xFF00 must also come
// out as 65280, not as the negative number a signed 16-bit value would give.
void TestPowerEvents::blockFields_data()
{
    QTest::addColumn<quint16>("counter");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<quint8>("type");
    QTest::addColumn<qint32>("logCnt");
    QTest::addColumn<QDateTime>("expectedDate");
    QTest::addColumn<bool>("on");

    const QByteArray date = dateBytes(kOn);
    QTest::newRow("FF 00 is in use") << quint16(0xFF00) << date << quint8(1) << 65280 << kOn << true;
    QTest::newRow("00 FF") << quint16(0x00FF) << date << quint8(0) << 255 << kOn << false;
    QTest::newRow("01 2C, type 2") << quint16(0x012C) << date << quint8(2) << 300 << kOn << false;
    QTest::newRow("date of 0xFF bytes, type FF")
        << quint16(1) << QByteArray(6, '\xFF') << quint8(0xFF) << 1 << EmptyDate() << false;
}

void TestPowerEvents::blockFields()
{
    QFETCH(quint16, counter);
    QFETCH(QByteArray, date);
    QFETCH(quint8, type);
    clsPowerEvents events;
    QVERIFY(events.ReadBinaryLog(imageOf({{kFirst + 0x200, counter, date, type}})));
    QCOMPARE(events.Count(), 1);
    // The block lies 0x200 into the region, hence the key 512. A lookup by key also shows that the
    // record was filed under its address.
    const clsPowerEvent *record = events.Item(QStringLiteral("512 L"));
    QCOMPARE(record->DataCount(), 1);
    QTEST(record->LogCnt(0), "logCnt");
    QTEST(record->Dates(0), "expectedDate");
    QTEST(record->Flags(0), "on");
}

// The blocks are passed with the highest address first, yet the records come out by rising
// address. Item() with a number counts from 1, and the last key is 0xFF00 in decimal, 65280.
void TestPowerEvents::keysInRegionOrder()
{
    const QByteArray date = dateBytes(kOn);
    clsPowerEvents events;
    QVERIFY(events.ReadBinaryLog(imageOf({{0x0FF00, 1, date, 1}, {0x00000, 1, date, 1}, {0x00100, 1, date, 1}})));
    QCOMPARE(events.Count(), 3);
    QCOMPARE(events.Item(1)->Key(), QStringLiteral("0 L"));
    QCOMPARE(events.Item(2)->Key(), QStringLiteral("256 L"));
    QCOMPARE(events.Item(3)->Key(), QStringLiteral("65280 L"));
}

void TestPowerEvents::imageThatCannotBeRead()
{
    // A short image would read as zero bytes: every missing block a power-off at 1900-01-01.
    DumpImageBuilder builder;
    // Saves only 0x8000 bytes of the image, so the read must be refused before any record is made.
    QVERIFY(builder.save(m_fixture->imagePath(), 0x8000));
    clsPowerEvents events;
    QVERIFY(!events.ReadBinaryLog(m_fixture->imagePath()));
    QCOMPARE(events.Count(), 0);
    // The status gives the reason for the refusal, which the plain false of ReadBinaryLog()
    // cannot.
    QCOMPARE(events.ImageStatus(), DumpImage::Status::WrongSize);
}

// Reading does not clear the collection. The second walk meets the same key, finds the existing
// record and appends to it, giving two equal entries; they are reduced to one row only when
// Update() stores them.
void TestPowerEvents::secondWalkAddsTheEventAgain()
{
    const QString path = imageOf({{kFirst, 0x0001, dateBytes(kOn), 0x01}});
    clsPowerEvents events;
    QVERIFY(events.ReadBinaryLog(path));
    QVERIFY(events.ReadBinaryLog(path));
    clsPowerEvent *record = events.Item(1);
    QCOMPARE(record->DataCount(), 2);
    record->setInstrument(&m_instrument);
    record->setModelName(QStringLiteral("KV-Dorin"));
    record->Update();
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Power_Event")), 1);
}

// A walk that finds no event leaves the message empty. One that finds two events still gives a
// single message and a single identity.
void TestPowerEvents::announcementInDebugMode()
{
    Globals::DebugMode = true;
    clsPowerEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(DumpImageBuilder())));
    QCOMPARE(events.MessageString(), QString());
    const QString path =
        imageOf({{kFirst, 0x0001, dateBytes(kOn), 0x01}, {kFirst + 0x100, 0x0002, dateBytes(kOn), 0x00}});
    QVERIFY(events.ReadBinaryLog(path));
    QCOMPARE(events.MessageString(), QStringLiteral("New Data! Name - Power Events"));
    // No instrument was given to the collection, so the identity consists of filler: 12 + 10 + 10
    // = 32 dashes.
    QCOMPARE(events.NotifiedIdentityList(), QStringList{QString(12, QLatin1Char('-')) + QString(10, QLatin1Char('-'))
                                                        + QString(10, QLatin1Char('-'))});
}

// A record has 1024 slots, numbered 0 to 1023. Reading outside them gives 0, false or the date of
// serial 0 instead of failing, and setDataCount() limits its argument to the range: 5000 becomes
// 1024 and -3 becomes 0.
void TestPowerEvents::accessorBounds()
{
    clsPowerEvent record;
    QCOMPARE(record.LogCnt(1024), 0);
    QCOMPARE(record.Flags(-1), false);
    QCOMPARE(record.Dates(2000), oledate::fromSerial(0));
    record.setFlags(1023, true);
    QCOMPARE(record.Flags(1023), true);
    record.setDataCount(5000);
    QCOMPARE(record.DataCount(), 1024);
    record.setDataCount(-3);
    QCOMPARE(record.DataCount(), 0);
    // With the count back at 0, SetData() writes to slot 0 and raises the count to 1.
    QVERIFY(record.SetData(powerBlock(0x0001, dateBytes(kOn), 0x01)));
    QCOMPARE(record.DataCount(), 1);
    QCOMPARE(record.LogCnt(0), 1);
}

void TestPowerEvents::firstStoreGivesHeadAndEventRow()
{
    // The head is dated with the time of storing, which cannot be known exactly. Times taken
    // before and after the import enclose it.
    const QDateTime before = logstore::WallClockNow();
    import(imageOf({{kFirst, 0x012C, dateBytes(kOn), 0x01},
                    { kFirst + 0x100,
                      0x012D,
                      dateBytes(kOn.addSecs(-3600)),
                      0x00 }}));
    const QDateTime after = logstore::WallClockNow();

    QList<Row> heads = rowsOf(QStringLiteral("Log_Head"));
    QCOMPARE(heads.size(), 1);
    // DATES has to leave the row here, as the expected row below has no such field and the two are
    // compared whole.
    QVERIFY(takeDateBetween(heads[0], QStringLiteral("DATES"), before, after));
    Row expected{
        {"SEQNO", "1"},     {"NAMES", "Power Events"}, {"USERID", "U1"},  {"STATIONID", "ST1"},  {"SERIALNO", "P-100"},
        {"TYPES", "7"},     {"ROMNUM", "77"},          {"INTERVAL", "0"}, {"SAMPLING", "0"},     {"FOLDERID", "-----"},
        {"DCOUNT", "0"},    {"LUNCHBREAK", "0"},       {"LEL_LO", "0"},   {"LEL_HI", "0"},       {"PPM_LO", "0"},
        {"PPM_HI", "0"},    {"VOL_LO", "0"},           {"VOL_HI", "0"},   {"MODEL", "KV-Dorin"}, {"GAS5ENABLE", "0"},
        {"GAS6ENABLE", "0"}};
    // A power log has no gas data, yet its head still fills the columns of all four gases: -101
    // for numbers, one blank for texts, 0 for flags and 1900-01-01 for dates.
    for (int gas = 1; gas <= 4; ++gas) {
        const QString p = QStringLiteral("GAS%1").arg(gas);
        for (const char *field :
             {"FULL", "DESIT", "MAX", "AVR", "MIN", "WARNING", "ALARM", "STEL", "TWA", "RATIO", "POINT"})
            expected.insert(p + QLatin1String(field), QStringLiteral("-101"));
        expected.insert(p + QStringLiteral("NAME"), QStringLiteral(" "));
        expected.insert(p + QStringLiteral("UNIT"), QStringLiteral(" "));
        expected.insert(p + QStringLiteral("ENABLE"), QStringLiteral("0"));
        expected.insert(p + QStringLiteral("LOFLAG"), QStringLiteral("0"));
        expected.insert(p + QStringLiteral("MAXDATE"), QStringLiteral("1900-01-01 00:00:00"));
        expected.insert(p + QStringLiteral("MINDATE"), QStringLiteral("1900-01-01 00:00:00"));
    }
    QCOMPARE(heads[0], expected);

    const QList<Row> events = rowsOf(QStringLiteral("Power_Event"));
    // Rows follow the order of the blocks, not time: the second event is an hour older than the
    // first. RELNO ties both to SEQNO 1 of the head, and the counters are 0x012C = 300 and 0x012D
    // = 301.
    const QList<Row> expectedEvents{
        {{"SEQNO", "1"}, {"RELNO", "1"}, {"LOGCNT", "300"}, {"DATES", stored(kOn)}, {"POWER_TYPE", "1"}},
        {{"SEQNO", "2"}, {"RELNO", "1"}, {"LOGCNT", "301"}, {"DATES", stored(kOn.addSecs(-3600))}, {"POWER_TYPE", "0"}},
    };
    QCOMPARE(events, expectedEvents);
}

// The first event of a moment is kept, even if a later one has the other power state. Undated
// blocks all read as 1900-01-01 and so share one moment: of the counters 1, 2, 3 and 4 only 1 and
// 3 are stored.
void TestPowerEvents::oneRowPerMoment()
{
    const QByteArray invalid(6, '\x00');
    import(imageOf({{kFirst, 0x0001, dateBytes(kOn), 0x01},
                    {kFirst + 0x100, 0x0002, dateBytes(kOn), 0x00},
                    {kFirst + 0x200, 0x0003, invalid, 0x01},
                    { kFirst + 0x300,
                      0x0004,
                      invalid,
                      0x00 }}));
    const QList<Row> events = rowsOf(QStringLiteral("Power_Event"));
    QCOMPARE(events.size(), 2);
    QCOMPARE(events[0].value(QStringLiteral("LOGCNT")), QStringLiteral("1"));
    QCOMPARE(events[1].value(QStringLiteral("LOGCNT")), QStringLiteral("3"));
    QCOMPARE(events[1].value(QStringLiteral("DATES")), QStringLiteral("1900-01-01 00:00:00"));
}

// The second import finds the log by its identity and the event by its moment, so Power_Event
// still holds one row.
void TestPowerEvents::reimportAddsNothing()
{
    const QString path = imageOf({{kFirst, 0x0001, dateBytes(kOn), 0x01}});
    import(path);
    execute(QStringLiteral("UPDATE Log_Head SET Dates = ?"), {at(2001, 1, 1)});
    import(path);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Power_Event")), 1);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Dates > '2001-01-01'")), 1);
}

// The user is part of a log's identity. The same image read for U2 opens a second head, and the
// event is stored again because moments are compared within one log only.
void TestPowerEvents::otherUserGetsOwnLog()
{
    const QString path = imageOf({{kFirst, 0x0001, dateBytes(kOn), 0x01}});
    import(path);
    fillInstrument(m_instrument, QStringLiteral("U2"));
    import(path);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Types = ?"),
                                   {logtype::Code(LogType::PowerEvents)}),
             2);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Power_Event")), 2);
}

// Update() needs an instrument and an existing database file. Lacking either, it throws Failure
// and also leaves Error() set on the record.
void TestPowerEvents::storeNeedsInstrumentAndDatabase()
{
    clsPowerEvent record;
    QVERIFY(record.SetData(powerBlock(0x0001, dateBytes(kOn), 0x01)));
    QVERIFY_THROWS_EXCEPTION(Failure, record.Update());
    QVERIFY(record.Error());

    clsPowerEvent other;
    QVERIFY(other.SetData(powerBlock(0x0001, dateBytes(kOn), 0x01)));
    other.setInstrument(&m_instrument);
    QVERIFY(QFile::remove(Globals::DatabasePath));
    QVERIFY_THROWS_EXCEPTION(Failure, other.Update());
    QVERIFY(other.Error());
    // The attempt to open the database must not create a new, empty file in place of the missing
    // one.
    QVERIFY(!QFile::exists(Globals::DatabasePath));
}

// With its table dropped, the event row cannot be stored. The empty Log_Head shows that head and
// events are stored together or not at all, so no head without events stays behind.
void TestPowerEvents::failedStoreLeavesNothing()
{
    execute(QStringLiteral("DROP TABLE Power_Event"));
    clsPowerEvent record;
    QVERIFY(record.SetData(powerBlock(0x0001, dateBytes(kOn), 0x01)));
    record.setInstrument(&m_instrument);
    QVERIFY_THROWS_EXCEPTION(Failure, record.Update());
    QVERIFY(record.Error());
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
}

// The stored log matches the record's identity but has number 0, which events cannot refer to.
// Update() throws instead of storing events under 0, and the old date shows that the head was left
// untouched.
void TestPowerEvents::storedLogWithoutUsableNumber()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, UserID, StationID, SerialNo, Model, Types, Dates) "
                           "VALUES (0, 'U1', 'ST1', 'P-100', 'KV-Dorin', ?, '2001-01-01 00:00:00')"),
            {logtype::Code(LogType::PowerEvents)});
    clsPowerEvent record;
    QVERIFY(record.SetData(powerBlock(0x0001, dateBytes(kOn), 0x01)));
    record.setInstrument(&m_instrument);
    record.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY_THROWS_EXCEPTION(Failure, record.Update());
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Power_Event")), 0);
    QCOMPARE(rowsOf(QStringLiteral("Log_Head"))[0].value(QStringLiteral("DATES")),
             QStringLiteral("2001-01-01 00:00:00"));
}

// The log is chosen by number and model together. Texts are trimmed (' U9 ' gives "U9"), and
// columns without a value get defaults: -101 for LEL_lo and Full, 0 for Dcount, true for a gas
// enable flag. AH1 and Factor stay Null.
void TestPowerEvents::reloadLoadsHeaderOnly()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types, Names, UserID, Sampling, Gas1Stel, Gas2Unit, "
                           "Gas3Ratio, Gas4Enable) VALUES (2, 'KV-Dorin', ?, 'Power Events', ' U9 ', 1, 12.5, 'ppm', "
                           "0.5, NULL)"),
            {logtype::Code(LogType::PowerEvents)});
    clsPowerEvent record;
    QVERIFY(record.SetData(powerBlock(0x0001, dateBytes(kOn), 0x01)));
    record.setSeqNo(2);
    record.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY(record.ReLoad());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("U9"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Sampling).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dcount).toInt(), 0);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), -101);
    QVERIFY(isNull(record.GasBaseInfo(LogBaseInfo::AH1)));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Stel).toFloat(), 12.5f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Unit).toString(), QStringLiteral("ppm"));
    QCOMPARE(record.GasListInfo(2, GasChannelInfo::Ratio).toFloat(), 0.5f);
    QCOMPARE(record.GasListInfo(3, GasChannelInfo::Enable).toBool(), true);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Full).toFloat(), -101.0f);
    QVERIFY(isNull(record.GasListInfo(0, GasChannelInfo::Factor)));
    QCOMPARE(record.DataCount(), 0); // a reload clears the record first

    // Number 2 exists, but not for this model. ReLoad() then returns false and the user loaded
    // before is replaced by 16 dashes, so no values of the earlier log remain.
    record.setModelName(QStringLiteral("KV-Other"));
    QVERIFY(!record.ReLoad());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, QLatin1Char('-')));
}

// With true as the second argument the record is created but gets no entry; with false each line
// adds one. After the leading 01FD come twelve date digits as yyMMddHHmmss, and the last digit
// gives the state: 1 is on, 0 is off.
void TestPowerEvents::powerLines()
{
    clsPowerEvents events;
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01FD2312312359591111")}}), true));
    QCOMPARE(events.Item(1)->DataCount(), 0);
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01FD2312312359591111")}}), false));
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01FD2401010000001110")}}), false));
    const clsPowerEvent *record = events.Item(1);
    QCOMPARE(record->DataCount(), 2);
    QCOMPARE(record->Dates(0), kOn);
    QCOMPARE(record->Flags(0), true);
    // A line carries no log counter, so the entry keeps 0.
    QCOMPARE(record->LogCnt(0), 0);
    QCOMPARE(record->Dates(1), at(2024, 1, 1));
    QCOMPARE(record->Flags(1), false);
    QVERIFY(!record->Error());
    // Proper lines must leave no trace in the serial log.
    QVERIFY(!QFile::exists(QDir(Globals::StartFolder).filePath(QStringLiteral("SerialLog.log"))));
}

// The date digits 231301120000 name month 13. SetDatas() still returns true and the entry is kept
// with its power state, but its date becomes serial 0, Error() is set, and the whole line goes to
// SerialLog.log, ended by CR LF.
void TestPowerEvents::improperPowerLineIsLogged()
{
    clsPowerEvents events;
    const QString line = lineOf(24, {{1, QStringLiteral("01FD2313011200001111")}});
    QVERIFY(events.SetDatas(line, false));
    const clsPowerEvent *record = events.Item(1);
    QVERIFY(record->Error());
    QCOMPARE(record->Dates(0), oledate::fromSerial(0));
    QCOMPARE(record->Flags(0), true);
    QCOMPARE(RecordsFixture::readFile(QDir(Globals::StartFolder).filePath(QStringLiteral("SerialLog.log"))),
             QByteArray("<<< improper date in SetDataF0() >>> ") + line.toUtf8() + "\r\n");
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPowerEvents)
#include "tst_powerevents.moc"
