// Trouble events: what differs from the alarm events. One event per block, the Trouble_Event rows
// under a Log_Head row that stores each channel's Third and no LogNo, the entry and field accessors
// and the trouble lines of the line form.

#include "EventTestSupport.h"
#include "instrument/clsInstrument.h"
#include "platform/oledate.h"
#include "records/clsAlarmEvent.h"
#include "records/clsTroubleEvents.h"
#include "support/EventImageBuilder.h"

#include <QLocale>
#include <QTest>

#include <optional>

using namespace eventtest;
using namespace recordtest;
using namespace logfields;
using eventimage::Item;

namespace {

const QDateTime kLogDate = at(2024, 5, 1, 8, 30, 0);
// The block's position in the image is also its key in the collection: walkTakesTheFirstItemOnly
// finds the block laid here as "393216 L", the decimal offset followed by a space and L.
constexpr qint32 kFirst = eventimage::kTroubleRegion;

// One channel and fixed identity values that the assertions spell out again. The log number 9 is
// set so that its absence from the stored head means something, and storeUnderOneLog appends a
// second channel to the copy it gets.
TrendLogHeader troubleHeader(const QDateTime &date = kLogDate)
{
    TrendLogHeader header;
    header.logNo = 9;
    header.userID = "U1";
    header.stationID = "ST1";
    header.serialNo = "T-77";
    header.channels = {TrendChannelBlock()};
    header.channels[0].name = "CH4";
    header.channels[0].third = 0xDDDD;
    header.dates = date;
    return header;
}

clsInstrument &connectedInstrument()
{
    // Static because records are handed its address through setInstrument, so it has to outlive
    // every record a test creates. The ROM number 55 comes back as ROMNUM in the stored head.
    static clsInstrument instrument;
    instrument.setRomNumber(55);
    return instrument;
}

// Reads the image, then stores every record as the import does.
void import(const QString &path)
{
    importAndStore<clsTroubleEvents>(path, kModel, connectedInstrument());
}

} // namespace

// Records are filled in three ways here: from a dump image through ReadBinaryLog, from text lines
// through SetDatas, and directly through the setters. The storing tests then read the database
// tables back instead of asking the record.
class TestTroubleEvents : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, so every test gets a new fixture.
    // The expected sequence numbers and row counts assume that no earlier test's rows remain.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void walkTakesTheFirstItemOnly();
    void blockWithoutEndMarkGivesOneEvent();
    void firstItemOfTheEndMarkIsSkipped();
    void storeUnderOneLog();
    void reimportAddsNothing();
    void dataCountLet();
    void entryAccessors();
    void channelLets();
    void reloadLeavesThird();
    void troubleLines();

private:
    std::optional<RecordsFixture> m_fixture;
};

void TestTroubleEvents::walkTakesTheFirstItemOnly()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, troubleHeader(), {{0x71, 16}, {0x72, 17}, {0x73, 18}});
    clsTroubleEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(builder)));
    QCOMPARE(events.Count(), 1);
    const clsTroubleEvent *record = events.Item(QStringLiteral("393216 L"));
    QVERIFY(record);
    QCOMPARE(record->DataCount(), 1);
    // The low four bits of the item's first value give the channel, counted from 0: 0x71 gives 1
    // and 0x7F gives 15. The second value gives the event code: 16 becomes -130 and 17 becomes
    // -131.
    QCOMPARE(record->GasNo(0), qint16(1));
    QCOMPARE(record->Events(0), qint16(-130));
    QCOMPARE(record->Dates(0), kLogDate);
    // The name is built from the block's date and serial number: al, day 01, time 083000, an
    // underscore, then T-77.
    QCOMPARE(record->GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("al01083000_T-77"));
}

void TestTroubleEvents::blockWithoutEndMarkGivesOneEvent()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, troubleHeader(), {{0x70, 16}}, eventimage::ItemEnd::Filled);
    // The second block starts 0x100 after the first. Finding its channel 15 shows that the walk
    // went on to the next block although the first carried no end mark.
    eventimage::layGasEventBlock(builder, kFirst + 0x100, troubleHeader(kLogDate.addSecs(5)), {{0x7F, 19}});
    clsTroubleEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(builder)));
    QCOMPARE(events.Count(), 2);
    QCOMPARE(events.Item(1)->DataCount(), 1);
    QCOMPARE(events.Item(2)->GasNo(0), qint16(15));
}

