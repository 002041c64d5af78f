// What the pages show of the instrument on the link, against the instrument emulator: the
// instrument once its information is read, and no instrument from the moment the line is lost or
// the instrument is switched off until the next instrument's information is read; the Instruments
// page shows what the instrument holds, not edits waiting for Update. The pages follow the notice
// that the instrument read changed, each change told once: none is shown anew by its page button
// before it is looked at.

#include "DownloadFixture.h"

#include "instrument/clsInstrument.h"
#include "pages/DownloadPage.h"
#include "pages/InstrumentsPage.h"
#include "pages/OptionPage.h"
#include "platform/FlexGrid.h"
#include "records/StatusColours.h"
#include "support/InstrumentFrames.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

enum Moment {
    FirstRead,
    LineLost,
    OtherConnected,
    OtherRead,
    OtherAnswersClear,  // another instrument answers on the line: the data clear finds it
    OtherAnswersUpdate, // the same, found by Update
    OtherAnsweredRead,  // found by the data clear, then read
    SwitchedOff,        // Power Off, and the program's reset after it
};
enum Update { NoUpdate, UpdateWritten, UpdateAnsweredNo, UpdateRefusedByInstrument };

const QByteArray kFirstSerial("KVD1234567");
const QByteArray kOtherSerial("KVD7654321");

// Every text the Instruments and Option pages and the download page's identity boxes show of an
// instrument: identity, dates, values and the instrument's clock.
QStringList instrumentTexts(const frmMain &window)
{
    QStringList texts;
    const InstrumentsPage &instruments = *window.pages.instruments;
    for (const int box : {3, 4, 5})
        texts << instruments.lblInst[std::size_t(box)]->text();
    for (const FlexGrid *grid :
         {instruments.vfgInst, instruments.vfgBump, instruments.vfgInstSensor, window.pages.option->vfgOption})
        for (int row = 2; row < grid->Rows(); ++row)
            for (int col = 1; col < grid->Cols(); ++col)
                texts << grid->TextMatrix(row, col);
    for (const QLineEdit *box : window.pages.option->txtOption)
        texts << box->text();
    for (const QComboBox *list : {window.pages.option->cmbStation, window.pages.option->cmbUser})
        texts << list->currentText();
    texts << window.pages.option->lblOption[6]->text();
    for (const int box : {5, 6, 7})
        texts << window.pages.download->lblStatus[std::size_t(box)]->text();
    texts.removeAll(QString());
    texts.removeAll(QStringLiteral("-----"));
    return texts;
}

} // namespace

class tst_ConnectedView : public QObject
{
    Q_OBJECT

private slots:
    void pagesShowTheInstrumentOnTheLink_data();
    void pagesShowTheInstrumentOnTheLink();
    void instrumentsPageShowsWhatTheInstrumentHolds_data();
    void instrumentsPageShowsWhatTheInstrumentHolds();
};

void tst_ConnectedView::pagesShowTheInstrumentOnTheLink_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<QByteArray>("serial"); // the instrument shown; empty: none
    QTest::newRow("first instrument read") << int(FirstRead) << kFirstSerial;
    QTest::newRow("line lost") << int(LineLost) << QByteArray();
    QTest::newRow("another instrument connected, not read") << int(OtherConnected) << QByteArray();
    QTest::newRow("another instrument read") << int(OtherRead) << kOtherSerial;
    QTest::newRow("another instrument answers, found by the clear") << int(OtherAnswersClear) << QByteArray();
    QTest::newRow("another instrument answers, found by Update") << int(OtherAnswersUpdate) << QByteArray();
    QTest::newRow("another instrument answered, then read") << int(OtherAnsweredRead) << kOtherSerial;
    QTest::newRow("switched off") << int(SwitchedOff) << QByteArray();
}

