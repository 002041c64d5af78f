/*
 * Checks the database layer against real SQLite files: values bound and read back, record sets,
 * nested transactions, prepared statements and a database held by another connection. The whole
 * suite runs twice, once with statements straight on the engine and once through the driver, and
 * the few results that differ are chosen by runsStatementsDirectly(). Before each test init()
 * makes a new folder, database and table T, and cleanup() closes the database before it deletes
 * the folder. Tests that need to see what is really committed open a second connection on the same
 * path.
 */
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "support/FailureOf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <functional>
#include <limits>

#include <sqlite3.h>

using Statements = dao::Database::Statements;
// Lets the type stand in a QVariant, which is how Qt Test keeps the values of its data columns.
Q_DECLARE_METATYPE(Statements)
using AddToRow = std::function<void(dao::Row &)>;
// Needed for the column of typedValues that holds a function instead of a value.
Q_DECLARE_METATYPE(AddToRow)

namespace {

// Makes a date and time through wallclock::at, so that expected values are of the same kind as the
// ones the database layer reads back.
QDateTime wallClock(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return wallclock::at(QDate(y, mo, d), QTime(h, mi, s));
}

// A case of typedValues: `value` added to a row as its own type, and as a QVariant of that type.
template <typename Value>
void typedValueRow(const char *name, const Value &value, const char *storedType, const QString &storedText)
{
    // The function captures a copy, for it runs later, when the data function has returned. The
    // call to row.add(value) is resolved here for the type Value, while the QVariant beside it
    // goes through the overload for variants.
    QTest::newRow(name) << AddToRow([value](dao::Row &row) { row.add(value); }) << QVariant::fromValue(value)
                        << QString::fromLatin1(storedType) << storedText;
}

// Runs the test body in another local time zone; the suite itself runs in UTC.
class TimeZoneScope
{
public:
    // Keeps the former zone before the body replaces it.
    explicit TimeZoneScope(const char *zone) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone need not affect times it
        // has already set up.
        tzset();
    }
    // Being a destructor, this also runs when a failed QCOMPARE returns from the test early, so
    // later tests are not left in the other zone.
    ~TimeZoneScope()
    {
        qputenv("TZ", m_saved);
        tzset();
    }

private:
    QByteArray m_saved;
};

} // namespace

// Holds one database per test. The members are declared so that the database would be destroyed
// before the folder it lies in, the same order cleanup() uses.
class TestDao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void statementsRunOnTheLinkedEngineOnly();
    void boundValues_data();
    void boundValues();
    void datesRoundTrip_data();
    void datesRoundTrip();
    void dateInLocalDaylightSavingGap();
    void datesOfEveryYearReadBack_data();
    void datesOfEveryYearReadBack();
    void unreadableDateTextIsNoDate_data();
    void unreadableDateTextIsNoDate();
    void nullFields();
    void fieldsReadInAnyOrder();
    void missingFieldThrows();
    void recordCountAndMoves();
    void emptyRecordset();
    void forwardOnlyReadsOnceByPosition();
    void transactionRollsBackOnScopeExit();
    void transactionCommits();
    void innerTransactionRollsBackAlone();
    void transactionLostUnderASavepoint();
    void preparedStatementRunsMany();
    void statementTextRunsRows();
    void statementTextAnswersScalar();
    void typedValues_data();
    void typedValues();
    void textsOfOneStatement_data();
    void textsOfOneStatement();
    void scalarAndNextSeqNo();
    void tablesAndColumns();
    void failedStatementThrowsWithTheEngineMessage();
    void heldDatabase_data();
    void heldDatabase();
    void missingFileWithoutCreateThrowsAndCreatesNothing();

private:
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<dao::Database> m_db;
};

// Every test runs its statements both ways: straight on the engine, as the program runs them when
// it links the driver's engine, and through the driver, as it runs them otherwise.
void TestDao::initTestCase_data()
{
    // A global column: each test function, with all of its own rows, runs once per global row, and
    // QFETCH_GLOBAL reads the value.
    QTest::addColumn<Statements>("statements");
    QTest::newRow("on the engine") << Statements::DirectWhenSameEngine;
    QTest::newRow("through the driver") << Statements::ThroughDriver;
}

void TestDao::init()
{
    // Decides how the database opened below runs its statements.
    QFETCH_GLOBAL(Statements, statements);
    // A new folder each time, so no test finds rows or tables left by another.
    m_dir = std::make_unique<QTemporaryDir>();
    // When this fails, Qt Test does not run the test function, which would otherwise work on a
    // missing database.
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("test.mdb"));
    m_db = std::make_unique<dao::Database>(m_path, dao::Database::Open::CreateIfMissing, statements);
    // No declared type: the column keeps what was bound, so the test sees it.
    m_db->execute(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, V, Name TEXT, Amount REAL, Dates TEXT)"));
}

void TestDao::cleanup()
{
    // The connection has to close first, while its file still exists; the folder removes its
    // contents when it is destroyed.
    m_db.reset();
    m_dir.reset();
}

// Statements run straight on the engine exactly when the driver's engine is the one the program
// links: the same source id.
void TestDao::statementsRunOnTheLinkedEngineOnly()
{
    QFETCH_GLOBAL(Statements, statements);
    // A record set always asks the driver's engine.
    auto rs = m_db->openRecordset(QStringLiteral("SELECT sqlite_source_id() AS Engine"));
    // The driver may carry an SQLite of its own. The text on the left comes from the driver's
    // engine, the one on the right from the engine linked into this program.
    const bool sameEngine = rs.text(QStringLiteral("Engine")) == QLatin1String(sqlite3_sourceid());
    // Asking for direct statements is not enough: with two different engines the database falls
    // back to the driver.
    QCOMPARE(m_db->runsStatementsDirectly(), statements == Statements::DirectWhenSameEngine && sameEngine);
}

