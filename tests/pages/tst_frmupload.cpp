/*
 * Checks the window shown while an operation runs: its texts, its Cancel button, its fixed size
 * and its answer to a click or Escape. The window takes its text from Globals::OperationState when
 * it is constructed, so the state has to be set before that, by init or by the test. Whether
 * Cancel is offered is a separate constructor argument. A click and Escape lead to the same
 * result: the canceled flag is set, cancelPressed is emitted once and the window stays open.
 */
#include "core/Globals.h"
#include "pages/frmUpload.h"
#include "platform/twips.h"
#include "support/FixedBorder.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

class tst_frmUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsFollowOperationState_data();
    void textsFollowOperationState();
    void cancelButtonAsTheOperationOffersIt_data();
    void cancelButtonAsTheOperationOffersIt();
    void windowWithoutButtonIsLower();
    void borderIsFixedAsItFirstShows_data();
    void borderIsFixedAsItFirstShows();
    void controlsStackInsideTheWindow();
    void cancelButtonCancelsOnce();
    void escapePressesTheCancelButton();
    void escapeWithoutButtonDoesNothing();
    void stateIsTakenAtLoad();

private:
    // Held from init to cleanup of each test, around all its changes to the global operation
    // state.
    std::optional<SavedProgramState> m_saved;
};

void tst_frmUpload::init()
{
    // Comes before the first write to Globals::OperationState.
    m_saved.emplace();
    Globals::OperationState = Operation::None;
}

void tst_frmUpload::cleanup()
{
    m_saved.reset();
}

// Several states share a text: 1 and 2 give Now Uploading, while 0, 5, 6 and 7 give Now
// Downloading. The state can therefore not be told back from the title.
void tst_frmUpload::textsFollowOperationState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");

    QTest::newRow("0 idle") << 0 << "Now Downloading";
    QTest::newRow("1 log-data download") << 1 << "Now Uploading";
    QTest::newRow("2") << 2 << "Now Uploading";
    QTest::newRow("3 zero calibration") << 3 << "Adjusting Zero";
    QTest::newRow("4 span calibration") << 4 << "Adjusting Span Settings.";
    QTest::newRow("5 all download") << 5 << "Now Downloading";
    QTest::newRow("6 automatic sequence") << 6 << "Now Downloading";
    QTest::newRow("7") << 7 << "Now Downloading";
    QTest::newRow("8 print or save") << 8 << "Now Writing";
}

void tst_frmUpload::textsFollowOperationState()
{
    QFETCH(int, state);
    QFETCH(QString, text);

    Globals::OperationState = Operation(state);
    frmUpload window(frmUpload::Cancel::NotOffered);
    window.show();

    QCOMPARE(window.windowTitle(), text);
    // The controls are looked up by object name, so renaming one fails here. QVERIFY leaves the
    // test on a null label before the line below dereferences it.
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblUpload"));
    QVERIFY(label && window.findChild<QPushButton *>(QStringLiteral("cmdUpload"))
            && window.findChild<QLabel *>(QStringLiteral("amnUpload")));
    QCOMPARE(label->text(), text);
    QVERIFY(!window.Canceled());
    QVERIFY(!window.isModal());
}

// State 0 appears once with Cancel and once without, which shows that the state has no say in it.
void tst_frmUpload::cancelButtonAsTheOperationOffersIt_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("offered");

    // Whatever operation runs: the one that makes the window says whether it can be stopped.
    QTest::newRow("offered while idle, as by a clear") << 0 << true;
    QTest::newRow("offered in an all download") << 5 << true;
    QTest::newRow("not offered in a log-data download") << 1 << false;
    QTest::newRow("not offered while idle, as by a deletion") << 0 << false;
    QTest::newRow("not offered in a save") << 8 << false;
}

void tst_frmUpload::cancelButtonAsTheOperationOffersIt()
{
    QFETCH(int, state);
    QFETCH(bool, offered);

    Globals::OperationState = Operation(state);
    frmUpload window(offered ? frmUpload::Cancel::Offered : frmUpload::Cancel::NotOffered);
    window.show();

    // The button exists even when it is not offered; it is then hidden but still enabled.
    const QPushButton *button = window.cmdUpload();
    QCOMPARE(button->isVisible(), offered);
    QVERIFY(button->isEnabled());
    if (offered)
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
}

