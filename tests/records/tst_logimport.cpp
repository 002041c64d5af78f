#include "platform/WallClock.h"
#include "records/RecordsFixture.h"
#include "records/StoredKindShapes.h"

#include "core/CommLogFile.h"
#include "core/TextResources.h"
#include "instrument/clsInstrument.h"
#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "records/ImportProgress.h"
#include "records/LogImport.h"
#include "records/LogType.h"
#include "records/StatusColours.h"
#include "support/EventImageBuilder.h"
#include "support/EveryLogImage.h"
#include "support/FileSizeLimit.h"
#include "support/HistoryImageBuilder.h"
#include "support/SmallDisk.h"
#include "support/SnapshotImageBuilder.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

// A progress window as the download hands one down: ShowBlocking loads it over every other window
// with its cancel button, until it is unloaded.
class ProgressWindow final : public ImportProgress
{
public:
    bool IsLoaded() const override { return bool(m_window); }
    void ShowBlocking(const QString &caption) override
    {
        if (!m_window) {
            m_window = std::make_unique<QDialog>();
            m_cancel = new QPushButton(QStringLiteral("Cancel"), m_window.get());
            QObject::connect(m_cancel, &QPushButton::clicked, m_window.get(), [this] { m_canceled = true; });
            m_canceled = false;
        }
        m_window->setWindowTitle(caption);
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->show();
    }
    bool IsBlocking() const override
    {
        return m_window && m_window->isVisible() && m_window->windowModality() == Qt::ApplicationModal;
    }
    void Unload() override { m_window.reset(); }
    void setLabel(const QString &) override {}
    bool Canceled() const override
    {
        if (m_asked)
            m_asked();
        return m_canceled;
    }

    QWidget *window() const { return m_window.get(); }
    // What the user does to cancel.
    void clickCancel() { m_cancel->click(); }
    // Called each time the import asks whether the user cancelled: before each record it stores.
    void whenAsked(std::function<void()> asked) { m_asked = std::move(asked); }

private:
    std::unique_ptr<QDialog> m_window;
    QPushButton *m_cancel = nullptr;
    bool m_canceled = false;
    std::function<void()> m_asked;
};

struct StatusLine
{
    QString text;
    QColor colour;
    bool operator==(const StatusLine &) const = default;
};

StatusLine line(int id, const QColor &colour, const QVariantList &args = {})
{
    return {modMain::LoadText(id, args), colour};
}

// Start, update and completion lines of the kinds that show them, in import order.
QList<StatusLine> progressLines(bool makerMode)
{
    QList<int> ids{5418, 5419, 5420, 5467, 5468, 5469, 5423, 5424, 5425, 5447, 5448, 5449, 5452, 5453, 5454};
    if (makerMode)
        ids << QList<int>{5457, 5458, 5459, 5487, 5488, 5489};
    QList<StatusLine> lines;
    for (const int id : ids)
        lines << line(id, statuscolour::Green);
    return lines;
}

// The pattern of a communication-log line of text `id`, its date and elapsed-time arguments free.
QString logPattern(int id, int arguments)
{
    const QString date = QStringLiteral("DATEMARK");
    const QString time = QStringLiteral("TIMEMARK");
    const QVariantList args = arguments == 2 ? QVariantList{date, time} : QVariantList{date};
    QString pattern = QRegularExpression::escape(modMain::LoadText(id, args).trimmed());
    pattern.replace(date, QStringLiteral(".+")).replace(time, QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    return pattern;
}

// The start and finish lines every kind writes when it reads and stores everything.
QStringList kindLogPatterns()
{
    return {logPattern(5523, 1),
            logPattern(5525, 2),
            QStringLiteral("Snap Shot start .+"),
            QStringLiteral("Snap Shot finished\\[Time =\\d\\d:\\d\\d:\\d\\d\\]"),
            logPattern(5530, 1),
            logPattern(5531, 2),
            logPattern(5571, 1),
            logPattern(5573, 2),
            logPattern(5577, 1),
            logPattern(5579, 2),
            logPattern(5583, 1),
            logPattern(5585, 2),
            logPattern(5593, 1),
            logPattern(5595, 2)};
}

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &text : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << text.mid(9); // "hh:mm:ss "
    return lines;
}

qint64 rows(const QString &table)
{
    return RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
}

// An image whose only logs are `count` snapshots, a minute apart.
DumpImageBuilder snapshots(int count)
{
    DumpImageBuilder builder;
    for (int k = 0; k < count; ++k)
        snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + k * snapshotimage::kBlockSize,
                                        twoGasHeader(TrendLogHeader().dates.addSecs(60 * k)));
    return builder;
}

// The line that tells why no log of a kind was saved.
QString noLogSaved(const QString &cause)
{
    return modMain::LoadText(5805, {QDir::toNativeSeparators(Globals::DatabasePath), cause}).trimmed();
}

