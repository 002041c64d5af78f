/*
 * Runs the link with the instrument as a state machine over two values, m_connectStatus for the
 * connection and m_status for the command. A command sets a pending status, DataSend puts the
 * frame out, and waitWhile lets the event loop run until the status changes. The change comes from
 * a port event, whose bytes replyLoop cuts into replies for ParseReply, or from tmrTimer_Timer,
 * which resends and finally gives up. Both sides share m_lastFrame, m_retryCount and m_replyTicks,
 * which DataSend prepares, so frames must go out through it. m_replyAccepted tells a wait ended by
 * a reply from one ended by a line event.
 */
#include "link/uclKvif.h"

#include "core/CommLogFile.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/CommLog.h"
#include "link/CommandFrame.h"
#include "link/ReplyParser.h"
#include "platform/Failure.h"
#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "platform/WholeFile.h"
#include "platform/locale.h"

#include <QElapsedTimer>
#include <limits>
#include <utility>
#include <variant>

using namespace commandframe;

namespace {

// Received text that has grown this long without any terminator is noise: it is dropped.
constexpr qsizetype MaxReceiveText = 65536;
constexpr int IrDAPollEvery = 5;
constexpr int ConnectAnswerTicks = 10;
constexpr int BlockOverhead = BlockHeadLength + BlockTailLength;

// One callable of a lambda per alternative of a variant.
template <typename... Lambdas>
struct Overloaded : Lambdas...
{
    using Lambdas::operator()...;
};
// Compilers without class template argument deduction for aggregates (clang before 17) need it said.
template <typename... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

// Serial line events other than data and modem lines: the text logged and the state they leave.
struct LineEvent
{
    int code;
    int textId;
    qint32 status;
};
// StatusFailed marks the command as failed. StatusDone also ends a running wait, but RunCommand
// still returns false then, because m_replyAccepted has been false since the frame was sent.
constexpr LineEvent LineEvents[] = {
    {1004, textid::LogFramingError, uclKvif::StatusFailed},          // framing error
    {1006, textid::LogPortOverrun, uclKvif::StatusFailed},           // overrun
    {1008, textid::LogReceiveBufferOverflow, uclKvif::StatusFailed}, // receive buffer overflow
    {1009, textid::LogParityError, uclKvif::StatusFailed},           // parity error
    {1010, textid::LogSendBufferOverflow, uclKvif::StatusDone},      // send buffer overflow (ignored while connecting)
    {1011, textid::LogDeviceControlError, uclKvif::StatusDone},      // device control error
};
constexpr int BreakEvent = 1001;
constexpr int SendOverflowEvent = 1010;

} // namespace

// The protocol timer starts at once, while the live-reading timer is only configured here and
// stays stopped.
uclKvif::uclKvif(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uclKV5750"));
    setFixedSize(32, 32);

    connect(&m_lines.Serial(), &SerialPort::OnComm, this, &uclKvif::mscComm_OnComm);
    connect(&m_lines.Infrared(), &IrdaPort::OnComm, this, &uclKvif::TzIrDA1_OnComm);

    tmrTimer.setInterval(ProtocolTickMs);
    connect(&tmrTimer, &QTimer::timeout, this, &uclKvif::tmrTimer_Timer);
    tmrTimer.start();
    tmrDenst.setInterval(LiveReadingMs);
    connect(&tmrDenst, &QTimer::timeout, this, &uclKvif::tmrDenst_Timer);
}

// The zero-delay timer of holdReplyLine cannot fire once the object is gone, so a line still held
// is written here or lost.
uclKvif::~uclKvif()
{
    writeHeldReplyLine();
}

QString uclKvif::ModelName() const
{
    return QStringLiteral("KV-Dorin");
}

// ---------------------------------------------------------------- properties

void uclKvif::setTimeout(qint16 seconds)
{
    // The product is formed in int, so it can be checked before it is narrowed: 3276 s gives 32760
    // ticks and is kept, 3277 s gives 32770 and throws.
    const int ticks = seconds * 10;
    if (ticks > std::numeric_limits<qint16>::max() || ticks < std::numeric_limits<qint16>::min())
        throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
    m_timeoutTicks = qint16(ticks);
}

void uclKvif::setInstrument(clsInstrument *instrument)
{
    if (instrument)
        m_instrument = instrument;
}

void uclKvif::setTimerEnabled(bool enabled)
{
    if (enabled)
        tmrTimer.start();
    else
        tmrTimer.stop();
}

