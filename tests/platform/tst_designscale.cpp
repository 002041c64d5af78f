#include "platform/ControlPlace.h"
#include "platform/ScrollingClient.h"
#include "platform/twips.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <cmath>

// A window's design (places and sizes in twips) laid out at the window's design scale: what is
// placed before a new scale takes it, what is placed after is converted at it, and only the
// window's own controls follow it. At 96 dpi a twip is 1/15 of a pixel.
class TestDesignScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(twips::perPixelX(), 15.0); }
    void placesFollowTheScale_data();
    void placesFollowTheScale();
    void otherWindowsKeepTheirScale();
    void clientScrollsBelowItsLeastSize();
};

void TestDesignScale::placesFollowTheScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("the design") << 1.0;
    QTest::newRow("12 points") << 12.0 / 9.0;
    QTest::newRow("16 points") << 16.0 / 9.0;
    QTest::newRow("twice") << 2.0;
}

void TestDesignScale::placesFollowTheScale()
{
    QFETCH(double, scale);
    QWidget window;
    auto *frame = new QGroupBox(&window);
    auto *button = new QPushButton(frame);
    auto *unplaced = new QWidget(&window);
    place::Move(frame, 300, 450, 3000, 1500);
    place::Move(button, 120, 240, 1500, 375);
    unplaced->setGeometry(5, 6, 70, 80);

    place::SetDesignScale(&window, scale);
    QCOMPARE(place::DesignScale(button), scale);
    const auto pixels = [scale](double value) { return int(std::lround(value * scale / 15)); };
    // Placed before the scale: converted anew, within the pixel each conversion rounds.
    const QRect framed = frame->geometry();
    QVERIFY2(std::abs(framed.x() - pixels(300)) <= 1 && std::abs(framed.width() - pixels(3000)) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(framed.x()).arg(framed.width())));
    QVERIFY(std::abs(button->height() - pixels(375)) <= 1);
    // Read back in the design's twips.
    QVERIFY(std::abs(place::Width(frame) - 3000) <= 15 * scale);
    QVERIFY(std::abs(place::Top(button) - 240) <= 15 * scale);
    // What the program did not place is left where it is.
    QCOMPARE(unplaced->geometry(), QRect(5, 6, 70, 80));

    // Placed at the scale: exact.
    place::Move(button, 120, 240, 1500, 375);
    QCOMPARE(button->geometry(), QRect(pixels(120), pixels(240), pixels(1500), pixels(375)));
    QCOMPARE(place::ToPixelsX(button, 1500), pixels(1500));

    // Back to the design: the places it gave.
    place::SetDesignScale(&window, 1);
    QCOMPARE(button->geometry(), QRect(8, 16, 100, 25));
}

// A window of its own inside another (a dialog) keeps its own scale, and its controls theirs.
void TestDesignScale::otherWindowsKeepTheirScale()
{
    QWidget window;
    auto *control = new QPushButton(&window);
    place::Move(control, 0, 0, 1500, 300);
    auto *dialog = new QDialog(&window);
    auto *inDialog = new QPushButton(dialog);
    place::Move(inDialog, 0, 0, 1500, 300);

    place::SetDesignScale(&window, 2);
    QCOMPARE(control->size(), QSize(200, 40));
    QCOMPARE(inDialog->size(), QSize(100, 20));
    QCOMPARE(place::DesignScale(inDialog), 1.0);

    place::SetDesignScale(dialog, 1.5);
    QCOMPARE(inDialog->size(), QSize(150, 30));
    QCOMPARE(control->size(), QSize(200, 40));
}

// The client of a window holds its controls and scrolls where the window is smaller than its least
// size, so that every control can be brought into view.
void TestDesignScale::clientScrollsBelowItsLeastSize()
{
    QWidget window;
    QWidget *client = place::MakeScrollingClient(&window);
    auto *farButton = new QPushButton(QStringLiteral("Far"), client);
    place::SetDesignScale(&window, 2);
    client->setMinimumSize(place::ToPixelsX(client, 6000), place::ToPixelsY(client, 4500));
    place::Move(farButton, 5000, 4000, 900, 450);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *scroller = window.findChild<QScrollArea *>(QStringLiteral("clientScroller"));
    QVERIFY(scroller);
    QCOMPARE(client->size(), QSize(800, 600));
    scroller->ensureWidgetVisible(farButton, 0, 0);
    const QRect shown = QRect(farButton->mapTo(scroller->viewport(), QPoint()), farButton->size());
    QVERIFY2(scroller->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("%1,%2").arg(shown.x()).arg(shown.y())));
}

KV_TEST_MAIN(TestDesignScale)
#include "tst_designscale.moc"
