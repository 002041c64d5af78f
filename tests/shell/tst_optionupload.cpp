// The Option page's writes against the instrument emulator: the settings upload sends only what
// changed and only to the instrument the settings were read from, the clock setting, and one link
// operation at a time.

#include "DownloadFixture.h"
#include "platform/WallClock.h"

#include "instrument/InstrumentSamples.h"
#include "pages/OptionPage.h"
#include "platform/FlexGrid.h"
#include "platform/oledate.h"
#include "records/StatusColours.h"
#include "support/EventLoop.h"
#include "support/InstrumentFrames.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace statuscolour;

namespace {

// The data table carries these as int, since its column is declared int, and
// failedCheckSendsNothing() casts them back for its switch. A new value needs both a row there and
// a case in that switch.
enum Fault { AlarmOrder, AutoCalibration, NoGas };
using Meanwhile = DownloadFixture::Meanwhile;

// A message asked through the dialog seam: its text, title and icon.
QString asked(const dialogs::Request &request)
{
    // Text, title and icon are joined into one string so that a single QCOMPARE checks all three
    // and prints them together when they differ. The icon goes in as its enum number.
    return request.text + QLatin1Char('|') + request.title + QLatin1Char('|') + QString::number(int(request.icon));
}

// Builds the expected string in the same layout as asked(). The loaded text is trimmed here but a
// request's text is not, so a message matches only if it was asked without blanks or line breaks
// around it.
QString message(int textId, int titleId, dialogs::Icon icon)
{
    return modMain::LoadText(textId).trimmed() + QLatin1Char('|') + modMain::LoadText(titleId) + QLatin1Char('|')
           + QString::number(int(icon));
}

// The message of a write refused before anything was sent: the failure and why.
QString refusal(int textId, int titleId, const QString &reason)
{
    // The reason stands after a blank line, and the icon is fixed to Critical. The title differs
    // by command: 5312 goes with Update, 5314 with Date/Time Set.
    return modMain::LoadText(textId).trimmed() + QStringLiteral("\n\n") + reason + QLatin1Char('|')
           + modMain::LoadText(titleId) + QLatin1Char('|') + QString::number(int(dialogs::Icon::Critical));
}

// The write frames among the bodies the instrument received.
QList<QByteArray> writeFrames(const QList<QByteArray> &bodies)
{
    // The parameter is const, so the filter works on a copy. Characters 2 to 4 of a body tell the
    // direction: "A7,W,00,..." gives ",W," and stays, "IN,R," gives ",R," and is dropped.
    QList<QByteArray> writes = bodies;
    writes.removeIf([](const QByteArray &body) { return body.mid(2, 3) != ",W,"; });
    return writes;
}

// Keeps the order in which the messages were asked, so a comparison with the whole list also fails
// on an extra, missing or swapped message.
QStringList askedMessages(const dialogs::Script &script)
{
    QStringList texts;
    for (const dialogs::Request &request : script.messages())
        texts << asked(request);
    return texts;
}

} // namespace

// Each test builds its own DownloadFixture, so the window, emulator and dialog script start fresh
// and the tests do not depend on one another. Qt Test calls a slot ending in _data first and then
// runs its partner once per row.
class tst_OptionUpload : public QObject
{
    Q_OBJECT

private slots:
    void updateSendsOnlyWhatChanged();
    void failedCheckSendsNothing_data();
    void failedCheckSendsNothing();
    void anotherInstrumentOnTheLinkIsRefused();
    void writeGoesOnlyToTheInstrumentRead_data();
    void writeGoesOnlyToTheInstrumentRead();
    void writtenSerialNumberIsTheOneToCompare();
    void oneLinkOperationAtATime();
    void dateTimeSet();
    void refusedTimeKeepsTheOffset();
    void openEditIsEnteredFirst_data();
    void openEditIsEnteredFirst();
    void detailSettingsReachTheInstrument();

private:
    // The window connected to the emulator with the instrument's settings read, on the Option page.
    static bool readSettings(DownloadFixture &fixture)
    {
        // The result is returned instead of checked here because QVERIFY leaves the function with
        // a plain return, which a bool function cannot have. Callers wrap the call in QVERIFY, so
        // a failed connection ends the test before it touches an instrument that was never read.
        if (!fixture.openConnected())
            return false;
        fixture.window->downloadPage().cmdDown_Click(1);
        fixture.window->cmdInst_Click(4);
        // The read and the connection have left frames and possibly messages behind. Clearing both
        // comes last, so that the exact lists the tests compare hold only what the command under
        // test caused.
        fixture.emulator.clearFrames();
        fixture.script.clear();
        return true;
    }
    static QPushButton *option(DownloadFixture &fixture, int index)
    {
        // Index 0 is Update and index 1 is Date/Time Set, the same numbers as the "command"
        // columns use.
        return fixture.window->pages.option->cmdOption[std::size_t(index)];
    }
};

