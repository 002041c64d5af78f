/*
 * Checks how interval and bar hole logs are stored in the database and in trend files, and what a
 * reload makes of them. The storing tests mostly lay a dump image with DumpImageBuilder, parse it
 * into clsIntervals and call Update on its records, then query Log_Head, Interval_Event and
 * Interval_Data directly. Many reloading tests skip that path: they insert a header row and write
 * a trend file by hand, then look at the clsInterval that ReLoad fills. Both halves work through
 * the paths and switches in Globals, so a test has to set a switch before the call whose result
 * depends on it.
 */
#include "RecordTestSupport.h"
#include "TrendExpect.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "records/TrendFilePlacement.h"
#include "records/clsIntervals.h"
#include "support/DumpImageBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace recordtest;
using namespace trendtest;

namespace {

// The apostrophe in the user ID would break SQL text put together by hand, so storing it also
// proves that values reach the statement intact. upperLimits has one entry for each gas; a test
// that cuts the channels to one shortens this list as well.
TrendLogHeader standardHeader()
{
    TrendLogHeader header = twoGasHeader();
    header.userID = "O'NEIL";
    header.endCode = 0x08;
    header.ranges = {0, 100, 0xDDDD, 5000, 0, 25};
    header.upperLimits = {120, 300};
    return header;
}

// A log with three samples of each gas and two events, closed by its trailer.
void layStandardLog(DumpImageBuilder &builder, const TrendLogHeader &header, qint32 address)
{
    // The arguments of samples are channel, raw value and count. Channel 0 gets 12, 12, 0 and
    // channel 1 gets 209 three times, which comes back as 20.9 because that channel is stored with
    // a Desit of 0.1. The zero is there on purpose: a real reading of 0 must stay distinct from a
    // sample that was never written.
    builder.intervalRing(address)
        .header(header)
        .segment()
        .samples(0, 12, 2)
        .samples(0, 0, 1)
        .samples(1, 209, 3)
        .event(0, 4, 2)
        .event(1, 0, 60, "ST-01")
        .trailer({channelStatistics(0x20), channelStatistics(0x21)}, later(600));
}

// Column names go into the statement text while values are bound to the question marks, so a value
// may hold an apostrophe and an empty QVariant writes Null. The three lists grow together, which
// keeps each mark in step with its value. A column that is not named is left to the table.
void insertHead(const QList<std::pair<QString, QVariant>> &columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral("INSERT INTO Log_Head (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each one, and also
// around each data row. A slot whose name ends in _data only supplies the rows for the test of the
// same name. Helpers therefore have to stay outside the slots section, or they would be run as
// tests.
class tst_IntervalStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // storing
    void storesTheHeaderRowAndItsEvents();
    void storesTheChannels();
    void secondImportStoresNothing();
    void checkComparesTheIdentityOnly();
    void intervalAndBarHoleOfTheSameSecondAreBothStored();
    void emptyModelMatchesAnyModel();
    void barHoleWithoutReadingIsSkipped();
    void deletedTrendFileSetsError_data();
    void deletedTrendFileSetsError();
    void withoutNamesTheCountIsTheEvents();
    void samplesHeldInMemoryAreStored();
    void seqNosRunOnFromTheTables();
    void failedWriteLeavesNothing();
    void withoutDataFolderNoFileIsLeft();
    void withoutDataFolderTidyingLeavesTheWorkingFolder();
    void missingDatabaseIsReported();

    // reloading
    void reloadsAStoredLog();
    void reloadsBarHoleEvents();
    void withoutDatabaseNothingChanges();
    void nullColumnsGiveTheirDefaults();
    void modelCondition();
    void h2ChannelIsBlanked_data();
    void h2ChannelIsBlanked();
    void factorIsRescaled_data();
    void factorIsRescaled();
    void condensedView_data();
    void condensedView();
    void longLogSwitchesCondensedViewOn_data();
    void longLogSwitchesCondensedViewOn();
    void storedValuesAreMapped();
    void partialLastRecordIsIgnored();
    void samplesBeyondTheTableAreDropped();
    void eventRowsBeyondTheTableAreDropped();
    void missingTrendFileIsReported();
    void pathsStayInTheDataFolder();
    void rawDataFile();
    void rawDataFileWithoutDatabase();

private:
    bool import(const DumpImageBuilder &builder, clsIntervals &logs, const QString &model = QStringLiteral("KV-5"));
    clsInterval reloaded(qint32 seqNo, const QString &model = QString());

    // Optional so that init can build a new fixture for each test and cleanup can destroy it while
    // the test object itself lives on.
    std::optional<RecordsFixture> m_fixture;
    // Logs are handed a pointer to this member, which outlives the clsIntervals that the tests
    // create locally.
    clsInstrument m_instrument;
};

void tst_IntervalStore::init()
{
    m_fixture.emplace();
    m_instrument.setRomNumber(0x1234567);
}

// Runs after a failed check too, since a failing QVERIFY or QCOMPARE merely returns from the test
// function.
void tst_IntervalStore::cleanup()
{
    m_fixture.reset();
}

// Parses the image into `logs` and stores every record.
bool tst_IntervalStore::import(const DumpImageBuilder &builder, clsIntervals &logs, const QString &model)
{
    // The instrument supplies the RomNum of the stored row; a log without one stores 0, as
    // withoutNamesTheCountIsTheEvents shows.
    logs.setModelName(model);
    logs.setInstruments(&m_instrument);
    if (!logs.ReadBinaryLog(m_fixture->saveImage(builder)))
        return false;
    // The return value covers the parsing only. A store that fails shows in the record's Error()
    // or as a thrown Failure, so tests that expect a failure call Update themselves instead of
    // going through here.
    for (clsInterval &log : logs)
        log.Update();
    return true;
}

// Loads one row into a fresh log. SeqNo and model are set first because ReLoad picks the Log_Head
// row by both; the default empty model matches a row of any model. A Failure thrown by ReLoad
// passes through, so tests that expect one build the log themselves.
clsInterval tst_IntervalStore::reloaded(qint32 seqNo, const QString &model)
{
    clsInterval log;
    log.ClearDatas();
    log.setSeqNo(seqNo);
    log.setModelName(model);
    log.ReLoad();
    return log;
}

// ---------------------------------------------------------------- storing

void tst_IntervalStore::storesTheHeaderRowAndItsEvents()
{
    // Follows one log from the image into both tables. The expected texts derive from kStart,
    // 2024-03-14 09:05:07: the name is built from day 14, time 090507 and the serial number, and
    // Last is the trailer time 600 s later, 09:15:07.
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    clsIntervals logs;
    QVERIFY(import(builder, logs));
    QVERIFY(!logs.Item(1)->Error());
    QCOMPARE(logs.Item(1)->SeqNo(), 0); // the record keeps its own SeqNo

    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
    QCOMPARE(headValue("Names").toString(), QStringLiteral("iv14090507_A1234"));
    QCOMPARE(headValue("Dates").toString(), QStringLiteral("2024-03-14 09:05:07"));
    QCOMPARE(headValue("Last").toString(), QStringLiteral("2024-03-14 09:15:07"));
    QCOMPARE(headValue("LogNo").toInt(), 1);
    QCOMPARE(headValue("UserID").toString(), QStringLiteral("O'NEIL")); // the real text
    QCOMPARE(headValue("StationID").toString(), QStringLiteral("STATION01"));
    QCOMPARE(headValue("SerialNo").toString(), QStringLiteral("A1234"));
    QCOMPARE(headValue("Types").toInt(), logtype::Code(LogType::IntervalTrend));
    QCOMPARE(headValue("RomNum").toInt(), 0x1234567);
    QCOMPARE(headValue("Interval").toInt(), 10);
    QCOMPARE(headValue("Sampling").toInt(), 0);
    // The folder is month/year here, but the trend file lies under year/month: "03/24" belongs to
    // the path /24/03, as the reloading tests lay it out.
    QCOMPARE(headValue("FolderID").toString(), QStringLiteral("03/24"));
    QCOMPARE(headValue("Dcount").toInt(), 3 + 2); // trend records and events
    QCOMPARE(headValue("LEL_hi").toInt(), 100);
    QCOMPARE(headValue("ppm_lo").toInt(), -121);
    QCOMPARE(headValue("Model").toString(), QStringLiteral("KV-5"));

    dao::Database db(Globals::DatabasePath);
    dao::Recordset events = db.openRecordset("SELECT * FROM Interval_Event ORDER BY SeqNo");
    QCOMPARE(events.recordCount(), 2);
    QCOMPARE(events.integer("SeqNo"), 1);
    // RelNo ties an event to the SeqNo of its Log_Head row, while the event's own SeqNo counts
    // through the whole Interval_Event table.
    QCOMPARE(events.integer("RelNo"), 1);
    // Samples are 10 s apart, so the third one falls at 30 s and the event at 34 s after the
    // start: 09:05:07 becomes 09:05:41.
    QCOMPARE(events.text("Datetimes"), QStringLiteral("2024-03-14 09:05:41")); // 4 s after sample 3
    QCOMPARE(events.text("BaseDate"), QStringLiteral("2024-03-14 09:05:07"));
    QCOMPARE(events.integer("Gas1Event"), -104);
    QCOMPARE(events.integer("Gas2Event"), -101);
    // Channels without an event of their own hold -101 up to the fifth; the sixth column stays
    // Null.
    QCOMPARE(events.integer("Gas5Event"), -101);
    QVERIFY(events.isNull("Gas6Event"));
    events.moveNext();
    QCOMPARE(events.integer("SeqNo"), 2);
    QCOMPARE(events.integer("Gas2Event"), -182);
    // The text is padded with blanks to 16 characters: 5 for ST-01 and 11 blanks.
    QCOMPARE(events.text("CommonData"), QStringLiteral("ST-01") + QString(11, ' '));
    // Samples parsed from an image go to the trend file, so the data table stays empty. Rows
    // appear there for samples added in memory, see samplesHeldInMemoryAreStored.
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Interval_Data"), 0);
}

// Checks the channel columns for a used gas, an unused gas and the temperature channel, which is
// the fifth and is stored although the header describes two gases only.
void tst_IntervalStore::storesTheChannels()
{
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    clsIntervals logs;
    QVERIFY(import(builder, logs));
    QCOMPARE(headValue("Gas1Name").toString(), QStringLiteral("CH4"));
    QCOMPARE(headValue("Gas1Unit").toString(), QStringLiteral("%LEL"));
    QCOMPARE(headValue("Gas1Enable").toInt(), 1);
    QCOMPARE(headValue("Gas1UpperLimit").toDouble(), 120.0);
    // A float 0.1 widened straight to double is about 0.1000000015, which this comparison with the
    // double 0.1 would reject.
    QCOMPARE(headValue("Gas2Desit").toDouble(), 0.1); // through its shortest decimal text
    QCOMPARE(headValue("Gas2Warning").toDouble(), 1.0);
    QCOMPARE(headValue("Gas2Ratio").toDouble(), -121.0);
    // The maximum and its time come from the trailer's statistics, not from the samples: the
    // highest sample is 12, and none was taken at 09:10:00.
    QCOMPARE(headValue("Gas1Max").toDouble(), 9.0);
    QCOMPARE(headValue("Gas1MaxDate").toString(), QStringLiteral("2024-03-14 09:10:00"));
    QCOMPARE(headValue("Gas3Name").toString(), QStringLiteral(" ")); // blank when empty
    QCOMPARE(headValue("Gas3Enable").toInt(), 0);
    QCOMPARE(headValue("Gas3Full").toDouble(), -101.0);
    QCOMPARE(headValue("Gas3MaxDate").toString(), QStringLiteral("1900-01-01 00:00:00"));
    QCOMPARE(headValue("Gas1Unit_l").toString(), QStringLiteral("-101"));
    QCOMPARE(headValue("Gas1LoFlag").toInt(), 0);
    QCOMPARE(headValue("Gas5Name").toString(), QStringLiteral("Temperature"));
    QCOMPARE(headValue("Gas5Full").toDouble(), 70.0);
    QCOMPARE(headValue("Gas5Point").toInt(), 1);
    QVERIFY(headValue("Gas6Name").isNull());
}

// Parses the same image twice. The second Update must find the stored row, add neither a header
// nor events, and still not count as an error.
void tst_IntervalStore::secondImportStoresNothing()
{
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    clsIntervals first;
    QVERIFY(import(builder, first));
    clsIntervals second;
    QVERIFY(import(builder, second));
    QVERIFY(!second.Item(1)->Error());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Interval_Event"), 2);
}

// A log counts as already stored when its identity matches, whatever its other fields say. A
// changed log number and interval therefore add no row, while a changed station does.
void tst_IntervalStore::checkComparesTheIdentityOnly()
{
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    clsIntervals first;
    QVERIFY(import(builder, first));

    TrendLogHeader other = standardHeader();
    other.logNo = 9;
    other.interval = 60;
    DumpImageBuilder again;
    layStandardLog(again, other, DumpImageBuilder::intervalBlock(0));
    clsIntervals second;
    QVERIFY(import(again, second));
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);

    // Log number and interval keep their changed values, so the third image differs from the
    // second in its station alone, and the new row can only be due to that.
    other.stationID = "OTHER";
    DumpImageBuilder third;
    layStandardLog(third, other, DumpImageBuilder::intervalBlock(0));
    clsIntervals logs;
    QVERIFY(import(third, logs));
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 2);
}

