/*
 * Writes trend records in memory with TrendFileWriter, commits them to disk and reads them back
 * with TrendFileReader, then checks the functions that name, delete and empty trend folders. A
 * record takes 28 bytes: the date as a little-endian double of days, then five floats for channels
 * 1 to 5. Four zero bytes mean a slot was never written, so a real 0 is stored as -100.0 and
 * turned back on reading. init() makes a temporary folder for each run and points
 * Globals::DataFolder into it, which the path and folder functions depend on.
 */
#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/oledate.h"
#include "support/SavedProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>
#include <optional>

using namespace modTrendFile;

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return wallclock::at(QDate(y, mo, d), QTime(h, mi, s));
}

bool writeFile(const QString &path, const QByteArray &content)
{
    // write() returns the number of bytes it took, so a short write gives false as well as a
    // failed open. The file is closed when `file` goes out of scope, before the caller goes on.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A reader over `bytes`, as a file in `dir`.
TrendFileReader readerOf(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // One fixed name per folder: a second call within a test overwrites the file behind the first
    // reader.
    const QString path = dir.filePath("trend.Dat");
    TrendFileReader reader;
    // QVERIFY returns from the enclosing function without a value and so cannot be used here,
    // where a reader is returned; qFatal aborts the whole run instead.
    if (!writeFile(path, bytes) || !reader.open(path))
        qFatal("cannot prepare the trend file");
    return reader;
}

} // namespace

class tst_TrendFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordBytes();
    void zeroIsStoredAsMinusHundred();
    void valueRoundTrip_data();
    void valueRoundTrip();
    void unwrittenSlotsHoldNoData();
    void dateRoundTrip();
    void writeOutsideTheFileLayout_data();
    void writeOutsideTheFileLayout();
    void commitReplacesTheFile();
    void commitIntoMissingFolderFails();
    void recordCount_data();
    void recordCount();
    void readOutsideTheFile_data();
    void readOutsideTheFile();
    void damagedDateIsNoData_data();
    void damagedDateIsNoData();
    void missingFileIsRefused();
    void safeFileName_data();
    void safeFileName();
    void trendPaths_data();
    void trendPaths();
    void trendPathsNeedDataFolder();
    void deleteFolderKeepsReadOnlyFiles();
    void deleteFolderRefusesOutsideDataFolder();
    void emptyDataFolderKeepsTheFolderAndNamesWhatStays();

private:
    std::optional<SavedProgramState> m_saved;
    // Owned here: created in init() and deleted in cleanup(). Destroying the QTemporaryDir removes
    // the folder with what the test left in it.
    QTemporaryDir *m_root = nullptr;
    QString m_dataFolder;
};

void tst_TrendFile::init()
{
    // Built before Globals::DataFolder is changed below, and destroyed in cleanup() after the
    // temporary folder has gone; keep that order around whatever a test changes in the globals.
    m_saved.emplace();
    m_root = new QTemporaryDir;
    QVERIFY(m_root->isValid());
    m_dataFolder = m_root->filePath("Data");
    QVERIFY(QDir().mkpath(m_dataFolder));
    Globals::DataFolder = m_dataFolder;
}

void tst_TrendFile::cleanup()
{
    delete m_root;
    m_root = nullptr;
    m_saved.reset();
}

void tst_TrendFile::recordBytes()
{
    TrendFileWriter writer;
    const QDateTime date = at(1900, 1, 1); // day 2.0
    // Channel 5 gets no call, which leaves its four bytes zero and lets the dump below show an
    // unwritten slot.
    writer.WriteTrendValue(1, 1, 1.0f, date);
    writer.WriteTrendValue(1, 2, 0.0f, date);
    writer.WriteTrendValue(1, 3, -101.0f, date);
    writer.WriteTrendValue(1, 4, std::numeric_limits<float>::quiet_NaN(), date);

    QCOMPARE(writer.bytes().toHex(' '),
             QByteArray("00 00 00 00 00 00 00 40 " // 2.0
                        "00 00 80 3f "             // 1.0
                        "00 00 c8 c2 "             // 0 as -100.0
                        "00 00 ca c2 "             // -101.0
                        "00 00 ca c2 "             // not a number: no data
                        "00 00 00 00"));           // never written
    QCOMPARE(writer.RecordCount(), 1);

    const QString path = m_root->filePath("trend.Dat");
    QVERIFY(writer.commit(path));
    QCOMPARE(readFile(path), writer.bytes());
}

