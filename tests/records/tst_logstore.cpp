/*
 * Checks that a log's head row and its event rows are stored together or not at all, that existing
 * head rows can be found, and that unusable column values are read as defaults. The tests that
 * need the database open their own connection on Globals::DatabasePath, while init and cleanup
 * surround each run with a new RecordsFixture. Rows are filled against InsertColumns objects in
 * static storage. Such a form takes its column names from the first row stored and outlives the
 * test, so rows sharing a form must add the same columns in the same order.
 */
#include "RecordsFixture.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "records/LogStore.h"
#include "records/LogType.h"
#include "support/FailureOf.h"

#include <QTest>

using namespace logstore;

namespace {

// The stored codes of three kinds.
constexpr qint32 kIntervalTrend = logtype::Code(LogType::IntervalTrend);
constexpr qint32 kAlarmTrend = logtype::Code(LogType::AlarmTrend);
constexpr qint32 kCalibration = logtype::Code(LogType::CalibrationHistory);

// The forms of the rows the tests store: a head row of Types alone, the event rows of two tables.
InsertColumns s_typesOnly(QStringLiteral("Log_Head"), 1);
InsertColumns s_alarmEvents(QStringLiteral("Alarm_Event"), 2);
InsertColumns s_troubleEvents(QStringLiteral("Trouble_Event"), 2);

// Callers must not add further columns: the form is shared by several tests and holds Types alone.
RowValues typesRow(qint32 types)
{
    RowValues row(s_typesOnly);
    row.add(QStringLiteral("Types"), types);
    return row;
}

// Builds count event rows through a callback that is given the row's index, so a count of 3 yields
// GasNo 0, 1, 2 and the names "gas 0" to "gas 2". The callback captures nothing and can therefore
// run after this function has returned. It adds neither SeqNo nor RelNo; the tests expect StoreLog
// to supply both.
DetailRows eventRows(qint64 count, InsertColumns &columns = s_alarmEvents)
{
    return {
        columns, count, [](qint64 i, RowValues &row) {
            row.add(QStringLiteral("GasNo"), qint32(i)).add(QStringLiteral("GasName"), QStringLiteral("gas %1").arg(i));
        }};
}

} // namespace

// Qt Test runs the private slots as tests, except init, cleanup and those ending in _data, which
// supply the rows for the test of the same name.
class tst_LogStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertStatement();
    void storeLogNumbersTheRows();
    void storeLogRunsOnFromTheTables();
    void failedDetailLeavesNothing();
    void columnsOutOfPlace();
    void headRowExists();
    void blankWhenEmpty_data();
    void blankWhenEmpty();
    void wholeRecordCount();
    void headRowDefaults();
    void headRowNonFiniteNumbers_data();
    void headRowNonFiniteNumbers();

private:
    // Owned by this class: created in init, deleted in cleanup and null between tests.
    RecordsFixture *m_fixture = nullptr;
};

void tst_LogStore::init()
{
    // Qt Test calls init before every test function and again for every data row, so no stored
    // rows should be expected from an earlier run.
    m_fixture = new RecordsFixture;
}

void tst_LogStore::cleanup()
{
    // This is reached after a failed check too, since a failing QCOMPARE merely returns from the
    // test function.
    delete m_fixture;
    m_fixture = nullptr;
}

void tst_LogStore::insertStatement()
{
    QCOMPARE(InsertStatement(QStringLiteral("T"), {QStringLiteral("a"), QStringLiteral("b")}),
             QStringLiteral("INSERT INTO T (a,b) VALUES (?,?)"));
}

void tst_LogStore::storeLogNumbersTheRows()
{
    dao::Database db(Globals::DatabasePath);
    // A form of its own is needed because Names comes first here, where s_typesOnly has Types.
    static InsertColumns headColumns(QStringLiteral("Log_Head"), 1);
    RowValues head(headColumns);
    // The apostrophe would break the SQL if the value were pasted into the statement instead of
    // bound to a placeholder.
    head.add(QStringLiteral("Names"), QStringLiteral("it's")).add(QStringLiteral("Types"), kCalibration);
    // StoreLog returns the SeqNo of the new head row, 1 in an empty table. A detail set of no rows
    // is accepted.
    QCOMPARE(StoreLog(db, head, {eventRows(3), eventRows(0, s_troubleEvents)}), 1);
    QCOMPARE(db.scalar("SELECT Names FROM Log_Head WHERE SeqNo = 1").toString(), QStringLiteral("it's"));
    dao::Recordset rows = db.openRecordset("SELECT * FROM Alarm_Event ORDER BY SeqNo");
    for (qint64 i = 0; i < 3; ++i, rows.moveNext()) {
        // Event rows are numbered from 1 in the order they were generated, and RelNo ties them to
        // the head row's SeqNo.
        QCOMPARE(rows.integer("SeqNo"), i + 1);
        QCOMPARE(rows.integer("RelNo"), 1);
        QCOMPARE(rows.integer("GasNo"), i);
        QCOMPARE(rows.text("GasName"), QStringLiteral("gas %1").arg(i));
    }
    QVERIFY(rows.atEnd());
    QCOMPARE(StoreLog(db, head), 2);
}

