#pragma once

#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "platform/SerialPort.h"
#include "support/InstrumentEmulator.h"
#include "support/SavedProgramState.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The link against the instrument emulator over a pseudo-terminal, with the communication log in
// a temporary start folder. Short time-outs keep the tests fast.
struct LinkFixture
{
    SavedProgramState saved;
    QTemporaryDir folder;
    InstrumentEmulator emulator;
    std::unique_ptr<uclKvif> link;
    clsInstrument instrument;

    explicit LinkFixture(qint16 timeoutSeconds = 1, qint16 retry = 2)
    {
        Globals::StartFolder = folder.path();
        qputenv("KVDORIN_SERIAL_PORT", emulator.slavePath().toLocal8Bit());
        link = std::make_unique<uclKvif>();
        link->setSerialComm(true);
        link->setCommPort(serialport::OverridePortNumber);
        link->setSettings(QStringLiteral("115200,e,8,1"));
        link->setTimeout(timeoutSeconds);
        link->setRetry(retry);
        link->setPortOpen(true);
        link->setInstrument(&instrument);
    }

    bool isReady() const { return emulator.isOpen() && link->PortOpen(); }

    // Starts a connect phase and waits for the connection.
    bool connectLink()
    {
        link->setConnectStatus(uclKvif::Connecting);
        return QTest::qWaitFor([this] { return link->Connected() && link->Status() == uclKvif::StatusDone; }, 5000);
    }

    // Forgets what was sent and logged so far.
    // The frames and the communication log so far are forgotten. The link writes the line of the
    // reply it took last when the event loop next runs: that line goes too.
    void clearRecords()
    {
        QCoreApplication::processEvents();
        emulator.clearFrames();
        QFile::remove(logPath());
    }

    QString logPath() const { return folder.filePath(QStringLiteral("SerialLog.log")); }

    // The lines of the communication log without their time stamps, once the event loop has run
    // (the link writes the line of the reply it took last then).
    QStringList logLines() const
    {
        QCoreApplication::processEvents();
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QString &line : lines)
            line = line.mid(9); // "hh:mm:ss "
        return lines;
    }

    QString logText() const { return logLines().join(QLatin1Char('\n')); }

    QList<QByteArray> bodies() const { return emulator.bodies(); }
};