void tst_TrendFile::zeroIsStoredAsMinusHundred()
{
    TrendFileWriter writer;
    writer.WriteTrendValue(1, 3, 0.0f, at(2024, 5, 1));
    // Channel 3 starts at byte 8 + 2 * 4 = 16 of its record.
    QCOMPARE(writer.bytes().mid(16, 4).toHex(' '), QByteArray("00 00 c8 c2"));

    float value = 5;
    QVERIFY(readerOf(*m_root, writer.bytes()).ReadTrendValue(1, 3, value));
    QCOMPARE(value, 0.0f);
}

void tst_TrendFile::valueRoundTrip_data()
{
    QTest::addColumn<float>("written");
    QTest::addColumn<float>("read");

    QTest::newRow("reading") << 3.5f << 3.5f;
    QTest::newRow("negative reading") << -2.25f << -2.25f;
    QTest::newRow("zero") << 0.0f << 0.0f;
    QTest::newRow("negative zero") << -0.0f << 0.0f;
    // -100.0 is the stored form of zero, so a genuine reading of -100 cannot be told from it and
    // comes back as 0.
    QTest::newRow("minus hundred reads as zero") << -100.0f << 0.0f;
    QTest::newRow("no data") << -101.0f << -101.0f;
    QTest::newRow("blank mark FE") << -118.0f << -118.0f;
    QTest::newRow("blank mark DD") << -121.0f << -121.0f;
    QTest::newRow("not a number is no data") << std::numeric_limits<float>::quiet_NaN() << -101.0f;
}

void tst_TrendFile::valueRoundTrip()
{
    QFETCH(float, written);
    QFETCH(float, read);
    TrendFileWriter writer;
    // Starting at record 7 also creates records 1 to 6 as blanks, which is why the reader counts
    // 7.
    for (qint16 channel = 1; channel <= kChannelCount; ++channel)
        writer.WriteTrendValue(7, channel, written, at(2024, 5, 1, 12));

    const TrendFileReader reader = readerOf(*m_root, writer.bytes());
    QCOMPARE(reader.RecordCount(), 7);
    for (qint16 channel = 1; channel <= kChannelCount; ++channel) {
        float value = 0;
        QVERIFY(reader.ReadTrendValue(7, channel, value));
        QCOMPARE(value, read);
    }
}

void tst_TrendFile::unwrittenSlotsHoldNoData()
{
    TrendFileWriter writer;
    // The first write goes to record 2, so the buffer grows to 2 * 28 = 56 bytes and record 1
    // reads as no data.
    writer.WriteTrendValue(2, 1, 4.0f, at(2024, 5, 1));
    QCOMPARE(writer.RecordCount(), 2);
    QCOMPARE(writer.bytes().size(), 2 * kRecordSize);

    const TrendFileReader reader = readerOf(*m_root, writer.bytes());
    float value = 0;
    QVERIFY(reader.ReadTrendValue(2, 2, value));
    QCOMPARE(value, -101.0f);
    QVERIFY(reader.ReadTrendValue(1, 1, value));
    QCOMPARE(value, -101.0f);
    QVERIFY(reader.ReadTrendValue(2, 1, value));
    QCOMPARE(value, 4.0f);
}

void tst_TrendFile::dateRoundTrip()
{
    TrendFileWriter writer;
    const QDateTime first = at(2023, 5, 7, 10, 20, 30);
    const QDateTime second = at(1899, 12, 29, 6, 0, 0); // before the epoch: negative days
    writer.WriteTrendValue(1, 1, 1.0f, first);
    writer.WriteTrendValue(2, 5, 1.0f, second);
    // The date is the first field, so record 1's double lies at byte 0 and can be checked in the
    // raw bytes without the reader.
    QCOMPARE(qFromLittleEndian<double>(writer.bytes().constData()), oledate::toDays(first));

    const TrendFileReader reader = readerOf(*m_root, writer.bytes());
    QCOMPARE(reader.ReadTrendDate(1), first);
    QCOMPARE(reader.ReadTrendDate(2), second);
}

void tst_TrendFile::writeOutsideTheFileLayout_data()
{
    QTest::addColumn<qint32>("recordNo");
    QTest::addColumn<qint16>("channel");

    // A table cell must have exactly its column's type, and a bare 1 is an int; hence the qint16
    // casts.
    QTest::newRow("record 0") << 0 << qint16(1);
    QTest::newRow("negative record") << -5 << qint16(1);
    QTest::newRow("record past the limit") << kMaxRecords + 1 << qint16(1);
    QTest::newRow("channel 0") << 1 << qint16(0);
    QTest::newRow("channel 6") << 1 << qint16(6);
}

