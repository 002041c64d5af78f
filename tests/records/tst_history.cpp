/*
 * Tests how calibration and bump-test histories get into clsHistory records, out of a binary image
 * or text lines, and from there into the database and back. Builders lay header and continuation
 * blocks into an image, ReadBinaryLog walks them into a clsHistorys collection, HistoryUpdate
 * stores a record, and ReLoad fills a fresh one from the tables. The path matters because the walk
 * groups items by the date and kind last seen, which it keeps in Globals and so carries from one
 * block to the next. A new fixture and a reset kind before each test keep that state from leaking.
 * Model name and instrument have to be set before a record is stored.
 */
#include "RecordTestSupport.h"
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "platform/oledate.h"
#include "records/clsHistorys.h"
#include "support/HistoryImageBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <optional>

using historyimage::Item;
using namespace recordtest;

namespace {

// The time has a different value in hour, minute and second, so a swapped part shows up in derived
// text: headerFields expects 15130507 inside the log name and 09/24 as the folder.
const QDateTime kTestDate = wallclock::at(QDate(2024, 9, 15), QTime(13, 5, 7));

// Gives dates a whole number of days from kTestDate. Entries are told apart by their date, so a
// different offset means a different entry.
QDateTime day(int offset)
{
    return kTestDate.addDays(offset);
}

// CO 0-500 ppm, O2 0-25.0 vol%, H2S 0-100.0 ppm, CH4 0-100 %LEL.
TrendLogHeader historyHeader(const QDateTime &date = kTestDate)
{
    // The four channels differ in unit and decimals on purpose, so one header exercises scaling,
    // units and the ratio rule together.
    TrendLogHeader header;
    header.logNo = 7;
    header.dates = date;
    header.lunchBreak = 2;
    header.ah1 = 1;
    // Full scales are raw numbers that the decimals argument scales: O2 has 250 with one decimal,
    // which reads as 25.0, and H2S has 1000 with one decimal, which reads as 100.0. The raw values
    // in the items follow the same decimals, so 205 for O2 becomes 20.5.
    header.channels = {gasChannel(0x02, "CO", 500, 0, 2), gasChannel(0x03, "O2", 250, 1, 0),
                       gasChannel(0x04, "H2S", 1000, 1, 2), gasChannel(0x05, "CH4", 100, 0, 1)};
    // CH4 is the only %LEL channel here, and ratioOnlyForLel expects a ratio to be read for that
    // unit alone.
    header.channels[3].ratio = 50;
    return header;
}

// The low digit of the code picks the channel and the high digit the kind: 0x61 is a calibration
// of gas 1 (O2), 0x71 a bump test of it. Before and after are raw values, not yet scaled by the
// decimals. A judge of 0 or 1 comes back from the record one higher, as 1 or 2.
Item item(quint8 code, quint16 before, quint16 after, quint8 judge = 0, quint8 sign = 0)
{
    return Item{code, before, after, judge, sign};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls init and cleanup
// around each test function, and around each data row of those with a _data partner. A slot named
// like a test plus _data only supplies rows and is not run as a test.
class tst_History : public QObject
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
    void judgeRoundsHalfToEven();
    void tableBounds();
    void cellsReadAsTheTablesHoldThem_data();
    void cellsReadAsTheTablesHoldThem();
    void clearKeepsWhatItDoesNotReset();
    void serialLogLines();

    // the walk over the history regions
    void headerBlockGivesOneRecord();
    void headerFields();
    void grouping_data();
    void grouping();
    void itemsWithoutACurrentRecordArePassedOver();
    void firstHeaderOfTheEmptyDateOpensNoRecord();
    void damagedHeaderLeavesNoRecord();
    void blankMarksAreNeverNegated_data();
    void blankMarksAreNeverNegated();
    void signFlag_data();
    void signFlag();
    void expandedValues();
    void fullScaleRule();
    void ratioOnlyForLel();
    void skippedItemsStillSetTheKind_data();
    void skippedItemsStillSetTheKind();
    void itemListStopsBeforeTheBlockEnd();
    void emptyItemList();
    void secondWalkReusesTheRecords();
    void imageNotLoaded();

    // the collection's text lines
    void collectionKeys();
    void textLines();
    void textLineWithImproperDate_data();
    void textLineWithImproperDate();
    void addHistoryStopsAt300Entries();
    void entryCountLetStaysInTheTable();

    // storing
    void firstStoreRows();
    void bumpTestRows();
    void storedTwiceAddsNothing();
    void laterDownloadAddsNewDatesOnly();
    void headerKeyDecidesTheHeaderRow_data();
    void headerKeyDecidesTheHeaderRow();
    void twoRecordsOfOneIdentityShareTheHeader();
    void identitiesAreStoredAsTheyAre();
    void failedLookupWritesNothing();
    void failedWriteLeavesTheDatabaseAsItWas();
    void headerOfSeqNoZeroIsNeverTouched();

    // reloading
    void reloadNewestFirst();
    void reloadJudgeOnlyForBumpTests();
    void reloadDefaultsOfNullColumns();
    void reloadTitles_data();
    void reloadTitles();
    void reloadTitleInACommaLocale();
    void reloadFactor_data();
    void reloadFactor();
    void reloadHeaderDefaults();
    void reloadWithoutDatabaseChangesNothing();
    void reloadGrowsPastTheTable();
    void importAndReload();

private:
    // Saves the builder's image inside the fixture and walks it into logs; returns what
    // ReadBinaryLog returns. Calling it twice with the same collection walks the same records
    // again.
    bool walk(const DumpImageBuilder &builder, clsHistorys &logs);
    // Returns a reference into logs, so the collection has to outlive the record. It expects an
    // empty collection, because any count other than one after the walk ends the program.
    clsHistory &storedRecord(const QDateTime &date, quint8 code, clsHistorys &logs);

    // Optional so that init can build it and cleanup can destroy it around each test, instead of
    // one fixture living as long as the test object.
    std::optional<RecordsFixture> m_fixture;
    // Records get the address of this object, so it is a member and outlives the collections local
    // to the tests. Its ROM number is what firstStoreRows looks for in the RomNum column.
    clsInstrument m_instrument;
};

// The fixture comes first because the tests use its paths and database. The last history kind is
// process-wide and skippedItemsStillSetTheKind leaves it at 1 for some rows. Without the reset,
// firstHeaderOfTheEmptyDateOpensNoRecord could start with a kind that differs from its first item
// and would then not test the empty date.
void tst_History::init()
{
    m_fixture.emplace();
    Globals::LastHistoryKind = 0;
    m_instrument.setRomNumber(4321);
}

void tst_History::cleanup()
{
    m_fixture.reset();
}

bool tst_History::walk(const DumpImageBuilder &builder, clsHistorys &logs)
{
    return logs.ReadBinaryLog(m_fixture->saveImage(builder));
}

// A record of one header block at 0x70000 with one item, read from the image.
clsHistory &tst_History::storedRecord(const QDateTime &date, quint8 code, clsHistorys &logs)
{
    // One header block with one CO item: raw 10 before, 20 after, judge 1. The code decides the
    // kind, so 0x60 ends up in cHistory and 0x70 in Bump when the record is stored.
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(date), "ST0001",
                                 {item(code, 10, 20, 1)});
    // The collection hands its model name to the records it makes, so it has to be set before the
    // walk. The model is part of the key under which a header row is found.
    logs.setModelName(kModel);
    // QVERIFY cannot be used here, since on failure it returns without a value and this function
    // has to return a reference. qFatal stops the whole run instead of going on with a null
    // record.
    if (!walk(builder, logs) || logs.Count() != 1)
        qFatal("cannot read the record");
    clsHistory &record = *logs.Item(1);
    // The walk does not attach an instrument; without this the ROM number of m_instrument would
    // not reach the stored header row.
    record.setInstrument(&m_instrument);
    return record;
}

// ---------------------------------------------------------------- the record

void tst_History::newRecord()
{
    // Pins the values that stand for "nothing here yet": -101 for measurements and channel
    // settings, dashes to the full width of a text field (16 for user and station, 20 for serial
    // numbers), but 0 for a judge. The entry dates start at serial 0 while the record's own date
    // starts at serial 2, so the two empty dates are not interchangeable.
    const clsHistory record;
    QCOMPARE(record.Dcount(), qint16(0));
    QCOMPARE(record.Dates(0), oledate::fromSerial(0));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), oledate::fromSerial(2));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 0);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationID).toString(), QString(16, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationSerialNo).toString(), QString(20, '-'));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Point).toInt(), -101);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Enable).toBool(), false);
    QCOMPARE(record.RealSeqNo(0), -1);
    QCOMPARE(record.Before(0, 0), -101.0f);
    QCOMPARE(record.Judge(0, 0), 0.0f);
    QVERIFY(!record.Error());
    QVERIFY(!record.Instrument());
}

// Two answers have to be kept apart. A gas index past the record's list (4) gives an invalid
// QVariant, while a field index that is known but not held by a history gives the value that
// logfields::isNull recognises.
void tst_History::fieldsTheRecordDoesNotHold()
{
    const clsHistory record;
    QVERIFY(!record.GasListInfo(4, GasChannelInfo::Name).isValid());
    for (const qint16 index : {GasChannelInfo::Third, GasChannelInfo::UpperLimit})
        QVERIFY(logfields::isNull(record.GasListInfo(0, index)));
    for (const qint32 index : {LogBaseInfo::Last, LogBaseInfo::PowerOnStart, LogBaseInfo::PowerOnEnd, 22})
        QVERIFY(logfields::isNull(record.GasBaseInfo(index)));
}