// Two logs that agree in their start second must both be kept when their types differ. The bar
// hole trailer is dated 10 s after kStart and the log is dated one 10 s step before it, which
// gives kStart again.
void tst_IntervalStore::intervalAndBarHoleOfTheSameSecondAreBothStored()
{
    TrendLogHeader barHole = standardHeader();
    // With its channels cut to this single one, the otherwise unchanged header is stored as a bar
    // hole log.
    barHole.channels = {gasChannel(0x42, "CH4", 100, 0, 1)};
    barHole.upperLimits = {120};
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    builder.intervalRing(DumpImageBuilder::intervalBlock(1))
        .header(barHole)
        .segment()
        .samples(0, 5, 1)
        .trailer({channelStatistics(0x20)}, kStart.addSecs(10)); // re-dated back to kStart
    clsIntervals logs;
    QVERIFY(import(builder, logs));
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 2);
    QCOMPARE(headValue("Types", 2).toInt(), logtype::Code(LogType::BarHole));
    QCOMPARE(headValue("Sampling", 2).toInt(), 1);
    QCOMPARE(headValue("Dates", 2).toString(), headValue("Dates", 1).toString());
    // One sample and no events make a count of 1.
    QCOMPARE(headValue("Dcount", 2).toInt(), 1);
}

// An empty model acts as a wildcard in the check for a stored log. KV-7 does not match the KV-5
// row and adds a second one; the empty model then matches what is there and adds nothing.
void tst_IntervalStore::emptyModelMatchesAnyModel()
{
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    clsIntervals first;
    QVERIFY(import(builder, first, QStringLiteral("KV-5")));
    clsIntervals otherModel;
    QVERIFY(import(builder, otherModel, QStringLiteral("KV-7")));
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 2);
    clsIntervals anyModel;
    QVERIFY(import(builder, anyModel, QString()));
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 2);

    // With the table emptied there is nothing for the empty model to match, so the log is stored
    // after all. Numbering starts over as well, which is why the new row is read back as SeqNo 1.
    dao::Database(Globals::DatabasePath).execute("DELETE FROM Log_Head");
    clsIntervals noModel;
    QVERIFY(import(builder, noModel, QString()));
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
    QCOMPARE(headValue("Model", 1).toString(), QString());
}

