// The download page's commands other than the complete download, their locking of the page, and
// the Automatic Mode boxes.

#include "DownloadFixture.h"

#include "core/DatabaseSchema.h"
#include "core/DisplayFont.h"
#include "core/DumpImage.h"
#include "instrument/clsInstrument.h"
#include "pages/MainPages.h"
#include "pages/OptionPage.h"
#include "platform/ControlPlace.h"
#include "records/StatusColours.h"
#include "support/CutTexts.h"
#include "support/EventLoop.h"
#include "support/EveryLogImage.h"
#include "support/TestMain.h"
#include "support/WindowAppearances.h"

#include <QCheckBox>
#include <QLabel>
#include <QWindow>

#include <optional>

using namespace statuscolour;
using Meanwhile = DownloadFixture::Meanwhile;

// Runs the download page's commands against an emulated instrument and compares what comes out:
// status lines, frames sent, messages shown, stored rows and the state of the buttons. Each test
// builds its own DownloadFixture, queues the answers for the questions to come, and then calls
// cmdDown_Click or clicks a control. Command 0 is the complete download, 1 the information read, 2
// the log data, 3 the clear and 4 the power-off. The tests of the clear do the information read
// first, because the clear is offered only for an instrument that was read. The automatic mode
// tests compare the boxes with the three flags in Globals, which outlive a single click.
class tst_DownloadCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test: it is called first to fill the table for the slot it is named after, so the
    // two names must stay in step.
    void dataClear_data();
    void dataClear();
    void clearGoesOnlyToTheInstrumentRead_data();
    void clearGoesOnlyToTheInstrumentRead();
    void closeRefusedWhileTheClearRuns();
    void cancelOfAClear_data();
    void cancelOfAClear();
    void clearKeepsItsProgressWindowUp_data();
    void clearKeepsItsProgressWindowUp();
    void storingCommandsWaitForASoundDatabase_data();
    void storingCommandsWaitForASoundDatabase();
    void powerOff();
    void powerOffTakesTheChosenFont();
    void powerOffAnsweredNo();
    void givingTheCommandsBack_data();
    void givingTheCommandsBack();
    void logDataCommand();
    void importButtonReadsTheImageOnDisk();
    void importButtonNamesAnImageOfAnotherSize_data();
    void importButtonNamesAnImageOfAnotherSize();
    void automaticModeBoxes_data();
    void automaticModeBoxes();
    void automaticModeBoxesAfterALinkLoss_data();
    void automaticModeBoxesAfterALinkLoss();
    void automaticModeBoxesReactAgainAfterAReconnection();
    void automaticModeBoxesWhenTheLinkGoesDuringTheirQuestion_data();
    void automaticModeBoxesWhenTheLinkGoesDuringTheirQuestion();
};

// Each row gives the state of the link, the answer to the question and what must follow. The lines
// listed leave out the clock warning, which the test adds itself.
void tst_DownloadCommands::dataClear_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refused");
    // The test takes 5433 and 5434 as green and any other id here as red, so a new row with
    // another green line needs that rule changed too.
    QTest::addColumn<QList<int>>("lineIds");
    QTest::addColumn<int>("failureLogLines");
    // After No the box stays empty: neither a line of the clear nor the clock warning may appear.
    QTest::newRow("answered No") << true << int(dialogs::No) << false << QList<int>{} << 0;
    QTest::newRow("cleared") << true << int(dialogs::Yes) << false << QList<int>{5433, 5434} << 0;
    // The instrument answers but refuses: a failure all the same.
    QTest::newRow("refused") << true << int(dialogs::Yes) << true << QList<int>{5433, 5435} << 1;
    QTest::newRow("no instrument") << false << int(dialogs::Yes) << false << QList<int>{5436} << 1;
}

// Runs the clear once per row and checks the question, the lines, the log, the frames and what is
// left behind. The same end state is required of all four rows: the gate is released and the
// progress window unloaded.
void tst_DownloadCommands::dataClear()
{
    QFETCH(bool, connected);
    QFETCH(int, answer);
    QFETCH(bool, refused);
    QFETCH(QList<int>, lineIds);
    QFETCH(int, failureLogLines);
    DownloadFixture fixture;
    // A clock far behind: the check after a command that ran reports it.
    fixture.setInstrumentClockBehind(3 * 86400);
    // The fault is put on the frame that starts the clear, XC,W, so the information read before it
    // still succeeds.
    if (refused)
        fixture.emulator.injectFault(InstrumentEmulator::Fault::BadChecksum, "XC,W,", -1);
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    // The information read comes first, as the clear button is enabled only for an instrument that
    // was read.
    window.downloadPage().cmdDown_Click(1);
    if (!connected)
        emit window.uclKV5750->OnDisconnect();
    // Emptied after the read and the disconnection, so that shownLines() holds only what the clear
    // itself writes.
    window.pages.download->rtbLog->clear();
    // The answer is queued before the call, because cmdDown_Click asks its question and finishes
    // the command before it returns.
    fixture.script.answer(answer);
    window.downloadPage().cmdDown_Click(3);

    QCOMPARE(fixture.script.messages().size(), 1);
    QCOMPARE(fixture.script.messages().constFirst().text, modMain::LoadText(5343));
    QCOMPARE(fixture.script.messages().constFirst().title, modMain::LoadText(5344));
    QList<StatusLine> expected;
    for (const int id : lineIds)
        expected << DownloadFixture::line(id, id == 5433 || id == 5434 ? Green : Red);
    // The clock warning follows any Yes, also when the clear failed or had no instrument. For the
    // row "cleared" the list becomes 5433 green, 5434 green, 5591 red.
    if (answer == dialogs::Yes)
        expected << DownloadFixture::line(5591, Red);
    QCOMPARE(fixture.shownLines(), expected);
    QCOMPARE(fixture.logCount(5559), failureLogLines);
    // XC,C, asks whether the removal has finished. It may go out only after XC,W, was accepted,
    // which is the one row that lists 5434; the refused row must stop before it.
    QCOMPARE(fixture.sent("XC,C,"), lineIds.contains(5434));
    // A refused clear leaves the button enabled so that it can be tried again; only the lost link
    // takes it away.
    QCOMPARE(fixture.command(3)->isEnabled(), connected);
    QVERIFY(!window.Gate.held());
    QVERIFY(!window.Progress->IsLoaded());
}