// Text identities are trimmed before they are stored, and whatever is empty after trimming turns
// into the row of dashes. Four blanks therefore give the same result as an empty string.
void tst_History::identityLets_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks around") << "  ST9  "
                                   << "ST9";
    QTest::newRow("empty") << "" << QString(20, '-');
    QTest::newRow("blanks only") << "    " << QString(20, '-');
}

void tst_History::identityLets()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    clsHistory record;
    // The other serial number is set first and read back last, to show that a let on one of the
    // two fields leaves its neighbour alone.
    record.setGasBaseInfo(LogBaseInfo::SerialNo, "A1234");
    record.setGasBaseInfo(LogBaseInfo::StationSerialNo, value);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationSerialNo).toString(), expected);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QStringLiteral("A1234"));
}

// A let on a numeric field has three outcomes. Text that is no number is ignored and the old value
// stays: Interval remains 30 after "abc". A fraction is rounded half to even, so 2.5 gives 2 and
// 3.5 gives 4. A number too large for 16 bits with sign, such as 40000 against a limit of 32767,
// throws and also leaves the old value.
void tst_History::guardedLets()
{
    clsHistory record;
    record.setGasBaseInfo(LogBaseInfo::Interval, 30);
    record.setGasBaseInfo(LogBaseInfo::Interval, "abc");
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Interval).toInt(), 30);
    record.setGasBaseInfo(LogBaseInfo::LunchBreak, 2.5);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 2);
    record.setGasBaseInfo(LogBaseInfo::LunchBreak, 3.5);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 4);
    record.setGasBaseInfo(LogBaseInfo::LogNo, 12);
    QVERIFY_THROWS_EXCEPTION(Failure, record.setGasBaseInfo(LogBaseInfo::LogNo, 40000));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 12);
}

// Judges and low flags go in and out as float but are held as whole numbers: 1.5 and 2.5 both
// become 2, where rounding half up would give 3 for the second. An overflowing value throws before
// the cell changes, so the judge is still 2 afterwards.
void tst_History::judgeRoundsHalfToEven()
{
    clsHistory record;
    record.setJudge(0, 0, 1.5f);
    QCOMPARE(record.Judge(0, 0), 2.0f);
    record.setLoFlag(1, 3, 2.5f);
    QCOMPARE(record.LoFlag(1, 3), 2.0f);
    QVERIFY_THROWS_EXCEPTION(Failure, record.setJudge(0, 0, 40000.0f));
    QCOMPARE(record.Judge(0, 0), 2.0f);
}

// The two tables have different limits: entry dates run from 0 to 300, while the measured cells
// take gases 0 to 4 and entries 0 to 512. The tests write to the last valid index and then step
// one past it, so a limit that is off by one in either direction is caught.
void tst_History::tableBounds()
{
    clsHistory record;
    record.setDates(300, kTestDate);
    QCOMPARE(record.Dates(300), kTestDate);
    QVERIFY_THROWS_EXCEPTION(Failure, record.Dates(301));
    QVERIFY_THROWS_EXCEPTION(Failure, record.setDates(-1, kTestDate));
    record.setBefore(4, 512, 1.5f);
    QCOMPARE(record.Before(4, 512), 1.5f);
    QVERIFY_THROWS_EXCEPTION(Failure, record.Before(5, 0));
    QVERIFY_THROWS_EXCEPTION(Failure, record.Before(0, 513));
    QVERIFY_THROWS_EXCEPTION(Failure, record.setgasName(-1, 0, QStringLiteral("CO")));
}

// A record holds only the entries up to the last one written; every other cell reads as the whole
// tables would hold it: gases 0 to 3 of entries 0 to 511 as cleared, gas 4 and entry 512 as zero,
// whether written or cleared before or not.
void tst_History::cellsReadAsTheTablesHoldThem_data()
{
    QTest::addColumn<bool>("cleared"); // ClearDatas after the writes
    QTest::addColumn<qint16>("gas");
    QTest::addColumn<qint32>("index");
    QTest::addColumn<float>("before");
    QTest::addColumn<QDateTime>("date");

    // Serial 0 is the date of an entry that was never dated, and is what the date table reads for
    // entries other than 10.
    const QDateTime none = oledate::fromSerial(0);
    QTest::newRow("an entry before the written one") << false << qint16(0) << 5 << -101.0f << none;
    QTest::newRow("the written cell") << false << qint16(1) << 10 << 5.0f << kTestDate;
    // The date belongs to the entry and is shared by its gases: gas 2 was not written in entry 10,
    // so its cell reads -101, yet the date is there.
    QTest::newRow("another gas of the written entry") << false << qint16(2) << 10 << -101.0f << kTestDate;
    QTest::newRow("after the last written entry") << false << qint16(3) << 11 << -101.0f << none;
    QTest::newRow("gas 4 of an unwritten entry") << false << qint16(4) << 11 << 0.0f << none;
    QTest::newRow("entry 511, the last one cleared") << false << qint16(3) << 511 << -101.0f << none;
    QTest::newRow("entry 512, never cleared") << false << qint16(1) << 512 << 0.0f << none;
    QTest::newRow("gas 4, written") << false << qint16(4) << 3 << 7.0f << none;
    // ClearDatas resets the measured cell to -101 but leaves the entry date, so the cleared row
    // still expects kTestDate.
    QTest::newRow("the written cell, cleared") << true << qint16(1) << 10 << -101.0f << kTestDate;
    QTest::newRow("gas 4 keeps what was written") << true << qint16(4) << 3 << 7.0f << none;
    QTest::newRow("entry 512 keeps what was written") << true << qint16(0) << 512 << 9.0f << none;
}

void tst_History::cellsReadAsTheTablesHoldThem()
{
    QFETCH(bool, cleared);
    QFETCH(qint16, gas);
    QFETCH(qint32, index);
    QFETCH(float, before);
    QFETCH(QDateTime, date);
    clsHistory record;
    // The writes touch one ordinary cell and both edges that ClearDatas does not reset, gas 4 and
    // entry 512. They run for each row, so cells that were not written are read from a table that
    // has already grown.
    record.setDates(10, kTestDate);
    record.setBefore(1, 10, 5.0f);
    record.setBefore(4, 3, 7.0f);
    record.setBefore(0, 512, 9.0f);
    if (cleared)
        record.ClearDatas();
    QCOMPARE(record.Before(gas, index), before);
    // The date table is shorter than the cell table. Reading a date for entries 511 and 512 would
    // throw, as tableBounds shows, so those rows check the cell only.
    if (index < clsHistory::kDateEntries)
        QCOMPARE(record.Dates(index), date);
}

void tst_History::clearKeepsWhatItDoesNotReset()
{
    // ReLoad is the way this test gets a DataCount other than zero, so one header row and one
    // matching detail row are needed first.
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (5, ?, ?)"),
            {logtype::Code(LogType::CalibrationHistory), kModel});
    execute(QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo, Dates) VALUES (1, 5, '2024-01-01 00:00:00')"));
    clsHistory record;
    record.setKey(QStringLiteral("458752 L"));
    record.setSeqNo(5);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.DataCount(), 1);
    // These fields are set after ReLoad because it fills the header fields from the row: a Null
    // AH1 would turn the 1 back into 0.
    record.setGasBaseInfo(LogBaseInfo::LogNo, 9);
    record.setGasBaseInfo(LogBaseInfo::AH1, 1);
    record.setGasBaseInfo(LogBaseInfo::LEL_hi, 100);
    record.setFullScale(0, 0, 500.0f);
    record.setDcount(3);
    record.setInstrument(&m_instrument);
    record.setError(true);

    // ClearDatas empties the measurements and the entry count, and drops the instrument and the
    // error flag. Key, sequence number, model, header fields, channel settings and DataCount stay,
    // so a record can be filled again under the same identity.
    record.ClearDatas();
    QCOMPARE(record.Key(), QStringLiteral("458752 L"));
    QCOMPARE(record.SeqNo(), 5);
    QCOMPARE(record.ModelName(), kModel);
    QCOMPARE(record.DataCount(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 9);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_hi).toInt(), 100);
    QCOMPARE(record.FullScale(0, 0), 500.0f);
    QCOMPARE(record.Dcount(), qint16(0));
    QVERIFY(!record.Instrument());
    QVERIFY(!record.Error());
}

void tst_History::serialLogLines()
{
    // A trailing slash on the start folder must not change where the log goes. The second call
    // appends to the first, and each line ends in CR LF.
    Globals::StartFolder += QStringLiteral("/");
    clsHistory::SetSerialLog(QStringLiteral("first"));
    clsHistory::SetSerialLog(QStringLiteral("second"));
    QCOMPARE(RecordsFixture::readFile(m_fixture->path(QStringLiteral("Start/SerialLog.log"))),
             QByteArray("first\r\nsecond\r\n"));
}

// ---------------------------------------------------------------- the walk

