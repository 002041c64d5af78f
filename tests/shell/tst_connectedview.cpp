// What the pages show of the instrument on the link, against the instrument emulator: the
// instrument once its information is read, and no instrument from the moment the line is lost
// until the next instrument's information is read.

#include "DownloadFixture.h"

#include "instrument/clsInstrument.h"
#include "pages/InstrumentsPage.h"
#include "pages/OptionPage.h"
#include "pages/StatusColours.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

enum Moment { FirstRead, LineLost, OtherConnected, OtherRead };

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
    for (const FlexGrid *grid : {instruments.vfgInst, instruments.vfgBump, instruments.vfgInstSensor,
                                 window.pages.option->vfgOption})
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
};

void tst_ConnectedView::pagesShowTheInstrumentOnTheLink_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<QByteArray>("serial"); // the instrument shown; empty: none
    QTest::newRow("first instrument read") << int(FirstRead) << kFirstSerial;
    QTest::newRow("line lost") << int(LineLost) << QByteArray();
    QTest::newRow("another instrument connected, not read") << int(OtherConnected) << QByteArray();
    QTest::newRow("another instrument read") << int(OtherRead) << kOtherSerial;
}

void tst_ConnectedView::pagesShowTheInstrumentOnTheLink()
{
    QFETCH(int, moment);
    QFETCH(QByteArray, serial);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.cmdDown_Click(1);
    window.cmdInst_Click(1);
    QVERIFY(window.pages.instruments->isVisible());
    // The instrument clock is shown once the supervision timer has ticked.
    QTRY_VERIFY(!window.pages.option->lblOption[6]->text().isEmpty());

    InstrumentEmulator other;
    if (moment >= LineLost) {
        fixture.emulator.cutLine();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.shownLines().constLast(), DownloadFixture::line(5492, statuscolour::Blue),
                                  5000);
    }
    if (moment >= OtherConnected) {
        InstrumentIdentity identity = InstrumentIdentity::sampleRunningNow();
        identity.serialNo = kOtherSerial.leftJustified(20, ' ');
        identity.stationId = QByteArray("OTHER STATION").leftJustified(16, ' ');
        other.setIdentity(identity);
        qputenv("KVDORIN_SERIAL_PORT", other.slavePath().toLocal8Bit());
        QVERIFY(fixture.connected());
    }
    if (moment == OtherRead)
        window.cmdDown_Click(1);
    // Let the supervision timer tick: the clocks follow what is shown.
    QTest::qWait(250);

    const InstrumentsPage &instruments = *window.pages.instruments;
    const OptionPage &option = *window.pages.option;
    const bool shown = !serial.isEmpty();
    QCOMPARE(instruments.title(), modMain::LoadText(shown ? 5059 : 5057));
    QCOMPARE(instruments.lblInst[3]->text().trimmed(), QString::fromLatin1(serial));
    QCOMPARE(option.txtOption[0]->text().trimmed(), QString::fromLatin1(serial));
    QCOMPARE(window.pages.download->lblStatus[5]->text().trimmed(), QString::fromLatin1(serial));
    QCOMPARE(option.cmdOption[0]->isEnabled(), shown);
    QCOMPARE(option.cmdOption[1]->isEnabled(), shown);
    QCOMPARE(option.lblOption[6]->text().isEmpty(), !shown);
    if (!shown) {
        // Nothing of the instrument read before: captions, dashes and empty cells only.
        QCOMPARE(instrumentTexts(window), QStringList());
        QCOMPARE(option.vfgOption->TextMatrix(2, 1), QStringLiteral("-----"));
    } else {
        QVERIFY(!instrumentTexts(window).filter(QString::fromLatin1(serial)).isEmpty());
    }
}

QTEST_MAIN(tst_ConnectedView)
#include "tst_connectedview.moc"
