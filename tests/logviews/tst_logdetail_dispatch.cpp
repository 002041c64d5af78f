/*
 * Checks what the detail grid, the browsed-log record and the two buttons show after an entry key
 * such as "12 G" is handed to the fixture's fill. Before each test a fresh fixture is made and
 * given a leftover selection, so a check can tell values the fill set from values it left alone.
 * The tests store rows through the fixture, fill by key, then compare a text dump of the grid and
 * the BrowseDatas fields. Successful fills must return no message; fills that cannot read the
 * database must return one and leave the grid and the selection untouched.
 */
#include "LogDetailFixture.h"
#include "platform/WallClock.h"

#include "platform/twips.h"

#include "core/modTrendFile.h"
#include "records/TrendLog.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

namespace {

// What a key that names nothing leaves in the grid. It differs from kFolderRows in its heading
// marks as well as in its empty second row, so the two outcomes cannot be confused.
const QString kResetTable = QStringLiteral(R"(
2x2
 0 -- ~Property | ~Value
 1 -- ~ | ~
)");

const QString kFolderRows = QStringLiteral(R"(
2x2
 0 -- ^Property | ^Value
 1 -- Type | Folder
)");

// Stores one header row built from the sample trend head, with only the type code and the model
// replaced. Every kind of log is therefore found under the same number and carries the same file
// name and serial, whatever its type.
void storeLog(LogType types, const QString &model = LogDetailFixture::kModel)
{
    QVariantMap head = LogDetailFixture::sampleTrendHead();
    head.insert("Types", logtype::Code(types));
    head.insert("Model", model);
    LogDetailFixture::insertHead(head);
}

// Adds count events that belong to the sample log through RelNo. SeqNo runs from 1 while the
// seconds run from 0, padded to two digits: k = 2 gives SeqNo 3 at 08:00:02. The count must stay
// at 60 or below, or the seconds stop being a valid time.
void storeEvents(const QString &table, int count)
{
    for (int k = 0; k < count; ++k)
        LogDetailFixture::insert(table,
                                 {{"SeqNo", k + 1},
                                  {"RelNo", LogDetailFixture::kSeqNo},
                                  {"GasNo", 0},
                                  {"GasName", "CH4"},
                                  {"Alarm_Type", -104},
                                  {"Dates", QStringLiteral("2024-03-15 08:00:%1").arg(k, 2, 10, QLatin1Char('0'))}});
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per row of
// its table. init and cleanup run around every such row, so no row sees the database or the window
// of another.
class tst_LogDetailDispatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedLogs_data();
    void storedLogs();
    void otherEntries_data();
    void otherEntries();
    void modelWithQuote();
    void channelColumnShownAgain();
    void columnsFitTheTable();
    void databaseCannotBeOpened_data();
    void databaseCannotBeOpened();
    void failedQuery_data();
    void failedQuery();
    void sensorChanges();
    void sensorChangesWithoutOrderColumns_data();
    void sensorChangesWithoutOrderColumns();

private:
    void selectSomethingElse();
    void checkSomethingElseBrowsed();
    void checkNothingBrowsed();

    // Optional so that init can build it and cleanup can destroy it around every row. It has to be
    // gone before cleanup looks at the open connections.
    std::optional<LogDetailFixture> m_fixture;
};

void tst_LogDetailDispatch::init()
{
    m_fixture.emplace();
    selectSomethingElse();
}

void tst_LogDetailDispatch::cleanup()
{
    m_fixture.reset();
    // Every fill closed the database it opened.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

// What an earlier selection left: a fill must set all of it.
void tst_LogDetailDispatch::selectSomethingElse()
{
    // The number 99 and the model "before" belong to no log that the tests fill, so finding them
    // afterwards proves that the fill did not write the record.
    m_fixture->window.BrowseDatas.Types = LogType::PowerEvents;
    m_fixture->window.BrowseDatas.SeqNo = 99;
    m_fixture->window.BrowseDatas.setModelName(QStringLiteral("before"));
    m_fixture->detailButton().setEnabled(true);
    m_fixture->instrumentButton().setEnabled(true);
}

// The counterpart of selectSomethingElse: each value set there is checked here, so the two must be
// changed together. A failed check returns from this helper only; the test is marked as failed,
// but its caller goes on.
void tst_LogDetailDispatch::checkSomethingElseBrowsed()
{
    QCOMPARE(m_fixture->window.BrowseDatas.Types, std::optional(LogType::PowerEvents));
    QCOMPARE(m_fixture->window.BrowseDatas.SeqNo, 99);
    QCOMPARE(m_fixture->window.BrowseDatas.ModelName(), QStringLiteral("before"));
    QVERIFY(m_fixture->detailButton().isEnabled());
    QVERIFY(m_fixture->instrumentButton().isEnabled());
}

// The model name is left out on purpose of this check's scope: an entry that is no log still sets
// it, which otherEntries verifies by itself.
void tst_LogDetailDispatch::checkNothingBrowsed()
{
    QVERIFY(!m_fixture->window.BrowseDatas.Types);
    QCOMPARE(m_fixture->window.BrowseDatas.SeqNo, 0);
    QVERIFY(!m_fixture->detailButton().isEnabled());
    QVERIFY(!m_fixture->instrumentButton().isEnabled());
}

// What the detail of each stored kind shows: its entry's letter and the grid's shape. The test
// goes through every stored kind and fails on one this table does not know.
void tst_LogDetailDispatch::storedLogs_data()
{
    struct KnownKind
    {
        LogType type;
        const char *name;
        const char *letter;
        const char *shape;
    };
    // The shape is the first line of the grid dump: rows by columns, with the heading row counted,
    // then any hidden column. "2x4 hidden 1" means a heading and one row, four columns, column 1
    // hidden. The event kinds have two rows because storedLogs stores a header without any events.
    static constexpr KnownKind known[] = {
        {LogType::IntervalTrend, "interval trend", "G", "19x6"},
        {LogType::BarHole, "bar-hole log", "a", "19x6"},
        {LogType::SnapLog, "snap log", "c", "10x6"},
        {LogType::BenzeneSelect, "benzene select", "e", "10x2"},
        {LogType::LeakCheck, "leak check", "d", "10x2"},
        {LogType::AlarmTrend, "alarm trend", "K", "15x6"},
        {LogType::CalibrationHistory, "calibration history", "H", "2x4"},
        {LogType::BumpTest, "bump test", "b", "2x5"},
        {LogType::AlarmEvents, "alarm events", "V", "2x4 hidden 1"},
        {LogType::TroubleEvents, "trouble events", "W", "2x4 hidden 1"},
        {LogType::PowerEvents, "power events", "P", "2x2"},
        {LogType::SettingChanges, "setting changes", "z", "2x2"},
        {LogType::SensorChangeHistory, "sensor changes", "Q", "2x4"},
    };
    QTest::addColumn<QString>("letter");
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("shape");
    // Going through kStored rather than the table above makes a newly added kind appear as a row
    // by itself. FindRow gives null for a kind missing from the table; that row gets an empty
    // shape, which storedLogs turns into a failure with a message saying what to add.
    for (const LogType type : logtype::kStored) {
        if (const KnownKind *kind = logtype::FindRow(known, type))
            QTest::newRow(kind->name) << kind->letter << type << kind->shape;
        else
            QTest::newRow(qPrintable(QStringLiteral("code %1").arg(logtype::Code(type))))
                << QString() << type << QString();
    }
}

void tst_LogDetailDispatch::storedLogs()
{
    QFETCH(QString, letter);
    QFETCH(LogType, types);
    QFETCH(QString, shape);
    QVERIFY2(!shape.isEmpty(), "a stored kind this test does not know: add what its detail shows");
    storeLog(types);
    modTrendFile::TrendFileWriter trend;
    // The trend file is written for every row, but its path is built with the alarm trend's code.
    // The path parts have to agree with the stored header, or the alarm trend would not find its
    // values.
    trend.WriteTrendValue(720, 1, 1, wallclock::at(QDate(2024, 3, 14), QTime(10, 12)));
    const QString trendPath =
        trendlog::TrendDatFilePath("03/24", "iv14090000_A1234", logtype::Code(LogType::AlarmTrend), 3);
    QVERIFY(QDir().mkpath(QFileInfo(trendPath).path()));
    QVERIFY(trend.commit(trendPath));

    QVERIFY(m_fixture->fill(QStringLiteral("12 ") + letter).isEmpty());
    // Only the first line of the dump is compared, so this test fixes the shape of each detail and
    // leaves the cell texts to other checks.
    QCOMPARE(dumpGrid(m_fixture->grid()).section(QLatin1Char('\n'), 0, 0), shape);
    QCOMPARE(m_fixture->window.BrowseDatas.Types, std::optional(types));
    QCOMPARE(m_fixture->window.BrowseDatas.SeqNo, 12);
    QCOMPARE(m_fixture->window.BrowseDatas.ModelName(), QStringLiteral("M1"));
    QCOMPARE(m_fixture->window.BrowseDatas.Alarm().ModelName(), QStringLiteral("M1"));
    QVERIFY(m_fixture->detailButton().isEnabled());
    QVERIFY(m_fixture->instrumentButton().isEnabled());
    // A log deleted since the tree was built still names the browsed log.
    selectSomethingElse();
    QVERIFY(m_fixture->fill(QStringLiteral("13 ") + letter).isEmpty());
    QCOMPARE(m_fixture->window.BrowseDatas.SeqNo, 13);
    QVERIFY(m_fixture->detailButton().isEnabled());
}

void tst_LogDetailDispatch::otherEntries_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("table");
    QTest::newRow("model root") << "M1 #" << kFolderRows;
    QTest::newRow("serial number") << "M1\\A1234 S" << kFolderRows;
    QTest::newRow("month") << "M1\\03/24 M" << kFolderRows;
    QTest::newRow("bar-hole folder") << "M1\\A1234 J" << kFolderRows;
    QTest::newRow("alarm trend folder") << "M1\\A1234 A" << kFolderRows;
    QTest::newRow("benzene select folder") << "M1\\A1234 f" << kFolderRows;
    QTest::newRow("folder with a numeric id") << "12 I" << kFolderRows;
    // From here on the keys name neither a folder nor a log, by their letter or by their id.
    QTest::newRow("letter of nothing") << "12 L" << kResetTable;
    QTest::newRow("capital F is nothing") << "12 F" << kResetTable;
    QTest::newRow("letters are case-sensitive") << "12 g" << kResetTable;
    QTest::newRow("two letters") << "12 GG" << kResetTable;
    // Pasted into a query as it stands, this id would match every header row and show the stored
    // log.
    QTest::newRow("id that is no number") << "1 OR 1=1 G" << kResetTable;
    QTest::newRow("id with a fraction") << "12.0 G" << kResetTable;
    // 4294967308 is 2^32 + 12, so an id cut down to 32 bits would become 12 and show the stored
    // log.
    QTest::newRow("id beyond 32 bits") << "4294967308 G" << kResetTable;
    QTest::newRow("no id") << "G" << kResetTable;
    QTest::newRow("empty key") << "" << kResetTable;
}

void tst_LogDetailDispatch::otherEntries()
{
    QFETCH(QString, key);
    QFETCH(QString, table);
    // Log 12 exists and is an interval trend, so a key that is wrongly read as "12 G" shows a 19x6
    // grid instead of passing unnoticed.
    storeLog(LogType::IntervalTrend);
    QVERIFY(m_fixture->fill(key).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), table);
    checkNothingBrowsed();
    QCOMPARE(m_fixture->window.BrowseDatas.ModelName(), QStringLiteral("M1"));
}