void tst_ConnectedView::pagesShowTheInstrumentOnTheLink()
{
    QFETCH(int, moment);
    QFETCH(QByteArray, serial);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.downloadPage().cmdDown_Click(1);
    window.cmdInst_Click(1);
    QVERIFY(window.pages.instruments->isVisible());
    // The instrument clock is shown once the supervision timer has ticked.
    QTRY_VERIFY(!window.pages.option->lblOption[6]->text().isEmpty());

    InstrumentIdentity otherIdentity = DownloadFixture::otherInstrument();
    otherIdentity.stationId = QByteArray("OTHER STATION").leftJustified(16, ' ');
    InstrumentEmulator other;
    QSignalSpy changes(&window.instrumentRead(), &InstrumentReadNotice::changed);
    switch (Moment(moment)) {
    case FirstRead:
        // Read once more: the pages show the read again, whatever they showed before.
        window.downloadPage().cmdDown_Click(1);
        break;
    case LineLost:
    case OtherConnected:
    case OtherRead:
        fixture.emulator.cutLine();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.shownLines().constLast(), DownloadFixture::line(5492, statuscolour::Blue),
                                  5000);
        if (moment == LineLost)
            break;
        other.setIdentity(otherIdentity);
        qputenv("KVDORIN_SERIAL_PORT", other.slavePath().toLocal8Bit());
        QVERIFY(fixture.connected());
        break;
    case OtherAnswersClear:
    case OtherAnswersUpdate:
    case OtherAnsweredRead:
        // Swapped faster than the link notices a silence; the command is refused.
        fixture.emulator.setIdentity(otherIdentity);
        if (moment == OtherAnswersUpdate)
            window.pages.option->cmdOption[0]->click();
        else
            fixture.command(3)->click();
        QCOMPARE(fixture.script.messages().constLast().icon, dialogs::Icon::Critical);
        break;
    case SwitchedOff:
        fixture.script.answer(dialogs::Yes);
        fixture.command(4)->click();
        QVERIFY(fixture.sent("RO,W,"));
        break;
    }
    if (moment == OtherRead || moment == OtherAnsweredRead)
        window.downloadPage().cmdDown_Click(1);
    // Once the supervision timer has ticked the clocks follow what is shown.
    const qint32 ticks = window.supervision().tickCount();
    QTRY_VERIFY(window.supervision().tickCount() != ticks);

    const InstrumentsPage &instruments = *window.pages.instruments;
    const OptionPage &option = *window.pages.option;
    const bool shown = !serial.isEmpty();
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.constLast().constFirst().value<InstrumentReadNotice::Change>(),
             shown ? InstrumentReadNotice::Change::Read : InstrumentReadNotice::Change::Forgotten);
    QCOMPARE(instruments.title(), modMain::LoadText(shown ? 5059 : 5057));
    QCOMPARE(instruments.lblInst[3]->text().trimmed(), QString::fromLatin1(serial));
    QCOMPARE(option.txtOption[0]->text().trimmed(), QString::fromLatin1(serial));
    QCOMPARE(window.pages.download->lblStatus[5]->text().trimmed(), QString::fromLatin1(serial));
    QCOMPARE(option.cmdOption[0]->isEnabled(), shown);
    QCOMPARE(option.cmdOption[1]->isEnabled(), shown);
    // Download Logger Data and Clear Logger Data wait for the instrument's read.
    QCOMPARE(fixture.command(2)->isEnabled(), shown);
    QCOMPARE(fixture.command(3)->isEnabled(), shown);
    QCOMPARE(option.lblOption[6]->text().isEmpty(), !shown);
    if (!shown) {
        // Nothing of the instrument read before: captions, dashes and empty cells only.
        QCOMPARE(instrumentTexts(window), QStringList());
        QCOMPARE(option.vfgOption->TextMatrix(2, 1), QStringLiteral("-----"));
    } else {
        QVERIFY(!instrumentTexts(window).filter(QString::fromLatin1(serial)).isEmpty());
    }
}

