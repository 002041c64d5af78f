/*
 * Builds dump images holding interval trend logs, saves each to disk and checks what clsIntervals
 * makes of it. A test describes the ring of log blocks with DumpImageBuilder, read() saves the
 * image and runs ReadBinaryLog on it, and the test then looks at the logs, their header and
 * statistics fields, their event rows and the trend files written below Globals::DataFolder.
 * TrendExpect supplies the expected trend file bytes and picks single values out of a written
 * file. A RecordsFixture that lives for one test run holds the image path and the data folder, so
 * no run sees the files of another.
 */
#include "RecordTestSupport.h"
#include "TrendExpect.h"
#include "core/modBinaryDump.h"
#include "records/clsIntervals.h"
#include "support/DumpImageBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <optional>
#include <utility>

using namespace modBinaryDump;
using namespace recordtest;
using namespace trendtest;

namespace {

// Channel 0 "CH4" 0-100 %LEL, channel 1 "O2" 0-25.0 vol%.
TrendLogHeader standardHeader()
{
    // Raw values as the image holds them. O2 has one decimal, so 195 is read back as 19.5. The
    // ratio is set on the %LEL channel only, and headerFields() checks that O2 gets the -121 mark
    // instead.
    TrendLogHeader header = twoGasHeader();
    header.channels[0].ratio = 50;
    header.channels[1].warning = 195;
    header.channels[1].alarm = 180;
    return header;
}

// Address in the image of a ring block. The tests use blocks 0 to 287 of 256 bytes each, and a log
// that begins at a block's start has keyOf(block(n)) as its key.
qint32 block(int index)
{
    return DumpImageBuilder::intervalBlock(index);
}

// The state FindIntervalRing gives the ring of the image, and where it finds the ring to start.
std::pair<qint16, qint32> ringStateAndStart(const DumpImageBuilder &builder)
{
    // FindIntervalRing answers through its three reference arguments. The end is needed for the
    // call but is not passed on to the tests.
    qint32 start = 0;
    qint32 end = 0;
    qint16 state = 0;
    FindIntervalRing(builder.image(), start, end, state);
    return {state, start};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds a test from the slot
// of the same name ending in _data. init() and cleanup() run around each test function and, for
// tests with data, around each row.
class tst_IntervalImage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyRingReadsNothing();
    void imageNotLoaded_data();
    void imageNotLoaded();
    void headerFields();
    void rangeLimitsAndUpperLimits_data();
    void rangeLimitsAndUpperLimits();
    void trendFileBytes();
    void sampleNumbersRunOnAcrossSegments();
    void fullScaleTopValue();
    void unknownChannelRecordsArePassedOver();
    void events();
    void stationEvent();
    void trailerStatistics();
    void averageRoundsToTheReadingStep_data();
    void averageRoundsToTheReadingStep();
    void barHoleLogIsReDatedByItsTrailer();
    void logWithoutTrailer();
    void headerEndsTheOpenLog();
    void headerRefused_data();
    void headerRefused();
    void twoHeadersInOneBlockStayTwoLogs();
    void ringNotWrapped();
    void ringAfterBlankFirstBlock();
    void ringWrapped();
    void ringFull();
    void blankBlocksInsideALog_data();
    void blankBlocksInsideALog();
    void folderOfTheMonthWhateverTheSeparator();
    void trendFileIsWrittenAnew();
    void logOfTheSameSecondKeepsItsOwnFile();
    void logWithoutDataHasAnEmptyFile();
    void unwritableTrendFileFailsItsLogAlone();
    void monthFolderMadeWithTheTrendFile();

private:
    // Saves the image through the fixture and returns what ReadBinaryLog returns. False does not
    // have to mean a file that failed to load: an empty ring gives it too, so tests that care look
    // at ImageStatus() as well.
    bool read(const DumpImageBuilder &builder, clsIntervals &logs);

    // Optional so that init() can build the fixture and cleanup() can destroy it for each run,
    // while QTest keeps one test object throughout.
    std::optional<RecordsFixture> m_fixture;
};

void tst_IntervalImage::init()
{
    m_fixture.emplace();
}

void tst_IntervalImage::cleanup()
{
    m_fixture.reset();
}

bool tst_IntervalImage::read(const DumpImageBuilder &builder, clsIntervals &logs)
{
    return logs.ReadBinaryLog(m_fixture->saveImage(builder));
}

void tst_IntervalImage::emptyRingReadsNothing()
{
    // A builder nobody wrote a log to. The image has the right size and loads, so the false result
    // comes from the empty ring and leaves no fail line.
    DumpImageBuilder builder;
    clsIntervals logs;
    QVERIFY(!read(builder, logs));
    QCOMPARE(logs.Count(), 0);
    QCOMPARE(logs.ImageStatus(), DumpImage::Status::Loaded);
    QVERIFY(logs.FailLine().isEmpty());
}

void tst_IntervalImage::imageNotLoaded_data()
{
    QTest::addColumn<int>("length"); // -1: no file
    QTest::addColumn<DumpImage::Status>("status");
    QTest::newRow("missing") << -1 << DumpImage::Status::Missing;
    // The file is cut to 0x4F000 bytes, which must be refused by its size before any log in it is
    // read.
    QTest::newRow("short") << 0x4F000 << DumpImage::Status::WrongSize;
}

void tst_IntervalImage::imageNotLoaded()
{
    QFETCH(int, length);
    QFETCH(DumpImage::Status, status);
    DumpImageBuilder builder;
    // The image does hold a valid log, so a count of 0 below can only come from the refusal of the
    // file, not from an empty ring.
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 5, 3);
    if (length >= 0)
        QVERIFY(builder.save(m_fixture->imagePath(), length));

