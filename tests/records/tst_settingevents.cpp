// Setting changes: the blocks of the setting-change region, the store under the connected
// instrument's identity with one row per moment, and the reload of a stored log with its changes.

#include "EventTestSupport.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "records/clsSettingEvents.h"
#include "support/EventImageBuilder.h"

#include <QTest>

#include <optional>

using namespace eventtest;
using namespace recordtest;
using namespace logfields;
using eventimage::dateBytes;

namespace {

constexpr qint32 kFirst = eventimage::kSettingRegion;
const QDateTime kChange = at(2023, 12, 31, 23, 59, 59);
// 248 zero bytes written as hexadecimal digits, two for each byte.
const QString kAllZero(496, QLatin1Char('0'));

// One block to lay into a test image. The address counts from the start of the image, not of the
// setting region, and settings shorter than 248 bytes leave the rest of the block erased, which
// reads as F digits.
struct SettingBlock
{
    qint32 address;
    QByteArray date;
    quint16 pno;
    QByteArray settings;
};

// Gives the bytes of a single block for SetData, without an image file: the block is laid at
// address 0 of a scratch image and cut off after one block size.
QByteArray settingBlock(const QByteArray &date, quint16 pno, const QByteArray &settings)
{
    DumpImageBuilder builder;
    eventimage::laySettingBlock(builder, 0, date, pno, settings);
    return builder.bytes().left(eventimage::kBlockSize);
}

} // namespace

class TestSettingEvents : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. The fixture is built anew, but the instrument is a member
    // that lives through the whole run, so its identity is set again here; otherwise the ST2 that
    // reimportAddsNothing leaves behind would reach the tests after it.
    void init()
    {
        m_fixture.emplace();
        m_instrument.setUserID(QStringLiteral("U1"));
        m_instrument.setStationID(QStringLiteral("ST1"));
        m_instrument.setSerialNo(QStringLiteral("S-1"));
        m_instrument.setRomNumber(12);
    }
    void cleanup() { m_fixture.reset(); }

    void blankRegionGivesNoRecord();
    void blockFields_data();
    void blockFields();
    void keysInRegionOrder();
    void shortImageIsNotRead();
    void changeListLimits();
    void firstStoreGivesHeadAndChangeRow();
    void oneRowPerMoment();
    void reimportAddsNothing();
    void reloadWithChanges();
    void reloadOfManyChanges();
    void reloadOfUnknownLog();

private:
    QString imageOf(const QList<SettingBlock> &blocks);
    void import(const QString &path);

    std::optional<RecordsFixture> m_fixture;
    clsInstrument m_instrument;
};

QString TestSettingEvents::imageOf(const QList<SettingBlock> &blocks)
{
    DumpImageBuilder builder;
    for (const SettingBlock &block : blocks)
        eventimage::laySettingBlock(builder, block.address, block.date, block.pno, block.settings);
    return m_fixture->saveImage(builder);
}

// QVERIFY leaves this helper alone, so a test goes on after a failed import and its later
// comparisons may fail as well.
void TestSettingEvents::import(const QString &path)
{
    QVERIFY(importAndStore<clsSettingEvents>(path, kModel, m_instrument));
}

void TestSettingEvents::blankRegionGivesNoRecord()
{
    clsSettingEvents events;
    // An image without setting blocks is a successful read with no records, unlike a short image,
    // which makes ReadBinaryLog return false.
    QVERIFY(events.ReadBinaryLog(m_fixture->saveImage(DumpImageBuilder())));
    QCOMPARE(events.Count(), 0);
}

