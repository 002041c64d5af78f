/*
 * Drives the detail-settings dialog through simulated keys and mouse clicks and checks what it
 * shows, what it refuses and what it hands back. Most tests build a fixture, prepare its
 * instrument, open the dialog, edit cells, and leave by OK or Cancel. Edits go from a grid to the
 * dialog's working copy, and OK carries them on to the instrument, so tests read values and raised
 * change flags on both. Instrument values must be set before opening, since the dialog takes them
 * over then. The copy routine behind OK is also tested directly, by walking the property table and
 * comparing each value with a source and a fresh instrument.
 */
#include "FsDialogFixture.h"
#include "InstrumentSamples.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "instrument/CaptionButton.h"
#include "support/EventLoop.h"
#include "support/FixedBorder.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QScreen>

using instrument::PropertyId;

// The detail-settings dialog as a whole: opening on an instrument, the hidden settings grid, and
// OK copying back exactly the settings flagged in the working copy.
class tst_frmFsDialog : public QObject
{
    Q_OBJECT

private:
    // The settings that CopyInstrumentSettings copies: every one, or only the flagged ones.
    static QSet<PropertyId> copiedSettings(bool onlyFlagged)
    {
        // These 24 settings agree with the flag total checked in copyFlaggedSettings: 17 single
        // values, the two name lists, and five gas settings held per channel. A setting added to
        // the flagged copy belongs here and in that total.
        QSet<PropertyId> copied{
            PropertyId::UserID,       PropertyId::StationID,       PropertyId::SerialNo,      PropertyId::DummySerial,
            PropertyId::AlarmMode,    PropertyId::DispCalLimit,    PropertyId::CalLimit,      PropertyId::CalCheck,
            PropertyId::LogOverWrite, PropertyId::LcdBackLight,    PropertyId::autoBackLight, PropertyId::AlarmOnOff,
            PropertyId::StationList,  PropertyId::UserList,        PropertyId::SpecType,      PropertyId::AutoZero,
            PropertyId::DemandZero,   PropertyId::UseUserPassword, PropertyId::UserPassword2, PropertyId::GasEnabled,
            PropertyId::Warning,      PropertyId::Alarm,           PropertyId::Stel,          PropertyId::Twa};
        // These nine travel only in a full copy. copyFlaggedSettings fails if one of them changes
        // in the destination of a flagged copy, so moving a setting between the two groups changes
        // what that test accepts.
        if (!onlyFlagged) {
            copied += {PropertyId::RomNumber, PropertyId::SysDate,      PropertyId::SysDateOffset,
                       PropertyId::gasName,   PropertyId::GasDesit,     PropertyId::GasPoint,
                       PropertyId::GasUnit,   PropertyId::GasFullScale, PropertyId::AutoCalib};
        }
        return copied;
    }
    // Calls f(property, index, entry) for every index a property serves and, for the library,
    // every entry.
    template <typename F>
    static void forEachValue(F f)
    {
        // The table drives the walk, so a property added to it is visited by both copy tests
        // without an edit here. Only the usable indexes are visited.
        for (const instrument::PropertyInfo &info : instrument::properties()) {
            // A property without library entries still needs one pass, with e = 0; without the max
            // its values would be skipped and the copy tests would pass over them unseen.
            for (int e = 0; e < std::max(1, info.entries); ++e) {
                for (int i = 0; i < info.usable; ++i)
                    f(info, i, e);
            }
        }
    }
    // Sets every value of the instrument to the sample value of its type.
    static void setEverySample(clsInstrument &inst)
    {
        // Setting a value also raises its change flag, which the "every flag" case of
        // copyFlaggedSettings relies on. Tests that want only chosen flags clear them afterwards.
        forEachValue([&inst](const instrument::PropertyInfo &info, int i, int e) {
            inst.setValue(info.id, samples::sampleValue(info.type), i, e);
        });
    }
    // Column 1 holds the value as shown; column 0 holds the row's label, and column 2, of zero
    // width, its choices separated by bars.
    static QString settingText(const FsDialogFixture &f, int row) { return f.grid("vfgDatas")->TextMatrix(row, 1); }

private slots:
    // Qt Test runs init before each test function and each data row. The language is global and
    // japaneseCaptions switches it, so without this reset the English captions expected elsewhere
    // would depend on the order of the tests.
    void init() { modMain::setTextLanguage(modMain::TextLanguage::English); }