    clsIntervals logs;
    QVERIFY(!logs.ReadBinaryLog(m_fixture->imagePath()));
    QCOMPARE(logs.ImageStatus(), status);
    QCOMPARE(logs.Count(), 0);
    // Reading must not create an image that was missing, nor remove one of the wrong size. No year
    // folder may appear in the data folder either.
    QCOMPARE(QFileInfo::exists(m_fixture->imagePath()), length >= 0);
    QVERIFY(!QFileInfo::exists(Globals::DataFolder + "/24"));
}

void tst_IntervalImage::headerFields()
{
    TrendLogHeader header = standardHeader();
    // The number is read as a plain 16-bit value, 291, and not as the digits 123.
    header.logNo = 0x0123;
    // Blanks around the user are trimmed, while an empty station is read as 16 dashes, the length
    // of the station field in the image.
    header.userID = "  JOHN ";
    header.stationID = "";
    header.lunchBreak = 3;
    header.ah1 = 1;
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(header).segment().samples(0, 5, 1).trailer({channelStatistics(0x20)},
                                                                                     later(600));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 1);
    // Item() takes either the key made from the header's address or a position counted from 1.
    // Both must lead to the same object.
    clsInterval *log = logs.Item(keyOf(block(0)));
    QVERIFY(log);
    QCOMPARE(logs.Item(1), log);

    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("iv14090507_A1234"));
    // Month before year here, while the folders on disk are nested year first, as in 24/03.
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("03/24"));
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::LogNo).toInt(), 0x0123);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kStart);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Last).toDateTime(), later(600));
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::UserID).toString(), QStringLiteral("JOHN"));
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::StationID).toString(), QString(16, '-'));
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::SerialNo).toString(), QStringLiteral("A1234"));
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Interval).toInt(), 10);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Sampling).toInt(), 0);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::LunchBreak).toInt(), 3);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::AH1).toInt(), 1);
    QCOMPARE(log->Types(), LogType::IntervalTrend);

    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CH4"));
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Unit).toString(), QStringLiteral("%LEL"));
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Full).toFloat(), 100.0f);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Ratio).toFloat(), 50.0f);
    // Negative values such as -101 and -121 are marks in place of a value. Tests below show raw
    // 0xFFFF read as -101 and raw 0xDDDD as -121.
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Stel).toFloat(), -101.0f);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Third).toFloat(), -121.0f);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Enable).toBool(), true);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Unit).toString(), QStringLiteral("vol%"));
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Point).toInt(), 1);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Full).toFloat(), 25.0f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Desit).toFloat(), 0.1f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Warning).toFloat(), 19.5f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Ratio).toFloat(), -121.0f); // not a %LEL channel
    // The header names two gas channels, so channel 2 is disabled and its full scale holds the
    // mark -101 rather than 0.
    QCOMPARE(log->GasListInfo(2, GasChannelInfo::Enable).toBool(), false);
    QCOMPARE(log->GasListInfo(2, GasChannelInfo::Full).toFloat(), -101.0f);
    // The low range is not in the image.
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Unit_l).toString(), QStringLiteral("-101"));
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::LoFlag).toInt(), 0);

    // Channel 4 is the temperature. Its name, unit, full scale and step are there although the
    // header set up here describes gas channels only.
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Name).toString(), QStringLiteral("Temperature"));
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Unit).toString(), QStringLiteral("\u00B0C"));
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Full).toFloat(), 70.0f);
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Desit).toFloat(), 0.1f);
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Point).toInt(), 1);
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Warning).toFloat(), -121.0f);
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Enable).toBool(), true);
    // The trailer gives statistics for CH4 alone, so the temperature keeps the mark for no value.
    QCOMPARE(log->GasListInfo(4, GasChannelInfo::Avr).toFloat(), -101.0f);
    // The log has one sample, yet none is counted here: the walk over the ring puts samples into
    // the trend file.
    QCOMPARE(log->DataCount(), 0);
}

void tst_IntervalImage::rangeLimitsAndUpperLimits_data()
{
    // The end code of the header decides whether range limits are taken over. Of the codes tried,
    // those ending in hex digit 8 carry them and those ending in 9 do not.
    QTest::addColumn<quint8>("endCode");
    QTest::addColumn<bool>("ranges");
    QTest::newRow("0x08: range limits") << quint8(0x08) << true;
    QTest::newRow("0x48: range limits") << quint8(0x48) << true;
    QTest::newRow("0x09: none") << quint8(0x09) << false;
    QTest::newRow("0x29: none") << quint8(0x29) << false;
}

void tst_IntervalImage::rangeLimitsAndUpperLimits()
{
    QFETCH(quint8, endCode);
    QFETCH(bool, ranges);
    TrendLogHeader header = standardHeader();
    header.endCode = endCode;
    // The limits are set for every row, also where the end code says there are none, so a reader
    // that ignored the code would be caught by the six zeros expected below.
    header.ranges = {0, 100, 0xDDDD, 5000, 0, 25};
    header.upperLimits = {120, 300}; // channels 0 and 1, in channel order
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(header).trailer({channelStatistics(0x20)}, later(60));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), kStart);
    // The third limit, 0xDDDD, comes back as the mark -121. Without range limits all six fields
    // are 0 and not a mark.
    const QList<int> expected = ranges ? QList<int>{0, 100, -121, 5000, 0, 25} : QList<int>(6, 0);
    // Counts on the six limit fields following each other in LogBaseInfo, from LEL_lo on, in the
    // same order as header.ranges.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(log->GasBaseInfo(LogBaseInfo::LEL_lo + i).toInt(), expected[i]);
    // Upper limits are read whatever the end code, and scaled by the channel's decimals: 120 stays
    // 120 for CH4, 300 becomes 30.0 for O2.
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::UpperLimit).toFloat(), 120.0f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::UpperLimit).toFloat(), 30.0f);
}