// What the import of the image with a log of every kind shows when the database refuses the log
// of one kind: the failure text of the import that stores the kind, the completion text it then
// leaves out (0: it shows none), whether it moves the communication log aside, and its count of
// records not stored. Every stored kind has its row.
struct RefusedLog
{
    LogType type;
    const char *name;
    int failureId = 0; // 0: no import stores the kind
    int completionId = 0;
    bool archived = false;
    const char *countLine = nullptr;
};
constexpr RefusedLog kRefusedLogs[] = {
    {LogType::IntervalTrend, "interval trend", 5421, 5420, true, "Interval Trend: 1 of 2"},
    {LogType::BarHole, "bar-hole log", 5421, 5420, true, "Interval Trend: 1 of 2"},
    {LogType::SnapLog, "snapshot", 5470, 5469, false, "Snap Shot: 1 of 3"},
    {LogType::LeakCheck, "leak check", 5470, 5469, false, "Snap Shot: 1 of 3"},
    {LogType::BenzeneSelect, "benzene select", 5470, 5469, false, "Snap Shot: 1 of 3"},
    {LogType::AlarmTrend, "alarm trend", 5426, 5425, true, "Alarm Trend: 1 of 1"},
    {LogType::AlarmEvents, "alarm events", 5450, 5449, false, "Alarm Events: 1 of 1"},
    {LogType::TroubleEvents, "trouble events", 5455, 5454, false, "Trouble Events: 1 of 1"},
    {LogType::CalibrationHistory, "calibration history", 5478, 0, true, "Calibration History: 1 of 2"},
    {LogType::BumpTest, "bump test", 5478, 0, true, "Calibration History: 1 of 2"},
    // Shown although their progress lines need maker mode. Each of their blocks is a record.
    {LogType::PowerEvents, "power events", 5460, 0, false, "Power Events: 2 of 2"},
    {LogType::SettingChanges, "setting events", 5490, 0, false, "Setting Events: 2 of 2"},
    // No log of the image.
    {LogType::SensorChangeHistory, "sensor change history"},
};
static_assert(logtype::OneRowPerKind(kRefusedLogs, logtype::kStored), "a stored kind without its refused log");

// How another program holds the database.
enum class Holder { Writer, Reader };

// What makes the engine roll back a kind's transaction: the data folder's file system fills, no
// file of the process may grow, a trigger asks for it.
enum class Fault { FullDisk, FileSizeLimit, RollbackTrigger };

void refuseLogsOfType(LogType types)
{
    dao::Database db(Globals::DatabasePath);
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Log_Head WHEN NEW.Types = %1 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(logtype::Code(types)));
}

} // namespace

class tst_LogImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyKindIsStored_data();
    void everyKindIsStored();
    void withoutLogs_data();
    void withoutLogs();
    void historyWithoutEntriesIsNotStored();
    void refusedKind_data();
    void refusedKind();
    void oneRefusedIntervalTrendAmongSeveral();
    void kindReadInPart_data();
    void kindReadInPart();
    void imageThatCannotBeRead_data();
    void imageThatCannotBeRead();
    void recordsLeftOutKeepTheirImage_data();
    void recordsLeftOutKeepTheirImage();
    void imageThatCannotBeKept();
    void failedCommitLosesTheKind();
    void heldDatabase_data();
    void heldDatabase();
    void kindLostAtAFailure_data();
    void kindLostAtAFailure();
    void dataFolderThatTakesNoFolder();
    void windowsEventsPassOnceAFrame_data();
    void windowsEventsPassOnceAFrame();

private:
    LogImport &importer(ImportProgress *progress = nullptr);
    QStringList commLog() const { return fileLines(m_fixture->path(QStringLiteral("Start/SerialLog.log"))); }
    QStringList archives() const
    {
        return QDir(m_fixture->path(QStringLiteral("Start/ErrorLogs"))).entryList(QDir::Files);
    }

    std::optional<RecordsFixture> m_fixture;
    std::optional<clsInstrument> m_instrument;
    std::optional<LogImport> m_import;
    QList<StatusLine> m_lines;
};

void tst_LogImport::initTestCase()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
}

void tst_LogImport::init()
{
    m_fixture.emplace();
    m_instrument.emplace();
    m_instrument->setSerialNo(QStringLiteral("SN-9"));
    m_lines.clear();
}

void tst_LogImport::cleanup()
{
    m_import.reset();
    m_instrument.reset();
    m_fixture.reset();
}

LogImport &tst_LogImport::importer(ImportProgress *progress)
{
    m_import.emplace(
        m_fixture->imagePath(), QStringLiteral("KV-Dorin"), *m_instrument,
        [this](const QString &text, const QColor &colour) {
            m_lines << StatusLine{text, colour};
        },
        commlog::WriteSerialLog, progress);
    return *m_import;
}