void tst_LogDetailDispatch::modelWithQuote()
{
    // A quote in the model would end a text literal early if the name were pasted into the query
    // unescaped. Finding the file name in row 1 shows that the header was really read.
    storeLog(LogType::IntervalTrend, QStringLiteral("M'1"));
    QVERIFY(m_fixture->fill(QStringLiteral("12 G"), QStringLiteral("M'1")).isEmpty());
    QCOMPARE(m_fixture->grid().TextMatrix(1, 1), QStringLiteral("iv14090000_A1234"));
    QCOMPARE(m_fixture->window.BrowseDatas.ModelName(), QStringLiteral("M'1"));
    // Models compare without regard to case, as every stored text does.
    QVERIFY(m_fixture->fill(QStringLiteral("12 G"), QStringLiteral("m'1")).isEmpty());
    QCOMPARE(m_fixture->grid().TextMatrix(1, 1), QStringLiteral("iv14090000_A1234"));
}

void tst_LogDetailDispatch::channelColumnShownAgain()
{
    storeLog(LogType::AlarmEvents);
    storeEvents(QStringLiteral("Alarm_Event"), 3);
    LogDetailFixture::insertHead({{"SeqNo", 13}, {"Types", logtype::Code(LogType::PowerEvents)}});
    // The alarm events are shown twice before each other fill, so that whichever grid a fill
    // writes, it has shown them with their channel column hidden.
    const auto showAlarmEvents = [this] {
        for (int time = 0; time < 2; ++time) {
            QVERIFY(m_fixture->fill(QStringLiteral("12 V")).isEmpty());
            QVERIFY(m_fixture->grid().ColHidden(1));
        }
    };
    showAlarmEvents();
    QVERIFY(m_fixture->fill(QStringLiteral("13 P")).isEmpty());
    // A column still hidden would add "hidden 1" to this first line, as it does for the alarm
    // events, so comparing with the bare shape also checks that column 1 is visible again.
    QCOMPARE(dumpGrid(m_fixture->grid()).section(QLatin1Char('\n'), 0, 0), QStringLiteral("2x2"));
    showAlarmEvents();
    QVERIFY(m_fixture->fill(QStringLiteral("12 G")).isEmpty());
    QCOMPARE(dumpGrid(m_fixture->grid()).section(QLatin1Char('\n'), 0, 0), QStringLiteral("19x6"));
    showAlarmEvents();
    // The id "x" is no number, yet a folder letter is enough for the folder rows.
    QVERIFY(m_fixture->fill(QStringLiteral("x M")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), kFolderRows);
}