void TestTroubleEvents::firstItemOfTheEndMarkIsSkipped()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, troubleHeader(), {{0xFF, 0xFF}});
    clsTroubleEvents events;
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(builder)));
    // The block still yields an event in the collection, but one without entries.
    QCOMPARE(events.Item(1)->DataCount(), 0);
    // The instrument is attached first, so that the empty entry list is what keeps Update from
    // writing a head.
    events.Item(1)->setInstrument(&connectedInstrument());
    events.Item(1)->Update();
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
}

void TestTroubleEvents::storeUnderOneLog()
{
    DumpImageBuilder builder;
    TrendLogHeader header = troubleHeader();
    header.channels << TrendChannelBlock();
    header.channels[1].code = 0x03;
    header.channels[1].third = 0x0020;
    eventimage::layGasEventBlock(builder, kFirst, header, {{0x70, 16}});
    header.dates = kLogDate.addSecs(60);
    eventimage::layGasEventBlock(builder, kFirst + 0x100, header, {{0x71, 17}});
    // The head is dated when it is stored, not from the blocks, so the test can only bracket that
    // time between two clock readings.
    const QDateTime before = logstore::WallClockNow();
    import(m_fixture->saveImage(builder));
    const QDateTime after = logstore::WallClockNow();

    Row head;
    takeOnlyHead(head, QStringLiteral("Trouble Events"), QStringLiteral("6"), before, after);
    // A failed check inside takeOnlyHead returns from the helper alone, so this test has to stop
    // by itself before it reads an unfilled head.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(head.value(QStringLiteral("ROMNUM")), QStringLiteral("55"));
    QVERIFY(!head.contains(QStringLiteral("LOGNO")));
    // The raw word 0xDDDD is stored as -121, while 0x0020 is stored as plain 32. The third
    // channel, which the header does not have, gets 0.
    QCOMPARE(head.value(QStringLiteral("GAS1THIRD")), QStringLiteral("-121"));
    QCOMPARE(head.value(QStringLiteral("GAS2THIRD")), QStringLiteral("32"));
    QCOMPARE(head.value(QStringLiteral("GAS3THIRD")), QStringLiteral("0"));

    const QList<Row> events = rowsOf(QStringLiteral("Trouble_Event"));
    // Both blocks, a minute apart, point to head 1 through RELNO, while SEQNO goes on counting.
    // Each row takes the name of its own channel.
    const QList<Row> expected{
        {{"SEQNO", "1"},
         {"RELNO", "1"},
         {"GASNO", "0"},
         {"GASNAME", "CH4(100%LEL)"},
         {"ALARM_TYPE", "-130"},
         {"DATES", stored(kLogDate)}},
        {{"SEQNO", "2"},
         {"RELNO", "1"},
         {"GASNO", "1"},
         {"GASNAME", "CH4(100%LEL)"},
         {"ALARM_TYPE", "-131"},
         {"DATES", stored(kLogDate.addSecs(60))}},
    };
    QCOMPARE(events, expected);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Alarm_Event")), 0);
}

void TestTroubleEvents::reimportAddsNothing()
{
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, kFirst, troubleHeader(), {{0x70, 16}});
    const QString path = m_fixture->saveImage(builder);
    import(path);
    // Changing the head's date between the imports shows that recognising a known event does not
    // depend on that date.
    execute(QStringLiteral("UPDATE Log_Head SET Dates = ?"), {at(2001, 1, 1)});
    import(path);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Trouble_Event")), 1);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Dates > '2001-01-01'")), 1);
}

void TestTroubleEvents::dataCountLet()
{
    clsTroubleEvent record;
    record.setDataCount(5000);
    // The count is clamped to 0 to 1024 instead of being refused: 5000 becomes 1024 and -3 becomes
    // 0.
    QCOMPARE(record.DataCount(), 1024);
    record.setDataCount(-3);
    QCOMPARE(record.DataCount(), 0);
    record.setInstrument(&connectedInstrument());
    record.Update();
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
}