// The trailer decides whether a bar hole log has a reading. Average, maximum and minimum of 0xFFFF
// make Update leave the log out without an error, even though the log does hold a sample.
void tst_IntervalStore::barHoleWithoutReadingIsSkipped()
{
    TrendLogHeader barHole = standardHeader();
    barHole.channels = {gasChannel(0x42, "CH4", 100, 0, 1)};
    barHole.upperLimits = {120};
    TrendStatistics blank = channelStatistics(0x20);
    blank.avr = blank.max = blank.min = 0xFFFF;
    DumpImageBuilder builder;
    builder.intervalRing(DumpImageBuilder::intervalBlock(0))
        .header(barHole)
        .segment()
        .samples(0, 5, 1)
        .trailer({blank}, later(10));
    clsIntervals logs;
    QVERIFY(import(builder, logs));
    QVERIFY(!logs.Item(1)->Error());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 0);
}

// Both rows end in an error but differ in what must remain: nothing for a new log, the earlier row
// for a stored one.
void tst_IntervalStore::deletedTrendFileSetsError_data()
{
    QTest::addColumn<bool>("storedBefore");
    QTest::newRow("new log") << false;
    QTest::newRow("stored log") << true;
}

void tst_IntervalStore::deletedTrendFileSetsError()
{
    QFETCH(bool, storedBefore);
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    if (storedBefore) {
        clsIntervals first;
        QVERIFY(import(builder, first));
    }
    // Parsing and storing are done by hand here, because the files have to disappear between
    // ReadBinaryLog and Update, and import leaves no gap between the two.
    QVERIFY(builder.save(m_fixture->imagePath()));
    clsIntervals logs;
    QVERIFY(logs.ReadBinaryLog(m_fixture->imagePath()));
    // The file the store would take: the stored log's own, or the one just written for the new log.
    const QString path = logs.Item(1)->TrendFilePath();
    // The result is not checked, since for a new log the final file may not exist yet. The pending
    // file must be there, because reading the image has just written it, so its removal is
    // verified.
    QFile::remove(path);
    QVERIFY(QFile::remove(trendfiles::PendingPath(path))); // the file read for it
    QVERIFY(!QFileInfo::exists(path));
    logs.Item(1)->Update();
    QVERIFY(logs.Item(1)->Error());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), storedBefore ? 1 : 0);
}