void tst_TrendFile::writeOutsideTheFileLayout()
{
    QFETCH(qint32, recordNo);
    QFETCH(qint16, channel);
    TrendFileWriter writer;
    QVERIFY_THROWS_EXCEPTION(Failure, writer.WriteTrendValue(recordNo, channel, 1.0f, at(2024, 1, 1)));
    // The numbers are checked before the buffer grows, so a refused write leaves no blank records
    // behind.
    QCOMPARE(writer.bytes().size(), 0);
}

void tst_TrendFile::commitReplacesTheFile()
{
    const QString path = m_root->filePath("trend.Dat");
    // 84 old bytes against 28 new ones: a commit that wrote over the old file without shortening
    // it would leave a tail of 0x11.
    QVERIFY(writeFile(path, QByteArray(3 * kRecordSize, '\x11')));

    TrendFileWriter writer;
    writer.WriteTrendValue(1, 1, 2.0f, at(2024, 1, 1));
    QVERIFY(writer.commit(path));
    QCOMPARE(readFile(path), writer.bytes());
    QCOMPARE(QDir(m_root->path()).entryList(QDir::Files), QStringList{"trend.Dat"});
}

void tst_TrendFile::commitIntoMissingFolderFails()
{
    TrendFileWriter writer;
    writer.WriteTrendValue(1, 1, 2.0f, at(2024, 1, 1));
    // commit() reports the missing folder by returning false and does not create it, unlike the
    // range checks of WriteTrendValue(), which throw.
    QVERIFY(!writer.commit(m_root->filePath("no/such/trend.Dat")));
    QVERIFY(!QFileInfo::exists(m_root->filePath("no")));
}

void tst_TrendFile::recordCount_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<qint32>("records");

    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("partial first record") << 27 << 0;
    QTest::newRow("720 records") << 20160 << 720;
    // The extra 14 bytes hold a date, channel 1 complete and half of channel 2, yet an incomplete
    // record counts as none: 20174 / 28 gives 720.
    QTest::newRow("partial last record") << 20160 + 14 << 720;
    QTest::newRow("one byte short of 721") << 20160 + 27 << 720;
}

void tst_TrendFile::recordCount()
{
    QFETCH(int, length);
    QFETCH(qint32, records);
    QByteArray bytes(length, '\0');
    // Every slot that exists holds 1.0, so that a read past the last whole record would show.
    for (int i = 0; i + 4 <= length; i += 4)
        qToLittleEndian(1.0f, bytes.data() + i);
    const TrendFileReader reader = readerOf(*m_root, bytes);
    QCOMPARE(reader.RecordCount(), records);

    float value = 0;
    QCOMPARE(reader.ReadTrendValue(records, 1, value), records > 0);
    QVERIFY(!reader.ReadTrendValue(records + 1, 1, value));
    QCOMPARE(value, -101.0f);
}

void tst_TrendFile::readOutsideTheFile_data()
{
    QTest::addColumn<qint32>("recordNo");
    QTest::addColumn<qint16>("channel");

    QTest::newRow("record 0") << 0 << qint16(1);
    QTest::newRow("past the last record") << 3 << qint16(1);
    QTest::newRow("channel 0") << 1 << qint16(0);
    QTest::newRow("channel 6") << 1 << qint16(6);
}

void tst_TrendFile::readOutsideTheFile()
{
    QFETCH(qint32, recordNo);
    QFETCH(qint16, channel);
    TrendFileWriter writer;
    writer.WriteTrendValue(2, 1, 9.0f, at(2024, 1, 1));
    const TrendFileReader reader = readerOf(*m_root, writer.bytes());

    // Set to the value stored in the file, so the check below proves that a refused read
    // overwrites the argument with no data.
    float value = 9.0f;
    QVERIFY(!reader.ReadTrendValue(recordNo, channel, value));
    QCOMPARE(value, -101.0f);
}

void tst_TrendFile::damagedDateIsNoData_data()
{
    QTest::addColumn<double>("days");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("far future") << 1e300;
    QTest::newRow("far past") << -1e300;
}

void tst_TrendFile::damagedDateIsNoData()
{
    QFETCH(double, days);
    QByteArray bytes(kRecordSize, '\0');
    qToLittleEndian(days, bytes.data());
    const TrendFileReader reader = readerOf(*m_root, bytes);
    // No data as a date is day -101, counted back from day 0 on 30 December 1899. A record past
    // the end, such as record 2 here, gives the same date, so a caller cannot tell the two cases
    // apart by the result.
    QCOMPARE(reader.ReadTrendDate(1), at(1899, 9, 20));
    QCOMPARE(reader.ReadTrendDate(2), at(1899, 9, 20));
}