void tst_LogImport::everyKindIsStored_data()
{
    QTest::addColumn<bool>("makerMode");
    QTest::newRow("maker mode off") << false;
    QTest::newRow("maker mode on") << true;
}

void tst_LogImport::everyKindIsStored()
{
    QFETCH(bool, makerMode);
    Globals::MakerMode = makerMode;
    m_fixture->saveImage(everylogimage::build());
    LogImport &import = importer();
    QVERIFY(import.ImportAll());
    QVERIFY(import.EveryRecordStored());
    QVERIFY(import.TreeDirty());

    for (const auto &[table, count] : everylogimage::expectedRows())
        QVERIFY2(rows(table) == count, qPrintable(table));
    QList<int> types;
    dao::Database db(Globals::DatabasePath);
    for (dao::Recordset head = db.openRecordset(QStringLiteral("SELECT Types FROM Log_Head ORDER BY Types"));
         !head.atEnd(); head.moveNext())
        types << head.integer("Types");
    QCOMPARE(types, everylogimage::expectedLogTypes());
    for (const QString &file : everylogimage::expectedTrendFiles())
        QVERIFY2(QFileInfo(QDir(Globals::DataFolder).filePath(file)).size() > 0, qPrintable(file));
    // Power and setting events go under the instrument's identity.
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE SerialNo = 'SN-9'")), 2);

    QCOMPARE(m_lines, progressLines(makerMode));

    // Each kind's start and finish lines, in order, the link's reading lines between them.
    QStringList kindLines;
    for (const QString &text : commLog())
        if (!text.startsWith(QLatin1String("--- Dump List Download")))
            kindLines << text;
    const QStringList patterns = kindLogPatterns();
    QCOMPARE(kindLines.size(), patterns.size());
    for (int k = 0; k < patterns.size(); ++k)
        QVERIFY2(QRegularExpression(QLatin1Char('^') + patterns[k] + QLatin1Char('$')).match(kindLines[k]).hasMatch(),
                 qPrintable(kindLines[k]));
    QVERIFY(archives().isEmpty());
}

void tst_LogImport::withoutLogs_data()
{
    QTest::addColumn<bool>("makerMode");
    QTest::addColumn<QList<int>>("statusIds");
    const QList<int> shown{5418, 5443, 5467, 5471, 5423, 5444, 5447, 5451, 5452, 5456};
    QTest::newRow("maker mode off") << false << shown;
    QTest::newRow("maker mode on") << true << (shown + QList<int>{5457, 5461, 5487, 5491});
}

void tst_LogImport::withoutLogs()
{
    QFETCH(bool, makerMode);
    QFETCH(QList<int>, statusIds);
    Globals::MakerMode = makerMode;
    m_fixture->saveImage(DumpImageBuilder());
    LogImport &import = importer();
    QVERIFY(import.ImportAll());
    QVERIFY(import.TreeDirty());
    QCOMPARE(rows(QStringLiteral("Log_Head")), 0);

    QList<StatusLine> expected;
    for (int k = 0; k < statusIds.size(); ++k)
        expected << line(statusIds[k], k % 2 == 0 ? statuscolour::Green : statuscolour::Rose);
    QCOMPARE(m_lines, expected);
    // A finish line for every kind but the history, which writes none.
    const QStringList log = commLog();
    QCOMPARE(log.filter(QRegularExpression(QStringLiteral("Finished---|^Snap Shot finished"))).size(), 7);
}

void tst_LogImport::historyWithoutEntriesIsNotStored()
{
    DumpImageBuilder builder;
    TrendLogHeader header;
    historyimage::layHeaderBlock(builder, historyimage::kFirstRegion, header, "ST0001", {});
    m_fixture->saveImage(builder);
    LogImport &import = importer();
    QVERIFY(import.ImportHistories());
    QCOMPARE(import.LastOutcome().records, 1);
    QCOMPARE(import.LastOutcome().failed, 0);
    QVERIFY(import.EveryRecordStored());
    QCOMPARE(rows(QStringLiteral("Log_Head")), 0);
    QVERIFY(m_lines.isEmpty());
}

void tst_LogImport::refusedKind_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<int>("failureId");
    QTest::addColumn<int>("completionId");
    QTest::addColumn<bool>("archived");
    QTest::addColumn<QString>("countLine");
    for (const LogType kind : logtype::kStored) {
        const RefusedLog &refused = *logtype::FindRow(kRefusedLogs, kind);
        if (refused.failureId != 0)
            QTest::newRow(refused.name) << kind << refused.failureId << refused.completionId << refused.archived
                                        << QString::fromLatin1(refused.countLine);
    }
}