// Stores a log that was filled by calls instead of from an image. With no name and no samples,
// Dcount is 0 + 2 events. Fields that were never set still get a text: a single blank for the name
// and folder, sixteen dashes for the user.
void tst_IntervalStore::withoutNamesTheCountIsTheEvents()
{
    clsInterval log;
    log.setGasBaseInfo(LogBaseInfo::Dates, kStart);
    log.AddEvents(0, kStart, -104, kStart, QString());
    log.AddEvents(0, later(5), -102, kStart, QString());
    log.Update();
    QVERIFY(!log.Error());
    QCOMPARE(headValue("Dcount").toInt(), 2);
    QCOMPARE(headValue("Names").toString(), QStringLiteral(" "));
    QCOMPARE(headValue("FolderID").toString(), QStringLiteral(" "));
    QCOMPARE(headValue("UserID").toString(), QString(16, '-'));
    QCOMPARE(headValue("RomNum").toInt(), 0); // no instrument
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Interval_Event WHERE RelNo = 1"), 2);
}

// Values added with the same time share one row: the two at 10 s and the one at 20 s make two rows
// out of three calls.
void tst_IntervalStore::samplesHeldInMemoryAreStored()
{
    clsInterval log;
    log.setGasBaseInfo(LogBaseInfo::Dates, kStart);
    log.AddValue(0, later(10), 1.5f);
    log.AddValue(1, later(10), 20.9f);
    log.AddValue(0, later(20), 0.0f);
    log.setStartTime(0, later(3));
    log.Update();
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset("SELECT * FROM Interval_Data ORDER BY SeqNo");
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.integer("RelNo"), 1);
    QCOMPARE(rows.text("Datetimes"), QStringLiteral("2024-03-14 09:05:17"));
    // EvtTime comes from setStartTime, 3 s after the start, and not from the sample's own time.
    QCOMPARE(rows.text("EvtTime"), QStringLiteral("2024-03-14 09:05:10"));
    QCOMPARE(rows.number("Gas1Value"), 1.5);
    QCOMPARE(rows.number("Gas2Value"), 20.9);
    // A channel without a value holds -101 and the fifth column stays Null.
    QCOMPARE(rows.number("Gas3Value"), -101.0);
    QVERIFY(rows.isNull("Gas5Value"));
    rows.moveNext();
    QCOMPARE(rows.integer("SeqNo"), 2);
    // In this table a reading of 0 is stored as plain 0. The trend file handles it differently,
    // see storedValuesAreMapped.
    QCOMPARE(rows.number("Gas1Value"), 0.0);
}

// New numbers follow the highest ones already in the tables, each table for itself: the header
// after 41 becomes 42, and its first event after 7 becomes 8.
void tst_IntervalStore::seqNosRunOnFromTheTables()
{
    insertHead({{"SeqNo", 41}, {"Names", "older"}});
    dao::Database(Globals::DatabasePath).execute("INSERT INTO Interval_Event (SeqNo, RelNo) VALUES (7, 41)");
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    clsIntervals logs;
    QVERIFY(import(builder, logs));
    QCOMPARE(RecordsFixture::count("SELECT MAX(SeqNo) FROM Log_Head"), 42);
    QCOMPARE(RecordsFixture::count("SELECT MIN(SeqNo) FROM Interval_Event WHERE RelNo = 42"), 8);
}

// Without its event table the store fails partway. The header row must then be gone too, or a
// later import would take the log for stored although its events are lacking. Update is called
// directly, so that QVERIFY_THROWS_EXCEPTION can catch the Failure.
void tst_IntervalStore::failedWriteLeavesNothing()
{
    dao::Database(Globals::DatabasePath).execute("DROP TABLE Interval_Event");
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    QVERIFY(builder.save(m_fixture->imagePath()));
    clsIntervals logs;
    QVERIFY(logs.ReadBinaryLog(m_fixture->imagePath()));
    QVERIFY_THROWS_EXCEPTION(Failure, logs.Item(1)->Update());
    QVERIFY(logs.Item(1)->Error());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 0);
}

// Without a data folder a log's samples have nowhere to go: its store fails, and no file is left in
// the working folder.
void tst_IntervalStore::withoutDataFolderNoFileIsLeft()
{
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    QVERIFY(builder.save(m_fixture->imagePath()));
    // Cleared before the image is read, because reading already writes a pending trend file. With
    // an empty folder a path built from it could end up in the working folder.
    Globals::DataFolder.clear();
    // Hidden files are included, so a leftover with a leading dot would be noticed too.
    const QStringList before = QDir::current().entryList(QDir::Files | QDir::Hidden);
    clsIntervals logs;
    QVERIFY(logs.ReadBinaryLog(m_fixture->imagePath()));
    QVERIFY_THROWS_EXCEPTION(Failure, logs.Item(1)->Update());
    QVERIFY(logs.Item(1)->Error());
    QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 0);
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), before);
}