// Each row gives a value, the storage class SQLite should report for it and its text form. V has
// no declared type, so no column affinity changes what was bound.
void TestDao::boundValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("storedText");
    // As a double, 20.9f is 20.8999996185..., and that is what a plain widening would store. The
    // expected text shows that the short decimal form of the float is kept instead.
    QTest::newRow("float 20.9") << QVariant(20.9f) << "real"
                                << "20.9";
    QTest::newRow("float 0.1") << QVariant(0.1f) << "real"
                               << "0.1";
    QTest::newRow("float -101") << QVariant(-101.0f) << "real"
                                << "-101.0";
    // 16777217 is 2^24 + 1, which a float cannot hold; the literal itself is already 16777216.
    QTest::newRow("float of nine digits") << QVariant(16777217.0f) << "real"
                                          << "16777216.0";
    QTest::newRow("float, tiny") << QVariant(1.0e-7f) << "real"
                                 << "1.0e-07";
    // The largest finite float, whose short decimal form still has to be a finite number when
    // stored.
    QTest::newRow("float, largest") << QVariant(3.4028235e38f) << "real"
                                    << "3.4028235e+38";
    QTest::newRow("double") << QVariant(0.1) << "real"
                            << "0.1";
    // SQLite has no truth type; true and false are kept as the integers 1 and 0.
    QTest::newRow("true") << QVariant(true) << "integer"
                          << "1";
    QTest::newRow("false") << QVariant(false) << "integer"
                           << "0";
    QTest::newRow("16-bit") << QVariant::fromValue<qint16>(-1) << "integer"
                            << "-1";
    // Beyond 32 bits, so a value narrowed on its way would not come back as itself.
    QTest::newRow("64-bit") << QVariant(qint64(5000000000)) << "integer"
                            << "5000000000";
    QTest::newRow("date and time") << QVariant(wallClock(2024, 3, 4, 5, 6, 7)) << "text"
                                   << "2024-03-04 05:06:07";
    QTest::newRow("date before 1900") << QVariant(wallClock(1899, 9, 20)) << "text"
                                      << "1899-09-20 00:00:00";
    // A day without a time is stored with midnight, in the same form as a full date and time.
    QTest::newRow("day") << QVariant(QDate(2024, 12, 31)) << "text"
                         << "2024-12-31 00:00:00";
    // Years are padded to four digits, which keeps the texts of the years 1 to 9999 in time order.
    QTest::newRow("year of three digits") << QVariant(wallClock(999, 1, 2, 3, 4, 5)) << "text"
                                          << "0999-01-02 03:04:05";
    QTest::newRow("year of five digits") << QVariant(wallClock(10000, 1, 1)) << "text"
                                         << "10000-01-01 00:00:00";
    // The sign comes before the padding: a minus and then four digits.
    QTest::newRow("year before the era") << QVariant(wallClock(-5, 1, 1)) << "text"
                                         << "-0005-01-01 00:00:00";
    QTest::newRow("year of nine digits") << QVariant(wallClock(123456789, 12, 31, 23, 59, 59)) << "text"
                                         << "123456789-12-31 23:59:59";
    QTest::newRow("year of six digits before the era") << QVariant(wallClock(-123456, 1, 1)) << "text"
                                                       << "-123456-01-01 00:00:00";
    // An invalid date has no text form and becomes Null, unlike the null QString further down.
    QTest::newRow("invalid date is Null") << QVariant(QDateTime()) << "null"
                                          << "";
    QTest::newRow("text with apostrophe") << QVariant(QStringLiteral("O'Neil")) << "text"
                                          << "O'Neil";
    // The last character lies beyond the 16-bit range and takes two units in a QString, so it
    // tests the conversion of surrogate pairs.
    QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("\u00B0C \u6FC3\u5EA6 \U0001F600")) << "text"
                                         << QStringLiteral("\u00B0C \u6FC3\u5EA6 \U0001F600");
    QTest::newRow("bytes") << QVariant(QByteArray("abc")) << "blob"
                           << "abc";
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "text"
                                << "";
    // A null QString is still a text and is stored as an empty one. Only a QVariant without a
    // value, as in the next row, is Null.
    QTest::newRow("null text is a text") << QVariant(QString()) << "text"
                                         << "";
    QTest::newRow("Null") << QVariant() << "null"
                          << "";
}

void TestDao::boundValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, storedType);
    QFETCH(QString, storedText);
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, V) VALUES (?, ?)"), {1, value});
    // Lets the engine itself describe what it stored, so that a mistake in reading cannot hide one
    // in writing.
    auto rs = m_db->openRecordset(QStringLiteral("SELECT typeof(V) AS Kind, CAST(V AS TEXT) AS Text, V FROM T"));
    QCOMPARE(rs.text(QStringLiteral("Kind")), storedType);
    // For Null the cast gives Null too, which text() reads as an empty string; the Kind column
    // tells the two apart.
    QCOMPARE(rs.text(QStringLiteral("Text")), storedText);
    // A single value reads back as a record set reads it: the same type, the same value.
    const QVariant single = m_db->scalar(QStringLiteral("SELECT V FROM T"));
    // The types are compared on their own because two QVariants holding numbers of different types
    // can still be equal.
    QCOMPARE(single.typeId(), rs.field(QStringLiteral("V")).typeId());
    QCOMPARE(single.isNull(), rs.field(QStringLiteral("V")).isNull());
    QCOMPARE(single, rs.field(QStringLiteral("V")));
}

// These dates all have four-digit years, for which comparison as text gives the order in time.
void TestDao::datesRoundTrip_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::newRow("ordinary") << wallClock(2024, 3, 4, 5, 6, 7);
    QTest::newRow("no-data date") << wallClock(1899, 9, 20);
    QTest::newRow("error date") << wallClock(1900, 1, 1);
    QTest::newRow("last second of a year") << wallClock(2023, 12, 31, 23, 59, 59);
    QTest::newRow("leap day, midnight") << wallClock(2024, 2, 29);
}