void tst_TrendFile::missingFileIsRefused()
{
    TrendFileReader reader;
    QVERIFY(!reader.open(m_root->filePath("none.Dat")));
    QCOMPARE(reader.RecordCount(), 0);
}

void tst_TrendFile::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");

    QTest::newRow("forbidden characters") << "A<B>:C"
                                          << "A_B__C";
    QTest::newRow("all nine") << "a*b<c>d:e\\f/g?h|i\"j"
                              << "a_b_c_d_e_f_g_h_i_j";
    QTest::newRow("tab") << "A\tB"
                         << "A_B";
    // The literal is split because a hex escape takes every hex digit that follows: "\x1BB" would
    // be read as one escape.
    QTest::newRow("escape") << "A\x1B"
                               "B"
                            << "A_B";
    QTest::newRow("delete") << "A\x7F"
                               "B"
                            << "A_B";
    QTest::newRow("log name") << "ABC-01 2024/05/01 10:20:30"
                              << "ABC-01 2024_05_01 10_20_30";
    // Dots are replaced here, where the name is nothing but an up-level step; inside a longer
    // name, as in "a..b" below, they stay.
    QTest::newRow("up-level") << ".."
                              << "__";
    QTest::newRow("current") << "."
                             << "_";
    QTest::newRow("dots inside stay") << "a..b"
                                      << "a..b";
    QTest::newRow("traversal") << "../../etc/passwd"
                               << ".._.._etc_passwd";
    QTest::newRow("unicode stays") << QString::fromUtf8("\u30ED\u30B0") << QString::fromUtf8("\u30ED\u30B0");
    QTest::newRow("empty") << ""
                           << "";
}

void tst_TrendFile::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(SafeFileName(name), safe);
}

void tst_TrendFile::trendPaths_data()
{
    QTest::addColumn<QString>("folderID");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("relativeFolder"); // empty: refused
    QTest::addColumn<QString>("fileName");

    // The ID is month, separator, year, and the folder path turns it round: "05/24" becomes 24/05.
    QTest::newRow("month and year") << "05/24"
                                    << "ABC 2024/05/01"
                                    << "24/05"
                                    << "ABC 2024_05_01.Dat";
    QTest::newRow("dot separator") << "05.24"
                                   << "Log"
                                   << "24/05"
                                   << "Log.Dat";
    QTest::newRow("name that climbs stays inside") << "05/24"
                                                   << "../../x"
                                                   << "24/05"
                                                   << ".._.._x.Dat";
    QTest::newRow("empty folder id") << ""
                                     << "Log"
                                     << ""
                                     << "";
    QTest::newRow("up-level month") << "../24"
                                    << "Log"
                                    << ""
                                    << "";
    QTest::newRow("up-level year") << "05/.."
                                   << "Log"
                                   << ""
                                   << "";
    QTest::newRow("separator in the year") << "05/4/"
                                           << "Log"
                                           << ""
                                           << "";
    QTest::newRow("backslash in the month") << "\\5/24"
                                            << "Log"
                                            << ""
                                            << "";
    QTest::newRow("control character") << "0\n/24"
                                       << "Log"
                                       << ""
                                       << "";
    QTest::newRow("current folder") << "./24"
                                    << "Log"
                                    << ""
                                    << "";
}

void tst_TrendFile::trendPaths()
{
    QFETCH(QString, folderID);
    QFETCH(QString, names);
    QFETCH(QString, relativeFolder);
    QFETCH(QString, fileName);
    const QString folder = TrendFolderPath(folderID);
    const QString file = TrendFilePath(folderID, names);
    // An empty expected folder marks a refused ID, for which both functions return an empty
    // string; a file path is not built from the name alone.
    if (relativeFolder.isEmpty()) {
        QVERIFY(folder.isEmpty());
        QVERIFY(file.isEmpty());
        return;
    }
    QCOMPARE(folder, m_dataFolder + "/" + relativeFolder);
    QCOMPARE(file, folder + "/" + fileName);
    // Cleaning changes nothing when the path has no ".", ".." or doubled slash, so the file really
    // lies in the folder it names.
    QCOMPARE(QDir::cleanPath(file), file);
}