// Without a data folder the tidying of trend files has nothing to look through: files of the
// working folder that look like ours stay.
void tst_IntervalStore::withoutDataFolderTidyingLeavesTheWorkingFolder()
{
    QTemporaryDir working;
    QVERIFY(QDir::setCurrent(working.path()));
    // The names cover a pending file, the list of placed files and a finished trend file.
    const QStringList files{QStringLiteral("log_T1_L0.Dat.pending"), QStringLiteral("Placed trend files.txt"),
                            QStringLiteral("log_T1_L0.Dat")};
    for (const QString &name : files) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file holds the full path of the .Dat file, so the text list names a file that
        // really exists in this folder and would give the tidying something to act on.
        file.write(QDir::current().filePath(QStringLiteral("log_T1_L0.Dat")).toUtf8());
    }
    Globals::DataFolder.clear();
    dao::Database db(Globals::DatabasePath);
    trendfiles::Tidy(db);
    // Sorting by name puts the capital P before the small l, and the shorter .Dat name before the
    // same name with .pending, hence the order 1, 2, 0.
    QCOMPARE(QDir::current().entryList(QDir::Files, QDir::Name), (QStringList{files[1], files[2], files[0]}));
}

// A store without a database must throw and set the error, and it must not create a new database
// file in place of the missing one.
void tst_IntervalStore::missingDatabaseIsReported()
{
    QVERIFY(QFile::remove(Globals::DatabasePath));
    clsInterval log;
    QVERIFY_THROWS_EXCEPTION(Failure, log.Update());
    QVERIFY(log.Error());
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
}

// ---------------------------------------------------------------- reloading

void tst_IntervalStore::reloadsAStoredLog()
{
    // Full round trip through both tables and the trend file. Channel arguments count from 0 and
    // column names from 1, so GasListInfo(4, ...) reads the Gas5 columns.
    DumpImageBuilder builder;
    layStandardLog(builder, standardHeader(), DumpImageBuilder::intervalBlock(0));
    clsIntervals logs;
    QVERIFY(import(builder, logs));

    clsInterval log = reloaded(1, QStringLiteral("KV-5"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("iv14090507_A1234"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kStart);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Last).toDateTime(), later(600));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("O'NEIL"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Dcount).toInt(), 5);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::ppm_lo).toInt(), -121);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::LogNo).toInt(), 0); // not loaded
    QCOMPARE(log.GasListInfo(1, GasChannelInfo::Full).toFloat(), 25.0f);
    QCOMPARE(log.GasListInfo(1, GasChannelInfo::Desit).toFloat(), 0.1f);
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::UpperLimit).toFloat(), 120.0f);
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Max).toFloat(), 9.0f);
    QCOMPARE(log.GasListInfo(4, GasChannelInfo::Name).toString(), QStringLiteral("Temperature"));
    QCOMPARE(log.GasListInfo(4, GasChannelInfo::Max).toFloat(), -121.0f);
    QCOMPARE(log.GasListInfo(4, GasChannelInfo::MaxDate).toDateTime(), logfields::EmptyDate());

    QCOMPARE(log.DataCount(), 3);
    QCOMPARE(log.ValueCount(), 3);
    QCOMPARE(log.DateTimes(0), later(10));
    QCOMPARE(log.GasValue(0, 0).toFloat(), 12.0f);
    QCOMPARE(log.GasValue(0, 2).toFloat(), 0.0f); // a reading of 0
    QCOMPARE(log.GasValue(1, 2).toFloat(), 20.9f);
    QCOMPARE(log.GasValue(2, 0).toFloat(), -101.0f); // never written
    QCOMPARE(log.LoFlag(0), qint16(0));
    QCOMPARE(log.EventCount(), 2);
    QCOMPARE(log.EventDateTimes(0), later(34));
    QCOMPARE(log.GasEvent(0, 0).toFloat(), -104.0f);
    // The sixth channel gives -101 although its column in the table is Null.
    QCOMPARE(log.GasEvent(5, 0).toFloat(), -101.0f);
    QCOMPARE(log.ComEvent(1).toString(), QStringLiteral("ST-01") + QString(11, ' '));

    // Each call moves on to the next entry, so the sequence is checked in one go. Samples come as
    // positive numbers, events as negative ones, and 0 marks the end. The first event at 34 s lies
    // after the last sample at 30 s, so all the samples come first.
    QCOMPARE(log.getOrder(), 1);
    QCOMPARE(log.getOrder(), 2);
    QCOMPARE(log.getOrder(), 3);
    // The events follow in their stored order.
    QCOMPARE(log.getOrder(), -1);
    QCOMPARE(log.getOrder(), -2);
    QCOMPARE(log.getOrder(), 0);
}

// Re-dating a bar hole log moves its header but not its events. The start becomes 3600 - 10 = 3590
// s, while the event stays at 21 s: the second sample at 20 s plus 1 s. The event now lies before
// the log's own start and must still be loaded.
void tst_IntervalStore::reloadsBarHoleEvents()
{
    TrendLogHeader barHole = standardHeader();
    barHole.channels = {gasChannel(0x42, "CH4", 100, 0, 1)};
    barHole.upperLimits = {120};
    DumpImageBuilder builder;
    builder.intervalRing(DumpImageBuilder::intervalBlock(0))
        .header(barHole)
        .segment()
        .samples(0, 5, 2)
        .event(0, 1, 2)
        .trailer({channelStatistics(0x20)}, later(3600));
    clsIntervals logs;
    QVERIFY(import(builder, logs));
    clsInterval log = reloaded(1);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Dates).toDateTime(), later(3590));
    QCOMPARE(log.EventCount(), 1);
    QCOMPARE(log.EventDateTimes(0), later(21));
    QCOMPARE(log.DataCount(), 2);
}

// Without a database ReLoad returns quietly and leaves the log as it was: the count of 5 survives.
// With the export switched off, the start folder has to stay empty as well.
void tst_IntervalStore::withoutDatabaseNothingChanges()
{
    QVERIFY(QFile::remove(Globals::DatabasePath));
    Globals::RawDataExport = false;
    clsInterval log;
    log.setDataCount(5);
    log.setSeqNo(1);
    log.ReLoad();
    QCOMPARE(log.DataCount(), 5);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QString());
    QVERIFY(!QFileInfo::exists(Globals::DatabasePath));
    QVERIFY(QDir(Globals::StartFolder).isEmpty());
}