void TestDao::datesRoundTrip()
{
    QFETCH(QDateTime, date);
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Dates) VALUES (?, ?)"), {1, date});
    auto rs = m_db->openRecordset(QStringLiteral("SELECT Dates FROM T"));
    const QDateTime back = rs.date(QStringLiteral("Dates"));
    QCOMPARE(back, date);
    // Equality alone would not show that the date read back is still a wall-clock one, tied to no
    // local zone.
    QVERIFY(wallclock::isWallClock(back));
    // Stored dates compare as text, in time order.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE Dates >= ?"), {date}).toInt(), 1);
    // A date is strictly later than the second before it, even where that second lies in another
    // year: 1900-01-01 00:00:00 is compared with 1899-12-31 23:59:59.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE Dates > ?"), {date.addSecs(-1)}).toInt(), 1);
}

// Wall-clock times never pass through the local zone: 02:30 does not exist in Berlin on that night.
void TestDao::dateInLocalDaylightSavingGap()
{
    // Lives until the end of the test, so both writing and reading happen in this zone.
    const TimeZoneScope berlin("Europe/Berlin");
    // On that night the clocks there go from 02:00 straight to 03:00.
    const QDateTime date = wallClock(2024, 3, 31, 2, 30, 0);
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Dates) VALUES (?, ?)"), {1, date});
    auto rs = m_db->openRecordset(QStringLiteral("SELECT Dates FROM T"));
    // The stored text is checked as well as the date, for a shift made in writing and undone in
    // reading would not show in the date alone.
    QCOMPARE(rs.text(QStringLiteral("Dates")), QStringLiteral("2024-03-31 02:30:00"));
    QCOMPARE(rs.date(QStringLiteral("Dates")), date);
}

// Whatever the digits of its year, a date is read back as it was stored (its text: boundValues).
void TestDao::datesOfEveryYearReadBack_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::newRow("year 1") << wallClock(1, 1, 1);
    QTest::newRow("year of three digits") << wallClock(999, 1, 2, 3, 4, 5);
    QTest::newRow("last second of year 9999") << wallClock(9999, 12, 31, 23, 59, 59);
    QTest::newRow("year of five digits") << wallClock(10000, 1, 1);
    QTest::newRow("year of nine digits") << wallClock(123456789, 12, 31, 23, 59, 59);
    // The calendar of QDate has no year 0: one second after this date comes year 1.
    QTest::newRow("year before year 1") << wallClock(-1, 12, 31, 23, 59, 59);
    QTest::newRow("year of six digits before the era") << wallClock(-123456, 1, 1);
}

void TestDao::datesOfEveryYearReadBack()
{
    QFETCH(QDateTime, date);
    // An invalid date would be stored as Null, read back as invalid and compare equal, so the row
    // would pass without testing anything.
    QVERIFY(date.isValid());
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Dates) VALUES (?, ?)"), {1, date});
    auto rs = m_db->openRecordset(QStringLiteral("SELECT Dates FROM T"));
    QCOMPARE(rs.date(QStringLiteral("Dates")), date);
}

// Reading accepts exactly the form that writing produces. Everything else here gives an invalid
// date and not a guess or a failure.
void TestDao::unreadableDateTextIsNoDate_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("Null") << QVariant();
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("date only") << QVariant("2024-03-04");
    QTest::newRow("no such day") << QVariant("2024-02-30 00:00:00");
    // Hours end at 23; 24:00:00 is not taken as the midnight that follows.
    QTest::newRow("no such hour") << QVariant("2024-02-01 24:00:00");
    QTest::newRow("trailing text") << QVariant("2024-02-01 10:00:00x");
    QTest::newRow("words") << QVariant("yesterday");
    QTest::newRow("T between date and time") << QVariant("2024-02-01T10:00:00");
    QTest::newRow("slashes") << QVariant("2024/02/01 10:00:00");
    QTest::newRow("a sign in a field") << QVariant("2024-+2-01 10:00:00");
    QTest::newRow("one-digit month") << QVariant("2024-2-01 10:00:00");
    // Written in the right form, yet there is no such year.
    QTest::newRow("year 0") << QVariant("0000-01-01 00:00:00");
    QTest::newRow("year 0 before the era") << QVariant("-0000-01-01 00:00:00");
    // Writing gives 0999 for a year of three digits, so the unpadded form is refused.
    QTest::newRow("year of three digits") << QVariant("999-01-01 00:00:00");
    // Padding stops at four digits. A longer year has no leading zero, so a date has a single
    // text.
    QTest::newRow("a long year's leading zero") << QVariant("010000-01-01 00:00:00");
    QTest::newRow("a plus sign before the year") << QVariant("+10000-01-01 00:00:00");
    // Eleven digits do not fit a 32-bit year; the number must be refused and not wrap round to
    // some other year.
    QTest::newRow("a year beyond any date") << QVariant("99999999999-01-01 00:00:00");
    QTest::newRow("a sign and no year") << QVariant("--01-01 00:00:00");
}

void TestDao::unreadableDateTextIsNoDate()
{
    QFETCH(QVariant, stored);
    // This calls the conversion by itself, without storing the value first.
    QVERIFY(!dao::toDate(stored).isValid());
}

void TestDao::nullFields()
{
    // Fills only the key, so the other columns are Null.
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {7});
    auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM T"));
    QVERIFY(rs.isNull(QStringLiteral("Name")));
    QVERIFY(rs.isNull(QStringLiteral("Amount")));
    QCOMPARE(rs.text(QStringLiteral("Name")), QString());
    // The second argument is the answer for a Null field. Without one a caller could not tell a
    // Null from a stored number.
    QCOMPARE(rs.integer(QStringLiteral("Amount"), -101), -101);
    QCOMPARE(rs.number(QStringLiteral("Amount"), -101.0), -101.0);
    // A Null counts as false, so callers need no check of their own.
    QVERIFY(!rs.truth(QStringLiteral("V")));
    QVERIFY(!rs.date(QStringLiteral("Dates")).isValid());
    QCOMPARE(rs.integer(QStringLiteral("SeqNo")), 7);
}

