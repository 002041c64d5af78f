#include "DataViewFixture.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/Printers.h"
#include "support/FileSizeLimit.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

using namespace browsetest;

namespace {

constexpr int kPrint = 0;
constexpr int kSave = 2;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class tst_DataViewCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textSave_data();
    void textSave();
    void fileTypesOfTheKind_data();
    void fileTypesOfTheKind();
    void proposedNames();
    void cancelledDialog();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void pictureSave();
    void pictureCutShort();
    void hiddenCopyCommand();
    void printsTheShownView_data();
    void printsTheShownView();
    void cancelledPrintIsSilent();
    void failedOutputSaysWhatWasNotDone_data();
    void failedOutputSaysWhatWasNotDone();
    void chosenViewStaysChosen_data();
    void chosenViewStaysChosen();
    void undrawableTrendSaysSo_data();
    void undrawableTrendSaysSo();

private:
    DataViewFixture &fixture() { return *m_fixture; }
    BrowsePage &browse() { return fixture().browse(); }
    // Runs the save command with the dialog answered by `path` and the file type `fileType`.
    void save(const QString &path, int fileType = 1)
    {
        fixture().script().answer(QVariantList{path, fileType});
        fixture().click(browse().cmdBrowse[kSave]);
    }
    // Runs the print command with printer `printer` of the list chosen; the PDF files the stand-in
    // printers wrote.
    QStringList print(int printer = 0)
    {
        fixture().script().answer(printer);
        fixture().click(browse().cmdBrowse[kPrint]);
        return QDir(m_printerFolder.path()).entryList(QDir::Files);
    }
    // The save dialog of the last save: its proposed path and file types.
    dialogs::Request saveDialog()
    {
        for (const dialogs::Request &request : fixture().script().requests())
            if (request.kind == dialogs::Request::Kind::SaveFile)
                return request;
        qFatal("no save dialog");
    }

    std::unique_ptr<DataViewFixture> m_fixture;
    QTemporaryDir m_printerFolder;
    std::unique_ptr<printers::StandIns> m_printers;
};

void tst_DataViewCommands::init()
{
    m_fixture = std::make_unique<DataViewFixture>();
    storeTrend(fiveGasHead(1, LogType::IntervalTrend), trendSamples(20));
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("Office"), m_printerFolder.path()}}, QStringLiteral("Office"));
}

void tst_DataViewCommands::cleanup()
{
    m_printers.reset();
    for (const QString &file : QDir(m_printerFolder.path()).entryList(QDir::Files))
        QDir(m_printerFolder.path()).remove(file);
    m_fixture.reset();
}

void tst_DataViewCommands::textSave_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<bool>("commaDecimal");
    QTest::addColumn<QString>("separator");
    QTest::newRow("comma csv") << 1 << false << ",";
    QTest::newRow("tab csv") << 2 << false << "\t";
    QTest::newRow("text comma") << 3 << false << ",";
    QTest::newRow("units separated") << 4 << false << ",";
    QTest::newRow("comma csv, comma decimal") << 1 << true << ";";
}

// The table saves as the export writes it, with the separator of the chosen file type, which the
// export keeps for the next Copy; OperationState and the progress window are back afterwards.
void tst_DataViewCommands::textSave()
{
    QFETCH(int, fileType);
    QFETCH(bool, commaDecimal);
    QFETCH(QString, separator);
    if (commaDecimal)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fixture().open(1, LogType::IntervalTrend);
    const QString path = fixture().path(QStringLiteral("out.csv"));
    save(path, fileType);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QString text = QString::fromUtf8(RecordsFixture::readFile(path));
    QVERIFY2(text.contains(QStringLiteral("No%1Date/Time%1").arg(separator)), qPrintable(text.left(1500)));
    QCOMPARE(fixture().window().FilterIndex, fileType);
    QCOMPARE(Globals::OperationState, Operation::None);
    QVERIFY(!fixture().window().Progress->IsLoaded());
    QCOMPARE(fixture().window().dataView().lastSavePath(), path);
}

