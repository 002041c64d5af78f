// The Option page filled from an instrument's settings built in code: fills that change nothing,
// the grid's colours and edits, the text boxes, and the display options through the dialog seam.

#include "InstrumentPagesFixture.h"

#include "core/DisplayFont.h"
#include "instrument/InstrumentProperties.h"
#include "instrument/SettingsFile.h"
#include "pages/BrowsePage.h"
#include "pages/OptionPage.h"
#include "platform/wincolor.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace instrumentpages;

namespace {

const QColor kRed(255, 0, 0);

// Sets one setting of gas `gas` by its property name.
void setGasValue(clsInstrument &instrument, const QString &property, int gas, const QVariant &value)
{
    const std::optional<instrument::PropertyId> id = instrument::propertyByName(property);
    if (!id)
        qFatal("No property %s", qPrintable(property));
    instrument.setValue(*id, value, gas);
}

// The columns of a grid row in the given colour.
QList<int> columnsColoured(const FlexGrid &grid, int row, const QColor &colour)
{
    QList<int> columns;
    for (int col = 1; col < grid.Cols(); ++col)
        if (grid.CellBackColor(row, col) == colour)
            columns << col;
    return columns;
}

// Opens the editor of a cell with F2; null when the cell refuses it.
QLineEdit *editCell(FlexGrid &grid, int row, int col)
{
    grid.setFocus();
    grid.setCurrentCell(row, col);
    QTest::keyClick(&grid, Qt::Key_F2);
    return grid.isEditing() ? qobject_cast<QLineEdit *>(QApplication::focusWidget()) : nullptr;
}

// Enters the text in the cell with Enter; false when the editor stayed open (it is then closed
// with Escape).
bool enterInCell(FlexGrid &grid, int row, int col, const QString &text)
{
    QLineEdit *editor = editCell(grid, row, col);
    if (!editor)
        qFatal("The cell (%d, %d) cannot be edited", row, col);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    eventloop::letRun();
    if (!grid.isEditing())
        return true;
    QTest::keyClick(editor, Qt::Key_Escape);
    eventloop::letRun();
    return false;
}

} // namespace

class tst_OptionPage : public QObject
{
    Q_OBJECT

private slots:
    void fillShowsWithoutWriting_data();
    void fillShowsWithoutWriting();
    void userChoicesWrite();
    void gridColours_data();
    void gridColours();
    void gridEdits_data();
    void gridEdits();
    void refusedEntryAndEscape_data();
    void refusedEntryAndEscape();
    void autoCalibrationClearedOnceItTurnedRed();
    void stelRedFromTheFillStaysUntilRefilled();
    void textBoxes_data();
    void textBoxes();
    void fontAndColours();
    void fontSizeOutsideTheOfferedIsRefused_data();
    void fontSizeOutsideTheOfferedIsRefused();
    void detailSettingsEditTheInstrument();
    void detailSettingsWaitForARunningOperation_data();
    void detailSettingsWaitForARunningOperation();
};

void tst_OptionPage::fillShowsWithoutWriting_data()
{
    QTest::addColumn<bool>("linkIdle");
    QTest::newRow("data layout") << false;
    QTest::newRow("empty layout") << true;
}

