#pragma once

// What the tests of a database another program holds share (shell/tst_helddatabase: browsing and
// viewing; shell/tst_helddatabase_commands: printing, saving, the pages' commands and deleting,
// two programs so that each stays well within the time one test may take): the window over a
// database with a log of every kind stored, the texts that tell a refused read or store, the rows
// stored, and a command timed. A test program that includes it includes
// "moc_HeldDatabaseCase.cpp" too.

#include "DataViewFixture.h"

#include "support/EventLoop.h"
#include "support/OtherProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include <functional>
#include <memory>

namespace helddatabase {

using Hold = OtherProgram::Hold;

// The rows of every table, counted.
inline QStringList storedRows()
{
    dao::Database db(Globals::DatabasePath);
    QStringList tables;
    for (dao::Recordset rows =
             db.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
         !rows.atEnd(); rows.moveNext())
        tables << rows.text(QStringLiteral("name"));
    QStringList counted;
    for (const QString &table : std::as_const(tables))
        counted << table + QLatin1Char(' ')
                       + db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toString();
    return counted;
}

// Why the database could not be used: text 306 for a refused store, 5833 for a refused read.
inline QString heldText(int reasonText)
{
    return modMain::LoadText(reasonText, {QDir::toNativeSeparators(Globals::DatabasePath)});
}

constexpr int kReadRefused = 5833;
constexpr int kStoreRefused = 306;

// "title: text" of a message that says what could not be done (`undoneText`) and why.
inline QString heldMessage(int titleText, int undoneText, int reasonText = kReadRefused)
{
    return modMain::LoadText(titleText) + QStringLiteral(": ") + modMain::LoadText(undoneText) + QLatin1Char('\n')
           + heldText(reasonText);
}

} // namespace helddatabase

// The window over a database with a log of every kind stored, made anew for each case.
class HeldDatabaseCase : public QObject
{
    Q_OBJECT

protected:
    // The window for one case, its start's notice over; from each case's init().
    void openWindow()
    {
        openWindowJustUp();
        QVERIFY(fixture().storeEveryLog());
        // The notice the window tells once it is up is over before the other program comes.
        eventloop::letRun();
        fixture().takeMessages();
    }
    // A window just made in place of the case's, its first activation not handled yet.
    void openWindowJustUp()
    {
        m_fixture.reset();
        m_fixture = std::make_unique<DataViewFixture>();
    }
    void closeWindow() { m_fixture.reset(); }

    DataViewFixture &fixture() { return *m_fixture; }
    QStringList screen() { return fixture().screen(); }

    // Runs the command with a timer firing: it ends well within 5 s. How often the timer fired.
    static int timed(const std::function<void()> &command)
    {
        const TimerTicks ticks;
        QElapsedTimer clock;
        clock.start();
        command();
        const qint64 elapsed = clock.elapsed();
        if (elapsed >= 5000)
            qWarning("the command took %lld ms", elapsed);
        return elapsed < 5000 ? ticks.count() : -1;
    }

private:
    // What each case looks at is what the command tells and leaves once its wait has run out, not
    // how long the wait is: the other program's hold runs it out sooner.
    const dao::ShorterBusyWait m_shorterWait{200};
    std::unique_ptr<DataViewFixture> m_fixture;
};