void tst_DownloadCommands::clearGoesOnlyToTheInstrumentRead_data()
{
    QTest::addColumn<int>("meanwhile"); // while "Data clear Ready?" is up
    QTest::addColumn<int>("reason");    // the text saying why nothing was cleared; 0: cleared
    // A lost line gives the same reason whichever instrument comes back, since the read no longer
    // vouches for what is on the line. Only a change without a loss is told apart by serial
    // number, with 5821.
    QTest::newRow("line lost, another instrument back") << int(Meanwhile::LineLostOtherBack) << 5820;
    QTest::newRow("line lost, the same instrument back") << int(Meanwhile::LineLostAndBack) << 5820;
    QTest::newRow("another instrument answers on the line") << int(Meanwhile::OtherInstrumentAnswers) << 5821;
    QTest::newRow("the instrument read, unchanged") << int(Meanwhile::Nothing) << 0;
}

// Changes what is on the line between the question and its answer, then checks that a clear
// reaches the instrument that was read or none at all.
void tst_DownloadCommands::clearGoesOnlyToTheInstrumentRead()
{
    QFETCH(int, meanwhile);
    QFETCH(int, reason);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.downloadPage().cmdDown_Click(1);
    // Forgets the frames of the connection and the read, so that the first frame found below is
    // the first one of the clear.
    fixture.emulator.clearFrames();
    InstrumentEmulator replugged;
    // The change is tied to the Yes/No question. The failure message that may follow is a request
    // as well, and must not change the line a second time.
    fixture.script.whileAsked([&](const dialogs::Request &request) {
        if (request.buttons == dialogs::Buttons::YesNo)
            fixture.letHappen(Meanwhile(meanwhile), replugged);
    });
    QTest::mouseClick(fixture.command(3), Qt::LeftButton);

    // The frames of the clear each instrument received after the read.
    const auto clearFrames = [](const InstrumentEmulator &instrument) {
        // A copy of the frames, reduced to those starting with XC, in the order they were
        // received; the serial number queries are left out.
        QList<QByteArray> bodies = instrument.bodies();
        bodies.removeIf([](const QByteArray &body) { return !body.startsWith("XC,"); });
        return bodies;
    };
    // Holds for every row: the second instrument was never read, so no frame of a clear may reach
    // it.
    QCOMPARE(clearFrames(replugged), QList<QByteArray>());
    const QList<dialogs::Request> messages = fixture.script.messages();
    if (reason == 0) {
        // The serial number is asked first.
        QCOMPARE(fixture.emulator.bodies().constFirst(), QByteArray("IN,R,"));
        // Only the first two are compared, because XC,C, is repeated for as long as the instrument
        // is busy.
        QCOMPARE(clearFrames(fixture.emulator).mid(0, 2), (QList<QByteArray>{"XC,W,", "XC,C,"}));
        // The box still holds the lines of the information read, so only its last two lines belong
        // to the clear.
        QCOMPARE(fixture.shownLines().mid(fixture.shownLines().size() - 2),
                 (QList<StatusLine>{DownloadFixture::line(5433, Green), DownloadFixture::line(5434, Green)}));
        QCOMPARE(messages.size(), 1);
        QVERIFY(fixture.command(3)->isEnabled());
        return;
    }
    QCOMPARE(clearFrames(fixture.emulator), QList<QByteArray>());
    // Text 5821 takes two serial numbers, and their order matters; text 5820 takes none.
    const QString why = reason == 5821
                            ? modMain::LoadText(reason, {QStringLiteral("KVD7654321"), QStringLiteral("KVD1234567")})
                            : modMain::LoadText(reason);
    QCOMPARE(fixture.shownLines().mid(fixture.shownLines().size() - 2),
             (QList<StatusLine>{DownloadFixture::line(5435, Red), {why, Red}}));
    // Not even the start line may appear: the check comes before the clear is announced.
    QVERIFY(!fixture.allLines().contains(DownloadFixture::line(5433, Green)));
    QVERIFY(!fixture.allLines().contains(DownloadFixture::line(5434, Green)));
    QCOMPARE(messages.size(), 2);
    // The status line text is trimmed before it is joined to the reason, so that just the blank
    // line written here stands between them.
    QCOMPARE(messages.constLast().text, modMain::LoadText(5435).trimmed() + QStringLiteral("\n\n") + why);
    QCOMPARE(messages.constLast().title, modMain::LoadText(5344));
    QCOMPARE(messages.constLast().icon, dialogs::Icon::Critical);
    QCOMPARE(fixture.logCount(5558), 1);
    // The instrument on the line is cleared only once it is read.
    QVERIFY(!fixture.command(3)->isEnabled());
    QVERIFY(!window.Progress->IsLoaded());
}