void tst_frmUpload::windowWithoutButtonIsLower()
{
    // Neither window is shown: the size must be settled by the constructor alone.
    frmUpload withButton(frmUpload::Cancel::Offered);
    frmUpload withoutButton(frmUpload::Cancel::NotOffered);

    QCOMPARE(withButton.width(), withoutButton.width());
    const int difference = withButton.height() - withoutButton.height();
    // 0.6 * 612 is 367.2 twips, about 24 pixels at 96 dpi, where a pixel is 15 twips. One pixel of
    // difference is allowed for rounding.
    QVERIFY2(qAbs(difference - twips::toPixelsY(0.6 * 612)) <= 1, qPrintable(QString::number(difference)));
    // Fixed border.
    QCOMPARE(withButton.minimumSize(), withButton.maximumSize());
}

void tst_frmUpload::borderIsFixedAsItFirstShows_data()
{
    QTest::addColumn<bool>("offered");
    QTest::newRow("with its Cancel") << true;
    QTest::newRow("without") << false;
}

// The window's border is fixed, with or without its Cancel, by the time the window system first
// maps it: a window manager reads its least and largest size there.
void tst_frmUpload::borderIsFixedAsItFirstShows()
{
    QFETCH(bool, offered);
    Globals::OperationState = Operation::CompleteDownload;
    frmUpload window(offered ? frmUpload::Cancel::Offered : frmUpload::Cancel::NotOffered);
    // Has to exist before show(), or it would miss the first mapping.
    const BorderAtFirstShow atFirstShow(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An empty string means the border was fixed. This line covers the moment of the first show,
    // the next one the exposed window.
    QCOMPARE(atFirstShow.notFixed(), QString());
    QCOMPARE(borderNotFixed(window), QString());
}

void tst_frmUpload::controlsStackInsideTheWindow()
{
    Globals::OperationState = Operation::CompleteDownload;
    frmUpload window(frmUpload::Cancel::Offered);
    window.show();
    const QRect picture = window.findChild<QLabel *>(QStringLiteral("amnUpload"))->geometry();
    const QRect label = window.lblUpload()->geometry();
    const QRect button = window.cmdUpload()->geometry();

    // QRect::bottom() is the last row inside the rectangle, so controls that touch without
    // overlapping pass: a picture in rows 0 to 9 allows a label from row 10.
    QVERIFY(picture.bottom() < label.top());
    QVERIFY(label.bottom() < button.top());
    QVERIFY(button.height() > 0);
    QVERIFY(window.rect().contains(button));
    QCOMPARE(label.width(), picture.width());
    QCOMPARE(button.width(), label.width());
}

void tst_frmUpload::cancelButtonCancelsOnce()
{
    Globals::OperationState = Operation::Download;
    frmUpload window(frmUpload::Cancel::Offered);
    // Connected before the click, since a spy counts only the signals emitted after it is made.
    const QSignalSpy pressed(&window, &frmUpload::cancelPressed);
    window.show();

    QTest::mouseClick(window.cmdUpload(), Qt::LeftButton);
    QVERIFY(window.Canceled());
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(window.lblUpload()->text(), QStringLiteral("Now Cancel Processing"));
    QVERIFY(!window.cmdUpload()->isEnabled());

    // The button is disabled by now, so a second click must not emit again. Canceling does not
    // close the window either.
    QTest::mouseClick(window.cmdUpload(), Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QVERIFY(window.isVisible());
}

void tst_frmUpload::escapePressesTheCancelButton()
{
    Globals::OperationState = Operation::Automatic;
    frmUpload window(frmUpload::Cancel::Offered);
    const QSignalSpy pressed(&window, &frmUpload::cancelPressed);
    window.show();

    // Sent to the window and not to the button: the window itself must turn Escape into a cancel
    // instead of closing.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.Canceled());
    QCOMPARE(pressed.count(), 1);
    QVERIFY(window.isVisible());
    // The first press disabled the button, and Escape must respect that as a click does.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(pressed.count(), 1);
    QVERIFY(window.isVisible());
}

void tst_frmUpload::escapeWithoutButtonDoesNothing()
{
    Globals::OperationState = Operation::SpanCalibration;
    frmUpload window(frmUpload::Cancel::NotOffered);
    const QSignalSpy pressed(&window, &frmUpload::cancelPressed);
    window.show();

    // With no Cancel offered, Escape must neither set the flag nor close the window over a running
    // operation.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.Canceled());
    QCOMPARE(pressed.count(), 0);
    QVERIFY(window.isVisible());
}

void tst_frmUpload::stateIsTakenAtLoad()
{
    Globals::OperationState = Operation::Saving;
    frmUpload window(frmUpload::Cancel::NotOffered);
    // Changed between construction and show(); the title must still be the one for Saving, so an
    // open window does not follow later changes of state.
    Globals::OperationState = Operation::Download;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Now Writing"));
    QVERIFY(!window.cmdUpload()->isVisible());
}

KV_TEST_MAIN(tst_frmUpload)
#include "tst_frmupload.moc"