// Compares a whole trend file byte by byte. Each channel counts its own samples, and sample k of
// any channel goes into record k at the header's date plus k intervals, so CH4 and O2 share record
// 1 at 10 s.
void tst_IntervalImage::trendFileBytes()
{
    TrendLogHeader header = standardHeader();
    DumpImageBuilder builder;
    builder.intervalRing(block(0))
        .header(header)
        .segment()
        .samples(0, 12, 2)       // CH4 12 %LEL, samples 1 and 2
        .samples(1, 205, 1)      // O2 20.5
        .samples(0, 0, 1)        // a reading of 0: stored as -100
        .samples(1, 0xFEFE, 1)   // blank mark
        .record(250, 0x85, 1)    // temperature 25.0
        .record(250, 0x95, 1)    // temperature -25.0 (channel 5 is read as 4, negated)
        .record(0xDDDD, 0x95, 1) // a blank mark is never negated
        .trailer({channelStatistics(0x20)}, later(60));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);

    // The arguments of set() are sample number, slot, value and time. The slot is the channel
    // number plus 1, which puts CH4 in slot 1, O2 in slot 2 and the temperature in slot 5.
    TrendExpect expected;
    expected.set(1, 1, 12, later(10)).set(2, 1, 12, later(20)).set(1, 2, 20.5f, later(10));
    // A true reading of 0 is stored as -100, and the blank mark 0xFEFE as -118. Both still use up
    // a sample number, so they move the samples that follow.
    expected.set(3, 1, -100, later(30)).set(2, 2, -118, later(20));
    expected.set(1, 5, 25, later(10)).set(2, 5, -25, later(20)).set(3, 5, -121, later(30));
    QCOMPARE(RecordsFixture::readTrendFile(log->TrendFilePath()), expected.bytes());
    // The folders come from the header's date, year before month, and the file name begins with
    // the log's name.
    QCOMPARE(log->TrendFilePath(), Globals::DataFolder + "/24/03/iv14090507_A1234_T1_L1.Dat");
}

// Sample numbers belong to the log, not to the data segment: 10 samples in block 0 and 3 in the
// next segment make records 1 to 13. The run of no sample must not use up a number.
void tst_IntervalImage::sampleNumbersRunOnAcrossSegments()
{
    DumpImageBuilder builder;
    builder.intervalRing(block(0))
        .header(standardHeader())
        .segment()
        .samples(0, 7, 10)
        .samples(0, 7, 0) // a run of no sample
        .nextBlock()
        .segment()
        .samples(0, 9, 3)
        .trailer({channelStatistics(0x20)}, later(200));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const QByteArray file = RecordsFixture::readTrendFile(logs.Item(1)->TrendFilePath());
    QCOMPARE(file.size(), 13 * TrendExpect::kRecordSize);
    for (int k = 11; k <= 13; ++k) {
        // The second segment starts at record 11, dated 110 s after the header. A count begun anew
        // would have overwritten records 1 to 3.
        QCOMPARE(TrendExpect::slot(file, k, 1), 9.0f);
        QCOMPARE(TrendExpect::dayOf(file, k), TrendExpect::days(later(10 * k)));
    }
    // The last sample of the first segment is still in place.
    QCOMPARE(TrendExpect::slot(file, 10, 1), 7.0f);
}

void tst_IntervalImage::fullScaleTopValue()
{
    TrendLogHeader header = standardHeader();
    // The raw full scale 53748 is read as 100,000, which does not fit into 16 bits as it stands.
    header.channels = {gasChannel(0x02, "CH4", 53748, 0, 2)}; // full scale 100,000 ppm, desit 1
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(header).segment().samples(0, 34564, 1).samples(0, 34563, 1);
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Item(1)->GasListInfo(0, GasChannelInfo::Full).toFloat(), 100000.0f);
    const QByteArray file = RecordsFixture::readTrendFile(logs.Item(1)->TrendFilePath());
    // Raw 34564 is read as 100001, one step above the full scale, while the value just below it,
    // 34563, stands for itself. The special reading must therefore match that one value exactly.
    QCOMPARE(TrendExpect::slot(file, 1, 1), 100001.0f);
    QCOMPARE(TrendExpect::slot(file, 2, 1), 34563.0f);
}

// Records of channels the log cannot have are skipped one by one and the walk goes on behind them.
// They leave no event row, no slot in the file and no gap in the numbering: the CH4 sample after
// them is still sample 1, at 10 s.
void tst_IntervalImage::unknownChannelRecordsArePassedOver()
{
    DumpImageBuilder builder;
    builder.intervalRing(block(0))
        .header(standardHeader())
        .segment()
        .record(5, 0x86, 2) // samples of channel 6
        .record(5, 0x8F, 1) // channel 15
        .record(3, 0x76, 2) // event of channel 6
        .samples(0, 4, 1)
        .trailer({channelStatistics(0x20)}, later(60));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->EventCount(), 0);
    TrendExpect expected;
    expected.set(1, 1, 4, later(10));
    QCOMPARE(RecordsFixture::readTrendFile(log->TrendFilePath()), expected.bytes());
}