void tst_OptionPage::fillShowsWithoutWriting()
{
    QFETCH(bool, linkIdle);
    PagesFixture fixture;
    clsInstrument instrument = readInstrument();
    instrument.setStationID(QStringLiteral("UNLISTED"));
    instrument.setUserID(QStringLiteral("OP2"));
    instrument.setUserList(5, QStringLiteral("OP2"));
    instrument.setIntervals(45);
    instrument.setLogOverWrite(1);
    instrument.setBuzzerSilence(1);
    instrument.setBLE(1);
    instrument.setVN(QStringLiteral("2.10"));
    instrument.setBLEsuspendON(1);
    instrument.setCalInitialGo(1);
    instrument.setAM(1);
    instrument.ClearChangeFlags();
    fixture.hold(instrument, linkIdle);
    frmMain &window = *fixture.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.cmdInst[4], Qt::LeftButton);
    const OptionPage &page = *window.pages.option;
    QVERIFY(page.isVisible());

    // Showing the settings writes none of them back.
    const clsInstrument &held = *window.downloadPage().connectedInstrument();
    QVERIFY(samples::raisedFlags(held).isEmpty());
    QCOMPARE(held.Intervals(), qint16(45));
    QCOMPARE(held.StationID(), QStringLiteral("UNLISTED"));

    if (linkIdle) {
        // Settings that may be another instrument's: empty lists, no ticks, no BLE program number.
        QCOMPARE(page.cmbStation->count(), 0);
        QCOMPARE(page.cmbUser->count(), 0);
        QCOMPARE(page.cmbStation->currentText(), QString());
        for (const QCheckBox *box : {page.chkOverWrite, page.chkXA, page.chkO4, page.Check1[0], page.Check1[1]})
            QVERIFY(!box->isChecked());
        QVERIFY(page.chkO4->isHidden());
        QVERIFY(page.lblOption[11]->isHidden());
    } else {
        // An ID no entry equals is shown without a selection; of two equal entries the later one.
        QCOMPARE(page.cmbStation->count(), 128);
        QCOMPARE(page.cmbStation->currentIndex(), -1);
        QCOMPARE(page.cmbStation->placeholderText(), QStringLiteral("UNLISTED"));
        QCOMPARE(page.cmbUser->currentIndex(), 5);
        QVERIFY(page.chkOverWrite->isChecked());
        QVERIFY(page.chkXA->isChecked());
        QVERIFY(!page.chkO4->isHidden());
        QVERIFY(page.chkO4->isChecked());
        QCOMPARE(page.lblOption[11]->text(), QStringLiteral("2.10"));
        QVERIFY(page.Check1[1]->isChecked());
        QVERIFY(!page.Check1[0]->isChecked());
    }
    QVERIFY(page.cmdOptionDisp[8]->isHidden());
    QVERIFY(page.cmdOption[2]->isHidden());
    const FlexGrid &grid = *page.vfgOption;
    QCOMPARE(grid.Rows(), 6);
    QCOMPARE(grid.Cols(), 7);
    if (linkIdle) {
        QCOMPARE(page.txtOption[0]->text(), QString());
        QCOMPARE(page.cmbInterval->currentText(), QStringLiteral("300"));
        QCOMPARE(rowTexts(grid, 0),
                 (QStringList{"", "Warning and Alarm point", "Warning and Alarm point", "Warning and Alarm point",
                              "Warning and Alarm point", "Warning and Alarm point", ""}));
        QCOMPARE(rowTexts(grid, 1), (QStringList{"Gas", "Warning", "Alarm", "AlarmH", "STEL", "TWA", "Auto Cal."}));
        QCOMPARE(rowTexts(grid, 3),
                 QStringList{QStringLiteral("D1(20.0ppm)")} + QStringList(6, QStringLiteral("-----")));
    } else {
        QCOMPARE(page.txtOption[0]->text(), QStringLiteral("SN0001"));
        QCOMPARE(page.txtOption[1]->text(), QStringLiteral("UNLISTED"));
        QCOMPARE(page.cmbInterval->currentIndex(), -1);
        QCOMPARE(page.cmbInterval->placeholderText(), QStringLiteral("45"));
        QCOMPARE(page.cmbInterval->count(), 7);
        QCOMPARE(rowTexts(grid, 0), (QStringList{"", "Sensor", "Sensor", "Sensor", "Sensor", "Sensor", "Sensor"}));
        QCOMPARE(rowTexts(grid, 1),
                 (QStringList{"Gas", "Warning", "Alarm", "AlarmH", "STEL", "TWA (A-1H)", "Auto Cal."}));
        QCOMPARE(rowTexts(grid, 3), (QStringList{"OXY(25.0vol%)", "19.5", "18.0", "23.5", "-----", "-----", "20.9"}));
    }
    QCOMPARE(grid.mergedColumns(0, 2).first, 1);
    QCOMPARE(grid.CellAlignment(4, 3), FlexGrid::flexAlignCenterCenter);
}