void tst_IntervalStore::nullColumnsGiveTheirDefaults()
{
    // A yes/no column is Null only when written so.
    insertHead({{"SeqNo", 3}, {"UserID", "  AB "}, {"Gas1Enable", QVariant()}});
    // Folder and file name are the defaults that ReLoad puts in for the Null columns. The file may
    // be empty but has to exist, since a missing trend file makes ReLoad throw.
    writeFile(Globals::DataFolder + "/00/00/Name None_T1_L0.Dat", QByteArray());
    const QDateTime before = QDateTime::currentDateTime();
    clsInterval log = reloaded(3);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("Name None"));
    // A Null date gives the current time. The reload runs a moment after the time was noted, hence
    // a tolerance of less than 5 s instead of an exact match.
    QVERIFY(qAbs(log.GasBaseInfo(LogBaseInfo::Dates).toDateTime().secsTo(wallclock::at(before.date(), before.time())))
            < 5);
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("AB"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::SerialNo).toString(), QString(20, '-'));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("00/00"));
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::LEL_lo).toInt(), -101);
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Name).toString(), QString());
    // A Null in the yes/no column reads as true. The second channel's column was left out of the
    // insert, so it is not Null and reads as false.
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Enable).toBool(), true);
    QCOMPARE(log.GasListInfo(1, GasChannelInfo::Enable).toBool(), false);
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::MaxDate).toDateTime(), logfields::NoDataDate());
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::LoFlag).toInt(), -101);
    QCOMPARE(log.GasListInfo(0, GasChannelInfo::Factor).toFloat(), -101.0f);
    QCOMPARE(log.GasListInfo(4, GasChannelInfo::Avr).toFloat(), -121.0f);
    // The temperature channel has its own defaults: EmptyDate where the gases get NoDataDate, and
    // -121 for its average.
    QCOMPARE(log.GasListInfo(4, GasChannelInfo::MinDate).toDateTime(), logfields::EmptyDate());
    QCOMPARE(log.DataCount(), 0);
    QCOMPARE(log.EventCount(), 0);
}

// A row of another model is not loaded at all, so its name stays empty. The comparison ignores
// letter case, and an empty model accepts the row.
void tst_IntervalStore::modelCondition()
{
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}, {"Model", "KV-5"}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", QByteArray());
    QCOMPARE(reloaded(1, QStringLiteral("KV-7")).GasBaseInfo(LogBaseInfo::Names).toString(), QString());
    QCOMPARE(reloaded(1, QStringLiteral("kv-5")).GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("log"));
    QCOMPARE(reloaded(1, QString()).GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("log"));
    // A model with an apostrophe is a value like any other.
    QCOMPARE(reloaded(1, QStringLiteral("K'V")).GasBaseInfo(LogBaseInfo::Names).toString(), QString());
}

// Blanking needs the exact channel name, letter case included, and is left out in maker mode.
void tst_IntervalStore::h2ChannelIsBlanked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<bool>("blanked");
    QTest::newRow("blanked") << "H2_CO-H2" << false << true;
    QTest::newRow("maker mode") << "H2_CO-H2" << true << false;
    QTest::newRow("other letter case") << "h2_co-h2" << false << false;
}

// Blanking resets name, full scale, point and enable flag only; ratio, upper limit and change keep
// their stored values. It happens before the factor is rescaled, which shows in the result: 5 *
// 10^(1 - 2) is 0.5 with the stored point, but with the blanked point of -101 the power is 10^-103
// and the float becomes 0.
void tst_IntervalStore::h2ChannelIsBlanked()
{
    QFETCH(QString, name);
    QFETCH(bool, makerMode);
    QFETCH(bool, blanked);
    insertHead({{"SeqNo", 1},
                {"Names", "log"},
                {"FolderID", "03/24"},
                {"Gas3Name", name},
                {"Gas3Full", 500.0},
                {"Gas3Point", 1},
                {"Gas3Ratio", 4.4},
                {"Gas3UpperLimit", 600.0},
                {"Gas3Change", 50.0},
                {"Gas3Factor", 5.0},
                {"Gas3Point_l", 2},
                {"Gas3Enable", 1}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", QByteArray());
    Globals::MakerMode = makerMode;
    const clsInterval log = reloaded(1);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Name).toString(), blanked ? QString() : name);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Full).toFloat(), blanked ? -101.0f : 500.0f);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Point).toInt(), blanked ? -101 : 1);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Enable).toBool(), !blanked);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::MaxDate).toDateTime(), logfields::NoDataDate());
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Ratio).toFloat(), 4.4f);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::UpperLimit).toFloat(), 600.0f);
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Change).toFloat(), 50.0f);
    // Rescaled with the Point of the channel as it then stands.
    QCOMPARE(log.GasListInfo(2, GasChannelInfo::Factor).toFloat(), blanked ? 0.0f : 0.5f);
}

// The factor is multiplied by 10^(Point - Point_l): 123 with points 1 and 2 gives 12.3. A factor
// of -101 means none and is not scaled. A Null point counts as -101, so 5 * 10^(-101 - 1) shrinks
// to 0, while a Null low point gives 5 * 10^102, too large for a float, and falls back to -101.
void tst_IntervalStore::factorIsRescaled_data()
{
    QTest::addColumn<QVariant>("factor");
    QTest::addColumn<QVariant>("point");
    QTest::addColumn<QVariant>("pointLow");
    QTest::addColumn<float>("expected");
    QTest::newRow("5, 1, 2") << QVariant(5.0) << QVariant(1) << QVariant(2) << 0.5f;
    QTest::newRow("123, 1, 2") << QVariant(123.0) << QVariant(1) << QVariant(2) << 12.3f;
    QTest::newRow("equal points") << QVariant(7.5) << QVariant(2) << QVariant(2) << 7.5f;
    QTest::newRow("no factor") << QVariant(-101.0) << QVariant(1) << QVariant(3) << -101.0f;
    QTest::newRow("Null point") << QVariant(5.0) << QVariant() << QVariant(1) << 0.0f;
    QTest::newRow("Null low point overflows") << QVariant(5.0) << QVariant(1) << QVariant() << -101.0f;
}