void tst_History::headerBlockGivesOneRecord()
{
    DumpImageBuilder builder;
    // One block with four items of the same date and kind gives a single entry, each item filling
    // the column of its channel. The raw values are scaled by the channel's decimals: O2 205 and
    // 209 become 20.5 and 20.9, H2S 250 becomes 25, CO and CH4 stay as they are.
    historyimage::layHeaderBlock(
        builder, historyimage::kFirstRegion, historyHeader(), "ST0001",
        {item(0x60, 10, 500, 1), item(0x61, 205, 209, 0), item(0x62, 0, 250, 1), item(0x63, 3, 50, 1)});
    clsHistorys logs;
    logs.setModelName(kModel);
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 1);
    // The key is the block's address in decimal followed by " L"; 0x70000 is 458752.
    clsHistory *record = logs.Item(QStringLiteral("458752 L"));
    QVERIFY(record);
    QCOMPARE(record->ModelName(), kModel);
    QCOMPARE(record->GasBaseInfo(LogBaseInfo::Sampling).toInt(), 0);
    QCOMPARE(record->Types(), LogType::CalibrationHistory);
    QCOMPARE(record->Dcount(), qint16(1));
    QCOMPARE(record->Dates(0), kTestDate);

    const float before[] = {10, 20.5f, 0, 3};
    const float after[] = {500, 20.9f, 25, 50};
    // Judges are stored one higher than in the image, so 1 reads as 2 and 0 as 1. That leaves 0
    // free for a cell that was not judged.
    const float judge[] = {2, 1, 2, 2};
    const char *names[] = {"CO", "O2", "H2S", "CH4"};
    for (qint16 n = 0; n < 4; ++n) {
        QCOMPARE(record->Before(n, 0), before[n]);
        QCOMPARE(record->After(n, 0), after[n]);
        QCOMPARE(record->Judge(n, 0), judge[n]);
        QCOMPARE(record->gasName(n, 0), QString::fromLatin1(names[n]));
    }
    // After the walk the globals hold the kind and date last decoded. The next header block is
    // compared with these.
    QCOMPARE(Globals::LastHistoryKind, qint16(0));
    QCOMPARE(Globals::LastHistoryDate, kTestDate);
}

void tst_History::headerFields()
{
    // Covers the fields that come from the header and not from the items. Texts are trimmed, an
    // empty station becomes 16 dashes, and the blank mark 0xDDDD in the ranges reads as -121
    // instead of a large number.
    TrendLogHeader header = historyHeader();
    header.endCode = 0x08;
    header.ranges = {0, 100, 0xDDDD, 2000, 0, 25};
    header.userID = "  JOHN ";
    header.stationID = "";
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, header, " ST0001 ", {item(0x60, 1, 2)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    const clsHistory &record = *logs.Item(1);
    // The name is made of the day, the time and the serial number of the header (15, 130507,
    // A1234), and the folder of month and year.
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("al15130507_A1234"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("09/24"));
    // A history writes no trend file: it makes no month folder.
    QVERIFY(!QFileInfo::exists(Globals::DataFolder + QStringLiteral("/24/09")));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 7);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("JOHN"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationID).toString(), QString(16, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationSerialNo).toString(), QStringLiteral("ST0001"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Interval).toInt(), 10);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 2);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::LEL_hi).toInt(), 100);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::ppm_lo).toInt(), -121);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::ppm_hi).toInt(), 2000);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Name).toString(), QStringLiteral("O2"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Full).toFloat(), 25.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Point).toInt(), 1);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Unit).toString(), QStringLiteral("vol%"));
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Warning).toFloat(), 1.0f);
    // The settings of a channel are read one by one: the warning level here is present, while the
    // STEL level comes back as the no-data value -101.
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Stel).toFloat(), -101.0f);
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Enable).toBool(), true);
    QCOMPARE(record.Before(0, 0), 1.0f);
}

// A header block opens a new entry when its date or its kind differs from the last one decoded. If
// both are equal, its items join the entry that is already open, even when that entry belongs to
// another record. A continuation block has no date of its own and joins the open entry whatever
// its kind is.
void tst_History::grouping_data()
{
    QTest::addColumn<qint32>("firstBlock");
    QTest::addColumn<qint32>("secondBlock");
    QTest::addColumn<bool>("secondHasHeader");
    QTest::addColumn<int>("secondDay");
    QTest::addColumn<int>("secondCode");
    QTest::addColumn<bool>("grouped");

    const qint32 first = historyimage::kFirstRegion;
    const qint32 next = first + historyimage::kBlockSize;
    QTest::newRow("same date, same kind") << first << next << true << 0 << 0x61 << true;
    QTest::newRow("same date, other kind") << first << next << true << 0 << 0x71 << false;
    QTest::newRow("other date, same kind") << first << next << true << 1 << 0x61 << false;
    // The first block lies 0xFF00 past the start of the first region and the second at the start
    // of the second region, so the open entry has to survive the jump between them.
    QTest::newRow("across the regions") << historyimage::kFirstRegion + 0xFF00 << historyimage::kSecondRegion << true
                                        << 0 << 0x61 << true;
    QTest::newRow("continuation block") << first << next << false << 0 << 0x61 << true;
    QTest::newRow("continuation of other kind") << first << next << false << 0 << 0x71 << true;
}

void tst_History::grouping()
{
    QFETCH(qint32, firstBlock);
    QFETCH(qint32, secondBlock);
    QFETCH(bool, secondHasHeader);
    QFETCH(int, secondDay);
    QFETCH(int, secondCode);
    QFETCH(bool, grouped);

    // The first item is CO and the second O2, so the place where the second value lands shows
    // which record took it. Raw 30 with one decimal reads as 3.0.
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, firstBlock, historyHeader(), "ST0001", {item(0x60, 10, 20)});
    const Item second = item(quint8(secondCode), 30, 40);
    if (secondHasHeader)
        historyimage::layHeaderBlock(builder, secondBlock, historyHeader(day(secondDay)), "ST0001", {second});
    else
        historyimage::layContinuationBlock(builder, secondBlock, {second});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    // Both blocks get a record of their own, even when the second one's items go to the first. In
    // that case the second record exists with an entry count of 0, which is why callers look at
    // Dcount before storing.
    QCOMPARE(logs.Count(), 2);
    const clsHistory &firstRecord = *logs.Item(keyOf(firstBlock));
    const clsHistory &secondRecord = *logs.Item(keyOf(secondBlock));
    QCOMPARE(firstRecord.Dcount(), qint16(1));
    QCOMPARE(firstRecord.Before(0, 0), 10.0f);
    QCOMPARE(firstRecord.Before(1, 0), grouped ? 3.0f : -101.0f);
    QCOMPARE(secondRecord.Dcount(), qint16(grouped ? 0 : 1));
    if (!grouped)
        QCOMPARE(secondRecord.Before(1, 0), 3.0f);
}

void tst_History::itemsWithoutACurrentRecordArePassedOver()
{
    DumpImageBuilder builder;
    // A continuation block at the start of the first region follows no header, so no entry is open
    // for its item. The block still gets a record, with nothing in it, and the CO value must not
    // appear later in the record of the header block behind it.
    historyimage::layContinuationBlock(builder, historyimage::kFirstRegion, {item(0x60, 10, 20)});
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion + 0x100, historyHeader(), "ST0001",
                                 {item(0x61, 30, 40)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(logs.Item(1)->Dcount(), qint16(0));
    QCOMPARE(logs.Item(2)->Dcount(), qint16(1));
    QCOMPARE(logs.Item(2)->Before(0, 0), -101.0f);
    QCOMPARE(logs.Item(2)->Before(1, 0), 3.0f);
}

void tst_History::firstHeaderOfTheEmptyDateOpensNoRecord()
{
    // A header date that is no date reads as the empty date, which a walk starts from: the items of
    // the first block, of the kind last decoded, have no record to go to.
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001", {item(0x60, 10, 20)});
    // The date is patched into the finished block, since the builder takes only a real QDateTime.
    // The six bytes start eight before the end of the header, so the last two header bytes stay as
    // laid.
    const qint32 dateAt = DumpImageBuilder::trendHeaderSize(historyHeader()) - 8;
    builder.at(historyimage::kFirstRegion + dateAt).bytes(QByteArray("\x18\x0D\x01\x00\x00\x00", 6));
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion + 0x100, historyHeader(), "ST0001",
                                 {item(0x61, 30, 40)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    // The record's own date falls back to serial 2, like that of a new record. The second header
    // has a real date, differs from the empty one, and so opens an entry in its own record.
    QCOMPARE(logs.Item(1)->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), oledate::fromSerial(2));
    QCOMPARE(logs.Item(1)->Dcount(), qint16(0));
    QCOMPARE(logs.Item(2)->Dcount(), qint16(1));
    QCOMPARE(logs.Item(2)->Before(0, 0), -101.0f);
    QCOMPARE(logs.Item(2)->Before(1, 0), 3.0f);
}

void tst_History::damagedHeaderLeavesNoRecord()
{
    // The damaged header has its own date, so if it were read as usual its item would open a new
    // entry.
    TrendLogHeader damaged = historyHeader(day(1));
    damaged.channels.append(gasChannel(0x07, "NH3", 100, 0, 2)); // channel 5: the record holds five
    DumpImageBuilder builder;
    // The three blocks carry different gases: CO from the good header, O2 from the damaged one and
    // H2S from the continuation. A value that slips through to the first record shows in its own
    // column.
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001", {item(0x60, 10, 20)});
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion + 0x100, damaged, "ST0001", {item(0x61, 30, 40)});
    historyimage::layContinuationBlock(builder, historyimage::kFirstRegion + 0x200, {item(0x62, 50, 60)});
    clsHistorys logs;
    // A header that cannot be read does not end the walk: it still returns true, and only the
    // collection's error flag tells. The two records left are those of the first block and of the
    // continuation block; the damaged block's key is not found.
    QVERIFY(walk(builder, logs));
    QVERIFY(logs.Error());
    QCOMPARE(logs.Count(), 2);
    QVERIFY(!logs.Item(DumpRecordKey(historyimage::kFirstRegion + 0x100)));
    // Neither the damaged log's items nor those of its continuation block join the log before it.
    const clsHistory &first = *logs.Item(1);
    QCOMPARE(first.Dcount(), qint16(1));
    QCOMPARE(first.Before(0, 0), 10.0f);
    QCOMPARE(first.Before(1, 0), -101.0f);
    QCOMPARE(first.Before(2, 0), -101.0f);
    QCOMPARE(logs.Item(2)->Dcount(), qint16(0));
}

