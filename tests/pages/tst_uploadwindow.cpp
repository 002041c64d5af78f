/*
 * Drives the upload window and a link object through the calls an operation makes: show, change
 * the label or the cancel button, cancel, unload. The tests look at the loaded window's own
 * widgets, so most of them must call Show or ShowBlocking before they ask for window(). The look
 * of a window follows Globals::OperationState at the moment it loads, so a test that depends on
 * the look sets that state first. The object made in init() and dropped in cleanup() brackets
 * these writes to global state.
 */
#include "core/Globals.h"
#include "core/TextResources.h"
#include "link/frmUpload.h"
#include "link/uclKvif.h"
#include "pages/UploadWindow.h"
#include "support/SavedProgramState.h"
#include "support/WindowAppearances.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

class tst_UploadWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixed once for the whole run, so that the texts 6004 and 6005 the tests look up through
        // LoadText are of one language.
        modMain::setTextLanguage(modMain::TextLanguage::English);
        // The cancel button writes to the communication log.
        Globals::StartFolder = m_start.path();
    }
    // One object lives for one test function or data row. Qt Test calls cleanup() after a failed
    // test as well, so a failure does not carry the object into the next test.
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

    std::optional<SavedProgramState> m_saved;
    // Deletes its folder when the test object is destroyed, after the last test, so the log has a
    // place to go during all of them.
    QTemporaryDir m_start;
};

// The cancel flag belongs to the UploadWindow object and not to the window it loads: code that
// asks after Unload still learns that the user canceled.
void tst_UploadWindow::cancelOutlivesTheWindowUntilItIsLoadedAgain()
{
    uclKvif link;
    UploadWindow upload(link, nullptr);
    Globals::OperationState = Operation::CompleteDownload;
    upload.Show(QStringLiteral("Download"));
    QVERIFY(upload.IsLoaded());
    QCOMPARE(upload.window()->windowTitle(), QStringLiteral("Download"));
    QVERIFY(!upload.Canceled());
    // click() runs the button's handler before it returns, so the flag can be read on the next
    // line without an event loop.
    upload.window()->cmdUpload()->click();
    QVERIFY(upload.Canceled());
    // The link given to the constructor reports the cancel too.
    QVERIFY(link.Cancel());

    upload.Unload();
    QVERIFY(!upload.IsLoaded());
    QVERIFY(upload.Canceled());
    // This Show loads a new window, and that is what clears the flag; Unload above left it set.
    upload.Show();
    QVERIFY(!upload.Canceled());
}

// Show on a window that is already loaded must not lay it out again from the current state.
void tst_UploadWindow::shownAgainKeepsItsLook()
{
    uclKvif link;
    UploadWindow upload(link, nullptr);
    Globals::OperationState = Operation::Automatic;
    upload.Show();
    QCOMPARE(upload.window()->lblUpload()->text(), modMain::LoadText(6004));
    // A later step in another state does not change the loaded window.
    Globals::OperationState = Operation::None;
    // If this call read the state afresh, None would give the window no cancel button.
    upload.Show(QStringLiteral("Download"));
    QVERIFY(upload.window()->cmdUpload()->isVisibleTo(upload.window()));
    QCOMPARE(upload.window()->lblUpload()->text(), modMain::LoadText(6004));
}

void tst_UploadWindow::cancelButtonOnRequest()
{
    uclKvif link;
    UploadWindow upload(link, nullptr);
    upload.Show(QStringLiteral("Clear"));
    // isVisibleTo tells whether the button would show within its window. Plain isVisible would
    // also be false for a button whose window is hidden, and so would prove less.
    QVERIFY(!upload.window()->cmdUpload()->isVisibleTo(upload.window()));
    upload.showCancelButton();
    QVERIFY(upload.window()->cmdUpload()->isVisible());
    QCOMPARE(upload.window()->cmdUpload()->text(), modMain::LoadText(6005));
    upload.setLabel(QStringLiteral("One more time !"));
    QCOMPARE(upload.window()->lblUpload()->text(), QStringLiteral("One more time !"));
}

void tst_UploadWindow::windowStaysUpAsItsCancelButtonComesAndGoes_data()
{
    QTest::addColumn<int>("state");         // OperationState as the window loads
    QTest::addColumn<QStringList>("steps"); // "show", "cancel" (showCancelButton), "no cancel", "blocking"
    QTest::addColumn<bool>("cancelButton"); // whether the window shows it in the end
    // The state travels through the test table as an int and is cast back to Operation before the
    // window loads.
    const int idle = int(Operation::None);
    QTest::newRow("given the button after it was shown, as a clear starts")
        << idle << QStringList{"show", "cancel"} << true;
    QTest::newRow("the button taken away again, as the instrument accepts the clear")
        << idle << QStringList{"show", "cancel", "no cancel"} << false;
    QTest::newRow("the button it loaded with taken away")
        << int(Operation::Download) << QStringList{"show", "no cancel"} << false;
    // The state is idle, which gives a window shown with Show no button; the button here comes
    // from ShowBlocking alone.
    QTest::newRow("loaded blocking, as an import shows it") << idle << QStringList{"blocking"} << true;
}