void tst_LogDetailDispatch::columnsFitTheTable()
{
    storeLog(LogType::IntervalTrend);
    m_fixture->window.resize(1200, 900);
    QVERIFY(m_fixture->fill(QStringLiteral("12 G")).isEmpty());
    // Six columns share the width: at least a fifth for the labels, at least equal parts of the
    // rest for the others (a column grows to its texts).
    const FlexGrid &six = m_fixture->grid();
    // Column widths are in twips and the widget's width is in pixels, so it is converted before
    // they are compared.
    const int width = twips::fromPixelsX(six.width());
    QVERIFY2(six.ColWidth(0) >= width / 5 - 20, qPrintable(QString::number(six.ColWidth(0))));
    // The labels take a fifth and the other five columns share four fifths, which makes 4/25 each.
    // With a width of 10000 twips, column 0 needs at least 1980 and column 2 at least 1580 once
    // the tolerance of 20 is taken off.
    QVERIFY2(six.ColWidth(2) >= width * 4 / 25 - 20, qPrintable(QString::number(six.ColWidth(2))));
    QVERIFY(m_fixture->fill(QStringLiteral("x M")).isEmpty());
    // Two columns: at least three tenths for the labels.
    const FlexGrid &two = m_fixture->grid();
    QCOMPARE(twips::fromPixelsX(two.width()), width);
    QVERIFY2(two.ColWidth(0) >= width * 3 / 10 - 20, qPrintable(QString::number(two.ColWidth(0))));
}