// Three raw patterns mean "no value" and map to fixed negative numbers: 0xDDDD to -121, 0xFEFE to
// -118 and 0xFFFF to -101.
void tst_History::blankMarksAreNeverNegated_data()
{
    QTest::addColumn<quint16>("pair");
    QTest::addColumn<float>("expected");
    QTest::newRow("DD DD") << quint16(0xDDDD) << -121.0f;
    QTest::newRow("FE FE") << quint16(0xFEFE) << -118.0f;
    QTest::newRow("FF FF") << quint16(0xFFFF) << -101.0f;
}

void tst_History::blankMarksAreNeverNegated()
{
    QFETCH(quint16, pair);
    QFETCH(float, expected);
    DumpImageBuilder builder;
    // A bump test with the sign flag set is the case in which an ordinary value is negated. If the
    // marks went the same way, 0xDDDD would read as +121 and pass for a measurement.
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001",
                                 {item(0x70, pair, pair, 1, 1)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Item(1)->Before(0, 0), expected);
    QCOMPARE(logs.Item(1)->After(0, 0), expected);
}

// The sign flag is applied to the before value of a bump test whatever its judge, but to that of a
// calibration only when it was judged 0. With raw 12 that gives -12 in the first, second and
// fourth rows and 12 in the others.
void tst_History::signFlag_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("judge");
    QTest::addColumn<int>("sign");
    QTest::addColumn<float>("before");
    QTest::newRow("bump test, signed") << 0x70 << 1 << 1 << -12.0f;
    QTest::newRow("bump test, judged 0, signed") << 0x70 << 0 << 1 << -12.0f;
    QTest::newRow("bump test, unsigned") << 0x70 << 0 << 0 << 12.0f;
    QTest::newRow("calibration judged 0, signed") << 0x60 << 0 << 1 << -12.0f;
    QTest::newRow("calibration judged 1, signed") << 0x60 << 1 << 1 << 12.0f;
}

void tst_History::signFlag()
{
    QFETCH(int, code);
    QFETCH(int, judge);
    QFETCH(int, sign);
    QFETCH(float, before);
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001",
                                 {item(quint8(code), 12, 34, quint8(judge), quint8(sign))});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Item(1)->Before(0, 0), before);
    // The after value is not negated in any of the rows, even where the before value is.
    QCOMPARE(logs.Item(1)->After(0, 0), 34.0f);
    QCOMPARE(logs.Item(1)->Judge(0, 0), float(judge + 1));
}

void tst_History::expandedValues()
{
    TrendLogHeader header = historyHeader();
    header.channels[1].full = 0xFFFF;
    DumpImageBuilder builder;
    // Raw values above 0xD000 count in steps of 100 from 50000: 0xD001 gives 50000 + 1 * 100 =
    // 50100. 0xD000 itself is still taken as it is, 53248, so the two neighbouring raw values
    // differ by more than one step and in the wrong direction.
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, header, "ST0001", {item(0x60, 0xD000, 0xD001)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    const clsHistory &record = *logs.Item(1);
    QCOMPARE(record.Before(0, 0), 53248.0f);
    QCOMPARE(record.After(0, 0), 50100.0f);
    // 0xFFFF lies 12287 above 0xD000, which expands to 50000 + 1228700 = 1278700. The one decimal
    // of O2 is applied after the expansion and gives 127870.
    QCOMPARE(record.GasListInfo(1, GasChannelInfo::Full).toFloat(), 127870.0f);
}

void tst_History::fullScaleRule()
{
    TrendLogHeader header = historyHeader();
    // 0xD1F4 lies 500 above 0xD000, hence 50000 + 500 * 100.
    header.channels[0].full = 0xD1F4; // expands to 100000
    header.channels[0].desit = 5;
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, header, "ST0001",
                                 {item(0x60, 0x8704, 0x8704), item(0x61, 0x8704, 1)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    const clsHistory &record = *logs.Item(1);
    QCOMPARE(record.GasListInfo(0, GasChannelInfo::Full).toFloat(), 100000.0f);
    QCOMPARE(record.Before(0, 0), 100005.0f);
    QCOMPARE(record.After(0, 0), 34564.0f);
    QCOMPARE(record.Before(1, 0), 3456.4f); // O2 does not have the full scale
}

void tst_History::ratioOnlyForLel()
{
    TrendLogHeader header = historyHeader();
    // The header does hold a ratio of 40 for the ppm channel, but the record has to show the blank
    // value -121 there. CH4 keeps its 50.
    header.channels[0].ratio = 40; // ppm: no ratio
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, header, "ST0001", {});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Item(1)->GasListInfo(0, GasChannelInfo::Ratio).toFloat(), -121.0f);
    QCOMPARE(logs.Item(1)->GasListInfo(3, GasChannelInfo::Ratio).toFloat(), 50.0f);
}

// Items whose code names no usable channel are not filed, yet their code still sets the kind: the
// rows from 0x70 upwards give 1, the lower ones 0. Code 0x74 points at gas 4, which the header
// does not define.
void tst_History::skippedItemsStillSetTheKind_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::newRow("calibration of channel 5") << 0x65 << 0;
    QTest::newRow("bump test of channel 5") << 0x75 << 1;
    QTest::newRow("0x66") << 0x66 << 0;
    QTest::newRow("0x6F") << 0x6F << 0;
    QTest::newRow("0x76") << 0x76 << 1;
    QTest::newRow("below 0x60") << 0x5F << 0;
    QTest::newRow("undefined channel") << 0x74 << 1;
}

void tst_History::skippedItemsStillSetTheKind()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    // Starting from the opposite kind makes sure that the expected value was written by this walk
    // and was not left over.
    Globals::LastHistoryKind = qint16(1 - kind);
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001",
                                 {item(quint8(code), 10, 20)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    // No entry is opened, but the record's Sampling and the two globals are updated all the same,
    // so a skipped item still influences how the next header block is grouped.
    QCOMPARE(logs.Item(1)->Dcount(), qint16(0));
    QCOMPARE(logs.Item(1)->GasBaseInfo(LogBaseInfo::Sampling).toInt(), kind);
    QCOMPARE(Globals::LastHistoryKind, qint16(kind));
    QCOMPARE(Globals::LastHistoryDate, kTestDate);
}

void tst_History::itemListStopsBeforeTheBlockEnd()
{
    const TrendLogHeader header = historyHeader();
    const qint32 firstItem = historyimage::firstItemOffset(header);
    // An item takes 7 bytes, so this is how many whole items fit between the header and the end of
    // the block. The remainder is smaller than one item.
    const int fitting = (historyimage::kBlockSize - firstItem) / 7;
    QList<Item> items;
    // The items share one date, kind and channel, so each overwrites the one before. The cell ends
    // up holding the number of the last item read, which tells whether the walk stopped early.
    for (int i = 0; i < fitting; ++i)
        items << item(0x60, quint16(i + 1), 20);
    DumpImageBuilder builder;
    // The list is laid without an end mark, because the walk has to stop here by the size of the
    // block and not by a terminator.
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, header, "ST0001", items,
                                 historyimage::ItemEnd::None);
    // The leftover bytes are filled with 0x61, a valid O2 code. If the walk took them for the
    // start of another item and read on into the next block, a value would appear in the O2
    // column, where -101 is expected.
    const qint32 rest = historyimage::kFirstRegion + firstItem + 7 * fitting;
    builder.at(rest).fill(historyimage::kFirstRegion + historyimage::kBlockSize - rest, 0x61);
    // The following block has to be read from its own start: raw 50 for H2S gives 5.0 in the same
    // entry.
    historyimage::layContinuationBlock(builder, historyimage::kFirstRegion + 0x100, {item(0x62, 50, 60)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    const clsHistory &record = *logs.Item(1);
    QCOMPARE(record.Before(0, 0), float(fitting));
    QCOMPARE(record.Before(1, 0), -101.0f);
    QCOMPARE(record.Before(2, 0), 5.0f);
}

void tst_History::emptyItemList()
{
    DumpImageBuilder builder;
    // A header with no items still gives a record, with its entry count at 0.
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001", {});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 1);
    QCOMPARE(logs.Item(1)->Dcount(), qint16(0));
}

void tst_History::secondWalkReusesTheRecords()
{
    // Walking the same image again finds the records by their keys and fills them anew. The counts
    // stay at two records with one entry each, so nothing is doubled by a repeated read.
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001", {item(0x60, 10, 20)});
    historyimage::layHeaderBlock(builder, historyimage::kSecondRegion, historyHeader(day(1)), "ST0001",
                                 {item(0x70, 10, 20)});
    clsHistorys logs;
    QVERIFY(walk(builder, logs));
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(logs.Item(1)->Dcount(), qint16(1));
    QCOMPARE(logs.Item(2)->Dcount(), qint16(1));
}

void tst_History::imageNotLoaded()
{
    // The image holds a proper header block at 0x70000, so the zero count shows that nothing is
    // walked when the load fails. A file that does not exist gives the same result: false and no
    // record.
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001", {item(0x60, 10, 20)});
    QVERIFY(builder.save(m_fixture->imagePath(), 0x80000));
    clsHistorys logs;
    QVERIFY(!logs.ReadBinaryLog(m_fixture->imagePath()));
    QVERIFY(!logs.ReadBinaryLog(m_fixture->path(QStringLiteral("missing.DAT"))));
    QCOMPARE(logs.Count(), 0);
}

// ---------------------------------------------------------------- text lines

void tst_History::collectionKeys()
{
    // Positions count from 1, and a position or key that is not there gives a null pointer. Adding
    // a key twice throws and leaves the collection as it was, so a key always leads to one record.
    clsHistorys logs;
    logs.setModelName(kModel);
    QVERIFY(!logs.Item(1));
    QVERIFY(!logs.Item(QStringLiteral("1 L")));
    clsHistory &added = logs.Add(QStringLiteral("458752 L"), 12);
    QCOMPARE(added.Key(), QStringLiteral("458752 L"));
    QCOMPARE(added.SeqNo(), 12);
    QCOMPARE(added.ModelName(), kModel);
    QVERIFY(!added.Instrument());
    QVERIFY_THROWS_EXCEPTION(Failure, logs.Add(QStringLiteral("458752 L"), 0));
    QCOMPARE(logs.Count(), 1);
}

void tst_History::textLines()
{
    // A line is cut by position: 2 characters for the record key, 12 for date and time as
    // yymmddhhmmss, 5 for before, 5 for after and 10 for the gas name. Lines of 20 characters or
    // fewer are refused before a record is made.
    clsHistorys logs;
    QVERIFY(!logs.SetDatas(0, QStringLiteral("01101010123045123"), 0)); // 20 characters or fewer
    QVERIFY(!logs.SetDatas(0, QString(20, 'x'), 0));
    QCOMPARE(logs.Count(), 0);

    // The gas number comes from the first argument and not from the line. Both lines carry the
    // same key and date, so they fill gas 0 and gas 2 of one entry. OVER reads as -107 and a blank
    // field as -101.
    QVERIFY(logs.SetDatas(0, QStringLiteral("01101010123045 12.3 45.6CO        "), 0));
    QVERIFY(logs.SetDatas(2, QStringLiteral("01101010123045OVER      H2S       "), 0));
    QCOMPARE(logs.Count(), 1);
    const clsHistory &record = *logs.Item(QStringLiteral("01 L"));
    QCOMPARE(record.Dcount(), qint16(1));
    QCOMPARE(record.Dates(0), wallclock::at(QDate(2010, 10, 10), QTime(12, 30, 45)));
    QCOMPARE(record.Before(0, 0), 12.3f);
    QCOMPARE(record.After(0, 0), 45.6f);
    QCOMPARE(record.gasName(0, 0), QStringLiteral("CO"));
    QCOMPARE(record.Before(2, 0), -107.0f);
    QCOMPARE(record.After(2, 0), -101.0f);
    QCOMPARE(record.gasName(2, 0), QStringLiteral("H2S"));
    QVERIFY(!record.Error());
    // Good lines leave no trace in the serial log; the file is not even created.
    QVERIFY(!QFileInfo::exists(m_fixture->path(QStringLiteral("Start/SerialLog.log"))));
}

void tst_History::textLineWithImproperDate_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("testFlag");
    QTest::addColumn<bool>("filed");
    QTest::addColumn<bool>("logged");
    // The first line has month 99, the second a proper date with the time 25:61:61.
    const QString badDate = QStringLiteral("01109913123045 12.3 45.6CO        ");
    const QString badTime = QStringLiteral("01101010256161 12.3 45.6CO        ");
    // An improper date prevents filing, an improper time does not. The error flag is set in both
    // cases, and SetDatas still returns true. With the flag at 1 the line is checked without being
    // logged.
    QTest::newRow("bad date") << badDate << 0 << false << true;
    QTest::newRow("bad date, checking only") << badDate << 1 << false << false;
    QTest::newRow("bad time") << badTime << 0 << true << true;
}