// Asks the main window to close from within the clear and expects a refusal, then a clear that
// still ends well.
void tst_DownloadCommands::closeRefusedWhileTheClearRuns()
{
    DownloadFixture fixture;
    // Three busy answers keep the clear running long enough to act in the middle of it. They also
    // fix the number of polls counted at the end.
    fixture.emulator.instrument().setBusyPolls(3);
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.downloadPage().cmdDown_Click(1);
    // Both flags start at the value that fails the test, so a hook that never ran cannot pass for
    // a refusal.
    bool closed = true;
    bool exitEnabled = true;
    // The first poll makes the close request. Once it was refused, closed is false and the later
    // polls return at once, so just one refusal message is shown.
    fixture.whenSent("XC,C,", [&] {
        if (!closed)
            return;
        exitEnabled = window.cmdInst[5]->isEnabled();
        closed = window.close();
    });
    fixture.script.answer(dialogs::Yes);
    window.downloadPage().cmdDown_Click(3);

    // While the clear ran, Exit was disabled and the close request was answered.
    QVERIFY(!exitEnabled);
    QVERIFY(!closed);
    // The first message is the question of the clear, the second the answer to the close request.
    QCOMPARE(fixture.script.messages().size(), 2);
    // The clear's progress window has no Cancel to offer.
    QCOMPARE(fixture.script.messages().at(1).text, modMain::LoadText(5870));
    QVERIFY(window.isVisible());
    QVERIFY(window.cmdInst[5]->isEnabled());
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5434, Green));
    // Three polls answered busy and a fourth answered as finished: the refused close neither cut
    // the polling short nor started it again.
    QCOMPARE(fixture.emulator.bodies().count("XC,C,"), 4);
}

// Each row pairs the moment of a Cancel with the frame left unanswered; an empty value means no
// Cancel, or no silence.
void tst_DownloadCommands::cancelOfAClear_data()
{
    QTest::addColumn<QByteArray>("cancelAt"); // Esc and Cancel pressed as the instrument receives it
    QTest::addColumn<QByteArray>("silentOn"); // the instrument does not answer it
    QTest::addColumn<QList<int>>("lineIds");
    QTest::addColumn<bool>("erased");
    // Both accepted rows end with 5434 although Cancel was pressed: a Cancel may not turn a clear
    // that took place into a reported failure.
    QTest::newRow("pressed while the instrument removes its data")
        << QByteArray("XC,C,") << QByteArray() << QList<int>{5433, 5434} << true;
    QTest::newRow("pressed while the clear is on its way, accepted")
        << QByteArray("XC,W,") << QByteArray() << QList<int>{5433, 5434} << true;
    // The instrument removes its data as it receives the clear: one never answered may have reached
    // it, a Cancel pressed meanwhile or not.
    QTest::newRow("pressed while the clear is on its way, not answered")
        << QByteArray("XC,W,") << QByteArray("XC,W") << QList<int>{5433, 5435, 5838} << false;
    QTest::newRow("not answered") << QByteArray() << QByteArray("XC,W") << QList<int>{5433, 5435, 5838} << false;
    // The one row that reports a failure, 5435, while the memory is in fact erased. That is why
    // its reason 5828 differs from the 5838 given when the start itself had no answer.
    QTest::newRow("accepted, its end not confirmed")
        << QByteArray() << QByteArray("XC,C") << QList<int>{5433, 5435, 5828} << true;
}

// A Cancel is offered until the instrument accepts the clear: then the instrument removes its data
// whatever the program does, and the window says so instead.
void tst_DownloadCommands::cancelOfAClear()
{
    QFETCH(QByteArray, cancelAt);
    QFETCH(QByteArray, silentOn);
    QFETCH(QList<int>, lineIds);
    QFETCH(bool, erased);
    DownloadFixture fixture;
    fixture.emulator.instrument().setBusyPolls(2);
    if (!silentOn.isEmpty())
        fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, silentOn, -1);
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.downloadPage().cmdDown_Click(1);
    // The progress window as the instrument is first asked whether it has finished.
    std::optional<bool> cancelOffered;
    QString label;
    // Only the first poll that finds a progress window is recorded; later ones must not overwrite
    // it.
    fixture.whenSent("XC,C,", [&] {
        if (cancelOffered || !window.Progress->window())
            return;
        const QPushButton *cancel = window.Progress->window()->cmdUpload();
        // Either one counts as an offer: the button must be both hidden and disabled once the
        // clear was accepted.
        cancelOffered = cancel->isVisible() || cancel->isEnabled();
        label = window.Progress->window()->lblUpload()->text();
    });
    // In the first row this hook watches the same frame as the one above, so both have to run for
    // one XC,C, frame.
    if (!cancelAt.isEmpty()) {
        fixture.whenSent(cancelAt, [&window] {
            // The window is looked up when the frame arrives, since it exists only while a command
            // shows its progress. Esc and the button are both tried, as they are separate ways to
            // cancel.
            if (frmUpload *progress = window.Progress->window()) {
                QTest::keyClick(progress, Qt::Key_Escape);
                progress->cmdUpload()->click();
            }
        });
    }
    fixture.script.answer(dialogs::Yes);
    window.downloadPage().cmdDown_Click(3);

    QList<StatusLine> expected;
    for (const int id : lineIds)
        expected << DownloadFixture::line(id, id == 5433 || id == 5434 ? Green : Red);
    const QList<StatusLine> shown = fixture.shownLines();
    // The lines of the information read come before these, so only the tail of the box is
    // compared.
    QCOMPARE(shown.mid(shown.size() - expected.size()), expected);
    // Erased means that the whole image, kSize bytes, holds kErased; a partial removal counts as
    // not erased.
    QCOMPARE(fixture.emulator.instrument().image() == QByteArray(DumpImage::kSize, char(DumpImage::kErased)), erased);
    // Only an accepted clear goes on to the polls, so in the other rows nothing is asked about the
    // window at that point.
    if (erased) {
        QCOMPARE(cancelOffered, std::optional<bool>(false));
        QCOMPARE(label, modMain::LoadText(5827));
    }
    // Why the removal may have happened without being confirmed is also told in a message.
    if (const int why = lineIds.constLast(); why == 5828 || why == 5838) {
        const dialogs::Request told = fixture.script.messages().constLast();
        QCOMPARE(told.text, modMain::LoadText(5435).trimmed() + QStringLiteral("\n\n") + modMain::LoadText(why));
        QCOMPARE(told.title, modMain::LoadText(5344));
    }
    QVERIFY(!window.Progress->IsLoaded());
    // Whatever the outcome, the clear can be asked for again without a new read.
    QVERIFY(fixture.command(3)->isEnabled());
}