void tst_OptionUpload::updateSendsOnlyWhatChanged()
{
    DownloadFixture fixture;
    QVERIFY(readSettings(fixture));
    // Neither the read nor showing the pages leaves anything to send but the one change.
    clsInstrument &instrument = *fixture.window->downloadPage().connectedInstrument();
    // Changing the value through the setter raises the flag that Change_Warn(0) reports. That flag
    // decides what the upload sends, and it must be back at 0 after a successful write.
    instrument.setWarning(0, 12.0f);
    QVERIFY(option(fixture, 0)->isEnabled());
    QTest::mouseClick(option(fixture, 0), Qt::LeftButton);

    // The serial number is asked before anything is written, and DW,W, follows the settings. "Only
    // what changed" goes by frame, not by field: the A7 frame for gas 00 carries 50 and 100 beside
    // the new 12, each number right-aligned in eight characters.
    QCOMPARE(fixture.emulator.bodies(),
             (QList<QByteArray>{"IN,R,", "A7,W,00,      12,      50,     100,********,********", "DW,W,"}));
    QCOMPARE(instrument.Change_Warn(0), qint16(0));
    QCOMPARE(askedMessages(fixture.script), (QStringList{message(5309, 5310, dialogs::Icon::Question),
                                                         message(5311, 5312, dialogs::Icon::Information)}));
    QCOMPARE(fixture.shownLines().mid(fixture.shownLines().size() - 2),
             (QList<StatusLine>{DownloadFixture::line(5428, Green), DownloadFixture::line(5429, Green)}));
    QCOMPARE(fixture.logCount(5535), 1);
    QVERIFY(!fixture.window->Progress->IsLoaded());
    QVERIFY(option(fixture, 0)->isEnabled());
}

void tst_OptionUpload::failedCheckSendsNothing_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("title");
    QTest::newRow("warning above alarm") << int(AlarmOrder) << 5361 << 5362;
    QTest::newRow("auto calibration out of range") << int(AutoCalibration) << 5380 << 5381;
    QTest::newRow("every gas disabled") << int(NoGas) << 5365 << 5366;
}

void tst_OptionUpload::failedCheckSendsNothing()
{
    QFETCH(int, fault);
    QFETCH(int, text);
    QFETCH(int, title);
    DownloadFixture fixture;
    QVERIFY(readSettings(fixture));
    clsInstrument &instrument = *fixture.window->downloadPage().connectedInstrument();
    switch (Fault(fault)) {
    // The A7 frame in updateSendsOnlyWhatChanged() shows 50 next to the warning, so 60 breaks the
    // order while 12 keeps it.
    case AlarmOrder: instrument.setWarning(0, 60.0f); break;
    case AutoCalibration: instrument.setAutoCalib(0, 150.0f); break;
    case NoGas:
        // The row stands for no gas being left enabled, so all four have to be switched off.
        for (int gas = 0; gas < 4; ++gas)
            instrument.setGasEnabled(gas, 0);
        break;
    }
    // Taken after the fault is set and before the click. The refused upload must leave these flags
    // as they are, or the user's changes would no longer be sent once the fault is corrected.
    const QStringList raised = samples::raisedFlags(instrument);
    QTest::mouseClick(option(fixture, 0), Qt::LeftButton);

    // Not even IN,R, goes out, so the check of the settings comes before any traffic. The single
    // message below shows that it also comes before the question 5309.
    QVERIFY(fixture.emulator.bodies().isEmpty());
    QCOMPARE(askedMessages(fixture.script), QStringList{message(text, title, dialogs::Icon::Critical)});
    QCOMPARE(samples::raisedFlags(instrument), raised);
    QVERIFY(!fixture.allLines().contains(DownloadFixture::line(5428, Green)));
}