void tst_IntervalStore::factorIsRescaled()
{
    QFETCH(QVariant, factor);
    QFETCH(QVariant, point);
    QFETCH(QVariant, pointLow);
    QFETCH(float, expected);
    // Null values from the data rows are passed on as empty QVariants, so the column really is
    // Null and does not get the table's own default.
    insertHead({{"SeqNo", 1},
                {"Names", "log"},
                {"FolderID", "03/24"},
                {"Gas1Factor", factor},
                {"Gas1Point", point},
                {"Gas1Point_l", pointLow}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", QByteArray());
    QCOMPARE(reloaded(1).GasListInfo(0, GasChannelInfo::Factor).toFloat(), expected);
}

// The first and last records are always kept. A change inside the log keeps the record before it
// and the changed one: 5 5 5 7 keeps 3 and 4. The record before a differing last record is not
// kept, which is why 5 is absent from the first row and 4 from the second.
void tst_IntervalStore::condensedView_data()
{
    QTest::addColumn<QList<float>>("values"); // one per record, all five channels alike
    QTest::addColumn<bool>("condensed");
    QTest::addColumn<QList<int>>("kept"); // record numbers from 1
    QTest::newRow("5 5 5 7 7 9") << QList<float>{5, 5, 5, 7, 7, 9} << true << QList<int>{1, 3, 4, 6};
    QTest::newRow("5 7 7 7 5") << QList<float>{5, 7, 7, 7, 5} << true << QList<int>{1, 2, 5};
    QTest::newRow("5 5 5 5") << QList<float>{5, 5, 5, 5} << true << QList<int>{1, 4};
    QTest::newRow("one record") << QList<float>{5} << true << QList<int>{1};
    QTest::newRow("not condensed") << QList<float>{5, 5, 5, 7} << false << QList<int>{1, 2, 3, 4};
}

void tst_IntervalStore::condensedView()
{
    QFETCH(QList<float>, values);
    QFETCH(bool, condensed);
    QFETCH(QList<int>, kept);
    TrendExpect file;
    // TrendExpect counts records and channels from 1, whereas the log counts both from 0. Times
    // step by 10 s per record, so the time alone tells which record was kept.
    for (int r = 1; r <= values.size(); ++r)
        for (int c = 1; c <= 5; ++c)
            file.set(r, c, values[r - 1], later(10 * r));
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", file.bytes());
    Globals::CondensedView = condensed;
    const clsInterval log = reloaded(1);
    QCOMPARE(log.DataCount(), kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(log.DateTimes(i), later(10 * kept[i]));
        // kept holds record numbers from 1, so one is taken off to index the values.
        QCOMPARE(log.GasValue(4, i).toFloat(), values[kept[i] - 1]);
    }
}

// The limit is exclusive: exactly 54,000 leaves the view as it is, one more switches it on.
void tst_IntervalStore::longLogSwitchesCondensedViewOn_data()
{
    QTest::addColumn<int>("dcount");
    QTest::addColumn<bool>("condensed");
    QTest::newRow("54,000") << 54000 << false;
    QTest::newRow("54,001") << 54001 << true;
}

// The stored Dcount decides, not the length of the trend file, so three records are enough to test
// the limit. Since all three are equal, the condensed view keeps the first and the last. The
// switch in Globals itself is changed, and that outlasts this log.
void tst_IntervalStore::longLogSwitchesCondensedViewOn()
{
    QFETCH(int, dcount);
    QFETCH(bool, condensed);
    TrendExpect file;
    file.set(1, 1, 5, later(10)).set(2, 1, 5, later(20)).set(3, 1, 5, later(30));
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}, {"Dcount", dcount}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", file.bytes());
    const clsInterval log = reloaded(1);
    QCOMPARE(Globals::CondensedView, condensed);
    QCOMPARE(log.DataCount(), condensed ? 2 : 3);
}

// In a trend file 0 stands for a sample that was never written and reads as -101, while a true
// reading of 0 is written as -100. Negative zero and NaN also read as -101. Other codes such as
// -118, and ordinary values, pass through unchanged.
void tst_IntervalStore::storedValuesAreMapped()
{
    TrendExpect file;
    file.set(1, 1, 0.0f, later(10)).set(1, 2, -100.0f, later(10)).set(1, 3, -101.0f, later(10));
    file.set(1, 4, -118.0f, later(10)).set(1, 5, 3.5f, later(10));
    file.set(2, 1, -0.0f, later(20)).set(2, 2, std::numeric_limits<float>::quiet_NaN(), later(20));
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", file.bytes());
    const clsInterval log = reloaded(1);
    const QList<float> first{-101, 0, -101, -118, 3.5f};
    for (int c = 0; c < 5; ++c)
        QCOMPARE(log.GasValue(qint16(c), 0).toFloat(), first[c]);
    QCOMPARE(log.GasValue(0, 1).toFloat(), -101.0f);
    QCOMPARE(log.GasValue(1, 1).toFloat(), -101.0f);
}

// A record takes 28 bytes, so the 15 extra bytes do not make a fourth one. Setting record 3 alone
// makes the file three records long, and the two before it count too.
void tst_IntervalStore::partialLastRecordIsIgnored()
{
    TrendExpect file;
    file.set(3, 1, 5, later(30));
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", file.bytes() + QByteArray(15, '\x40'));
    QCOMPARE(reloaded(1).DataCount(), 3);
}

// The file is one record longer than the table. The surplus record has to be dropped without an
// error, and the count stops at the capacity.
void tst_IntervalStore::samplesBeyondTheTableAreDropped()
{
    TrendExpect file;
    file.set(clsInterval::kSampleCapacity + 1, 1, 5, later(10));
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", file.bytes());
    const clsInterval log = reloaded(1);
    QCOMPARE(log.DataCount(), clsInterval::kSampleCapacity);
}

// One event row more than fits is stored, and the rows are read in order of SeqNo, so the last one
// is dropped.
void tst_IntervalStore::eventRowsBeyondTheTableAreDropped()
{
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}});
    writeFile(Globals::DataFolder + "/24/03/log_T1_L0.Dat", QByteArray());
    {
        // The inner block ends the transaction and closes this connection before the reload opens
        // the database. A single transaction with one prepared statement also keeps the many
        // inserts quick.
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        dao::Statement insert = db.prepare("INSERT INTO Interval_Event (SeqNo, RelNo, Gas1Event) VALUES (?, 1, ?)");
        // The event code depends on the row number, from -100 to -104, and neighbouring rows
        // differ. The last kept event can therefore be told from the surplus row, and a table
        // shifted by one would fail the check below.
        for (int i = 1; i <= clsInterval::kEventCapacity + 1; ++i)
            insert.run({i, -100 - i % 5});
        transaction.commit();
    }
    const clsInterval log = reloaded(1);
    QCOMPARE(log.EventCount(), clsInterval::kEventCapacity);
    QCOMPARE(log.GasEvent(0, clsInterval::kEventCapacity - 1).toFloat(), float(-100 - clsInterval::kEventCapacity % 5));
}

