#pragma once

// The automatic download waiting for a command, over a table of commands. Each test program that
// includes this names its commands and includes "moc_CommandGateWaits.cpp": the commands on the
// stored data and those that talk to the instrument run as two programs, so that each stays well
// within the time one test may take.

#include "CommandGateFixture.h"

#include <QObject>
#include <QTest>

#include <optional>
#include <utility>
#include <vector>

class CommandGateWaits : public QObject
{
    Q_OBJECT

public:
    using Row = std::pair<const char *, commandgatetest::Command>;

    explicit CommandGateWaits(std::vector<Row> commands) : m_commands(std::move(commands)) {}

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void automaticDownloadWaitsForTheCommand_data()
    {
        QTest::addColumn<commandgatetest::Command>("command");
        for (const auto &[name, command] : m_commands)
            QTest::newRow(name) << command;
    }

    void automaticDownloadWaitsForTheCommand()
    {
        QFETCH(commandgatetest::Command, command);
        m_fixture->automaticDownloadWaitsFor(command);
    }

private:
    std::vector<Row> m_commands;
    std::optional<CommandGateFixture> m_fixture;
};