void tst_History::textLineWithImproperDate()
{
    QFETCH(QString, line);
    QFETCH(int, testFlag);
    QFETCH(bool, filed);
    QFETCH(bool, logged);
    clsHistorys logs;
    QVERIFY(logs.SetDatas(0, line, qint16(testFlag)));
    const clsHistory &record = *logs.Item(QStringLiteral("01 L"));
    QVERIFY(record.Error());
    QCOMPARE(record.Dcount(), qint16(filed ? 1 : 0));
    // With an unusable time the entry is filed under the date alone.
    if (filed)
        QCOMPARE(record.Dates(0), wallclock::at(QDate(2010, 10, 10)));
    const QByteArray log = RecordsFixture::readFile(m_fixture->path(QStringLiteral("Start/SerialLog.log")));
    // The log line repeats the whole input behind the message, so the rejected text can be read
    // back from the file.
    QCOMPARE(log, logged ? "<<< improper date in clsHistory.SetDatas() >>> " + line.toUtf8() + "\r\n" : QByteArray());
}

void tst_History::addHistoryStopsAt300Entries()
{
    clsHistory record;
    // Two gases with the same date share one entry, so the count is 1 after two calls. Gas 5 is
    // out of range and throws, and the count shows that no half-made entry is left behind.
    record.AddHistory(1, kTestDate, 1, 2, QStringLiteral("O2"), 1);
    record.AddHistory(3, kTestDate, 5, 6, QStringLiteral("CH4"), 0);
    QCOMPARE(record.Dcount(), qint16(1));
    QCOMPARE(record.Before(1, 0), 1.0f);
    QCOMPARE(record.After(3, 0), 6.0f);
    QVERIFY_THROWS_EXCEPTION(Failure, record.AddHistory(5, day(1), 1, 2, QString(), 0));
    QCOMPARE(record.Dcount(), qint16(1));
    // Offsets 1 to 299 add 299 new dates to the one already there, which makes 300. The next new
    // date is dropped without an exception, and entry 300 of the date table stays empty although
    // the table has room for it.
    for (int i = 1; i < 300; ++i)
        record.AddHistory(0, day(i), 1, 2, QStringLiteral("CO"), 0);
    QCOMPARE(record.Dcount(), qint16(300));
    record.AddHistory(0, day(400), 9, 9, QStringLiteral("CO"), 0);
    QCOMPARE(record.Dcount(), qint16(300));
    QCOMPARE(record.Dates(300), oledate::fromSerial(0));
}

void tst_History::entryCountLetStaysInTheTable()
{
    clsHistory record;
    // The count is used as an index when the next entry is added, so a let is clamped to the
    // table: -5 becomes 0 and the next entry goes to position 0. 30000 becomes kDateEntries, after
    // which AddHistory adds nothing more.
    record.setDcount(-5);
    QCOMPARE(record.Dcount(), qint16(0));
    record.AddHistory(2, kTestDate, 1, 2, QStringLiteral("CO"), 0);
    QCOMPARE(record.Dcount(), qint16(1));
    QCOMPARE(record.Dates(0), kTestDate);
    QCOMPARE(record.Before(2, 0), 1.0f);
    record.setDcount(30000);
    QCOMPARE(record.Dcount(), qint16(clsHistory::kDateEntries));
    record.AddHistory(0, day(1), 1, 2, QStringLiteral("CO"), 0);
    QCOMPARE(record.Dcount(), qint16(clsHistory::kDateEntries));
}

// ---------------------------------------------------------------- storing