void tst_IntervalImage::events()
{
    // An event has no date of its own in the image. It is dated by the last sample before it plus
    // its own seconds, so 3 samples of 10 s and an offset of 5 give 35 s. The arguments of event()
    // are channel, seconds and event number.
    DumpImageBuilder builder;
    builder.intervalRing(block(0))
        .header(standardHeader())
        .segment()
        .samples(0, 4, 3)
        .event(0, 5, 2) // ALARM on CH4, 5 s after its sample 3
        .samples(1, 200, 3)
        .event(15, 0, 0) // NORMAL on every named gas channel: CH4 and O2 share one row
        .event(1, 7, 99) // an event number without a code
        .trailer({channelStatistics(0x20)}, later(60));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->EventCount(), 3);
    QCOMPARE(log->EventDateTimes(0), later(35));
    QCOMPARE(log->GasEvent(0, 0).toFloat(), -104.0f);
    // GasEvent() takes the channel first and the row second. A channel the event does not concern
    // holds -101 in that row.
    QCOMPARE(log->GasEvent(1, 0).toFloat(), -101.0f);
    // Both gases have taken three samples by then, so the shared event falls on 30 s. Channel 15
    // makes a single row, with -102 for CH4 and O2 and -101 for channel 2, which the header does
    // not name.
    QCOMPARE(log->EventDateTimes(1), later(30));
    QCOMPARE(log->GasEvent(0, 1).toFloat(), -102.0f);
    QCOMPARE(log->GasEvent(1, 1).toFloat(), -102.0f);
    QCOMPARE(log->GasEvent(2, 1).toFloat(), -101.0f);
    // An event number without a code still gets its row and its date, 30 + 7 s. Only the code is
    // missing, which shows as -101 and an empty text.
    QCOMPARE(log->EventDateTimes(2), later(37));
    QCOMPARE(log->GasEvent(1, 2).toFloat(), -101.0f);
    QCOMPARE(log->ComEvent(2).toString(), QString());
    // Row 3 is past the last of the three rows and gives an invalid QVariant.
    QVERIFY(!log->GasEvent(0, 3).isValid());
}

void tst_IntervalImage::stationEvent()
{
    // The station event carries 16 more bytes behind its record. A reader that stepped over 4
    // bytes only would take the station text for records, and sample 1 below would not be 6.
    DumpImageBuilder builder;
    builder.intervalRing(block(0))
        .header(standardHeader())
        .segment()
        .event(0, 0, 60, QByteArray("ST-01\0\0\0\0\0\0\0\0\0\0\0", 16))
        .samples(0, 6, 1) // read 20 bytes after the event
        .trailer({channelStatistics(0x20)}, later(60));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->EventCount(), 1);
    QCOMPARE(log->GasEvent(0, 0).toFloat(), -182.0f);
    // The zero bytes that fill up the station text are turned into blanks, and unlike the user in
    // the header the text is not trimmed: 5 characters and 11 blanks.
    QCOMPARE(log->ComEvent(0).toString(), QStringLiteral("ST-01") + QString(11, ' '));
    QCOMPARE(TrendExpect::slot(RecordsFixture::readTrendFile(log->TrendFilePath()), 1, 1), 6.0f);
}

void tst_IntervalImage::trailerStatistics()
{
    // Three statistics blocks for two channels. The second has no channel code and so applies to
    // CH4 again, where its values replace those of the first.
    TrendStatistics ch4 = channelStatistics(0x20);
    TrendStatistics again = channelStatistics(0x11); // no channel code: the channel of the block before
    again.avr = 7;
    again.max = 30;
    again.min = 2;
    // The image holds amounts without a sign, and separate bits make them negative: 0x02 the
    // minimum, 2 to -2, and 0x01 the maximum, 20.9 to -20.9.
    again.signs = 0x02;
    again.maxDate = QDateTime(); // DD DD: no date
    TrendStatistics o2 = channelStatistics(0x61);
    // The marks need no sign and no scaling: 0xFFFF is read as -101 and 0xFEFE as -118, although
    // the channel has one decimal.
    o2.avr = 0xFFFF;
    o2.max = 209;
    o2.min = 0xFEFE;
    o2.signs = 0x01;
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).trailer({ch4, again, o2}, QDateTime());
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Avr).toFloat(), 7.0f);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Max).toFloat(), 30.0f);
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Min).toFloat(), -2.0f);
    // A missing date becomes EmptyDate(), not an invalid QDateTime. The same holds for the end
    // date of the trailer, checked last.
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::MaxDate).toDateTime(), logfields::EmptyDate());
    // Only the date of the maximum was cleared, so the date of the minimum is still the one
    // channelStatistics() fills in.
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::MinDate).toDateTime(), later(20 * 60 - 307));
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Avr).toFloat(), -101.0f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Max).toFloat(), -20.9f);
    QCOMPARE(log->GasListInfo(1, GasChannelInfo::Min).toFloat(), -118.0f);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
}

