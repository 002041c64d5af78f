#pragma once

#include "support/EmulatedInstrument.h"
#include "support/InstrumentFrames.h"
#include "support/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <optional>

class QSocketNotifier;

// Plays the instrument on a pseudo-terminal, on the event loop of the thread that creates it.
//
//     InstrumentEmulator emulator;                 // opens the pseudo-terminal
//     qputenv("KVDORIN_SERIAL_PORT", emulator.slavePath().toLocal8Bit());
//     emulator.setIdentity(identity);              // InstrumentIdentity::sample() by default
//     emulator.setImage(image);                    // 1 MiB of 0xFF by default
//     emulator.injectFault(InstrumentEmulator::Fault::Silence, "EP,R,000A");   // drop block 10
//     ... run the link against emulator.slavePath() ...
//     emulator.bodies();                           // the command bodies it was sent
//
// Every frame that comes in is recorded (frames(), bodies()) and answered as the instrument does
// (EmulatedInstrument), unless the checksum is wrong, the instrument is switched off ("RO,W"
// switches it off until powerOn()), or a fault says otherwise. Without a reply delay and pacing
// each reply is written as soon as its command is in, so tests stay fast and deterministic.
class InstrumentEmulator : public QObject
{
    Q_OBJECT

public:
    enum class Fault {
        Silence,     // no answer (for "EP,R" a dropped block)
        BadChecksum, // the answer with wrong checksum digits
        Truncate,    // only the first half of the answer
        CutLine,     // the line is cut instead of answering
    };
    // The line: 115200 baud, 8 data bits, even parity, one stop bit.
    static constexpr int LineBaud = 115200;
    static constexpr int BitsPerByte = 11;
    // The time the line takes to carry `bytes`, in seconds.
    static double lineSeconds(qint64 bytes) { return double(bytes) * BitsPerByte / LineBaud; }

    explicit InstrumentEmulator(QObject *parent = nullptr);
    ~InstrumentEmulator() override;

    // False when the pseudo-terminal could not be opened, or the line was cut.
    bool isOpen() const { return m_pty.isOpen(); }
    QString errorString() const { return m_pty.errorString(); }
    // The device a port opens to reach the instrument.
    QString slavePath() const { return m_pty.slavePath(); }

    EmulatedInstrument &instrument() { return m_instrument; }
    void setIdentity(const InstrumentIdentity &identity) { m_instrument.setIdentity(identity); }
    void setImage(const QByteArray &image) { m_instrument.setImage(image); }

    // Applies the fault to the next `times` frames whose body starts with `bodyPrefix` (an empty
    // prefix matches every frame; a negative count, every matching frame until clearFaults).
    void injectFault(Fault fault, const QByteArray &bodyPrefix = {}, int times = 1);
    void clearFaults() { m_faults.clear(); }
    // Answers are written this long after their command came in.
    void setReplyDelay(int milliseconds) { m_replyDelayMs = qMax(0, milliseconds); }
    // Writes answers no faster than the real line carries them, and answers a command no sooner
    // than the line would have brought it in.
    void setPacing(bool on) { m_pacing = on; }
    // Answers the next frame whose body starts with `bodyPrefix` with exactly these bytes.
    void scriptReply(const QByteArray &bodyPrefix, const QByteArray &bytes);
    // Sends bytes unasked, after any answer still on its way.
    void sendRaw(const QByteArray &bytes) { queueOutput(bytes); }
    // Closes the pseudo-terminal: the port sees its device go.
    void cutLine();

    bool isPoweredOn() const { return m_poweredOn; }
    void powerOn() { m_poweredOn = true; }

    const QList<instrumentframes::Frame> &frames() const { return m_frames; }
    QList<QByteArray> bodies() const;
    void clearFrames() { m_frames.clear(); }
    // Answers still waiting for their delay or for the line.
    bool hasPendingOutput() const { return !m_pending.isEmpty() || !m_line.isEmpty(); }

signals:
    void frameReceived(const QByteArray &body);
    void poweredOff();

private:
    struct FaultRule
    {
        Fault fault;
        QByteArray bodyPrefix;
        int times;
    };
    struct ScriptedReply
    {
        QByteArray bodyPrefix;
        QByteArray bytes;
    };
    struct PendingOutput
    {
        qint64 dueNs;
        QByteArray bytes;
    };

    void onReadable();
    void handleFrame(const instrumentframes::Frame &frame);
    std::optional<Fault> takeFault(const QByteArray &body);
    std::optional<QByteArray> takeScriptedReply(const QByteArray &body);
    // Queues bytes to be written delayNs after the reply delay.
    void queueOutput(const QByteArray &bytes, qint64 delayNs = 0);
    void pump();

    PseudoTerminal m_pty;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    EmulatedInstrument m_instrument;
    QByteArray m_input;
    QList<instrumentframes::Frame> m_frames;
    QList<FaultRule> m_faults;
    QList<ScriptedReply> m_scripts;
    QByteArray m_lastReply;
    bool m_poweredOn = true;

    QElapsedTimer m_clock;
    QTimer m_pumpTimer;
    QList<PendingOutput> m_pending;
    QByteArray m_line; // due bytes not yet written
    int m_replyDelayMs = 0;
    bool m_pacing = false;
    qint64 m_paceStartNs = 0; // when the line last began to carry bytes
    qint64 m_pacedBytes = 0;  // bytes written since then
};