void tst_History::firstStoreRows()
{
    clsHistorys logs;
    clsHistory &record = storedRecord(kTestDate, 0x60, logs);
    // A null name and a low flag are set by hand to see how each is stored: the name becomes a
    // single blank in the header row but an empty text in the detail row, and the flag appears in
    // the detail row of its entry only.
    record.setGasListInfo(2, GasChannelInfo::Name, QString());
    record.setLoFlag(1, 0, 2);
    record.AddHistory(0, day(1), 11, 21, QStringLiteral("CO"), 0);
    record.AddHistory(0, day(2), 12, 22, QStringLiteral("CO"), 0);
    // Stored dates have whole seconds, so a row written within the current second can seem older
    // than the clock read before it. One second of slack prevents that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    record.HistoryUpdate();
    QVERIFY(!record.Error());

    // Column names count gases from 1, so gas 1 of the record is Gas2 in the table. The header's
    // own Dates is the time of storing, not the time of the measurement; Dcount is stored as 0 and
    // the folder as dashes, because a history has no trend file.
    const QVariantMap head = firstRow(QStringLiteral("SELECT * FROM Log_Head"));
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 1);
    QCOMPARE(head["SeqNo"].toInt(), 1);
    QCOMPARE(head["Names"].toString(), QStringLiteral("Calibration Histories"));
    QCOMPARE(head["Types"].toInt(), logtype::Code(LogType::CalibrationHistory));
    QCOMPARE(head["FolderID"].toString(), QStringLiteral("-----"));
    QCOMPARE(head["Dcount"].toInt(), 0);
    QCOMPARE(head["RomNum"].toInt(), 4321);
    QCOMPARE(head["LogNo"].toInt(), 7);
    QCOMPARE(head["UserID"].toString(), QStringLiteral("USER01"));
    QCOMPARE(head["StationID"].toString(), QStringLiteral("STATION01"));
    QCOMPARE(head["SerialNo"].toString(), QStringLiteral("A1234"));
    QCOMPARE(head["Sampling"].toInt(), 0);
    QCOMPARE(head["LunchBreak"].toInt(), 2);
    QCOMPARE(head["AH1"].toInt(), 1);
    QCOMPARE(head["Model"].toString(), kModel);
    const QDateTime stored = dao::toDate(head["Dates"]);
    QVERIFY(stored >= wallclock::at(before.date(), before.time()));
    QCOMPARE(head["Gas1Name"].toString(), QStringLiteral("CO"));
    QCOMPARE(head["Gas2Full"].toDouble(), 25.0);
    QCOMPARE(head["Gas2Point"].toInt(), 1);
    QCOMPARE(head["Gas2Unit"].toString(), QStringLiteral("vol%"));
    QCOMPARE(head["Gas2Enable"].toInt(), 1);
    QCOMPARE(head["Gas2Warning"].toDouble(), 1.0);
    QCOMPARE(head["Gas2Avr"].toDouble(), -101.0);
    QCOMPARE(head["Gas2MaxDate"].toString(), QStringLiteral("1900-01-01 00:00:00"));
    QCOMPARE(head["Gas3Name"].toString(), QStringLiteral(" "));
    QCOMPARE(head["Gas4Ratio"].toDouble(), 50.0);
    QCOMPARE(head["Gas4Third"].toDouble(), -121.0);
    QCOMPARE(head["Gas1LoFlag"].toInt(), 0);
    // These columns are left Null instead of receiving -101. Reloading gives them their defaults.
    for (const char *unwritten : {"Last", "Gas1Full_l", "Gas1Factor", "Gas1Change", "Gas1Point_l", "Gas5Name",
                                  "Gas5Full", "Gas6Name", "Gas1UpperLimit"})
        QVERIFY2(head[unwritten].isNull(), unwritten);

    // Three entries give three detail rows numbered from 1, all in cHistory since the record is a
    // calibration.
    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM cHistory ORDER BY SeqNo")), (QList<qint64>{1, 2, 3}));
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Bump")), 0);
    const QVariantMap detail = firstRow(QStringLiteral("SELECT * FROM cHistory WHERE SeqNo = 1"));
    QCOMPARE(detail["RelNo"].toInt(), 1);
    QCOMPARE(detail["UserID"].toString(), QStringLiteral("USER01"));
    QCOMPARE(detail["StationID"].toString(), QStringLiteral("STATION01"));
    QCOMPARE(detail["SerialNo"].toString(), QStringLiteral("A1234"));
    QCOMPARE(detail["Dates"].toString(), QStringLiteral("2024-09-15 13:05:07"));
    // Header and detail rows carry the same time of storing, so the rows written by one call can
    // be recognised by it.
    QCOMPARE(dao::toDate(detail["WriteDates"]), stored);
    QCOMPARE(detail["LunchBreak"].toInt(), 2);
    QCOMPARE(detail["JWBSerialNo"].toString(), QStringLiteral("ST0001"));
    QCOMPARE(detail["Gas1Name"].toString(), QStringLiteral("CO"));
    QCOMPARE(detail["Gas1Before"].toDouble(), 10.0);
    QCOMPARE(detail["Gas1After"].toDouble(), 20.0);
    QCOMPARE(detail["Gas1Full"].toDouble(), 500.0);
    QCOMPARE(detail["Gas1Desit"].toDouble(), 1.0);
    QCOMPARE(detail["Gas1Point"].toInt(), 0);
    QCOMPARE(detail["Gas1Unit"].toString(), QStringLiteral("ppm"));
    QCOMPARE(detail["Gas1Enable"].toInt(), 1);
    QCOMPARE(detail["Gas1Full_l"].toDouble(), -101.0);
    QCOMPARE(detail["Gas1Point_l"].toInt(), -101);
    QCOMPARE(detail["Gas1Unit_l"].toString(), QStringLiteral("-101"));
    QCOMPARE(detail["Gas1Factor"].toDouble(), -101.0);
    QCOMPARE(detail["Gas2Before"].toDouble(), -101.0);
    QCOMPARE(detail["Gas2LoFlag"].toInt(), 2);
    QCOMPARE(detail["Gas2Desit"].toDouble(), 0.1);
    QCOMPARE(detail["Gas3Name"].toString(), QString());
    for (const char *unwritten : {"Gas1Ratio", "Gas4Ratio", "Gas5Name", "Gas5Before", "Gas6After"})
        QVERIFY2(detail[unwritten].isNull(), unwritten);
    // cHistory has no judge columns at all, which is why a reload reads judges only from Bump.
    QVERIFY(!detail.contains(QStringLiteral("Gas1Judge")));
    QCOMPARE(firstRow(QStringLiteral("SELECT * FROM cHistory WHERE SeqNo = 3"))["Gas1After"].toDouble(), 22.0);
}

void tst_History::bumpTestRows()
{
    clsHistorys logs;
    // The kind taken from the item code decides the name and type of the header and the table of
    // the details. Judge 1 of the image is stored as 2, and gas 2, which had no item, as 0.
    clsHistory &record = storedRecord(kTestDate, 0x70, logs);
    record.HistoryUpdate();
    const QVariantMap head = firstRow(QStringLiteral("SELECT * FROM Log_Head"));
    QCOMPARE(head["Names"].toString(), QStringLiteral("Bump Test"));
    QCOMPARE(head["Types"].toInt(), logtype::Code(LogType::BumpTest));
    QCOMPARE(head["Sampling"].toInt(), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM cHistory")), 0);
    const QVariantMap detail = firstRow(QStringLiteral("SELECT * FROM Bump"));
    QCOMPARE(detail["SeqNo"].toInt(), 1);
    QCOMPARE(detail["Gas1Judge"].toInt(), 2);
    QCOMPARE(detail["Gas2Judge"].toInt(), 0);
    QCOMPARE(detail["Gas1Before"].toDouble(), 10.0);
}

void tst_History::storedTwiceAddsNothing()
{
    clsHistorys logs;
    clsHistory &record = storedRecord(kTestDate, 0x60, logs);
    record.HistoryUpdate();
    // The header's date is set back by hand, so that the second update is seen to refresh it even
    // though it has no detail row to add.
    execute(QStringLiteral("UPDATE Log_Head SET Dates = '2000-01-01 00:00:00'"));
    record.HistoryUpdate();
    QVERIFY(!record.Error());
    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM Log_Head")), QList<qint64>{1});
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM cHistory")), 1);
    QVERIFY(dao::toDate(firstRow(QStringLiteral("SELECT Dates FROM Log_Head"))["Dates"]).date().year() > 2000);
}

void tst_History::laterDownloadAddsNewDatesOnly()
{
    // A header of another type takes number 1, so the number of the new header has to come from
    // the whole table and becomes 2.
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (1, ?, 'other')"),
            {logtype::Code(LogType::IntervalTrend)});
    clsHistorys first;
    clsHistory &earlier = storedRecord(kTestDate, 0x60, first);
    earlier.AddHistory(0, day(1), 1, 2, QStringLiteral("CO"), 0);
    earlier.AddHistory(0, day(2), 1, 2, QStringLiteral("CO"), 0);
    earlier.HistoryUpdate();
    // A detail row of another log with number 10 leaves a gap. The next rows have to go on from
    // the highest number in the table, at 11, and not from the count or from this log's own last
    // number.
    execute(QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo) VALUES (10, 99)"));

    clsHistorys second;
    clsHistory &later = storedRecord(day(3), 0x60, second);
    // Days 0, 1 and 2 are already stored and are skipped; days 3 and 4 are new and get 11 and 12.
    // The value 7 is found once, for day 4, because day 3 has the 10 of the image, and the rows
    // with 1 show that stored dates were not overwritten.
    for (const int offset : {0, 1, 2, 4})
        later.AddHistory(0, day(offset), 7, 8, QStringLiteral("CO"), 0);
    later.HistoryUpdate();

    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM Log_Head WHERE Types = ?"),
                    {logtype::Code(LogType::CalibrationHistory)}),
             QList<qint64>{2});
    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM cHistory WHERE RelNo = 2 ORDER BY Dates")),
             (QList<qint64>{1, 2, 3, 11, 12}));
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM cHistory WHERE Gas1Before = 7")), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM cHistory WHERE Gas1Before = 1")), 2);
}

// A header row is reused when user, station, serial number, model and kind all match; a difference
// in one of them makes a second header. Letter case in the user name does not count as a
// difference.
void tst_History::headerKeyDecidesTheHeaderRow_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("headers");
    QTest::newRow("other user") << "user" << QVariant("USER02") << 2;
    QTest::newRow("other station") << "station" << QVariant("ST2") << 2;
    QTest::newRow("other serial number") << "serial" << QVariant("B999") << 2;
    QTest::newRow("other model") << "model" << QVariant("KV-Other") << 2;
    QTest::newRow("other kind") << "kind" << QVariant(1) << 2;
    QTest::newRow("user in other letter case") << "user" << QVariant("user01") << 1;
    QTest::newRow("same identity") << "none" << QVariant() << 1;
}

void tst_History::headerKeyDecidesTheHeaderRow()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, headers);
    clsHistorys first;
    storedRecord(kTestDate, 0x60, first).HistoryUpdate();

    clsHistorys second;
    // The second record has a later date, so it always adds a detail row, and the total is 2
    // whether or not the header is shared.
    clsHistory &record = storedRecord(day(1), 0x60, second);
    if (field == QLatin1String("user"))
        record.setGasBaseInfo(LogBaseInfo::UserID, value);
    else if (field == QLatin1String("station"))
        record.setGasBaseInfo(LogBaseInfo::StationID, value);
    else if (field == QLatin1String("serial"))
        record.setGasBaseInfo(LogBaseInfo::SerialNo, value);
    else if (field == QLatin1String("model"))
        record.setModelName(value.toString());
    else if (field == QLatin1String("kind"))
        record.setGasBaseInfo(LogBaseInfo::Sampling, value);
    record.HistoryUpdate();
    // The detail rows of both tables are added up because the changed kind sends the second record
    // to Bump.
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), headers);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM cHistory"))
                 + m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Bump")),
             2);
}

