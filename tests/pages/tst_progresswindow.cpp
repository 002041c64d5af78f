/*
 * Exercises ProgressWindow, the object that loads, changes and unloads a frmUpload, through its
 * public calls and the widgets it exposes. The tests tell two lifetimes apart: the ProgressWindow
 * keeps the cancel flag and sends cancelPressed, while the window comes and goes with Show,
 * ShowBlocking and Unload. Some tests set Globals::OperationState before Show, because the first
 * text follows it. Program state is held in m_saved around each test, so these changes stay inside
 * one test. Labels, buttons and modality are then read back from the live widgets.
 */
#include "core/Globals.h"
#include "core/TextResources.h"
#include "pages/ProgressWindow.h"
#include "pages/frmUpload.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"
#include "support/WindowAppearances.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

class tst_ProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { modMain::setTextLanguage(modMain::TextLanguage::English); }
    // Qt Test runs init and cleanup around each data row too, so the rows of a data-driven test do
    // not share a saved state.
    void init() { m_saved.emplace(); }
    void cleanup() { m_saved.reset(); }
    void cancelOutlivesTheWindowUntilItIsLoadedAgain();
    void shownAgainKeepsItsLook();
    void cancelButtonOnRequest();
    void windowStaysUpAsItsCancelButtonComesAndGoes_data();
    void windowStaysUpAsItsCancelButtonComesAndGoes();
    void blockingWindowKeepsOtherWindowsAway();
    void labelWithoutWindowIsIgnored();
    void burstOfLabelsShowsItsLatest();

private:
    // The size of a window loaded with or without its cancel button.
    static QSize loadedSize(bool cancelButton);

    // Optional, so that the object lives from init to cleanup instead of as long as the test
    // class.
    std::optional<SavedProgramState> m_saved;
};

void tst_ProgressWindow::cancelOutlivesTheWindowUntilItIsLoadedAgain()
{
    ProgressWindow progress(nullptr);
    // The spy watches the ProgressWindow and not the loaded window, so one count runs on across
    // Unload and the second Show.
    const QSignalSpy pressed(&progress, &ProgressWindow::cancelPressed);
    Globals::OperationState = Operation::CompleteDownload;
    progress.Show(ProgressWindow::Cancel::Offered, QStringLiteral("Download"));
    QVERIFY(progress.IsLoaded());
    QCOMPARE(progress.window()->windowTitle(), QStringLiteral("Download"));
    QVERIFY(!progress.Canceled());
    progress.window()->cmdUpload()->click();
    QVERIFY(progress.Canceled());
    QCOMPARE(pressed.count(), 1);

    // Code that asks Canceled() after the window is gone must still get the answer, so unloading
    // keeps the flag and only the next load clears it.
    progress.Unload();
    QVERIFY(!progress.IsLoaded());
    QVERIFY(progress.Canceled());
    // The window loaded anew offers its Cancel again, and tells its press.
    progress.Show(ProgressWindow::Cancel::Offered);
    QVERIFY(!progress.Canceled());
    // The key goes to the window and not to the button, so Escape must count as a press of Cancel:
    // the flag is set and the count goes from 1 to 2.
    QTest::keyClick(progress.window(), Qt::Key_Escape);
    QVERIFY(progress.Canceled());
    QCOMPARE(pressed.count(), 2);
}

void tst_ProgressWindow::shownAgainKeepsItsLook()
{
    ProgressWindow progress(nullptr);
    Globals::OperationState = Operation::Automatic;
    progress.Show(ProgressWindow::Cancel::Offered);
    // Show was given no text here, so the label comes from the operation state: Automatic gives
    // text 6004.
    QCOMPARE(progress.window()->lblUpload()->text(), modMain::LoadText(6004));
    // A later step in another state, offering no cancel, does not change the loaded window.
    Globals::OperationState = Operation::None;
    progress.Show(ProgressWindow::Cancel::NotOffered, QStringLiteral("Download"));
    // isVisibleTo(window) tells whether the button itself is hidden, apart from whether the window
    // is on the screen.
    QVERIFY(progress.window()->cmdUpload()->isVisibleTo(progress.window()));
    QCOMPARE(progress.window()->lblUpload()->text(), modMain::LoadText(6004));
}