void tst_LogStore::storeLogRunsOnFromTheTables()
{
    dao::Database db(Globals::DatabasePath);
    db.execute("INSERT INTO Log_Head (SeqNo) VALUES (100)");
    // Numbering continues from the highest SeqNo of each table separately: the head row after 100
    // gets 101, and the two events after 250 get 251 and 252, hence the maximum of 252 below.
    db.execute("INSERT INTO Alarm_Event (SeqNo, RelNo) VALUES (250, 100)");
    RowValues head = typesRow(kCalibration);
    QCOMPARE(StoreLog(db, head, {eventRows(2)}), 101);
    QCOMPARE(db.scalar("SELECT MAX(SeqNo) FROM Alarm_Event WHERE RelNo = 101").toInt(), 252);
}

void tst_LogStore::failedDetailLeavesNothing()
{
    dao::Database db(Globals::DatabasePath);
    // The third column needs a separate form, because s_alarmEvents would refuse it as out of
    // place and the unknown column would not be what fails.
    static InsertColumns badColumns(QStringLiteral("Alarm_Event"), 2);
    const DetailRows bad{badColumns, 2, [](qint64, RowValues &row) {
                             row.add(QStringLiteral("GasNo"), 1)
                                 .add(QStringLiteral("GasName"), QStringLiteral("x"))
                                 .add(QStringLiteral("NoSuchColumn"), 2);
                         }};
    RowValues head = typesRow(kCalibration);
    // The valid set is listed ahead of the bad one, so the zero counts below show that neither the
    // head row nor the valid event outlasts the failure.
    QVERIFY_THROWS_EXCEPTION(Failure, StoreLog(db, head, {eventRows(1), bad}));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM Log_Head").toInt(), 0);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM Alarm_Event").toInt(), 0);
    // The connection is usable afterwards.
    RowValues again = typesRow(kCalibration);
    // The result is 1 again, so the failed attempt used up no number.
    QCOMPARE(StoreLog(db, again), 1);
}

// The first row stored names the columns of its form; a later row that names another column at a
// place, or leaves one out, is refused before anything of it is stored.
void tst_LogStore::columnsOutOfPlace()
{
    dao::Database db(Globals::DatabasePath);
    static InsertColumns headColumns(QStringLiteral("Log_Head"), 1);
    const auto row = [](std::initializer_list<std::pair<const char *, QVariant>> values) {
        RowValues head(headColumns);
        for (const auto &[column, value] : values)
            head.add(QLatin1String(column), value);
        return head;
    };
    RowValues first = row({{"Names", QStringLiteral("a")}, {"Types", kCalibration}});
    QCOMPARE(StoreLog(db, first), 1);
    // The exception comes from adding the value, before any StoreLog call: Types arrives at the
    // place where the form already has Names.
    QVERIFY_THROWS_EXCEPTION(Failure, row({{"Types", kCalibration}, {"Names", QStringLiteral("b")}}));
    // Names is in its right place, so adding it succeeds; the absent Types can be noticed only
    // when the row is stored.
    RowValues missing = row({{"Names", QStringLiteral("c")}});
    QCOMPARE(failureOf([&] { StoreLog(db, missing); }), Failure::Kind::Invalid);
    RowValues same = row({{"Names", QStringLiteral("d")}, {"Types", kAlarmTrend}});
    QCOMPARE(StoreLog(db, same), 2);
    // Only the first and last rows are present, so neither refused row left anything behind.
    QCOMPARE(db.scalar("SELECT GROUP_CONCAT(Names) FROM Log_Head").toString(), QStringLiteral("a,d"));
}

void tst_LogStore::headRowExists()
{
    dao::Database db(Globals::DatabasePath);
    static InsertColumns headColumns(QStringLiteral("Log_Head"), 1);
    RowValues head(headColumns);
    head.add(QStringLiteral("UserID"), QStringLiteral("O'Neil"))
        .add(QStringLiteral("Dates"), wallclock::at(QDate(2024, 3, 14), QTime(9, 0)))
        .add(QStringLiteral("Types"), kAlarmTrend);
    StoreLog(db, head);
    const QDateTime dates = wallclock::at(QDate(2024, 3, 14), QTime(9, 0));
    // The user name matches regardless of case, and its apostrophe must not disturb the query.
    QVERIFY(HeadRowExists(db, {{"UserID", "o'neil"}, {"Dates", dates}, {"Types", kAlarmTrend}}));
    // All the given columns must match: the user and time are right here, but the type differs.
    QVERIFY(!HeadRowExists(db, {{"UserID", "o'neil"}, {"Dates", dates}, {"Types", kIntervalTrend}}));
    // One second's difference is enough to miss. An unknown column, by contrast, throws instead of
    // counting as no match.
    QVERIFY(!HeadRowExists(db, {{"UserID", "O'Neil"}, {"Dates", dates.addSecs(1)}}));
    QVERIFY_THROWS_EXCEPTION(Failure, HeadRowExists(db, {{"NoSuchColumn", 1}}));
}