void TestSettingEvents::blockFields_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<quint16>("pno");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QDateTime>("changeDate");
    QTest::addColumn<QString>("pnoText");
    QTest::addColumn<QString>("settingData");

    const QByteArray date = dateBytes(kChange);
    // The number is stored high byte first: 0x012C = 300. The 248 setting bytes come back as 496
    // hexadecimal digits.
    QTest::newRow("Pno 300, zero settings")
        << date << quint16(0x012C) << QByteArray(248, '\0') << kChange << QStringLiteral("300") << kAllZero;
    // Number 0 and erased settings do not make a block blank; its date is enough to have it read.
    QTest::newRow("Pno 0, erased settings")
        << date << quint16(0) << QByteArray() << kChange << QStringLiteral("0") << QString(496, QLatin1Char('F'));
    // A zero date gives EmptyDate, yet the block counts. Two setting bytes are laid, so 4 digits
    // are followed by 246 x 2 = 492 F digits.
    QTest::newRow("Pno 65535, zero date")
        << QByteArray(6, '\0') << quint16(0xFFFF) << QByteArray("\x0A\xB1") << EmptyDate() << QStringLiteral("65535")
        << QStringLiteral("0AB1") + QString(492, QLatin1Char('F'));
    // A first byte of FF does not mark the block as blank when the second is 00. The bytes form no
    // valid date, so the change is dated EmptyDate. The explicit length 6 is needed because the
    // literal contains zero bytes.
    QTest::newRow("FF 00 is in use") << QByteArray("\xFF\x00\x01\x00\x00\x00", 6) << quint16(1) << QByteArray()
                                     << EmptyDate() << QStringLiteral("1") << QString(496, QLatin1Char('F'));
}

void TestSettingEvents::blockFields()
{
    QFETCH(QByteArray, date);
    QFETCH(quint16, pno);
    QFETCH(QByteArray, settings);
    clsSettingEvents events;
    QVERIFY(events.ReadBinaryLog(imageOf({{kFirst, date, pno, settings}})));
    QCOMPARE(events.Count(), 1);
    // The key is the block's address in decimal followed by " L"; the region starts at 0x80000 =
    // 524288.
    const clsSettingEvent *record = events.Item(QStringLiteral("524288 L"));
    QCOMPARE(record->DataCount(), 1);
    QTEST(record->Change(0).ChangeDate, "changeDate");
    QTEST(record->Change(0).Pno, "pnoText");
    QTEST(record->Change(0).SettingData, "settingData");
}

void TestSettingEvents::keysInRegionOrder()
{
    const QByteArray date = dateBytes(kChange);
    clsSettingEvents events;
    // The later block is listed first, so the order of the records comes from the walk and not
    // from the list. 0xFF00 is the start of the last 256-byte block in a region of 0x10000 bytes.
    QVERIFY(events.ReadBinaryLog(imageOf({{kFirst + 0xFF00, date, 2, {}}, {kFirst + 0x100, date, 1, {}}})));
    QCOMPARE(events.Count(), 2);
    // Item takes a number counted from 1 as well as a key.
    QCOMPARE(events.Item(1)->Key(), QStringLiteral("524544 L"));
    QCOMPARE(events.Item(2)->Key(), QStringLiteral("589568 L"));
}

void TestSettingEvents::shortImageIsNotRead()
{
    DumpImageBuilder builder;
    eventimage::laySettingBlock(builder, kFirst, dateBytes(kChange), 1, {});
    // The one block laid lies within the part that is saved, so a reader that went as far as it
    // could would find it. The result must still be false and empty.
    QVERIFY(builder.save(m_fixture->imagePath(), kFirst + 0x800));
    clsSettingEvents events;
    QVERIFY(!events.ReadBinaryLog(m_fixture->imagePath()));
    QCOMPARE(events.Count(), 0);
}

// Follows the two limits of the change list. SetData fills it up to 513 changes and then throws
// without altering the count, while setDataCount does not throw but clamps its argument to 0 to
// 512.
void TestSettingEvents::changeListLimits()
{
    clsSettingEvent record;
    const QByteArray block = settingBlock(dateBytes(kChange), 1, {});
    for (int i = 0; i < clsSettingEvent::kChangeCapacity; ++i)
        QVERIFY(record.SetData(block));
    QVERIFY_THROWS_EXCEPTION(Failure, record.SetData(block));
    QCOMPARE(record.DataCount(), 513);
    record.setDataCount(5000);
    QCOMPARE(record.DataCount(), 512);
    // The count is 512 here, which leaves room for one more change, so this throw is due to the
    // block being 100 bytes instead of 256.
    QVERIFY_THROWS_EXCEPTION(Failure, record.SetData(block.left(100)));
    record.setDataCount(-5);
    QCOMPARE(record.DataCount(), 0);
    // After the count is set back to 0 the record takes changes again, starting from the first
    // place.
    QVERIFY(record.SetData(block));
    QCOMPARE(record.DataCount(), 1);
}

