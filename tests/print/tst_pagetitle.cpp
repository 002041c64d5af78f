#include "RecordingSurface.h"

#include "core/TextResources.h"
#include "print/PageTitle.h"
#include "print/PrintJob.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"

#include <QLocale>
#include <QtTest>

class TestPageTitle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void kindFollowsTheTitle_data();
    void kindFollowsTheTitle();
    void titleLineAndDateStandAtTheirPlaces();
    void calibrationReportIsACentredHeading();
};

void TestPageTitle::init()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPageTitle::cleanupTestCase()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
}

void TestPageTitle::kindFollowsTheTitle_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::addColumn<int>("sampling"); // of the alarm record; -1 none
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("interval trend") << LogType::IntervalTrend << -1 << false << "  (Interval Trend)";
    QTest::newRow("alarm trend") << LogType::AlarmTrend << 0 << false << "  (Alarm Trend)";
    QTest::newRow("alarm trend sampled as an interval") << LogType::AlarmTrend << 2 << false << "  (Interval Trend)";
    QTest::newRow("alarm trend without record") << LogType::AlarmTrend << -1 << false << "  (Alarm Trend)";
    QTest::newRow("calibration history") << LogType::CalibrationHistory << -1 << false << "  (Calibration History)";
    QTest::newRow("last calibration") << LogType::LastCalibration << -1 << false << "  (Last Calibration)";
    QTest::newRow("alarm events") << LogType::AlarmEvents << -1 << false << "  (Alarm Event)";
    QTest::newRow("trouble events") << LogType::TroubleEvents << -1 << false << "  (Trouble Event)";
    QTest::newRow("power events") << LogType::PowerEvents << -1 << false << "  (Power Event)";
    QTest::newRow("sensor history") << LogType::SensorChangeHistory << -1 << false << "  (Sensor History)";
    QTest::newRow("bar hole") << LogType::BarHole << -1 << false << "  (Bar Hole)";
    QTest::newRow("bump test") << LogType::BumpTest << -1 << false << "  (Bump Test)";
    QTest::newRow("snap log") << LogType::SnapLog << -1 << false << "  (Snap Log)";
    QTest::newRow("last bump test") << LogType::LastBumpTest << -1 << false << "  (Last Bump Test)";
    QTest::newRow("leak check") << LogType::LeakCheck << -1 << false << "  (Leak Check Snap Log)";
    QTest::newRow("setting events") << LogType::SettingChanges << -1 << false << "  (Setting Event)";
    QTest::newRow("benzene select") << LogType::BenzeneSelect << -1 << false << "  (Benzene Select)";
    QTest::newRow("snap log, Japanese") << LogType::SnapLog << -1 << true << QStringLiteral("  (スナップログ)");
    QTest::newRow("leak check, Japanese") << LogType::LeakCheck << -1 << true << QStringLiteral("  (リークチェック スナップログ)");
    QTest::newRow("benzene select, Japanese") << LogType::BenzeneSelect << -1 << true << QStringLiteral("  (ベンゼン選択)");
    QTest::newRow("fixed kinds stay English") << LogType::AlarmEvents << -1 << true << "  (Alarm Event)";
}

void TestPageTitle::kindFollowsTheTitle()
{
    QFETCH(LogType, dataType);
    QFETCH(int, sampling);
    QFETCH(bool, japanese);
    QFETCH(QString, suffix);
    modMain::setTextLanguage(japanese ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English);
    clsAlarm alarm;
    PrintJob job(dataType);
    if (sampling >= 0) {
        alarm.setGasBaseInfo(LogBaseInfo::Sampling, sampling);
        job.AlarmData = &alarm;
    }
    RecordingSurface surface;
    PrintTitle(surface, job);
    QCOMPARE(surface.texts.size(), 3);
    QCOMPARE(surface.texts.at(0).text, QStringLiteral("KV-Dorin Data Logger"));
    QCOMPARE(surface.texts.at(1).text, suffix);
    QCOMPARE(ReportTitle(job), QStringLiteral("KV-Dorin Data Logger") + suffix);
}

void TestPageTitle::titleLineAndDateStandAtTheirPlaces()
{
    RecordingSurface surface;
    PrintJob job(LogType::AlarmEvents);
    surface.setFontBold(false);
    surface.setForeColor(0xFF);
    PrintTitle(surface, job);
    // Left for the body: black 9-point text, not bold, from the start of the next line.
    QCOMPARE(surface.ForeColor(), 0u);
    QCOMPARE(surface.FontSize(), 9.0);
    QVERIFY(!surface.FontBold());
    QCOMPARE(surface.CurrentX(), 0.0);
    const double bodyTop = surface.CurrentY();

    const RecordingSurface::Text title = surface.texts.at(0);
    const RecordingSurface::Text suffix = surface.texts.at(1);
    const RecordingSurface::Text date = surface.texts.at(2);
    QCOMPARE(title.x, 0.02 * surface.ScaleWidth() + 10);
    QCOMPARE(title.y, 0.02 * surface.ScaleHeight() + 10);
    QCOMPARE(title.points, 12.0);
    QVERIFY(title.bold);
    QCOMPARE(suffix.y, title.y);
    // The date ends 300 twips before the right edge, on the title's top, in 9 points bold; the
    // body starts one of its lines lower.
    QCOMPARE(date.y, title.y);
    QCOMPARE(date.points, 9.0);
    QVERIFY(date.bold);
    QVERIFY(!date.text.isEmpty());
    surface.setFontBold(true);
    QVERIFY(qAbs(date.x + surface.TextWidth(date.text) - (surface.ScaleWidth() - 300)) < 0.01);
    QVERIFY(qAbs(bodyTop - (title.y + surface.TextHeight(date.text))) < 0.01);
    surface.setFontSize(12);
    QVERIFY(qAbs(suffix.x - (title.x + surface.TextWidth(title.text))) < 0.01);
}

void TestPageTitle::calibrationReportIsACentredHeading()
{
    RecordingSurface surface;
    PrintJob job(LogType::CalibrationReport);
    PrintTitle(surface, job);
    QCOMPARE(surface.texts.size(), 1);
    const RecordingSurface::Text heading = surface.texts.at(0);
    QCOMPARE(heading.text, QStringLiteral("CALIBRATION REPORT"));
    QCOMPARE(heading.y, 1200.0);
    QVERIFY(qAbs(heading.x - (surface.ScaleWidth() - surface.TextWidth(heading.text)) / 2) < 0.01);
    QCOMPARE(surface.FontSize(), 12.0);
    QVERIFY(surface.FontBold());
}

QTEST_MAIN(TestPageTitle)
#include "tst_pagetitle.moc"
