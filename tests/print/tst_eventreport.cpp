/*
 * Prints event reports on a surface that records texts, positions and rules, and compares the
 * record with the expected report. A test stores a log head and its events, has pageFor build a
 * job with a fresh surface and page, and lets printReport choose the report by the kind of the
 * job. Events belong to a log through their RelNo, which is the SeqNo of the head. Recorded lines
 * join their cells with a bar, and cells left empty at the end of a row do not show.
 */
#include "RecordingSurface.h"
#include "platform/WallClock.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "print/EventTableReport.h"
#include "print/PrintJob.h"
#include "print/PrintKinds.h"
#include "print/ReportPage.h"
#include "records/LogStore.h"
#include "records/RecordsFixture.h"
#include "support/TestMain.h"

#include <QtTest>

#include <memory>

namespace {

constexpr qint32 kSeqNo = 40001; // beyond 16 bits
// The apostrophe would end the string early if the model were spliced into a statement.
const QString kModel = QStringLiteral("KV'5");
// Event times are given in minutes after this moment, both when rows are stored and when at()
// builds the expected text.
const QDateTime kFirst = wallclock::at(QDate(2024, 3, 14), QTime(9, 0, 0));

// The map keeps its keys sorted, and keys() and values() follow the same order, so each value
// meets its own column.
void insert(const QString &table, const QVariantMap &columns)
{
    dao::Database db(Globals::DatabasePath);
    db.execute(logstore::InsertStatement(table, columns.keys()), columns.values());
}

// Serial number, station, user and download time are fixed here and expected again in headerBlock;
// change both together.
void insertHead(qint32 seqNo, const QString &model, LogType types)
{
    insert(QStringLiteral("Log_Head"), {{"SeqNo", seqNo},
                                        {"Model", model},
                                        {"Types", logtype::Code(types)},
                                        {"SerialNo", "A1234"},
                                        {"StationID", "ST-01"},
                                        {"UserID", "USER1"},
                                        {"Dates", "2024-03-20 17:30:00"}});
}

// The report of the job's kind, as a table job prints it below the title.
void printReport(ReportPage &page)
{
    printkinds::Of(page.job().DataType).body(page);
}

// A gas event of the log `relNo`, `minutes` after kFirst.
void insertGasEvent(const QString &table, qint32 seqNo, qint32 relNo, int minutes, const QVariant &gas,
                    const QVariant &code)
{
    insert(table, {{"SeqNo", seqNo},
                   {"RelNo", relNo},
                   {"GasNo", 1},
                   {"GasName", gas},
                   {"Alarm_Type", code},
                   {"Dates", kFirst.addSecs(60 * minutes)}});
}

// Writes the expected time with generalDateText instead of a literal, so the tests do not depend
// on the locale of the machine.
QString at(int minutes)
{
    return userlocale::generalDateText(kFirst.addSecs(60 * minutes));
}

// The log header block of insertHead.
QStringList headerBlock()
{
    // Five lines in all; the tests that look at the event table alone skip them with mid(5).
    return {
        QStringLiteral("Property|Value"),
        QStringLiteral("Serial No.|A1234"),
        QStringLiteral("Station ID|ST-01"),
        QStringLiteral("User ID|USER1"),
        QStringLiteral("Last Download|")
            + userlocale::generalDateText(wallclock::at(QDate(2024, 3, 20), QTime(17, 30))),
    };
}

} // namespace

class TestEventReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alarmEventsNewestFirst();
    void troubleEventsHeadTheirGasColumn();
    void powerEvents();
    void sensorHistory();
    void logWithoutEvents_data();
    void logWithoutEvents();
    void logNotStoredFails();
    void eventsGoOnOverPages();
    void headerBlockPlacesLabelsAndValues();
    void longDatesWidenTheirColumn_data();
    void longDatesWidenTheirColumn();

private:
    ReportPage &pageFor(LogType dataType, qint32 seqNo = kSeqNo, const QString &model = kModel);

    std::unique_ptr<RecordsFixture> m_data;
    // The page draws on this surface, so the page must be destroyed first; cleanup and pageFor
    // both keep to that order.
    std::unique_ptr<RecordingSurface> m_surface;
    std::unique_ptr<ReportPage> m_page;
    // The kind given here is only a start value; pageFor replaces the job before a page is built.
    PrintJob m_job{LogType::AlarmEvents};
};

// The expected headings and event names are English literals, so the text language is set before
// each test.
void TestEventReport::init()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    m_data = std::make_unique<RecordsFixture>();
}