void tst_DownloadCommands::clearKeepsItsProgressWindowUp_data()
{
    // A second clear of a session is watched as well, because a window that was already up once
    // may be shown differently from a new one.
    QTest::addColumn<int>("clearsBefore"); // clears of the session before the one watched
    QTest::newRow("the first clear of the session") << 0;
    QTest::newRow("a later clear") << 1;
}

// The progress window goes up once as the clear starts, over the main window, and stays up while
// the instrument is asked whether it has finished, through the Cancel it offers until the
// instrument accepts and the text that replaces it: a window taken down and put up again amid the
// clear is managed anew by a window manager, which can leave it off the screen.
void tst_DownloadCommands::clearKeepsItsProgressWindowUp()
{
    QFETCH(int, clearsBefore);
    DownloadFixture fixture;
    fixture.emulator.instrument().setBusyPolls(3);
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.downloadPage().cmdDown_Click(1);
    // The earlier clears run to their end before the hook and the recorder are set up, so none of
    // their polls or windows are counted.
    for (int k = 0; k < clearsBefore; ++k) {
        fixture.script.answer(dialogs::Yes);
        window.downloadPage().cmdDown_Click(3);
        QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5434, Green));
    }
    // How the progress window stood each time the instrument was asked whether it has finished.
    QStringList polls;
    // The order of these checks matters. A widget that was never shown has no window handle, so
    // the null and visibility checks must come before windowHandle() is used.
    fixture.whenSent("XC,C,", [&] {
        const frmUpload *progress = window.Progress->window();
        if (!progress)
            polls << QStringLiteral("no window");
        else if (!progress->isVisible() || !progress->windowHandle()->isExposed())
            polls << QStringLiteral("not on the screen");
        else if (progress->windowHandle()->transientParent() != window.windowHandle())
            polls << QStringLiteral("not over the main window");
        else
            polls << QStringLiteral("up");
    });
    // Created just before the clear under test, so that it records this clear's window and not an
    // earlier one's.
    const WindowAppearances appearances(QStringLiteral("frmUpload"));
    fixture.script.answer(dialogs::Yes);
    window.downloadPage().cmdDown_Click(3);

    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5434, Green));
    // Three busy answers and the final one make four polls, and the window must be up at each.
    QCOMPARE(polls, QStringList(4, QStringLiteral("up")));
    // Exactly one showing and one hiding: a window taken down and put up again would add a second
    // pair, even if each poll happened to find it up.
    QCOMPARE(appearances.seen(), (QStringList{QStringLiteral("shown"), QStringLiteral("hidden")}));
    QVERIFY(!window.Progress->IsLoaded());
}

// The commands that only store are refused before they touch the instrument. The information read
// has a use without the database, so it runs and reports just the part it could not store.
void tst_DownloadCommands::storingCommandsWaitForASoundDatabase_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("refused"); // else the instrument is read and only its latest results are not stored
    QTest::addColumn<int>("undone");   // what the message says first was not done
    QTest::newRow("complete download") << 0 << true << 5837;
    QTest::newRow("instrument information") << 1 << false << 5836;
    QTest::newRow("log data") << 2 << true << 5837;
}

// Damages the database under the running program, runs one command, and then puts a sound database
// in its place to show that no restart is needed.
void tst_DownloadCommands::storingCommandsWaitForASoundDatabase()
{
    QFETCH(int, command);
    QFETCH(bool, refused);
    QFETCH(int, undone);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    // The database is damaged while the program runs.
    const QString database = Globals::DatabasePath;
    // Bytes that do not start with SQLite's file header, so the engine rejects the file as a
    // database.
    const QByteArray damaged(4096, 'x');
    {
        // The block ends the life of the file object, which writes out and closes the file before
        // the command tries to open it.
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    // From here on an empty frame list means that the command itself sent nothing.
    fixture.emulator.clearFrames();
    window.downloadPage().cmdDown_Click(command);

    // What was not done, then why, in one message and in red in the status box.
    QCOMPARE(fixture.script.messages().size(), 1);
    const QString told = fixture.script.messages().constFirst().text;
    // Only the start is compared, because the text after the colon is the database's own reason.
    QVERIFY2(
        told.startsWith(modMain::LoadText(undone) + QStringLiteral("\nThe database %1 cannot be used: ").arg(database)),
        qPrintable(told));
    fixture.expectToldInRed(told);
    if (refused) {
        QVERIFY(fixture.emulator.bodies().isEmpty());
    } else {
        // The instrument was read: its read is complete.
        QVERIFY(fixture.sent("IN,R,"));
        QVERIFY(fixture.allLines().contains(DownloadFixture::line(5415, Green)));
        QVERIFY(!fixture.allLines().contains(DownloadFixture::line(5416, Red)));
    }
    // The damaged file must be left byte for byte as it was: the program may not repair, replace
    // or empty it by itself.
    QFile file(database);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    // Closed before the removal below, because Windows does not delete a file that is still open.
    file.close();
    QVERIFY(window.cmdInst[5]->isEnabled());

    // A sound database in its place is taken at once.
    QVERIFY(QFile::remove(database));
    modMain::CreateEmptyDatabase(database);
    window.downloadPage().cmdDown_Click(1);
    // The list was not emptied, so one message still means that the second command added none.
    QCOMPARE(fixture.script.messages().size(), 1);
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5415, Green));
    // The single row comes from the second read; the read made on the damaged database left
    // nothing behind.
    QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestHist")), 1);
}