void tst_LogImport::refusedKind()
{
    QFETCH(LogType, types);
    QFETCH(int, failureId);
    QFETCH(int, completionId);
    QFETCH(bool, archived);
    QFETCH(QString, countLine);
    m_fixture->saveImage(everylogimage::build());
    refuseLogsOfType(types);
    LogImport &import = importer();
    QVERIFY(!import.ImportAll());
    QVERIFY(!import.EveryRecordStored());

    QVERIFY(m_lines.contains(line(failureId, statuscolour::Red)));
    if (completionId != 0)
        QVERIFY(!m_lines.contains(line(completionId, statuscolour::Green)));
    // Only the refused log is missing: the other kinds went on.
    QCOMPARE(rows(QStringLiteral("Log_Head")), everylogimage::expectedLogTypes().size() - 1);
    QCOMPARE(
        RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Types = ?"), {logtype::Code(types)}),
        0);

    QCOMPARE(archives().size(), archived ? 1 : 0);
    QStringList log = commLog();
    if (archived)
        log = fileLines(m_fixture->path(QStringLiteral("Start/ErrorLogs/")) + archives().constFirst()) + log;
    QVERIFY(!log.filter(QRegularExpression(QStringLiteral("^<<< .+ not stored: .*refused"))).isEmpty());
    QVERIFY(log.contains(QStringLiteral("<<< %1 records not stored >>>").arg(countLine)));
}

void tst_LogImport::oneRefusedIntervalTrendAmongSeveral()
{
    TrendLogHeader first;
    TrendLogHeader second;
    second.dates = first.dates.addDays(1);
    second.logNo = 2;
    second.serialNo = "B777";
    TrendLogHeader third;
    third.logNo = 3;
    third.dates = first.dates.addDays(2);
    DumpImageBuilder builder;
    builder.intervalRing(DumpImageBuilder::intervalBlock(0))
        .header(first)
        .segment()
        .samples(0, 7, 2)
        .trailer({}, first.dates.addSecs(20))
        .nextBlock()
        .header(second)
        .segment()
        .samples(0, 7, 2)
        .trailer({}, second.dates.addSecs(20))
        .nextBlock()
        .header(third)
        .segment()
        .samples(0, 7, 2)
        .trailer({}, third.dates.addSecs(20));
    m_fixture->saveImage(builder);
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Log_Head WHEN NEW.SerialNo = 'B777' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    LogImport &import = importer();
    QVERIFY(import.ImportIntervalTrends());
    QCOMPARE(import.LastOutcome().records, 3);
    QCOMPARE(import.LastOutcome().failed, 1);
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE Types = ?"),
                                   {logtype::Code(LogType::IntervalTrend)}),
             2);
    // The failure line, then the refused log and why.
    QCOMPARE(m_lines.at(m_lines.size() - 2), line(5421, statuscolour::Red));
    QVERIFY2(m_lines.constLast().text.startsWith(QStringLiteral("iv15090507_B777 was not stored: refused")),
             qPrintable(m_lines.constLast().text));
    QCOMPARE(m_lines.constLast().colour, statuscolour::Red);

    // The log ends with the kind's failed finish line; the next line starts a new log.
    QCOMPARE(archives().size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^SerialLog_\\d{8}_\\d{6}\\.log$"))
                .match(archives().constFirst())
                .hasMatch());
    const QStringList archived =
        fileLines(m_fixture->path(QStringLiteral("Start/ErrorLogs/")) + archives().constFirst());
    QVERIFY(QRegularExpression(QLatin1Char('^') + logPattern(5527, 2) + QLatin1Char('$'))
                .match(archived.constLast())
                .hasMatch());
    QVERIFY(archived.contains(QStringLiteral("<<< Interval Trend: 1 of 3 records not stored >>>")));
    QVERIFY(!QFile::exists(m_fixture->path(QStringLiteral("Start/SerialLog.log"))));
    QVERIFY(import.ImportSnapShots());
    QVERIFY(commLog().constFirst().startsWith(QLatin1String("Snap Shot start ")));
}

void tst_LogImport::kindReadInPart_data()
{
    QTest::addColumn<bool>("alarmEvents"); // else trouble events
    QTest::addColumn<QByteArray>("firstSerialNo");
    QTest::addColumn<int>("firstEnd");
    QTest::addColumn<int>("failureId");
    QTest::addColumn<int>("completionId");
    QTest::newRow("alarm events, a block without its end mark")
        << true << QByteArray("A1234") << int(eventimage::ItemEnd::Filled) << 5450 << 5449;
    QTest::newRow("alarm events, a refused header")
        << true << QByteArray("BAD\xFF") << int(eventimage::ItemEnd::Mark) << 5450 << 5449;
    QTest::newRow("trouble events, a refused header")
        << false << QByteArray("BAD\xFF") << int(eventimage::ItemEnd::Mark) << 5455 << 5454;
}