void tst_DataViewCommands::fileTypesOfTheKind_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<bool>("graph");
    QTest::addColumn<QString>("fileTypes");
    QTest::newRow("interval trend") << LogType::IntervalTrend << false << modMain::LoadText(5704);
    QTest::newRow("alarm events") << LogType::AlarmEvents << false << modMain::LoadText(5701);
    QTest::newRow("graph") << LogType::IntervalTrend << true << modMain::LoadText(5712);
}

void tst_DataViewCommands::fileTypesOfTheKind()
{
    QFETCH(LogType, types);
    QFETCH(bool, graph);
    QFETCH(QString, fileTypes);
    insertRow(QStringLiteral("Log_Head"), logHead(2, LogType::AlarmEvents));
    browse().optBrowse[graph ? 1 : 0]->setChecked(true);
    fixture().open(types == LogType::IntervalTrend ? 1 : 2, types);
    save(QString());
    const dialogs::Request dialog = saveDialog();
    QCOMPARE(dialog.filter, fileTypes);
    QCOMPARE(dialog.filterIndex, 1);
}

// The first save proposes Sample.csv in the start folder; later ones the last file's name with the
// suffix of what is saved.
void tst_DataViewCommands::proposedNames()
{
    fixture().open(1, LogType::IntervalTrend);
    save(QString());
    QCOMPARE(saveDialog().text, Globals::StartFolder + QStringLiteral("/Sample.csv"));
    fixture().script().clear();

    const QString report = fixture().path(QStringLiteral("report"));
    save(report, 3);
    fixture().script().clear();
    save(QString());
    QCOMPARE(saveDialog().text, report + QStringLiteral(".csv"));
    fixture().script().clear();

    fixture().chooseGraph();
    save(QString());
    QCOMPARE(saveDialog().text, report + QStringLiteral(".bmp"));
}

void tst_DataViewCommands::cancelledDialog()
{
    fixture().open(1, LogType::IntervalTrend);
    save(QString());
    QCOMPARE(QDir(Globals::StartFolder).entryList({QStringLiteral("*.csv")}), QStringList());
    QCOMPARE(fixture().takeMessages(), QStringList());
    QVERIFY(fixture().window().dataView().lastSavePath().isEmpty());
}

void tst_DataViewCommands::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<qint64>("sizeLimit"); // of the files written; 0 none
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("failureShown");
    QTest::newRow("Yes") << int(dialogs::Yes) << qint64(0) << true << false;
    QTest::newRow("No leaves the file") << int(dialogs::No) << qint64(0) << false << false;
    QTest::newRow("Yes, the write cut short") << int(dialogs::Yes) << qint64(200) << false << true;
}

// Saving over a file asks first; a No, or a write that fails, leaves the file as it was.
void tst_DataViewCommands::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(qint64, sizeLimit);
    QFETCH(bool, replaced);
    QFETCH(bool, failureShown);
    fixture().open(1, LogType::IntervalTrend);
    const QString path = fixture().path(QStringLiteral("old.csv"));
    writeFile(path, "old");
    fixture().script().answer(QVariantList{path, 1});
    fixture().script().answer(answer);
    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit.emplace(sizeLimit);
        fixture().click(browse().cmdBrowse[kSave]);
    }
    const QStringList messages = fixture().takeMessages();
    QCOMPARE(messages.value(0), QStringLiteral("Override: File Found. Over Write OK?"));
    QCOMPARE(messages.size(), failureShown ? 2 : 1);
    if (failureShown)
        QVERIFY2(messages[1].contains(QStringLiteral("Nothing was exported.\n") + path + QLatin1Char('\n')),
                 qPrintable(messages[1]));
    QCOMPARE(RecordsFixture::readFile(path) != QByteArray("old"), replaced);
    QCOMPARE(fixture().window().dataView().lastSavePath().isEmpty(), !replaced);
    QCOMPARE(Globals::OperationState, Operation::None);
}

// The graph saves as a bitmap of its picture.
void tst_DataViewCommands::pictureSave()
{
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    const QString path = fixture().path(QStringLiteral("graph.bmp"));
    save(path);
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(RecordsFixture::readFile(path).left(2), QByteArray("BM"));
    QCOMPARE(QImage(path).size(), fixture().graph().Picture().size());
    QCOMPARE(fixture().window().dataView().lastSavePath(), path);
}