// Switches the instrument off and checks the reset that follows: pages, buttons, edits, settings
// file and port, then a new connection.
void tst_DownloadCommands::powerOff()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    // Leaves the download page, so that its return after the reset can be seen.
    window.cmdInst_Click(4);
    window.downloadPage().cmdDown_Click(1);
    // An edit made after the read and never sent. It gives the reset a change to drop, which
    // Change_UserID() shows below.
    window.downloadPage().connectedInstrument()->setUserID(QStringLiteral("EDITED"));
    // Noted before the command, since the reset has to leave this button as it found it, whichever
    // state that is.
    const bool optionEnabled = window.cmdInst[4]->isEnabled();
    fixture.script.answer(dialogs::Yes);
    window.downloadPage().cmdDown_Click(4);

    QVERIFY(fixture.sent("RO,W,"));
    QVERIFY(!fixture.emulator.isPoweredOn());
    // allLines() keeps what the box has lost, so the line can be proved written here and proved
    // gone from the box just below.
    QVERIFY(fixture.allLines().contains(DownloadFixture::line(5406, Green)));
    // The reset emptied the box and showed the download page again.
    QVERIFY(!fixture.shownLines().contains(DownloadFixture::line(5406, Green)));
    QVERIFY(!window.pages.fraMenu(0)->isHidden());
    QVERIFY(window.pages.fraMenu(5)->isHidden());
    for (int k = 0; k < 5; ++k)
        QVERIFY(!fixture.command(k)->isEnabled());
    QCOMPARE(window.cmdInst[4]->isEnabled(), optionEnabled);
    QVERIFY(window.cmdInst[5]->isEnabled());
    QVERIFY(window.isEnabled());
    QCOMPARE(window.downloadPage().connectedInstrument()->CommFlags(), qint16(0));
    QVERIFY(window.pages.download->lblStatus[5]->text().isEmpty());
    QVERIFY(QFile::exists(fixture.start.filePath(QStringLiteral("KVDorin.ini"))));
    // The adapter's port is open again for the next instrument.
    QVERIFY(window.uclKV5750->PortOpen());
    QVERIFY(!QGuiApplication::overrideCursor());

    // What was edited for the instrument switched off is not sent to the next one: Update waits
    // for the next information read.
    QCOMPARE(window.downloadPage().connectedInstrument()->Change_UserID(), qint16(0));
    // The same instrument comes back, and still Update stays disabled until command 1 has read it
    // again.
    fixture.emulator.powerOn();
    QVERIFY(fixture.connected());
    QVERIFY(!window.pages.option->cmdOption[0]->isEnabled());
    window.downloadPage().cmdDown_Click(1);
    QVERIFY(window.pages.option->cmdOption[0]->isEnabled());
}

// The power-off reset reads the settings file again, with the font chosen since the start: the
// window takes it and is laid out for it, every page whole.
void tst_DownloadCommands::powerOffTakesTheChosenFont()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.cmdInst_Click(4);
    // A copy of the font in use with only its size changed, so that any difference seen later
    // comes from the size.
    QFont chosen = Globals::DisplayFont;
    chosen.setPointSizeF(modMain::kMostFontSize);
    fixture.script.answer(chosen);
    window.pages.option->cmdOptionDisp[0]->click();
    // Choosing a font changes nothing on the page yet: the log box keeps the design size until the
    // reset.
    QCOMPARE(window.pages.download->rtbLog->font().pointSizeF(), modMain::kDesignFontSize);
    fixture.script.answer(dialogs::Yes);
    window.downloadPage().cmdDown_Click(4);
    QVERIFY(!fixture.emulator.isPoweredOn());

    QCOMPARE(window.pages.download->rtbLog->font().pointSizeF(), double(modMain::kMostFontSize));
    QCOMPARE(place::DesignScale(window.pages.download->rtbLog), modMain::DesignScaleFor(chosen));
    const auto *client = window.findChild<QWidget *>(QStringLiteral("client"));
    QVERIFY(client);
    for (int page = 0; page < MainPages::count; ++page) {
        window.cmdInst_Click(page);
        // Lets the pending layout events be handled after the change of page; measured earlier,
        // the texts would still have their old places.
        eventloop::letRun();
        const QStringList cut = cuttexts::find(*client);
        // The page number is put into the failure text, since the loop alone would not tell which
        // page has cut texts.
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page) + cut.join(QLatin1Char('\n'))));
    }
}

// After No nothing is sent, and the commands locked for the question are given back.
void tst_DownloadCommands::powerOffAnsweredNo()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    fixture.script.answer(dialogs::No);
    window.downloadPage().cmdDown_Click(4);
    QCOMPARE(fixture.script.messages().constFirst().text, modMain::LoadText(5347));
    QVERIFY(!fixture.sent("RO,W,"));
    QVERIFY(fixture.command(4)->isEnabled());
    QVERIFY(window.cmdInst[5]->isEnabled());
}