void tst_LogDetailDispatch::databaseCannotBeOpened_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file at DatabasePath; none when null
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QByteArray() << "Could not find file";
    QTest::newRow("not a database") << QByteArray(4096, 'x') << "file is not a database";
}

void tst_LogDetailDispatch::databaseCannotBeOpened()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // The removal must succeed, so the fixture has to have created the database already. Both rows
    // start from a missing file, and only the second puts something in its place.
    QVERIFY(QFile::remove(Globals::DatabasePath));
    if (!content.isNull()) {
        // The file object lives in this block so that it is flushed and closed before the fill
        // opens the same path.
        QFile file(Globals::DatabasePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Taken after the file is removed or replaced. SQLite by default creates a missing database
    // when it opens it, so comparing the folder afterwards shows that the fill left no new file
    // behind.
    const QStringList entries = LogDetailFixture::dataFolderEntries();
    const QString gridBefore = dumpGrid(m_fixture->grid());

    const QList<dialogs::Request> messages = m_fixture->fill(QStringLiteral("12 G"));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.startsWith(QStringLiteral("The log's details were not shown.\n")),
             qPrintable(messages[0].text));
    QVERIFY2(messages[0].text.contains(reason), qPrintable(messages[0].text));
    QCOMPARE(messages[0].title, QStringLiteral("Data Base Error"));
    // The grid and the browsed log stay as they were.
    QCOMPARE(dumpGrid(m_fixture->grid()), gridBefore);
    checkSomethingElseBrowsed();
    QCOMPARE(LogDetailFixture::dataFolderEntries(), entries);
    QCOMPARE(RecordsFixture::readFile(Globals::DatabasePath), content.isNull() ? QByteArray() : content);
}

