// The one rule by which every connection waits for a database another program holds: the window's
// events go on meanwhile (a timer fires), the statement gives up as Busy well within a few seconds,
// no later statement of that connection waits, and once the other program lets go the connection
// works again.

#include "platform/dao.h"
#include "support/FailureOf.h"
#include "support/OtherProgram.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>
#include <tuple>

class TestDaoBusyWait : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void heldDatabase_data();
    void heldDatabase();
    void nothingRunsOnTheWaitingConnection_data();
    void nothingRunsOnTheWaitingConnection();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestDaoBusyWait::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("held.mdb"));
    dao::Database db(m_path, dao::Database::Open::CreateIfMissing);
    db.execute(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, V INTEGER)"));
    db.execute(QStringLiteral("INSERT INTO T (SeqNo, V) VALUES (1, 10)"));
}

void TestDaoBusyWait::cleanup()
{
    m_dir.reset();
}

void TestDaoBusyWait::heldDatabase_data()
{
    using Hold = OtherProgram::Hold;
    QTest::addColumn<Hold>("hold");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("held"); // the statement meets the other program's lock
    const QString read = QStringLiteral("SELECT COUNT(*) FROM T");
    const QString write = QStringLiteral("UPDATE T SET V = V + 1");
    for (const auto &[hold, sql, held] :
         {std::tuple{Hold::Exclusive, read, true}, std::tuple{Hold::Exclusive, write, true},
          std::tuple{Hold::Write, write, true}, std::tuple{Hold::Read, write, true},
          std::tuple{Hold::Write, read, false}, std::tuple{Hold::Read, read, false}}) {
        const QString what = sql == read ? QStringLiteral("read") : QStringLiteral("written");
        QTest::newRow(qPrintable(what + QStringLiteral(" while ") + OtherProgram::name(hold))) << hold << sql << held;
    }
}

// A held statement fails as Busy well within 5 s while a timer goes on firing; the next one fails
// without waiting (no timer fires during it); reads the lock allows go through at once; after the
// lock is gone the same connection works and nothing it tried was kept.
void TestDaoBusyWait::heldDatabase()
{
    QFETCH(OtherProgram::Hold, hold);
    QFETCH(QString, sql);
    QFETCH(bool, held);
    std::optional<OtherProgram> other(std::in_place, m_path, hold);
    dao::Database db(m_path);

    const TimerTicks ticks;
    QElapsedTimer clock;
    clock.start();
    const std::optional<Failure::Kind> failure = failureOf([&] { db.execute(sql); });
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(failure, held ? std::optional(Failure::Kind::Busy) : std::nullopt);
    QCOMPARE(db.foundBusy(), held);
    if (held) {
        // The wait let the events through only where the statements run on the engine's connection.
        QCOMPARE(ticks.count() > 0, db.runsStatementsDirectly());
        const int ticksBefore = ticks.count();
        QCOMPARE(failureOf([&] { db.execute(sql); }), Failure::Kind::Busy);
        QCOMPARE(ticks.count(), ticksBefore);
    }

    other.reset();
    QCOMPARE(failureOf([&] { db.execute(sql); }), std::nullopt);
    // Only the run after the lock was gone wrote.
    const bool writes = sql.startsWith(QLatin1String("UPDATE"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT V FROM T")).toInt(), writes ? 11 : 10);
}

enum class Asked { Read, Write, RecordSet, Transaction };

void TestDaoBusyWait::nothingRunsOnTheWaitingConnection_data()
{
    QTest::addColumn<Asked>("asked");
    QTest::newRow("read") << Asked::Read;
    QTest::newRow("write") << Asked::Write;
    QTest::newRow("record set") << Asked::RecordSet;
    QTest::newRow("transaction") << Asked::Transaction;
}

// What the window's events ask of a connection while that connection waits for a held database
// fails at once as Busy and leaves the waiting statement alone: the engine runs nothing on a
// connection from inside its own busy wait.
void TestDaoBusyWait::nothingRunsOnTheWaitingConnection()
{
    QFETCH(Asked, asked);
    std::optional<OtherProgram> other(std::in_place, m_path, OtherProgram::Hold::Read);
    dao::Database db(m_path);
    if (!db.runsStatementsDirectly())
        QSKIP("the driver runs another engine: its wait lets no event through");
    std::optional<std::optional<Failure::Kind>> askedFailure;
    QTimer meanwhile;
    meanwhile.setSingleShot(true);
    connect(&meanwhile, &QTimer::timeout, this, [&] {
        askedFailure = failureOf([&] {
            switch (asked) {
            case Asked::Read: db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")); break;
            case Asked::Write: db.execute(QStringLiteral("UPDATE T SET V = 99")); break;
            case Asked::RecordSet: db.openRecordset(QStringLiteral("SELECT * FROM T")); break;
            case Asked::Transaction: {
                const dao::Transaction transaction(db);
                break;
            }
            }
        });
        // The reader goes: the waiting write goes through.
        other.reset();
    });
    meanwhile.start(50);

    QCOMPARE(failureOf([&] { db.execute(QStringLiteral("UPDATE T SET V = V + 1")); }), std::nullopt);
    QVERIFY2(askedFailure.has_value(), "the timer did not fire while the write waited");
    QCOMPARE(*askedFailure, Failure::Kind::Busy);
    QCOMPARE(db.scalar(QStringLiteral("SELECT V FROM T")).toInt(), 11);
}

QTEST_GUILESS_MAIN(TestDaoBusyWait)
#include "tst_daobusywait.moc"