void tst_DownloadCommands::givingTheCommandsBack_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("Automatic Load unticked") << false;
    QTest::newRow("Automatic Load ticked") << true;
}

// Calls the lock and the release directly, without a command between them, to show that the
// release restores the earlier state instead of enabling everything.
void tst_DownloadCommands::givingTheCommandsBack()
{
    QFETCH(bool, automatic);
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    auto &boxes = window.pages.download->chkAutoLoad;
    {
        // The tick is set with the box's signals blocked; otherwise its handler could ask its
        // question and change the mode.
        const QSignalBlocker quiet(boxes[0]);
        boxes[0]->setChecked(automatic);
    }
    // One button is enabled and another disabled by hand, so each must come back differently. A
    // release that simply enabled all would fail on cmdInst[4].
    fixture.command(1)->setEnabled(true);
    window.cmdInst[4]->setEnabled(false);

    window.downloadPage().DisableDownloadButtons();
    QVERIFY(!fixture.command(1)->isEnabled());
    QVERIFY(!window.cmdInst[4]->isEnabled());
    for (QCheckBox *box : boxes)
        QVERIFY(!box->isEnabled());
    window.downloadPage().RestoreDownloadButtons();
    QVERIFY(fixture.command(1)->isEnabled());
    QVERIFY(!fixture.command(0)->isEnabled());
    QVERIFY(!window.cmdInst[4]->isEnabled());
    // The first box is given back in both rows. The other two depend on it, so they come back only
    // when Automatic Load is ticked.
    QVERIFY(boxes[0]->isEnabled());
    QCOMPARE(boxes[1]->isEnabled(), automatic);
    QCOMPARE(boxes[2]->isEnabled(), automatic);
}

void tst_DownloadCommands::logDataCommand()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    // The logs are downloaded from the instrument read.
    window.downloadPage().cmdDown_Click(1);
    // Disabled by hand before the command, so that the check below can tell a restored state from
    // a general release.
    fixture.command(4)->setEnabled(false);
    // Empty until the frame is seen, so the comparison with Operation::Download also fails if the
    // transfer never asked for it.
    std::optional<Operation> stateDuringTransfer;
    fixture.whenSent("EP,R,0000", [&stateDuringTransfer] { stateDuringTransfer = Globals::OperationState; });
    window.downloadPage().cmdDown_Click(2);
    QCOMPARE(stateDuringTransfer, Operation::Download);
    QCOMPARE(Globals::OperationState, Operation::None);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), everylogimage::expectedLogTypes().size());
    // Given back as they were.
    for (const int command : {0, 1, 2, 3})
        QVERIFY(fixture.command(command)->isEnabled());
    QVERIFY(!fixture.command(4)->isEnabled());
    QCOMPARE(fixture.logCount(5554), 0);
}

// Imports an image saved to the dump path with the port closed, and checks that the logs arrive
// without a single frame to the instrument.
void tst_DownloadCommands::importButtonReadsTheImageOnDisk()
{
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    window.uclKV5750->setPortOpen(false);
    QVERIFY(everylogimage::build().save(window.downloadPage().dumpPath()));
    QSignalSpy storedLogsChanged(&window.storedLogs(), &StoredLogsNotice::changed);
    window.downloadPage().cmdInportDat_Click();
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), everylogimage::expectedLogTypes().size());
    // One notice for the whole import, not one for each log stored.
    QCOMPARE(storedLogsChanged.count(), 1);
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5454, Green));
    QVERIFY(fixture.emulator.bodies().isEmpty());
}

// The flash holds 0x100000 = 1,048,576 bytes. The rows lie on both sides of it, with one byte too
// many as the closest: 0x100001 = 1,048,577.
void tst_DownloadCommands::importButtonNamesAnImageOfAnotherSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("told"); // the line that names the image, its size and the flash's
    const QString flash = QStringLiteral("1,048,576");
    QTest::newRow("cut short") << 500000 << QStringLiteral("holds 500,000 bytes, not the %1 bytes").arg(flash);
    QTest::newRow("one byte long") << 0x100001 << QStringLiteral("holds 1,048,577 bytes, not the %1 bytes").arg(flash);
    QTest::newRow("twice the flash") << 0x200000
                                     << QStringLiteral("holds 2,097,152 bytes, not the %1 bytes").arg(flash);
    // The singular is a case of its own: "1 byte", while zero takes the plural.
    QTest::newRow("one byte") << 1 << QStringLiteral("holds 1 byte, not the %1 bytes").arg(flash);
    QTest::newRow("empty") << 0 << QStringLiteral("holds 0 bytes, not the %1 bytes").arg(flash);
}

// An image on disk of any other size than the flash is named once, with its size and the flash's,
// under what was not done; nothing of it is imported.
void tst_DownloadCommands::importButtonNamesAnImageOfAnotherSize()
{
    QFETCH(int, size);
    QFETCH(QString, told);
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(everylogimage::build().save(window.downloadPage().dumpPath(), size));
    // Counts the lines written since the start, so that only those of the import are compared.
    const int before = int(fixture.allLines().size());
    window.downloadPage().cmdInportDat_Click();
    const QList<StatusLine> shown = fixture.allLines().mid(before);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.constFirst(), DownloadFixture::line(5899, Red));
    // Both values go into one call of arg(), which replaces them in a single pass. With two calls
    // in a row, a %2 within the path would be taken for a place marker.
    const QString named = QStringLiteral("The dump image %1 %2 of the instrument's flash memory.")
                              .arg(QDir::toNativeSeparators(window.downloadPage().dumpPath()), told);
    QCOMPARE(shown.constLast().text, named);
    QCOMPARE(shown.constLast().colour, Red);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
}