void tst_LogDetailDispatch::failedQuery_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<LogType>("types");
    QTest::newRow("header table") << "Log_Head"
                                  << "12 G" << LogType::IntervalTrend;
    QTest::newRow("bump tests") << "Bump"
                                << "12 b" << LogType::BumpTest;
    QTest::newRow("alarm events") << "Alarm_Event"
                                  << "12 V" << LogType::AlarmEvents;
    QTest::newRow("leak checks") << "Leak"
                                 << "12 d" << LogType::LeakCheck;
}

void tst_LogDetailDispatch::failedQuery()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(LogType, types);
    storeLog(types);
    storeEvents(QStringLiteral("Alarm_Event"), 1);
    // The table is dropped only after the rows are stored, since storeEvents needs Alarm_Event to
    // exist.
    LogDetailFixture::execute(QStringLiteral("DROP TABLE ") + table);
    // Puts a known grid on the screen to compare with later. This fill also clears the browsed
    // log, so the leftover selection has to be set again after it, not before.
    QVERIFY(m_fixture->fill(QStringLiteral("x M")).isEmpty());
    selectSomethingElse();

    // As the start tells it, each time the log is asked for: the database and the table it lacks.
    for (int time = 1; time <= 2; ++time) {
        const QList<dialogs::Request> messages = m_fixture->fill(key);
        QCOMPARE(messages.size(), 1);
        const QString database = QDir::toNativeSeparators(Globals::DatabasePath);
        QVERIFY2(
            messages[0].text.startsWith(
                QStringLiteral("The log's details were not shown.\nThe database %1 cannot be used: ").arg(database)),
            qPrintable(messages[0].text));
        // The table name is compared without regard to case, so the message may spell it
        // differently from the DROP statement.
        QVERIFY2(messages[0].text.contains(QStringLiteral("it has no table %1.").arg(table), Qt::CaseInsensitive),
                 qPrintable(messages[0].text));
        QCOMPARE(messages[0].title, QStringLiteral("Data Base Error"));
        // The folder shown before stays, and so does the browsed log.
        COMPARE_DUMP(dumpGrid(m_fixture->grid()), kFolderRows);
        checkSomethingElseBrowsed();
    }
}

