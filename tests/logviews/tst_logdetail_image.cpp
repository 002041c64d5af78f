/*
 * Imports an image holding stored logs of many kinds, then selects each log through the fixture
 * and compares the resulting grid with the expected shape. The heads are read back from the
 * database first, and that list drives the fills. Snapshots of the database bytes and the data
 * folder are taken before the fills and compared after them, so the import must be finished by
 * then. Two data rows repeat the pass under different default locales.
 */
#include "LogDetailFixture.h"

#include "core/CommLogFile.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "records/LogImport.h"
#include "support/EveryLogImage.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

class tst_LogDetailImage : public QObject
{
    Q_OBJECT

private slots:
    void everyLogOfTheImage_data();
    void everyLogOfTheImage();
};

void tst_LogDetailImage::everyLogOfTheImage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("intervalO2Caption");
    // The same full scale is expected with the separator of the locale in force: O2(25.0vol%)
    // becomes O2(25,0vol%) in the second row.
    QTest::newRow("point decimals") << QLocale(QLocale::English, QLocale::UnitedStates) << "O2(25.0vol%)";
    QTest::newRow("comma decimals") << QLocale(QLocale::German, QLocale::Germany) << "O2(25,0vol%)";
}

// Each stored log of an imported image, selected as the log tree selects it, shows its table
// without a message, and the fills leave the database and the data folder as they were.
void tst_LogDetailImage::everyLogOfTheImage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, intervalO2Caption);
    LogDetailFixture fixture;
    clsInstrument instrument;
    instrument.setSerialNo(QStringLiteral("SN-9"));
    fixture.records.saveImage(everylogimage::build());
    LogImport import(fixture.records.imagePath(), fixture.window.uclKV5750->ModelName(), instrument, {},
                     commlog::WriteSerialLog);
    QVERIFY(import.ImportAll());
    // Set after the import, so it acts on the fills and not on the import. The setting is
    // process-wide, and each data row replaces it.
    QLocale::setDefault(locale);

    // The list letter and the table of each kind the image holds.
    const QMap<LogType, std::pair<QString, QString>> kinds{
        {LogType::IntervalTrend, {"G", "19x6"}},
        {LogType::AlarmTrend, {"K", "15x6"}},
        {LogType::CalibrationHistory, {"H", "6x4"}},
        {LogType::AlarmEvents, {"V", "3x4 hidden 1"}},
        {LogType::TroubleEvents, {"W", "2x4 hidden 1"}},
        {LogType::PowerEvents, {"P", "3x2"}},
        {LogType::BarHole, {"a", "19x6"}},
        {LogType::BumpTest, {"b", "6x5"}},
        {LogType::SnapLog, {"c", "10x6"}},
        {LogType::LeakCheck, {"d", "10x3"}},
        {LogType::SettingChanges, {"z", "3x2"}},
        {LogType::BenzeneSelect, {"e", "10x2"}},
    };
    struct Log
    {
        qint32 seqNo;
        // Can be empty, so the loop verifies it before dereferencing.
        std::optional<LogType> types;
        QString model;
    };
    QList<Log> logs;
    {
        // The recordset and the connection end with this block, before the file is read as raw
        // bytes.
        dao::Database db(Globals::DatabasePath);
        for (dao::Recordset head = db.openRecordset(QStringLiteral("SELECT SeqNo, Types, Model FROM Log_Head"));
             !head.atEnd(); head.moveNext())
            logs << Log{qint32(head.integer("SeqNo")), logtype::FromCode(qint32(head.integer("Types"))),
                        head.text("Model")};
    }
    QCOMPARE(logs.size(), kinds.size());
    const QByteArray database = RecordsFixture::readFile(Globals::DatabasePath);
    const QStringList entries = LogDetailFixture::dataFolderEntries();

    for (const Log &log : logs) {
        QVERIFY(log.types);
        // A kind absent from the map would yield an empty shape, which fails the comparison below.
        const auto &[letter, shape] = kinds.value(*log.types);
        const QString key = QStringLiteral("%1 %2").arg(log.seqNo).arg(letter);
        const QList<dialogs::Request> messages = fixture.fill(key, log.model);
        // value(0) gives a default request for an empty list, where at(0) would be out of range.
        QVERIFY2(messages.isEmpty(), qPrintable(key + QLatin1Char(' ') + messages.value(0).text));
        // The dump opens with its size, such as 19x6 or 3x4 hidden 1; the cell lines after it are
        // not compared here.
        QCOMPARE(dumpGrid(fixture.grid()).section(QLatin1Char('\n'), 0, 0), shape);
        QVERIFY2(!fixture.grid().TextMatrix(1, 0).isEmpty(), qPrintable(key));
        QCOMPARE(fixture.window.BrowseDatas.Types, log.types);
        QVERIFY(fixture.detailButton().isEnabled());
        if (log.types == LogType::IntervalTrend)
            QCOMPARE(fixture.grid().TextMatrix(8, 2), intervalO2Caption);
    }
    QCOMPARE(RecordsFixture::readFile(Globals::DatabasePath), database);
    QCOMPARE(LogDetailFixture::dataFolderEntries(), entries);
}

KV_TEST_MAIN(tst_LogDetailImage)
#include "tst_logdetail_image.moc"
