// The automatic download sequence on an image holding a snapshot the database has no place for:
// the record is named, the image is kept under a stamped name before the instrument is cleared, and
// the sequence completes. When the snapshots cannot be saved, or the user cancels while another
// program holds the database, the instrument is not cleared.

#include "DownloadFixture.h"
#include "platform/WallClock.h"

#include "records/StatusColours.h"
#include "support/SnapshotImageBuilder.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include <optional>

using namespace statuscolour;

class tst_DownloadAutoKeep : public QObject
{
    Q_OBJECT

private slots:
    void unknownSnapshotKeepsItsImageBeforeTheClear();
    void failedCommitSkipsTheClear();
    void cancelWhileTheDatabaseIsHeldSkipsTheClear();

private:
    static QByteArray imageWithUnknownSnapshot();
};

QByteArray tst_DownloadAutoKeep::imageWithUnknownSnapshot()
{
    DumpImageBuilder builder = everylogimage::build();
    const QDateTime taken = wallclock::at(QDate(2024, 3, 20), QTime(8, 1, 2));
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kSecondRegion, twoGasHeader(taken, 200));
    return builder.bytes();
}

void tst_DownloadAutoKeep::unknownSnapshotKeepsItsImageBeforeTheClear()
{
    const QByteArray image = imageWithUnknownSnapshot();
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tFALSE")}, image);
    const QDir start(fixture.start.path());
    QStringList keptWhenCleared;
    fixture.whenSent("XC,W,", [&] { keptWhenCleared = start.entryList({QStringLiteral("KVDorin.DAT?*")}); });
    QVERIFY(fixture.open());
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5510) + fixture.logCount(5511) == 1; }, 25000));

    // Every other log is stored and the instrument is cleared: the sequence completes.
    QCOMPARE(fixture.logCount(5510), 1);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), everylogimage::expectedLogTypes().size());
    QVERIFY(fixture.sent("XC,W,"));
    QCOMPARE(fixture.shownLines(), QList<StatusLine>{DownloadFixture::line(5410, Olive)});

    // The copy was there before the clear, and holds the image.
    QCOMPARE(keptWhenCleared.size(), 1);
    const QString kept = start.filePath(keptWhenCleared.constFirst());
    QFile copy(kept);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), image);

    const QString named = modMain::LoadText(5800, {QStringLiteral("iv20080102_A1234"), 200});
    const QList<StatusLine> &lines = fixture.allLines();
    QVERIFY(lines.contains(StatusLine{named, Rose}));
    QVERIFY(lines.contains(DownloadFixture::line(5802, Rose, {QDir::toNativeSeparators(kept)})));
    const QStringList log = fixture.logLines();
    QVERIFY(log.contains(QStringLiteral("<<< %1 >>>").arg(named)));
    QVERIFY(log.indexOf(QStringLiteral("<<< %1 >>>").arg(modMain::LoadText(5802, {QDir::toNativeSeparators(kept)})))
            < log.indexOf(QRegularExpression(QStringLiteral("^")
                                             + QRegularExpression::escape(modMain::LoadText(5557).trimmed()))));
}

void tst_DownloadAutoKeep::failedCommitSkipsTheClear()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tFALSE")}, imageWithUnknownSnapshot());
    QVERIFY(fixture.open());
    // Before the first connection: the engine rolls the snapshots' transaction back, so that their
    // commit fails.
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(
            QStringLiteral("CREATE TRIGGER lose BEFORE INSERT ON SnapShot WHEN (SELECT COUNT(*) FROM SnapShot) > 0 "
                           "BEGIN SELECT RAISE(ROLLBACK, 'lost'); END"));
    }
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 25000));

    QCOMPARE(DownloadFixture::rows(QStringLiteral("SnapShot")) + DownloadFixture::rows(QStringLiteral("Leak")), 0);
    QVERIFY(!fixture.sent("XC,W,"));
    QVERIFY(fixture.sent("RO,W,"));
    const QList<StatusLine> &lines = fixture.allLines();
    QVERIFY(lines.contains(DownloadFixture::line(5470, Red)));
    QVERIFY(lines.contains(DownloadFixture::line(5435, Red)));
    QVERIFY(fixture.logLines().contains(QStringLiteral("<<< Data removal skipped: not every log was stored >>>")));
}

// The window stays alive while the first kind waits for the database another program holds: the
// progress window alone takes the user's input, and its cancel ends the import at once.
void tst_DownloadAutoKeep::cancelWhileTheDatabaseIsHeldSkipsTheClear()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tFALSE")});
    // Another program takes the database once the instrument's information is stored, as the
    // image comes.
    std::optional<dao::Database> other;
    fixture.whenSent("EP,R,0000", [&other] {
        if (other)
            return;
        other.emplace(Globals::DatabasePath);
        other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    });
    QVERIFY(fixture.open());
    bool cancelled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmUpload *progress = fixture.window->Progress->window();
        if (cancelled || !progress || progress->lblUpload()->text() != modMain::LoadText(5419).trimmed())
            return;
        QCOMPARE(QApplication::activeModalWidget(), progress);
        QVERIFY(fixture.window->OperationRunning());
        progress->cmdUpload()->click();
        cancelled = true;
    });
    watch.start(50);
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 25000));
    QVERIFY(other);
    other.reset();

    QVERIFY(cancelled);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
    QVERIFY(!fixture.sent("XC,W,"));
    QVERIFY(fixture.sent("RO,W,"));
    // What failed stays in view after the power-off reset: the kind that was cancelled, and why.
    const StatusLine reason = DownloadFixture::line(
        5805, Red, {QDir::toNativeSeparators(Globals::DatabasePath), modMain::LoadText(5808).trimmed()});
    QCOMPARE(fixture.shownLines(),
             (QList<StatusLine>{DownloadFixture::line(5421, Red), reason, DownloadFixture::line(5411, Red)}));
    // No kind after the cancelled one was imported.
    QVERIFY(!fixture.allLines().contains(DownloadFixture::line(5467, Green)));
}

KV_TEST_MAIN(tst_DownloadAutoKeep)
#include "tst_download_autokeep.moc"
