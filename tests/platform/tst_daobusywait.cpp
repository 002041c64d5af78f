// The one rule by which every connection waits for a database another program holds: the window's
// events go on meanwhile (a timer fires), the statement gives up as Busy well within a few seconds,
// no later statement of that connection waits, and once the other program lets go the connection
// works again.

#include "platform/dao.h"
#include "support/FailureOf.h"
#include "support/OtherProgram.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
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

QTEST_GUILESS_MAIN(TestDaoBusyWait)
#include "tst_daobusywait.moc"
