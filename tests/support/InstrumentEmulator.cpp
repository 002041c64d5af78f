/*
 * Bytes read from the pseudo-terminal are cut into frames, and each frame is tried against the
 * injected faults, then the scripted replies, then the emulated instrument. The chosen answer is
 * queued with a due time; pump moves due answers from m_pending to m_line and writes what pacing
 * and the pseudo-terminal let through. The read notifier drives the input side, while the timer
 * and the write notifier call pump again for whatever could not go out yet. Cutting the line drops
 * the queued output, and nothing here opens the pseudo-terminal again.
 */
#include "support/InstrumentEmulator.h"

#include <QSocketNotifier>

using namespace instrumentframes;

namespace {
constexpr qsizetype MaxUnfinishedFrame = 65536;
constexpr qint64 NsPerMs = 1000000;
constexpr qint64 NsPerSecond = 1000000000;
} // namespace

InstrumentEmulator::InstrumentEmulator(QObject *parent) : QObject(parent), m_pumpTimer(this)
{
    m_clock.start();
    m_pumpTimer.setSingleShot(true);
    m_pumpTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pumpTimer, &QTimer::timeout, this, &InstrumentEmulator::pump);
    // Without an open pseudo-terminal both notifiers stay null, which cutLine and pump check for.
    if (!m_pty.isOpen())
        return;
    m_readNotifier = new QSocketNotifier(m_pty.masterDescriptor(), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &InstrumentEmulator::onReadable);
    m_writeNotifier = new QSocketNotifier(m_pty.masterDescriptor(), QSocketNotifier::Write, this);
    // A write notifier keeps firing while there is room, so it is on only after a short write.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] {
        m_writeNotifier->setEnabled(false);
        pump();
    });
}

InstrumentEmulator::~InstrumentEmulator()
{
    cutLine();
}

void InstrumentEmulator::injectFault(Fault fault, const QByteArray &bodyPrefix, int times)
{
    // A count of zero is dropped here because takeFault removes only rules that count down to
    // zero, and would keep this one for good.
    if (times != 0)
        m_faults.append({fault, bodyPrefix, times});
}

void InstrumentEmulator::scriptReply(const QByteArray &bodyPrefix, const QByteArray &bytes)
{
    m_scripts.append({bodyPrefix, bytes});
}

void InstrumentEmulator::cutLine()
{
    // The notifiers may be the ones whose signal is running now: let the event loop delete them.
    for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
        // Null after an earlier cut: the destructor runs this again after a CutLine fault.
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    m_readNotifier = m_writeNotifier = nullptr;
    m_pumpTimer.stop();
    m_pending.clear();
    m_line.clear();
    m_pty.close();
}

QList<QByteArray> InstrumentEmulator::bodies() const
{
    QList<QByteArray> bodies;
    for (const Frame &frame : m_frames)
        bodies << frame.body;
    return bodies;
}

void InstrumentEmulator::onReadable()
{
    m_input += m_pty.readAvailable();
    Frame frame;
    // handleFrame may cut the line, so isOpen is asked again before each frame.
    while (m_pty.isOpen() && takeFrame(m_input, frame))
        handleFrame(frame);
    if (m_input.size() > MaxUnfinishedFrame)
        m_input.clear(); // a start of text that never ends
}

