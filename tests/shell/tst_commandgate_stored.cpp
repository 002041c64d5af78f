// One command at a time: while a command on the stored data runs, its waits included (a statement
// waiting for a database another program holds, its message), an instrument plugged in with
// automatic download on is not downloaded inside it: the automatic download waits for the command
// to end, then runs once, and a Delete confirmed before it deletes none of the logs it stores.

#include "CommandGateFixture.h"

using commandgatetest::Command;

class tst_CommandGateStored : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }
    void automaticDownloadWaitsForTheCommand_data();
    void automaticDownloadWaitsForTheCommand();

private:
    std::optional<CommandGateFixture> m_fixture;
};

void tst_CommandGateStored::automaticDownloadWaitsForTheCommand_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("View Data") << Command::ViewData;
    QTest::newRow("Delete") << Command::Delete;
    QTest::newRow("latest-list deletion") << Command::LatestListDeletion;
    QTest::newRow("print") << Command::Print;
    QTest::newRow("export") << Command::Export;
    QTest::newRow("calibration report") << Command::CalibrationReport;
}

void tst_CommandGateStored::automaticDownloadWaitsForTheCommand()
{
    QFETCH(Command, command);
    m_fixture->automaticDownloadWaitsFor(command);
}

QTEST_MAIN(tst_CommandGateStored)
#include "tst_commandgate_stored.moc"