// Fields are asked for out of column order, repeatedly and in differing case, with a failed lookup
// in between; none of this may disturb a later lookup, on the first row or the second.
void TestDao::fieldsReadInAnyOrder()
{
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Name, Amount) VALUES (?, ?, ?)"), {7, "seven", 2.5});
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Name, Amount) VALUES (?, ?, ?)"), {8, "eight", 3.5});
    auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM T ORDER BY SeqNo"));
    for (const auto &[seqNo, name, amount] : {std::tuple{7, "seven", 2.5}, std::tuple{8, "eight", 3.5}}) {
        // Amount comes after SeqNo in the table but is read before it, so the set cannot count on
        // fields being read from left to right.
        QCOMPARE(rs.number(QStringLiteral("Amount")), amount);
        QCOMPARE(rs.integer(QStringLiteral("SeqNo")), seqNo);
        QCOMPARE(rs.text(QStringLiteral("name")), QLatin1String(name));
        // The start of a column name is not a match, and the miss must not upset the reads that
        // follow.
        QVERIFY(!rs.hasField(QStringLiteral("Nam")));
        QCOMPARE(rs.text(QStringLiteral("NAME")), QLatin1String(name));
        QCOMPARE(rs.number(QStringLiteral("Amount")), amount);
        QVERIFY(rs.isNull(QStringLiteral("Dates")));
        QCOMPARE(rs.integer(QStringLiteral("SeqNo")), seqNo);
        // The second round proves that values are taken from the new row and not kept from the one
        // before.
        rs.moveNext();
    }
}

void TestDao::missingFieldThrows()
{
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1});
    auto rs = m_db->openRecordset(QStringLiteral("SELECT SeqNo FROM T"));
    QVERIFY(rs.hasField(QStringLiteral("seqno")) || rs.hasField(QStringLiteral("SeqNo")));
    QVERIFY(!rs.hasField(QStringLiteral("Name")));
    // Asking for an unknown column is a failure and not a Null, so a misspelt name does not pass
    // for an empty field.
    QCOMPARE(failureOf([&] { rs.field(QStringLiteral("Name")); }), Failure::Kind::NotFound);
    rs.moveNext();
    QVERIFY(rs.atEnd());
    // The column exists, but past the end there is no row to read it from; this gives the same
    // kind of failure.
    QCOMPARE(failureOf([&] { rs.field(QStringLiteral("SeqNo")); }), Failure::Kind::NotFound);
}

void TestDao::recordCountAndMoves()
{
    for (int i = 1; i <= 3; ++i)
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Name) VALUES (?, ?)"), {i, QStringLiteral("row%1").arg(i)});
    auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM T ORDER BY SeqNo"));
    QVERIFY(!rs.atEnd());
    rs.moveNext();
    // The set stands on the second row here, and the count still covers all three rows, not those
    // that remain.
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("row2")); // counting does not move
    rs.moveNext();
    rs.moveNext();
    QVERIFY(rs.atEnd());
    QCOMPARE(rs.recordCount(), 3);
    QVERIFY(rs.atEnd()); // nor does it bring back a set past its end
    // Moving on from the end is allowed and stays there.
    rs.moveNext();
    QVERIFY(rs.atEnd());
    // A scrollable set can be read again from its first row, even after its end was reached.
    rs.moveFirst();
    QCOMPARE(rs.integer(QStringLiteral("SeqNo")), 1);
    QCOMPARE(rs.fieldNames(), (QStringList{"SeqNo", "V", "Name", "Amount", "Dates"}));
}

void TestDao::emptyRecordset()
{
    auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM T"));
    QVERIFY(rs.atEnd());
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(rs.atEnd());
    // Without rows there is no first one to go to: the set stays at its end and does not fail.
    rs.moveFirst();
    QVERIFY(rs.atEnd());
}

// A forward-only set reads its rows once, by position as by name, and refuses to go back or count.
void TestDao::forwardOnlyReadsOnceByPosition()
{
    for (int i = 1; i <= 3; ++i)
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Name) VALUES (?, ?)"), {i, QStringLiteral("row%1").arg(i)});
    auto rs =
        m_db->openRecordset(QStringLiteral("SELECT Name, SeqNo FROM T ORDER BY SeqNo"), {}, dao::Scroll::ForwardOnly);
    // Positions count from 0 in the order of the SELECT and not of the table: here Name is 0 and
    // SeqNo is 1.
    QCOMPARE(rs.columnOf(QStringLiteral("seqno")), 1);
    QCOMPARE(failureOf([&] { rs.columnOf(QStringLiteral("Amount")); }), Failure::Kind::NotFound);
    QStringList read;
    // Reads Name by position, then SeqNo, then Name once more by its own name, so going back
    // within a row is possible although going back to an earlier row is not.
    for (; !rs.atEnd(); rs.moveNext())
        read << rs.text(0) + QLatin1Char('=') + QString::number(rs.int32(1)) + QLatin1Char('=')
                    + rs.text(QStringLiteral("Name"));
    QCOMPARE(read, (QStringList{"row1=1=row1", "row2=2=row2", "row3=3=row3"}));
    // Reading by position past the end fails just as reading by name does.
    QCOMPARE(failureOf([&] { rs.text(0); }), Failure::Kind::NotFound);
    // Invalid marks a call this kind of set does not support, as opposed to NotFound for something
    // that is missing.
    QCOMPARE(failureOf([&] { rs.moveFirst(); }), Failure::Kind::Invalid);
    QCOMPARE(failureOf([&] { rs.recordCount(); }), Failure::Kind::Invalid);
}

// A transaction left without commit() is rolled back by its destructor, here while the failure of
// the third insert passes through the scope.
void TestDao::transactionRollsBackOnScopeExit()
{
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1});
    try {
        dao::Transaction transaction(*m_db);
        // Succeeds by itself and has to disappear along with the insert that fails.
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {2});
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1}); // duplicate key: throws
        transaction.commit();
        QFAIL("the duplicate key was accepted");
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::Database);
    }
    // Only row 1 is left, which was written before the transaction began.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    // The connection is usable again, outside any transaction.
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {3});
    // Another connection sees committed rows only. It finds rows 1 and 3, so the insert of 3 was
    // committed at once and not left in an open transaction.
    dao::Database other(m_path);
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