void tst_LogDetailDispatch::sensorChanges()
{
    // This program never makes the table: the log shows its headings and one empty row.
    LogDetailFixture::insertHead({{"Types", logtype::Code(LogType::SensorChangeHistory)}});
    QVERIFY(m_fixture->fill(QStringLiteral("12 Q")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
2x4
 0 -- ^DateTime | ^SensorNO | ^Gas | ^FullScale
 1 --  |  |  | ^
)");
    QVERIFY(m_fixture->detailButton().isEnabled());

    // A table written elsewhere, without a FullScale column.
    LogDetailFixture::execute(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER PRIMARY KEY, RelNo INTEGER, "
                                             "Dates TEXT, SensorNo INTEGER, gasName TEXT)"));
    LogDetailFixture::insert(
        "SensorHistory",
        {{"SeqNo", 1}, {"RelNo", 12}, {"Dates", "2024-03-14 00:00:00"}, {"SensorNo", 2}, {"gasName", "CO"}});
    // This row has no SensorNo and a null gasName. The missing number is shown as dashes, the
    // missing gas as an empty cell.
    LogDetailFixture::insert("SensorHistory",
                             {{"SeqNo", 2}, {"RelNo", 12}, {"Dates", "2024-03-15 08:30:00"}, {"gasName", QVariant()}});
    QVERIFY(m_fixture->fill(QStringLiteral("12 Q")).isEmpty());
    // The newest change comes first, so SeqNo 2 is in row 1. A time of midnight is left out:
    // 2024-03-14 00:00:00 shows as 3/14/2024. FullScale stays empty because the table has no such
    // column.
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), R"(
3x4
 0 -- ^DateTime | ^SensorNO | ^Gas | ^FullScale
 1 -- 3/15/2024 8:30:00 AM | ----- |  | ^
 2 -- 3/14/2024 | 2 | CO | ^
)");

    LogDetailFixture::execute(QStringLiteral("ALTER TABLE SensorHistory ADD COLUMN FullScale REAL"));
    LogDetailFixture::execute(QStringLiteral("UPDATE SensorHistory SET FullScale = 500.5 WHERE SeqNo = 1"));
    QVERIFY(m_fixture->fill(QStringLiteral("12 Q")).isEmpty());
    // SeqNo 1 is the older change and sits in row 2, so its 500.5 is read there. Row 1 now shows
    // dashes: the column exists but holds null, unlike the empty cell for a column that does not
    // exist.
    QCOMPARE(m_fixture->grid().TextMatrix(2, 3), QStringLiteral("500.5"));
    QCOMPARE(m_fixture->grid().TextMatrix(1, 3), QStringLiteral("-----"));
}

void tst_LogDetailDispatch::sensorChangesWithoutOrderColumns_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("expected");

    // Both rows of this table expect sensor 3 above sensor 2, the reverse of the order in which
    // they are inserted, so a grid in plain insertion order fails.
    QTest::newRow("no Dates: newest by SeqNo, dates empty")
        << "SeqNo INTEGER PRIMARY KEY, RelNo INTEGER, SensorNo INTEGER, gasName TEXT"
        << R"(
3x4
 0 -- ^DateTime | ^SensorNO | ^Gas | ^FullScale
 1 --  | 3 | H2S | ^
 2 --  | 2 | CO | ^
)";
    QTest::newRow("no SeqNo: newest by Dates") << "RelNo INTEGER, Dates TEXT, SensorNo INTEGER, gasName TEXT"
                                               << R"(
3x4
 0 -- ^DateTime | ^SensorNO | ^Gas | ^FullScale
 1 -- 3/15/2024 8:30:00 AM | 3 | H2S | ^
 2 -- 3/14/2024 | 2 | CO | ^
)";
}

// A table written elsewhere without the columns that order it: its cells, not the engine's error.
void tst_LogDetailDispatch::sensorChangesWithoutOrderColumns()
{
    QFETCH(QString, columns);
    QFETCH(QString, expected);
    LogDetailFixture::insertHead({{"Types", logtype::Code(LogType::SensorChangeHistory)}});
    LogDetailFixture::execute(QStringLiteral("CREATE TABLE SensorHistory (%1)").arg(columns));
    // The flags are taken from the column list itself, because an insert that names a column the
    // table lacks would fail.
    const bool hasDates = columns.contains(QStringLiteral("Dates"));
    const bool hasSeqNo = columns.contains(QStringLiteral("SeqNo"));
    // Only the first element spells out std::tuple; the second takes its type from it. With n = 2
    // the row has SensorNo 3, gas H2S and the later date, so it is the newest by either column.
    for (const auto &[n, date, gas] : {std::tuple{1, "2024-03-14 00:00:00", "CO"}, {2, "2024-03-15 08:30:00", "H2S"}}) {
        QVariantMap row{{"RelNo", 12}, {"SensorNo", n + 1}, {"gasName", gas}};
        if (hasDates)
            row.insert(QStringLiteral("Dates"), date);
        if (hasSeqNo)
            row.insert(QStringLiteral("SeqNo"), n);
        LogDetailFixture::insert("SensorHistory", row);
    }
    QVERIFY(m_fixture->fill(QStringLiteral("12 Q")).isEmpty());
    COMPARE_DUMP(dumpGrid(m_fixture->grid()), expected);
}

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// at the end, after the class is complete.
KV_TEST_MAIN(tst_LogDetailDispatch)
#include "tst_logdetail_dispatch.moc"
