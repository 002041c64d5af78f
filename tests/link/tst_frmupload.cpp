/*
 * Checks the progress window frmUpload against a uclKvif on which no port is opened. The window
 * takes its texts from Globals::OperationState when it is constructed, while a constructor
 * argument decides whether the Cancel button is offered. Pressing that button, or Escape in its
 * place, sets the link's cancel flag, changes the label and adds a line to SerialLog.log in the
 * start folder. Before each test init removes that log and sets the operation to none; tests that
 * need another operation set it before they make the window.
 */
#include "core/Globals.h"
#include "link/frmUpload.h"
#include "link/uclKvif.h"
#include "platform/twips.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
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
    void controlsStackInsideTheWindow();
    void cancelButtonCancelsOnce();
    void escapePressesTheCancelButton();
    void escapeWithoutButtonDoesNothing();
    void stateIsTakenAtLoad();

private:
    int userCancelLines() const;

    // Filled by init and emptied by cleanup, so a fresh object exists for each test and for each
    // data row.
    std::optional<SavedProgramState> m_saved;
    // One folder serves the whole test object, which is why init has to delete the log between
    // tests.
    QTemporaryDir m_startFolder;
};

void tst_frmUpload::init()
{
    // Comes before the assignments to Globals, so the saved state is the one from before the test.
    m_saved.emplace();
    QVERIFY(m_startFolder.isValid());
    Globals::StartFolder = m_startFolder.path();
    // A log left by an earlier test would add to what userCancelLines counts.
    QFile::remove(m_startFolder.filePath(QStringLiteral("SerialLog.log")));
    Globals::OperationState = Operation::None;
}

void tst_frmUpload::cleanup()
{
    m_saved.reset();
}

// Counts the occurrences of the cancel text. A log that does not exist counts as 0, since a test
// without a cancel need not have created one.
int tst_frmUpload::userCancelLines() const
{
    QFile log(m_startFolder.filePath(QStringLiteral("SerialLog.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromUtf8(log.readAll()).count(QStringLiteral("= User Cancel ="));
}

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
    // State 7 has no text of its own and shows the same one as the idle state.
    QTest::newRow("7") << 7 << "Now Downloading";
    QTest::newRow("8 print or save") << 8 << "Now Writing";
}

void tst_frmUpload::textsFollowOperationState()
{
    QFETCH(int, state);
    QFETCH(QString, text);

    // The state is set first because the window reads it only while it is being constructed.
    Globals::OperationState = Operation(state);
    uclKvif link;
    frmUpload window(link, frmUpload::Cancel::NotOffered);
    window.show();

    QCOMPARE(window.windowTitle(), text);
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblUpload"));
    // The controls are found by their object names, so renaming one of them breaks this lookup and
    // not the build.
    QVERIFY(label && window.findChild<QPushButton *>(QStringLiteral("cmdUpload"))
            && window.findChild<QLabel *>(QStringLiteral("amnUpload")));
    QCOMPARE(label->text(), text);
    QVERIFY(!window.Canceled());
    QVERIFY(!window.isModal());
}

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
    uclKvif link;
    frmUpload window(link, offered ? frmUpload::Cancel::Offered : frmUpload::Cancel::NotOffered);
    window.show();

    const QPushButton *button = window.cmdUpload();
    // isVisible is true only when the parent window is shown as well, hence the call of show
    // before it.
    QCOMPARE(button->isVisible(), offered);
    QVERIFY(button->isEnabled());
    if (offered)
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
}

void tst_frmUpload::windowWithoutButtonIsLower()
{
    uclKvif link;
    frmUpload withButton(link, frmUpload::Cancel::Offered);
    frmUpload withoutButton(link, frmUpload::Cancel::NotOffered);

    QCOMPARE(withButton.width(), withoutButton.width());
    const int difference = withButton.height() - withoutButton.height();
    // The window without the button is lower by 0.6 * 612 = 367.2 twips, about 24.5 pixels at 96
    // dots per inch. One pixel of difference is allowed for rounding.
    QVERIFY2(qAbs(difference - twips::toPixelsY(0.6 * 612)) <= 1, qPrintable(QString::number(difference)));
    // Fixed border.
    QCOMPARE(withButton.minimumSize(), withButton.maximumSize());
}

void tst_frmUpload::controlsStackInsideTheWindow()
{
    Globals::OperationState = Operation::CompleteDownload;
    uclKvif link;
    frmUpload window(link, frmUpload::Cancel::Offered);
    window.show();
    const QRect picture = window.findChild<QLabel *>(QStringLiteral("amnUpload"))->geometry();
    const QRect label = window.lblUpload()->geometry();
    const QRect button = window.cmdUpload()->geometry();

    // QRect::bottom is the last row inside the rectangle (top 0 and height 10 give 9), so controls
    // that touch without overlapping pass too.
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
    uclKvif link;
    frmUpload window(link, frmUpload::Cancel::Offered);
    window.show();

    QTest::mouseClick(window.cmdUpload(), Qt::LeftButton);
    QVERIFY(link.Cancel());
    QVERIFY(window.Canceled());
    QCOMPARE(window.lblUpload()->text(), QStringLiteral("Now Cancel Processing"));
    QVERIFY(!window.cmdUpload()->isEnabled());
    QCOMPARE(userCancelLines(), 1);

    // The button was disabled by the first click, so the second one has no effect and the log
    // keeps its single line.
    QTest::mouseClick(window.cmdUpload(), Qt::LeftButton);
    QCOMPARE(userCancelLines(), 1);
    QVERIFY(window.isVisible());
}

void tst_frmUpload::escapePressesTheCancelButton()
{
    Globals::OperationState = Operation::Automatic;
    uclKvif link;
    frmUpload window(link, frmUpload::Cancel::Offered);
    window.show();

    // The key goes to the window, not to the button, and must have the same effect as a click
    // without closing the window.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(link.Cancel());
    QVERIFY(window.Canceled());
    QVERIFY(window.isVisible());
    // The button is disabled by now, so a second Escape is neither logged nor allowed to close the
    // window.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(userCancelLines(), 1);
    QVERIFY(window.isVisible());
}

void tst_frmUpload::escapeWithoutButtonDoesNothing()
{
    Globals::OperationState = Operation::SpanCalibration;
    uclKvif link;
    frmUpload window(link, frmUpload::Cancel::NotOffered);
    window.show();

    QTest::keyClick(&window, Qt::Key_Escape);
    // Without an offered button Escape must not reach the link, otherwise an operation that cannot
    // be stopped would be cancelled.
    QVERIFY(!link.Cancel());
    QVERIFY(!window.Canceled());
    QVERIFY(window.isVisible());
    QCOMPARE(userCancelLines(), 0);
}

void tst_frmUpload::stateIsTakenAtLoad()
{
    Globals::OperationState = Operation::Saving;
    uclKvif link;
    frmUpload window(link, frmUpload::Cancel::NotOffered);
    // Changed after the construction but before show: the title must keep the text of the saving
    // state.
    Globals::OperationState = Operation::Download;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Now Writing"));
    QVERIFY(!window.cmdUpload()->isVisible());
}

KV_TEST_MAIN(tst_frmUpload)
#include "tst_frmupload.moc"
