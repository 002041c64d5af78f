/*
 * Checks a forward-only row reader against a fresh database file, mostly by holding it up against
 * a record set opened on the same SELECT. Each test function gets its own temporary folder and a
 * table T whose column V has no declared type, so numbers, text, bytes and Null can all go through
 * one column. Rows go in through a bound INSERT and come back by column index, as stored text, as
 * a 32-bit integer or as a variant.
 */
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "support/FailureOf.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDaoRowReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsEveryRowOnceInOrder();
    void emptySelectIsAtItsEnd();
    void valuesAsARecordSetReadsThem_data();
    void valuesAsARecordSetReadsThem();
    void wholeNumbers_data();
    void wholeNumbers();
    void keepsItsRowWhileOtherStatementsRun();
    void failedSelectThrowsWithTheEngineMessage();

private:
    void insert(int seqNo, const QVariant &value);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<dao::Database> m_db;
};

void TestDaoRowReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<dao::Database>(m_dir->filePath(QStringLiteral("test.mdb")),
                                           dao::Database::Open::CreateIfMissing);
    // No declared type: the column keeps what was bound.
    m_db->execute(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, V)"));
}

void TestDaoRowReader::cleanup()
{
    // The database closes before its folder is removed, since the file lies in that folder.
    m_db.reset();
    m_dir.reset();
}

void TestDaoRowReader::insert(int seqNo, const QVariant &value)
{
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, V) VALUES (?, ?)"), {seqNo, value});
}

void TestDaoRowReader::readsEveryRowOnceInOrder()
{
    for (int i = 1; i <= 3; ++i)
        insert(i, QStringLiteral("row%1").arg(i));
    // The bound 2 leaves out row 1. Columns count from 0 in the order of the SELECT, so V is 0 and
    // SeqNo is 1 here.
    dao::RowReader rows = m_db->readRows(QStringLiteral("SELECT V, SeqNo FROM T WHERE SeqNo >= ? ORDER BY SeqNo"), {2});
    QStringList read;
    for (; !rows.atEnd(); rows.moveNext())
        read << QString::fromUtf8(rows.storedText(0).value()) + QLatin1Char('=') + QString::number(rows.int32(1));
    QCOMPARE(read, (QStringList{"row2=2", "row3=3"}));
    // Moving on from the end is allowed and stays at the end. Reading there throws NotFound.
    rows.moveNext();
    QVERIFY(rows.atEnd());
    QCOMPARE(failureOf([&] { rows.field(0); }), Failure::Kind::NotFound);
    QCOMPARE(failureOf([&] { rows.storedText(0); }), Failure::Kind::NotFound);
}

void TestDaoRowReader::emptySelectIsAtItsEnd()
{
    // Without rows the reader starts at its end. Reading then throws, unlike a Null in a row,
    // which int32 gives as 0.
    const dao::RowReader rows = m_db->readRows(QStringLiteral("SELECT V FROM T"));
    QVERIFY(rows.atEnd());
    QCOMPARE(failureOf([&] { rows.int32(0); }), Failure::Kind::NotFound);
}

void TestDaoRowReader::valuesAsARecordSetReadsThem_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isText");

    QTest::newRow("whole number") << QVariant(qint64(5000000000)) << false;
    QTest::newRow("real") << QVariant(20.5) << false;
    QTest::newRow("single precision") << QVariant(20.9f) << false;
    QTest::newRow("date") << QVariant(wallclock::at(QDate(2024, 3, 4), QTime(5, 6, 7))) << true;
    QTest::newRow("ASCII text") << QVariant(QStringLiteral("SN0001")) << true;
    // These characters take two, three and four bytes each in UTF-8.
    QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("\u00B0C \u6FC3\u5EA6 \U0001F600")) << true;
    // Empty text is still text: storedText must hold a value of length 0, where Null holds none.
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << true;
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3)) << false;
    QTest::newRow("Null") << QVariant() << false;
}