void tst_IntervalImage::averageRoundsToTheReadingStep_data()
{
    QTest::addColumn<quint16>("desit");
    QTest::addColumn<quint16>("average");
    QTest::addColumn<float>("expected");
    // The average is divided by the step, rounded and multiplied again: 12 / 5 = 2.4 gives 2
    // steps, which is 10.
    QTest::newRow("down to the step") << quint16(5) << quint16(12) << 10.0f;
    // A half goes to the even number of steps: 25 / 10 = 2.5 gives 2 and so 20, while 35 / 10 =
    // 3.5 gives 4 and so 40. Rounding halves up would give 30 in the first case.
    QTest::newRow("half to even, down") << quint16(10) << quint16(25) << 20.0f;
    QTest::newRow("half to even, up") << quint16(10) << quint16(35) << 40.0f;
    QTest::newRow("step 1") << quint16(1) << quint16(7) << 7.0f;
}

void tst_IntervalImage::averageRoundsToTheReadingStep()
{
    QFETCH(quint16, desit);
    QFETCH(quint16, average);
    QFETCH(float, expected);
    TrendLogHeader header = standardHeader();
    header.channels = {gasChannel(0x02, "CO", 500, 0, 2)};
    // The step is set after the channel is made, so that each row can have its own instead of the
    // one gasChannel() chose.
    header.channels[0].desit = desit;
    TrendStatistics s = channelStatistics(0x20);
    s.avr = average;
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(header).trailer({s}, later(60));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Item(1)->GasListInfo(0, GasChannelInfo::Avr).toFloat(), expected);
}

// A bar hole log takes its date from its end: the trailer's date less one interval, here 3600 - 30
// = 3570 s after the header's date. File name and samples must not follow that change.
void tst_IntervalImage::barHoleLogIsReDatedByItsTrailer()
{
    TrendLogHeader header = standardHeader();
    header.channels = {gasChannel(0x42, "CH4", 100, 0, 1)};
    header.interval = 30;
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(header).segment().samples(0, 4, 2).trailer({channelStatistics(0x60)},
                                                                                     later(3600));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Sampling).toInt(), 1);
    QCOMPARE(log->Types(), LogType::BarHole);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), later(3600 - 30));
    // The name and the sample dates come from the header's date.
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Names).toString(), QStringLiteral("iv14090507_A1234"));
    // Sample 1 is one interval after the header's date, not after the new date of the log.
    QCOMPARE(TrendExpect::dayOf(RecordsFixture::readTrendFile(log->TrendFilePath()), 1), TrendExpect::days(later(30)));
}

// A log that simply stops is kept. It has no end date and no statistics, but its trend file is
// complete with both samples.
void tst_IntervalImage::logWithoutTrailer()
{
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 4, 2);
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
    QCOMPARE(log->GasListInfo(0, GasChannelInfo::Max).toFloat(), -101.0f);
    QCOMPARE(RecordsFixture::readTrendFile(log->TrendFilePath()).size(), 2 * TrendExpect::kRecordSize);
}

// A header met while a log is open closes that log and opens the next. The only trailer belongs to
// the second log, so the first must end up like a log without trailer and must not receive the end
// date or the maximum.
void tst_IntervalImage::headerEndsTheOpenLog()
{
    TrendLogHeader second = standardHeader();
    second.dates = later(3600);
    DumpImageBuilder builder;
    builder.intervalRing(block(0))
        .header(standardHeader())
        .segment()
        .samples(0, 4, 2)
        .header(second)
        .segment()
        .samples(0, 5, 1)
        .trailer({channelStatistics(0x20)}, later(4000));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(logs.Item(1)->GasBaseInfo(LogBaseInfo::Last).toDateTime(), logfields::EmptyDate());
    QCOMPARE(logs.Item(1)->GasListInfo(0, GasChannelInfo::Max).toFloat(), -101.0f);
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(1)->TrendFilePath()).size(), 2 * TrendExpect::kRecordSize);
    QCOMPARE(logs.Item(2)->GasBaseInfo(LogBaseInfo::Last).toDateTime(), later(4000));
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(2)->TrendFilePath()).size(), 1 * TrendExpect::kRecordSize);
}

void tst_IntervalImage::headerRefused_data()
{
    QTest::addColumn<QByteArray>("serialNo");
    QTest::addColumn<quint16>("interval");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("readSerial");
    // Letters, digits, hyphen, blank and asterisk are accepted in a serial number. A field of 20
    // zero bytes or 20 blanks counts as not filled in and is read as 20 dashes.
    QTest::newRow("identifier") << QByteArray("AB-12 *x") << quint16(600) << true << "AB-12 *x";
    QTest::newRow("zero bytes") << QByteArray(20, '\0') << quint16(10) << true << QString(20, '-');
    QTest::newRow("blanks") << QByteArray(20, ' ') << quint16(10) << true << QString(20, '-');
    // One character outside the set, here the underscore, is enough to refuse the header, and so
    // are bytes of 0xFF. In the last row the serial number is good and the interval of 15 s is the
    // reason.
    QTest::newRow("other character") << QByteArray("A12_4") << quint16(10) << false << "";
    QTest::newRow("erased bytes") << QByteArray(20, char(0xFF)) << quint16(10) << false << "";
    QTest::newRow("interval 15") << QByteArray("A1234") << quint16(15) << false << "";
}