void tst_LogStore::blankWhenEmpty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << 1 << " ";
    QTest::newRow("blanks") << "   " << 1 << " ";
    // Text made up only of blanks is replaced by the requested number of them, so three become one
    // above and two become none here. Other text keeps its outer blanks.
    QTest::newRow("blanks to nothing") << "  " << 0 << "";
    QTest::newRow("text kept as it is") << " a " << 1 << " a ";
}

void tst_LogStore::blankWhenEmpty()
{
    QFETCH(QString, text);
    QFETCH(int, blanks);
    QFETCH(QString, expected);
    QCOMPARE(BlankWhenEmpty(text, blanks), expected);
}

void tst_LogStore::wholeRecordCount()
{
    const QString path = m_fixture->path(QStringLiteral("records.Dat"));
    // The file has not been created yet; a path that cannot be read gives -1 instead of a count.
    QCOMPARE(WholeRecordCount(path, 28), -1);
    QCOMPARE(WholeRecordCount(QString(), 28), -1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // This writes 111 bytes, three whole records of 28 and a tail of 27, which must not be counted
    // as a fourth.
    file.write(QByteArray(28 * 3 + 27, '\0'));
    // Closing flushes the buffered bytes, without which the count could see a shorter file.
    file.close();
    QCOMPARE(WholeRecordCount(path, 28), 3);
}

void tst_LogStore::headRowDefaults()
{
    dao::Database db(Globals::DatabasePath);
    // Most of these values do not suit the type they are read as below. Gas1Enable, Gas2Enable and
    // Gas2Full are left out to show what unwritten columns give.
    db.execute("INSERT INTO Log_Head (SeqNo, Names, Sampling, Interval, Dates, Gas1Full, Gas1Point) "
               "VALUES (1, NULL, 70000, 2.5, 'not a date', 1e300, 'x')");
    dao::Recordset recordset = db.openRecordset("SELECT * FROM Log_Head");
    const HeadRow row(recordset);
    QCOMPARE(row.text("Names", "Name None"), QStringLiteral("Name None"));
    QCOMPARE(row.int16("Sampling", 0), qint16(0)); // beyond 16 bits
    // The same stored 70000 that is too large for int16, whose limit is 32767, fits here, so the
    // range check depends on the type requested.
    QCOMPARE(row.int32("Sampling", 0), 70000);
    QCOMPARE(row.int32("Interval", 0), 2); // half to even
    QCOMPARE(row.date("Dates", QDateTime()), QDateTime());
    QCOMPARE(row.single("Gas1Full", -101), -101.0f); // beyond single precision
    QCOMPARE(row.int16("Gas1Point", -101), qint16(-101));
    // An unknown column gives the default here, whereas HeadRowExists throws for one.
    QCOMPARE(row.text("NoSuchColumn", "d"), QStringLiteral("d"));
    QCOMPARE(row.flag("Gas1Enable", true), false); // a yes/no column holds No unless written
    QCOMPARE(row.flag("Gas2Enable", true), false);
    QCOMPARE(row.single("Gas2Full", 3), 3.0f);
}

void tst_LogStore::headRowNonFiniteNumbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("nan") << "nan";
    QTest::newRow("NaN") << "NaN";
    QTest::newRow("inf") << "inf";
    QTest::newRow("-Inf") << "-Inf";
}

// A REAL column can hold such a text (SQLite keeps a text it cannot convert): every number read
// gives the column's default, as Null does.
void tst_LogStore::headRowNonFiniteNumbers()
{
    QFETCH(QString, stored);
    dao::Database db(Globals::DatabasePath);
    db.execute("INSERT INTO Log_Head (SeqNo, Gas1Full, Gas1Point, Gas1Enable) VALUES (1, ?, ?, ?)",
               {stored, stored, stored});
    dao::Recordset recordset = db.openRecordset("SELECT * FROM Log_Head");
    const HeadRow row(recordset);
    QCOMPARE(row.single("Gas1Full", -101), -101.0f);
    QCOMPARE(row.int16("Gas1Full", -101), qint16(-101));
    QCOMPARE(row.int32("Gas1Full", -101), -101);
    QCOMPARE(row.int16("Gas1Point", -101), qint16(-101));
    // Asking with both defaults shows that the answer follows the default and not the stored text.
    QCOMPARE(row.flag("Gas1Enable", true), true);
    QCOMPARE(row.flag("Gas1Enable", false), false);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output must be included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_LogStore)
#include "tst_logstore.moc"
