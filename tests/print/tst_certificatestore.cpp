/*
 * Checks that certificate texts and numbers are stored, looked up and counted correctly, against a
 * database set up anew for each test. A test puts the counter or some rows in place, calls LookUp
 * or Store, and then reads the counter and the T_CERTIFICATE rows back through helpers, so that a
 * wrong return value and a wrong write both show. A report is found by its RelNo and SeqNo; its
 * number joins the database identity and a running count. The failure tests also check that a
 * refused call leaves the counter and the rows as they were.
 */
#include "CertificateDatabase.h"

#include "platform/Failure.h"
#include "print/CertificateStore.h"
#include "records/RecordsFixture.h"
#include "support/TestMain.h"

#include <QtTest>

#include <memory>

using namespace certificatedb;
using certificate::Texts;

namespace {

// Above 32767, so a RelNo cut to a signed 16-bit integer on its way to the database would not
// match when read back.
constexpr qint32 kRelNo = 40001;

// Expected numbers are built with certificate::Number itself; only the literal "-1" in
// firstReportIsNumberOne checks how such a number is written.
QString number(qint64 counter)
{
    return certificate::Number(kDatabaseId, counter);
}

} // namespace

class TestCertificateStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstReportIsNumberOne();
    void secondReportTakesTheNewestTexts();
    void storedReportKeepsItsNumber();
    void textsAreStoredExactly_data();
    void textsAreStoredExactly();
    void nextNumber_data();
    void nextNumber();
    void lastNumberIsRefused();
    void failedInsertChangesNothing();
    void databaseWithoutIdentityNumbersNothing();

private:
    std::unique_ptr<RecordsFixture> m_data;
};

// Qt Test runs this before each test function and each data row, so numbering starts from 0 unless
// a test sets another counter.
void TestCertificateStore::init()
{
    m_data = std::make_unique<RecordsFixture>();
    setCounter(QStringLiteral("0"));
}

void TestCertificateStore::cleanup()
{
    m_data.reset();
}

void TestCertificateStore::firstReportIsNumberOne()
{
    const certificate::StoredReport offered = certificate::LookUp(Globals::DatabasePath, kDatabaseId, kRelNo, 7);
    // For a report not stored yet, LookUp offers the number the next Store will use.
    QVERIFY(!offered.exists);
    // Written out instead of calling number(), so that the form itself, identity, hyphen, count,
    // is pinned down.
    QCOMPARE(offered.number, kDatabaseId + QStringLiteral("-1"));
    QCOMPARE(offered.texts, Texts{});
    QCOMPARE(counter(), QStringLiteral("0")); // looking up writes nothing

    QCOMPARE(certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 7, textsTagged("A")), number(1));
    QCOMPARE(counter(), QStringLiteral("1"));
    QCOMPARE(reports(), 1);
    const QVariantMap row = report(1);
    QCOMPARE(keyOf(row), (QVariantList{kRelNo, 7, kDatabaseId}));
    QCOMPARE(textsOf(row), textsTagged("A"));
}

void TestCertificateStore::secondReportTakesTheNewestTexts()
{
    certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 7, textsTagged("A"));
    // The second report has another RelNo on purpose: the offered texts come from the report
    // stored last in the whole database, not from the last one with the same RelNo.
    certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo + 1, 7, textsTagged("B"));
    const certificate::StoredReport offered = certificate::LookUp(Globals::DatabasePath, kDatabaseId, kRelNo, 8);
    QVERIFY(!offered.exists);
    // Two reports are stored and the counter stands at 2, so the offer is 3.
    QCOMPARE(offered.number, number(3));
    QCOMPARE(offered.texts, textsTagged("B"));
}

void TestCertificateStore::storedReportKeepsItsNumber()
{
    certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 7, textsTagged("A"));
    certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 8, textsTagged("B"));
    // The identity of the database changed since (a copied database): the report keeps its own.
    const certificate::StoredReport stored =
        certificate::LookUp(Globals::DatabasePath, QStringLiteral("other"), kRelNo, 7);
    QVERIFY(stored.exists);
    QCOMPARE(stored.number, number(1));
    QCOMPARE(stored.texts, textsTagged("A"));

    // Storing the same RelNo and SeqNo again replaces the texts in place. The number stays the
    // first one although another identity is passed, no new number is drawn (the counter stays 2),
    // no row is added, and the other report keeps its texts.
    QCOMPARE(certificate::Store(Globals::DatabasePath, QStringLiteral("other"), kRelNo, 7, textsTagged("C")),
             number(1));
    QCOMPARE(counter(), QStringLiteral("2"));
    QCOMPARE(reports(), 2);
    QCOMPARE(textsOf(report(1)), textsTagged("C"));
    QCOMPARE(textsOf(report(2)), textsTagged("B"));
}

// Each text must come back character for character: nothing trimmed, no line break changed, no
// quote doubled or lost.
void TestCertificateStore::textsAreStoredExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophes") << "O'Brien's lab '' '";
    // Spliced into a statement, this text would close the string and start a statement of its own;
    // it has to arrive as plain data.
    QTest::newRow("quotes and statement text") << "\"x\"'); DROP TABLE T_CERTIFICATE; --";
    QTest::newRow("line breaks") << "first\r\nsecond\nthird\r\n";
    QTest::newRow("japanese") << "東京都千代田区 試験所";
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("empty") << "";
}

