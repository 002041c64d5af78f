/*
 * Prints report titles onto a recording surface and checks the recorded texts, places and fonts. A
 * PrintJob goes through KindTitle to PrintTitle, which puts down title, kind and date in that
 * order or, for a calibration report, one centred heading. One test walks the kinds of report and
 * their wording; the other two measure the layout. Text language and default locale belong to the
 * whole program, so they are set before each test.
 */
#include "RecordingSurface.h"

#include "core/TextResources.h"
#include "print/PageTitle.h"
#include "print/PrintJob.h"
#include "print/PrintKinds.h"
#include "records/LogFields.h"
#include "records/LogType.h"
#include "records/clsAlarm.h"
#include "support/TestMain.h"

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

// QTest calls this before each table row too, so a Japanese row does not leave its language to the
// next one.
void TestPageTitle::init()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPageTitle::cleanupTestCase()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
}

// Every kind's report names it after the title, in English; the test goes through every kind
// and fails on one this table does not know.
void TestPageTitle::kindFollowsTheTitle_data()
{
    struct KnownKind
    {
        LogType type;
        const char *name;
        const char *suffix; // none: a heading of its own replaces the title line (its own test)
    };
    static constexpr KnownKind known[] = {
        {LogType::IntervalTrend, "interval trend", "  (Interval Trend)"},
        {LogType::AlarmTrend, "alarm trend without record", "  (Alarm Trend)"},
        {LogType::CalibrationHistory, "calibration history", "  (Calibration History)"},
        {LogType::LastCalibration, "last calibration", "  (Last Calibration)"},
        {LogType::AlarmEvents, "alarm events", "  (Alarm Event)"},
        {LogType::TroubleEvents, "trouble events", "  (Trouble Event)"},
        {LogType::PowerEvents, "power events", "  (Power Event)"},
        {LogType::SensorChangeHistory, "sensor history", "  (Sensor History)"},
        {LogType::BarHole, "bar hole", "  (Bar Hole)"},
        {LogType::BumpTest, "bump test", "  (Bump Test)"},
        {LogType::SnapLog, "snap log", "  (Snap Log)"},
        {LogType::LastBumpTest, "last bump test", "  (Last Bump Test)"},
        {LogType::LeakCheck, "leak check", "  (Leak Check Snap Log)"},
        {LogType::SettingChanges, "setting events", "  (Setting Event)"},
        {LogType::CalibrationReport, "calibration report", nullptr},
        {LogType::BenzeneSelect, "benzene select", "  (Benzene Select)"},
    };
    QTest::addColumn<LogType>("dataType");
    QTest::addColumn<int>("sampling"); // of the alarm record; -1 none
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("suffix");
    for (const LogType type : logtype::kAll) {
        const KnownKind *kind = logtype::FindRow(known, type);
        // An unknown kind gets a row with an empty suffix, which the test turns into a failure. A
        // known kind without a suffix gets no row.
        if (!kind)
            QTest::newRow(qPrintable(QStringLiteral("code %1").arg(logtype::Code(type))))
                << type << -1 << false << QString();
        else if (kind->suffix)
            QTest::newRow(kind->name) << type << -1 << false << QString::fromLatin1(kind->suffix);
    }
    QTest::newRow("alarm trend") << LogType::AlarmTrend << 0 << false << "  (Alarm Trend)";
    // The sampling value in the alarm record picks the wording: 0 stays an alarm trend, 2 turns it
    // into an interval trend.
    QTest::newRow("alarm trend sampled as an interval") << LogType::AlarmTrend << 2 << false << "  (Interval Trend)";
    QTest::newRow("snap log, Japanese") << LogType::SnapLog << -1 << true << QStringLiteral("  (スナップログ)");
    QTest::newRow("leak check, Japanese")
        << LogType::LeakCheck << -1 << true << QStringLiteral("  (リークチェック スナップログ)");
    QTest::newRow("benzene select, Japanese")
        << LogType::BenzeneSelect << -1 << true << QStringLiteral("  (ベンゼン選択)");
    // Japanese is on, yet the suffix stays English: the language reaches only some kinds, such as
    // the three above.
    QTest::newRow("fixed kinds stay English") << LogType::AlarmEvents << -1 << true << "  (Alarm Event)";
}

void TestPageTitle::kindFollowsTheTitle()
{
    QFETCH(LogType, dataType);
    QFETCH(int, sampling);
    QFETCH(bool, japanese);
    QFETCH(QString, suffix);
    QVERIFY2(!suffix.isEmpty(), "a kind this test does not know: add its title");
    modMain::setTextLanguage(japanese ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English);
    clsAlarm alarm;
    PrintJob job(dataType);
    // Without a sampling value the job is given no alarm record, a case the title has to bear;
    // otherwise it points to the local alarm, which outlives the calls.
    if (sampling >= 0) {
        alarm.setGasBaseInfo(LogBaseInfo::Sampling, sampling);
        job.AlarmData = &alarm;
    }
    RecordingSurface surface;
    PrintTitle(surface, printkinds::KindTitle(job));
    QCOMPARE(surface.texts.size(), 3);
    QCOMPARE(surface.texts.at(0).text, QStringLiteral("KV-Dorin Data Logger"));
    QCOMPARE(surface.texts.at(1).text, suffix);
    // ReportTitle must give in one string what the surface got as two texts, without the date.
    QCOMPARE(ReportTitle(printkinds::KindTitle(job)), QStringLiteral("KV-Dorin Data Logger") + suffix);
}

void TestPageTitle::titleLineAndDateStandAtTheirPlaces()
{
    RecordingSurface surface;
    PrintJob job(LogType::AlarmEvents);
    surface.setFontBold(false);
    // Starts from a colour other than black, so the check for black shows that PrintTitle sets it
    // itself.
    surface.setForeColor(0xFF);
    PrintTitle(surface, printkinds::KindTitle(job));
    // Left for the body: black 9-point text, not bold, from the start of the next line.
    QCOMPARE(surface.ForeColor(), 0u);
    QCOMPARE(surface.FontSize(), 9.0);
    QVERIFY(!surface.FontBold());
    QCOMPARE(surface.CurrentX(), 0.0);
    const double bodyTop = surface.CurrentY();

    const RecordingSurface::Text title = surface.texts.at(0);
    const RecordingSurface::Text suffix = surface.texts.at(1);
    const RecordingSurface::Text date = surface.texts.at(2);
    // 2 percent of the width plus 10 twips: a surface 10000 wide would put the title at 210.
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
    // TextWidth and TextHeight measure in the current font, so it must first match the text in
    // question: 9 points bold for the date here, then 12 points bold for the title.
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
    PrintTitle(surface, printkinds::KindTitle(job));
    // One text only: neither the program's title nor the date is printed here.
    QCOMPARE(surface.texts.size(), 1);
    const RecordingSurface::Text heading = surface.texts.at(0);
    QCOMPARE(heading.text, QStringLiteral("CALIBRATION REPORT"));
    QCOMPARE(heading.y, 1200.0);
    // Half of what the text leaves free goes to its left: a text 2000 wide on a surface of 10000
    // starts at 4000. It is measured in the font PrintTitle left behind, the 12-point bold checked
    // below.
    QVERIFY(qAbs(heading.x - (surface.ScaleWidth() - surface.TextWidth(heading.text)) / 2) < 0.01);
    QCOMPARE(surface.FontSize(), 12.0);
    QVERIFY(surface.FontBold());
}

KV_TEST_MAIN(TestPageTitle)
#include "tst_pagetitle.moc"