void TestDao::transactionCommits()
{
    {
        dao::Transaction transaction(*m_db);
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1});
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {2});
        transaction.commit();
    }
    // Closes the connection so that the rows counted next must come from the file.
    m_db.reset();
    dao::Database reopened(m_path);
    QCOMPARE(reopened.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

// A Transaction made while another is open becomes a savepoint inside it: it can be undone by
// itself, while what it commits is final only once the outer one commits.
void TestDao::innerTransactionRollsBackAlone()
{
    {
        dao::Transaction outer(*m_db);
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1});
        {
            dao::Transaction kept(*m_db);
            m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {2});
            // Ends the savepoint and hands row 2 to the outer transaction.
            kept.commit();
        }
        // The failure leaves the lambda through the destructor of `failed`, so row 3 is already
        // undone when failureOf returns the kind.
        QCOMPARE(failureOf([&] {
                     dao::Transaction failed(*m_db);
                     m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {3});
                     // Two and not three, for the committed `kept` no longer counts.
                     QCOMPARE(m_db->transactionDepth(), 2);
                     m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1}); // duplicate key
                     failed.commit();
                 }),
                 Failure::Kind::Database);
        // The rollback took off one level; the outer transaction is still open.
        QCOMPARE(m_db->transactionDepth(), 1);
        // Nothing of the outer transaction is visible elsewhere before its commit.
        dao::Database other(m_path);
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
        outer.commit();
    }
    QCOMPARE(m_db->transactionDepth(), 0);
    dao::Database other(m_path);
    // Row 3 is missing, while row 2 from the committed inner transaction is there.
    QCOMPARE(other.scalar(QStringLiteral("SELECT GROUP_CONCAT(SeqNo) FROM T")).toString(), QStringLiteral("1,2"));
}

// When the engine gives up the whole transaction during an inner one, the outer Transaction object
// is still alive although nothing is open beneath it. Further use of it must fail, or later
// statements would be committed one by one.
void TestDao::transactionLostUnderASavepoint()
{
    // A trigger that makes the engine roll back the whole transaction, as a full disk can.
    m_db->execute(QStringLiteral("CREATE TRIGGER lose BEFORE INSERT ON T WHEN NEW.SeqNo = 3 "
                                 "BEGIN SELECT RAISE(ROLLBACK, 'lost'); END"));
    {
        dao::Transaction outer(*m_db);
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1});
        // The insert of 3 fires the trigger, which takes row 1 with it and also the savepoint that
        // `inner` would roll back to. The destructor of `inner` must cope with that.
        QCOMPARE(failureOf([&] {
                     dao::Transaction inner(*m_db);
                     m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {3});
                     inner.commit();
                 }),
                 Failure::Kind::Database);
        // Neither a new savepoint nor the commit may run outside the lost transaction.
        QCOMPARE(failureOf([&] { dao::Transaction next(*m_db); }), Failure::Kind::Database);
        // The refused `next` was not counted, and `outer` keeps its level until it is destroyed.
        QCOMPARE(m_db->transactionDepth(), 1);
        // Reporting success here would tell the caller that row 1 was saved.
        QCOMPARE(failureOf([&] { outer.commit(); }), Failure::Kind::Database);
    }
    // The count is back at 0, so the next Transaction begins a real one and not a savepoint.
    QCOMPARE(m_db->transactionDepth(), 0);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
    // The connection works again.
    {
        dao::Transaction again(*m_db);
        // The trigger only acts on 3, so this row goes in.
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {4});
        again.commit();
    }
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
}

// One prepared statement runs many times, and a failed run leaves it fit for the next.
void TestDao::preparedStatementRunsMany()
{
    dao::Statement insert = m_db->prepare(QStringLiteral("INSERT INTO T (SeqNo, Amount, Dates) VALUES (?, ?, ?)"));
    {
        // One transaction around the loop spares a commit to disk per row.
        dao::Transaction transaction(*m_db);
        for (int i = 1; i <= 100; ++i)
            insert.run({i, float(i) / 10.0f, wallClock(2024, 1, 1).addSecs(i)});
        transaction.commit();
    }
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 100);
    // Row 3 got 3 / 10.0f. Its text is the short 0.3 and not 0.30000001192..., so the float
    // conversion holds for prepared statements too.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT CAST(Amount AS TEXT) FROM T WHERE SeqNo = 3")).toString(),
             QStringLiteral("0.3"));
    // Key 1 is taken. The failure comes from the table's constraint, after the values were bound.
    QCOMPARE(failureOf([&] { insert.run({1, 0.0f, QDateTime()}); }), Failure::Kind::Database);
    // A short list of values never reuses the previous run's values; the engine's count of the
    // placeholders refuses it, or else the driver's.
    const Failure::Kind shortList = m_db->runsStatementsDirectly() ? Failure::Kind::Invalid : Failure::Kind::Database;
    // Two values for three placeholders. Only the kind of failure depends on the way statements
    // run.
    QCOMPARE(failureOf([&] { insert.run({101, 0.5f}); }), shortList);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 100);
    // A full list works right after two failed runs.
    insert.run({101, 0.5f, QDateTime()});
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 101);
}