void TestDaoRowReader::valuesAsARecordSetReadsThem()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isText);
    insert(1, value);
    const auto select = QStringLiteral("SELECT V FROM T");
    const dao::Recordset recordset = m_db->openRecordset(select);
    // The record set's value is the measure, not the value inserted, as storing may change its
    // type: a date comes back as text.
    const QVariant expected = recordset.field(0);
    const dao::RowReader rows = m_db->readRows(select);
    const std::optional<QByteArrayView> text = rows.storedText(0);
    QCOMPARE(text.has_value(), isText);
    if (text)
        QCOMPARE(QString::fromUtf8(*text), expected.toString());
    // Reading the field after its text in place gives what a record set gives.
    const QVariant field = rows.field(0);
    // The types are compared on their own because QVariant finds numbers of different types equal,
    // such as 1 and 1.0.
    QCOMPARE(field.typeId(), expected.typeId());
    QCOMPARE(field.isNull(), expected.isNull());
    QCOMPARE(field, expected);
}

void TestDaoRowReader::wholeNumbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("failure"); // -1: none, else the Failure::Kind

    QTest::newRow("number") << QVariant(-7) << -7 << -1;
    QTest::newRow("Null is 0") << QVariant() << 0 << -1;
    QTest::newRow("text of a number") << QVariant(QStringLiteral("12")) << 12 << -1;
    QTest::newRow("largest of 32 bits") << QVariant(qint64(2147483647)) << 2147483647 << -1;
    // One more than the largest 32-bit integer, so it must throw and not wrap around to a negative
    // number.
    QTest::newRow("beyond 32 bits") << QVariant(qint64(2147483648)) << 0 << int(Failure::Kind::Overflow);
    QTest::newRow("real") << QVariant(1.0) << 0 << int(Failure::Kind::TypeMismatch);
    QTest::newRow("text") << QVariant(QStringLiteral("x")) << 0 << int(Failure::Kind::TypeMismatch);
}

void TestDaoRowReader::wholeNumbers()
{
    QFETCH(QVariant, value);
    QFETCH(int, number);
    QFETCH(int, failure);
    insert(1, value);
    const dao::RowReader rows = m_db->readRows(QStringLiteral("SELECT V AS Types FROM T"));
    try {
        QCOMPARE(rows.int32(0), number);
        // Failing rows carry the number 0, so a wrongly returned 0 would pass the comparison
        // above; this one stops it.
        QCOMPARE(failure, -1);
    } catch (const Failure &thrown) {
        QCOMPARE(int(thrown.kind()), failure);
        // The message names the column and the value, as a record set's does.
        QVERIFY2(thrown.message().contains(QStringLiteral("Types")), qPrintable(thrown.message()));
        const dao::Recordset recordset = m_db->openRecordset(QStringLiteral("SELECT V AS Types FROM T"));
        try {
            recordset.int32(0);
            QFAIL("the record set took the value");
        } catch (const Failure &fromRecordset) {
            QCOMPARE(thrown.message(), fromRecordset.message());
        }
    }
}

void TestDaoRowReader::keepsItsRowWhileOtherStatementsRun()
{
    for (int i = 1; i <= 3; ++i)
        insert(i, i * 10);
    const auto select = QStringLiteral("SELECT V FROM T ORDER BY SeqNo");
    dao::RowReader rows = m_db->readRows(select);
    QList<int> read;
    for (; !rows.atEnd(); rows.moveNext()) {
        // On the second pass the reader gives 20 while the scalar beside it, with the same text,
        // still gives 10 from the first row. The update sets V to itself, so the expected list
        // holds.
        read << rows.int32(0);
        // The same statement text run meanwhile, and a write, leave the reader where it was.
        QCOMPARE(m_db->scalar(select).toInt(), 10);
        m_db->execute(QStringLiteral("UPDATE T SET V = V WHERE SeqNo = 1"));
    }
    QCOMPARE(read, (QList<int>{10, 20, 30}));
}

void TestDaoRowReader::failedSelectThrowsWithTheEngineMessage()
{
    try {
        // The reader is not used, so the failure has to come from readRows itself and not from a
        // later read.
        m_db->readRows(QStringLiteral("SELECT Missing FROM T"));
        QFAIL("no failure");
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::Database);
        QVERIFY2(failure.message().contains(QStringLiteral("Missing")), qPrintable(failure.message()));
    }
}

QTEST_GUILESS_MAIN(TestDaoRowReader)
#include "tst_daorowreader.moc"