// A bitmap that cannot be written whole leaves the old file and says why.
void tst_DataViewCommands::pictureCutShort()
{
    browse().optBrowse[1]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    const QString path = fixture().path(QStringLiteral("graph.bmp"));
    writeFile(path, "old picture");
    fixture().script().answer(QVariantList{path, 1});
    fixture().script().answer(int(dialogs::Yes));
    {
        const FileSizeLimit limit(4096);
        fixture().click(browse().cmdBrowse[kSave]);
    }
    const QStringList messages = fixture().takeMessages();
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].contains(QStringLiteral("Nothing was exported.\n") + path + QLatin1Char('\n')),
             qPrintable(messages[1]));
    QCOMPARE(RecordsFixture::readFile(path), QByteArray("old picture"));
    QVERIFY(fixture().window().dataView().lastSavePath().isEmpty());
    QCOMPARE(Globals::OperationState, Operation::None);
}

// The copy button never shows; its command puts the tab-separated export on the clipboard.
void tst_DataViewCommands::hiddenCopyCommand()
{
    fixture().open(1, LogType::IntervalTrend);
    QVERIFY(browse().cmdBrowse[1]->isHidden());
    QGuiApplication::clipboard()->clear();
    fixture().window().dataView().cmdBrowse_Click(1);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("No\tDate/Time\t")));
    QCOMPARE(fixture().takeMessages(), QStringList());
}

void tst_DataViewCommands::printsTheShownView_data()
{
    QTest::addColumn<qint32>("seqNo");
    QTest::addColumn<LogType>("types");
    QTest::addColumn<bool>("graph");
    QTest::addColumn<QString>("printed"); // words of the report
    QTest::addColumn<QString>("notPrinted");
    QTest::newRow("interval table") << 1 << LogType::IntervalTrend << false << "No Date/Time CH4(100%LEL)"
                                    << "";
    QTest::newRow("interval graph") << 1 << LogType::IntervalTrend << true << "(Interval Trend)"
                                    << "No Date/Time";
    QTest::newRow("key above 16 bits") << 70000 << LogType::IntervalTrend << false << "No Date/Time CH4(100%LEL)"
                                       << "";
    QTest::newRow("bar hole, summary only") << 3 << LogType::BarHole << false << "(Bar Hole)"
                                            << "No Date/Time";
    QTest::newRow("alarm events read from the database") << 4 << LogType::AlarmEvents << false << "(Alarm Event)"
                                                         << "";
}