void tst_OptionUpload::anotherInstrumentOnTheLinkIsRefused()
{
    DownloadFixture fixture;
    QVERIFY(readSettings(fixture));
    // The identity is swapped after the read while the line stays up. Nothing but the reply to
    // IN,R, can therefore reveal that another instrument is answering.
    fixture.emulator.setIdentity(DownloadFixture::otherInstrument());
    clsInstrument &instrument = *fixture.window->downloadPage().connectedInstrument();
    instrument.setWarning(0, 12.0f);
    QTest::mouseClick(option(fixture, 0), Qt::LeftButton);

    // The upload stops at the serial number: the pending warning is not written, and neither is
    // DW,W,.
    QCOMPARE(fixture.emulator.bodies(), QList<QByteArray>{"IN,R,"});
    const QString reason = modMain::LoadText(5821, {QStringLiteral("KVD7654321"), QStringLiteral("KVD1234567")});
    QCOMPARE(fixture.shownLines().mid(fixture.shownLines().size() - 2),
             (QList<StatusLine>{DownloadFixture::line(5430, Red), {reason, Red}}));
    QCOMPARE(askedMessages(fixture.script),
             (QStringList{message(5309, 5310, dialogs::Icon::Question), refusal(5430, 5312, reason)}));
    // The change stays pending after the refusal. Clearing the flag here would lose it without its
    // ever having reached an instrument.
    QVERIFY(instrument.Change_Warn(0) != 0);
    QVERIFY(!fixture.window->Progress->IsLoaded());
    // Update and Date/Time Set wait for the settings of the instrument now on the link.
    QVERIFY(!option(fixture, 0)->isEnabled());
    QVERIFY(!option(fixture, 1)->isEnabled());
    // A new information read takes over the instrument now on the link as the one to compare with,
    // which enables both commands again.
    fixture.window->downloadPage().cmdDown_Click(1);
    QVERIFY(option(fixture, 0)->isEnabled());
    QVERIFY(option(fixture, 1)->isEnabled());
}

void tst_OptionUpload::writeGoesOnlyToTheInstrumentRead_data()
{
    QTest::addColumn<int>("command"); // 0 Update, 1 Date/Time Set
    QTest::addColumn<int>("meanwhile");
    QTest::addColumn<int>("reason"); // the text saying why nothing was sent; 0: written
    // Both commands run through the same six situations, giving twelve rows. The first element
    // spells out std::pair so that the type of the list can be deduced; the second can then be a
    // bare brace.
    for (const auto &[command, name] : {std::pair{0, "Update"}, {1, "Date/Time Set"}}) {
        QTest::addRow("%s, nothing meanwhile", name) << command << int(Meanwhile::Nothing) << 0;
        // Losing the line is enough for a refusal with 5820, even when the same instrument
        // returns. Text 5821 is for a line that stayed up with a different serial number behind
        // it, 5822 for a serial number that was not given.
        QTest::addRow("%s, line lost and back, same instrument", name)
            << command << int(Meanwhile::LineLostAndBack) << 5820;
        QTest::addRow("%s, line lost and back, another instrument", name)
            << command << int(Meanwhile::LineLostOtherBack) << 5820;
        QTest::addRow("%s, line lost", name) << command << int(Meanwhile::LineLost) << 5820;
        QTest::addRow("%s, another instrument answers", name)
            << command << int(Meanwhile::OtherInstrumentAnswers) << 5821;
        QTest::addRow("%s, serial number not given", name) << command << int(Meanwhile::SerialNoNotGiven) << 5822;
    }
}

