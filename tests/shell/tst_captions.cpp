/*
 * Checks the text that caption loading leaves on a window's controls, window title and grid
 * header, in English and in Japanese. Each test builds a LayoutFixture, passes it through
 * loadCaptions, which selects the program-wide language and then fills the controls, and compares
 * what the widgets show with literal strings. The gas captions have a second source, the shared
 * default instrument, which init fills before the window's captions are loaded. Language and
 * default instrument outlive a single window, so a test sets the language it needs itself instead
 * of relying on what an earlier one left.
 */
#include "LayoutFixture.h"

#include "core/TextResources.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/clsInstrument.h"
#include "pages/BrowsePage.h"
#include "pages/OptionPage.h"
#include "platform/FlexGrid.h"
#include "shell/Captions.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using modMain::TextLanguage;

// The captions of the main window from the numbered texts of both languages.
class tst_Captions : public QObject
{
    Q_OBJECT

private:
    // LoadCaptions takes no language argument, so the choice reaches it only through the
    // program-wide setting. That setting is not put back here: after a Japanese pass the language
    // stays Japanese until the next call.
    static void loadCaptions(LayoutFixture &window, TextLanguage language)
    {
        // Must come before the captions are loaded; in the other order the window would be filled
        // in the language of the previous call.
        modMain::setTextLanguage(language);
        frmMainCaptions::LoadCaptions(window.parts());
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so each row
    // starts from the same four gas names even if an earlier one changed the shared instrument.
    void init()
    {
        // A reference, so that the names land in the shared instrument; a copy would leave the
        // defaults unchanged and the gas captions without their source.
        clsInstrument &defaults = Globals::InstrumentDefaults();
        // The blank after CO is part of the name. The gas box test expects it on the box as well,
        // so trimming it here or in the caption code makes that test fail.
        const char *gases[] = {"CH4", "O2", "H2S", "CO "};
        // Only indexes 0 to 3 are written. Index 4 is left alone, and the tests expect the fifth
        // gas box to be empty.
        for (int k = 0; k < 4; ++k)
            defaults.setgasName(k, QString::fromLatin1(gases[k]));
    }

    // One row per control: the name by which the fixture finds it, then its text in each language.
    // Qt Test turns the plain literals into QString as UTF-8, which is why the columns must be
    // declared as QString and this source must stay UTF-8 for the Japanese texts to compare equal.
    void captions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");

        QTest::newRow("Download button") << "cmdInst_0"
                                         << "Download"
                                         << "ダウンロード";
        QTest::newRow("latest-calibration button") << "cmdInst_3"
                                                   << "Last Calibration"
                                                   << "最終調整";
        QTest::newRow("exit button") << "cmdInst_5"
                                     << "Exit"
                                     << "終了";
        // Where both columns hold the same text, the row proves that loading captions leaves the
        // control alone in either language, rather than blanking or translating it.
        QTest::newRow("Time button keeps its design caption") << "cmdInst_6"
                                                              << "Time"
                                                              << "Time";
        QTest::newRow("download page") << "fraMenu_0"
                                       << "Download"
                                       << "ダウンロード";
        QTest::newRow("lamp caption") << "lblStatus_1"
                                      << "Connect"
                                      << "接続";
        QTest::newRow("log title") << "lblTitle_0"
                                   << "Download State"
                                   << "ダウンロード状態";
        QTest::newRow("serial number caption") << "lblStatus_2"
                                               << "Serial No.(20 Characters)"
                                               << "シリアル番号(20文字)";
        QTest::newRow("suffix caption") << "lblStatus_11"
                                        << "Filename Suffix string at Save"
                                        << "保存時のファイル名接尾文字";
        QTest::newRow("automatic termination") << "chkAutoLoad_2"
                                               << "Automatic Termination"
                                               << "自動終了";
        QTest::newRow("command frame") << "fraDown_2"
                                       << "Download Commands"
                                       << "ダウンロードコマンド";
        QTest::newRow("power off") << "cmdDown_4"
                                   << "Power Off"
                                   << "電源オフ";
        QTest::newRow("import keeps its design caption") << "cmdInportDat"
                                                         << "LOCAL BIN.DAT IMPORT"
                                                         << "LOCAL BIN.DAT IMPORT";
        QTest::newRow("Instruments page") << "fraMenu_1"
                                          << "Instrument Information"
                                          << "機器情報";
        QTest::newRow("status frame") << "fraInst"
                                      << "KV-Dorin Status"
                                      << "KV-Dorin 状態";
        QTest::newRow("ROM number") << "lblInst_6"
                                    << "ROM Number"
                                    << "ROM番号";
        QTest::newRow("Log In/Out page") << "fraMenu_2"
                                         << "Data"
                                         << "データ";
        QTest::newRow("station grouping") << "chkLog_1"
                                          << "Station ID"
                                          << "ステーションID";
        QTest::newRow("user grouping") << "chkLog_2"
                                       << "User ID"
                                       << "ユーザーID";
        QTest::newRow("detail button") << "cmdDetail"
                                       << "View Data"
                                       << "データ表示";
        QTest::newRow("instrument button") << "cmdLogInst"
                                           << "Instrument"
                                           << "機器";
        QTest::newRow("data view page") << "fraMenu_3"
                                        << "Data View"
                                        << "データ表示";
        QTest::newRow("graph option") << "optBrowse_1"
                                      << "Graph"
                                      << "グラフ";
        QTest::newRow("cursor box") << "chkBrowse_7"
                                    << "Cursor"
                                    << "カーソル";
        QTest::newRow("zoom label") << "lblTitle_1"
                                    << "Zoom"
                                    << "ズーム";
        QTest::newRow("return button") << "cmdBrowse_4"
                                       << "Return"
                                       << "戻る";
        QTest::newRow("condensed box") << "chkOutline"
                                       << "Condensed"
                                       << "簡略表示";
        // Empty is the expected result here, not a text left out: with four gas names set, the box
        // at index 4 has none to show.
        QTest::newRow("gas box 4 is empty") << "chkBrowse_4"
                                            << ""
                                            << "";
        // One index further on the result differs: this box is not cleared like the one before it
        // but still shows its design text, so the two rows together mark where the gas captions
        // stop.
        QTest::newRow("gas box 5 keeps its design caption") << "chkBrowse_5"
                                                            << "gas6"
                                                            << "gas6";
        QTest::newRow("history page") << "fraMenu_4"
                                      << "Last Calibration"
                                      << "最終調整";
        QTest::newRow("calibration list frame") << "fraMenu41"
                                                << "Last Calibration"
                                                << "最終調整";
        QTest::newRow("bump list frame") << "fraMenu42"
                                         << "Last Bump Test"
                                         << "最終バンプテスト";
        QTest::newRow("bump view 2") << "optBumpHistory_2"
                                     << "Bump Test Record"
                                     << "バンプテスト記録";
        QTest::newRow("print bump list") << "cmdLastBump"
                                         << "Print"
                                         << "印刷";
        QTest::newRow("Option page") << "fraMenu_5"
                                     << "Set"
                                     << "設定";
        QTest::newRow("detail settings") << "cmdOptionDisp_7"
                                         << "Detail Settings"
                                         << "詳細設定";
        QTest::newRow("memory dump keeps its design caption") << "cmdOptionDisp_8"
                                                              << "FRAM DUMP"
                                                              << "FRAM DUMP";
        QTest::newRow("instrument clock") << "lblOption_4"
                                          << "KV-Dorin Date/Time"
                                          << "KV-Dorin 日時";
        QTest::newRow("date format") << "lblOption_10"
                                     << "SET DATE FORMAT"
                                     << "日付書式の設定";
        QTest::newRow("BLE shutoff") << "lblO4"
                                     << "BLE auto shutoff when idle"
                                     << "未使用時の BLE 自動オフ";
        QTest::newRow("automatic start after bump test") << "lblOption_13"
                                                         << "Automatic start after successful bump test"
                                                         << "バンプテスト成功後に自動スタート";
        QTest::newRow("alarm silence") << "lblXA"
                                       << "Alarm Silence"
                                       << "アラームサイレンス";
        QTest::newRow("default set") << "cmdOption_3"
                                     << "Default Set"
                                     << "初期値設定";
        QTest::newRow("calibration frame") << "fraOption_2"
                                           << "Calibration"
                                           << "調整";
        QTest::newRow("exit calibration") << "cmdCal_2"
                                          << "Exit Calibration"
                                          << "調整終了";
        QTest::newRow("Time page keeps its design caption") << "fraMenu_6"
                                                            << "Time"
                                                            << "Time";
    }