void tst_OptionPage::userChoicesWrite()
{
    PagesFixture fixture;
    clsInstrument instrument = readInstrument();
    instrument.setIntervals(45);
    instrument.ClearChangeFlags();
    fixture.hold(instrument);
    frmMain &window = *fixture.window;
    fixture.showPage(4);
    OptionPage &page = *window.pages.option;
    const clsInstrument &held = *window.downloadPage().connectedInstrument();

    page.cmbInterval->setFocus();
    QTest::keyClick(page.cmbInterval, Qt::Key_Down);
    QCOMPARE(page.cmbInterval->currentText(), QStringLiteral("10"));
    QCOMPARE(held.Intervals(), qint16(10));
    // The interval no entry held is not offered.
    QCOMPARE(page.cmbInterval->findText(QStringLiteral("45")), -1);
    page.cmbStation->setFocus();
    QTest::keyClick(page.cmbStation, Qt::Key_Down);
    QCOMPARE(held.StationID(), QStringLiteral("ST-B"));
    page.chkXA->click();
    QCOMPARE(held.BuzzerSilence(), qint16(1));
    page.Check1[0]->click();
    QCOMPARE(held.BumpInitialGo(), qint16(1));
    QCOMPARE(samples::raisedFlags(held), (QStringList{"Change_StationID(0)", "Change_Interval(0)",
                                                      "Change_BuzzerSilence(0)", "Change_BumpInitialGo(0)"}));
}

void tst_OptionPage::gridColours_data()
{
    QTest::addColumn<int>("gas");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("red");
    QTest::addColumn<QList<int>>("readOnly");

    const QList<int> none;
    const QList<int> noStelOrTwa{4, 5, 6};
    QTest::newRow("in order") << 0 << "Warning" << QVariant(10.0f) << none << noStelOrTwa;
    QTest::newRow("warning above alarm") << 0 << "Warning" << QVariant(60.0f) << QList<int>{1, 2, 3} << noStelOrTwa;
    QTest::newRow("no warning is never out of order") << 0 << "Warning" << QVariant(-101.0f) << none << noStelOrTwa;
    QTest::newRow("oxygen in order") << 1 << "Warning" << QVariant(19.5f) << none << noStelOrTwa;
    QTest::newRow("oxygen warning below its alarm")
        << 1 << "Warning" << QVariant(17.0f) << QList<int>{1, 2, 3} << noStelOrTwa;
    QTest::newRow("oxygen warning above 20.0") << 1 << "Warning" << QVariant(20.5f) << QList<int>{1} << noStelOrTwa;
    QTest::newRow("oxygen high alarm below 21.8") << 1 << "AlarmH" << QVariant(21.7f) << QList<int>{3} << noStelOrTwa;
    QTest::newRow("STEL above its limit") << 2 << "Stel" << QVariant(31.0f) << QList<int>{4} << QList<int>{6};
    QTest::newRow("mixed gas") << 2 << "gasName" << QVariant(QStringLiteral("H2_CO-H2")) << none
                               << QList<int>{1, 2, 3, 4, 5, 6};
    // Painted red, then locked by the fill's last step.
    QTest::newRow("auto calibration out of range") << 3 << "AutoCalib" << QVariant(600.0f) << none << QList<int>{6};
}

void tst_OptionPage::gridColours()
{
    QFETCH(int, gas);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    PagesFixture fixture;
    clsInstrument instrument = readInstrument();
    setGasValue(instrument, property, gas, value);
    fixture.hold(instrument);
    fixture.window->FillOptionPage();
    const FlexGrid &grid = *fixture.window->pages.option->vfgOption;
    QTEST(columnsColoured(grid, gas + 2, kRed), "red");
    QTEST(columnsColoured(grid, gas + 2, grid.BackColorFixed()), "readOnly");
}

