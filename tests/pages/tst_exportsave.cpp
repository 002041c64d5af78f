// The data view's Save: the file written whole or not at all, an existing file replaced, the
// message of a failure and the operation state.

#include "logviews/BrowseFixture.h"

#include "pages/DataExport.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

const QByteArray kOldContents("an earlier export\r\n");

enum class Fault { ReadOnlyFolder, DiskFull, LogRemoved };

} // namespace

class tst_ExportSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFile_data();
    void newFile();
    void replacesTheFile();
    void failureLeavesTheFile_data();
    void failureLeavesTheFile();

private:
    // Fills the page with the log of `types`: the interval trend or the power-event log of init().
    void show(LogType types)
    {
        browse().Types = types;
        browse().SeqNo = types == LogType::PowerEvents ? 2 : 1;
        QVERIFY(ShowBrowseTable(m_fixture->page, browse()));
    }
    BrowseDatasType &browse() { return m_fixture->browse; }
    bool save(int fileType = 1) { return dataexport::SaveExport(m_path, fileType, browse(), m_fixture->page); }
    QString exportText(int fileType = 1) { return m_fixture->exportText(dataexport::FileTypeFormat(fileType)); }
    // The names in the export folder.
    QStringList folderEntries() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    void writeOldFile() const
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kOldContents);
    }

    std::optional<BrowseFixture> m_fixture;
    QString m_folder;
    QString m_path;
};

// An interval trend of 200 samples of CH4 and the temperature, stored and loaded, and a power-event
// log; an export folder.
void tst_ExportSave::init()
{
    m_fixture.emplace();
    m_folder = m_fixture->path(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(m_folder));
    m_path = QDir(m_folder).filePath(QStringLiteral("Sample.csv"));

    QVariantMap trend = logHead(1, LogType::IntervalTrend);
    setGas(trend, 0, QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    setGas(trend, 4, QStringLiteral("TEMP"), 60, 0, QStringLiteral("C"));
    insertRow(QStringLiteral("Log_Head"), trend);
    QList<TrendSample> samples;
    for (int k = 0; k < 200; ++k)
        samples << TrendSample{at(10 * k), {float(k % 100), 20.9f, 0, 0, 25}};
    writeTrendFile(trend, samples);
    m_fixture->loadInterval(1);

    insertRow(QStringLiteral("Log_Head"), logHead(2, LogType::PowerEvents));
    insertRow(QStringLiteral("Power_Event"), {{QStringLiteral("SeqNo"), 1},
                                              {QStringLiteral("RelNo"), 2},
                                              {QStringLiteral("Dates"), at(0)},
                                              {QStringLiteral("Power_Type"), true}});
    Globals::OperationState = Operation::None;
}

void tst_ExportSave::cleanup()
{
    m_fixture.reset();
}

// A new file holds the export, the separator by its type; the kinds other than the trends end with
// one more line end.
void tst_ExportSave::newFile_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<int>("fileType");
    QTest::addColumn<QByteArray>("firstLines");
    QTest::addColumn<QByteArray>("lastBytes");
    QTest::newRow("interval trend, comma")
        << LogType::IntervalTrend << 1 << QByteArray("KV-Dorin Data Sample (Interval Trend)\r\nProperty,Value\r\n")
        << QByteArray("25 C\r\n");
    QTest::newRow("interval trend, tab") << LogType::IntervalTrend << 2
                                         << QByteArray("KV-Dorin Data Sample (Interval Trend)\r\nProperty\tValue\r\n")
                                         << QByteArray("25 C\r\n");
    QTest::newRow("power events, text") << LogType::PowerEvents << 3
                                        << QByteArray("KV-Dorin Data Sample (Power Events)\r\nSerial No.,A1234\r\n")
                                        << QByteArray(",ON\r\n\r\n");
}

void tst_ExportSave::newFile()
{
    QFETCH(LogType, types);
    QFETCH(int, fileType);
    QFETCH(QByteArray, firstLines);
    QFETCH(QByteArray, lastBytes);
    show(types);
    QVERIFY(save(fileType));
    const QByteArray written = RecordsFixture::readFile(m_path);
    QVERIFY(written.startsWith(firstLines));
    QVERIFY(written.endsWith(lastBytes));
    QVERIFY(written.startsWith(exportText(fileType).toUtf8()));
    QVERIFY(m_fixture->script.requests().isEmpty());
    QCOMPARE(folderEntries(), QStringList{"Sample.csv"});
    QCOMPARE(Globals::OperationState, Operation::None);
}

void tst_ExportSave::replacesTheFile()
{
    show(LogType::IntervalTrend);
    writeOldFile();
    QVERIFY(save());
    QCOMPARE(RecordsFixture::readFile(m_path), exportText().toUtf8());
    QVERIFY(m_fixture->script.requests().isEmpty());
    QCOMPARE(folderEntries(), QStringList{"Sample.csv"});
    QCOMPARE(Globals::OperationState, Operation::None);
}

// A folder that cannot be written, a full disk and a log removed under the export: the existing
// file stays as it was, no temporary file is left, the failure is shown with the path.
void tst_ExportSave::failureLeavesTheFile_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << LogType::IntervalTrend << "Permission denied";
    QTest::newRow("disk full") << Fault::DiskFull << LogType::IntervalTrend << "File too large";
    QTest::newRow("log removed") << Fault::LogRemoved << LogType::PowerEvents << "Data not found";
}

void tst_ExportSave::failureLeavesTheFile()
{
    QFETCH(Fault, fault);
    QFETCH(LogType, types);
    show(types);
    writeOldFile();
    if (fault == Fault::LogRemoved) {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DELETE FROM Log_Head WHERE SeqNo = 2"));
    }
    bool saved = true;
    {
        std::optional<ReadOnlyFolder> readOnly;
        std::optional<FileSizeLimit> diskFull;
        if (fault == Fault::ReadOnlyFolder)
            readOnly.emplace(m_folder);
        if (fault == Fault::DiskFull)
            diskFull.emplace(1000);
        saved = save();
    }
    QVERIFY(!saved);
    QCOMPARE(RecordsFixture::readFile(m_path), kOldContents);
    QCOMPARE(folderEntries(), QStringList{"Sample.csv"});
    QCOMPARE(Globals::OperationState, Operation::None);

    const QList<dialogs::Request> messages = m_fixture->script.messages();
    QCOMPARE(messages.size(), 1);
    const QStringList lines = messages.last().text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Nothing was exported."));
    QCOMPARE(lines.at(1), m_path);
    QFETCH(QString, reason);
    QVERIFY2(lines.at(2).contains(reason, Qt::CaseInsensitive), qPrintable(lines.at(2)));
    QCOMPARE(messages.last().icon, dialogs::Icon::Critical);
}

KV_TEST_MAIN(tst_ExportSave)
#include "tst_exportsave.moc"