void TestTroubleEvents::entryAccessors()
{
    const QDateTime before = logstore::WallClockNow();
    clsTroubleEvent record;
    // An entry that was never set reads as the current time, not as an empty date.
    QVERIFY(record.DateTimes(0) >= before);
    QCOMPARE(record.Dates(0), record.DateTimes(0));
    record.setDateTimes(1023, kLogDate);
    QCOMPARE(record.DateTimes(1023), kLogDate);
    QCOMPARE(record.Dates(1023), kLogDate);
    // Valid indexes run from 0 to 1023. A write beyond them has no visible effect, and a read
    // outside them, negative ones included, gives OLE serial 0, which is 30 December 1899.
    record.setDateTimes(1024, kLogDate);
    QCOMPARE(record.DateTimes(1024), oledate::fromSerial(0));
    QCOMPARE(record.DateTimes(-1), oledate::fromSerial(0));
}

void TestTroubleEvents::channelLets()
{
    // German uses a decimal comma, so this default tells the two records apart: the trouble record
    // must still read "1.5" with a point, whereas the alarm record takes "1,5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clsTroubleEvent record;
    record.setGasListInfo(0, GasChannelInfo::Full_l, 5);
    // The trouble record does not give back the 5 it was handed; the alarm record below does.
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Full_l).toFloat(), -101.0f);
    record.setGasListInfo(0, GasChannelInfo::Ratio, QStringLiteral("1.5"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Ratio).toFloat(), 1.5f);

    clsAlarmEvent alarm; // the alarm record reads the ratio by the user's locale
    alarm.setGasListInfo(0, GasChannelInfo::Ratio, QStringLiteral("1,5"));
    QCOMPARE(alarm.GasListInfo(0, GasChannelInfo::Ratio).toFloat(), 1.5f);
    alarm.setGasListInfo(0, GasChannelInfo::Full_l, 5);
    QCOMPARE(alarm.GasListInfo(0, GasChannelInfo::Full_l).toFloat(), 5.0f);
}

void TestTroubleEvents::reloadLeavesThird()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types, Names, Gas1Third, Gas1Name) "
                           "VALUES (4, 'KV-Dorin', ?, 'Trouble Events', 16, 'CO')"),
            {logtype::Code(LogType::TroubleEvents)});
    clsTroubleEvent record;
    // The sequence number and model identify the stored log, so both are set before ReLoad.
    record.setSeqNo(4);
    record.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY(record.ReLoad());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Trouble Events"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CO"));
    // The row holds 16, yet the field keeps 0 after a reload that did fill in the channel's name.
    QCOMPARE(record.ChannelSlot(0).Third, 0.0f);
}

void TestTroubleEvents::troubleLines()
{
    clsTroubleEvents events;
    // In "01D116", 01 is the event's number, 1 the channel counted from 1, and 16 the code that
    // becomes -130. Channel digit 5 in the next line therefore reads back as 4.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01D116")}}), false)); // 24 characters suffice
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("02D519")}}), false));
    QCOMPARE(events.Item(1)->GasNo(0), qint16(0));
    QCOMPARE(events.Item(1)->Events(0), qint16(-130));
    QCOMPARE(events.Item(2)->GasNo(0), qint16(4));

    // The time 08:75:00 does not exist. The line is still accepted, but the event is marked as in
    // error, its date falls back to midnight of 1 May 2024, and its name becomes te, day 01 and
    // 000000.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("01DD240501087500")}}), false));
    const clsTroubleEvent *record = events.Item(1);
    QVERIFY(record->Error());
    QCOMPARE(record->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), at(2024, 5, 1));
    QCOMPARE(record->GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("te01000000"));
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("02DD240501083000")}}), false));
    QVERIFY(!events.Item(2)->Error());
    QCOMPARE(events.Item(2)->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kLogDate);
    // The user ID fills ten characters and the station ID follows. The padding after "USER 1" is
    // dropped on reading, and this line alone is enough to create event 3.
    QVERIFY(events.SetDatas(lineOf(24, {{1, QStringLiteral("03DAUSER 1    STATION 2")}}), false));
    QCOMPARE(events.Item(3)->GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("USER 1"));
    QCOMPARE(events.Item(3)->GasBaseInfo(LogBaseInfo::StationID).toString(), QStringLiteral("STATION 2"));
}

// The tests run on a core application without a GUI. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTroubleEvents)
#include "tst_troubleevents.moc"