    // Each row is checked twice. For the zoom label, the first pass expects "Zoom" and the second
    // "ズーム".
    void captions()
    {
        QFETCH(QString, control);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        for (TextLanguage language : {TextLanguage::English, TextLanguage::Japanese}) {
            // A new window for each language, so that no caption from the English pass can be
            // mistaken for a result of the Japanese one, and the controls that keep their design
            // text are seen untouched both times.
            LayoutFixture window;
            loadCaptions(window, language);
            const QString expected = language == TextLanguage::English ? english : japanese;
            // A failed comparison returns from the function at once, so a wrong English caption
            // hides the Japanese result of the same row.
            QCOMPARE(pagecontrols::caption(window.control(control)), expected);
        }
    }

    void windowTitle_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("title");
        // The number in brackets differs too, 48216 in English and 48215 in Japanese, so the whole
        // title belongs to the language and not just its words.
        QTest::newRow("English") << false << "KV-Dorin - Data Logger Management Program [P.No.48216]";
        QTest::newRow("Japanese") << true << "KV-Dorin - データロガー管理プログラム [P.No.48215]";
    }

    void windowTitle()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, title);
        LayoutFixture window;
        loadCaptions(window, japanese ? TextLanguage::Japanese : TextLanguage::English);
        QCOMPARE(window.form.windowTitle(), title);
    }

    // Reads the boxes directly to check their order: names 0 to 3 from init appear on boxes 0 to
    // 3, and box 4 stays empty.
    void gasBoxesTakeTheDefaultGases()
    {
        LayoutFixture window;
        loadCaptions(window, TextLanguage::English);
        const QStringList expected{"CH4", "O2", "H2S", "CO ", ""};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(window.pages.browse->chkBrowse[k]->text(), expected.at(k));
    }

    // Unlike the captions test, this one keeps a single window for both languages, so the second
    // pass also shows that loading again replaces captions that are already there.
    void colourButtonsAllReadGraphColor()
    {
        LayoutFixture window;
        for (TextLanguage language : {TextLanguage::English, TextLanguage::Japanese}) {
            loadCaptions(window, language);
            const QString expected =
                language == TextLanguage::English ? QStringLiteral("Graph Color") : QStringLiteral("グラフの色");
            // Starts at 1 and stops at 6 because buttons 7 and 8 of the same array carry other
            // captions, "Detail Settings" and "FRAM DUMP", which have rows of their own in
            // captions_data.
            for (int k = 1; k <= 6; ++k)
                QCOMPARE(window.pages.option->cmdOptionDisp[k]->text(), expected);
        }
    }

    void calibrationGridTitles_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("English") << false << QStringList{"Gas", "Enable", "Current Reading"};
        QTest::newRow("Japanese") << true << QStringList{"ガス", "有効", "現在値"};
    }

    void calibrationGridTitles()
    {
        QFETCH(bool, japanese);
        QFETCH(QStringList, titles);
        LayoutFixture window;
        loadCaptions(window, japanese ? TextLanguage::Japanese : TextLanguage::English);
        const FlexGrid &grid = *window.pages.option->vfgCal;
        // The column count is checked first: it ends the test before the loop could read a column
        // the grid lacks, and it catches an extra column that the three titles alone would not
        // reveal.
        QCOMPARE(grid.Cols(), 3);
        // Row 0 is the header row, the only one whose text is compared here.
        for (int col = 0; col < 3; ++col)
            QCOMPARE(grid.TextMatrix(0, col), titles.at(col));
    }

    // A label's size hint follows its current text, so equality after loading means the label was
    // resized to the new caption. Were the size left from the design text, a longer caption would
    // be cut off.
    void autoSizedLabelsFollowTheirCaption()
    {
        LayoutFixture window;
        // Fetched before the captions are loaded and used afterwards, so loading has to change
        // this label in place and not replace it.
        QLabel *title = window.control<QLabel>(QStringLiteral("lblTitle_0"));
        loadCaptions(window, TextLanguage::English);
        QCOMPARE(title->size(), title->sizeHint());
    }
};

int main(int argc, char *argv[])
{
    // Set before the application object exists, because Qt reads it while starting up. It fixes
    // the font resolution at 96 dpi, so that text sizes do not depend on the screen of the machine
    // running the tests.
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    tst_Captions test;
    // Qt Test returns the number of failed tests, so the process exits with 0 only when all of
    // them passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captions.moc"