// "after" is the mode in Globals and "ticked" is what the boxes show. They are separate columns
// because a No has to put back a tick that the click already changed.
void tst_DownloadCommands::automaticModeBoxes_data()
{
    QTest::addColumn<QList<bool>>("before"); // AutoLoad, AutoRemove, AutoTerminate
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questionId");
    QTest::addColumn<QList<bool>>("after");
    QTest::addColumn<QList<bool>>("ticked");
    QTest::addColumn<bool>("optionsEnabled");
    const QList<bool> none{false, false, false};
    const QList<bool> all{true, true, true};
    const QList<bool> loadOnly{true, false, false};
    QTest::newRow("load ticked, Yes") << none << 0 << int(dialogs::Yes) << 5303 << loadOnly << loadOnly << true;
    QTest::newRow("load ticked, No") << none << 0 << int(dialogs::No) << 5303 << none << none << false;
    QTest::newRow("load unticked, Yes") << all << 0 << int(dialogs::Yes) << 5305 << none << none << false;
    // Unticking Automatic Load asks too, and No leaves all three set. Yes clears all three, since
    // the other two have no meaning without the first.
    QTest::newRow("load unticked, No") << all << 0 << int(dialogs::No) << 5305 << all << all << true;
    QTest::newRow("remove ticked, Yes") << loadOnly << 1 << int(dialogs::Yes) << 5333 << QList<bool>{true, true, false}
                                        << QList<bool>{true, true, false} << true;
    QTest::newRow("remove ticked, No") << loadOnly << 1 << int(dialogs::No) << 5333 << loadOnly << loadOnly << true;
    // Unticking the removal asks nothing: answer 0 queues none and question 0 expects no message.
    QTest::newRow("remove unticked") << all << 1 << 0 << 0 << QList<bool>{true, false, true}
                                     << QList<bool>{true, false, true} << true;
    QTest::newRow("termination ticked, Yes")
        << loadOnly << 2 << int(dialogs::Yes) << 5062 << QList<bool>{true, false, true}
        << QList<bool>{true, false, true} << true;
}

void tst_DownloadCommands::automaticModeBoxes()
{
    QFETCH(QList<bool>, before);
    QFETCH(int, box);
    QFETCH(int, answer);
    QFETCH(int, questionId);
    QFETCH(QList<bool>, after);
    QFETCH(QList<bool>, ticked);
    QFETCH(bool, optionsEnabled);
    // The mode is given through a line of the settings file, so the boxes get their first state at
    // the start and not from clicks, which would ask questions.
    DownloadFixture fixture(
        {QStringLiteral("Auto Load Mode\t%1\t%2\t%3")
             .arg(before[0] ? "TRUE" : "FALSE", before[1] ? "TRUE" : "FALSE", before[2] ? "TRUE" : "FALSE")});
    // No instrument: the automatic sequence must not start.
    modAddLib::setPortFinder([](const QString &) { return QStringList(); });
    QVERIFY(fixture.open());
    auto &boxes = fixture.window->pages.download->chkAutoLoad;
    if (answer != 0)
        fixture.script.answer(answer);
    // click() turns the tick over before the handler asks, so the question is put with the box
    // already in its new state.
    boxes[std::size_t(box)]->click();

    const QList<dialogs::Request> messages = fixture.script.messages();
    QCOMPARE(messages.size(), questionId == 0 ? 0 : 1);
    if (questionId != 0)
        QCOMPARE(messages.constFirst().text, modMain::LoadText(questionId));
    QCOMPARE((QList<bool>{Globals::AutoLoad, Globals::AutoRemove, Globals::AutoTerminate}), after);
    QCOMPARE((QList<bool>{boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked()}), ticked);
    // The two dependent boxes are enabled exactly while Automatic Load is on, whatever their own
    // ticks are.
    QCOMPARE(boxes[1]->isEnabled(), optionsEnabled);
    QCOMPARE(boxes[2]->isEnabled(), optionsEnabled);
}

void tst_DownloadCommands::automaticModeBoxesAfterALinkLoss_data()
{
    QTest::addColumn<QList<bool>>("mode"); // AutoLoad, AutoRemove, AutoTerminate, before the click and after
    QTest::addColumn<int>("box");
    const QList<bool> none{false, false, false};
    const QList<bool> loadOnly{true, false, false};
    QTest::newRow("Automatic Download ticked") << none << 0;
    QTest::newRow("Automatic Download unticked") << loadOnly << 0;
    QTest::newRow("Automatic Data Removal ticked") << loadOnly << 1;
    QTest::newRow("Automatic Data Removal unticked") << QList<bool>{true, true, false} << 1;
}