// The reader stops short of part of its region but leaves records: they are stored, and the kind
// still counts as failed, so that the instrument's memory is not cleared.
void tst_LogImport::kindReadInPart()
{
    QFETCH(bool, alarmEvents);
    QFETCH(QByteArray, firstSerialNo);
    QFETCH(int, firstEnd);
    QFETCH(int, failureId);
    QFETCH(int, completionId);
    const qint32 region = alarmEvents ? eventimage::kAlarmRegion : eventimage::kTroubleRegion;
    TrendLogHeader first;
    first.serialNo = firstSerialNo;
    TrendLogHeader second;
    second.serialNo = "B777";
    second.logNo = 2;
    second.dates = first.dates.addDays(1);
    DumpImageBuilder builder;
    eventimage::layGasEventBlock(builder, region, first, {{0x70, 1}}, eventimage::ItemEnd(firstEnd));
    eventimage::layGasEventBlock(builder, region + eventimage::kBlockSize, second, {{0x70, 1}});
    m_fixture->saveImage(builder);

    LogImport &import = importer();
    QVERIFY(alarmEvents ? import.ImportAlarmEvents() : import.ImportTroubleEvents());
    QVERIFY(!import.LastOutcome().imageRead);
    QCOMPARE(import.LastOutcome().failed, 0);
    QVERIFY(!import.EveryRecordStored());
    QCOMPARE(m_lines.mid(m_lines.size() - 2),
             (QList<StatusLine>{line(failureId, statuscolour::Red), line(5806, statuscolour::Red)}));
    QVERIFY(!m_lines.contains(line(completionId, statuscolour::Green)));
    QCOMPARE(RecordsFixture::count(QStringLiteral("SELECT COUNT(*) FROM Log_Head WHERE SerialNo = 'B777'")), 1);
    const QString kind = alarmEvents ? QStringLiteral("Alarm Events") : QStringLiteral("Trouble Events");
    QVERIFY(commLog().contains(QStringLiteral("<<< %1: the image was read only in part >>>").arg(kind)));
}

void tst_LogImport::imageThatCannotBeRead_data()
{
    QTest::addColumn<int>("size"); // of the file; -1: no file
    QTest::addColumn<int>("why");  // the text that tells it
    QTest::addColumn<QStringList>("args");
    const QString flash = QStringLiteral("1,048,576");
    QTest::newRow("500,000 bytes") << 500000 << 5920 << QStringList{"500,000", flash};
    QTest::newRow("one byte short") << 0xFFFFF << 5920 << QStringList{"1,048,575", flash};
    QTest::newRow("one byte long") << 0x100001 << 5920 << QStringList{"1,048,577", flash};
    QTest::newRow("twice the flash") << 0x200000 << 5920 << QStringList{"2,097,152", flash};
    QTest::newRow("one byte") << 1 << 5922 << QStringList{"1", flash};
    QTest::newRow("empty") << 0 << 5920 << QStringList{"0", flash};
    QTest::newRow("missing") << -1 << 5921 << QStringList{QString::fromLocal8Bit(std::strerror(ENOENT))};
}

// A file that holds other than the whole flash, less or more, is told once, with its path and size
// against the flash's (or why it could not be read), on both logs, under what was not done; no
// kind reads it.
void tst_LogImport::imageThatCannotBeRead()
{
    QFETCH(int, size);
    QFETCH(int, why);
    QFETCH(QStringList, args);
    if (size >= 0)
        QVERIFY(everylogimage::build().save(m_fixture->imagePath(), size));
    LogImport &import = importer();
    QVERIFY(!import.ImportAll());
    QVERIFY(!import.EveryRecordStored());
    QCOMPARE(rows(QStringLiteral("Log_Head")), 0);

    QVariantList told{QDir::toNativeSeparators(m_fixture->imagePath())};
    for (const QString &arg : args)
        told << arg;
    const StatusLine reason = line(why, statuscolour::Red, told);
    QCOMPARE(m_lines, (QList<StatusLine>{line(5899, statuscolour::Red), reason}));
    const QStringList log = commLog();
    QCOMPARE(log.filter(QStringLiteral("<<< %1 >>>").arg(reason.text)).size(), 1);
    QVERIFY(log.filter(QStringLiteral("Dump List")).isEmpty());
}

void tst_LogImport::recordsLeftOutKeepTheirImage_data()
{
    QTest::addColumn<QString>("leftOut"); // the line that names the record
    QTest::addColumn<QString>("table");   // where it is not stored

    QTest::newRow("snapshot of an unknown mode")
        << modMain::LoadText(5800, {QStringLiteral("iv14090507_A1234"), 7}) << "SnapShot";
    QTest::newRow("bar-hole log without a reading")
        << modMain::LoadText(5801, {QStringLiteral("iv14090507_A1234")}) << "Interval_Event";
}