void TestEventReport::cleanup()
{
    m_page.reset();
    m_surface.reset();
    m_data.reset();
}

// Puts a new job, surface and page in place of the old ones. The returned reference, and whatever
// m_surface recorded, last only until the next call or cleanup.
ReportPage &TestEventReport::pageFor(LogType dataType, qint32 seqNo, const QString &model)
{
    m_job = PrintJob(dataType);
    m_job.SeqNo = seqNo;
    m_job.ModelName = model;
    // The old page goes before the surface it refers to is replaced in the next line.
    m_page.reset();
    m_surface = std::make_unique<RecordingSurface>();
    m_page = std::make_unique<ReportPage>(*m_surface, m_job, printkinds::KindTitle(m_job));
    return *m_page;
}

// Rows are sorted by time, newest first, and numbered in that order. The events of minute 5 are
// stored as 2 and 3 and print as 3 and 2, then come minutes 2 and 0. Event 5 is the newest of all
// but belongs to the other log, so it must not appear.
void TestEventReport::alarmEventsNewestFirst()
{
    insertHead(kSeqNo, kModel, LogType::AlarmEvents);
    insertHead(kSeqNo + 1, QStringLiteral("KV-5"), LogType::AlarmEvents);
    insertGasEvent(QStringLiteral("Alarm_Event"), 1, kSeqNo, 0, "CO", -104);
    insertGasEvent(QStringLiteral("Alarm_Event"), 2, kSeqNo, 5, "H2S", -103);
    insertGasEvent(QStringLiteral("Alarm_Event"), 3, kSeqNo, 5, "O2", -999); // no name
    // A typed null string and an invalid variant both stand for Null, so this row prints only its
    // number and date.
    insertGasEvent(QStringLiteral("Alarm_Event"), 4, kSeqNo, 2, QVariant(QMetaType(QMetaType::QString)), QVariant());
    insertGasEvent(QStringLiteral("Alarm_Event"), 5, kSeqNo + 1, 9, "CO", -104); // another log
    printReport(pageFor(LogType::AlarmEvents));
    // Rows of one moment come in the reverse of their stored order; a code without a name and
    // Null fields print empty cells.
    const QStringList table{
        QStringLiteral("No|Date/Time|Gas|Event"),      QStringLiteral("1|%1|O2").arg(at(5)),
        QStringLiteral("2|%1|H2S|WARNING").arg(at(5)), QStringLiteral("3|%1").arg(at(2)),
        QStringLiteral("4|%1|CO|ALARM").arg(at(0)),
    };
    QCOMPARE(m_surface->lines(), headerBlock() + table);
    // One rule belongs to the header block and one to the heading of the event table; a log
    // without events has just the first.
    QCOMPARE(m_surface->rules.size(), 2);
}

// Trouble can concern a part of the device as well as a gas, here the pump, so the third heading
// reads Gas/Body and not Gas.
void TestEventReport::troubleEventsHeadTheirGasColumn()
{
    insertHead(kSeqNo, kModel, LogType::TroubleEvents);
    insertGasEvent(QStringLiteral("Trouble_Event"), 1, kSeqNo, 1, "Pump", -166);
    printReport(pageFor(LogType::TroubleEvents));
    QCOMPARE(m_surface->lines().mid(5), (QStringList{QStringLiteral("No|Date/Time|Gas/Body|Event"),
                                                     QStringLiteral("1|%1|Pump|Fail(PUMP)").arg(at(1))}));
}

// Power_Type 1 prints ON; 0 and Null both print OFF. The rows come out newest first, so the Null
// stored last is number 1.
void TestEventReport::powerEvents()
{
    insertHead(kSeqNo, kModel, LogType::PowerEvents);
    insert(QStringLiteral("Power_Event"), {{"SeqNo", 1}, {"RelNo", kSeqNo}, {"Dates", kFirst}, {"Power_Type", 1}});
    insert(QStringLiteral("Power_Event"),
           {{"SeqNo", 2}, {"RelNo", kSeqNo}, {"Dates", kFirst.addSecs(60)}, {"Power_Type", 0}});
    insert(QStringLiteral("Power_Event"),
           {{"SeqNo", 3}, {"RelNo", kSeqNo}, {"Dates", kFirst.addSecs(120)}, {"Power_Type", QVariant()}});
    printReport(pageFor(LogType::PowerEvents));
    QCOMPARE(m_surface->lines().mid(5),
             (QStringList{QStringLiteral("No|Date/Time|Power"), QStringLiteral("1|%1|OFF").arg(at(2)),
                          QStringLiteral("2|%1|OFF").arg(at(1)), QStringLiteral("3|%1|ON").arg(at(0))}));
}