void TestSettingEvents::firstStoreGivesHeadAndChangeRow()
{
    const QByteArray settings(248, '\x11');
    // The store stamps its rows with the current time, which no literal can match; the stamps are
    // checked to lie between the times taken before and after the import.
    const QDateTime before = logstore::WallClockNow();
    import(imageOf({{ kFirst, dateBytes(kChange), 300, settings }}));
    const QDateTime after = logstore::WallClockNow();

    Row head;
    takeOnlyHead(head, QStringLiteral("Setting Events"), QStringLiteral("14"), before, after);
    // A failed check inside takeOnlyHead returns from that helper only. Without this test the
    // comparisons below would run on a head that may not have been filled.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(head.value(QStringLiteral("FOLDERID")), QStringLiteral("-----"));
    QCOMPARE(head.value(QStringLiteral("USERID")), QStringLiteral("U1"));
    QCOMPARE(head.value(QStringLiteral("SERIALNO")), QStringLiteral("S-1"));
    QCOMPARE(head.value(QStringLiteral("ROMNUM")), QStringLiteral("12"));
    QCOMPARE(head.value(QStringLiteral("VOL_HI")), QStringLiteral("0"));
    // A setting-change log has no gas channels of its own, so the full scale holds the no-data
    // value -101.
    QCOMPARE(head.value(QStringLiteral("GAS4FULL")), QStringLiteral("-101"));
    QVERIFY(!head.contains(QStringLiteral("AH1")));
    QVERIFY(!head.contains(QStringLiteral("LOGNO")));

    QList<Row> changes = rowsOf(QStringLiteral("Setting_Event"));
    QCOMPARE(changes.size(), 1);
    // Takes the time stamp out of the row as well as checking it, which lets the rest be compared
    // with one literal row.
    QVERIFY(takeDateBetween(changes[0], QStringLiteral("DATES"), before, after));
    const Row expected{{"SEQNO", "1"},
                       {"RELNO", "1"},
                       {"CHANGEDATE", stored(kChange)},
                       {"PNO", "300"},
                       {"SETTINGDATA", QString(496, QLatin1Char('1'))}};
    QCOMPARE(changes[0], expected);
}

// Blocks with the same change date are one moment, and the first of them in the region wins. Here
// 5 and 7 share a date, as do 8 and 9 with a zero date, so five blocks leave rows 5, 6 and 8.
// Block 7 is dropped even though its settings differ from those of 5.
void TestSettingEvents::oneRowPerMoment()
{
    const QByteArray zeroDate(6, '\0');
    import(imageOf({{kFirst, dateBytes(kChange), 5, {}},
                    {kFirst + 0x100, dateBytes(kChange.addDays(-1)), 6, {}},
                    {kFirst + 0x200, dateBytes(kChange), 7, QByteArray(248, '\0')},
                    {kFirst + 0x300, zeroDate, 8, {}},
                    { kFirst + 0x400,
                      zeroDate,
                      9,
                      {} }}));
    const QList<Row> changes = rowsOf(QStringLiteral("Setting_Event"));
    QCOMPARE(changes.size(), 3);
    // Numbered in region order, not in date order.
    QCOMPARE(changes[0].value(QStringLiteral("PNO")), QStringLiteral("5"));
    QCOMPARE(changes[1].value(QStringLiteral("PNO")), QStringLiteral("6"));
    QCOMPARE(changes[2].value(QStringLiteral("PNO")), QStringLiteral("8"));
    QCOMPARE(changes[2].value(QStringLiteral("SEQNO")), QStringLiteral("3"));
}