void uclKvif::setConnectStatus(qint32 status)
{
    m_connectStatus = status;
    m_retryCount = 0;
}

void uclKvif::AddLog(const QString &text)
{
    writeHeldReplyLine();
    commlog::WriteSerialLog(text);
}

void uclKvif::holdReplyLine(const QString &line)
{
    // There is room for one held line, so an earlier one is written before it is replaced.
    writeHeldReplyLine();
    m_heldReplyLine = line;
    QTimer::singleShot(0, this, &uclKvif::writeHeldReplyLine);
}

void uclKvif::writeHeldReplyLine()
{
    // The member is emptied before the line is written, so the queued call from holdReplyLine
    // finds nothing left when AddLog has already written the line.
    if (!m_heldReplyLine.isEmpty())
        commlog::WriteSerialLog(std::exchange(m_heldReplyLine, QString()));
}

void uclKvif::cancelByUser()
{
    m_cancel = true;
    AddLog(QStringLiteral("= User Cancel ="));
}

uclKvif::CancellableOperation::CancellableOperation(uclKvif &link) : m_link(link)
{
    // Only the step from 0 to 1 clears the request. An operation started inside another one leaves
    // it alone, so a cancel made during the outer operation is not lost.
    if (m_link.m_operations++ == 0)
        m_link.m_cancel = false;
}

uclKvif::CancellableOperation::~CancellableOperation()
{
    --m_link.m_operations;
}

void uclKvif::postDisconnect()
{
    post([this] { emit OnDisconnect(); });
}

// ---------------------------------------------------------------- the protocol timer

void uclKvif::tmrTimer_Timer()
{
    // Counts on in every state; the connect phase and WaitTimerTicks set it back to 0 to measure
    // from their own start.
    ++m_timerTicks;

    if (m_connectStatus == Connecting) {
        // Any status but read pending means that no connect request is out, so one is sent now. A
        // send the port refuses leaves StatusFailed, and the next tick therefore tries again.
        if (m_status != StatusReadPending) {
            AddLog(modMain::LoadText(textid::LogStartUpConnectStarted));
            if (m_retryCount < m_retry) {
                ++m_retryCount;
                // Reports every fifth attempt: attempt 5 raises ConnectRetry(1), attempt 10
                // ConnectRetry(2).
                if (m_retryCount % 5 == 0 && m_retryCount > 1)
                    post([this, count = qint16(m_retryCount / 5)] { emit ConnectRetry(count); });
                m_status = StatusReadPending;
                // The attempt count must survive this send; resetting it would keep the connect
                // phase from ever giving up.
                DataSend(BuildFrame("RC,R,"), false);
            } else {
                m_status = StatusIdle;
                m_connectStatus = NotConnected;
                postDisconnect();
            }
            // Tick 11 after this send finds the count above 10 and sets the status to idle, and
            // tick 12 sends again, so unanswered requests are about 1.2 s apart.
            m_timerTicks = 0;
        } else if (m_timerTicks > ConnectAnswerTicks) {
            // No answer: the next tick asks again.
            m_status = StatusIdle;
            m_timerTicks = 0;
        }
    } else if (m_connectStatus == LinkConnected) {
        // A time-out of 2 s is 20 ticks: twenty ticks count it down and the next one acts. A
        // resend arms the full time again through DataSend.
        if (m_replyTicks > 0) {
            --m_replyTicks;
        } else if (m_retryCount < m_retry) {
            ++m_retryCount;
            if (commandPending()) {
                // For a frame that resendCommand will not repeat, m_replyTicks stays at 0, so the
                // remaining attempts are used up one per tick and the command then fails.
                resendCommand();
            } else if (m_status == StatusBlockPending) {
                // A block is not asked for again from here. The two flags tell the code that
                // requested it that the time ran out, and m_cancel ends waits that heed a cancel.
                AddLog(QStringLiteral("= timeout ="));
                m_binaryRetry = true;
                m_cancel = true;
            }
        } else if (m_status == StatusCancelled) {
            m_status = StatusReady;
        } else if (m_status != StatusReady && m_status != StatusDone) {
            m_status = StatusFailed;
            Globals::ReplyReceived = false;
        }
    }

    // The counter is reloaded with 5, five ticks bring it down to 0 and the sixth polls, so polls
    // come 600 ms apart.
    if (m_irdaPollTicks <= 0) {
        m_lines.Infrared().Poll();
        m_irdaPollTicks = IrDAPollEvery;
    } else {
        --m_irdaPollTicks;
    }
}

