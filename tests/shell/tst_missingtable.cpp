// A database without the table of an event kind (a file of an older program, or a damaged one):
// a log of that kind is told in the program's words, as the start tells it, that the database
// cannot be used for it has no such table, never in the engine's words. Every command the user asks
// for tells its failure every time: the detail pane of such a log clicked (which stays on what it
// showed), View Data, a print, an export, a store.

#include "DataViewFixture.h"

#include "platform/Printers.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"

#include <QTemporaryDir>

namespace {

enum class Step {
    DropAlarmEvents,   // the database loses the table of the alarm events
    DropTroubleEvents, // and that of the trouble events
    AlarmDetail,       // the alarm-event log clicked in the list
    TroubleDetail,     // the trouble-event log clicked in the list
    ViewData,          // View Data clicked for the log selected
    Print,             // Print of the log on view, on the first printer
    Export,            // Export of the log on view, into a file
    RefusedDeletion,   // Delete of the trouble-event log, refused for the table the database lacks
};

} // namespace

Q_DECLARE_METATYPE(Step)

class tst_MissingTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toldInTheProgramsWords_data();
    void toldInTheProgramsWords();

private:
    DataViewFixture &fixture() { return *m_fixture; }
    // The SeqNo and model of the first stored log of the kind.
    void run(Step step);

    std::unique_ptr<DataViewFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<printers::StandIns> m_printers;
};

void tst_MissingTable::init()
{
    m_fixture = std::make_unique<DataViewFixture>();
    QVERIFY(fixture().storeEveryLog());
    eventloop::letRun();
    fixture().takeMessages();
    m_folder = std::make_unique<QTemporaryDir>();
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("Office"), m_folder->path()}}, QStringLiteral("Office"));
}

void tst_MissingTable::cleanup()
{
    m_printers.reset();
    m_folder.reset();
    m_fixture.reset();
}

void tst_MissingTable::run(Step step)
{
    const auto drop = [](const char *table) {
        dao::Database(Globals::DatabasePath).execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    };
    const auto [alarms, model] = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::AlarmEvents);
    switch (step) {
    case Step::DropAlarmEvents: drop("Alarm_Event"); break;
    case Step::DropTroubleEvents: drop("Trouble_Event"); break;
    case Step::AlarmDetail: fixture().select(alarms, LogType::AlarmEvents, model); break;
    case Step::TroubleDetail: {
        const auto [troubles, troubleModel] = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::TroubleEvents);
        fixture().select(troubles, LogType::TroubleEvents, troubleModel);
        break;
    }
    case Step::ViewData: QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton); break;
    case Step::Print:
        fixture().script().answer(0);
        fixture().click(fixture().browse().cmdBrowse[0]);
        break;
    case Step::RefusedDeletion: {
        const qint32 troubles = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::TroubleEvents).seqNo;
        pagecontrols::setTag(fixture().page().mnuDelete, QStringLiteral("%1 W").arg(troubles));
        fixture().page().mnuDelete->trigger();
        break;
    }
    case Step::Export:
        fixture().script().answer(m_folder->filePath(QStringLiteral("events.csv")));
        fixture().click(fixture().browse().cmdBrowse[2]);
        break;
    }
}

void tst_MissingTable::toldInTheProgramsWords_data()
{
    QTest::addColumn<QList<Step>>("steps");
    // The table each step tells of, empty where it tells nothing.
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("japanese");

    const QString alarms = QStringLiteral("Alarm_Event");
    const QString troubles = QStringLiteral("Trouble_Event");
    QTest::newRow("the detail pane, clicked again and again")
        << QList<Step>{Step::DropAlarmEvents, Step::AlarmDetail, Step::AlarmDetail, Step::AlarmDetail}
        << QStringList{{}, alarms, alarms, alarms} << false;
    // The log the detail pane could not show is not offered to View Data.
    QTest::newRow("the detail pane, then View Data")
        << QList<Step>{Step::DropAlarmEvents, Step::AlarmDetail, Step::ViewData} << QStringList{{}, alarms, {}}
        << false;
    QTest::newRow("View Data of the log selected, again, then the detail pane")
        << QList<Step>{Step::AlarmDetail, Step::DropAlarmEvents, Step::ViewData, Step::ViewData, Step::AlarmDetail}
        << QStringList{{}, {}, alarms, alarms, alarms} << false;
    QTest::newRow("print of the log on view, then again, then export")
        << QList<Step>{Step::AlarmDetail, Step::ViewData, Step::DropAlarmEvents, Step::Print, Step::Print, Step::Export}
        << QStringList{{}, {}, {}, alarms, alarms, alarms} << false;
    QTest::newRow("each table in its own message")
        << QList<Step>{Step::DropAlarmEvents, Step::DropTroubleEvents, Step::AlarmDetail,
                       Step::TroubleDetail,   Step::AlarmDetail,       Step::TroubleDetail}
        << QStringList{{}, {}, alarms, troubles, alarms, troubles} << false;
    QTest::newRow("a deletion refused, then the detail pane")
        << QList<Step>{Step::DropAlarmEvents, Step::RefusedDeletion, Step::AlarmDetail, Step::RefusedDeletion}
        << QStringList{{}, alarms, alarms, alarms} << false;
    QTest::newRow("under the Japanese texts")
        << QList<Step>{Step::AlarmDetail, Step::DropAlarmEvents, Step::ViewData, Step::AlarmDetail, Step::ViewData}
        << QStringList{{}, {}, alarms, alarms, alarms} << true;
}

void tst_MissingTable::toldInTheProgramsWords()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, told);
    QFETCH(bool, japanese);
    if (japanese)
        modMain::setTextLanguage(modMain::TextLanguage::Japanese);
    for (qsizetype k = 0; k < steps.size(); ++k) {
        run(steps.at(k));
        const QStringList messages = fixture().takeMessages();
        if (told.at(k).isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(k).arg(messages.join('\n'))));
            continue;
        }
        // As the start tells it: the database named, and the table it lacks.
        const QString reason = modMain::LoadText(
            302, {QDir::toNativeSeparators(Globals::DatabasePath), modMain::LoadText(5861, {told.at(k)})});
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(reason), qPrintable(messages.first()));
        QVERIFY2(!messages.first().contains(QStringLiteral("no such table")), qPrintable(messages.first()));
    }
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
}

KV_TEST_MAIN(tst_MissingTable)
#include "tst_missingtable.moc"