void TestCertificateStore::textsAreStoredExactly()
{
    QFETCH(QString, text);
    Texts texts;
    // All of the texts get the same value, so each column they are stored in is tried with it.
    texts.fill(text);
    certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 7, texts);
    QCOMPARE(textsOf(report(1)), texts);
    QCOMPARE(certificate::LookUp(Globals::DatabasePath, kDatabaseId, kRelNo, 7).texts, texts);
    // SeqNo 8 is not stored, so this reads the texts by the other path, as the proposal taken from
    // the newest report.
    QCOMPARE(certificate::LookUp(Globals::DatabasePath, kDatabaseId, kRelNo, 8).texts, texts);
}

// The next number is one more than the larger of the counter and the highest stored number.
// Counter 2 with numbers 1 and 7 stored gives 8; counter 41 with 7 stored gives 42. A missing or
// unreadable counter counts as 0, so "x1" with 4 stored gives 5.
void TestCertificateStore::nextNumber_data()
{
    QTest::addColumn<QString>("counter"); // null: no counter row
    QTest::addColumn<QList<qint32>>("stored");
    QTest::addColumn<qint64>("next");
    QTest::newRow("new database") << QStringLiteral("0") << QList<qint32>{} << qint64(1);
    QTest::newRow("missing counter") << QString() << QList<qint32>{} << qint64(1);
    QTest::newRow("counter no number") << QStringLiteral("twelve") << QList<qint32>{} << qint64(1);
    QTest::newRow("counter no number, reports stored") << QStringLiteral("x1") << QList<qint32>{4} << qint64(5);
    QTest::newRow("stored number above the counter") << QStringLiteral("2") << QList<qint32>{1, 7} << qint64(8);
    QTest::newRow("counter above the stored numbers") << QStringLiteral("41") << QList<qint32>{7} << qint64(42);
    QTest::newRow("beyond 16 bits") << QStringLiteral("32767") << QList<qint32>{} << qint64(32768);
}

void TestCertificateStore::nextNumber()
{
    QFETCH(QString, counter);
    QFETCH(QList<qint32>, stored);
    QFETCH(qint64, next);
    setCounter(counter);
    {
        // The block ends this Database object before LookUp and Store work on the same path.
        dao::Database db(Globals::DatabasePath);
        // The rows get RelNo 1, so the one numbered 7, which also has SeqNo 7, is not taken for
        // the report kRelNo, 7 that is stored below.
        for (const qint32 n : stored)
            db.execute(
                QStringLiteral("INSERT INTO T_CERTIFICATE (C_NUMBER, CERTIFICATE, RELNO, SEQNO) VALUES (?, ?, ?, ?)"),
                {n, kDatabaseId, 1, n});
    }
    QCOMPARE(certificate::LookUp(Globals::DatabasePath, kDatabaseId, kRelNo, 7).number, number(next));
    // LookUp and Store must agree: the number offered is the number given when nothing was stored
    // in between.
    QCOMPARE(certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 7, textsTagged("A")), number(next));
    // The namespace is needed because the fetched variable counter hides the function of that
    // name.
    QCOMPARE(certificatedb::counter(), QString::number(next));
    QCOMPARE(report(next).value("SEQNO").toInt(), 7);
}

void TestCertificateStore::lastNumberIsRefused()
{
    // The largest signed 32-bit value: one more would not fit, so both calls throw rather than
    // wrap round to a negative number.
    setCounter(QStringLiteral("2147483647"));
    QVERIFY_THROWS_EXCEPTION(Failure, certificate::LookUp(Globals::DatabasePath, kDatabaseId, kRelNo, 7));
    QVERIFY_THROWS_EXCEPTION(Failure, certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 7, Texts{}));
    QCOMPARE(reports(), 0);
    QCOMPARE(counter(), QStringLiteral("2147483647"));
}

void TestCertificateStore::failedInsertChangesNothing()
{
    {
        dao::Database db(Globals::DatabasePath);
        // The trigger lets the database refuse the insert. ABORT takes back only the failing
        // statement, so a counter written earlier in Store stays unchanged only if Store undoes it
        // too.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_CERTIFICATE "
                                  "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    }
    try {
        certificate::Store(Globals::DatabasePath, kDatabaseId, kRelNo, 7, textsTagged("A"));
        QFAIL("the store did not fail");
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::Database);
        QVERIFY2(failure.message().contains(QStringLiteral("the disk is full")), qPrintable(failure.message()));
    }
    // The number is not used up by the failure; the next successful Store can still take 1.
    QCOMPARE(counter(), QStringLiteral("0"));
    QCOMPARE(reports(), 0);
}

// A null identity leaves a number without its first part, so both functions throw before a row or
// the counter is touched.
void TestCertificateStore::databaseWithoutIdentityNumbersNothing()
{
    QVERIFY_THROWS_EXCEPTION(Failure, certificate::LookUp(Globals::DatabasePath, QString(), kRelNo, 7));
    QVERIFY_THROWS_EXCEPTION(Failure, certificate::Store(Globals::DatabasePath, QString(), kRelNo, 7, Texts{}));
    QCOMPARE(reports(), 0);
    QCOMPARE(counter(), QStringLiteral("0"));
}

KV_TEST_MAIN(TestCertificateStore)
#include "tst_certificatestore.moc"