// ---------------------------------------------------------------- port events

void uclKvif::mscComm_OnComm(int commEvent)
{
    // An event that arrives when the port is already closed must not change the state.
    if (!m_lines.Serial().PortOpen())
        return;
    switch (commEvent) {
    // Codes 0 and 1000 also lead to a read; serialReceive returns at once when the buffer is
    // empty.
    case 0:
    case SerialPort::EvReceive:
    case 1000: serialReceive(); break;
    case 1:
    case 5:
    case 6:
    case 7: break;
    case SerialPort::EvCTS:
    case SerialPort::EvDSR: modemLinesChanged(); break;
    default: lineEvent(commEvent); break;
    }
}

void uclKvif::modemLinesChanged()
{
    m_retryCount = 0;
    // One raised line is enough to count as connected hardware; the link is given up only when CTS
    // and DSR are both down. The attempt count was cleared above, so the new connect phase has all
    // its attempts.
    if (m_lines.Serial().ModemStatus() & (SerialPort::CtsLine | SerialPort::DsrLine)) {
        m_connectStatus = Connecting; // a new connect phase, also from the connected state
        return;
    }
    // Ends a wait that is still running, as no reply can come any more; without an accepted reply
    // the command does not count as answered.
    m_status = StatusDone;
    m_connectStatus = NotConnected;
    postDisconnect();
}

void uclKvif::lineEvent(int commEvent)
{
    const QVariantList date{userlocale::nowText()};
    // A break is logged in any state but drops the link only when it is connected; a connect phase
    // goes on.
    if (commEvent == BreakEvent) {
        AddLog(modMain::LoadText(textid::LogBreakSignalFound, date));
        if (m_connectStatus == LinkConnected) {
            m_status = StatusDone;
            m_connectStatus = NotConnected;
            m_retryCount = 0;
            postDisconnect();
        }
        return;
    }
    for (const LineEvent &event : LineEvents) {
        if (event.code != commEvent)
            continue;
        if (commEvent == SendOverflowEvent && m_connectStatus == Connecting)
            return;
        AddLog(modMain::LoadText(event.textId, date));
        m_status = event.status;
        return;
    }
    // An unlisted code is only logged, with the number of waiting bytes; the state stays as it is.
    AddLog(QStringLiteral("CommEvent = %1").arg(commEvent));
    AddLog(QStringLiteral("InBufferCount = %1").arg(m_lines.Serial().InBufferCount()));
}

void uclKvif::TzIrDA1_OnComm(int event)
{
    switch (event) {
    case IrdaPort::EvReceive: infraredReceive(); break;
    case IrdaPort::EvLinkEstablished:
        // Only an unconnected link starts a connect phase here, so a repeated event does not
        // disturb one that is under way. The next protocol tick sends the first request.
        if (m_connectStatus == NotConnected) {
            AddLog(modMain::LoadText(textid::LogConnected, {userlocale::nowText()}));
            m_retryCount = 0;
            m_receiveText.clear();
            m_timerTicks = 0;
            m_connectStatus = Connecting;
        }
        break;
    case IrdaPort::EvSocketError: {
        // Read now and captured by value, because the signal is raised later from the event loop.
        const auto number = qint16(m_lines.Infrared().SocketError());
        m_status = StatusFailed;
        AddLog(QStringLiteral("Soket Error[%1](%2)").arg(userlocale::nowText()).arg(number));
        post([this, number] { emit IrDAError(number); });
        break;
    }
    default:
        m_status = StatusFailed;
        AddLog(QStringLiteral("IrDA Error[%1][%2] (%3)")
                   .arg(userlocale::nowText())
                   .arg(event)
                   .arg(m_lines.Infrared().SocketError()));
        break;
    }
}

// ---------------------------------------------------------------- sending