// A statement text made once for the program is prepared once on each connection that asks for it
// and runs a Row's values as they were converted when added; a short row is refused as a short
// list is, and a value set in place replaces the one added.
void TestDao::statementTextRunsRows()
{
    QFETCH_GLOBAL(Statements, statements);
    // Static, so the same text serves both global rows, and it outlives the databases that init()
    // opens and cleanup() closes.
    static const dao::StatementText insert(QStringLiteral("INSERT INTO T (SeqNo, Amount, Dates) VALUES (?, ?, ?)"));
    dao::Row row;
    {
        dao::Transaction transaction(*m_db);
        for (int i = 1; i <= 3; ++i) {
            // Without this the values of the next round would be added after the three already
            // there.
            row.clear();
            row.add(i).add(float(i) / 10.0f).add(wallClock(2024, 1, 1).addSecs(i));
            // Asks for the statement anew in each round, as program code does that keeps only the
            // text.
            m_db->prepare(insert).run(row);
        }
        transaction.commit();
    }
    // Opened after the commit, so the file is free for this connection to write.
    dao::Database other(m_path, dao::Database::Open::Existing, statements);
    row.clear();
    row.add(4).add(0.5f).add(QDateTime());
    // The same text, now on a second connection, which needs a prepared statement of its own.
    other.prepare(insert).run(row);
    // Positions count from 0: the key 4 becomes 5, while the amount and the Null date stay. The
    // row can then run again, on the other connection.
    row.set(0, 5);
    m_db->prepare(insert).run(row);

    auto rs = m_db->openRecordset(
        QStringLiteral("SELECT SeqNo, CAST(Amount AS TEXT) AS Amount, Dates FROM T ORDER BY SeqNo"));
    QStringList read;
    for (; !rs.atEnd(); rs.moveNext())
        read << rs.text(QStringLiteral("SeqNo")) + QLatin1Char(' ') + rs.text(QStringLiteral("Amount"))
                    + QLatin1Char(' ') + rs.text(QStringLiteral("Dates"));
    // Rows 4 and 5 end in a space because their Null date reads as an empty text.
    QCOMPARE(read, (QStringList{"1 0.1 2024-01-01 00:00:01", "2 0.2 2024-01-01 00:00:02", "3 0.3 2024-01-01 00:00:03",
                                "4 0.5 ", "5 0.5 "}));

    row.clear();
    row.add(6).add(0.5f);
    const Failure::Kind shortList = m_db->runsStatementsDirectly() ? Failure::Kind::Invalid : Failure::Kind::Database;
    QCOMPARE(failureOf([&] { m_db->prepare(insert).run(row); }), shortList);
    // The refused row 6 was not written, not even with its last column left Null.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 5);
}

// A select made once answers the first column of its first row for a Row's values, bound as they
// were converted when added, on each connection that asks; Null when no row matches.
void TestDao::statementTextAnswersScalar()
{
    QFETCH_GLOBAL(Statements, statements);
    static const dao::StatementText find(
        QStringLiteral("SELECT SeqNo FROM T WHERE Dates = ? AND Amount = ? ORDER BY SeqNo"));
    const QDateTime date = wallClock(2024, 5, 6, 7, 8, 9);
    for (int seqNo = 1; seqNo <= 3; ++seqNo) {
        // Only row 1 has 0.2, so rows 2 and 3 match the key below and the order by SeqNo makes 2
        // the answer.
        const float amount = seqNo == 1 ? 0.2f : 0.1f;
        m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Amount, Dates) VALUES (?, ?, ?)"), {seqNo, amount, date});
    }

    dao::Row key;
    // The search relies on both sides being converted alike. A key holding the plainly widened
    // 0.100000001490116 would not equal a stored 0.1.
    key.add(date).add(0.1f);
    QCOMPARE(m_db->scalar(find, key).toLongLong(), 2);
    dao::Database other(m_path, dao::Database::Open::Existing, statements);
    // The key is not used up by a run and serves another connection unchanged.
    QCOMPARE(other.scalar(find, key).toLongLong(), 2);
    key.clear();
    // One second later than any stored date, so no row matches.
    key.add(date.addSecs(1)).add(0.1f);
    QVERIFY(m_db->scalar(find, key).isNull());
}

// A value added to a row as its own type is stored as the same value added as a QVariant: the same
// type and the same text, above all where a value has more than one form (a float that is a whole
// number or none, a null text, an invalid date, a narrow or unsigned whole number).
void TestDao::typedValues_data()
{
    // Holds the function that adds the value as its own type, made by typedValueRow.
    QTest::addColumn<AddToRow>("addTyped");
    QTest::addColumn<QVariant>("asVariant");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("storedText");
    typedValueRow("float 20.9", 20.9f, "real", "20.9");
    // Has to stay a real: a whole number written without its fraction could end up as an integer.
    typedValueRow("float, a whole number", 20.0f, "real", "20.0");
    typedValueRow("float -101", -101.0f, "real", "-101.0");
    typedValueRow("float beyond its exact whole numbers", 16777217.0f, "real", "16777216.0");
    // SQLite keeps no not-a-number values and stores Null in their place.
    typedValueRow("float, not a number", std::numeric_limits<float>::quiet_NaN(), "null", "");
    // Infinity has no decimal form to go through, yet it has to remain a real.
    typedValueRow("float, infinite", std::numeric_limits<float>::infinity(), "real", "Inf");
    typedValueRow("double", 0.1, "real", "0.1");
    typedValueRow("truth", true, "integer", "1");
    typedValueRow("16-bit", qint16(-101), "integer", "-101");
    // Above 2147483647, the largest signed 32-bit number. Taken as signed it would be stored as
    // -294967296.
    typedValueRow("unsigned 32-bit", quint32(4000000000U), "integer", "4000000000");
    typedValueRow("64-bit", qint64(5000000000), "integer", "5000000000");
    typedValueRow("null text", QString(), "text", "");
    typedValueRow("text", QStringLiteral("\u6FC3\u5EA6 %LEL"), "text", QStringLiteral("\u6FC3\u5EA6 %LEL"));
    typedValueRow("date", wallClock(1899, 9, 20, 23, 59, 59), "text", "1899-09-20 23:59:59");
    typedValueRow("date of a five-digit year", wallClock(10000, 1, 1), "text", "10000-01-01 00:00:00");
    typedValueRow("invalid date", QDateTime(), "null", "");
}