void tst_OptionUpload::writeGoesOnlyToTheInstrumentRead()
{
    QFETCH(int, command);
    QFETCH(int, meanwhile);
    QFETCH(int, reason);
    DownloadFixture fixture;
    QVERIFY(readSettings(fixture));
    frmMain &window = *fixture.window;
    // Gives Update something to write. Without a pending change, an empty list of writes would
    // prove nothing about the refusal.
    window.downloadPage().connectedInstrument()->setWarning(0, 12.0f);
    // A second emulator for the situations in which the line comes back. Its frames are added to
    // those of the first, so a write that reaches either one is caught.
    InstrumentEmulator replugged;
    // While the user reads "Update Ready?".
    fixture.script.whileAsked([&](const dialogs::Request &request) {
        // The hook sees the other messages too, such as the final result. Acting on the Yes/No
        // question alone places the event after the command was started and before the answer is
        // given.
        if (request.buttons == dialogs::Buttons::YesNo)
            fixture.letHappen(Meanwhile(meanwhile), replugged);
    });
    QTest::mouseClick(option(fixture, command), Qt::LeftButton);

    const QList<QByteArray> writes = writeFrames(fixture.emulator.bodies() + replugged.bodies());
    const QString asked = askedMessages(fixture.script).constLast();
    // The row with nothing happening is the counterpart to the refusals: the same steps must then
    // really write, which shows that the refusals come from the event and not from the setup.
    if (reason == 0) {
        QVERIFY(!writes.isEmpty());
        QCOMPARE(asked, message(5311, 5312, dialogs::Icon::Information));
        QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5429, Green));
        return;
    }
    // Only writes are compared, because a refusal over the serial number comes after IN,R, has
    // been sent.
    QCOMPARE(writes, QList<QByteArray>());
    const QString why = reason == 5821
                            ? modMain::LoadText(reason, {QStringLiteral("KVD7654321"), QStringLiteral("KVD1234567")})
                            : modMain::LoadText(reason);
    const int failure = command == 0 ? 5430 : 5439;
    QCOMPARE(asked, refusal(failure, command == 0 ? 5312 : 5314, why));
    // The link's own lines (the line back, the instrument answering) may follow the refusal's.
    const QList<StatusLine> shown = fixture.shownLines();
    // Searched from the end, since the failure line need not be the last one. The reason has to
    // follow it directly, so the two are compared as a pair.
    const qsizetype failureLine = shown.lastIndexOf(DownloadFixture::line(failure, Red));
    QVERIFY(failureLine >= 0);
    QCOMPARE(shown.mid(failureLine, 2), (QList<StatusLine>{DownloadFixture::line(failure, Red), {why, Red}}));
    QVERIFY(!fixture.allLines().contains(DownloadFixture::line(5429, Green)));
    QVERIFY(!window.Progress->IsLoaded());
    // Update and Date/Time Set wait for the information of the instrument on the link.
    QVERIFY(!option(fixture, 0)->isEnabled());
    QVERIFY(!option(fixture, 1)->isEnabled());
}

void tst_OptionUpload::writtenSerialNumberIsTheOneToCompare()
{
    DownloadFixture fixture;
    QVERIFY(readSettings(fixture));
    clsInstrument &instrument = *fixture.window->downloadPage().connectedInstrument();
    instrument.setSerialNo(QStringLiteral("NEWSERIAL01"));
    QTest::mouseClick(option(fixture, 0), Qt::LeftButton);
    // The old serial number is still the one compared for this first upload, as IN,R, comes before
    // IN,W,. The new one is padded with blanks to 20 characters: 11 letters and digits plus 9
    // blanks.
    QCOMPARE(fixture.emulator.bodies(), (QList<QByteArray>{"IN,R,", "IN,W,NEWSERIAL01         ", "DW,W,"}));

    fixture.emulator.clearFrames();
    instrument.setWarning(0, 12.0f);
    QTest::mouseClick(option(fixture, 0), Qt::LeftButton);
    // Three frames mean IN,R,, the warning and DW,W,. If the page still compared with the serial
    // number from the read, the upload would stop after IN,R, and leave one frame.
    QCOMPARE(fixture.emulator.bodies().size(), 3);
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5429, Green));
}