    // The list buttons draw their caption in the font they have when painted, fitted to the button.
    void captionButtonFollowsItsFont()
    {
        const QString caption = QStringLiteral("Export      csv file");
        // Text and size are set anew for each picture, so two pictures can differ only through the
        // button's font or through something the button kept from before.
        const auto shown = [&caption](CaptionButton &button) {
            button.setText(caption);
            button.resize(73, 37);
            return button.grab().toImage();
        };
        CaptionButton button;
        const QImage before = shown(button);
        QFont bold = button.font();
        bold.setBold(true);
        button.setFont(bold);
        CaptionButton madeWithTheFont;
        madeWithTheFont.setFont(bold);
        const QImage after = shown(button);
        // Two checks are needed: the first shows that the new font alters the picture at all, the
        // second that a button painted earlier in another font ends up the same as one that had
        // the bold font from the start. A caption layout kept from the first painting would fail
        // the second.
        QVERIFY(after != before);
        QCOMPARE(after, shown(madeWithTheFont));
    }

    void opensOnTheInstrument()
    {
        FsDialogFixture f;
        f.open();
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("KV-Dorin Detail Settings"));
        QVERIFY(!(f.dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        QCOMPARE(f.label("LblStation")->text(), QStringLiteral("Station List"));
        QCOMPARE(f.label("lblUser")->text(), QStringLiteral("User List"));
        QCOMPARE(f.button("cmdStationExport")->text(), QStringLiteral("Export      csv file"));
        QCOMPARE(f.button("cmdUserImport")->text(), QStringLiteral("Import      csv file"));
        // The run of spaces in the stored caption marks the line break: text() still returns the
        // spaces, while the caption as drawn has a newline in their place.
        QCOMPARE(CaptionButton::shownCaption(f.button("cmdStationExport")->text()), QStringLiteral("Export\ncsv file"));
        QCOMPARE(f.button("cmdOK")->text(), QStringLiteral("OK"));
        QCOMPARE(f.button("cmdCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(f.spaceCount(), QStringLiteral("(Left space 0)"));
        QVERIFY(!f.grid("vfgDatas")->isVisible());

        for (FlexGrid *grid : {f.station(), f.user()}) {
            QCOMPARE(grid->Rows(), 128);
            QCOMPARE(grid->Cols(), 2);
            QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("1"));
            QCOMPARE(grid->TextMatrix(127, 0), QStringLiteral("128"));
            // Sixteen dashes are what an unset name holds, as withoutAnInstrumentNothingIsCopied
            // shows for a dialog with no instrument. The last row proves the list is filled to its
            // end.
            QCOMPARE(grid->TextMatrix(127, 1), QStringLiteral("----------------"));
            QVERIFY(grid->isFixedCell(5, 0));
            // At 96 dpi a pixel is 15 twips, so 400 twips round up to 27 pixels, which read back
            // as 405. A lower bound is used because wide row numbers may need more.
            QVERIFY(grid->ColWidth(0) >= 405); // 400 twips at whole pixels, or its numbers' width
        }
        QCOMPARE(f.station()->TextMatrix(3, 1), QStringLiteral("S3"));
        QCOMPARE(f.user()->TextMatrix(0, 1), QStringLiteral("U0"));
        QVERIFY(f.dialog.StationListValid());
        QVERIFY(f.dialog.UserListValid());
        // Filling the grids must not count as editing: a flag raised while opening would make OK
        // copy a setting nobody touched.
        QCOMPARE(samples::raisedFlags(*f.dialog.WorkingCopy()), QStringList());
        QCOMPARE(f.dialog.WorkingCopy()->StationList(3), QStringLiteral("S3"));
    }

    void settingsGridShowsTheWorkingCopy_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("alarm pattern reset") << "AlarmMode" << 0 << 1 << "Reset";
        QTest::newRow("alarm pattern latch") << "AlarmMode" << 1 << 1 << "Latch";
        // The value is a zero-based position in the row's choices. "Reset|Latch" has positions 0
        // and 1, so 2 has no text and the cell stays empty; the -1 in the last row is the same
        // case below the range.
        QTest::newRow("alarm pattern without a choice") << "AlarmMode" << 2 << 1 << "";
        QTest::newRow("logger over write") << "LogOverWrite" << 1 << 2 << "On";
        QTest::newRow("calibration limit 0") << "CalLimit" << 0 << 3 << "0";
        QTest::newRow("calibration limit") << "CalLimit" << 365 << 3 << "365";
        QTest::newRow("limit display") << "DispCalLimit" << 0 << 4 << "Off";
        QTest::newRow("limit check") << "CalCheck" << 1 << 5 << "Can't use";
        QTest::newRow("limit check none") << "CalCheck" << 2 << 5 << "None";
        QTest::newRow("auto backlight") << "autoBackLight" << 0 << 6 << "Off";
        QTest::newRow("backlight time") << "LcdBackLight" << 30 << 7 << "30";
        QTest::newRow("alarm function") << "AlarmOnOff" << 1 << 8 << "On";
        // The bump settings are not among those copied into the working copy, so the instrument's
        // value must not show. For the threshold, 4 would pick "50" from "10|20|30|40|50", yet the
        // cell shows "20".
        QTest::newRow("bump time is the copy's own") << "BumpTime" << 3 << 9 << "60";
        QTest::newRow("bump threshold is the copy's own") << "BumpThreshold" << 4 << 10 << "20";
        QTest::newRow("auto zero") << "AutoZero" << 1 << 14 << "On";
        QTest::newRow("zero on demand") << "DemandZero" << -1 << 15 << "";
    }

    void settingsGridShowsTheWorkingCopy()
    {
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(int, row);
        QFETCH(QString, shown);
        FsDialogFixture f;
        // The property is looked up by name because the data table holds it as text. The value has
        // to be in place before open(), which fills the grid.
        f.instrument.setValue(*instrument::propertyByName(property), value);
        f.open();
        QCOMPARE(settingText(f, row), shown);
        const FlexGrid *datas = f.grid("vfgDatas");
        QCOMPARE(datas->Rows(), 16);
        QCOMPARE(datas->Cols(), 3);
        QCOMPARE(datas->TextMatrix(3, 0), QStringLiteral("Calibration Time Limit(0-365days)"));
        QCOMPARE(datas->TextMatrix(1, 2), QStringLiteral("Reset|Latch"));
        QCOMPARE(datas->TextMatrix(5, 2), QStringLiteral("Confirm to use|Can't use|None"));
        QCOMPARE(datas->TextMatrix(10, 2), QStringLiteral("10|20|30|40|50"));
        QCOMPARE(datas->TextMatrix(3, 2), QString());
        QCOMPARE(datas->TextMatrix(13, 0), QString());
        // Row 6, the auto backlight, wears the colour of fixed cells to show that it cannot be
        // edited; settingsGridEditRules checks that no editor opens there.
        QCOMPARE(datas->CellBackColor(6, 1), datas->BackColorFixed());
        QCOMPARE(datas->ColWidth(2), 0);
    }

    // Nothing edited: nothing reaches the instrument, not even a setting the grid cannot show
    // or a calibration limit the grid would refuse.
    void okWithoutEditsChangesNothing()
    {
        FsDialogFixture f;
        // Each of these values is one the user could not enter: the alarm pattern has no choice 2,
        // the limit check no choice 7, and 0 is refused as a limit. If OK wrote back what the grid
        // shows instead of only what was edited, they would be lost or refused.
        f.instrument.setAlarmMode(2);
        f.instrument.setCalLimit(0);
        f.instrument.setCalCheck(7);
        f.instrument.setStationList(9, QStringLiteral("lower case"));
        // The setters above raise change flags themselves. They are cleared so that a flag found
        // after OK can only come from the dialog.
        f.instrument.ClearChangeFlags();
        f.open();
        f.clickOk();
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(samples::raisedFlags(f.instrument), QStringList());
        QCOMPARE(f.instrument.AlarmMode(), qint16(2));
        QCOMPARE(f.instrument.CalLimit(), qint16(0));
        QCOMPARE(f.instrument.CalCheck(), qint16(7));
        // No message may have been asked for either: the odd values must not be validated when
        // nobody edited them.
        QVERIFY(f.script.requests().isEmpty());
    }

    void okCopiesEditedNamesAsRaisedFlags()
    {
        FsDialogFixture f;
        f.open();
        FsDialogFixture::typeName(f.station(), 2, QStringLiteral("NEW 2"));
        // Lower case and punctuation are accepted in a pasted name, and the empty name pasted next
        // is valid too, reaching the instrument as an empty string rather than as dashes.
        FsDialogFixture::pasteName(f.user(), 5, QStringLiteral("abc'|~"));
        FsDialogFixture::pasteName(f.user(), 0, QString());
        FsDialogFixture::typeName(f.user(), 1, QStringLiteral("U1")); // retyped as it was
        f.clickOk();
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.instrument.StationList(2), QStringLiteral("NEW 2"));
        QCOMPARE(f.instrument.UserList(5), QStringLiteral("abc'|~"));
        QCOMPARE(f.instrument.UserList(0), QString());
        // U1 is missing from the list because retyping the same name is no change. The comparison
        // depends on order: station flags come before user flags, each by rising index, whatever
        // the order of the edits.
        QCOMPARE(samples::raisedFlags(f.instrument),
                 (QStringList{"Change_StationList(2)", "Change_UserList(0)", "Change_UserList(5)"}));
    }

