// The trend files of a store reach the disk before a committed row can name them: an import makes
// the files of a kind durable before its transaction, a log stored on its own its one file before
// its rows. A file the disk refuses to take fails its log with the system's reason, and leaves no
// row that names it and no file.

#include "KillTrial.h"
#include "RecordsFixture.h"

#include "core/CommLogFile.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "records/LogImport.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"
#include "records/clsIntervals.h"
#include "support/EveryLogImage.h"
#include "support/TestMain.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>

#include <dlfcn.h>

namespace {

// The files whose data the disk refuses to take (their path ends so), and every file whose data
// was made durable, by the name it had then.
QByteArray g_refusedEnding;
QStringList g_durable;

} // namespace

// The wait for a file's data to reach the disk, failing as a disk that has lost the writes does.
extern "C" int fdatasync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    const QString path = QFile::decodeName(killtrial::pathOfDescriptor(fd));
    if (!g_refusedEnding.isEmpty() && QFile::encodeName(path).endsWith(g_refusedEnding)) {
        errno = EIO;
        return -1;
    }
    const int result = real(fd);
    if (result == 0)
        g_durable << path;
    return result;
}

namespace {

const QString kReason = QString::fromLocal8Bit(std::strerror(EIO));

QString dataPath(const QString &relative)
{
    return QDir(Globals::DataFolder).filePath(relative);
}

// The trend files the stored Log_Head rows name, relative to the data folder.
QStringList namedTrendFiles()
{
    QStringList named;
    dao::Database db(Globals::DatabasePath);
    for (const QString &path : trendlog::TrendFilesOf(db))
        named << QDir(Globals::DataFolder).relativeFilePath(path);
    named.sort();
    return named;
}

} // namespace

class tst_TrendFileDurability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { modMain::setTextLanguage(modMain::TextLanguage::English); }
    void init()
    {
        m_fixture.emplace();
        g_refusedEnding.clear();
        g_durable.clear();
    }
    void cleanup()
    {
        g_refusedEnding.clear();
        m_fixture.reset();
    }

    void importMakesEveryFileDurableBeforeItsRows_data();
    void importMakesEveryFileDurableBeforeItsRows();
    void logStoredOnItsOwnMakesItsFileDurable_data();
    void logStoredOnItsOwnMakesItsFileDurable();

private:
    std::optional<RecordsFixture> m_fixture;
};

void tst_TrendFileDurability::importMakesEveryFileDurableBeforeItsRows_data()
{
    QTest::addColumn<QString>("refused");    // the ending of the files the disk refuses; none when empty
    QTest::addColumn<QStringList>("stored"); // the trend files the stored rows name

    const QStringList every = everylogimage::expectedTrendFiles();
    QStringList withoutFirst = every;
    withoutFirst.removeFirst();
    QStringList withoutLast = every;
    withoutLast.removeLast();
    QTest::newRow("every file taken") << QString() << every;
    QTest::newRow("an alarm trend's file refused") << every.constFirst() + QStringLiteral(".pending") << withoutFirst;
    QTest::newRow("a bar-hole log's file refused") << every.constLast() + QStringLiteral(".pending") << withoutLast;
    QTest::newRow("every trend file refused") << QStringLiteral(".Dat.pending") << QStringList();
}

// The import makes the kind's files durable before its transaction, so that a refused file keeps
// only its own log out; the others are stored.
void tst_TrendFileDurability::importMakesEveryFileDurableBeforeItsRows()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, stored);
    const QString imagePath = m_fixture->saveImage(everylogimage::build());
    g_refusedEnding = QFile::encodeName(refused);

    clsInstrument instrument;
    QStringList lines;
    LogImport import(
        imagePath, QStringLiteral("KV-Dorin"), instrument,
        [&lines](const QString &text, const QColor &) { lines << text; }, commlog::WriteSerialLog);
    QCOMPARE(import.ImportAll(), refused.isEmpty());

    QStringList expected = stored;
    expected.sort();
    QCOMPARE(namedTrendFiles(), expected);
    // No file of a log left out, under either name, nor the list of the store's files.
    QCOMPARE(RecordsFixture::dataFiles(), expected);
    for (const QString &file : stored)
        QVERIFY2(g_durable.contains(dataPath(file) + QStringLiteral(".pending")), qPrintable(file));
    if (!refused.isEmpty())
        QVERIFY2(!lines.filter(kReason).isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
}

void tst_TrendFileDurability::logStoredOnItsOwnMakesItsFileDurable_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("taken") << false;
    QTest::newRow("refused") << true;
}

void tst_TrendFileDurability::logStoredOnItsOwnMakesItsFileDurable()
{
    QFETCH(bool, refused);
    clsIntervals logs;
    QVERIFY(logs.ReadBinaryLog(m_fixture->saveImage(everylogimage::build())));
    clsInterval &log = *logs.Item(1);
    const QString path = log.TrendFilePath();
    QVERIFY(!path.isEmpty());
    if (refused)
        g_refusedEnding = QFile::encodeName(trendfiles::PendingPath(path));

    if (refused) {
        try {
            log.Update();
            QFAIL("the store went through");
        } catch (const Failure &failure) {
            QVERIFY2(failure.message().endsWith(kReason), qPrintable(failure.message()));
        }
        QVERIFY(log.Error());
        QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 0);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(trendfiles::PendingPath(path)));
    } else {
        log.Update();
        QVERIFY(!log.Error());
        QCOMPARE(RecordsFixture::count("SELECT COUNT(*) FROM Log_Head"), 1);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(g_durable.contains(trendfiles::PendingPath(path)));
    }
}

KV_TEST_MAIN(tst_TrendFileDurability)
#include "tst_trendfiledurability.moc"