void tst_History::twoRecordsOfOneIdentityShareTheHeader()
{
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001", {item(0x60, 10, 20)});
    historyimage::layHeaderBlock(builder, historyimage::kSecondRegion, historyHeader(day(1)), "ST0001",
                                 {item(0x60, 30, 40)});
    // The third block has the date of the second but another kind, so it opens its own entry and
    // needs its own header when it is stored.
    historyimage::layHeaderBlock(builder, historyimage::kSecondRegion + 0x100, historyHeader(day(1)), "ST0001",
                                 {item(0x70, 50, 60, 1)});
    clsHistorys logs;
    logs.setModelName(kModel);
    QVERIFY(walk(builder, logs));
    QCOMPARE(logs.Count(), 3);
    for (qint32 i = 1; i <= logs.Count(); ++i) {
        clsHistory &record = *logs.Item(i);
        record.setInstrument(&m_instrument);
        // Records whose items were taken over by an earlier entry have a count of 0 and nothing to
        // store.
        if (record.Dcount() > 0)
            record.HistoryUpdate();
    }
    // Two headers for three records: the calibrations share number 1, and the bump test gets
    // number 2. The figures 3 and 10 are the stored type codes of the two kinds.
    QCOMPARE(column(QStringLiteral("SELECT Types FROM Log_Head ORDER BY SeqNo")), (QList<qint64>{3, 10}));
    QCOMPARE(column(QStringLiteral("SELECT RelNo FROM cHistory ORDER BY Dates")), (QList<qint64>{1, 1}));
    QCOMPARE(column(QStringLiteral("SELECT RelNo FROM Bump")), QList<qint64>{2});
}

void tst_History::identitiesAreStoredAsTheyAre()
{
    clsHistorys logs;
    clsHistory &record = storedRecord(kTestDate, 0x60, logs);
    // Quotes in the user and the model must reach the table unchanged. The second update shows
    // that the lookup copes with them too, since it finds the existing header instead of adding
    // another.
    record.setGasBaseInfo(LogBaseInfo::UserID, "O'NEIL");
    record.setGasBaseInfo(LogBaseInfo::StationID, "");
    record.setModelName(QStringLiteral("KV'X"));
    record.HistoryUpdate();
    record.HistoryUpdate();
    const QVariantMap head = firstRow(QStringLiteral("SELECT * FROM Log_Head"));
    QCOMPARE(head["UserID"].toString(), QStringLiteral("O'NEIL"));
    QCOMPARE(head["StationID"].toString(), QString(16, '-'));
    QCOMPARE(head["Model"].toString(), QStringLiteral("KV'X"));
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 1);
    QCOMPARE(firstRow(QStringLiteral("SELECT UserID FROM cHistory"))["UserID"].toString(), QStringLiteral("O'NEIL"));
}

void tst_History::failedLookupWritesNothing()
{
    // With the column renamed, the search for an existing header fails. HistoryUpdate then sets
    // the error flag and returns without writing. Going on would treat a failed search as "not
    // found" and could add a second header.
    execute(QStringLiteral("ALTER TABLE Log_Head RENAME COLUMN Types TO Kinds"));
    clsHistorys logs;
    clsHistory &record = storedRecord(kTestDate, 0x60, logs);
    record.HistoryUpdate();
    QVERIFY(record.Error());
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM Log_Head")), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM cHistory")), 0);
}

void tst_History::failedWriteLeavesTheDatabaseAsItWas()
{
    clsHistorys first;
    storedRecord(kTestDate, 0x60, first).HistoryUpdate();
    const QVariantMap storedHead = firstRow(QStringLiteral("SELECT * FROM Log_Head"));
    // Renaming a detail column lets the header search succeed and makes the insert of the detail
    // row fail, which is the case where a header could already have been changed.
    execute(QStringLiteral("ALTER TABLE cHistory RENAME COLUMN Gas4LoFlag TO Other"));

    clsHistorys second;
    clsHistory &record = storedRecord(day(1), 0x60, second);
    // Unlike a failed lookup, a failed write throws as well as setting the error flag. The header
    // row is compared as a whole, so a changed date would show if the header update were not
    // undone together with the details.
    QVERIFY_THROWS_EXCEPTION(Failure, record.HistoryUpdate());
    QVERIFY(record.Error());
    QCOMPARE(firstRow(QStringLiteral("SELECT * FROM Log_Head")), storedHead);
    QCOMPARE(m_fixture->count(QStringLiteral("SELECT COUNT(*) FROM cHistory")), 1);

    clsHistory orphan;
    orphan.AddHistory(0, kTestDate, 1, 2, QStringLiteral("CO"), 0);
    // SQLite can create a missing file when it is opened. Storing must throw instead of starting
    // an empty database in place of the lost one, so the file has to be absent afterwards.
    QVERIFY(QFile::remove(Globals::DatabasePath));
    QVERIFY_THROWS_EXCEPTION(Failure, orphan.HistoryUpdate());
    QVERIFY(orphan.Error());
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
}

void tst_History::headerOfSeqNoZeroIsNeverTouched()
{
    // The row with number 0 matches the record's identity in every key column. It is still passed
    // over: a new header with number 1 is made, and the name of the old row stays.
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, UserID, StationID, SerialNo, Types, Model, Names)"
                           " VALUES (0, 'USER01', 'STATION01', 'A1234', ?, ?, 'old')"),
            {logtype::Code(LogType::CalibrationHistory), kModel});
    clsHistorys logs;
    storedRecord(kTestDate, 0x60, logs).HistoryUpdate();
    QCOMPARE(column(QStringLiteral("SELECT SeqNo FROM Log_Head ORDER BY SeqNo")), (QList<qint64>{0, 1}));
    QCOMPARE(firstRow(QStringLiteral("SELECT Names FROM Log_Head WHERE SeqNo = 0"))["Names"].toString(),
             QStringLiteral("old"));
    QCOMPARE(column(QStringLiteral("SELECT RelNo FROM cHistory")), QList<qint64>{1});
}

// ---------------------------------------------------------------- reloading

void tst_History::reloadNewestFirst()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, UserID, StationID, SerialNo, Dates, FolderID,"
                           " AH1) VALUES (4, ?, ?, ' JOHN ', 'ST1', '', '2024-09-20 08:00:00', '-----', 1)"),
            {logtype::Code(LogType::CalibrationHistory), kModel});
    // The dates are deliberately out of step with the row numbers: rows 20, 21 and 22 hold 2, 3
    // and 1 September. Newest first therefore gives 21, 20, 22, which neither order by row number
    // would produce.
    const char *dates[] = {"2024-09-02 10:00:00", "2024-09-03 10:00:00", "2024-09-01 10:00:00"};
    for (int i = 0; i < 3; ++i)
        execute(QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo, Dates, Gas1Before) VALUES (?, 4, ?, ?)"),
                {20 + i, QString::fromLatin1(dates[i]), i});
    // This row is newer than the others but points to header 5, so it must not appear.
    execute(QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo, Dates) VALUES (30, 5, '2024-09-04 10:00:00')"));
    clsHistory record;
    record.setSeqNo(4);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.DataCount(), 3);
    QCOMPARE(record.Dates(0), wallclock::at(QDate(2024, 9, 3), QTime(10, 0)));
    QCOMPARE(record.Dates(1), wallclock::at(QDate(2024, 9, 2), QTime(10, 0)));
    QCOMPARE(record.Dates(2), wallclock::at(QDate(2024, 9, 1), QTime(10, 0)));
    QCOMPARE(record.RealSeqNo(0), 21);
    QCOMPARE(record.RealSeqNo(1), 20);
    QCOMPARE(record.RealSeqNo(2), 22);
    QCOMPARE(record.Before(0, 0), 1.0f);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("JOHN"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::StationID).toString(), QStringLiteral("ST1"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("-----"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), wallclock::at(QDate(2024, 9, 20), QTime(8, 0)));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    // ReLoad reports its rows through DataCount and leaves Dcount, the count of entries to be
    // stored, at 0.
    QCOMPARE(record.Dcount(), qint16(0));
}

void tst_History::reloadJudgeOnlyForBumpTests()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (1, ?, ?), (2, ?, ?), (3, ?, ?)"),
            {logtype::Code(LogType::CalibrationHistory), kModel, logtype::Code(LogType::BumpTest), kModel,
             logtype::Code(LogType::PowerEvents), kModel});
    // Both tables get a row for each header number, told apart by the before value, 1 in cHistory
    // and 2 in Bump. That way the value read shows which table a type is loaded from.
    for (const char *table : {"cHistory", "Bump"})
        for (const int relNo : {1, 2, 3})
            execute(QStringLiteral(
                        "INSERT INTO %1 (SeqNo, RelNo, Dates, Gas1Before) VALUES (?, ?, '2024-01-01 00:00:00', ?)")
                        .arg(QLatin1String(table)),
                    {relNo, relNo, QLatin1String(table) == QLatin1String("Bump") ? 2 : 1});
    execute(QStringLiteral("UPDATE Bump SET Gas1Judge = 2"));

    const float expectedJudge[] = {0, 2, 2};
    const float expectedBefore[] = {1, 2, 2}; // a power-event log reads Bump
    for (const int seqNo : {1, 2, 3}) {
        clsHistory record;
        record.setSeqNo(seqNo);
        record.setModelName(kModel);
        record.ReLoad();
        QCOMPARE(record.Judge(0, 0), expectedJudge[seqNo - 1]);
        QCOMPARE(record.Before(0, 0), expectedBefore[seqNo - 1]);
        // Gas 1 has a Null judge in Bump and reads -101. For the calibration log the judge is not
        // read from a column and is 0.
        QCOMPARE(record.Judge(1, 0), seqNo == 1 ? 0.0f : -101.0f);
    }
}