void InstrumentEmulator::handleFrame(const Frame &frame)
{
    m_frames.append(frame);
    // Emitted before the faults and scripts are looked up, so a directly connected slot can still
    // set one for this frame.
    emit frameReceived(frame.body);
    if (!m_poweredOn || !frame.checksumOk)
        return;

    // With pacing, the command is in only once the line has carried its last byte.
    const qint64 arrivalNs = m_pacing ? frame.raw.size() * BitsPerByte * NsPerSecond / LineBaud : 0;
    const std::optional<Fault> fault = takeFault(frame.body);
    if (fault == Fault::Silence)
        return;
    if (fault == Fault::CutLine) {
        cutLine();
        return;
    }
    if (const auto scripted = takeScriptedReply(frame.body)) {
        queueOutput(*scripted, arrivalNs);
        return;
    }

    QByteArray reply;
    bool powerOff = false;
    if (frame.terminator == ETB && frame.body.endsWith(NAK)) {
        reply = m_lastReply; // the link asks for the last answer again
    } else if (frame.terminator == ETB) {
        return; // a continuation: every answer of this instrument comes in one part
    } else {
        const EmulatedInstrument::Answer answer = m_instrument.answer(frame);
        reply = answer.reply;
        powerOff = answer.powerOff;
    }
    // Kept before a fault damages it, so a repeat request gets the intact answer.
    m_lastReply = reply;
    if (fault == Fault::BadChecksum)
        reply = withBadChecksum(reply);
    else if (fault == Fault::Truncate)
        reply.truncate(reply.size() / 2);
    queueOutput(reply, arrivalNs);
    if (powerOff) {
        m_poweredOn = false;
        emit poweredOff();
    }
}

std::optional<InstrumentEmulator::Fault> InstrumentEmulator::takeFault(const QByteArray &body)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        FaultRule &rule = m_faults[i];
        if (!body.startsWith(rule.bodyPrefix))
            continue;
        // Copied first: removeAt below leaves the reference dangling.
        const Fault fault = rule.fault;
        if (rule.times > 0 && --rule.times == 0)
            m_faults.removeAt(i);
        return fault;
    }
    return std::nullopt;
}

std::optional<QByteArray> InstrumentEmulator::takeScriptedReply(const QByteArray &body)
{
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        if (body.startsWith(m_scripts.at(i).bodyPrefix))
            return m_scripts.takeAt(i).bytes;
    }
    return std::nullopt;
}

void InstrumentEmulator::queueOutput(const QByteArray &bytes, qint64 delayNs)
{
    if (bytes.isEmpty() || !m_pty.isOpen())
        return;
    m_pending.append({m_clock.nsecsElapsed() + m_replyDelayMs * NsPerMs + delayNs, bytes});
    pump();
}

void InstrumentEmulator::pump()
{
    const qint64 now = m_clock.nsecsElapsed();
    // Only the front entry is checked, so answers leave in the order they were queued even if a
    // later one is due sooner.
    while (!m_pending.isEmpty() && m_pending.first().dueNs <= now) {
        if (m_line.isEmpty()) {
            // The line starts carrying the bytes when they are due, however late the timer came.
            m_paceStartNs = m_pending.first().dueNs;
            m_pacedBytes = 0;
        }
        m_line += m_pending.takeFirst().bytes;
    }

    // With pacing, 1 ms after the start gives 1000000 * 115200 / (11 * 1000000000) = 10 whole
    // bytes; if 4 were already written, 6 more may go.
    if (!m_line.isEmpty()) {
        qint64 allowed = m_line.size();
        if (m_pacing) {
            // Bytes the line has carried whole since it became busy.
            const qint64 carried = (now - m_paceStartNs) * LineBaud / (BitsPerByte * NsPerSecond);
            allowed = qMin(allowed, carried - m_pacedBytes);
        }
        if (allowed > 0) {
            const qint64 written = m_pty.write(m_line.left(allowed));
            if (written > 0) {
                m_line.remove(0, written);
                m_pacedBytes += written;
            }
            if (written < allowed && m_writeNotifier)
                m_writeNotifier->setEnabled(true); // the pseudo-terminal is full for now
        }
    }

    // A paced line is looked at every millisecond; an unpaced remainder waits for the write
    // notifier. With the line empty, the wait for the next answer is rounded up, 1200000 ns to 2
    // ms, so that the timer is not set to fire before it is due.
    if (!m_line.isEmpty() && m_pacing)
        m_pumpTimer.start(1);
    else if (m_line.isEmpty() && !m_pending.isEmpty())
        m_pumpTimer.start(static_cast<int>(qMax<qint64>(0, (m_pending.first().dueNs - now + NsPerMs - 1) / NsPerMs)));
}