// The header is loaded before the trend file is opened, so the name is already set when the
// Failure is thrown, while the sample count stays 0.
void tst_IntervalStore::missingTrendFileIsReported()
{
    insertHead({{"SeqNo", 1}, {"Names", "log"}, {"FolderID", "03/24"}});
    clsInterval log;
    log.setSeqNo(1);
    QVERIFY_THROWS_EXCEPTION(Failure, log.ReLoad());
    QCOMPARE(log.GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("log"));
    QCOMPARE(log.DataCount(), 0);
}

void tst_IntervalStore::pathsStayInTheDataFolder()
{
    // A stored FolderID that would leave the data folder is refused; a name is cleaned.
    writeFile(m_fixture->path("outside_T1_L0.Dat"), QByteArray(28, '\0'));
    insertHead({{"SeqNo", 1}, {"Names", "outside"}, {"FolderID", "../.."}});
    clsInterval log;
    log.setSeqNo(1);
    QVERIFY_THROWS_EXCEPTION(Failure, log.ReLoad());
    QCOMPARE(log.DataCount(), 0);

    // Slashes in a name become underscores while the dots stay, so "../../x" turns into ".._.._x",
    // one plain file name inside the data folder. The 28 zero bytes form exactly one record.
    insertHead({{"SeqNo", 2}, {"Names", "../../x"}, {"FolderID", "03/24"}});
    writeFile(Globals::DataFolder + "/24/03/.._.._x_T1_L0.Dat", QByteArray(28, '\0'));
    QCOMPARE(reloaded(2).DataCount(), 1);
}

void tst_IntervalStore::rawDataFile()
{
    // The export follows the default locale, and German gives both a dotted date and a decimal
    // comma. In the expected text "12,5,-101" is therefore the value 12.5 followed by -101.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TrendExpect file;
    // This sample falls on midnight, and the exported line then shows the date without a time.
    file.set(1, 1, 12.5f, wallclock::at(QDate(2024, 3, 14)));
    file.set(2, 1, -100, later(10)).set(2, 5, 21.25f, later(10));
    insertHead({{"SeqNo", 1}, {"Names", "a/b:c"}, {"FolderID", "03/24"}});
    writeFile(Globals::DataFolder + "/24/03/a_b_c_T1_L0.Dat", file.bytes());
    dao::Database(Globals::DatabasePath)
        .execute("INSERT INTO Interval_Event (SeqNo, RelNo, Datetimes, Gas1Event, Gas2Event) "
                 "VALUES (1, 1, '2024-03-14 09:05:20', -104, 3)");
    Globals::RawDataExport = true;
    // A start folder that already ends in a slash must still give a valid path for the CSV file.
    Globals::StartFolder += QLatin1Char('/');
    // The returned log is not needed; the file written during the reload is what counts.
    reloaded(1);
    // The default locale holds for the whole process. It is set back before the comparison,
    // because a failing QCOMPARE would leave the function at once and later tests would run with
    // the German one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QByteArray csv = RecordsFixture::readFile(m_fixture->path("Start/a_b_c.csv"));
    // The reading stored as -100 is exported as 0. In the event line the code -104 becomes ALARM,
    // the value 3 stays a number and the columns left Null become dashes.
    QCOMPARE(csv, QByteArray("14.03.2024,12,5,-101,-101,-101,-101,0\r\n"
                             "14.03.2024 09:05:17,0,-101,-101,-101,21,25,0\r\n"
                             "14.03.2024 09:05:20,ALARM,3,-----,-----,-----,-----\r\n"));
}

// The export runs even when there is no database to load from. The file takes its name from the
// Names value set beforehand, and as the log has no samples or events it must exist but be empty.
void tst_IntervalStore::rawDataFileWithoutDatabase()
{
    QVERIFY(QFile::remove(Globals::DatabasePath));
    Globals::RawDataExport = true;
    clsInterval log;
    log.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("empty"));
    log.ReLoad();
    QCOMPARE(RecordsFixture::readFile(m_fixture->path("Start/empty.csv")), QByteArray());
    QVERIFY(QFileInfo::exists(m_fixture->path("Start/empty.csv")));
}

QTEST_GUILESS_MAIN(tst_IntervalStore)
#include "tst_intervalstore.moc"