void tst_History::reloadDefaultsOfNullColumns()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (1, ?, ?)"),
            {logtype::Code(LogType::BumpTest), kModel});
    // Only the first gas gets values, so the last one, gas 4, shows what each Null column turns
    // into. Most become -101, but the ratio becomes -1, the unit the text True, and the name the
    // placeholder title.
    execute(QStringLiteral("INSERT INTO Bump (SeqNo, RelNo, Dates, LunchBreak, Gas1Name, Gas1Full, Gas1Point, Gas1Unit)"
                           " VALUES (8, 1, '2024-01-01 00:00:00', 3, 'CO', 500, 0, 'ppm')"));
    clsHistory record;
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.RealSeqNo(0), 8);
    QCOMPARE(record.gasName(0, 0), QStringLiteral("CO(500ppm)"));
    // LunchBreak is one column for the whole row, so gas 4 has it although its own columns are
    // Null.
    QCOMPARE(record.LunchBreak(4, 0), qint16(3));
    const QList<std::pair<const char *, float>> noData{
        {"FullScale", record.FullScale(4, 0)},  {"Digit", record.Digit(4, 0)},
        {"Points", float(record.Points(4, 0))}, {"Change_l", record.Change_l(4, 0)},
        {"Factor_l", record.Factor_l(4, 0)},    {"FullScale_l", record.FullScale_l(4, 0)},
        {"Degit_l", record.Degit_l(4, 0)},      {"Point_l", float(record.Point_l(4, 0))},
        {"Before", record.Before(4, 0)},        {"After", record.After(4, 0)},
        {"LoFlag", record.LoFlag(4, 0)},        {"Judge", record.Judge(4, 0)}};
    for (const auto &[name, value] : noData)
        QVERIFY2(value == -101.0f, name);
    QCOMPARE(record.Ratio(4, 0), -1.0f);
    QCOMPARE(record.unit(4, 0), QStringLiteral("True"));
    QCOMPARE(record.unit_l(4, 0), QStringLiteral("-101"));
    QCOMPARE(record.gasName(4, 0), QStringLiteral("---(---)"));
    QCOMPARE(record.RealSeqNo(0), 8);
}

void tst_History::reloadTitles_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("full");
    QTest::addColumn<QVariant>("point");
    QTest::addColumn<QVariant>("unit");
    QTest::addColumn<QString>("title");
    // The title is the name with full scale and unit in brackets. The number of decimals comes
    // from the point column: 500 gives 500 with point 0 and 500.0 with point 1.
    QTest::newRow("no decimals") << QVariant("CO") << QVariant(500) << QVariant(0) << QVariant("ppm") << "CO(500ppm)";
    QTest::newRow("one decimal") << QVariant("CO") << QVariant(500) << QVariant(1) << QVariant("ppm") << "CO(500.0ppm)";
    // A point of 12 does not give twelve decimals; the number is written in its shortest form.
    QTest::newRow("general form") << QVariant("O2") << QVariant(25.5) << QVariant(12) << QVariant("vol%")
                                  << "O2(25.5vol%)";
    // A Null full scale and unit leave the brackets empty, but a missing or empty name replaces
    // the whole title, even when full scale and unit are present.
    QTest::newRow("Null full scale and unit") << QVariant("CO") << QVariant() << QVariant(0) << QVariant() << "CO()";
    QTest::newRow("empty name") << QVariant("") << QVariant(500) << QVariant(0) << QVariant("ppm") << "---(---)";
    QTest::newRow("Null name") << QVariant() << QVariant(500) << QVariant(0) << QVariant("ppm") << "---(---)";
}

void tst_History::reloadTitles()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, full);
    QFETCH(QVariant, point);
    QFETCH(QVariant, unit);
    QFETCH(QString, title);
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (1, ?, ?)"),
            {logtype::Code(LogType::CalibrationHistory), kModel});
    // The varied columns belong to the second gas and the first keeps a proper name, so a bad name
    // is tested in a row that is otherwise usable.
    execute(
        QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo, Dates, Gas1Name, Gas2Name, Gas2Full, Gas2Point, Gas2Unit)"
                       " VALUES (1, 1, '2024-01-01 00:00:00', 'CO', ?, ?, ?, ?)"),
        {name, full, point, unit});
    clsHistory record;
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.gasName(1, 0), title);
}

void tst_History::reloadTitleInACommaLocale()
{
    // The number in the title follows the default locale, so this has to be set before ReLoad.
    // With German settings 25 and one decimal read as 25,0.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (1, ?, ?)"),
            {logtype::Code(LogType::CalibrationHistory), kModel});
    execute(QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo, Dates, Gas1Name, Gas1Full, Gas1Point, Gas1Unit)"
                           " VALUES (1, 1, '2024-01-01 00:00:00', 'O2', 25, 1, 'vol%')"));
    clsHistory record;
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.gasName(0, 0), QStringLiteral("O2(25,0vol%)"));
}

void tst_History::reloadFactor_data()
{
    // The common rows come from the shared helper; this one passes the stored factor 12.5 and the
    // value a history has to give for it, 1.25.
    addFactorRows(QVariant(12.5), 1.25f);
}

void tst_History::reloadFactor()
{
    QFETCH(QVariant, factor);
    QFETCH(float, expected);
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (1, ?, ?)"),
            {logtype::Code(LogType::CalibrationHistory), kModel});
    // The two point columns differ, 1 and 2, so the expected value depends on the right one being
    // used in the conversion.
    execute(QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo, Dates, Gas1Factor, Gas1Point, Gas1Point_l)"
                           " VALUES (1, 1, '2024-01-01 00:00:00', ?, 1, 2)"),
            {factor});
    clsHistory record;
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.Factor_l(0, 0), expected);
}

void tst_History::reloadHeaderDefaults()
{
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model, Dates, SerialNo) VALUES (1, ?, ?, ?, '  ')"),
            {logtype::Code(LogType::CalibrationHistory), kModel, QStringLiteral("2024-01-01 00:00:00")});
    clsHistory record;
    // AH1 is set beforehand to show that a Null in the header row replaces an old value with 0 and
    // does not leave it in place.
    record.setGasBaseInfo(LogBaseInfo::AH1, 1);
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("00/00"));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::AH1).toInt(), 0);
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::UserID).toString(), QString(16, '-'));
    // A header without detail rows is still loaded; only the data count is 0.
    QCOMPARE(record.DataCount(), 0);

    // The number alone does not identify a header. With another model the row is not taken, and
    // the folder stays empty instead of getting the 00/00 of a loaded header with a Null folder.
    clsHistory otherModel;
    otherModel.setSeqNo(1);
    otherModel.setModelName(QStringLiteral("KV-Other"));
    otherModel.ReLoad();
    QCOMPARE(otherModel.GasBaseInfo(LogBaseInfo::FolderID).toString(), QString());
}

void tst_History::reloadWithoutDatabaseChangesNothing()
{
    QVERIFY(QFile::remove(Globals::DatabasePath));
    clsHistory record;
    record.setSeqNo(1);
    record.setModelName(kModel);
    // The value set here must survive, so ReLoad may not clear the tables before it knows that
    // there is a database to read from. It must not create the file either.
    record.setBefore(0, 0, 5);
    record.ReLoad();
    QCOMPARE(record.Before(0, 0), 5.0f);
    QCOMPARE(record.DataCount(), 0);
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
}

void tst_History::reloadGrowsPastTheTable()
{
    // More rows than the 513 entries that the tables accept by index on a new record, so the
    // reload has to enlarge them.
    constexpr int kRows = 600;
    execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Model) VALUES (1, ?, ?)"),
            {logtype::Code(LogType::BumpTest), kModel});
    {
        dao::Database db(Globals::DatabasePath);
        // One transaction for all rows avoids a separate commit for each of the 600 inserts. The
        // block ends the connection before the record opens the database.
        dao::Transaction transaction(db);
        for (int i = 0; i < kRows; ++i)
            db.execute(QStringLiteral("INSERT INTO Bump (SeqNo, RelNo, Dates, Gas1Before) VALUES (?, 1, ?, ?)"),
                       {i + 1, kTestDate.addSecs(i), i});
        transaction.commit();
    }
    clsHistory record;
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.DataCount(), kRows);
    // Row i has number i + 1, a date i seconds after kTestDate and the value i. Newest first puts
    // row 599 at entry 0 and row 0, with number 1, at entry 599.
    QCOMPARE(record.Dates(kRows - 1), kTestDate);
    QCOMPARE(record.Before(0, kRows - 1), 0.0f);
    QCOMPARE(record.Before(0, 0), float(kRows - 1));
    QCOMPARE(record.RealSeqNo(kRows - 1), 1);
}

void tst_History::importAndReload()
{
    // Takes a bump test through the whole chain, from image to record, table and second record.
    // Bump is used because its judges are stored, so they can be compared after the reload.
    DumpImageBuilder builder;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, historyHeader(), "ST0001",
                                 {item(0x70, 10, 500, 1), item(0x71, 205, 209, 0)});
    clsHistorys logs;
    logs.setModelName(kModel);
    QVERIFY(walk(builder, logs));
    logs.Item(1)->setInstrument(&m_instrument);
    logs.Item(1)->HistoryUpdate();

    clsHistory record;
    // The database is new, so the header stored above has number 1.
    record.setSeqNo(1);
    record.setModelName(kModel);
    record.ReLoad();
    QCOMPARE(record.DataCount(), 1);
    QCOMPARE(record.Dates(0), kTestDate);
    // The name changes on the way: the walk gives CO, the reload gives the title with full scale
    // and unit.
    QCOMPARE(record.gasName(0, 0), QStringLiteral("CO(500ppm)"));
    QCOMPARE(record.gasName(1, 0), QStringLiteral("O2(25.0vol%)"));
    QCOMPARE(record.Before(1, 0), 20.5f);
    QCOMPARE(record.After(1, 0), 20.9f);
    QCOMPARE(record.Judge(0, 0), 2.0f);
    QCOMPARE(record.Judge(1, 0), 1.0f);
    QCOMPARE(record.Points(1, 0), qint16(1));
    QCOMPARE(record.unit(1, 0), QStringLiteral("vol%"));
    QCOMPARE(record.LunchBreak(0, 0), qint16(2));
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QStringLiteral("A1234"));
}

// Runs the tests with a QCoreApplication and no GUI. The moc file is included at the end because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_History)
#include "tst_history.moc"