void tst_OptionPage::gridEdits_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("gas");
    QTest::addColumn<int>("col");
    QTest::addColumn<float>("digit"); // the gas's resolution; NaN: the sample's
    QTest::addColumn<float>("limit"); // the gas's upper alarm limit; NaN: the sample's
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message"); // why the entry was refused; empty: accepted
    QTest::addColumn<QString>("cell");
    QTest::addColumn<float>("stored");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const float sample = std::nanf("");
    QTest::newRow("warning") << english << 0 << 1 << sample << sample << "12"
                             << ""
                             << "12" << 12.0f;
    QTest::newRow("rounded to the resolution") << english << 1 << 1 << sample << sample << "19.46"
                                               << ""
                                               << "19.5" << 19.5f;
    QTest::newRow("resolution 0 keeps the entry") << english << 2 << 2 << 0.0f << sample << "2.37"
                                                  << ""
                                                  << "2.4" << 2.37f;
    QTest::newRow("STEL") << english << 2 << 4 << sample << sample << " 4 "
                          << ""
                          << "4.0" << 4.0f;
    QTest::newRow("TWA") << english << 3 << 5 << sample << sample << "30"
                         << ""
                         << "30" << 30.0f;
    QTest::newRow("above the limit") << english << 0 << 1 << sample << sample << "101"
                                     << "HC Warning: 101 is outside 0 – 100."
                                     << "10" << 10.0f;
    QTest::newRow("far above the limit") << english << 3 << 2 << sample << sample << "9999"
                                         << "CO Alarm: 9999 is outside 0 – 500."
                                         << "50" << 50.0f;
    QTest::newRow("below the limit, in the gas's decimals") << english << 2 << 4 << sample << sample << "-1"
                                                            << "H2S STEL: -1 is outside 0.0 – 30.0."
                                                            << "5.0" << 5.0f;
    QTest::newRow("letters") << english << 0 << 2 << sample << sample << "abc"
                             << "HC Alarm: abc is outside 0 – 100."
                             << "50" << 50.0f;
    QTest::newRow("dashes") << english << 0 << 2 << sample << sample << "--"
                            << "HC Alarm: -- is outside 0 – 100."
                            << "50" << 50.0f;
    QTest::newRow("cleared level") << english << 0 << 3 << sample << sample << " "
                                   << "HC AlarmH: enter a value from 0 to 100."
                                   << "100" << 100.0f;
    QTest::newRow("wider than the instrument's field") << english << 3 << 3 << sample << 1e9f << "123456789"
                                                       << "CO AlarmH: 123456789 is outside 0 – 1000000000."
                                                       << "200" << 200.0f;
    QTest::newRow("widest the field holds") << english << 3 << 3 << sample << 1e9f << "12345678"
                                            << ""
                                            << "12345678" << 12345678.0f;
    QTest::newRow("comma locale, comma") << german << 1 << 1 << sample << sample << "19,6"
                                         << ""
                                         << "19,6" << 19.6f;
    QTest::newRow("comma locale, point") << german << 1 << 1 << sample << sample << "19.6"
                                         << ""
                                         << "19,6" << 19.6f;
    QTest::newRow("comma locale, refused") << german << 1 << 1 << sample << sample << "30"
                                           << "OXY Warning: 30 is outside 0,0 – 25,0."
                                           << "19,5" << 19.5f;
}

void tst_OptionPage::gridEdits()
{
    QFETCH(QLocale, locale);
    QFETCH(int, gas);
    QFETCH(int, col);
    QFETCH(float, digit);
    QFETCH(float, limit);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    PagesFixture fixture;
    QLocale::setDefault(locale);
    clsInstrument instrument = readInstrument();
    if (!std::isnan(digit))
        instrument.setGasDesit(gas, digit);
    if (!std::isnan(limit))
        instrument.setAlarmHiLimit(gas, limit);
    instrument.ClearChangeFlags();
    clsInstrument &held = fixture.hold(instrument);
    fixture.showPage(4);
    FlexGrid &grid = *fixture.window->pages.option->vfgOption;

    // Accepted or refused, Enter closes the editor; a refused entry leaves the cell as it was.
    QVERIFY(enterInCell(grid, gas + 2, col, entry));
    QTEST(grid.TextMatrix(gas + 2, col), "cell");
    const std::array<QString, 6> properties{"Warning", "Alarm", "AlarmH", "Stel", "Twa", "AutoCalib"};
    const QString property = properties[std::size_t(col - 1)];
    QTEST(held.value(*instrument::propertyByName(property), gas).toFloat(), "stored");
    const bool accepted = message.isEmpty();
    QCOMPARE(samples::raisedFlags(held).size(), accepted ? 1 : 0);
    // The user is told once why.
    const QList<dialogs::Request> messages = fixture.script.messages();
    QCOMPARE(messages.size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(messages.constFirst().text, message);
        QCOMPARE(messages.constFirst().title, modMain::LoadText(5362));
    }
}

void tst_OptionPage::refusedEntryAndEscape_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("escape"); // leave the editor with Escape, else by clicking another cell
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("messages");
    QTest::newRow("refused, another cell clicked") << "9999" << false << "50" << 1;
    QTest::newRow("accepted, another cell clicked") << "60" << false << "60" << 0;
    QTest::newRow("refused, Escape") << "9999" << true << "50" << 0;
    QTest::newRow("accepted, Escape") << "60" << true << "50" << 0;
}

