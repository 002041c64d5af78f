// One command at a time: while a command that talks to the instrument runs, its waits included (the
// store of what it read waiting for a database another program holds, its message), the instrument
// connecting anew with automatic download on is not downloaded inside it: the automatic download
// waits for the command to end, then runs once.

#include "CommandGateFixture.h"

using commandgatetest::Command;

class tst_CommandGateLink : public QObject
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

void tst_CommandGateLink::automaticDownloadWaitsForTheCommand_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("Instrument Information") << Command::InstrumentInformation;
    QTest::newRow("Complete Download") << Command::CompleteDownload;
    QTest::newRow("Download Logger Data") << Command::LogDataDownload;
    QTest::newRow("Update") << Command::Update;
}

void tst_CommandGateLink::automaticDownloadWaitsForTheCommand()
{
    QFETCH(Command, command);
    m_fixture->automaticDownloadWaitsFor(command);
}

QTEST_MAIN(tst_CommandGateLink)
#include "tst_commandgate_link.moc"