bool uclKvif::DataSend(const QByteArray &frame, bool resetAttempts)
{
    // Leftover bytes must not be taken for the reply to this frame. The loop in replyLoop also
    // relies on this: after a send there is no terminator left, so it ends.
    m_receiveText.clear();
    // When the port refuses the frame, m_lastFrame, the time-out and the attempt count keep their
    // earlier values.
    if (!m_lines.Output(frame)) {
        m_status = StatusFailed;
        return false;
    }
    post([this] { emit StsTransmit(); });
    Globals::ReplyReceived = false;
    m_lastFrame = frame;
    m_replyAccepted = false;
    m_replyTicks = m_timeoutTicks;
    if (resetAttempts)
        m_retryCount = 0;
    // Logged after the frame is out, so that writing the log does not delay it; AddLog first
    // writes the held line of the reply this frame answers.
    AddLog(QStringLiteral(" > ") + commlog::FrameLogText(frame));
    return true;
}

bool uclKvif::SendCommand(const QByteArray &body, qint32 pendingStatus)
{
    // Set before the send, so that a failure reported by DataSend is not overwritten with the
    // pending value.
    m_status = pendingStatus;
    if (!IsFrameText(body)) {
        m_status = StatusFailed;
        AddLog(QStringLiteral("<<< Command not sent: a character outside 0x20-0x7E >>> ")
               + commlog::ToLogText(body.left(4)));
        return false;
    }
    return DataSend(BuildFrame(body), true);
}

// ---------------------------------------------------------------- receiving

void uclKvif::serialReceive()
{
    SerialPort &serial = m_lines.Serial();
    if (serial.InBufferCount() == 0)
        return;
    post([this] { emit StsTransmit(); });
    Globals::ReplyReceived = true;

    // Bytes before the STX of a frame are noise.
    QByteArray taken;
    // m_frameStarted lasts from one event to the next, so a frame may arrive in pieces: once its
    // STX has been seen, later pieces are kept whole. replyLoop clears it after the final reply.
    const QByteArray received = serial.Input();
    for (const char byte : received) {
        if (byte == STX)
            m_frameStarted = true;
        if (m_frameStarted)
            taken.append(byte);
    }
    if (taken.isEmpty())
        return;

    // Block data is binary and may contain the values of the terminators, so it must not reach the
    // text that replyLoop searches.
    if (m_status != StatusBlockPending)
        m_receiveText += taken;
    Globals::LastReceivedAt = steadyclock::now();
    if (cancelRequested()) {
        m_status = StatusCancelled;
        m_receiveText.clear();
        return;
    }
    if (m_status == StatusBlockPending) {
        captureBlockBytes(taken);
        if (m_status == StatusFailed)
            return;
    }
    replyLoop(false);
}

// Collects one block reply that may come in several pieces. With 256 data bytes the reply has 275:
// a piece of 200 leaves 75 to come, and a second piece of 75 completes it, while one of 76 fails
// the block. Afterwards m_blockReceived stays at the full size, so further bytes are ignored until
// it is set back.
void uclKvif::captureBlockBytes(const QByteArray &bytes)
{
    const qint32 replySize = m_blockSize + BlockOverhead;
    if (m_blockSize <= 0 || m_blockReceived < 0 || m_blockReceived >= replySize)
        return;
    if (m_blockBuffer.size() != replySize)
        m_blockBuffer = QByteArray(replySize, '\0');
    // A reply longer than a block reply is out of step with the protocol: a bad block.
    if (bytes.size() > replySize - m_blockReceived) {
        m_status = StatusFailed;
        return;
    }
    m_blockBuffer.replace(m_blockReceived, qint32(bytes.size()), bytes);
    m_blockReceived += qint32(bytes.size());
    if (m_blockReceived < replySize)
        return;
    // The checksum is tested first, so a damaged block never reaches the image file.
    m_status = BlockChecksumOk(m_blockBuffer) && writeBlock(m_blockBuffer) ? StatusDone : StatusFailed;
}

bool uclKvif::writeBlock(const QByteArray &reply)
{
    if (!wholefile::writeAt(m_binDumpPath, m_blockOffset, reply.mid(BlockHeadLength, m_blockSize))) {
        AddLog(QStringLiteral("<<< Dump image not written >>> ") + m_binDumpPath);
        return false;
    }
    // Advanced only after a successful write, so a block that failed can be asked for again at the
    // same offset.
    m_blockOffset += m_blockSize;
    return true;
}