void tst_IntervalImage::headerRefused()
{
    QFETCH(QByteArray, serialNo);
    QFETCH(quint16, interval);
    QFETCH(bool, accepted);
    QFETCH(QString, readSerial);
    TrendLogHeader header = standardHeader();
    header.serialNo = serialNo;
    header.interval = interval;
    // A good header in the next block, to show that the walk finds its way again after a refused
    // one.
    TrendLogHeader next = standardHeader();
    next.dates = later(7200);
    DumpImageBuilder builder;
    builder.intervalRing(block(0))
        .header(header)
        .segment()
        .samples(0, 4, 2)
        .trailer({channelStatistics(0x20)}, later(60))
        .nextBlock()
        .header(next)
        .segment()
        .samples(0, 5, 1);
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    // A refused header sets Error(), yet the read as a whole succeeds because the other log was
    // found.
    QCOMPARE(logs.Error(), !accepted);
    QCOMPARE(logs.Count(), accepted ? 2 : 1);
    // Looked up by key, since position 1 holds the second log when the first is refused. An
    // unknown key gives a null pointer.
    const clsInterval *first = logs.Item(keyOf(block(0)));
    if (accepted) {
        QVERIFY(first);
        QCOMPARE(first->Key(), keyOf(block(0)));
        QCOMPARE(first->GasBaseInfo(LogBaseInfo::SerialNo).toString(), readSerial);
        QCOMPARE(RecordsFixture::readTrendFile(first->TrendFilePath()).size(), 2 * TrendExpect::kRecordSize);
    } else {
        // No record, and its data passed over up to the next header.
        QVERIFY(!first);
        // The one file is that of the second log. The two samples behind the refused header must
        // not have made a file of their own.
        QCOMPARE(QDir(Globals::DataFolder + "/24/03").entryList(QDir::Files).size(), 1);
    }
    QCOMPARE(logs.Item(logs.Count())->GasBaseInfo(LogBaseInfo::Dates).toDateTime(), later(7200));
}

// Keys come from the address of the header and not from its block. With one key per block the
// second log would clash with the first.
void tst_IntervalImage::twoHeadersInOneBlockStayTwoLogs()
{
    TrendLogHeader second = standardHeader();
    second.channels = {gasChannel(0x02, "CO", 500, 0, 2)};
    second.dates = later(60);
    DumpImageBuilder builder;
    DumpImageBuilder::IntervalRingWriter ring = builder.intervalRing(block(0));
    ring.header(standardHeader()).trailer({channelStatistics(0x20)}, later(50));
    // To be taken before the second header is written, because writing moves the address on.
    const qint32 secondAddress = ring.address();
    ring.header(second).trailer({channelStatistics(0x20)}, later(120));
    // Guards the test itself: if the first log took up more than its block, the two headers would
    // no longer share one and the test would prove nothing.
    QCOMPARE(secondAddress / 256, block(0) / 256); // both in block 0

    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(logs.Item(keyOf(block(0)))->GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CH4"));
    QCOMPARE(logs.Item(keyOf(secondAddress))->GasListInfo(0, GasChannelInfo::Name).toString(), QStringLiteral("CO"));
}

void tst_IntervalImage::ringNotWrapped()
{
    // Two logs from the first block, blank blocks after them.
    TrendLogHeader second = standardHeader();
    second.dates = later(7200);
    DumpImageBuilder builder;
    DumpImageBuilder::IntervalRingWriter ring = builder.intervalRing(block(0));
    // 200 CH4 and 100 O2 samples need 200 records, not 300, as samples with the same number share
    // a record.
    ring.header(standardHeader()).segment().samples(0, 4, 200).samples(1, 200, 100);
    ring.trailer({channelStatistics(0x20)}, later(2000)).nextBlock();
    const qint32 secondAddress = ring.address();
    ring.header(second).segment().samples(0, 5, 3).trailer({channelStatistics(0x20)}, later(8000));

    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(keyOf(block(0)))->TrendFilePath()).size(),
             200 * TrendExpect::kRecordSize);
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(keyOf(secondAddress))->TrendFilePath()).size(),
             3 * TrendExpect::kRecordSize);
}

void tst_IntervalImage::ringAfterBlankFirstBlock()
{
    DumpImageBuilder builder;
    // The letter D marks a block as written, so the whole ring is first made non-blank and block 0
    // is then erased. This has to come before the logs, which are written over the filling.
    builder.intervalBlocks(QString(288, 'D')).at(block(0)).fill(256, 0xFF); // block 0 blank
    builder.intervalRing(block(287)).header(standardHeader()).segment().samples(0, 4, 3);
    builder.intervalRing(block(50)).header(standardHeader()).segment().samples(0, 4, 2);

    const auto [state, start] = ringStateAndStart(builder);
    QCOMPARE(state, kRingAfterBlankFirst);
    // Blocks 1 to 49 are not blank but hold no header, so the ring starts at the first block that
    // does, 50.
    QCOMPARE(start, block(50));

    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    // The log at the ring's last block is read up to its end, and nothing after it.
    QVERIFY(logs.Item(keyOf(block(287))));
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(keyOf(block(287)))->TrendFilePath()).size(),
             3 * TrendExpect::kRecordSize);
}