void TestSettingEvents::reimportAddsNothing()
{
    const QString path = imageOf({{kFirst, dateBytes(kChange), 5, {}}});
    import(path);
    execute(QStringLiteral("UPDATE Log_Head SET Dates = ?"), {at(2001, 1, 1)});
    import(path);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Setting_Event")), 1);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Dates > '2001-01-01'")), 1);
    // The station is part of the identity a log is stored under, so the same image now opens a
    // second head instead of joining the first.
    m_instrument.setStationID(QStringLiteral("ST2"));
    import(path);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Types = ?"),
                                   {logtype::Code(LogType::SettingChanges)}),
             2);
}

void TestSettingEvents::reloadWithChanges()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types, Names, UserID) VALUES (4, 'KV-Dorin', ?, "
                           "'Setting Events', 'U1')"),
            {logtype::Code(LogType::SettingChanges)});
    // Inserted out of order to show that the reload sorts by SeqNo. The number and the date are
    // derived from seqNo, so a row paired with the wrong values would be noticed: row 3 has Pno 30
    // and a date three days after kChange.
    for (const int seqNo : {7, 3, 5})
        execute(QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, ChangeDate, Pno, SettingData) "
                               "VALUES (?, 4, ?, ?, 'AB')"),
                {seqNo, kChange.addDays(seqNo), QString::number(seqNo * 10)});
    // Belongs to log 5 and must not be counted among the changes of log 4.
    execute(QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, Pno) VALUES (9, 5, '1')"));

    clsSettingEvent record;
    record.setSeqNo(4);
    record.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY(record.ReLoad());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Setting Events"));
    QCOMPARE(record.DataCount(), 3);
    // RowNo is the stored SeqNo, not the position in the list.
    QCOMPARE(record.Change(0).RowNo, 3);
    QCOMPARE(record.Change(0).Pno, QStringLiteral("30"));
    QCOMPARE(record.Change(0).ChangeDate, kChange.addDays(3));
    QCOMPARE(record.Change(1).RowNo, 5);
    QCOMPARE(record.Change(2).RowNo, 7);
    QCOMPARE(record.Change(2).SettingData, QStringLiteral("AB"));
}

void TestSettingEvents::reloadOfManyChanges()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types) VALUES (1, 'KV-Dorin', ?)"),
            {logtype::Code(LogType::SettingChanges)});
    {
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        dao::Statement insert =
            db.prepare(QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, ChangeDate, Pno, SettingData) "
                                      "VALUES (?, 1, ?, ?, '')"));
        for (int i = 1; i <= 600; ++i)
            insert.run({i, kChange.addSecs(i), QString::number(i)});
        transaction.commit();
    }
    clsSettingEvent record;
    record.setSeqNo(1);
    record.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY(record.ReLoad());
    // 600 is past the 513 changes that SetData accepts; a reload is not bound by that limit and
    // drops nothing.
    QCOMPARE(record.DataCount(), 600);
    QCOMPARE(record.Change(599).Pno, QStringLiteral("600"));
}

void TestSettingEvents::reloadOfUnknownLog()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Model, Types) VALUES (2, 'KV-Other', ?)"),
            {logtype::Code(LogType::SettingChanges)});
    execute(QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, Pno) VALUES (1, 2, '1')"));
    clsSettingEvent record;
    // Gives the record a change beforehand. SeqNo 2 exists, but for another model, so ReLoad has
    // to return false and also clear this old change rather than leave it looking like the content
    // of log 2.
    QVERIFY(record.SetData(settingBlock(dateBytes(kChange), 1, {})));
    record.setSeqNo(2);
    record.setModelName(QStringLiteral("KV-Dorin"));
    QVERIFY(!record.ReLoad());
    QCOMPARE(record.DataCount(), 0);
}

QTEST_GUILESS_MAIN(TestSettingEvents)
#include "tst_settingevents.moc"