// Print reports the view on show: the table, or the graph while it is on view; a bar-hole log its
// summary, an event log what the database holds. Nothing else is said.
void tst_DataViewCommands::printsTheShownView()
{
    QFETCH(qint32, seqNo);
    QFETCH(LogType, types);
    QFETCH(bool, graph);
    QFETCH(QString, printed);
    QFETCH(QString, notPrinted);
    if (types == LogType::AlarmEvents)
        insertRow(QStringLiteral("Log_Head"), logHead(seqNo, types));
    else if (seqNo != 1) {
        QVariantMap head = fiveGasHead(seqNo, types);
        if (types == LogType::BarHole)
            head.insert(QStringLiteral("Sampling"), 1); // a bar-hole log is sampled once
        storeTrend(head, trendSamples(20));
    }
    browse().optBrowse[graph ? 1 : 0]->setChecked(true);
    fixture().open(seqNo, types);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QStringList files = print();
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(files.size(), 1);
    const QString text = pdffile::words(pdffile::text(m_printerFolder.filePath(files[0])));
    QVERIFY2(text.contains(printed), qPrintable(text));
    if (!notPrinted.isEmpty())
        QVERIFY2(!text.contains(notPrinted), qPrintable(text));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_DataViewCommands::cancelledPrintIsSilent()
{
    fixture().open(1, LogType::IntervalTrend);
    QCOMPARE(print(-1), QStringList());
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

enum class OutputFault { EventsTableMissing, FileSizeLimit };

void tst_DataViewCommands::failedOutputSaysWhatWasNotDone_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<OutputFault>("fault");
    QTest::newRow("print, events table missing") << kPrint << OutputFault::EventsTableMissing;
    QTest::newRow("save, events table missing") << kSave << OutputFault::EventsTableMissing;
    QTest::newRow("print, file-size limit") << kPrint << OutputFault::FileSizeLimit;
    QTest::newRow("save, file-size limit") << kSave << OutputFault::FileSizeLimit;
}

// Print and Save of an event log on view that fail on the way: one message, its first line what was
// not done (the report named that was not printed, or nothing exported), then the file it was to
// be written to where one was named, then why: a table the database lacks as the start names it,
// the system's reason at a file-size limit. No file is left, and the log stays on view.
void tst_DataViewCommands::failedOutputSaysWhatWasNotDone()
{
    QFETCH(int, command);
    QFETCH(OutputFault, fault);
    insertRow(QStringLiteral("Log_Head"), logHead(4, LogType::AlarmEvents));
    fixture().open(4, LogType::AlarmEvents);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QString saved = fixture().path(QStringLiteral("events.csv"));
    QStringList messages;
    {
        std::optional<FileSizeLimit> limit;
        std::optional<dao::Database> db;
        if (fault == OutputFault::FileSizeLimit) {
            limit.emplace(rlim_t(16));
        } else {
            db.emplace(Globals::DatabasePath);
            db->execute(QStringLiteral("ALTER TABLE Alarm_Event RENAME TO Alarm_Event_Kept"));
        }
        if (command == kPrint)
            QCOMPARE(print(), QStringList());
        else
            save(saved);
        messages = fixture().takeMessages();
        if (db)
            db->execute(QStringLiteral("ALTER TABLE Alarm_Event_Kept RENAME TO Alarm_Event"));
    }
    QCOMPARE(messages.size(), 1);
    const QStringList lines = messages.constFirst().split(QRegularExpression(QStringLiteral("\r?\n")));
    if (command == kPrint) {
        QVERIFY2(lines.constFirst().endsWith(QStringLiteral("(Alarm Event)\" could not be printed.")),
                 qPrintable(messages.constFirst()));
    } else {
        QCOMPARE(lines.constFirst(), modMain::LoadText(5001) + QStringLiteral(": ") + modMain::LoadText(5835));
        QCOMPARE(lines.value(1), saved);
        QVERIFY(!QFile::exists(saved));
    }
    const QString why = lines.mid(command == kPrint ? 1 : 2).join(QLatin1Char('\n'));
    if (fault == OutputFault::EventsTableMissing) {
        QVERIFY2(why.startsWith(modMain::LoadText(302, {QDir::toNativeSeparators(Globals::DatabasePath),
                                                        modMain::LoadText(5861, {QStringLiteral("Alarm_Event")})})
                                    .section(QLatin1Char('\r'), 0, 0)),
                 qPrintable(why));
    } else {
        QVERIFY2(why.contains(QStringLiteral("File too large")), qPrintable(why));
        // The report's file is named, not only its folder.
        if (command == kPrint)
            QVERIFY2(why.contains(QRegularExpression(QRegularExpression::escape(m_printerFolder.path())
                                                     + QStringLiteral("/Report-\\d{8}-\\d{6}\\.pdf: "))),
                     qPrintable(why));
    }
    QCOMPARE(QDir(m_printerFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(fixture().browse().shownLog.seqNo, 4);
}

void tst_DataViewCommands::chosenViewStaysChosen_data()
{
    QTest::addColumn<int>("atOpening"); // the view chosen before the log opens
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("chosen");
    constexpr int table = 0;
    constexpr int graph = 1;
    QTest::newRow("table, table again") << table << QList<int>{table} << table;
    QTest::newRow("graph, graph again") << graph << QList<int>{graph} << graph;
    QTest::newRow("table, graph, graph again") << table << QList<int>{graph, graph} << graph;
    QTest::newRow("graph, table, table again") << graph << QList<int>{table, table} << table;
    QTest::newRow("table, graph, table, table again") << table << QList<int>{graph, table, table} << table;
}

// Clicking the chosen view keeps it, whatever the IR range options beside the graph hold: one view
// is always chosen and on show, and Print and Export act on it.
void tst_DataViewCommands::chosenViewStaysChosen()
{
    QFETCH(int, atOpening);
    QFETCH(QList<int>, clicks);
    QFETCH(int, chosen);
    browse().optBrowse[std::size_t(atOpening)]->setChecked(true);
    fixture().open(1, LogType::IntervalTrend);
    for (int view : clicks)
        fixture().click(browse().optBrowse[std::size_t(view)]);

    const bool table = chosen == 0;
    QCOMPARE(browse().optBrowse[0]->isChecked(), table);
    QCOMPARE(browse().optBrowse[1]->isChecked(), !table);
    QCOMPARE(fixture().table().isVisible(), table);
    QCOMPARE(fixture().graph().isVisible(), !table);
    QVERIFY(browse().optIr[0]->isChecked() && !browse().optIr[1]->isChecked());

    const QStringList files = print();
    QCOMPARE(files.size(), 1);
    const QString printed = pdffile::words(pdffile::text(m_printerFolder.filePath(files[0])));
    QCOMPARE(printed.contains(QStringLiteral("No Date/Time")), table);

    const QString path = fixture().path(QStringLiteral("view.csv"));
    save(path);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QByteArray saved = RecordsFixture::readFile(path);
    QCOMPARE(saved.startsWith("BM"), !table);
    QCOMPARE(saved.contains("No,Date/Time,"), table);
}

void tst_DataViewCommands::undrawableTrendSaysSo_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QList<QDateTime>>("dates");
    QTest::addColumn<bool>("japanese");
    QTest::newRow("interval trend dated backwards")
        << LogType::IntervalTrend << trendrecords::backwardDates(20) << false;
    QTest::newRow("alarm trend scattered over millennia, Japanese")
        << LogType::AlarmTrend << trendrecords::scatteredDates(20) << true;
}

// A trend whose dates go backwards says so in the graph's place, on the screen and on paper, in
// the band the graph would fill; nothing else is said.
void tst_DataViewCommands::undrawableTrendSaysSo()
{
    QFETCH(LogType, types);
    QFETCH(QList<QDateTime>, dates);
    QFETCH(bool, japanese);
    if (japanese)
        modMain::setTextLanguage(modMain::TextLanguage::Japanese);
    storeTrend(fiveGasHead(2, types), samplesAt(dates));
    browse().optBrowse[1]->setChecked(true);
    fixture().open(2, types);
    const QString notice = modMain::LoadText(textid::TrendDatesOutOfOrder);
    QCOMPARE(fixture().graph().Notice(), notice);
    const QStringList files = print();
    QCOMPARE(fixture().takeMessages(), QStringList());
    QCOMPARE(files.size(), 1);
    const QString path = m_printerFolder.filePath(files[0]);
    // Ligatures (a printed "fi") read as their letters.
    const auto withoutBlanks = [](const QString &text) {
        return text.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    QVERIFY2(withoutBlanks(pdffile::text(path)).contains(withoutBlanks(notice)), qPrintable(pdffile::text(path)));
    // Its words lie in the graph's band, from 40 % to 85 % of the page's height.
    const QList<pdffile::WordPage> pages = pdffile::wordPages(path);
    QCOMPARE(pages.size(), 1);
    int found = 0;
    for (const pdffile::Word &word : pages.first().words) {
        if (!notice.contains(word.text) || word.text.size() < 4)
            continue;
        ++found;
        QVERIFY2(word.box.top() > 0.4 * pages.first().size.height()
                     && word.box.bottom() < 0.85 * pages.first().size.height(),
                 qPrintable(QStringLiteral("\"%1\" at %2").arg(word.text).arg(word.box.top())));
    }
    QVERIFY(found > 0);
}

KV_TEST_MAIN(tst_DataViewCommands)
#include "tst_dataview_commands.moc"