void tst_OptionPage::refusedEntryAndEscape()
{
    QFETCH(QString, entry);
    QFETCH(bool, escape);
    PagesFixture fixture;
    clsInstrument &held = fixture.hold(readInstrument());
    fixture.showPage(4);
    FlexGrid &grid = *fixture.window->pages.option->vfgOption;
    QLineEdit *editor = editCell(grid, 5, 2);
    QVERIFY(editor);
    editor->setText(entry);
    if (escape) {
        QTest::keyClick(editor, Qt::Key_Escape);
    } else {
        const QRect other = grid.visualRect(grid.model()->index(4, 2));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, other.center());
    }
    eventloop::letRun();
    QVERIFY(!grid.isEditing());
    QTEST(grid.TextMatrix(5, 2), "cell");
    QCOMPARE(QString::number(double(held.Alarm(3))), grid.TextMatrix(5, 2));
    QTEST(int(fixture.script.messages().size()), "messages");
}

void tst_OptionPage::autoCalibrationClearedOnceItTurnedRed()
{
    PagesFixture fixture;
    clsInstrument instrument = readInstrument();
    instrument.setAutoCalib(0, 150.0f);
    clsInstrument &held = fixture.hold(instrument);
    fixture.showPage(4);
    FlexGrid &grid = *fixture.window->pages.option->vfgOption;
    QVERIFY(!editCell(grid, 2, 6)); // locked by the fill
    QVERIFY(enterInCell(grid, 2, 1, QStringLiteral("12")));
    QCOMPARE(grid.CellBackColor(2, 6), kRed);

    QVERIFY(enterInCell(grid, 2, 6, QString()));
    QCOMPARE(grid.TextMatrix(2, 6), QStringLiteral("-----"));
    QCOMPARE(held.AutoCalib(0), -101.0f);
    QVERIFY(held.Change_AutoCal(0) != 0);
    // In range now, and still open to edits until the next fill.
    QVERIFY(!grid.CellBackColor(2, 6).isValid());
    QVERIFY(enterInCell(grid, 2, 6, QStringLiteral("60")));
    QCOMPARE(held.AutoCalib(0), 60.0f);
}

void tst_OptionPage::stelRedFromTheFillStaysUntilRefilled()
{
    PagesFixture fixture;
    clsInstrument instrument = readInstrument();
    instrument.setStel(2, 31.0f);
    fixture.hold(instrument);
    fixture.showPage(4);
    FlexGrid &grid = *fixture.window->pages.option->vfgOption;
    QCOMPARE(grid.CellBackColor(4, 4), kRed);
    QVERIFY(enterInCell(grid, 4, 4, QStringLiteral("4")));
    QCOMPARE(grid.CellBackColor(4, 4), kRed);
    fixture.window->FillOptionPage();
    QVERIFY(!grid.CellBackColor(4, 4).isValid());
}

void tst_OptionPage::textBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("small letters typed") << 1 << "abc" << 0 << ""
                                         << "ABC";
    QTest::newRow("identifier signs typed") << 1 << "a-b*c d" << 0 << ""
                                            << "A-B*C D";
    QTest::newRow("other signs refused") << 2 << "a_b.c" << 0 << ""
                                         << "ABC";
    QTest::newRow("21st character refused") << 0 << "abcdefghijklmnopqrstu" << 0 << ""
                                            << "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("backspace at the limit") << 0 << "abcdefghijklmnopqrst" << 1 << ""
                                            << "ABCDEFGHIJKLMNOPQRS";
    QTest::newRow("pasted") << 1 << "" << 0 << "ab-c!d*é"
                            << "AB-CD*";
    QTest::newRow("pasted too long") << 2 << "" << 0 << "abcdefghijklmnopqrst"
                                     << "ABCDEFGHIJKLMNOP";
    QTest::newRow("typed and pasted") << 2 << "x" << 0 << "y_z"
                                      << "XYZ";
}

