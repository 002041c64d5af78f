#include "records/LogType.h"

#include <QtTest>

#include <algorithm>
#include <limits>

class tst_LogType : public QObject
{
    Q_OBJECT

private slots:
    void storedCodes_data();
    void storedCodes();
    void codesOfNoKind_data();
    void codesOfNoKind();
    void everyKindStoredOrPrintedOnly();
};

// The codes are what databases hold in Log_Head.Types: a kind keeps its code for ever.
void tst_LogType::storedCodes_data()
{
    QTest::addColumn<LogType>("type");
    QTest::addColumn<qint32>("code");
    QTest::newRow("interval trend") << LogType::IntervalTrend << 1;
    QTest::newRow("alarm trend") << LogType::AlarmTrend << 2;
    QTest::newRow("calibration history") << LogType::CalibrationHistory << 3;
    QTest::newRow("last calibration") << LogType::LastCalibration << 4;
    QTest::newRow("alarm events") << LogType::AlarmEvents << 5;
    QTest::newRow("trouble events") << LogType::TroubleEvents << 6;
    QTest::newRow("power events") << LogType::PowerEvents << 7;
    QTest::newRow("sensor change history") << LogType::SensorChangeHistory << 8;
    QTest::newRow("bar hole") << LogType::BarHole << 9;
    QTest::newRow("bump test") << LogType::BumpTest << 10;
    QTest::newRow("snap log") << LogType::SnapLog << 11;
    QTest::newRow("last bump test") << LogType::LastBumpTest << 12;
    QTest::newRow("leak check") << LogType::LeakCheck << 13;
    QTest::newRow("setting changes") << LogType::SettingChanges << 14;
    QTest::newRow("calibration report") << LogType::CalibrationReport << 15;
    QTest::newRow("benzene select") << LogType::BenzeneSelect << 16;
}

void tst_LogType::storedCodes()
{
    QFETCH(LogType, type);
    QFETCH(qint32, code);
    QCOMPARE(logtype::Code(type), code);
    QCOMPARE(logtype::FromCode(code), std::optional<LogType>(type));
}

// A code read from a database that names no kind is no kind, never a made-up one.
void tst_LogType::codesOfNoKind_data()
{
    QTest::addColumn<qint32>("code");
    QTest::newRow("Null read as 0") << 0;
    QTest::newRow("one past the last") << 17;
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

// The per-kind tables check themselves against the stored kinds: a kind left out of them would be
// missed by every check. Only the latest lists and the calibration report are no stored kind.
void tst_LogType::everyKindStoredOrPrintedOnly()
{
    const QList<LogType> printedOnly{LogType::LastCalibration, LogType::LastBumpTest, LogType::CalibrationReport};
    for (const LogType type : logtype::kAll) {
        const bool stored = std::find(logtype::kStored.begin(), logtype::kStored.end(), type) != logtype::kStored.end();
        QVERIFY2(stored != printedOnly.contains(type), qPrintable(QString::number(logtype::Code(type))));
    }
    QCOMPARE(logtype::kStored.size() + std::size_t(printedOnly.size()), logtype::kAll.size());
}

QTEST_MAIN(tst_LogType)
#include "tst_logtype.moc"
