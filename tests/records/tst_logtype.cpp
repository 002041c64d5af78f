#include "records/LogType.h"
#include "support/TestMain.h"

#include <QtTest>

#include <algorithm>
#include <limits>

namespace {

// What the test knows of each kind. The codes are what databases hold in Log_Head.Types: a kind
// keeps its code for ever. The tests go through the program's own list of kinds and fail on one
// this table does not know, so a new kind is looked at here.
struct KnownKind
{
    LogType type;
    const char *name;
    qint32 code;
    bool printedOnly = false; // only a print job knows it; no log is stored under it
};

constexpr KnownKind kKnown[] = {
    {LogType::IntervalTrend, "interval trend", 1},
    {LogType::AlarmTrend, "alarm trend", 2},
    {LogType::CalibrationHistory, "calibration history", 3},
    {LogType::LastCalibration, "last calibration", 4, true},
    {LogType::AlarmEvents, "alarm events", 5},
    {LogType::TroubleEvents, "trouble events", 6},
    {LogType::PowerEvents, "power events", 7},
    {LogType::SensorChangeHistory, "sensor change history", 8},
    {LogType::BarHole, "bar hole", 9},
    {LogType::BumpTest, "bump test", 10},
    {LogType::SnapLog, "snap log", 11},
    {LogType::LastBumpTest, "last bump test", 12, true},
    {LogType::LeakCheck, "leak check", 13},
    {LogType::SettingChanges, "setting changes", 14},
    {LogType::CalibrationReport, "calibration report", 15, true},
    {LogType::BenzeneSelect, "benzene select", 16},
};

const char *const kUnknown = "a kind this test does not know: add it to kKnown";

// A row of each kind of the program, named by what the test knows of it, else by its code.
void addRowPerKind()
{
    QTest::addColumn<LogType>("type");
    for (const LogType type : logtype::kAll) {
        const KnownKind *known = logtype::FindRow(kKnown, type);
        QTest::newRow(known ? known->name : qPrintable(QStringLiteral("code %1").arg(logtype::Code(type)))) << type;
    }
}

} // namespace

class tst_LogType : public QObject
{
    Q_OBJECT

private slots:
    void storedCodes_data();
    void storedCodes();
    void codesOfNoKind_data();
    void codesOfNoKind();
    void storedOrPrintedOnly_data();
    void storedOrPrintedOnly();
};

void tst_LogType::storedCodes_data()
{
    addRowPerKind();
}

void tst_LogType::storedCodes()
{
    QFETCH(LogType, type);
    const KnownKind *known = logtype::FindRow(kKnown, type);
    QVERIFY2(known, kUnknown);
    QCOMPARE(logtype::Code(type), known->code);
    QCOMPARE(logtype::FromCode(known->code), std::optional<LogType>(type));
}

// A code read from a database that names no kind is no kind, never a made-up one.
void tst_LogType::codesOfNoKind_data()
{
    QTest::addColumn<qint32>("code");
    QTest::newRow("Null read as 0") << 0;
    QTest::newRow("one past the last") << qint32(logtype::kAll.size()) + 1;
    QTest::newRow("negative") << -1;
    QTest::newRow("a two-digit code") << 99;
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
    QTest::newRow("largest") << std::numeric_limits<qint32>::max();
}

void tst_LogType::codesOfNoKind()
{
    QFETCH(qint32, code);
    QCOMPARE(logtype::FromCode(code), std::optional<LogType>());
}

void tst_LogType::storedOrPrintedOnly_data()
{
    addRowPerKind();
}

// The per-kind tables check themselves against the stored kinds: a kind left out of them would be
// missed by every check. Only the latest lists and the calibration report are no stored kind.
void tst_LogType::storedOrPrintedOnly()
{
    QFETCH(LogType, type);
    const KnownKind *known = logtype::FindRow(kKnown, type);
    QVERIFY2(known, kUnknown);
    const bool stored = std::find(logtype::kStored.begin(), logtype::kStored.end(), type) != logtype::kStored.end();
    QCOMPARE(stored, !known->printedOnly);
}

KV_TEST_MAIN(tst_LogType)
#include "tst_logtype.moc"