void TestEventReport::sensorHistory()
{
    insertHead(kSeqNo, kModel, LogType::SensorChangeHistory);
    {
        dao::Database db(Globals::DatabasePath);
        // This test makes the table itself; logWithoutEvents covers a database that does not have
        // it.
        db.execute(QStringLiteral("CREATE TABLE SensorHistory (RelNo INTEGER, Dates TEXT, SensorNo TEXT, "
                                  "gasName TEXT, FullScale REAL)"));
    }
    insert(QStringLiteral("SensorHistory"),
           {{"RelNo", kSeqNo}, {"Dates", kFirst}, {"SensorNo", "S-17"}, {"gasName", "CO"}, {"FullScale", 500.5}});
    printReport(pageFor(LogType::SensorChangeHistory));
    QCOMPARE(m_surface->lines().mid(5), (QStringList{QStringLiteral("No|Date/Time|SensorNO|Gas|FullScale"),
                                                     QStringLiteral("1|%1|S-17|CO|500.5").arg(at(0))}));
    // The full scale is centred in its column, the gas at its left edge.
    const auto &edge = m_page->ColumnX;
    // ColumnX[k] is the left edge of column k counted from 0, so the gas, the fourth column,
    // begins at edge[3].
    QCOMPARE(m_surface->find(QStringLiteral("CO")).x, double(edge[3]));
    const RecordingSurface::Text full = m_surface->find(QStringLiteral("500.5"));
    // A text is centred when its left end plus half its width meets the middle between two edges.
    // The tolerance allows for edges kept as float.
    QVERIFY(qAbs(full.x + m_surface->TextWidth(full.text) / 2 - (edge[4] + edge[5]) / 2) < 0.01);
    // The table has five columns, yet entry 6 still holds the right edge of the page.
    QCOMPARE(edge[6], float(m_surface->ScaleWidth()));
}

void TestEventReport::logWithoutEvents_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::newRow("alarm events") << LogType::AlarmEvents;
    QTest::newRow("power events") << LogType::PowerEvents;
    // A missing SensorHistory table counts as a log without events and must not make the printing
    // fail.
    QTest::newRow("sensor history without its table") << LogType::SensorChangeHistory;
}

// The title's block and its two blank lines, and no table heading or rule after them.
void TestEventReport::logWithoutEvents()
{
    QFETCH(LogType, dataType);
    insertHead(kSeqNo, kModel, dataType);
    ReportPage &page = pageFor(dataType);
    printReport(page);
    QCOMPARE(m_surface->lines(), headerBlock());
    QCOMPARE(m_surface->rules.size(), 1);
    const double lastDownload = m_surface->find(QStringLiteral("Last Download")).y;
    // Three row steps below the last header line: one for that line itself and two for the blank
    // lines.
    QVERIFY(qAbs(m_surface->CurrentY() - (lastDownload + 3 * page.RowStep())) < 0.01);
}

// A log is found by SeqNo and model together. The SeqNo matches here but the stored model is
// another one, so the report fails with NotFound instead of printing a foreign log.
void TestEventReport::logNotStoredFails()
{
    insertHead(kSeqNo, QStringLiteral("KV-5"), LogType::AlarmEvents);
    ReportPage &page = pageFor(LogType::AlarmEvents);
    try {
        printReport(page);
        QFAIL("a log that is not stored cannot be printed");
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::NotFound);
        QCOMPARE(failure.message(), QStringLiteral("Data not found"));
    }
}