// Data the database has no place for is named on both logs, and the image that holds it is kept
// beside itself under a stamped name; the import counts as complete, so clearing the instrument
// may go on.
void tst_LogImport::recordsLeftOutKeepTheirImage()
{
    QFETCH(QString, leftOut);
    QFETCH(QString, table);
    const QDateTime start = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));
    DumpImageBuilder builder;
    if (table == QLatin1String("SnapShot")) {
        snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, twoGasHeader(start, 7));
    } else {
        TrendLogHeader barHole = twoGasHeader(start);
        for (TrendChannelBlock &channel : barHole.channels)
            channel.code |= 0x40;
        TrendStatistics blank = channelStatistics(0x60);
        blank.avr = blank.max = blank.min = 0xFFFF;
        builder.intervalRing(DumpImageBuilder::intervalBlock(0))
            .header(barHole)
            .segment()
            .samples(0, 40, 1)
            .trailer({blank}, start.addSecs(10));
    }
    const QByteArray bytes = builder.bytes();
    m_fixture->saveImage(builder);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    LogImport &import = importer();
    QVERIFY(import.ImportAll());
    QCOMPARE(rows(QStringLiteral("Log_Head")), 0);
    QVERIFY(m_lines.contains(StatusLine{leftOut, statuscolour::Rose}));
    QVERIFY(commLog().contains(QStringLiteral("<<< %1 >>>").arg(leftOut)));

    const QFileInfo kept(import.KeptImage());
    QCOMPARE(kept.dir(), QFileInfo(m_fixture->imagePath()).dir());
    QVERIFY(kept.fileName().startsWith(QLatin1String("KVDorin.DAT")));
    const QDateTime stamp = QDateTime::fromString(kept.fileName().mid(11), QStringLiteral("yyyyMMddHHmmss"));
    QVERIFY2(stamp >= before.addMSecs(-before.time().msec()) && stamp <= QDateTime::currentDateTime(),
             qPrintable(kept.fileName()));
    QCOMPARE(RecordsFixture::readFile(kept.filePath()), bytes);
    QCOMPARE(m_lines.constLast(), line(5802, statuscolour::Rose, {QDir::toNativeSeparators(kept.filePath())}));
    // The image itself stays for the next import.
    QVERIFY(QFileInfo::exists(m_fixture->imagePath()));
}

// Without the copy, clearing the instrument would lose the record: the import is not complete.
void tst_LogImport::imageThatCannotBeKept()
{
    DumpImageBuilder builder;
    snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion, twoGasHeader(TrendLogHeader().dates, 9));
    m_fixture->saveImage(builder);
    LogImport &import = importer();
    {
        // The copy of the 1 MiB image cannot be written whole.
        const FileSizeLimit full(1000000);
        QVERIFY(!import.ImportAll());
    }
    QVERIFY(import.KeptImage().isEmpty());
    QCOMPARE(m_lines.constLast().colour, statuscolour::Red);
    QVERIFY2(m_lines.constLast().text.startsWith(QStringLiteral("The dump image could not be kept as ")),
             qPrintable(m_lines.constLast().text));
    QCOMPARE(QDir(m_fixture->path(QString())).entryList({QStringLiteral("KVDorin.DAT?*")}), QStringList());
}

// A kind whose commit fails keeps none of its records, says why, and counts every record as not
// stored.
void tst_LogImport::failedCommitLosesTheKind()
{
    DumpImageBuilder builder;
    for (int k = 0; k < 40; ++k)
        snapshotimage::laySnapshotBlock(builder, snapshotimage::kFirstRegion + k * snapshotimage::kBlockSize,
                                        twoGasHeader(TrendLogHeader().dates.addSecs(60 * k)));
    m_fixture->saveImage(builder);
    LogImport &import = importer();
    {
        // The database file cannot grow: the rows wait in the transaction until its commit.
        const FileSizeLimit full(QFileInfo(Globals::DatabasePath).size());
        QVERIFY(import.ImportSnapShots());
    }
    QCOMPARE(import.LastOutcome().records, 40);
    QCOMPARE(import.LastOutcome().failed, 40);
    QVERIFY(!import.EveryRecordStored());
    QCOMPARE(rows(QStringLiteral("Log_Head")), 0);
    QCOMPARE(rows(QStringLiteral("SnapShot")), 0);
    QCOMPARE(m_lines.at(m_lines.size() - 2), line(5470, statuscolour::Red));
    QVERIFY2(m_lines.constLast().text.startsWith(noLogSaved(QString())), qPrintable(m_lines.constLast().text));
    QVERIFY(
        !commLog().filter(QRegularExpression(QStringLiteral("^<<< Snap Shot: no record saved: .+ >>>$"))).isEmpty());
}

void tst_LogImport::heldDatabase_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<bool>("cancel");      // the user cancels while the import waits
    QTest::addColumn<int>("causeId");      // why no snapshot was saved
    QTest::addColumn<int>("recordsTried"); // records that failed before the kind ended
    // A writer keeps the first record from reading; a reader lets the records in but not the commit.
    QTest::newRow("held by a writer") << Holder::Writer << false << 5807 << 1;
    QTest::newRow("held by a reader") << Holder::Reader << false << 5807 << 0;
    QTest::newRow("cancelled while held") << Holder::Writer << true << 5808 << 1;
}