void tst_OptionUpload::oneLinkOperationAtATime()
{
    DownloadFixture fixture;
    // readSettings() is not used here because the read itself is under test: the hook must be in
    // place before cmdDown_Click(1) sends VP,R,.
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    QList<bool> optionDuringRead;
    fixture.whenSent("VP,R,", [&] {
        optionDuringRead = {option(fixture, 0)->isEnabled(), option(fixture, 1)->isEnabled()};
    });
    window.downloadPage().cmdDown_Click(1);
    // The list starts empty, so this comparison also fails if the hook never ran.
    QCOMPARE(optionDuringRead, (QList<bool>{false, false}));
    QVERIFY(option(fixture, 0)->isEnabled());

    window.downloadPage().connectedInstrument()->setWarning(0, 12.0f);
    QList<bool> downloadDuringUpdate;
    // Starts as true so that the check below fails if the hook never runs; a refused close is what
    // turns it to false.
    bool closed = true;
    fixture.whenSent("IN,R,", [&] {
        // Five download commands and the two option buttons make the seven false values expected
        // below.
        for (int k = 0; k < 5; ++k)
            downloadDuringUpdate << fixture.command(k)->isEnabled();
        downloadDuringUpdate << option(fixture, 0)->isEnabled() << option(fixture, 1)->isEnabled();
        closed = window.close();
        // A command started meanwhile (its button's click, whatever the button's state) does not run.
        emit fixture.command(4)->clicked();
    });
    fixture.emulator.clearFrames();
    QTest::mouseClick(option(fixture, 0), Qt::LeftButton);
    QCOMPARE(downloadDuringUpdate, QList<bool>(7, false));
    QVERIFY(!closed);
    QVERIFY(window.isVisible());
    QVERIFY(!fixture.sent("RO,W,"));
    // The attempted close and the extra command neither cut the upload short nor slipped a frame
    // into it: IN,R,, the warning and DW,W, are all there is.
    QCOMPARE(fixture.emulator.bodies().size(), 3);
    // The download commands are as the information read left them.
    for (int k = 0; k < 5; ++k)
        QVERIFY(fixture.command(k)->isEnabled());
}

void tst_OptionUpload::dateTimeSet()
{
    DownloadFixture fixture;
    // Two days in seconds, 172800. It has to be set before the read, because the offset checked
    // below comes from the clock the instrument reports then.
    fixture.setInstrumentClockBehind(2 * 86400);
    QVERIFY(readSettings(fixture));
    clsInstrument &instrument = *fixture.window->downloadPage().connectedInstrument();
    // The limit lies a little under the two days, so small differences in time do not fail the
    // test.
    QVERIFY(oledate::toDays(instrument.SysDateOffset()) > 1.9);
    // The frame carries whole seconds. A clock read at 12:00:05.700 is sent as 12:00:05, which
    // would lie before an exact start time, so the start is moved back by 999 ms.
    const QDateTime before = oledate::wallClockNow().addMSecs(-999);
    QTest::mouseClick(option(fixture, 1), Qt::LeftButton);
    const QDateTime after = oledate::wallClockNow();

    // The serial number is asked first: the clock is set only in the instrument read.
    const QList<QByteArray> bodies = fixture.emulator.bodies();
    QCOMPARE(bodies.size(), 2);
    QCOMPARE(bodies.constFirst(), QByteArray("IN,R,"));
    QVERIFY(bodies.constLast().startsWith("HC,W,"));
    QDateTime sent =
        QDateTime::fromString(QString::fromLatin1(bodies.constLast().mid(5)), QStringLiteral("yyMMddHHmmss"));
    // Qt reads a two-digit "yy" as a year in the 1900s, so 25 becomes 1925. Adding 100 years gives
    // 2025, which can be compared with the wall clock.
    sent = wallclock::at(sent.date().addYears(100), sent.time());
    QVERIFY2(sent >= before && sent <= after, qPrintable(sent.toString(Qt::ISODate)));
    // After a successful write the instrument's clock agrees with the computer's, so the stored
    // offset drops from about two days to zero.
    QCOMPARE(instrument.SysDateOffset(), oledate::fromSerial(0));
    QCOMPARE(askedMessages(fixture.script), (QStringList{message(5309, 5310, dialogs::Icon::Question),
                                                         message(5311, 5312, dialogs::Icon::Information)}));
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5429, Green));
}

