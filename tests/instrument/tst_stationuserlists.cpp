/*
 * Drives the dialog's two name grids the way a user would and checks cells, colours, label, files
 * and change flags. Every test builds its own FsDialogFixture; a locale or starting names that
 * matter are set before open(), because the dialog fills its grids from the instrument. File
 * questions and messages go to the fixture's script: a test queues a path with answer(), clicks
 * the button, then reads the recorded requests, and a question without a queued answer counts as
 * cancelled. Imports show up in the grids and in the flags of the dialog's WorkingCopy(), while
 * the instrument itself changes only on OK. The list files of all tests share one temporary
 * folder.
 */
#include "FsDialogFixture.h"

#include "core/TextResources.h"
#include "instrument/NameList.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTemporaryDir>

// The station and user lists of the detail-settings dialog: typing and checking names, the
// leading-blank label, and the list files.
class tst_StationUserLists : public QObject
{
    Q_OBJECT

private:
    static const QColor red() { return QColor(255, 0, 0); }
    static const QColor white() { return QColor(255, 255, 255); }

    // Column 1 holds the names, column 0 the row numbers. The default of 128 rows covers a whole
    // list, so two snapshots can be compared to show which rows an import touched.
    static QStringList nameColumn(const FlexGrid *grid, int rows = 128)
    {
        QStringList names;
        for (int row = 0; row < rows; ++row)
            names << grid->TextMatrix(row, 1);
        return names;
    }
    // The file the export writes for these names (the rest of the 128 rows given separately).
    static QByteArray listFile(const QStringList &names, const QString &separator)
    {
        // Numbers start at 1 although rows start at 0, and nothing is quoted or escaped: {"A", ""}
        // with "," gives "1,A\r\n2,\r\n". Every line, the last included, ends in CR LF.
        QByteArray bytes;
        for (int i = 0; i < names.size(); ++i)
            bytes += QString::number(i + 1).toUtf8() + separator.toUtf8() + names.at(i).toUtf8() + "\r\n";
        return bytes;
    }
    // Replaces a file of the same name. The QFile closes as the function returns, so all bytes are
    // written out before the caller hands the path to the dialog. A failure ends the whole run,
    // since later checks would mean nothing without the file.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }
    // A file that cannot be opened reads as empty bytes. The callers compare with a full 128-row
    // list, so a missing export still fails the test.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Turns raised flags into bare row numbers: "Change_StationList(12)" is cut at the bracket to
    // "12)" and then loses its last character, leaving "12". Flags of other kinds are skipped.
    static QStringList flaggedStations(const clsInstrument &object)
    {
        QStringList flagged;
        for (const QString &flag : samples::raisedFlags(object))
            if (flag.startsWith(QLatin1String("Change_StationList")))
                flagged << flag.section(QLatin1Char('('), 1).chopped(1);
        return flagged;
    }
    // The answer has to be queued before the click, because the button's handler asks for the file
    // while mouseClick() is still running.
    void import(FsDialogFixture &f, const char *button, const QString &path)
    {
        f.script.answer(path);
        QTest::mouseClick(f.button(button), Qt::LeftButton);
    }

