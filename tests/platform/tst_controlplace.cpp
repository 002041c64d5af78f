#include "platform/ControlPlace.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

// A window's outer size (its frame included) as given, whether it was given before the window
// showed and got its frame or after. The offscreen platform frames a window when it shows.
class TestControlPlace : public QObject
{
    Q_OBJECT

private slots:
    void outerSizeOnceTheFrameIsKnown_data();
    void outerSizeOnceTheFrameIsKnown();
    void sizeGivenBeforeTheFrameStands();
    void leastSizeLargerThanTheScreen_data();
    void leastSizeLargerThanTheScreen();
};

void TestControlPlace::outerSizeOnceTheFrameIsKnown_data()
{
    QTest::addColumn<bool>("givenBeforeShown");
    QTest::addColumn<bool>("frameless");
    QTest::newRow("given before the window shows") << true << false;
    QTest::newRow("given while it shows") << false << false;
    QTest::newRow("frameless window") << true << true;
}

void TestControlPlace::outerSizeOnceTheFrameIsKnown()
{
    QFETCH(bool, givenBeforeShown);
    QFETCH(bool, frameless);
    const QSize outer(500, 400);
    QWidget window(nullptr, frameless ? Qt::FramelessWindowHint : Qt::WindowFlags());
    if (givenBeforeShown)
        place::SetOuterSizeWithinScreen(&window, outer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!givenBeforeShown)
        place::SetOuterSizeWithinScreen(&window, outer);
    QCoreApplication::processEvents();
    QCOMPARE(window.frameGeometry().size(), outer);
    QCOMPARE(window.size() == outer, frameless);

    // Given once: a later size of the window is its own.
    window.resize(300, 200);
    window.move(20, 30);
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), QSize(300, 200));
}

// A size the program gives the window after its outer size, before the frame is known (a test's
// window size, a size restored later in the start), is not overwritten when the frame comes.
void TestControlPlace::sizeGivenBeforeTheFrameStands()
{
    QWidget window;
    place::SetOuterSizeWithinScreen(&window, QSize(500, 400));
    window.resize(640, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), QSize(640, 300));
}

void TestControlPlace::leastSizeLargerThanTheScreen_data()
{
    QTest::addColumn<bool>("givenBeforeShown"); // the frame is unknown when the least size is first given
    QTest::newRow("given before the window shows") << true;
    QTest::newRow("given while it shows") << false;
}

// A least size larger than the screen (a large display font on a small screen) leaves the window,
// frame and all, inside the part of the screen that windows may take, once the least size is given
// again with the frame known, as the windows do when they move or are resized.
void TestControlPlace::leastSizeLargerThanTheScreen()
{
    QFETCH(bool, givenBeforeShown);
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    const QSize least = area.size() + QSize(300, 200);
    if (givenBeforeShown)
        place::SetLeastSizeWithinScreen(&window, least);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    place::SetLeastSizeWithinScreen(&window, least);
    QCoreApplication::processEvents();

    const QSize frame = window.frameGeometry().size() - window.size();
    QVERIFY(!frame.isNull());
    QCOMPARE(window.minimumSize(), area.size() - frame);
    QVERIFY2(area.contains(window.frameGeometry()), qPrintable(QDebug::toString(window.frameGeometry())));
}

QTEST_MAIN(TestControlPlace)
#include "tst_controlplace.moc"