// Sets the mode by clicks while connected, cuts the line, clicks once more, and follows the
// unchanged mode into the settings file.
void tst_DownloadCommands::automaticModeBoxesAfterALinkLoss()
{
    QFETCH(QList<bool>, mode);
    QFETCH(int, box);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    auto &boxes = window.pages.download->chkAutoLoad;
    // The mode chosen while the instrument is connected.
    for (int k = 0; k < 2; ++k) {
        // Only the first two boxes are set, as no row has the third. The order counts: the removal
        // box is disabled until Automatic Load is on.
        if (mode[k]) {
            fixture.script.answer(dialogs::Yes);
            boxes[std::size_t(k)]->click();
        }
    }
    QCOMPARE((QList<bool>{Globals::AutoLoad, Globals::AutoRemove, Globals::AutoTerminate}), mode);
    // Drops the questions of the set-up, so that the empty list below speaks for the click after
    // the loss alone.
    fixture.script.clear();
    fixture.emulator.cutLine();
    // The loss is noticed by the program itself and takes a moment. Clicking before the blue line
    // is shown would test a page that still believes it is connected.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.shownLines().constLast(), DownloadFixture::line(5492, Blue), 5000);

    // The click is not acted on: no question, the mode as it was, and the boxes show it.
    boxes[std::size_t(box)]->click();
    QVERIFY(fixture.script.messages().isEmpty());
    QCOMPARE((QList<bool>{Globals::AutoLoad, Globals::AutoRemove, Globals::AutoTerminate}), mode);
    QCOMPARE((QList<bool>{boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked()}), mode);
    // Exit saves the mode the boxes show.
    window.cmdInst[5]->click();
    QVERIFY(!window.isVisible());
    // Read after the window has gone, when the settings are written.
    QFile settings(fixture.start.filePath(QStringLiteral("KVDorin.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The program writes True and False, while the settings lines given to the fixture use
    // capitals; the comparison here is case-sensitive.
    const auto truth = [](bool on) { return on ? QByteArray("True") : QByteArray("False"); };
    QVERIFY(settings.readAll().contains("Auto Load Mode\t" + truth(mode[0]) + '\t' + truth(mode[1]) + '\t'
                                        + truth(mode[2])));
}

// Shows that the boxes are not left deaf for good: a click during the loss is undone, and one
// after the reconnection asks again.
void tst_DownloadCommands::automaticModeBoxesReactAgainAfterAReconnection()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    QCheckBox *load = window.pages.download->chkAutoLoad[0];
    emit window.uclKV5750->OnDisconnect(); // taken as it is raised
    load->click();
    QVERIFY(fixture.script.messages().isEmpty());
    QVERIFY(!Globals::AutoLoad);
    QVERIFY(!load->isChecked());
    // Ready again once the instrument is back.
    QVERIFY(fixture.connected());
    // No leaves the box and the mode as they were during the loss, so the one message is what
    // proves that the click was taken this time.
    fixture.script.answer(dialogs::No);
    load->click();
    QCOMPARE(fixture.script.messages().size(), 1);
    QVERIFY(!load->isChecked());
    QVERIFY(!Globals::AutoLoad);
}

void tst_DownloadCommands::automaticModeBoxesWhenTheLinkGoesDuringTheirQuestion_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<bool>>("mode"); // AutoLoad, AutoRemove, AutoTerminate after the answer
    QTest::newRow("Automatic Download, Yes") << 0 << int(dialogs::Yes) << QList<bool>{true, false, false};
    QTest::newRow("Automatic Download, No") << 0 << int(dialogs::No) << QList<bool>{false, false, false};
    // Automatic Load was ticked beforehand for this row, which is why the first flag is set as
    // well.
    QTest::newRow("Automatic Data Removal, Yes") << 1 << int(dialogs::Yes) << QList<bool>{true, true, false};
}

// The link goes while a box's question is open: the answer sets the mode, the boxes show it, and
// they take no further click until the instrument is back.
void tst_DownloadCommands::automaticModeBoxesWhenTheLinkGoesDuringTheirQuestion()
{
    QFETCH(int, box);
    QFETCH(int, answer);
    QFETCH(QList<bool>, mode);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    auto &boxes = fixture.window->pages.download->chkAutoLoad;
    // The removal box takes a click only once Automatic Load is on, so that is set first with a
    // question of its own.
    if (box == 1) {
        fixture.script.answer(dialogs::Yes);
        boxes[0]->click();
    }
    // Forgets that first question, so that the count of one below belongs to the box under test.
    fixture.script.clear();
    // Cuts the line while the question is open and waits until the page has shown the loss. The
    // answer is given only after that, so the handler goes on with the link already gone.
    fixture.script.whileAsked([&fixture](const dialogs::Request &request) {
        if (request.buttons != dialogs::Buttons::YesNo)
            return;
        fixture.emulator.cutLine();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.shownLines().constLast(), DownloadFixture::line(5492, Blue), 5000);
    });
    fixture.script.answer(answer);
    boxes[std::size_t(box)]->click();

    const auto inForce = [] { return QList<bool>{Globals::AutoLoad, Globals::AutoRemove, Globals::AutoTerminate}; };
    const auto ticked = [&boxes] {
        return QList<bool>{boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked()};
    };
    QCOMPARE(fixture.script.messages().size(), 1);
    QCOMPARE(inForce(), mode);
    QCOMPARE(ticked(), mode);
    // The dependent box follows the mode just set and not the link: it is enabled after a Yes even
    // though the instrument is away.
    QCOMPARE(boxes[1]->isEnabled(), mode[0]);
    // Takes the hook away before the next clicks; the line is already cut and must not be cut
    // again.
    fixture.script.whileAsked({});
    fixture.script.clear();
    // Both boxes must leave the mode alone. After No the removal box is disabled and click() does
    // nothing; otherwise the click itself has to be undone.
    for (QCheckBox *clicked : {boxes[0], boxes[1]}) {
        clicked->click();
        QVERIFY(fixture.script.messages().isEmpty());
        QCOMPARE(inForce(), mode);
        QCOMPARE(ticked(), mode);
    }
}

// The class with Q_OBJECT stands in this source file and not in a header, so the code moc
// generates for it is included after it, where the class is complete.
KV_TEST_MAIN(tst_DownloadCommands)
#include "tst_download_commands.moc"