// Stores the value twice, typed as row 1 and as a QVariant as row 2, and expects the same of both.
void TestDao::typedValues()
{
    QFETCH(AddToRow, addTyped);
    QFETCH(QVariant, asVariant);
    QFETCH(QString, storedType);
    QFETCH(QString, storedText);
    static const dao::StatementText insert(QStringLiteral("INSERT INTO T (SeqNo, V) VALUES (?, ?)"));
    dao::Row typed;
    typed.add(1);
    // Adds the second value, for the placeholder of V; the key had to be added before it.
    addTyped(typed);
    dao::Row variant;
    variant.add(2).add(asVariant);
    m_db->prepare(insert).run(typed);
    m_db->prepare(insert).run(variant);

    auto rs =
        m_db->openRecordset(QStringLiteral("SELECT typeof(V) AS Kind, CAST(V AS TEXT) AS Text FROM T ORDER BY SeqNo"));
    // The two names follow the order of SeqNo, so a missing row is reported by the form it was
    // added in.
    for (const char *form : {"typed", "variant"}) {
        QVERIFY2(!rs.atEnd(), form);
        QCOMPARE(rs.text(QStringLiteral("Kind")), storedType);
        QCOMPARE(rs.text(QStringLiteral("Text")), storedText);
        rs.moveNext();
    }
}

// One statement binds texts of both kinds, plain ASCII and beyond it, in any mix, each of them
// where it belongs; the texts of one run never show in the next.
void TestDao::textsOfOneStatement_data()
{
    QTest::addColumn<QStringList>("texts");
    // 1200 characters, far longer than the other ASCII texts.
    const QString longAscii = QStringLiteral("CH4 ").repeated(300);
    QTest::newRow("ASCII only") << QStringList{"CH4", "O2", "H2S", "CO", "ST-01"};
    QTest::newRow("beyond ASCII only") << QStringList{QStringLiteral("\u00B0C"), QStringLiteral("\u6FC3\u5EA6"),
                                                      QStringLiteral("caf\u00E9"), QStringLiteral("\U0001F600"),
                                                      QStringLiteral("\u30E6\u30FC\u30B6")};
    // The two kinds alternate, so a text placed by the count of its own kind instead of its column
    // would land in the wrong one.
    QTest::newRow("mixed") << QStringList{"CH4", QStringLiteral("\u6FC3\u5EA6"), "O'Neil",
                                          QStringLiteral("%LEL \u00B0C"), "vol%"};
    // An empty text still takes up its column and must not shift the ones after it.
    QTest::newRow("empty texts between") << QStringList{"", QStringLiteral("\u00E9"), "", "A", ""};
    // Five hundred of these characters take 500 units in a QString but 1500 bytes in UTF-8, so
    // lengths in units and in bytes cannot be confused unnoticed.
    QTest::newRow("long texts") << QStringList{longAscii, QStringLiteral("\u6FC3").repeated(500), longAscii + "x", "B",
                                               QStringLiteral("\u00E9") + longAscii};
}

// Writes the same two lists in three ways: through one prepared statement (rows 1 and 2), through
// execute (3 and 4) and through a Row (5 and 6). Each time the earlier list comes first, so that
// anything left over from it would show in the second.
void TestDao::textsOfOneStatement()
{
    QFETCH(QStringList, texts);
    m_db->execute(
        QStringLiteral("CREATE TABLE Texts (SeqNo INTEGER PRIMARY KEY, A TEXT, B TEXT, C TEXT, D TEXT, E TEXT)"));
    const QString insertSql = QStringLiteral("INSERT INTO Texts (SeqNo, A, B, C, D, E) VALUES (?, ?, ?, ?, ?, ?)");
    // Differs from the tested texts in length and kind, so leftovers would be seen.
    const QStringList earlier{QStringLiteral("\u30A2").repeated(40), "earlier run", QStringLiteral("\u00FC"),
                              QString(200, QLatin1Char('z')), "E"};
    // Puts the key in front of the five texts, in the order of the placeholders.
    const auto values = [](int seqNo, const QStringList &columns) {
        QVariantList list{seqNo};
        for (const QString &text : columns)
            list << text;
        return list;
    };
    dao::Statement insert = m_db->prepare(insertSql);
    insert.run(values(1, earlier));
    insert.run(values(2, texts));
    m_db->execute(insertSql, values(3, earlier));
    m_db->execute(insertSql, values(4, texts));
    // The same through a Row, whose texts stay where they were added until the run ends.
    static const dao::StatementText insertText(insertSql);
    dao::Row row;
    for (const auto &[seqNo, columns] : {std::pair{5, earlier}, std::pair{6, texts}}) {
        row.clear();
        // The list made by values() is gone when this loop ends, before the run below, so the row
        // cannot lean on the list itself.
        for (const QVariant &value : values(seqNo, columns))
            row.add(value);
        m_db->prepare(insertText).run(row);
    }

    auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM Texts ORDER BY SeqNo"));
    // Odd rows hold the earlier list and even rows the tested one, whichever way they were
    // written.
    for (const QStringList &expected : {earlier, texts, earlier, texts, earlier, texts}) {
        QStringList read;
        for (const char *column : {"A", "B", "C", "D", "E"})
            read << rs.text(QLatin1String(column));
        QCOMPARE(read, expected);
        rs.moveNext();
    }
    // No run wrote more than its one row.
    QVERIFY(rs.atEnd());
    // The texts bound to a query find their rows again.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT GROUP_CONCAT(SeqNo) FROM Texts "
                                         "WHERE A = ? AND B = ? AND C = ? AND D = ? AND E = ?"),
                          QVariantList(texts.cbegin(), texts.cend()))
                 .toString(),
             QStringLiteral("2,4,6"));
}

void TestDao::scalarAndNextSeqNo()
{
    // An empty table has no highest number, and counting starts at 1.
    QCOMPARE(m_db->nextSeqNo(QStringLiteral("T")), 1);
    // A select without rows gives a Null and not a failure.
    QVERIFY(m_db->scalar(QStringLiteral("SELECT Name FROM T")).isNull());
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {41});
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {3});
    // One more than the highest number, 41, and not than the one inserted last, 3.
    QCOMPARE(m_db->nextSeqNo(QStringLiteral("T")), 42);
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {qint64(3000000000)});
    // Past the signed 32-bit range, so the number must be handled with 64 bits throughout.
    QCOMPARE(m_db->nextSeqNo(QStringLiteral("T")), qint64(3000000001));
}