void tst_TrendFile::trendPathsNeedDataFolder()
{
    // With no data folder set, plain joining would give "/24/05", a path from the root of the
    // disk; the functions return an empty string instead.
    Globals::DataFolder.clear();
    QVERIFY(TrendFolderPath("05/24").isEmpty());
    QVERIFY(TrendFilePath("05/24", "Log").isEmpty());
}

void tst_TrendFile::deleteFolderKeepsReadOnlyFiles()
{
    const QString year = m_dataFolder + "/24";
    QVERIFY(QDir().mkpath(year + "/05/sub"));
    QVERIFY(QDir().mkpath(year + "/06"));
    QVERIFY(writeFile(year + "/05/a.Dat", "a"));
    QVERIFY(writeFile(year + "/05/sub/b.Dat", "b"));
    QVERIFY(writeFile(year + "/06/c.Dat", "c"));
    const QString readOnly = year + "/05/kept.Dat";
    QVERIFY(writeFile(readOnly, "k"));
    // On Unix a file's own mode does not stop its deletion, the folder's does, so DeleteFolder()
    // itself has to respect the read-only mark.
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    // A link to a folder outside: the link goes, the folder it points at stays.
    const QString outside = m_root->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + "/o.Dat", "o"));
    QVERIFY(QFile::link(outside, year + "/06/link"));

    // Deletion goes on past the file it must keep: 05 stays because it still holds kept.Dat, while
    // its subfolder, its other file and all of 06 go.
    DeleteFolder(year);

    QVERIFY(QFileInfo::exists(readOnly));
    QVERIFY(!QFileInfo::exists(year + "/05/a.Dat"));
    QVERIFY(!QFileInfo::exists(year + "/05/sub"));
    QVERIFY(!QFileInfo::exists(year + "/06"));
    QVERIFY(QFileInfo::exists(outside + "/o.Dat"));
    QCOMPARE(QDir(year).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"05"});

    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // With the mark gone a second call finishes the job, and it stops at the given folder: Data,
    // its parent, stays.
    DeleteFolder(year);
    QVERIFY(!QFileInfo::exists(year));
    QVERIFY(QFileInfo::exists(m_dataFolder));
}

void tst_TrendFile::deleteFolderRefusesOutsideDataFolder()
{
    const QString outside = m_root->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + "/o.Dat", "o"));
    QVERIFY(writeFile(m_dataFolder + "/KVDorin.mdb", "db"));
    QVERIFY(QFile::link(outside, m_dataFolder + "/link"));

    // In turn: a folder elsewhere, a path that climbs out, a link inside that leads out, the data
    // folder itself, the same spelt with a trailing dot, and a call with no data folder set. A
    // mere comparison of path beginnings would let the second and third through.
    DeleteFolder(outside);
    DeleteFolder(m_dataFolder + "/../outside");
    DeleteFolder(m_dataFolder + "/link");
    DeleteFolder(m_dataFolder);
    DeleteFolder(m_dataFolder + "/.");
    Globals::DataFolder.clear();
    DeleteFolder(outside);

    QVERIFY(QFileInfo::exists(outside + "/o.Dat"));
    QVERIFY(QFileInfo::exists(m_dataFolder + "/KVDorin.mdb"));
}

void tst_TrendFile::emptyDataFolderKeepsTheFolderAndNamesWhatStays()
{
    QVERIFY(QDir().mkpath(m_dataFolder + "/24/05"));
    QVERIFY(writeFile(m_dataFolder + "/24/05/a.Dat", "a"));
    QVERIFY(writeFile(m_dataFolder + "/.hidden", "h"));
    const QString readOnly = m_dataFolder + "/kept.Dat";
    QVERIFY(writeFile(readOnly, "k"));
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    const QString outside = m_root->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + "/o.Dat", "o"));
    QVERIFY(QFile::link(outside, m_dataFolder + "/link"));

    // The result names what could not be removed, by full path. The link is deleted without being
    // followed, and the hidden file goes too, hence QDir::Hidden in the check below.
    QCOMPARE(EmptyDataFolder(), QStringList{readOnly});
    QCOMPARE(QDir(m_dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"kept.Dat"});
    QVERIFY(QFileInfo::exists(outside + "/o.Dat"));

    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Globals::DataFolder.clear();
    // An empty list here means that nothing was deleted, not that all was: kept.Dat, now writable,
    // is still there.
    QCOMPARE(EmptyDataFolder(), QStringList());
    QVERIFY(QFileInfo::exists(readOnly));
}

QTEST_GUILESS_MAIN(tst_TrendFile)
#include "tst_trendfile.moc"