// Another program holds the database: the kind ends at the first wait that runs out (or at the
// cancel), not a wait for every record, and keeps nothing; the window goes on handling its events
// meanwhile, the progress window keeping every other window from the user.
void tst_LogImport::heldDatabase()
{
    QFETCH(Holder, holder);
    QFETCH(bool, cancel);
    QFETCH(int, causeId);
    QFETCH(int, recordsTried);
    m_fixture->saveImage(snapshots(40));
    std::optional<dao::Database> other(std::in_place, Globals::DatabasePath);
    if (holder == Holder::Writer) {
        other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    } else {
        other->execute(QStringLiteral("BEGIN"));
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Log_Head")).toInt(), 0);
    }

    ProgressWindow progress;
    int ticks = 0;
    int ticksWithoutBlockingWindow = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (!progress.IsBlocking() || QApplication::activeModalWidget() != progress.window())
            ++ticksWithoutBlockingWindow;
        if (cancel && ticks == 10)
            progress.clickCancel();
    });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    LogImport &import = importer(&progress);
    QVERIFY(!import.ImportAll());
    const qint64 elapsed = clock.elapsed();
    timer.stop();
    other.reset();

    QVERIFY2(elapsed < (cancel ? 1 : 3) * dao::kBusyTimeoutMs, qPrintable(QString::number(elapsed)));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QCOMPARE(ticksWithoutBlockingWindow, 0);
    QVERIFY(!progress.IsLoaded());
    QVERIFY(!import.EveryRecordStored());
    QCOMPARE(rows(QStringLiteral("Log_Head")), 0);

    const qsizetype failed = m_lines.indexOf(line(5470, statuscolour::Red));
    QVERIFY(failed >= 0);
    QCOMPARE(m_lines.value(failed + 1),
             (StatusLine{noLogSaved(modMain::LoadText(causeId).trimmed()), statuscolour::Red}));
    const QStringList log = commLog();
    QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^<<< Snap Shot \\d+ L not stored: "))).size(), recordsTried);
    // A held database fails the kind alone; a cancel ends the import.
    QCOMPARE(m_lines.contains(line(5444, statuscolour::Rose)), !cancel);
    QCOMPARE(m_lines.contains(line(5423, statuscolour::Green)), !cancel);
}

void tst_LogImport::kindLostAtAFailure_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("full data folder") << Fault::FullDisk << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("files kept small") << Fault::FileSizeLimit << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("engine rolls back") << Fault::RollbackTrigger << "lost";
}

// A failure on the way makes the engine roll the kind back: the kind tells the database and the
// engine's reason for that failure, not the rollback that followed.
void tst_LogImport::kindLostAtAFailure()
{
    QFETCH(Fault, fault);
    QFETCH(QString, cause);
    m_fixture->saveImage(snapshots(40));
    std::optional<SmallDisk> disk;
    if (fault == Fault::RollbackTrigger) {
        dao::Database db(Globals::DatabasePath);
        db.execute(
            QStringLiteral("CREATE TRIGGER lose BEFORE INSERT ON SnapShot WHEN (SELECT COUNT(*) FROM SnapShot) > 2 "
                           "BEGIN SELECT RAISE(ROLLBACK, 'lost'); END"));
    } else if (fault == Fault::FullDisk) {
        disk.emplace();
        if (!disk->mounted())
            QSKIP("No file system can be mounted here");
        const QString database = disk->dir().filePath(QStringLiteral("KVDorin.mdb"));
        QVERIFY(QFile::copy(Globals::DatabasePath, database));
        Globals::DatabasePath = database;
        Globals::DataFolder = disk->dir().filePath(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(Globals::DataFolder));
        disk->leaveFree(8 * 1024);
    }
    LogImport &import = importer();
    {
        std::optional<FileSizeLimit> limit;
        if (fault == Fault::FileSizeLimit)
            limit.emplace(QFileInfo(Globals::DatabasePath).size() / 4);
        QVERIFY(import.ImportSnapShots());
    }
    QCOMPARE(import.LastOutcome().failed, 40);
    QVERIFY(!import.EveryRecordStored());
    QCOMPARE(rows(QStringLiteral("Log_Head")), 0);
    QCOMPARE(m_lines.at(m_lines.size() - 2), line(5470, statuscolour::Red));
    const QString told = m_lines.constLast().text;
    QVERIFY2(told.startsWith(noLogSaved(cause)), qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("rolled back")), qPrintable(told));
    // A write that found no room is told in the system's words alone, the engine's left out.
    if (fault != Fault::RollbackTrigger)
        QCOMPARE(told, noLogSaved(cause));
}

