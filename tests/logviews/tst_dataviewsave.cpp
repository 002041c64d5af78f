/*
 * Checks how a save of the data view chooses and writes its file: the path proposed from the last
 * one, the list of file types for a log type, and the writing of a picture. The first two are
 * table tests, where the _data() method fills rows that the method of the same name fetches by
 * column name. The picture tests each work in a temporary folder of their own, so they share no
 * files and can run in any order.
 */
#include "logviews/DataViewSave.h"
#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using dataviewsave::Kind;

class tst_DataViewSave : public QObject
{
    Q_OBJECT

private slots:
    void proposedPath_data();
    void proposedPath();
    void fileTypes_data();
    void fileTypes();
    void picture();
    void pictureCutShort();
};

// An empty last path falls back to the start folder and the name Sample. Otherwise the last path
// keeps its folder and name, the start folder is ignored and just the suffix becomes csv or bmp.
void tst_DataViewSave::proposedPath_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("first text save") << ""
                                     << "/work/start" << false << "/work/start/Sample.csv";
    QTest::newRow("first picture save") << ""
                                        << "/work/start" << true << "/work/start/Sample.bmp";
    QTest::newRow("start folder with its separator") << ""
                                                     << "/work/start/" << false << "/work/start/Sample.csv";
    QTest::newRow("after a text file") << "/data/a.txt"
                                       << "/s" << false << "/data/a.csv";
    QTest::newRow("after a text file, a picture") << "/data/a.txt"
                                                  << "/s" << true << "/data/a.bmp";
    QTest::newRow("the same suffix stays") << "/data/b.csv"
                                           << "/s" << false << "/data/b.csv";
    QTest::newRow("a name without a suffix") << "/data/report"
                                             << "/s" << false << "/data/report.csv";
    // The suffix starts at the last point of the name: log.2024.txt loses .txt alone and keeps
    // .2024.
    QTest::newRow("the last suffix only") << "/data/log.2024.txt"
                                          << "/s" << true << "/data/log.2024.bmp";
    // The name has no point, so .csv is appended; cutting at the last point of the whole path
    // would give /data.csv.
    QTest::newRow("a point in the folder only") << "/data.old/report"
                                                << "/s" << false << "/data.old/report.csv";
}

void tst_DataViewSave::proposedPath()
{
    QFETCH(QString, last);
    QFETCH(QString, startFolder);
    QFETCH(bool, picture);
    QTEST(dataviewsave::ProposedPath(last, startFolder, picture ? Kind::Picture : Kind::Text), "proposed");
}

void tst_DataViewSave::fileTypes_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("entries");
    QTest::newRow("interval trend") << LogType::IntervalTrend << false << 4;
    QTest::newRow("alarm trend") << LogType::AlarmTrend << false << 4;
    QTest::newRow("bar-hole log") << LogType::BarHole << false << 3;
    QTest::newRow("calibration history") << LogType::CalibrationHistory << false << 3;
    QTest::newRow("picture") << LogType::IntervalTrend << true << 1;
}

void tst_DataViewSave::fileTypes()
{
    QFETCH(LogType, types);
    QFETCH(bool, picture);
    QFETCH(int, entries);
    const QStringList parts =
        dataviewsave::FileTypes(types, picture ? Kind::Picture : Kind::Text).split(QLatin1Char('|'));
    // An entry takes two parts between the bars, so 8 parts make the 4 entries of a trend.
    QCOMPARE(parts.size() / 2, entries);
    QVERIFY(parts.first().startsWith(picture ? QStringLiteral("Bitmap") : QStringLiteral("Comma csv")));
}

void tst_DataViewSave::picture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.bmp"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    // SavePicture returns a text on failure and an empty optional on success.
    QVERIFY(!dataviewsave::SavePicture(image, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(2), QByteArray("BM"));
    QCOMPARE(QImage(path).size(), QSize(40, 30));
}

// A write cut short leaves the old file as it was, and says why.
void tst_DataViewSave::pictureCutShort()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.bmp"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    // Closing flushes the text to disk and lets the same QFile be opened again for reading below.
    old.close();
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::optional<QString> failure;
    {
        // 400 x 300 pixels take 360,000 bytes even at 3 bytes each, far over 4096, so the write
        // cannot finish. The block ends the life of the limit before the old file is read back.
        const FileSizeLimit limit(4096);
        failure = dataviewsave::SavePicture(image, path);
    }
    QVERIFY(failure && !failure->isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
}

KV_TEST_MAIN(tst_DataViewSave)
#include "tst_dataviewsave.moc"
