// The operations of the link that make the instrument do something: clock, data clear, default
// restore, power-off, zero and span calibration, live readings and a few maintenance commands.
//
// The operations that take the instrument a while are followed by a completion command, repeated
// about once a second until the instrument reports completion. Each such poll loop ends on a
// failed frame, on Cancel (set by the progress window) and after PollTimeLimit seconds; the
// instrument, once it accepted the operation, goes on with it all the same.

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/clsToken.h"
#include "core/modHexSingle.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "link/CommandFrame.h"
#include "link/uclKvif.h"
#include "platform/locale.h"

#include <QElapsedTimer>

namespace {

constexpr int ResultLength = 4;
constexpr int PowerOffSeconds = 3;
constexpr int ZeroPollTicks = 10;

QByteArray decimal(int value)
{
    return QByteArray::number(value);
}

// A zero or span calibration result: one character per channel, "0" for a channel that passed.
bool channelPassed(const QString &result, int channel)
{
    return result.size() == ResultLength && channel >= 0 && channel < instrument::kGasChannels
           && result.at(channel) == QLatin1Char('0');
}

} // namespace

bool uclKvif::pollTimedOut(qint64 elapsedMs)
{
    if (elapsedMs <= m_pollTimeLimitSeconds * 1000LL)
        return false;
    AddLog(QStringLiteral("= timeout ="));
    return true;
}

bool uclKvif::writeAndPoll(const QByteArray &writeBody, const QByteArray &pollBody, qint32 pollStatus,
                           int intervalSeconds)
{
    // The instrument's answer to the write decides whether it runs the operation, so no cancel
    // may drop it: a cancel made while the write is on its way is forgotten if the instrument
    // accepts. From the acceptance on, the instrument runs the operation whatever the host does.
    if (!RunCommand(writeBody, StatusWritePending))
        return false;
    emit OperationAccepted();
    const CancellableOperation operation(*this);
    m_operationComplete = false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        PauseSeconds(intervalSeconds, true);
        if (m_cancel || pollTimedOut(clock.elapsed()))
            return false;
        if (!RunCommand(pollBody, pollStatus))
            return false;
        if (m_operationComplete)
            return true;
    }
}

bool uclKvif::SetDateTime(const QDateTime &vData)
{
    m_timerTicks = 0;
    return RunCommand("HC,W," + vData.toString(QStringLiteral("yyMMddHHmmss")).toLatin1(), StatusWritePending);
}

bool uclKvif::clearData(const QByteArray &writeBody, const QByteArray &pollBody, int intervalSeconds)
{
    AddLog(modMain::LoadText(textid::LogDataRemoveStart));
    const bool cleared = writeAndPoll(writeBody, pollBody, StatusWritePending, intervalSeconds);
    AddLog(modMain::LoadText(cleared ? textid::LogDataRemoveFinished : textid::LogDataRemoveFailed));
    return cleared;
}

bool uclKvif::BodyDataClear()
{
    return clearData("XC,W,", "XC,C,", 1);
}

bool uclKvif::PowerDataClear()
{
    return clearData("XY,W,", "XY,C,", 5);
}

bool uclKvif::DefaultInstrument()
{
    const bool restored = writeAndPoll("UX,W,", "UX,C,", StatusReadPending, 1);
    AddLog(restored ? QStringLiteral("--- Instrument Default Finished ---")
                    : QStringLiteral("--- Instrument Default Failed ---"));
    return restored;
}

bool uclKvif::SHWetDry(qint16 isDry)
{
    return RunCommand("SQ,W," + decimal(isDry), StatusWritePending);
}

bool uclKvif::SHOnOff(qint16 OnOff)
{
    AddLog(QStringLiteral("HC Select"));
    const QByteArray body = "LR,W," + decimal(OnOff);
    bool done = false;
    if (OnOff == 1) {
        done = writeAndPoll(body, "LR,C,", StatusWritePending, 1);
    } else {
        const CancellableOperation operation(*this);
        done = RunCommand(body, StatusWritePending);
    }
    AddLog(done ? QStringLiteral("Finished") : QStringLiteral("Failed"));
    return done;
}