    void invalidNameBlocksOk_data()
    {
        QTest::addColumn<bool>("stationInvalid");
        QTest::addColumn<bool>("userInvalid");
        QTest::addColumn<QString>("named");
        QTest::newRow("station") << true << false << "Station List";
        QTest::newRow("user") << false << true << "User List";
        // The station list is checked first and one failure ends the check, so two bad lists give
        // one message and not two.
        QTest::newRow("both name the station list") << true << true << "Station List";
    }

    void invalidNameBlocksOk()
    {
        QFETCH(bool, stationInvalid);
        QFETCH(bool, userInvalid);
        QFETCH(QString, named);
        FsDialogFixture f;
        f.open();
        // At 17 characters this is one over the limit; the 16-character name pasted later is
        // accepted. The user name below has only two characters, so it is refused for what they
        // are and not for its length.
        const QString tooLong = QStringLiteral("SEVENTEEN CHARS17");
        if (stationInvalid)
            FsDialogFixture::pasteName(f.station(), 1, tooLong);
        if (userInvalid)
            FsDialogFixture::pasteName(f.user(), 127, QStringLiteral("山田"));
        f.clickOk();

        const QList<dialogs::Request> messages = f.script.messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Improper data found  ( %1 )").arg(named));
        QCOMPARE(messages[0].title, QStringLiteral("KV-Dorin - Data Logger Management Program"));
        QCOMPARE(messages[0].icon, dialogs::Icon::Critical);
        QCOMPARE(messages[0].buttons, dialogs::Buttons::Ok);
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(samples::raisedFlags(f.instrument), QStringList());
        // A refused OK must leave the working copy unflagged as well, or a later OK could copy
        // settings from an attempt that was turned down.
        QCOMPARE(samples::raisedFlags(*f.dialog.WorkingCopy()), QStringList());
        QCOMPARE(f.instrument.StationList(1), QStringLiteral("S1"));

        // Corrected names turn white and OK goes through.
        FsDialogFixture::pasteName(f.station(), 1, QStringLiteral("SIXTEEN CHARS 16"));
        FsDialogFixture::pasteName(f.user(), 127, QStringLiteral("YAMADA"));
        // Both lists are corrected whichever was invalid, so the second OK passes for every data
        // row. The white background shows that the mark of an invalid cell goes away with the
        // correction.
        QCOMPARE(f.station()->CellBackColor(1, 1), QColor(255, 255, 255));
        f.clickOk();
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.instrument.StationList(1), QStringLiteral("SIXTEEN CHARS 16"));
    }

    void cancelCopiesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }

    void cancelCopiesNothing()
    {
        QFETCH(bool, escape);
        FsDialogFixture f;
        f.open();
        FsDialogFixture::typeName(f.station(), 0, QStringLiteral("CHANGED"));
        if (escape) {
            // The key is sent to the grid with no editor open, so it has to travel from the
            // focused grid up to the dialog. A grid that kept Esc for itself would leave the
            // window open.
            f.station()->setFocus();
            QTest::keyClick(f.station(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(f.button("cmdCancel"), Qt::LeftButton);
        }
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.instrument.StationList(0), QStringLiteral("S0"));
        QCOMPARE(samples::raisedFlags(f.instrument), QStringList());
    }

    void secondOpeningShowsTheInstrumentAgain()
    {
        FsDialogFixture f;
        f.open();
        FsDialogFixture::typeName(f.station(), 2, QStringLiteral("EDITED"));
        // Nineteen characters, so OK is refused and the dialog stays open with one valid and one
        // invalid edit pending. Cancel then has to drop both.
        FsDialogFixture::pasteName(f.user(), 2, QStringLiteral("TOO LONG FOR A NAME"));
        f.clickOk(); // refused: the user name is red
        QTest::mouseClick(f.button("cmdCancel"), Qt::LeftButton);
        // The instrument changes while the dialog is closed. The flag this raises is cleared,
        // since the check after the last OK expects none.
        f.instrument.setStationList(1, QStringLiteral("FROM LINK"));
        f.instrument.ClearChangeFlags();

        f.open();
        // Three things are checked on reopening: a value changed in the meantime is fetched, a
        // valid edit that was cancelled is gone, and the invalid name has left neither its text
        // nor its invalid state behind.
        QCOMPARE(f.station()->TextMatrix(1, 1), QStringLiteral("FROM LINK"));
        QCOMPARE(f.station()->TextMatrix(2, 1), QStringLiteral("S2"));
        QCOMPARE(f.user()->TextMatrix(2, 1), QStringLiteral("U2"));
        QVERIFY(f.dialog.UserListValid());
        QCOMPARE(samples::raisedFlags(*f.dialog.WorkingCopy()), QStringList());
        f.clickOk();
        QCOMPARE(samples::raisedFlags(f.instrument), QStringList());
    }

    void copyAllSettings()
    {
        clsInstrument src;
        setEverySample(src);
        clsInstrument dest;
        // An untouched instrument supplies the expected value wherever nothing should be copied,
        // so a setting copied by mistake fails as surely as one left out.
        const clsInstrument fresh;
        frmFsDialog::CopyInstrumentSettings(dest, src, false);
        const QSet<PropertyId> copied = copiedSettings(false);
        forEachValue([&](const instrument::PropertyInfo &info, int i, int e) {
            // Being in the copied set is not enough. Library entries and values indexed by sensor
            // slot stay behind, and index 4 of a per-channel gas setting is copied only when its
            // rule is BoundsOnly; indexes 0 to 3 are copied under the other rules too.
            const bool channel4 = info.shape == instrument::Shape::GasChannel && i == 4;
            const bool expected = copied.contains(info.id) && info.shape != instrument::Shape::GasLibrary
                                  && (!channel4 || info.rule == instrument::IndexRule::BoundsOnly)
                                  && info.rule != instrument::IndexRule::SensorSlots;
            const QVariant wanted = expected ? src.value(info.id, i, e) : fresh.value(info.id, i, e);
            // QFAIL returns from the lambda only, so the walk goes on after a mismatch and each
            // further one is reported as well, by property name and index.
            if (dest.value(info.id, i, e) != wanted)
                QFAIL(qPrintable(QStringLiteral("%1(%2)").arg(samples::nameOf(info)).arg(i)));
        });
    }

    void copyFlaggedSettings_data()
    {
        QTest::addColumn<QStringList>("raised"); // the flags raised in src, every one when empty
        QTest::newRow("every flag") << QStringList();
        // These names are only compared with the result; the flags themselves are raised by the
        // three calls in the test. Both places have to change together, and the names must stand
        // in the order raisedFlags lists them.
        QTest::newRow("a few") << QStringList{"Change_CalLimit(0)", "Change_Warn(2)", "Change_StationList(5)"};
    }

    // Only a flagged setting is copied, and it arrives in dest flagged.
    void copyFlaggedSettings()
    {
        QFETCH(QStringList, raised);
        clsInstrument src;
        setEverySample(src);
        // With an empty list, the flags that setEverySample raised are left as they are, and that
        // makes the "every flag" case.
        if (!raised.isEmpty()) {
            src.ClearChangeFlags();
            src.setChange_CalLimit(instrument::kTrue);
            src.setChange_StationList(5, instrument::kTrue);
            src.setChange_Warn(2, instrument::kTrue);
        }
        clsInstrument dest;
        const clsInstrument fresh;
        frmFsDialog::CopyInstrumentSettings(dest, src, true);

        const QSet<PropertyId> copied = copiedSettings(true);
        int arrived = 0;
        forEachValue([&](const instrument::PropertyInfo &info, int i, int e) {
            // A value equal to a fresh instrument's counts as not arrived. The total of 3 below
            // therefore needs samples that differ from the defaults for the three flagged
            // settings.
            if (dest.value(info.id, i, e) == fresh.value(info.id, i, e))
                return;
            QVERIFY(copied.contains(info.id));
            // Unlike the full copy, a flagged copy takes no gas setting for index 4 at all,
            // whatever its rule.
            QVERIFY(info.shape != instrument::Shape::GasChannel || i < 4);
            QCOMPARE(dest.value(info.id, i, e), src.value(info.id, i, e));
            ++arrived;
        });
        const QStringList flags = samples::raisedFlags(dest);
        if (raised.isEmpty()) {
            // The source has these two flags raised, but their settings are not copied, so the
            // flags must not reach the destination either.
            QVERIFY(!flags.contains(QStringLiteral("Change_BumpTime(0)")));
            QVERIFY(!flags.contains(QStringLiteral("Change_SensorDate(0)")));
            QCOMPARE(flags.count(QStringLiteral("Change_Warn(3)")), 1);
            // The sum is 293: 12 and 5 single settings, 128 names in each of two lists, and 5 gas
            // settings on 4 channels. An extra or missing flag changes it even if the values are
            // right.
            QCOMPARE(flags.size(), 12 + 2 * 128 + 5 + 5 * 4);
        } else {
            QCOMPARE(flags, raised);
            QCOMPARE(arrived, 3);
        }
    }

    void settingsGridEditRules_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("editorText"); // after typing
        QTest::addColumn<bool>("accepted");      // Enter closes the editor
        QTest::newRow("alarm pattern is read-only") << 1 << "" << false << "" << false;
        QTest::newRow("auto backlight is greyed") << 6 << "" << false << "" << false;
        // Keys other than digits are dropped while typing, so "12a." leaves "12", which is then
        // accepted. A value out of range can be typed in full and is refused only on Enter.
        QTest::newRow("limit digits only") << 3 << "12a." << true << "12" << true;
        QTest::newRow("limit 0 refused") << 3 << "0" << true << "0" << false;
        QTest::newRow("limit 366 refused") << 3 << "366" << true << "366" << false;
        QTest::newRow("limit emptied refused") << 3 << "" << true << "" << false;
        QTest::newRow("backlight 0") << 7 << "0" << true << "0" << true;
        QTest::newRow("backlight 61 refused") << 7 << "61" << true << "61" << false;
        QTest::newRow("free text in capitals") << 13 << "ab" << true << "AB" << true;
    }

    void settingsGridEditRules()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(QString, editorText);
        QFETCH(bool, accepted);
        FsDialogFixture f;
        f.open();
        FlexGrid *datas = f.grid("vfgDatas");
        datas->show(); // the user never sees it; the test edits it
        QLineEdit *editor = FsDialogFixture::editCell(datas, row);
        QCOMPARE(editor != nullptr, opens);
        // Read-only rows end here: with no editor there is nothing to type into, and the remaining
        // columns of their data are not used.
        if (!editor)
            return;
        editor->clear();
        QTest::keyClicks(editor, typed);
        QCOMPARE(editor->text(), editorText);
        FsDialogFixture::commit(editor);
        // A refused value keeps its editor open, so the user can correct it; an accepted one
        // closes it.
        QCOMPARE(datas->isEditing(), !accepted);
        // OK has not been pressed, so this shows that an accepted edit alone flags the working
        // copy. Only row 3 is the calibration limit; an accepted edit in another row must not
        // raise its flag.
        QCOMPARE(f.dialog.WorkingCopy()->Change_CalLimit() != 0, row == 3 && accepted);
    }

    // Changed settings reach the working copy at OK, and the instrument when OK copies them;
    // the bump-test settings stay in the working copy.
    void okCopiesChangedSettings()
    {
        FsDialogFixture f;
        // Starting from 30 makes the 200 typed below a real change.
        f.instrument.setCalLimit(30);
        f.instrument.ClearChangeFlags();
        f.open();
        FlexGrid *datas = f.grid("vfgDatas");
        datas->show();
        QLineEdit *limit = FsDialogFixture::editCell(datas, 3);
        QVERIFY(limit);
        limit->clear();
        QTest::keyClicks(limit, QStringLiteral("200"));
        FsDialogFixture::commit(limit);
        // Row 2 is the logger overwrite, where choice 1 is "On"; row 9 is the bump time, set to
        // choice 3. Rows with choices open a combo box on F2, found through the focus because the
        // grid creates it for the edit.
        for (const auto &[row, choice] : {std::pair{2, 1}, std::pair{9, 3}}) {
            datas->setCurrentCell(row, 1);
            QTest::keyClick(datas, Qt::Key_F2);
            auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
            QVERIFY(list);
            list->setCurrentIndex(choice);
            QTest::keyClick(list, Qt::Key_Return);
            eventloop::letRun();
        }
        QCOMPARE(settingText(f, 2), QStringLiteral("On"));
        f.clickOk();
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.instrument.CalLimit(), qint16(200));
        QCOMPARE(f.instrument.LogOverWrite(), qint16(1));
        // The instrument keeps its bump time of 2 although the working copy has taken the chosen
        // 3: the setting is edited but is not among those OK copies.
        QCOMPARE(f.instrument.BumpTime(), qint16(2));
        QCOMPARE(f.dialog.WorkingCopy()->BumpTime(), qint16(3));
        // The limit was edited first but is listed second, as raisedFlags has an order of its own.
        QCOMPARE(samples::raisedFlags(f.instrument), (QStringList{"Change_LogOverWrite(0)", "Change_CalLimit(0)"}));
    }

    // Destroying the window while a grid holds the focus and an open editor with a valid value:
    // the editor closes without storing, and nothing of the grids reaches the window as it goes.
    void destroyedWithAnOpenEditor_data()
    {
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::newRow("calibration limit") << QStringLiteral("vfgDatas") << 3 << QStringLiteral("200");
        QTest::newRow("station name") << QStringLiteral("vfgStation") << 1 << QStringLiteral("NEW");
        QTest::newRow("user name") << QStringLiteral("vfgUser") << 2 << QStringLiteral("NEW");
    }

    void destroyedWithAnOpenEditor()
    {
        QFETCH(QString, gridName);
        QFETCH(int, row);
        QFETCH(QString, typed);
        // The fixture is held by pointer so that the test can destroy it at a chosen moment, with
        // the editor still open, and go on to check what was heard.
        auto f = std::make_unique<FsDialogFixture>();
        f->open();
        FlexGrid *grid = f->grid(qPrintable(gridName));
        grid->show();
        QLineEdit *editor = FsDialogFixture::editCell(grid, row);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, typed);
        QVERIFY(grid->isEditing());

        // The connections are made after the typing, so the signals of normal editing are not
        // recorded. The list is declared outside the fixture and outlives it, since the handlers
        // may write to it during destruction.
        QStringList heard;
        connect(grid, &FlexGrid::ValidateEdit, this, [&heard] { heard << QStringLiteral("ValidateEdit"); });
        connect(grid, &FlexGrid::AfterEdit, this, [&heard] { heard << QStringLiteral("AfterEdit"); });
        connect(grid, &FlexGrid::ChangeEdit, this, [&heard] { heard << QStringLiteral("ChangeEdit"); });
        connect(grid, &FlexGrid::RowColChange, this, [&heard] { heard << QStringLiteral("RowColChange"); });
        connect(grid, &FlexGrid::GotFocus, this, [&heard] { heard << QStringLiteral("GotFocus"); });
        connect(grid, &FlexGrid::LostFocus, this, [&heard] { heard << QStringLiteral("LostFocus"); });
        f.reset();
        QCOMPARE(heard, QStringList());
    }

    void withoutAnInstrumentNothingIsCopied()
    {
        // No fixture here: the dialog is never given an instrument, so its working copy holds the
        // defaults, and OK has to close the window with nothing to copy to.
        frmFsDialog dialog;
        dialog.show();
        QCOMPARE(dialog.WorkingCopy()->StationList(0), QStringLiteral("----------------"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    void borderIsFixed_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("fits"); // whether the screen (the offscreen platform's 800 x 600) holds the design
        QTest::newRow("6 points") << 6.0 << true;
        QTest::newRow("9 points") << 9.0 << true;
        QTest::newRow("16 points, larger than the screen") << 16.0 << false;
    }

    // The dialog's border is fixed at its design's size at the display font: it asks for no button
    // in its title bar, and the window manager can make it neither smaller nor larger, from the
    // moment the window system first maps it. Only a screen too small for it makes it smaller, its
    // border fixed there within the screen, and its inside scrolls. Once it could be made smaller
    // and maximised, where it stood at 0,0 no larger than its design.
    void borderIsFixed()
    {
        QFETCH(double, points);
        QFETCH(bool, fits);
        FsDialogFixture f;
        // The font has to be set before open(), because the dialog takes its size from it.
        Globals::DisplayFont.setPointSizeF(points);
        // The watcher has to exist before the dialog is first shown; made after open(), it would
        // miss the state in which the window is first mapped.
        const BorderAtFirstShow atFirstShow(f.dialog);
        f.open();
        frmFsDialog &dialog = f.dialog;

        QCOMPARE(atFirstShow.notFixed(), QString());
        QCOMPARE(borderNotFixed(dialog), QString());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        const QWidget *client = dialog.findChild<QWidget *>(QStringLiteral("client"));
        // The client widget's minimum size stands for the design at the chosen font. The window
        // equals it when the screen is large enough, and otherwise is smaller while the client
        // keeps its size and scrolls.
        const QSize design = client->minimumSize();
        // What it shows: OK and Cancel, the lower right of the design, inside the design.
        for (const char *name : {"cmdOK", "cmdCancel"})
            QVERIFY2(client->rect().contains(f.button(name)->geometry()), name);
        if (fits) {
            QCOMPARE(dialog.size(), design);
        } else {
            // The frame is compared, not just the inside, so the title bar and borders have to fit
            // on the screen too.
            QVERIFY2(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()),
                     qPrintable(QStringLiteral("%1 x %2").arg(dialog.width()).arg(dialog.height())));
            QVERIFY(dialog.width() < design.width());
        }
    }

    void japaneseCaptions()
    {
        FsDialogFixture f;
        // The switch comes before open(), so the captions are read in the new language; init sets
        // English again for the next test.
        modMain::setTextLanguage(modMain::TextLanguage::Japanese);
        f.open();
        QCOMPARE(f.label("LblStation")->text(), modMain::LoadText(8038));
        QCOMPARE(f.dialog.windowTitle(), modMain::LoadText(8025));
        FsDialogFixture::pasteName(f.station(), 0, QStringLiteral("TOO LONG FOR A NAME"));
        f.clickOk();
        // value(0) gives an empty request when no message was shown, so the test then fails on the
        // text instead of reading past the end of the list. The list's own caption, text 8038, is
        // inserted into message 8056.
        QCOMPARE(f.script.messages().value(0).text, modMain::LoadText(8056, {modMain::LoadText(8038)}));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included at the end
// of that same file; without it the program would not link.
KV_TEST_MAIN(tst_frmFsDialog)
#include "tst_frmfsdialog.moc"