// The window is put up once and stays up while the operation changes it: only its size and its
// button follow, at once.
void tst_UploadWindow::windowStaysUpAsItsCancelButtonComesAndGoes()
{
    QFETCH(int, state);
    QFETCH(QStringList, steps);
    QFETCH(bool, cancelButton);
    uclKvif link;
    QWidget owner;
    owner.show();
    UploadWindow upload(link, &owner);
    Globals::OperationState = Operation(state);
    // Must exist before the first step, or the first showing would not be in its record.
    const WindowAppearances appearances(QStringLiteral("frmUpload"));
    for (const QString &step : steps) {
        if (step == QLatin1String("show"))
            upload.Show(QStringLiteral("Clear"));
        else if (step == QLatin1String("cancel"))
            upload.showCancelButton();
        else if (step == QLatin1String("no cancel"))
            upload.hideCancelButton();
        else
            upload.ShowBlocking(QStringLiteral("Import"));
    }

    // Exactly one entry: a window hidden and shown again to change its button would leave more.
    QCOMPARE(appearances.seen(), QStringList{QStringLiteral("shown")});
    const frmUpload *window = upload.window();
    QVERIFY(window->isVisible());
    // The size after the steps must equal that of a window which loaded in the final form, so
    // growing and shrinking leave no remainder.
    QCOMPARE(window->size(), loadedSize(cancelButton));
    const QPushButton *cancel = window->cmdUpload();
    QCOMPARE(cancel->isVisible(), cancelButton);
    if (cancelButton) {
        QVERIFY2(window->rect().contains(cancel->geometry()), "the button lies within the window");
        // QRect::bottom() is the last row inside the rectangle: a label at top 0 with height 20
        // has bottom 19. The button may therefore start on that row but not above it.
        QVERIFY(cancel->geometry().top() >= window->lblUpload()->geometry().bottom());
        QVERIFY(cancel->height() > 0);
    }
}

// Gives the expected size from a second window, which reads the operation state in its constructor
// and is never shown. The state is changed only around that constructor.
QSize tst_UploadWindow::loadedSize(bool cancelButton)
{
    const Operation state = Globals::OperationState;
    Globals::OperationState = cancelButton ? Operation::Download : Operation::None;
    uclKvif link;
    const frmUpload loaded(link);
    // Put back before returning, for the caller's own window is still loaded and its test goes on.
    Globals::OperationState = state;
    return loaded.size();
}

// As an import shows it while it lets the message loop run: over every other window, whatever the
// operation, with its cancel button.
void tst_UploadWindow::blockingWindowKeepsOtherWindowsAway()
{
    uclKvif link;
    QWidget other;
    other.show();
    UploadWindow upload(link, &other);
    // With this state the button checked below can only have come from ShowBlocking.
    Globals::OperationState = Operation::None;
    upload.Show(QStringLiteral("Download"));
    QVERIFY(!upload.IsBlocking());
    // The window is already loaded without blocking; the same object has to change over and take
    // the new title.
    upload.ShowBlocking(QStringLiteral("Import"));
    QVERIFY(upload.IsBlocking());
    QCOMPARE(upload.window()->windowTitle(), QStringLiteral("Import"));
    QCOMPARE(QApplication::activeModalWidget(), upload.window());
    QVERIFY(upload.window()->cmdUpload()->isVisible());
    upload.window()->cmdUpload()->click();
    QVERIFY(upload.Canceled());
    upload.Unload();
    QVERIFY(!upload.IsBlocking());
    // Unloading must also end the modality, or the other windows would stay shut out.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Setting a label or asking for the button before Show is harmless: neither loads a window nor
// touches the cancel flag.
void tst_UploadWindow::labelWithoutWindowIsIgnored()
{
    uclKvif link;
    UploadWindow upload(link, nullptr);
    upload.setLabel(QStringLiteral("text"));
    upload.showCancelButton();
    QVERIFY(!upload.IsLoaded());
    QVERIFY(!upload.Canceled());
}

// Progress labels arriving in quick succession are thinned out: the first is drawn at once, later
// ones wait, and only the latest of those is drawn when the interval has passed.
void tst_UploadWindow::burstOfLabelsShowsItsLatest()
{
    uclKvif link;
    UploadWindow upload(link, nullptr);
    upload.Show(QStringLiteral("Download"));
    QLabel *label = upload.window()->lblUpload();
    upload.setProgressLabel(QStringLiteral("Get FLASH Image 0000"));
    QCOMPARE(label->text(), QStringLiteral("Get FLASH Image 0000"));
    upload.setProgressLabel(QStringLiteral("Get FLASH Image 0001"));
    upload.setProgressLabel(QStringLiteral("Get FLASH Image 0002"));
    // Both later texts are held back. Of the two, 0001 is replaced by 0002 before it is ever
    // drawn.
    QCOMPARE(label->text(), QStringLiteral("Get FLASH Image 0000"));
    // Runs the event loop until the delayed text appears, for one second at most.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Get FLASH Image 0002"), 1000);

    // A message amid a burst is drawn at once and not overwritten by the burst's pending text.
    upload.setProgressLabel(QStringLiteral("Get FLASH Image 0003"));
    upload.setLabel(QStringLiteral("One more time !"));
    QCOMPARE(label->text(), QStringLiteral("One more time !"));
    // Two intervals leave time for a delayed draw of 0003 to happen, if setLabel had not dropped
    // it.
    QTest::qWait(2 * UploadWindow::LabelIntervalMs);
    QCOMPARE(label->text(), QStringLiteral("One more time !"));

    // A window loaded anew shows its first text at once.
    upload.Unload();
    // The pause between labels must not carry over from the unloaded window. The label is asked
    // for again below because `label` points into the earlier window.
    upload.Show();
    upload.setProgressLabel(QStringLiteral("Initialize Local Image"));
    QCOMPARE(upload.window()->lblUpload()->text(), QStringLiteral("Initialize Local Image"));
}

QTEST_MAIN(tst_UploadWindow)
#include "tst_uploadwindow.moc"