bool uclKvif::BodyPowerOff()
{
    AddLog(modMain::LoadText(textid::LogAutoPowerOffStart));
    const bool acknowledged = RunCommand("RO,W,", StatusWritePending);
    // Whatever it answered, the instrument is taken as gone.
    m_lines.Serial().setPortOpen(false);
    m_lines.Infrared().setPortOpen(false);
    PauseSeconds(PowerOffSeconds);
    m_connectStatus = NotConnected;
    m_status = StatusIdle;
    if (!m_lines.SerialComm())
        m_lines.Infrared().setPortOpen(true);
    AddLog(modMain::LoadText(textid::LogAutoPowerOffFinished));
    return acknowledged;
}

bool uclKvif::SetCheckData()
{
    m_timerTicks = 0;
    return RunCommand("XH,W,", StatusWritePending);
}

bool uclKvif::SetPump(bool Values)
{
    return RunCommand(Values ? "BP,W,1" : "BP,W,0", StatusWritePending);
}

bool uclKvif::ZeroCal(const QString &GasFlag)
{
    const CancellableOperation operation(*this);
    if (!RunCommand("SZ,W," + GasFlag.toLatin1(), StatusWritePending)) {
        AddLog(modMain::LoadText(textid::LogCalibrationUploadFailed, {userlocale::nowText()}));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        WaitTimerTicks(ZeroPollTicks);
        if (m_cancel || pollTimedOut(clock.elapsed()))
            return false;
        if (!RunCommand("SZ,C,", StatusWritePending))
            return false;
        if (m_zeroResult.size() == ResultLength)
            return true;
    }
}

bool uclKvif::ZeroStatus(int Index) const
{
    return channelPassed(m_zeroResult, Index);
}

bool uclKvif::SpanCal(const QString &GasFlag)
{
    if (RunCommand("S2,W," + GasFlag.toLatin1(), StatusWritePending))
        return true;
    AddLog(modMain::LoadText(textid::LogCalibrationUploadFailed, {userlocale::nowText()}));
    return false;
}

bool uclKvif::SpanStatus(int Index) const
{
    return channelPassed(m_spanResult, Index);
}

void uclKvif::setRunDensty(bool New_RunDensty)
{
    if (!New_RunDensty && tmrDenst.isActive()) {
        WaitWhileStatus(StatusReadPending);
        tmrDenst.stop();
    } else if (New_RunDensty && !tmrDenst.isActive()) {
        tmrDenst.start();
        m_timerTicks = 0;
    }
}

void uclKvif::tmrDenst_Timer()
{
    if (m_status == StatusReady || m_status == StatusDone) {
        SendCommand("DN,R,", StatusReadPending);
    } else if (m_status == StatusReadPending) {
        AddLog(modMain::LoadText(textid::LogReadingDownloadTimeOut, {userlocale::nowText()}));
        m_status = StatusReady;
    }
}

bool uclKvif::RestoreFactorySet()
{
    const CancellableOperation operation(*this);
    const bool restored = RunCommand("FB,R,", StatusWritePending);
    AddLog(restored ? QStringLiteral("--- Factory Setting Restore Finished ---")
                    : QStringLiteral("--- Factory Setting Restore Failed ---"));
    return restored;
}

bool uclKvif::UpdateCalibrationFactor(const QString &Datas, QString &failes)
{
    const CancellableOperation operation(*this);
    failes.clear();
    m_calibrationFactorReply.clear();
    bool matched = RunCommand("S1,D," + Datas.toLatin1(), StatusWritePending);
    if (matched) {
        clsToken sent;
        clsToken echoed;
        sent.AddDelimiters(QStringLiteral(","));
        echoed.AddDelimiters(QStringLiteral(","));
        sent.setSource(Datas);
        echoed.setSource(m_calibrationFactorReply);
        for (qint16 i = 0; i < instrument::kGasChannels; ++i) {
            const QString factor = sent.Tokens(i);
            bool same = factor == echoed.Tokens(i);
            float value = 0;
            try {
                value = modHexSingle::HexToSingle(factor);
            } catch (const std::exception &) {
                same = false; // not a factor: nothing to store
            }
            if (!same) {
                matched = false;
                failes += QLatin1Char('1');
                continue;
            }
            failes += QLatin1Char('0');
            if (m_instrument) {
                m_instrument->setSpanData(i, value);
                m_instrument->setChange_SpanData(i, instrument::kFalse);
            }
        }
    }
    AddLog(matched ? modMain::LoadText(textid::Concentration)
                   : modMain::LoadText(textid::SnapLog) + QStringLiteral(" ( ") + failes + QStringLiteral(" )"));
    return matched;
}