void tst_OptionPage::textBoxes()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    PagesFixture fixture;
    clsInstrument &held = fixture.hold(readInstrument());
    fixture.showPage(4);
    QLineEdit *line = fixture.window->pages.option->txtOption[std::size_t(box)];
    line->clear();
    QTest::keyClicks(line, typed);
    for (int k = 0; k < backspaces; ++k)
        QTest::keyClick(line, Qt::Key_Backspace);
    if (!pasted.isEmpty())
        line->insert(pasted);
    QCOMPARE(line->text(), shown);
    const std::array<QString, 3> identity{held.SerialNo(), held.StationID(), held.UserID()};
    QCOMPARE(identity[std::size_t(box)], shown);
    const std::array<const char *, 3> flags{"Change_SerialNo(0)", "Change_StationID(0)", "Change_UserID(0)"};
    QCOMPARE(samples::raisedFlags(held), QStringList{QLatin1String(flags[std::size_t(box)])});
}

void tst_OptionPage::fontAndColours()
{
    PagesFixture fixture;
    frmMain &window = *fixture.window;
    fixture.showPage(4);
    OptionPage &page = *window.pages.option;
    const std::array<quint32, 5> colours = Globals::GraphColor;

    QFont chosen(QStringLiteral("F"));
    chosen.setPointSizeF(9.75);
    chosen.setItalic(true);
    fixture.script.answer(chosen);
    QTest::mouseClick(page.cmdOptionDisp[0], Qt::LeftButton);
    QCOMPARE(page.cmdOptionDisp[0]->text(), QStringLiteral("F(9.75)"));
    QCOMPARE(page.cmdOptionDisp[0]->font().family(), QStringLiteral("F"));
    QCOMPARE(Globals::DisplayFont.family(), QStringLiteral("F"));
    QCOMPARE(Globals::DisplayFont.pointSizeF(), 9.75);
    QVERIFY(Globals::DisplayFont.italic());
    // A cancelled dialog keeps the font and writes the caption again.
    page.cmdOptionDisp[0]->setText(QStringLiteral("x"));
    QTest::mouseClick(page.cmdOptionDisp[0], Qt::LeftButton);
    QCOMPARE(page.cmdOptionDisp[0]->text(), QStringLiteral("F(9.75)"));
    QCOMPARE(Globals::DisplayFont.pointSizeF(), 9.75);

    fixture.script.answer(QColor(1, 2, 3));
    QTest::mouseClick(page.cmdOptionDisp[5], Qt::LeftButton);
    QCOMPARE(Globals::GraphColor[4], wincolor::rgb(1, 2, 3));
    QCOMPARE(page.cmdOptionDisp[5]->palette().color(QPalette::Button), QColor(1, 2, 3));
    QTest::mouseClick(page.cmdOptionDisp[1], Qt::LeftButton); // cancelled
    QCOMPARE(Globals::GraphColor[0], colours[0]);
    const QList<dialogs::Request> &asked = fixture.script.requests();
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked.at(3).kind, dialogs::Request::Kind::Colour);

    // Both reach the settings file when the program ends.
    fixture.script.answer(dialogs::Yes);
    window.cmdInst[5]->click();
    QVERIFY(!window.isVisible());
    Globals::GraphColor = {};
    Globals::DisplayFont = QFont();
    modMain::LoadSettings();
    QCOMPARE(Globals::GraphColor[4], wincolor::rgb(1, 2, 3));
    QCOMPARE(Globals::GraphColor[1], colours[1]);
    QCOMPARE(Globals::DisplayFont.family(), QStringLiteral("F"));
    QCOMPARE(Globals::DisplayFont.pointSizeF(), 9.75);
}

void tst_OptionPage::fontSizeOutsideTheOfferedIsRefused_data()
{
    QTest::addColumn<double>("typed");
    QTest::newRow("below the least") << modMain::kLeastFontSize - 1.0;
    QTest::newRow("half a point below the least") << modMain::kLeastFontSize - 0.5;
    QTest::newRow("above the largest") << modMain::kMostFontSize + 1.0;
    QTest::newRow("100") << 100.0;
}