// A data folder in which no month folder can be made (here a file in its place; permissions do
// not stop every user): the logs without a trend file are stored all the same, each trend log
// fails with the folder and the system's reason.
void tst_LogImport::dataFolderThatTakesNoFolder()
{
    m_fixture->saveImage(everylogimage::build());
    QVERIFY(QDir(Globals::DataFolder).removeRecursively());
    {
        QFile file(Globals::DataFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    LogImport &import = importer();
    QVERIFY(!import.ImportAll());

    QList<int> stored;
    dao::Database db(Globals::DatabasePath);
    for (dao::Recordset head = db.openRecordset(QStringLiteral("SELECT Types FROM Log_Head ORDER BY Types"));
         !head.atEnd(); head.moveNext())
        stored << int(head.integer("Types"));
    QList<int> withoutTrendFile = everylogimage::expectedLogTypes();
    withoutTrendFile.removeIf([](int code) { return storedkinds::Of(code).trendFile; });
    QCOMPARE(stored, withoutTrendFile);

    const QString reason = QStringLiteral("Cannot create the trend folder %1: ")
                               .arg(QDir(Globals::DataFolder).filePath(QStringLiteral("24/03")));
    // The failing trend kinds each move the communication log aside.
    QStringList log = commLog();
    for (const QString &archive : archives())
        log += fileLines(m_fixture->path(QStringLiteral("Start/ErrorLogs/")) + archive);
    for (const QString &kind : {QStringLiteral("Interval Trend"), QStringLiteral("Alarm Trend")})
        QVERIFY2(!log.filter(QRegularExpression(QStringLiteral("^<<< %1 \\d+ L not stored: %2.+ >>>$")
                                                    .arg(kind, QRegularExpression::escape(reason))))
                      .isEmpty(),
                 qPrintable(kind));
    QVERIFY(log.filter(QStringLiteral("read only in part")).isEmpty());
    for (const int failed : {5421, 5426}) {
        const qsizetype at = m_lines.indexOf(line(failed, statuscolour::Red));
        QVERIFY(at >= 0);
        QVERIFY2(m_lines.at(at + 1).text.contains(reason), qPrintable(m_lines.at(at + 1).text));
    }
}

// What an import is given to read and whether a progress window is handed to it.
enum class Imported {
    SnapshotsUnderTheProgressWindow,
    SnapshotsWithoutAProgressWindow,
    EveryKindWithoutAProgressWindow
};

void tst_LogImport::windowsEventsPassOnceAFrame_data()
{
    QTest::addColumn<Imported>("imported");
    QTest::addColumn<int>("leastPasses"); // passes of the window's events, at least
    QTest::addColumn<int>("mostPasses");  // and at most
    constexpr int kAny = std::numeric_limits<int>::max();
    // While the progress window stands: one after each of the 40 logs stored.
    QTest::newRow("logs stored under the progress window") << Imported::SnapshotsUnderTheProgressWindow << 40 << kAny;
    // Nothing can cancel a store without the window: no event passes.
    QTest::newRow("logs stored without a progress window") << Imported::SnapshotsWithoutAProgressWindow << 0 << 0;
    // The trends' samples are walked with or without the window.
    QTest::newRow("trend samples walked without a progress window")
        << Imported::EveryKindWithoutAProgressWindow << 1 << kAny;
}

// The import lets the window's events through once a frame while it walks the image and, under
// the progress window, while it stores many logs: the window keeps painting and the user can
// cancel. The test lets the frames pass at once rather than waits for them: one before the import,
// and one in the store of each log.
void tst_LogImport::windowsEventsPassOnceAFrame()
{
    QFETCH(Imported, imported);
    QFETCH(int, leastPasses);
    QFETCH(int, mostPasses);
    constexpr int kLogs = 40;
    const bool withTheProgress = imported == Imported::SnapshotsUnderTheProgressWindow;
    m_fixture->saveImage(imported == Imported::EveryKindWithoutAProgressWindow ? everylogimage::build()
                                                                               : snapshots(kLogs));
    ProgressWindow progress;
    LogImport &import = importer(withTheProgress ? &progress : nullptr);
    steadyclock::PassingTime time;
    int passes = 0;
    QTimer everyPass;
    everyPass.setInterval(0);
    QObject::connect(&everyPass, &QTimer::timeout, [&] {
        // Under the progress window, the passes while it stands.
        if (!withTheProgress || progress.IsBlocking())
            ++passes;
    });
    everyPass.start();
    time.pass(shortsteps::kFrames.stepMs);
    progress.whenAsked([&time] { time.pass(shortsteps::kFrames.stepMs); });
    QVERIFY(import.ImportAll());
    everyPass.stop();

    QVERIFY2(passes >= leastPasses && passes <= mostPasses, qPrintable(QStringLiteral("%1 passes").arg(passes)));
}

KV_TEST_MAIN(tst_LogImport)
#include "tst_logimport.moc"