void TestEventReport::eventsGoOnOverPages()
{
    insertHead(kSeqNo, kModel, LogType::AlarmEvents);
    // Enough rows to need at least three pages, so that a page which follows a continued page is
    // covered too.
    constexpr int kEvents = 150;
    // Each event is a minute later than the one before, so the last one stored prints as number 1.
    for (int k = 0; k < kEvents; ++k)
        insertGasEvent(QStringLiteral("Alarm_Event"), k + 1, kSeqNo, k, "CO", -104);
    printReport(pageFor(LogType::AlarmEvents));
    QVERIFY(m_surface->pages >= 3);
    QCOMPARE(m_surface->count(QStringLiteral("Serial No.")), 1);
    // The table heading is repeated on each page, while the header block checked above prints just
    // once in the report.
    QCOMPARE(m_surface->count(QStringLiteral("Gas")), m_surface->pages);
    // Newest first, numbered on across the pages.
    QStringList numbers;
    // Event rows are known by their ending, which leaves out headings and the header block; the
    // part before the first bar is the row number.
    for (const QString &line : m_surface->lines())
        if (line.endsWith(QStringLiteral("|CO|ALARM")))
            numbers << line.section(QLatin1Char('|'), 0, 0);
    QStringList expected;
    for (int number = 1; number <= kEvents; ++number)
        expected << QString::number(number);
    QCOMPARE(numbers, expected);
    // The gas column is left-aligned on the first page and centred on the later ones.
    const auto &edge = m_page->ColumnX;
    // Gathers the different left ends of the gas texts in the order they were drawn: first that of
    // page one, then the one shared by all later pages.
    QList<double> gasX;
    for (const RecordingSurface::Text &text : m_surface->texts)
        if (text.text == QStringLiteral("CO") && !gasX.contains(text.x))
            gasX << text.x;
    QCOMPARE(gasX.size(), 2);
    QCOMPARE(gasX.at(0), double(edge[2]));
    QVERIFY(qAbs(gasX.at(1) + m_surface->TextWidth(QStringLiteral("CO")) / 2 - (edge[2] + edge[3]) / 2) < 0.01);
}

void TestEventReport::headerBlockPlacesLabelsAndValues()
{
    insertHead(kSeqNo, kModel, LogType::PowerEvents);
    printReport(pageFor(LogType::PowerEvents));
    const double width = m_surface->ScaleWidth();
    // Rounding to float gives the expected value the precision of a float position; the plain
    // double product could differ in its last digits and fail the comparison.
    QCOMPARE(m_surface->find(QStringLiteral("Serial No.")).x, double(float(0.02 * width)));
    QCOMPARE(m_surface->find(QStringLiteral("A1234")).x, double(float(0.25 * width)));
    // The headings stand centred over the columns of the labels and of the values.
    const auto centre = [this](const RecordingSurface::Text &text) {
        return text.x + m_surface->TextWidth(text.text) / 2;
    };
    const RecordingSurface::Text property = m_surface->find(QStringLiteral("Property"));
    QVERIFY(qAbs(centre(property) - float(0.06 * width)) < 0.01);
    QVERIFY(qAbs(centre(m_surface->find(QStringLiteral("Value"))) - float(0.35 * width)) < 0.01);
    // The first rule lies 30 units below the end of the heading row, not directly on it.
    QCOMPARE(m_surface->rules.at(0).y1, property.y + m_page->RowStep() + 30);
}

// The 12-hour clock adds AM or PM to the time, the 24-hour clock does not, so the two locales give
// dates of different width.
void TestEventReport::longDatesWidenTheirColumn_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("12-hour clock") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("24-hour clock") << QLocale(QLocale::German, QLocale::Germany);
}

// However long the locale writes a date, it ends before the gas column begins.
void TestEventReport::longDatesWidenTheirColumn()
{
    QFETCH(QLocale, locale);
    // The locale is set before printing, because the width of the date column depends on how the
    // date is written.
    QLocale::setDefault(locale);
    insertHead(kSeqNo, kModel, LogType::AlarmEvents);
    // Month, day and hour have two digits on either clock (22:58:58 or 10:58:58 PM), so the date
    // is written at full length.
    insert(QStringLiteral("Alarm_Event"), {{"SeqNo", 1},
                                           {"RelNo", kSeqNo},
                                           {"GasName", "CO"},
                                           {"Alarm_Type", -104},
                                           {"Dates", wallclock::at(QDate(2024, 12, 28), QTime(22, 58, 58))}});
    printReport(pageFor(LogType::AlarmEvents));
    const RecordingSurface::Text date =
        m_surface->find(userlocale::generalDateText(wallclock::at(QDate(2024, 12, 28), QTime(22, 58, 58))));
    const RecordingSurface::Text gas = m_surface->find(QStringLiteral("CO"));
    // The date must end before the gas text starts, or the two cells would run into each other.
    QVERIFY(date.x + m_surface->TextWidth(date.text) < gas.x);
    // Widening the date column moves inner edges only; the last edge stays at the page width.
    QCOMPARE(m_page->ColumnX[6], float(m_surface->ScaleWidth()));
}

KV_TEST_MAIN(TestEventReport)
#include "tst_eventreport.moc"