void TestDao::tablesAndColumns()
{
    // Table names are found whatever their case, as SQLite itself treats them.
    QVERIFY(m_db->tableExists(QStringLiteral("t")));
    QVERIFY(!m_db->tableExists(QStringLiteral("U")));
    // The quotes are part of the name looked for. Pasted into the query as they are, they would
    // turn its condition into one that is true for any table.
    QVERIFY(!m_db->tableExists(QStringLiteral("T' OR '1'='1")));
    QCOMPARE(m_db->columnNames(QStringLiteral("T")), (QStringList{"SeqNo", "V", "Name", "Amount", "Dates"}));
    // An unknown table gives an empty list and no failure, unlike a statement that names it.
    QVERIFY(m_db->columnNames(QStringLiteral("U")).isEmpty());
}

void TestDao::failedStatementThrowsWithTheEngineMessage()
{
    try {
        m_db->execute(QStringLiteral("SELECT Missing FROM T"));
        QFAIL("no failure");
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::Database);
        // The engine's message names the column, and it has to survive into the Failure so that
        // the cause can be found.
        QVERIFY2(failure.message().contains(QStringLiteral("Missing")), qPrintable(failure.message()));
    }
}

void TestDao::heldDatabase_data()
{
    QTest::addColumn<QString>("holding"); // what another connection runs and keeps open; empty: nothing
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("busy"); // the statement fails for the held database
    QTest::addColumn<bool>("fails");
    const QString read = QStringLiteral("SELECT COUNT(*) FROM T");
    const QString write = QStringLiteral("INSERT INTO T (SeqNo) VALUES (1)");
    // An exclusive transaction takes its lock at once and keeps readers out as well.
    QTest::newRow("read while written") << "BEGIN EXCLUSIVE" << read << true << true;
    // BEGIN alone takes no lock. It is the read after it that takes a shared one, held until the
    // transaction ends, and this blocks the writer.
    QTest::newRow("written while read") << "BEGIN; " + read << write << true << true;
    // Takes the writer's lock without writing anything; there can be only one such lock at a time.
    QTest::newRow("written while written") << "BEGIN IMMEDIATE" << write << true << true;
    // Shared locks go together, so nothing has to wait.
    QTest::newRow("read while read") << "BEGIN; " + read << read << false << false;
    // No one holds the database. The failure is an ordinary one and must not be reported as Busy.
    QTest::newRow("refused statement") << ""
                                       << "SELECT Missing FROM T" << false << true;
}

// While another connection holds the database, a statement on the engine asks the stop function
// between the engine's tries, until it answers true, and fails as Busy; through the driver the
// driver's own time-out waits instead. From then on no statement of the connection waits.
void TestDao::heldDatabase()
{
    QFETCH(QString, holding);
    QFETCH(QString, sql);
    QFETCH(bool, busy);
    QFETCH(bool, fails);
    // Stays open to the end of the test, and with it the lock that its statements take.
    dao::Database other(m_path);
    // Splits "BEGIN; SELECT ..." into two statements run in turn on the same connection. The empty
    // text of the last row gives none.
    for (const QString &statement : holding.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        other.execute(statement);
    constexpr int kWaits = 3;
    int calls = 0;
    // Answers true on the third call, which ends the waiting.
    m_db->stopWaitingWhen([&calls] { return ++calls >= kWaits; });
    const std::optional<Failure::Kind> failure = failureOf([&] { m_db->execute(sql); });
    QCOMPARE(failure.has_value(), fails);
    if (fails)
        QCOMPARE(*failure, busy ? Failure::Kind::Busy : Failure::Kind::Database);
    // The function is only asked for a held database with statements on the engine. An ordinary
    // failure, or a statement that succeeds, leaves the count at 0.
    const int waits = busy && m_db->runsStatementsDirectly() ? kWaits : 0;
    QCOMPARE(calls, waits);
    QCOMPARE(m_db->foundBusy(), busy);
    if (busy) {
        // The lock is still held, but the connection has already found the database busy and gives
        // up at once: the count does not move.
        QCOMPARE(failureOf([&] { m_db->execute(sql); }), Failure::Kind::Busy);
        QCOMPARE(calls, waits);
        // Through the driver the same effect comes from its time-out, which has to be 0 by now.
        // Reading this setting does not need the locked file.
        if (!m_db->runsStatementsDirectly())
            QCOMPARE(m_db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 0);
    }
}

void TestDao::missingFileWithoutCreateThrowsAndCreatesNothing()
{
    // A name inside the test's own folder that nothing has created yet.
    const QString missing = m_dir->filePath(QStringLiteral("missing.mdb"));
    // Without CreateIfMissing a missing file is a failure, for the engine would otherwise be free
    // to make an empty database under a misspelt name.
    QCOMPARE(failureOf([&] { dao::Database db(missing); }), Failure::Kind::NotFound);
    QVERIFY(!QFile::exists(missing));

    const QString inMissingFolder = m_dir->filePath(QStringLiteral("no/such/folder.mdb"));
    // Creating covers the file but not the folders above it. Here the attempt to open it is made
    // and fails, so the kind is Database and not NotFound.
    QCOMPARE(failureOf([&] { dao::Database db(inMissingFolder, dao::Database::Open::CreateIfMissing); }),
             Failure::Kind::Database);
    QVERIFY(!QFile::exists(inMissingFolder));

    {
        // The same path as at first, now with leave to create. The scope closes the database
        // before the file is looked for.
        dao::Database created(missing, dao::Database::Open::CreateIfMissing);
    }
    QVERIFY(QFile::exists(missing));
}

// The toolkit's SQL module works only in an application, which newer releases hold it to.
QTEST_GUILESS_MAIN(TestDao)
#include "tst_dao.moc"