void tst_OptionUpload::refusedTimeKeepsTheOffset()
{
    DownloadFixture fixture;
    fixture.setInstrumentClockBehind(2 * 86400);
    QVERIFY(readSettings(fixture));
    const QDateTime offset = fixture.window->downloadPage().connectedInstrument()->SysDateOffset();
    // Refused, and refused again when the link asks once more.
    for (int k = 0; k < 2; ++k)
        fixture.emulator.scriptReply("HC,W", instrumentframes::reply("HC,W", instrumentframes::NAK));
    QTest::mouseClick(option(fixture, 1), Qt::LeftButton);

    QCOMPARE(fixture.window->downloadPage().connectedInstrument()->SysDateOffset(), offset);
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5439, Red));
    // The question was answered and the instrument itself refused, so the text is 5439 alone,
    // without the added reason that refusal() expects.
    QCOMPARE(askedMessages(fixture.script),
             (QStringList{message(5309, 5310, dialogs::Icon::Question), message(5439, 5314, dialogs::Icon::Critical)}));
    QVERIFY(!fixture.window->Progress->IsLoaded());

    // No: nothing is sent.
    fixture.emulator.clearFrames();
    // Answers the next question with No. Even IN,R, stays unsent, so the question comes before the
    // serial number is asked.
    fixture.script.answer(dialogs::No);
    QTest::mouseClick(option(fixture, 1), Qt::LeftButton);
    QVERIFY(fixture.emulator.bodies().isEmpty());
}

void tst_OptionUpload::openEditIsEnteredFirst_data()
{
    QTest::addColumn<int>("command"); // 0 Update, 1 Date/Time Set
    QTest::addColumn<bool>("inGrid"); // typed in the first gas's warning cell, else in the user box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QByteArray>("written"); // the settings frame the instrument gets; empty: none
    QTest::newRow("Update, entry in the grid")
        << 0 << true << "12" << false << QByteArray("A7,W,00,      12,      50,     100,********,********");
    QTest::newRow("Update, refused entry in the grid") << 0 << true << "9999" << true << QByteArray();
    // Typed in lower case but expected in upper case in the frame.
    QTest::newRow("Update, user box") << 0 << false << "op9" << false << QByteArray("XZ,W,**,OP9");
    // The entry is still taken into the settings, but Date/Time Set sends the clock and no
    // settings, hence the empty frame.
    QTest::newRow("Date/Time Set, entry in the grid") << 1 << true << "12" << false << QByteArray();
    QTest::newRow("Date/Time Set, refused entry in the grid") << 1 << true << "9999" << true << QByteArray();
}