    // Lives as long as the test object, so files stay behind for later tests and data rows. The
    // tests that need an absent file rely on names that no other test creates here: "absent.csv",
    // "User.csv" and the folder "missing".
    QTemporaryDir m_folder;

private slots:
    // Qt Test calls this before every test function and every data row. The checks compare English
    // texts, and the default locale decides the list separator, so both are set to known values
    // each time.
    void init()
    {
        modMain::setTextLanguage(modMain::TextLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Runs even after a failed check, which returns early from the test function, so a German
    // default locale set by one row does not leak into the next.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void typingANameKeepsToTheRule_data()
    {
        QTest::addColumn<QString>("start"); // the cell's text
        QTest::addColumn<bool>("selected"); // all of it selected when typing starts, else the cursor at its end
        QTest::addColumn<QString>("keys");  // "\b" is Backspace
        QTest::addColumn<QString>("result");
        // Sixteen blanks, as long as a name may be. A blank name of this length would leave no
        // room for typing if it were treated like any other full name.
        const QString filler(16, QLatin1Char(' '));
        QTest::newRow("symbols and lower case") << "" << true << "a'|~ Z"
                                                << "a'|~ Z";
        // The seventeenth key, Q, is ignored; the sixteen characters already there stay.
        QTest::newRow("sixteen characters") << "" << true << "ABCDEFGHIJKLMNOPQ"
                                            << "ABCDEFGHIJKLMNOP";
        QTest::newRow("backspace on a full name") << "" << true << "ABCDEFGHIJKLMNOP\bX"
                                                  << "ABCDEFGHIJKLMNOX";
        QTest::newRow("typing over a selected full name") << "ABCDEFGHIJKLMNOP" << true << "X"
                                                          << "X";
        QTest::newRow("typing after a full name") << "ABCDEFGHIJKLMNOP" << false << "X"
                                                  << "ABCDEFGHIJKLMNOP";
        QTest::newRow("not ASCII") << "" << true << "Aé山B"
                                   << "AB";
        // Blanks that were in the cell when editing began give way to the first key typed, even
        // with the cursor at their end and nothing selected. The two blanks typed here are part of
        // the new name and stay.
        QTest::newRow("typing into the blank filler") << filler << false << "  AB"
                                                      << "  AB";
        QTest::newRow("typing over the selected blank filler") << filler << true << "AB"
                                                               << "AB";
        // The replacement does not depend on the field being full: three old blanks disappear as
        // well.
        QTest::newRow("typing into a shorter entry of blanks") << "   " << false << "A"
                                                               << "A";
        // Backspace counts as editing the blanks, so they are no longer replaced: 16 blanks less
        // one leaves 15, and A becomes the sixteenth character.
        QTest::newRow("backspace in the blank filler keeps the rest")
            << filler << false << "\bA" << QString(15, QLatin1Char(' ')) + QLatin1Char('A');
        // A blank the user has typed is kept when the next key arrives, unlike blanks that were
        // there before.
        QTest::newRow("blanks typed lead the name") << "" << true << " A"
                                                    << " A";
    }

    void typingANameKeepsToTheRule()
    {
        QFETCH(QString, start);
        QFETCH(bool, selected);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        FsDialogFixture f;
        // Set before open(), so the dialog loads the starting text into row 4 and the editor
        // begins with it.
        f.instrument.setStationList(4, start);
        f.open();
        QLineEdit *editor = FsDialogFixture::editCell(f.station(), 4);
        QVERIFY(editor);
        if (selected)
            editor->selectAll();
        else
            editor->end(false);
        for (const QChar key : keys) {
            if (key == QLatin1Char('\b')) {
                QTest::keyClick(editor, Qt::Key_Backspace);
            } else {
                // The character travels only as the event's text, with no matching key code, so
                // that 山 can be sent in the same way as A. The editor has to judge the text
                // itself.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
                QCoreApplication::sendEvent(editor, &press);
            }
        }
        QCOMPARE(editor->text(), result);
        // The hint counts the leading blanks of what the editor holds now.
        QCOMPARE(f.spaceCount(), namelist::leftSpaceText(result));
        // Committed only after the label check, because the label follows the open editor. Every
        // result in the table is a valid name, hence the white cell.
        FsDialogFixture::commit(editor);
        QCOMPARE(f.station()->TextMatrix(4, 1), result);
        QCOMPARE(f.station()->CellBackColor(4, 1), white());
    }

    void nameCellsShowValidity_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("sixteen") << "0123456789ABCDEF" << true;
        QTest::newRow("seventeen") << "0123456789ABCDEFG" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("dashes") << "----------------" << true;
        // Only two characters long, so it is the characters and not the length that make it
        // invalid.
        QTest::newRow("Japanese") << "山田" << false;
        QTest::newRow("tab") << "A\tB" << false;
        // Holds the sixteen characters from blank (0x20) to "/" (0x2F), which is also exactly the
        // longest length allowed.
        QTest::newRow("every printable") << " !\"#$%&'()*+,-./" << true;
    }

    void nameCellsShowValidity()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(namelist::isValidName(name), valid);
        FsDialogFixture f;
        f.open();
        // Pasting brings in texts that typing would cut or refuse, such as the 17 characters. The
        // cell keeps them and turns red instead.
        FsDialogFixture::pasteName(f.user(), 7, name);
        QCOMPARE(f.user()->TextMatrix(7, 1), name); // kept as entered
        QCOMPARE(f.user()->CellBackColor(7, 1), valid ? white() : red());
        QCOMPARE(f.dialog.UserListValid(), valid);
        // Each list has its own validity: a red name in the user grid leaves the station list
        // valid.
        QVERIFY(f.dialog.StationListValid());
    }