void tst_ProgressWindow::cancelButtonOnRequest()
{
    ProgressWindow progress(nullptr);
    progress.Show(ProgressWindow::Cancel::NotOffered, QStringLiteral("Clear"));
    QVERIFY(!progress.window()->cmdUpload()->isVisibleTo(progress.window()));
    progress.showCancelButton();
    // isVisible, unlike isVisibleTo, also needs the window itself to be up, so this checks that
    // the button is really on show after the request.
    QVERIFY(progress.window()->cmdUpload()->isVisible());
    QCOMPARE(progress.window()->cmdUpload()->text(), modMain::LoadText(6005));
    progress.setLabel(QStringLiteral("One more time !"));
    QCOMPARE(progress.window()->lblUpload()->text(), QStringLiteral("One more time !"));
}

void tst_ProgressWindow::windowStaysUpAsItsCancelButtonComesAndGoes_data()
{
    // Read by the "show" step alone; the row with only "blocking" gives it a value that has no
    // effect.
    QTest::addColumn<bool>("offered");      // whether "show" loads the window with its cancel button
    QTest::addColumn<QStringList>("steps"); // "show", "cancel" (showCancelButton), "no cancel", "blocking"
    QTest::addColumn<bool>("cancelButton"); // whether the window shows it in the end
    QTest::newRow("given the button after it was shown, as a clear starts")
        << false << QStringList{"show", "cancel"} << true;
    QTest::newRow("the button taken away again, as the instrument accepts the clear")
        << false << QStringList{"show", "cancel", "no cancel"} << false;
    QTest::newRow("the button it loaded with taken away") << true << QStringList{"show", "no cancel"} << false;
    // The button is expected although offered is false, because ShowBlocking takes no choice of
    // cancel and comes with the button.
    QTest::newRow("loaded blocking, as an import shows it") << false << QStringList{"blocking"} << true;
}

// The window is put up once and stays up while the operation changes it: only its size and its
// button follow, at once.
void tst_ProgressWindow::windowStaysUpAsItsCancelButtonComesAndGoes()
{
    QFETCH(bool, offered);
    QFETCH(QStringList, steps);
    QFETCH(bool, cancelButton);
    QWidget owner;
    owner.show();
    ProgressWindow progress(&owner);
    // Set up after the owner is shown and before the first step, so that the first appearance of
    // frmUpload is recorded.
    const WindowAppearances appearances(QStringLiteral("frmUpload"));
    for (const QString &step : steps) {
        if (step == QLatin1String("show"))
            progress.Show(offered ? ProgressWindow::Cancel::Offered : ProgressWindow::Cancel::NotOffered,
                          QStringLiteral("Clear"));
        else if (step == QLatin1String("cancel"))
            progress.showCancelButton();
        else if (step == QLatin1String("no cancel"))
            progress.hideCancelButton();
        else
            progress.ShowBlocking(QStringLiteral("Import"));
    }

    // One entry, however many steps ran: a window hidden and shown again to change its button
    // would not leave this list as it is.
    QCOMPARE(appearances.seen(), QStringList{QStringLiteral("shown")});
    const frmUpload *window = progress.window();
    QVERIFY(window->isVisible());
    // The size must depend on the final button state and not on the way there: "show", "cancel",
    // "no cancel" ends at the size of a window loaded without the button.
    QCOMPARE(window->size(), loadedSize(cancelButton));
    const QPushButton *cancel = window->cmdUpload();
    QCOMPARE(cancel->isVisible(), cancelButton);
    if (cancelButton) {
        QVERIFY2(window->rect().contains(cancel->geometry()), "the button lies within the window");
        // QRect::bottom() is the last row inside, top + height - 1: a label at 10 with height 20
        // gives 29, and a button top from 29 on passes.
        QVERIFY(cancel->geometry().top() >= window->lblUpload()->geometry().bottom());
        QVERIFY(cancel->height() > 0);
    }
}