void uclKvif::infraredReceive()
{
    post([this] { emit StsTransmit(); });
    Globals::ReplyReceived = true;
    IrdaPort &infrared = m_lines.Infrared();
    if (m_status == StatusBlockPending) {
        const int count = infrared.InBufferCount();
        if (!BlockChecksumOk(infrared.LastBlockReply())) {
            infrared.Input(); // a damaged block is asked for again, never written
            m_status = StatusFailed;
        } else if (infrared.WriteReceived(m_blockOffset) < 0) {
            m_status = StatusFailed;
        } else {
            // Both counters advance by the bytes that arrived, and the block is done only when
            // their total equals the block length.
            m_blockReceived += count;
            m_blockOffset += count;
            if (m_blockReceived == infrared.BlockLength())
                m_status = StatusDone;
        }
    } else {
        // Unlike on the serial path, bytes before an STX are not filtered out here.
        m_receiveText += infrared.Input();
    }
    if (cancelRequested()) {
        m_status = StatusCancelled;
        m_receiveText.clear();
    } else {
        replyLoop(true);
    }
    post([this] { emit StsIdle(); });
}

void uclKvif::replyLoop(bool infrared)
{
    const auto hasEnd = [this] {
        return m_receiveText.contains(ETB) || m_receiveText.contains(EOT) || m_receiveText.contains(CR);
    };
    if (!hasEnd() && m_receiveText.size() > MaxReceiveText)
        m_receiveText.clear();

    // Each pass must shorten or empty m_receiveText, or the loop would not end: a cut-out reply is
    // removed, and an unterminated one is cleared by answerUnterminatedReply or by its resend.
    while (hasEnd()) {
        // Adding 1 turns "not found" into 0 and a position into the length including the
        // terminator: an EOT at index 3 gives 4, and left(4) takes it along.
        const int etb = int(m_receiveText.indexOf(ETB)) + 1;
        const int eot = int(m_receiveText.indexOf(EOT)) + 1;
        const int end = FirstTerminator(etb, eot, 0);
        // A CR alone keeps the loop running but does not end a reply, so such text counts as
        // unterminated.
        if (end == 0) {
            answerUnterminatedReply();
            continue;
        }
        QByteArray reply = m_receiveText.left(end);
        holdReplyLine(QStringLiteral(" < ") + commlog::FrameLogText(reply));
        m_receiveText.remove(0, end);
        if (answersAnotherCommand(reply)) {
            AddLog(QStringLiteral("<<< Reply to another command >>>"));
            continue;
        }
        const bool accepted = ParseReply(reply);
        // Stored after parsing, because ParseReply replaces the CRs in this very array.
        if (infrared)
            m_lastInfraredReply = reply;
        if (!accepted) {
            answerRefusedReply();
        } else if (end == etb) {
            // ETB means that more of the reply follows. The ACK asks for it with fresh attempts,
            // and the status stays as it is, so the waiting command goes on waiting.
            DataSend(ContinuationFrame(m_lastFrame, ACK), true);
        } else {
            if (!infrared)
                m_frameStarted = false;
            // Set before the status that ends the wait, and only here, so that RunCommand reports
            // success for a genuine reply alone.
            m_replyAccepted = true;
            m_status = StatusDone;
        }
    }
}

bool uclKvif::commandPending() const
{
    return m_status == StatusReadPending || m_status == StatusWritePending;
}

void uclKvif::resendCommand()
{
    if (!IsNeverResent(m_lastFrame))
        DataSend(m_lastFrame, false);
}

bool uclKvif::answersAnotherCommand(const QByteArray &reply) const
{
    // A late reply to an earlier command neither ends the pending command nor calls for a resend.
    return commandPending() && ReplyHead(reply) != CommandHead(m_lastFrame).left(ReplyHeadLength);
}

// Each refusal costs one attempt from the count the time-outs use too. Both sends leave the count
// as it is, so a reply that is refused again and again ends in StatusFailed.
void uclKvif::answerRefusedReply()
{
    if (m_retryCount >= m_retry) {
        m_status = StatusFailed;
        return;
    }
    ++m_retryCount;
    if (commandPending())
        resendCommand();
    else
        DataSend(ContinuationFrame(m_lastFrame, NAK), false);
}

void uclKvif::answerUnterminatedReply()
{
    if (m_retryCount >= m_retry) {
        m_status = StatusFailed;
        // Nothing is sent on this path, so the text has to be cleared here; otherwise replyLoop
        // would find the same CR again without end.
        m_receiveText.clear();
        return;
    }
    ++m_retryCount;
    if (m_retryCount > 1)
        post([this, count = m_retryCount] { emit ConnectRetry(count); });
    DataSend(m_lastFrame, false);
}