void tst_IntervalImage::ringWrapped()
{
    // The newest log began at block 280 and runs on from the first block; block 6 is the gap
    // before the oldest log, which begins at block 7.
    TrendLogHeader oldest = standardHeader();
    // One day before the newest log, which lies at the other end of the region.
    oldest.dates = later(-86400);
    DumpImageBuilder builder;
    // Fills the ring, then clears the gap, then writes the logs over the filling. In another order
    // the filling would wipe out the gap or the logs.
    builder.intervalBlocks(QString(288, 'D'));
    builder.at(block(6)).fill(256, 0xFF);
    builder.intervalRing(block(7)).header(oldest).segment().samples(0, 4, 2).trailer({channelStatistics(0x20)},
                                                                                     later(-80000));
    DumpImageBuilder::IntervalRingWriter ring = builder.intervalRing(block(280));
    ring.header(standardHeader()).segment();
    // One record of 4 bytes per sample: 512 records fill 2048 bytes, exactly the eight blocks 280
    // to 287. The header and the segment start come on top, which pushes the last records past the
    // end of the region into block 0.
    for (int i = 0; i < 8 * 64; ++i)
        ring.samples(0, quint16(i % 50), 1); // eight blocks of records: from block 280 into block 0
    ring.trailer({channelStatistics(0x20)}, later(9000));
    // Makes sure the builder did wrap and stopped short of the gap. Otherwise the image would not
    // show the case meant here.
    QVERIFY(ring.address() > block(0) && ring.address() < block(6));

    const auto [state, start] = ringStateAndStart(builder);
    QCOMPARE(state, kRingWrapped);
    QCOMPARE(start, block(7));

    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    // Reading starts behind the gap, so the oldest log comes first and the one across the end of
    // the region second.
    QCOMPARE(logs.Item(1)->Key(), keyOf(block(7)));
    const clsInterval *newest = logs.Item(keyOf(block(280)));
    QVERIFY(newest);
    QCOMPARE(newest->GasBaseInfo(LogBaseInfo::Last).toDateTime(), later(9000));
    const QByteArray file = RecordsFixture::readTrendFile(newest->TrendFilePath());
    QCOMPARE(file.size(), 8 * 64 * TrendExpect::kRecordSize);
    // The last sample is i = 511, and 511 % 50 = 11. The other branch covers a last reading of 0,
    // which the file stores as -100.
    QCOMPARE(TrendExpect::slot(file, 8 * 64, 1), float((8 * 64 - 1) % 50 == 0 ? -100 : (8 * 64 - 1) % 50));
}

void tst_IntervalImage::ringFull()
{
    // No blank block: the whole ring from its first block, up to its last.
    DumpImageBuilder builder;
    // The filling has no headers in it, so only the two logs written over it are counted. The log
    // at block 287 must stop at the end of the ring with its 3 samples and not run on into block
    // 0.
    builder.intervalBlocks(QString(288, 'D'));
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 4, 2);
    TrendLogHeader last = standardHeader();
    last.dates = later(600);
    builder.intervalRing(block(287)).header(last).segment().samples(0, 4, 3);
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(keyOf(block(287)))->TrendFilePath()).size(),
             3 * TrendExpect::kRecordSize);
}

void tst_IntervalImage::blankBlocksInsideALog_data()
{
    QTest::addColumn<int>("blankBlocks");
    QTest::addColumn<bool>("dataAfter"); // the log goes on after the blank blocks
    QTest::addColumn<int>("logs");
    // Blocks 1 and up are used: with one blank block, block 2 is blank, the log goes on in block 3
    // and the second log begins in block 4.
    QTest::newRow("one blank block, the log goes on") << 1 << true << 2;
    QTest::newRow("two blank blocks, the log goes on") << 2 << true << 2;
    // The third blank block in a row ends the data segment, not the walk.
    QTest::newRow("three blank blocks, then a log") << 3 << false << 2;
    // The second header lies in block 6, behind blocks 2 to 5, and is no longer reached.
    QTest::newRow("four blank blocks end the walk") << 4 << false << 1;
}

void tst_IntervalImage::blankBlocksInsideALog()
{
    QFETCH(int, blankBlocks);
    QFETCH(bool, dataAfter);
    QFETCH(int, logs);
    // Block 0 blank: the ring runs from the first header to the region's end, whatever lies
    // between.
    TrendLogHeader second = standardHeader();
    second.dates = later(7200);
    DumpImageBuilder builder;
    builder.intervalRing(block(1)).header(standardHeader()).segment().samples(0, 4, 2);
    int next = 2 + blankBlocks;
    // The continuation is a data segment without a header, so its sample can only belong to the
    // open log. The increment puts the second header in the block after it.
    if (dataAfter)
        builder.intervalRing(block(next++)).segment().samples(0, 6, 1).trailer({channelStatistics(0x20)}, later(100));
    builder.intervalRing(block(next)).header(second).segment().samples(0, 5, 1);

    // Named with an underscore because read would hide the member function called on the next
    // line, and logs is already the expected count.
    clsIntervals read_;
    QVERIFY(read(builder, read_));
    QCOMPARE(read_.Count(), logs);
    const QByteArray file = RecordsFixture::readTrendFile(read_.Item(1)->TrendFilePath());
    // With the continuation the log has 2 + 1 samples, and the new one is number 3 in spite of the
    // blank blocks before it.
    QCOMPARE(file.size(), (dataAfter ? 3 : 2) * TrendExpect::kRecordSize);
    if (dataAfter) {
        QCOMPARE(TrendExpect::slot(file, 3, 1), 6.0f);
        QCOMPARE(read_.Item(1)->GasBaseInfo(LogBaseInfo::Last).toDateTime(), later(100));
    }
}

void tst_IntervalImage::folderOfTheMonthWhateverTheSeparator()
{
    // The German locale separates dates with a dot. The folder text shown for the log follows it,
    // 03.24, but the path on disk must still be split into year and month.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 4, 1);
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const clsInterval *log = logs.Item(1);
    QCOMPARE(log->GasBaseInfo(LogBaseInfo::FolderID).toString(), QStringLiteral("03.24"));
    QCOMPARE(QFileInfo(log->TrendFilePath()).absolutePath(), QDir(Globals::DataFolder + "/24/03").absolutePath());
    QVERIFY(QFileInfo::exists(RecordsFixture::writtenTrendFile(log->TrendFilePath())));
}