// A size typed outside the sizes the dialog offers is refused there, with the range, and the font
// stays as it was: on the Font button, in the program and after a restart.
void tst_OptionPage::fontSizeOutsideTheOfferedIsRefused()
{
    QFETCH(double, typed);
    PagesFixture fixture;
    std::unique_ptr<frmMain> &window = fixture.window;
    fixture.showPage(4);
    QPushButton *fontButton = window->pages.option->cmdOptionDisp[0];
    const QFont before = Globals::DisplayFont;
    const QString caption = fontButton->text();

    QFont chosen(QStringLiteral("F"));
    chosen.setPointSizeF(typed);
    fixture.script.answer(chosen);
    QTest::mouseClick(fontButton, Qt::LeftButton);
    const QList<dialogs::Request> told = fixture.script.messages();
    QCOMPARE(told.size(), 1);
    const QString range =
        QStringLiteral("from %1 to %2 points").arg(modMain::kLeastFontSize).arg(modMain::kMostFontSize);
    QVERIFY2(told.first().text.startsWith(QStringLiteral("The font was not changed")), qPrintable(told.first().text));
    QVERIFY2(told.first().text.contains(range), qPrintable(told.first().text));
    QCOMPARE(told.first().parent.data(), static_cast<QWidget *>(window.get()));
    QCOMPARE(fontButton->text(), caption);
    QCOMPARE(fontButton->font().pointSizeF(), before.pointSizeF());
    QCOMPARE(Globals::DisplayFont, before);

    // The program ends and starts again: the font it shows is the one it had.
    fixture.script.answer(dialogs::Yes);
    window->cmdInst[5]->click();
    QVERIFY(!window->isVisible());
    window.reset();
    StartFolderFixture::resetProgramSettings();
    Globals::StartFolder = fixture.start.path();
    window = std::make_unique<frmMain>();
    QVERIFY(window->Load());
    QCOMPARE(window->pages.option->cmdOptionDisp[0]->text(), caption);
    QCOMPARE(Globals::DisplayFont.family(), before.family());
    QCOMPARE(Globals::DisplayFont.pointSizeF(), before.pointSizeF());
    QCOMPARE(window->cmdInst[0]->font().pointSizeF(), before.pointSizeF());
}

void tst_OptionPage::detailSettingsEditTheInstrument()
{
    PagesFixture fixture;
    frmMain &window = *fixture.window;
    clsInstrument &held = fixture.hold(readInstrument());
    fixture.showPage(4);
    // The modal dialog: a station list entry renamed, then OK.
    QTimer::singleShot(0, &window, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *stations = dialog->findChild<FlexGrid *>(QStringLiteral("vfgStation"));
        stations->setCurrentCell(5, 1);
        QTest::keyClick(stations, Qt::Key_F2);
        if (auto *editor = stations->findChild<QLineEdit *>()) {
            editor->setText(QStringLiteral("NEW STATION"));
            QTest::keyClick(editor, Qt::Key_Return);
            eventloop::letRun();
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QTest::mouseClick(window.pages.option->cmdOptionDisp[7], Qt::LeftButton);
    QCOMPARE(held.StationList(5), QStringLiteral("NEW STATION"));
    QCOMPARE(samples::raisedFlags(held), QStringList{QStringLiteral("Change_StationList(5)")});
    // The page was filled again from the edited settings.
    QCOMPARE(window.pages.option->cmbStation->itemText(5), QStringLiteral("NEW STATION"));
}

void tst_OptionPage::detailSettingsWaitForARunningOperation_data()
{
    QTest::addColumn<int>("operationState");
    QTest::newRow("log data download") << 1;
    QTest::newRow("complete download") << 5;
    QTest::newRow("automatic sequence") << 6;
}

void tst_OptionPage::detailSettingsWaitForARunningOperation()
{
    QFETCH(int, operationState);
    PagesFixture fixture;
    frmMain &window = *fixture.window;
    clsInstrument &held = fixture.hold(readInstrument());
    fixture.showPage(4);
    bool dialogShown = false;
    QTimer::singleShot(0, &window, [&dialogShown] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    Globals::OperationState = Operation(operationState);
    QTest::mouseClick(window.pages.option->cmdOptionDisp[7], Qt::LeftButton);
    Globals::OperationState = Operation::None;
    eventloop::letRun();

    QVERIFY(!dialogShown);
    const QList<dialogs::Request> messages = fixture.script.messages();
    QCOMPARE(messages.size(), 1);
    // No progress window is up to offer a Cancel.
    QCOMPARE(messages.constFirst().text, modMain::LoadText(5870));
    QVERIFY(samples::raisedFlags(held).isEmpty());
}

KV_TEST_MAIN(tst_OptionPage)
#include "tst_optionpage.moc"