void tst_ConnectedView::instrumentsPageShowsWhatTheInstrumentHolds_data()
{
    QTest::addColumn<bool>("inGrid"); // typed in the CO alarm cell, else in the user box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("update");
    QTest::addColumn<QString>("held"); // what the Instruments page shows, and a new read too
    QTest::newRow("alarm entered, no Update") << true << "77" << int(NoUpdate) << "50";
    QTest::newRow("alarm entered, Update") << true << "77" << int(UpdateWritten) << "77";
    QTest::newRow("alarm entered, Update answered No") << true << "77" << int(UpdateAnsweredNo) << "50";
    QTest::newRow("alarm entered, instrument refuses the write")
        << true << "77" << int(UpdateRefusedByInstrument) << "50";
    QTest::newRow("user typed, no Update") << false << "OP9" << int(NoUpdate) << "USER 01";
    QTest::newRow("user typed, Update") << false << "OP9" << int(UpdateWritten) << "OP9";
}

void tst_ConnectedView::instrumentsPageShowsWhatTheInstrumentHolds()
{
    QFETCH(bool, inGrid);
    QFETCH(QString, typed);
    QFETCH(int, update);
    QFETCH(QString, held);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.downloadPage().cmdDown_Click(1);
    window.cmdInst_Click(4);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    OptionPage &option = *window.pages.option;
    FlexGrid &grid = *option.vfgOption;
    constexpr int coRow = 4; // gas 2
    constexpr int alarmCol = 2;
    // The user's entry on the Option page, entered with Enter.
    if (inGrid) {
        grid.setFocus();
        grid.setCurrentCell(coRow, alarmCol);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(grid.isEditing() && editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid.isEditing());
    } else {
        QLineEdit *box = option.txtOption[2];
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    if (update == UpdateAnsweredNo)
        fixture.script.answer(dialogs::No);
    if (update == UpdateRefusedByInstrument) {
        // Refused, and refused again when the link asks once more.
        const QByteArray write = inGrid ? "A7,W" : "XZ,W";
        for (int k = 0; k < 2; ++k)
            fixture.emulator.scriptReply(write, instrumentframes::reply(write, instrumentframes::NAK));
    }
    QSignalSpy changes(&window.instrumentRead(), &InstrumentReadNotice::changed);
    if (update != NoUpdate)
        option.cmdOption[0]->click();
    const QList<dialogs::Request> messages = fixture.script.messages();
    QCOMPARE(!messages.isEmpty() && messages.constLast().text == modMain::LoadText(5311), update == UpdateWritten);
    // Only a write the instrument took changes what it holds, and says so once.
    QCOMPARE(changes.size(), update == UpdateWritten ? 1 : 0);
    if (update == UpdateWritten)
        QCOMPARE(changes.constFirst().constFirst().value<InstrumentReadNotice::Change>(),
                 InstrumentReadNotice::Change::Uploaded);

    // The Option page keeps the edit; the Instruments page and the identity boxes show the instrument.
    const auto instrumentsPageText = [&window, inGrid] {
        return inGrid ? window.pages.instruments->vfgInstSensor->TextMatrix(coRow, alarmCol)
                      : window.pages.instruments->lblInst[5]->text().trimmed();
    };
    QCOMPARE(inGrid ? grid.TextMatrix(coRow, alarmCol) : option.txtOption[2]->text(), typed);
    // Shown so at once, behind the Option page, and when the page buttons show them again.
    QCOMPARE(instrumentsPageText(), held);
    if (!inGrid)
        QCOMPARE(window.pages.download->lblStatus[7]->text().trimmed(), held);
    window.cmdInst_Click(1);
    QCOMPARE(instrumentsPageText(), held);
    if (!inGrid) {
        window.cmdInst_Click(0);
        QCOMPARE(window.pages.download->lblStatus[7]->text().trimmed(), held);
    }
    // That is what the instrument holds: a new read shows the same.
    window.downloadPage().cmdDown_Click(1);
    QCOMPARE(instrumentsPageText(), held);
}

KV_TEST_MAIN(tst_ConnectedView)
#include "tst_connectedview.moc"