// Measures a separate window that is constructed but not shown, so the constructor alone must
// settle the size for either button state.
QSize tst_ProgressWindow::loadedSize(bool cancelButton)
{
    const frmUpload loaded(cancelButton ? frmUpload::Cancel::Offered : frmUpload::Cancel::NotOffered);
    return loaded.size();
}

// As an import shows it while it lets the message loop run: over every other window, whatever the
// operation, with its cancel button.
void tst_ProgressWindow::blockingWindowKeepsOtherWindowsAway()
{
    QWidget other;
    other.show();
    ProgressWindow progress(&other);
    Globals::OperationState = Operation::None;
    progress.Show(ProgressWindow::Cancel::NotOffered, QStringLiteral("Download"));
    QVERIFY(!progress.IsBlocking());
    // Unlike a second Show, ShowBlocking does change a window that is already loaded: it gets the
    // new title, the button and modality.
    progress.ShowBlocking(QStringLiteral("Import"));
    QVERIFY(progress.IsBlocking());
    QCOMPARE(progress.window()->windowTitle(), QStringLiteral("Import"));
    QCOMPARE(QApplication::activeModalWidget(), progress.window());
    QVERIFY(progress.window()->cmdUpload()->isVisible());
    const QSignalSpy pressed(&progress, &ProgressWindow::cancelPressed);
    progress.window()->cmdUpload()->click();
    QVERIFY(progress.Canceled());
    QCOMPARE(pressed.count(), 1);
    progress.Unload();
    QVERIFY(!progress.IsBlocking());
    // Unload must also end the modality, or the other windows would stay without input.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Calls made while nothing is loaded must neither load a window nor set the cancel flag.
void tst_ProgressWindow::labelWithoutWindowIsIgnored()
{
    ProgressWindow progress(nullptr);
    progress.setLabel(QStringLiteral("text"));
    progress.showCancelButton();
    QVERIFY(!progress.IsLoaded());
    QVERIFY(!progress.Canceled());
}

// setProgressLabel draws the first text at once and holds back those that follow closely, keeping
// the latest: of 0000, 0001 and 0002 the label shows 0000, then 0002. setLabel is not held back.
void tst_ProgressWindow::burstOfLabelsShowsItsLatest()
{
    ProgressWindow progress(nullptr);
    progress.Show(ProgressWindow::Cancel::NotOffered, QStringLiteral("Download"));
    QLabel *label = progress.window()->lblUpload();
    progress.setProgressLabel(QStringLiteral("Get FLASH Image 0000"));
    QCOMPARE(label->text(), QStringLiteral("Get FLASH Image 0000"));
    progress.setProgressLabel(QStringLiteral("Get FLASH Image 0001"));
    progress.setProgressLabel(QStringLiteral("Get FLASH Image 0002"));
    QCOMPARE(label->text(), QStringLiteral("Get FLASH Image 0000"));
    // The retrying compare runs the event loop, which the held-back text needs to reach the label.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Get FLASH Image 0002"), 1000);

    // A message amid a burst is drawn at once and not overwritten by the burst's pending text.
    progress.setProgressLabel(QStringLiteral("Get FLASH Image 0003"));
    progress.setLabel(QStringLiteral("One more time !"));
    QCOMPARE(label->text(), QStringLiteral("One more time !"));
    // Two intervals leave time for a pending 0003 to be drawn, so the next compare fails if
    // setLabel did not drop it.
    QTest::qWait(2 * ProgressWindow::LabelIntervalMs);
    QCOMPARE(label->text(), QStringLiteral("One more time !"));

    // A window loaded anew shows its first text at once.
    progress.Unload();
    progress.Show(ProgressWindow::Cancel::NotOffered);
    progress.setProgressLabel(QStringLiteral("Initialize Local Image"));
    QCOMPARE(progress.window()->lblUpload()->text(), QStringLiteral("Initialize Local Image"));
}

// Q_OBJECT is used in a .cpp file, so the moc output has to be included below the class.
KV_TEST_MAIN(tst_ProgressWindow)
#include "tst_progresswindow.moc"