bool uclKvif::ParseReply(QByteArray &reply)
{
    const ParsedReply parsed = ReplyParser(m_instrument, m_lastFrame, ModelName()).Parse(reply);
    if (!parsed.logLine.isEmpty())
        AddLog(parsed.logLine);
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [this](const replynews::ConnectAnswer &) {
                       // A further connect answer on a connected link must not raise OnConnect a
                       // second time.
                       if (m_connectStatus == LinkConnected)
                           return;
                       // Set directly: the attempt count of the connect phase is kept.
                       m_connectStatus = LinkConnected;
                       post([this] { emit OnConnect(); });
                       AddLog(modMain::LoadText(textid::LogStartUpConnectFinished));
                   },
                   [this](const replynews::OperationCompletion &news) { m_operationComplete = news.complete; },
                   [this](const replynews::ZeroCalResult &news) { m_zeroResult = news.result; },
                   [this](const replynews::SpanCalResult &news) { m_spanResult = news.result; },
                   [this](const replynews::LiveReadings &news) {
                       // The values are copied into the lambda, because the parsed reply is gone
                       // by the time the event loop raises the signal.
                       post([this, v = news.values] { emit Densty(v[0], v[1], v[2], v[3]); });
                   },
                   [this](const replynews::DumpPage &news) { emit DumpPageReceived(news.page, news.hexData); },
                   [this](const replynews::CalibrationFactors &news) { m_calibrationFactorReply = news.echoed; },
               },
               parsed.news);
    return parsed.accepted;
}

// ---------------------------------------------------------------- waiting

qint64 uclKvif::commandWaitLimitMs() const
{
    // Every attempt may take its time-out plus the tick that handles it; twice that, and a margin
    // for a busy event loop.
    const qint64 attempts = qMax<qint64>(0, m_retry) + 1;
    // With 3 retries and a time-out of 20 ticks: 4 attempts of 22 ticks are 8800 ms, doubled
    // 17600, plus 2000 gives 19600 ms. The timer itself gives up after about 8.4 s, so this bound
    // acts only when the timer does not.
    return 2 * attempts * (qMax<qint64>(0, m_timeoutTicks) + 2) * ProtocolTickMs + 2000;
}

qint32 uclKvif::WaitWhileStatus(qint32 pending, bool stopOnCancel)
{
    return waitWhile(pending, stopOnCancel, {});
}

qint32 uclKvif::waitWhile(qint32 pending, bool stopOnCancel, const std::function<void()> &eachPass)
{
    const qint64 limit = commandWaitLimitMs();
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    shortsteps::PauseUntil([&] {
        if (eachPass)
            eachPass();
        // The status is tested before the clock, so a reply that arrives just as the limit passes
        // still counts. A cancel can end the wait with the status still pending, and that value is
        // then returned.
        if (m_status != pending || (stopOnCancel && cancelRequested()))
            return true;
        timedOut = clock.elapsed() > limit;
        return timedOut;
    });
    if (timedOut) {
        AddLog(QStringLiteral("= timeout ="));
        m_status = StatusFailed;
        Globals::ReplyReceived = false;
    }
    return m_status;
}

bool uclKvif::RunCommand(const QByteArray &body, qint32 pendingStatus)
{
    if (!SendCommand(body, pendingStatus))
        return false;
    return answered(WaitWhileStatus(pendingStatus));
}

void uclKvif::WaitTimerTicks(qint32 ticks)
{
    m_timerTicks = 0;
    QElapsedTimer clock;
    clock.start();
    // Ten ticks should take 1 s; the wait gives up after 3 s if the timer is stopped.
    const qint64 limit = 2LL * ticks * ProtocolTickMs + 1000;
    shortsteps::PauseUntil([&] { return m_timerTicks >= ticks || clock.elapsed() >= limit; });
}

void uclKvif::PauseSeconds(int seconds, bool stopOnCancel)
{
    // Whole seconds of the wall clock are compared, so the pause can be almost a second shorter
    // than asked: begun at 10.9 s, a pause of 1 ends at 11.0 s.
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    QElapsedTimer clock;
    clock.start();
    // The elapsed timer bounds the pause when the wall clock is set back meanwhile: a pause of 3
    // ends after 4 s at the latest.
    const qint64 limit = (seconds + 1) * 1000LL;
    shortsteps::PauseUntil([&] {
        return QDateTime::currentSecsSinceEpoch() - start >= seconds || clock.elapsed() >= limit
               || (stopOnCancel && cancelRequested());
    });
}