    // Only blanks before the first other character count. A name made of blanks alone counts them
    // all, and trailing or inner blanks add nothing.
    void leftSpaceLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("two blanks then AB") << "  AB"
                                            << "(Left space 2)";
        QTest::newRow("three blanks") << "   "
                                      << "(Left space 3)";
        QTest::newRow("AB then blanks") << "AB  "
                                        << "(Left space 0)";
        QTest::newRow("empty") << ""
                               << "(Left space 0)";
        QTest::newRow("blank inside") << " A B"
                                      << "(Left space 1)";
    }

    void leftSpaceLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        FsDialogFixture f;
        f.instrument.setUserList(9, name);
        f.open();
        f.user()->setFocus();
        f.user()->setCurrentCell(9, 1); // moving to the cell counts its name
        QCOMPARE(f.spaceCount(), label);
        // The second half checks the other way to the same label: typing in an open editor, here
        // in the station grid. The editor is cleared first because the row already has a name.
        QLineEdit *editor = FsDialogFixture::editCell(f.station(), 3);
        QVERIFY(editor);
        editor->clear();
        // The extra x, removed again by Backspace, makes sure keys reach the editor even for the
        // empty name. "  AB" becomes "  ABx" and then "  AB" again, giving 2.
        QTest::keyClicks(editor, name + QLatin1Char('x')); // typing counts the editor's text
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(f.spaceCount(), label);
    }

    void labelFollowsTheFocus()
    {
        FsDialogFixture f;
        f.instrument.setStationList(1, QStringLiteral(" A"));
        f.instrument.setUserList(2, QStringLiteral("  B"));
        f.open();
        f.station()->setFocus();
        f.station()->setCurrentCell(1, 1);
        QCOMPARE(f.spaceCount(), QStringLiteral("(Left space 1)"));
        f.station()->setCurrentCell(1, 0); // the number column
        // Off the name column the label is empty, which differs from the "(Left space 0)" shown
        // for a name without leading blanks.
        QCOMPARE(f.spaceCount(), QString());
        // The cell is chosen while the station grid still has the focus, so the following
        // setFocus() has to bring the count up from a cell that was already current.
        f.user()->setCurrentCell(2, 1);
        f.user()->setFocus(); // the user grid's own current cell
        QCOMPARE(f.spaceCount(), QStringLiteral("(Left space 2)"));
        f.button("cmdOK")->setFocus();
        QCOMPARE(f.spaceCount(), QString());
    }

    void exportWritesEveryRow_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma") << QLocale(QLocale::English, QLocale::UnitedStates) << ",";
        QTest::newRow("semicolon") << QLocale(QLocale::German, QLocale::Germany) << ";";
    }

    void exportWritesEveryRow()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        // Set before the fixture is built, so the dialog sees this locale from its start.
        QLocale::setDefault(locale);
        FsDialogFixture f;
        // A comma and blanks inside the name show that it is written as it stands: in the comma
        // row the first line is "1, lead, trail " and the empty second name gives "2,".
        f.instrument.setStationList(0, QStringLiteral(" lead, trail "));
        f.instrument.setStationList(1, QString());
        f.open();
        const QString path = m_folder.filePath(QStringLiteral("stations.csv"));
        // Puts an older file in the way; the comparison below holds only if the export replaces
        // its content completely.
        writeFile(QStringLiteral("stations.csv"), "replaced");
        f.script.answer(path);
        QTest::mouseClick(f.button("cmdStationExport"), Qt::LeftButton);

        QStringList expected = nameColumn(f.station());
        // The expected names are read from the grid, so this pins the first three to known values
        // before the file is compared with them.
        QCOMPARE(expected.mid(0, 3), (QStringList{" lead, trail ", "", "S2"}));
        QCOMPARE(readFile(path), listFile(expected, separator));
        const QList<dialogs::Request> requests = f.script.requests();
        // One file question followed by one closing message, in that order.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].kind, dialogs::Request::Kind::SaveFile);
        // A bare file name, as no folder has been used in this dialog yet. After the export the
        // user list's suggestion carries the folder of stations.csv.
        QCOMPARE(requests[0].text, QStringLiteral("Station.csv"));
        // The string is made of pairs of description and pattern, and the index counts pairs from
        // 1, so 2 means *.csv.
        QCOMPARE(requests[0].filter, QStringLiteral("All files (*.*)|*.*|Comma separated (*.csv)|*.csv|"));
        QCOMPARE(requests[0].filterIndex, 2); // comma separated is offered first
        QCOMPARE(requests[1].text, QStringLiteral("Export Complete"));
        QCOMPARE(requests[1].title, modMain::LoadText(5001));
        QCOMPARE(requests[1].icon, dialogs::Icon::None);
        QCOMPARE(requests[1].buttons, dialogs::Buttons::Ok);

        // The user list's export offers its own name in the folder last used.
        f.script.clear();
        QTest::mouseClick(f.button("cmdUserExport"), Qt::LeftButton); // cancelled: nothing written
        QCOMPARE(f.script.requests().size(), 1);
        QCOMPARE(f.script.requests()[0].text, m_folder.filePath(QStringLiteral("User.csv")));
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("User.csv"))));
    }

    void exportRefusesARedList()
    {
        FsDialogFixture f;
        f.open();
        // Both lists are made red, one by its characters and one by its 17-character length, so
        // the message has to name the list whose button was clicked. The single request shows that
        // no file question is asked.
        FsDialogFixture::pasteName(f.station(), 0, QStringLiteral("ÅSTRÖM"));
        FsDialogFixture::pasteName(f.user(), 0, QStringLiteral("MORE THAN SIXTEEN"));
        QTest::mouseClick(f.button("cmdUserExport"), Qt::LeftButton);
        QCOMPARE(f.script.requests().size(), 1);
        QCOMPARE(f.script.requests()[0].text, QStringLiteral("Improper data found  ( User List )"));
        QCOMPARE(f.script.requests()[0].icon, dialogs::Icon::Critical);

        // The station list's own cells count: a red user name does not block it.
        FsDialogFixture::pasteName(f.station(), 0, QStringLiteral("ASTROM"));
        f.script.clear();
        QTest::mouseClick(f.button("cmdStationExport"), Qt::LeftButton);
        QCOMPARE(f.script.requests().value(0).kind, dialogs::Request::Kind::SaveFile);
    }

    void exportFailureIsShown()
    {
        FsDialogFixture f;
        f.open();
        // The folder "missing" does not exist, so the file cannot be created there.
        const QString path = m_folder.filePath(QStringLiteral("missing/Station.csv"));
        f.script.answer(path);
        QTest::mouseClick(f.button("cmdStationExport"), Qt::LeftButton);
        const QList<dialogs::Request> messages = f.script.messages();
        QCOMPARE(messages.size(), 1);
        // Only the beginning is compared, which leaves room for a reason after the path. The path
        // is shown with the platform's separators.
        QVERIFY(messages[0].text.startsWith(QStringLiteral("Export Failed.\n") + QDir::toNativeSeparators(path)));
        QCOMPARE(messages[0].title, QStringLiteral("KV-Dorin - Data Logger Management Program"));
        QCOMPARE(messages[0].icon, dialogs::Icon::Critical);
    }

    // The first field of a line is dropped, the non-empty rest is joined with the list separator
    // and goes to the row given by the line's position in the file.
    void importFillsRowsInFileOrder_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names"); // the first rows afterwards, each flagged
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("exported form") << english << QByteArray("1,A\r\n2, B \r\n3,\r\n")
                                       << QStringList{"A", " B ", ""};
        // The 5 in the first line does not send its name to row 5; "five" lands in the first row.
        QTest::newRow("numbers ignored") << english << QByteArray("5,five\r\n3,three\r\n1,one\r\n")
                                         << QStringList{"five", "three", "one"};
        // A tab separates fields just as the list separator does. "1, A, B" comes back joined as
        // "A,B", and the empty field before "C,D" vanishes.
        QTest::newRow("tab separated") << english << QByteArray("1\tA\tB\r\n2\t\tC,D\r\n") << QStringList{"A,B", "C,D"};
        // NAME is the line's only field, so it is taken as the number and the name is empty. The
        // empty line still uses up a row, which puts C in the third.
        QTest::newRow("name only, empty line") << english << QByteArray("NAME\r\n\r\n3,C") << QStringList{"", "", "C"};
        QTest::newRow("separators dropped") << english << QByteArray("1,,A,,B,\r\n") << QStringList{"A,B"};
        // CR LF is one line end but a CR alone is also one, so the CR before the final CR LF
        // closes "2,B" and leaves an empty third line.
        QTest::newRow("lone CR ends a line") << english << QByteArray("1,A\r2,B\r\r\n") << QStringList{"A", "B", ""};
        QTest::newRow("lone LF ends a line") << english << QByteArray("1,A\n2,B\n") << QStringList{"A", "B"};
        // With ";" as separator a comma is ordinary text, so "Müller, K." stays whole, while "X;Y"
        // is split and joined again.
        QTest::newRow("semicolon list") << QLocale(QLocale::German, QLocale::Germany)
                                        << QByteArray("1;Müller, K.\r\n2;X;Y\r\n") << QStringList{"Müller, K.", "X;Y"};
        QTest::newRow("short file") << english << QByteArray("1,ONLY") << QStringList{"ONLY"};
    }

    void importFillsRowsInFileOrder()
    {
        QFETCH(QLocale, locale);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QLocale::setDefault(locale);
        FsDialogFixture f;
        f.open();
        const QStringList before = nameColumn(f.station());
        import(f, "cmdStationImport", writeFile(QStringLiteral("import.csv"), file));
        QVERIFY(f.script.messages().isEmpty());
        const QStringList after = nameColumn(f.station());
        QCOMPARE(after.mid(0, names.size()), names);
        // Rows beyond the end of the file keep the names they had; a short file does not clear
        // them.
        QCOMPARE(after.mid(names.size()), before.mid(names.size()));
        QStringList flagged;
        for (int row = 0; row < names.size(); ++row)
            flagged << QString::number(row);
        // Each row read is flagged in the dialog's working copy, rows that received an empty name
        // included, and no further station row is.
        QCOMPARE(flaggedStations(*f.dialog.WorkingCopy()), flagged);
        for (int row = 0; row < 128; ++row)
            QCOMPARE(f.station()->CellBackColor(row, 1), namelist::isValidName(after.at(row)) ? white() : red());
        QCOMPARE(f.user()->TextMatrix(0, 1), QStringLiteral("U0"));
    }

    void importReadsAtMost128Lines()
    {
        FsDialogFixture f;
        f.open();
        QStringList names;
        // Two lines more than the list has rows: N128 and N129 are left out, and exactly 128 flags
        // are raised.
        for (int i = 0; i < 130; ++i)
            names << QStringLiteral("N%1").arg(i);
        import(f, "cmdUserImport", writeFile(QStringLiteral("long.csv"), listFile(names, QStringLiteral(","))));
        QCOMPARE(nameColumn(f.user()), names.mid(0, 128));
        QCOMPARE(samples::raisedFlags(*f.dialog.WorkingCopy()).size(), 128);
    }

    // Names outside the rule are imported as they are, turn red and block OK and the export.
    void importedInvalidNamesTurnRed()
    {
        FsDialogFixture f;
        f.open();
        import(
            f, "cmdStationImport",
            writeFile(QStringLiteral("bad.csv"), QStringLiteral("1,山田\r\n2,SEVENTEEN CHARS17\r\n3,OK\r\n").toUtf8()));
        QCOMPARE(nameColumn(f.station(), 3), (QStringList{"山田", "SEVENTEEN CHARS17", "OK"}));
        QCOMPARE(f.station()->CellBackColor(0, 1), red());
        QCOMPARE(f.station()->CellBackColor(1, 1), red());
        QCOMPARE(f.station()->CellBackColor(2, 1), white());
        QCOMPARE(f.station()->CellBackColor(3, 1), white());
        QVERIFY(!f.dialog.StationListValid());
        // OK is refused: the dialog stays open, the message names the list, and no flag reaches
        // the instrument, not even for the valid third row.
        f.clickOk();
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(f.script.messages().value(0).text, QStringLiteral("Improper data found  ( Station List )"));
        QCOMPARE(samples::raisedFlags(f.instrument), QStringList());
    }

    void failedImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        // Two good lines come before the overlong one. With the "1,A" put in front below, the line
        // of 60 "x," is the fourth, as the message says.
        QByteArray manyFields = "2,B\r\n3,C\r\n";
        for (int i = 0; i < 60; ++i)
            manyFields += "x,";
        QTest::newRow("missing file") << QByteArray() << "No such file or directory";
        QTest::newRow("too many fields") << QByteArray("1,A\r\n" + manyFields) << "Line 4 has too many fields.";
        QTest::newRow("line too long") << QByteArray("1,A\r\n2," + QByteArray(40000, 'x')) << "Line 2 is too long.";
    }

    void failedImportChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        FsDialogFixture f;
        f.open();
        // A name entered but not yet accepted has to survive the failed import. The working copy
        // shows no flag afterwards, so entering the name raised none either.
        FsDialogFixture::pasteName(f.user(), 0, QStringLiteral("TYPED"));
        const QStringList before = nameColumn(f.user());
        const QString path = file.isEmpty() ? m_folder.filePath(QStringLiteral("absent.csv"))
                                            : writeFile(QStringLiteral("broken.csv"), file);
        import(f, "cmdUserImport", path);
        QCOMPARE(nameColumn(f.user()), before);
        QCOMPARE(samples::raisedFlags(*f.dialog.WorkingCopy()), QStringList());
        const QList<dialogs::Request> messages = f.script.messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QDir::toNativeSeparators(path) + QLatin1Char('\n') + reason);
        QCOMPARE(messages[0].title, QStringLiteral("KV-Dorin - Data Logger Management Program"));
        QCOMPARE(messages[0].icon, dialogs::Icon::Critical);
    }

    void cancelledImportChangesNothing()
    {
        FsDialogFixture f;
        f.open();
        QTest::mouseClick(f.button("cmdStationImport"), Qt::LeftButton); // no answer: cancelled
        QCOMPARE(f.script.requests().size(), 1);
        QCOMPARE(f.script.requests()[0].kind, dialogs::Request::Kind::OpenFile);
        QCOMPARE(f.script.requests()[0].filter, QStringLiteral("All files (*.*)|*.*|Comma separated (*.csv)|*.csv|"));
        QCOMPARE(f.script.requests()[0].filterIndex, 2);
        QCOMPARE(samples::raisedFlags(*f.dialog.WorkingCopy()), QStringList());
    }

    // Exported and imported again, every name comes back, blanks and separators inside included,
    // and an import offers the file last used.
    void exportThenImportGivesTheNamesBack()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FsDialogFixture f;
        // With the German locale "in;side" is written as "3;in;side", split on import and joined
        // again. Import drops empty fields, so the separator stands singly between other
        // characters here.
        const QStringList special{"  lead", "trail  ", "in;side", "a,b", "", " ", "~'|\"", "----------------"};
        for (int i = 0; i < special.size(); ++i)
            f.instrument.setUserList(i, special.at(i));
        f.open();
        const QStringList exported = nameColumn(f.user());
        const QString path = m_folder.filePath(QStringLiteral("round.csv"));
        f.script.answer(path);
        QTest::mouseClick(f.button("cmdUserExport"), Qt::LeftButton);
        const QByteArray bytes = readFile(path);
        QCOMPARE(bytes, listFile(exported, QStringLiteral(";")));

        // Overwrites all rows, so the names found afterwards can only have come from the file.
        for (int row = 0; row < 128; ++row)
            f.user()->setTextMatrix(row, 1, QStringLiteral("X"));
        // Forgets the export's requests, so the first one recorded below is the import's own
        // question.
        f.script.clear();
        import(f, "cmdUserImport", path);
        QCOMPARE(f.script.requests().value(0).text, path);
        QCOMPARE(nameColumn(f.user()), exported);
    }

    // An imported row reaches the instrument on OK even when its name did not change.
    void importedRowsReachTheInstrumentOnOk()
    {
        FsDialogFixture f;
        f.open();
        import(f, "cmdStationImport", writeFile(QStringLiteral("three.csv"), "1,S0\r\n2,NEW\r\n3,S2\r\n"));
        QVERIFY(f.station()->ColWidth(1) < 2000); // fitted to the names
        f.clickOk();
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.instrument.StationList(1), QStringLiteral("NEW"));
        // All three rows are flagged, so the flags follow the lines imported and not a comparison
        // of old and new names.
        QCOMPARE(samples::raisedFlags(f.instrument),
                 (QStringList{"Change_StationList(0)", "Change_StationList(1)", "Change_StationList(2)"}));
    }

    void cancelAfterImportLeavesTheInstrument()
    {
        FsDialogFixture f;
        f.open();
        import(f, "cmdStationImport", writeFile(QStringLiteral("one.csv"), "1,NEW\r\n"));
        // The import changed only the grid and the working copy, and Cancel drops both, so the
        // instrument keeps S0 and has no raised flag.
        QTest::mouseClick(f.button("cmdCancel"), Qt::LeftButton);
        QCOMPARE(f.instrument.StationList(0), QStringLiteral("S0"));
        QCOMPARE(samples::raisedFlags(f.instrument), QStringList());
    }
};

// The class with Q_OBJECT is declared in a source file, so the code moc generates for it has to be
// included here, after the class.
KV_TEST_MAIN(tst_StationUserLists)
#include "tst_stationuserlists.moc"
