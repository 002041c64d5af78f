// A window given an outer size and centred within the part of the screen that windows may take,
// whether its borders are known then or only once it is shown.

#include "platform/ScreenRule.h"
#include "support/TestMain.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

class TestWindowPlace : public QObject
{
    Q_OBJECT

private slots:
    void centredWithinScreen_data();
    void centredWithinScreen();
};

void TestWindowPlace::centredWithinScreen_data()
{
    QTest::addColumn<bool>("shownFirst"); // the borders are known when the size is given
    QTest::addColumn<QSize>("grow");      // the outer size asked for, less the available area's
    QTest::newRow("hidden, smaller than the screen") << false << QSize(-200, -150);
    QTest::newRow("hidden, larger than the screen") << false << QSize(100, 80);
    QTest::newRow("hidden, wider only") << false << QSize(60, -300);
    QTest::newRow("shown, smaller than the screen") << true << QSize(-200, -150);
    QTest::newRow("shown, larger than the screen") << true << QSize(100, 80);
}

void TestWindowPlace::centredWithinScreen()
{
    QFETCH(bool, shownFirst);
    QFETCH(QSize, grow);
    QWidget window;
    if (shownFirst)
        window.show();
    const QRect area = window.screen()->availableGeometry();
    const QSize outer = area.size() + grow;
    place::CentreWithinScreen(&window, outer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect frame = window.frameGeometry();
    QCOMPARE(frame.size(), outer.boundedTo(area.size()));
    QVERIFY2(
        area.contains(frame),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
}

KV_TEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
