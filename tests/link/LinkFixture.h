#pragma once

#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "platform/SerialPort.h"
#include "support/EventLoop.h"
#include "support/InstrumentEmulator.h"
#include "support/SavedProgramState.h"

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

    // The frames and the communication log so far are forgotten. The link writes the line of the
    // reply it took last when the event loop next runs: that line goes too.
    void clearRecords()
    {
        eventloop::letRun();
        emulator.clearFrames();
        QFile::remove(logPath());
    }

    QString logPath() const { return folder.filePath(QStringLiteral("SerialLog.log")); }

    // The lines of the communication log without their time stamps, once the event loop has run
    // (the link writes the line of the reply it took last then).
    QStringList logLines() const
    {
        eventloop::letRun();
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

    // The bodies the link sent, every one of them there: a command run first, which the instrument
    // answers after each frame the link wrote before it (the line keeps their order), is left out.
    // The command is the connect request, which changes nothing of a connected link; the
    // communication log gets its lines.
    QList<QByteArray> bodiesSentSoFar()
    {
        static const QByteArray probe("RC,R,");
        const bool answered = link->RunCommand(probe, uclKvif::StatusReadPending);
        QList<QByteArray> sent = bodies();
        if (answered && !sent.isEmpty() && sent.constLast() == probe)
            sent.removeLast();
        return sent;
    }
};