void tst_OptionUpload::openEditIsEnteredFirst()
{
    QFETCH(int, command);
    QFETCH(bool, inGrid);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QByteArray, written);
    DownloadFixture fixture;
    QVERIFY(readSettings(fixture));
    frmMain &window = *fixture.window;
    // Keyboard focus needs an active window. Without the wait, focusWidget() could return null and
    // the editor would not be found.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    OptionPage &page = *window.pages.option;
    FlexGrid &grid = *page.vfgOption;
    // Row 2, column 1 is the warning of the first gas, which Warning(0) returns. The text is kept
    // to show that a refused entry puts the old one back.
    const QString shownBefore = grid.TextMatrix(2, 1);
    if (inGrid) {
        grid.setFocus();
        grid.setCurrentCell(2, 1);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(grid.isEditing() && editor);
        // Replaces the whole text and deliberately sends no Return, so the entry is still
        // uncommitted when the command starts.
        editor->setText(typed);
    } else {
        QLineEdit *box = page.txtOption[2];
        box->setFocus();
        // With the old text selected, the first key replaces it; otherwise the typed letters would
        // be added to it.
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    // The button takes no focus: the editor is still open when the command starts.
    option(fixture, command)->click();

    QVERIFY(!grid.isEditing());
    const QList<QByteArray> bodies = fixture.emulator.bodies();
    const QList<dialogs::Request> messages = fixture.script.messages();
    if (refused) {
        // A refused entry ends the command before its question: the one message is about the
        // range, and no frame goes out.
        QVERIFY(bodies.isEmpty());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.constFirst().text.contains(QStringLiteral(": 9999 is outside ")),
                 qPrintable(messages.constFirst().text));
        QCOMPARE(grid.TextMatrix(2, 1), shownBefore);
        return;
    }
    QCOMPARE(messages.constFirst().text, modMain::LoadText(5309));
    QCOMPARE(messages.constLast().text, modMain::LoadText(5311));
    if (inGrid) {
        QCOMPARE(grid.TextMatrix(2, 1), typed);
        QCOMPARE(window.downloadPage().connectedInstrument()->Warning(0), typed.toFloat());
    }
    if (command == 1)
        QVERIFY(bodies.constLast().startsWith("HC,W,"));
    const QList<QByteArray> writes = writeFrames(bodies);
    // A write other than HC,W, counts as a settings write. This catches a Date/Time Set that also
    // uploads the entry just committed.
    const bool settingsWritten =
        std::any_of(writes.cbegin(), writes.cend(), [](const QByteArray &body) { return !body.startsWith("HC,W,"); });
    QCOMPARE(settingsWritten, !written.isEmpty());
    // Compared after trimming because a text field may arrive padded with blanks at the end.
    if (!written.isEmpty())
        QVERIFY2(std::any_of(bodies.cbegin(), bodies.cend(),
                             [&written](const QByteArray &body) { return body.trimmed() == written; }),
                 bodies.join(" | ").constData());
}

void tst_OptionUpload::detailSettingsReachTheInstrument()
{
    DownloadFixture fixture;
    QVERIFY(readSettings(fixture));
    frmMain &window = *fixture.window;
    // In the dialog the user types a name over entry 6, the instrument's blank filler, and presses OK.
    QTimer::singleShot(0, &window, [] {
        // The click below does not return while the modal dialog is open. This lambda is therefore
        // queued beforehand and runs in the dialog's own event loop.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *stations = dialog->findChild<FlexGrid *>(QStringLiteral("vfgStation"));
        stations->setFocus();
        stations->setCurrentCell(5, 1);
        // The first letter goes to the grid and opens the editor. The rest has to go to that
        // editor, which does not exist until then, so the name is typed in two parts.
        QTest::keyClicks(stations, QStringLiteral("N")); // typing on a cell opens its editor
        if (auto *editor = stations->findChild<QLineEdit *>()) {
            QTest::keyClicks(editor, QStringLiteral("ew site"));
            QTest::keyClick(editor, Qt::Key_Return);
            // Lets pending events run after Return, so that the entry is settled before OK is
            // pressed.
            eventloop::letRun();
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QTest::mouseClick(window.pages.option->cmdOptionDisp[7], Qt::LeftButton);
    // Also fails if the dialog never appeared, since the lambda then returns without typing
    // anything.
    QCOMPARE(window.downloadPage().connectedInstrument()->StationList(5), QStringLiteral("New site"));

    option(fixture, 0)->click();
    QList<QByteArray> stationWrites = fixture.emulator.bodies();
    stationWrites.removeIf([](const QByteArray &body) { return !body.startsWith("XS,W,"); });
    // One frame, for entry 05 alone: the rest of the list is unchanged and not sent. "New site"
    // has 8 characters and is padded to 16, and the emulator keeps it padded while StationList(5)
    // returns it without the blanks.
    QCOMPARE(stationWrites, QList<QByteArray>{"XS,W,05,New site        "});
    QCOMPARE(fixture.emulator.instrument().identity().stationList.at(5), QByteArray("New site        "));
    QCOMPARE(fixture.script.messages().constLast().text, modMain::LoadText(5311));
}

// The class is declared in this source file, so the moc output for its Q_OBJECT has to be included
// here as well, after the class.
KV_TEST_MAIN(tst_OptionUpload)
#include "tst_optionupload.moc"