void tst_IntervalImage::trendFileIsWrittenAnew()
{
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 4, 1);
    // QFile does not make missing folders, so the month folder must exist before the old file can
    // be put there.
    QDir().mkpath(Globals::DataFolder + "/24/03");
    const QString path = Globals::DataFolder + "/24/03/iv14090507_A1234_T1_L1.Dat";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new content on purpose: ten records against one. Appending, or writing
    // without truncating first, would leave bytes of 0x42 behind and fail the comparison.
    old.write(QByteArray(10 * TrendExpect::kRecordSize, '\x42'));
    old.close();

    clsIntervals logs;
    QVERIFY(read(builder, logs));
    TrendExpect expected;
    expected.set(1, 1, 4, later(10));
    QCOMPARE(RecordsFixture::readTrendFile(path), expected.bytes());
}

void tst_IntervalImage::logOfTheSameSecondKeepsItsOwnFile()
{
    // Same date and serial number as the first log, hence the same name. Only the kind of log
    // differs, and the two must not write into one file.
    TrendLogHeader barHole = standardHeader();
    barHole.channels = {gasChannel(0x42, "CH4", 100, 0, 1)};
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 4, 2).nextBlock();
    builder.intervalRing(block(1)).header(barHole).segment().samples(0, 9, 1).trailer({channelStatistics(0x20)},
                                                                                      QDateTime());
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Item(1)->GasBaseInfo(LogBaseInfo::Names), logs.Item(2)->GasBaseInfo(LogBaseInfo::Names));
    QVERIFY(logs.Item(1)->TrendFilePath() != logs.Item(2)->TrendFilePath());
    // The sizes differ, so a shared or swapped file would show.
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(1)->TrendFilePath()).size(), 2 * TrendExpect::kRecordSize);
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(2)->TrendFilePath()).size(), 1 * TrendExpect::kRecordSize);
}

// A header and trailer without a data segment still lead to a trend file, present but 0 bytes
// long.
void tst_IntervalImage::logWithoutDataHasAnEmptyFile()
{
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).trailer({channelStatistics(0x20)}, later(10));
    clsIntervals logs;
    QVERIFY(read(builder, logs));
    const QString written = RecordsFixture::writtenTrendFile(logs.Item(1)->TrendFilePath());
    QVERIFY(QFileInfo::exists(written));
    QCOMPARE(QFileInfo(written).size(), 0);
}

// A trend file that cannot be written is that log's failure alone: the walk reads the ring on.
void tst_IntervalImage::unwritableTrendFileFailsItsLogAlone()
{
    TrendLogHeader second = standardHeader();
    second.logNo = 2;
    // A day later, so that the second log gets a name and a file of its own and the blocked file
    // touches the first log only.
    second.dates = standardHeader().dates.addDays(1);
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 4, 2).nextBlock();
    builder.intervalRing(block(1)).header(second).segment().samples(0, 9, 3);
    // The obstacle must be in place before read(), which saves the same image once more and then
    // writes the files. The path returned is the one the failure text has to name.
    const QString blocked = blockFirstTrendFile<clsIntervals>(m_fixture->saveImage(builder));

    clsIntervals logs;
    // The failure is kept in the log it concerns, and the read itself still reports success.
    QVERIFY(read(builder, logs));
    QCOMPARE(logs.Count(), 2);
    QVERIFY2(namesUnwrittenFile(logs.Item(1)->TrendFileFailure(), blocked),
             qPrintable(logs.Item(1)->TrendFileFailure()));
    QVERIFY(logs.Item(2)->TrendFileFailure().isEmpty());
    QCOMPARE(RecordsFixture::readTrendFile(logs.Item(2)->TrendFilePath()).size(), 3 * TrendExpect::kRecordSize);
}

// The month folder is made with the trend file, not before it; a data folder that cannot hold it
// fails the log with the folder and the system's reason.
void tst_IntervalImage::monthFolderMadeWithTheTrendFile()
{
    DumpImageBuilder builder;
    builder.intervalRing(block(0)).header(standardHeader()).segment().samples(0, 4, 2);
    // Replaces the data folder with a plain file of the same name, under which no folder can be
    // made.
    QVERIFY(QDir(Globals::DataFolder).removeRecursively());
    QFile inTheWay(Globals::DataFolder);
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();

    clsIntervals logs;
    // Succeeds although its only log has no trend file, as the log itself was read.
    QVERIFY(read(builder, logs));
    const QString folder = QDir(Globals::DataFolder).filePath(QStringLiteral("24/03"));
    QVERIFY2(
        logs.Item(1)->TrendFileFailure().startsWith(QStringLiteral("Cannot create the trend folder %1: ").arg(folder)),
        qPrintable(logs.Item(1)->TrendFileFailure()));

    // With the file out of the way a new read makes the data folder and the year and month folders
    // below it, and the log has no failure.
    QVERIFY(QFile::remove(Globals::DataFolder));
    clsIntervals again;
    QVERIFY(read(builder, again));
    QVERIFY(again.Item(1)->TrendFileFailure().isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
}

// Runs the tests with a QCoreApplication, as nothing here needs a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_IntervalImage)
#include "tst_intervalimage.moc"
