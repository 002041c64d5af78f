#pragma once

#include "link/LinkLines.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class clsInstrument;

// The instrument link control. The main window holds one, uclKV5750, kept invisible.
//
// It owns the serial control (mscComm) and the infrared control (TzIrDA1), frames the two-letter
// commands of the instrument protocol, cuts the replies out of the received bytes, checks and
// parses them into the clsInstrument given as Instrument, keeps the connection alive, and resends
// and times out. Everything runs on the user-interface thread:
//
//   - a command method sets Status to a pending value (4 read, 5 write, 9 binary block), sends one
//     frame, then waits, yielding to the event loop, until the receive path or the protocol timer
//     moves Status to 6 (done), 7 (failed) or 8 (cancelled); only 6 counts as success;
//   - the protocol timer tmrTimer (100 ms) runs the connect phase, counts reply time-outs in ticks
//     of Timeout x 10 and resends up to Retry times;
//   - the live-reading timer tmrDenst (1 s) polls "DN,R," while RunDensty is on.
//
// The events reach the host through queued signals, never from inside the receive path, so a
// handler may start a long operation (an OnConnect handler may read the whole instrument).
class uclKvif : public QWidget
{
    Q_OBJECT

public:
    // Values of Status.
    enum : qint32 {
        StatusIdle = 0,
        StatusReady = 2,
        StatusReadPending = 4,
        StatusWritePending = 5,
        StatusDone = 6,
        StatusFailed = 7,
        StatusCancelled = 8,
        StatusBlockPending = 9,
    };
    // Values of ConnectStatus.
    enum : qint32 { NotConnected = 0, Connecting = 2, LinkConnected = 3 };

    static constexpr int ProtocolTickMs = 100;
    static constexpr int LiveReadingMs = 1000;

    explicit uclKvif(QWidget *parent = nullptr);
    ~uclKvif() override;

    // ------------------------------------------------------------------ properties

    // The product word "KV-Dorin"; the connect reply must hold it, and texts show it in place of
    // their product word.
    QString ModelName() const;

    // The reply time-out in seconds, kept in 100 ms ticks. A value whose tenfold leaves the 16-bit
    // range throws Failure Overflow.
    qint16 Timeout() const { return qint16(m_timeoutTicks / 10); }
    void setTimeout(qint16 seconds);
    // Attempts allowed per frame and per connect phase.
    qint16 Retry() const { return m_retry; }
    void setRetry(qint16 retry) { m_retry = retry; }

    // The cancel request of the running operation (instrument read, settings upload, data clear,
    // default restore, calibration, transfer, listing): set by the user (cancelByUser) and by a
    // block time-out, cleared when an operation begins. It ends with its operation: afterwards it
    // still tells whether that operation was cancelled, but no frame, wait or connect poll heeds it.
    bool Cancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }
    // The user's cancel (the progress window's Cancel, which the host connects here while an
    // operation runs): the cancel request set, and "= User Cancel =" in the communication log.
    void cancelByUser();
    // Set when a block request timed out (the host's log-data download then runs once more).
    bool BinaryRetry() const { return m_binaryRetry; }

    // True: the serial port is the port in use even when an infrared device is present.
    bool SerialComm() const { return m_lines.SerialComm(); }
    void setSerialComm(bool serial) { m_lines.setSerialComm(serial); }
    // The infrared control is the port in use: an infrared device is present and SerialComm is
    // false. Decided anew at every access (LinkLines).
    bool InfraredInUse() const { return m_lines.InfraredInUse(); }

    // Port properties of the port in use; CommPort let and EnableBreak always act on the serial
    // control.
    int CommPort() const { return m_lines.Active().CommPort(); }
    void setCommPort(int portNumber) { m_lines.Serial().setCommPort(portNumber); }
    void setDTREnable(bool on) { m_lines.Active().setDTREnable(on); }
    void setRTSEnable(bool on) { m_lines.Active().setRTSEnable(on); }
    void setHandshaking(int mode) { m_lines.Active().setHandshaking(mode); }
    QString Settings() const { return m_lines.Active().Settings(); }
    void setSettings(const QString &text) { m_lines.Active().setSettings(text); }
    void setEnableBreak(bool on) { m_lines.Serial().setEnableBreak(on); }
    // Opening a port that fails leaves it closed; the caller reads PortOpen back.
    bool PortOpen() const { return m_lines.Active().PortOpen(); }
    void setPortOpen(bool open) { m_lines.Active().setPortOpen(open); }

    // The dump image file into which received blocks are written.
    QString BinDumpPath() const { return m_binDumpPath; }
    void setBinDumpPath(const QString &path) { m_binDumpPath = path; }

    // The settings object that replies fill (not owned). A null pointer is ignored.
    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *instrument);

    bool Connected() const { return m_connectStatus == LinkConnected; }
    // Runs or stops the protocol timer.
    bool TimerEnabled() const { return tmrTimer.isActive(); }
    void setTimerEnabled(bool enabled);
    // The connection state; the let also sets RetryCount to 0.
    qint32 ConnectStatus() const { return m_connectStatus; }
    void setConnectStatus(qint32 status);
    // The command state.
    qint32 Status() const { return m_status; }
    void setStatus(qint32 status) { m_status = status; }

    // The last reply cut out on the infrared path, each CR replaced by a comma.
    QByteArray LastInfraredReply() const { return m_lastInfraredReply; }

    // ------------------------------------------------------------------ sending and receiving

    // Appends one line "hh:mm:ss text" to the communication log, after the line of the reply
    // last cut out when that is still held back.
    void AddLog(const QString &text);

    // Sends one frame on the port in use. A frame the port refuses sets Status 7 and does nothing
    // else (false). Otherwise: the receive text is emptied, StsTransmit raised,
    // ReplyReceived cleared, the frame kept as LastFrame, the reply time-out armed (resetAttempts
    // also zeroes RetryCount) and the frame logged with " > ".
    bool DataSend(const QByteArray &frame, bool resetAttempts);
    // A new command: Status = pendingStatus, then the body framed with EOT and sent with the
    // attempts reset. A body with a character outside 0x20 to 0x7E is refused before sending:
    // Status 7, a log line, false.
    bool SendCommand(const QByteArray &body, qint32 pendingStatus);
    // Waits, yielding to the event loop, while Status is `pending` (and, with stopOnCancel, while
    // Cancel is clear); returns Status. The protocol timer ends the wait through its time-outs;
    // should it not (a link that is not connected, a stopped timer), the wait still ends after
    // the longest time the resends could take: Status 7 and "= timeout =" in the log.
    qint32 WaitWhileStatus(qint32 pending, bool stopOnCancel = false);
    // SendCommand and WaitWhileStatus: true when the command ended done (Status 6) through its own
    // accepted reply. A Status 6 left by a lost line or a line event is no answer.
    bool RunCommand(const QByteArray &body, qint32 pendingStatus);
    // Zeroes TimerTicks and waits, yielding (shortsteps::PauseUntil), until the protocol timer has
    // counted `ticks` (bounded by twice their time should the timer not run).
    void WaitTimerTicks(qint32 ticks);
    // Waits until the whole-second difference since the call reaches `seconds`, the window's
    // events passing meanwhile (shortsteps::PauseUntil). With stopOnCancel, a Cancel ends the
    // pause early.
    void PauseSeconds(int seconds, bool stopOnCancel = false);

    // Checks and parses one reply cut out by a receive path (from STX through its terminator; each
    // CR of it becomes a comma): its fields go into Instrument, and what it tells the link (the
    // connection, a result of a polled operation, live readings, a memory dump page) is stored
    // here, with the events it raises. True when the reply is accepted.
    bool ParseReply(QByteArray &reply);

    // Block capture on the serial path (Status 9): the reply of BlockSize + 19 bytes is collected
    // in a buffer; when it is complete and its checksum right, its BlockSize data bytes are written
    // into BinDumpPath at BlockOffset, BlockOffset advances by BlockSize and Status becomes 6;
    // a wrong checksum, more bytes than the reply holds, or an image that cannot be written, sets
    // Status 7. On the infrared path the infrared control writes the received data at
    // BlockOffset and Status becomes 6 when BlockReceived reaches its block length.
    void setBlockSize(qint32 size) { m_blockSize = size; }

    // The serial control (its break detection).
    SerialPort &SerialControl() { return m_lines.Serial(); }

    // ------------------------------------------------------------------ instrument read

    // Reads the whole instrument into iObj (after its ClearDatas): the 420 commands of the read
    // command table, in order. False at the first command that does not end done (Status keeps
    // that command's end), or for a null iObj. iObj stays the link's Instrument.
    bool GetInstrument(clsInstrument *iObj);
    // The first five commands of the table ("GJ,R," and four library items), without ClearDatas.
    bool GetRomNo(clsInstrument *iObj);
    // One read command into iObj; the link's Instrument is restored afterwards.
    bool GetInstPart(const QString &strCmd, clsInstrument *iObj);
    // "SO,R," and "BO,R,": latest calibration and bump-test results (failure: Status 2).
    bool GetLatestHistory(clsInstrument *iObj);
    bool GetLatestBumpHistory(clsInstrument *iObj);
    // "MX,R,": true when the instrument acknowledged it.
    bool ClearFlag(clsInstrument *iObj);
    // "GJ,R,"; on failure the four gas channels are cleared and Status is 2.
    bool GetGasInfo(clsInstrument *iObj);
    // "SA,R,"; on failure AutoCalib of the four channels is -101 and Status is 2.
    bool GetAutoCalDensty(clsInstrument *iObj);

    // The bodies of the read sequence, entries 0 to 479 (empty entries hold no command).
    static const QList<QByteArray> &ReadCommandTable();

    // ------------------------------------------------------------------ settings upload

    // Writes the flagged setting groups of iObj to the instrument, then "DW,W," when something
    // was written, then "FB,W," (AsfactorySave) or "AJ,W," (AsAlarmDefault) after a 3 s pause.
    // The flags of each group that ended done are lowered. The first group that fails (or holds
    // a value that cannot be written) ends the sending. True when nothing failed, also when
    // nothing had to be sent; false for a null iObj.
    bool SetInstrument(clsInstrument *iObj, bool AsfactorySave, bool AsAlarmDefault);

    // ------------------------------------------------------------------ instrument operations

    // "HC,W," and the date as yymmddhhnnss; the instrument echoes the frame.
    bool SetDateTime(const QDateTime &vData);
    // "XC,W," then "XC,C," about once a second until complete.
    bool BodyDataClear();
    // "XY,W," then "XY,C," every 5 s until complete.
    bool PowerDataClear();
    // "UX,W," then "UX,C," (a read) about once a second until complete.
    bool DefaultInstrument();
    bool SHWetDry(qint16 isDry);
    // "LR,W,"; with OnOff 1 then "LR,C," about once a second until complete.
    bool SHOnOff(qint16 OnOff);
    // "RO,W,"; the ports are closed for 3 s, the link is left not connected and idle. True when
    // the instrument acknowledged the power-off.
    bool BodyPowerOff();
    bool SetCheckData();
    bool SetPump(bool Values);
    // "SZ,W," and the mask ("1111"), then "SZ,C," about once a second until the result comes.
    bool ZeroCal(const QString &GasFlag);
    // True when gas channel Index (0 to 3) passed the last zero / span calibration.
    bool ZeroStatus(int Index) const;
    bool SpanCal(const QString &GasFlag);
    bool SpanStatus(int Index) const;
    // The live-reading poll; switching it off waits for a pending "DN,R," first.
    bool RunDensty() const { return tmrDenst.isActive(); }
    void setRunDensty(bool New_RunDensty);
    bool RestoreFactorySet();
    // "S1,D," and the comma-separated factors; each factor the instrument echoes back unchanged
    // becomes SpanData of its channel. failes receives one character per channel 0 to 3, "1" for
    // a mismatch.
    bool UpdateCalibrationFactor(const QString &Datas, QString &failes);

    // The results the polls leave: four characters, "0" per passed channel; empty while busy.
    QString ZeroResult() const { return m_zeroResult; }
    QString SpanResult() const { return m_spanResult; }
    bool OperationComplete() const { return m_operationComplete; }
    // The longest a polled operation (data clear, default restore, zero calibration) may run
    // before it is given up as failed; 600 s unless set.
    void setPollTimeLimit(int seconds) { m_pollTimeLimitSeconds = seconds; }

    // ------------------------------------------------------------------ flash image transfer and
    // memory dump listing (uclKvifTransfer.cpp, DumpListing.cpp)

    // The flash image: 1 MiB (DumpImage::kSize), copied 256 bytes a block into a new blank (0xFF)
    // image file. A transfer writes into path + ".part" and puts it in place at path only when
    // every block it asked for arrived; it removes an earlier image at path first, so after a
    // failure there is no image at path. A block that fails (time-out, wrong checksum) is asked for again up to
    // Retry times; when it still fails, or on a Cancel, the transfer ends false with Status 2.
    // After a time-out both Cancel and BinaryRetry stay set, after a user cancel only Cancel.
    // File errors of the image throw Failure (File).
    static constexpr qint32 FlashBlockSize = 256;

    // Removes what a transfer into `path` that never ended (the program killed during it) left at
    // path + ".part", which is never an image. The start runs it on the dump image's path. Throws
    // Failure (File) when a file there cannot be removed.
    static void RemoveUnfinishedImage(const QString &path);

    // Complete transfer of blocks sb to eb (0 <= sb <= eb <= 4095; another range is refused).
    bool GetBinDump(const QString &path, qint32 sb, qint32 eb);
    // Fast transfer: region by region, reading only the part of each region that holds records,
    // up to the third blank block in a row; what is not read stays 0xFF.
    bool GetFastBinDump(const QString &path);
    // Reads blocks sb to eb into BinDumpPath; a recordSize other than 0 stops after the third
    // block in a row that holds a blank record of that length. True when every block arrived and
    // Cancel is clear.
    bool GetBinDump2(qint32 sb, qint32 eb, qint16 recordSize);
    // The blank test of the block at `address` of BinDumpPath, walked in records of recordSize
    // bytes: 2 x (a data record was seen) + (a blank record was seen), the walk ending at the
    // first blank record when stopAtFirstBlank. Throws Failure (File) when the image cannot be read.
    qint16 inRecord(qint32 address, qint16 recordSize, bool stopAtFirstBlank);

    // Lists the instrument's second memory, pages 0 to 255 read with "EF,R,", into the file at
    // path (DumpListing). True when the last read ended done. Throws Failure (File) when the
    // listing cannot be written.
    bool GetRomDump2(const QString &path);

signals:
    // The link is connected (raised once per connection, after ConnectStatus became 3).
    void OnConnect();
    // Live readings of gas channels 0 to 3.
    void Densty(float gas0, float gas1, float gas2, float gas3);
    // Connect attempts / 5 during the connect phase; the attempt count for a reply without end.
    void ConnectRetry(qint16 count);
    // Progress texts of the instrument read and of the latest-history reads.
    void InstMessage(const QString &text);
    void InterMessage(const QString &text);
    // Progress texts of the flash image and memory dump transfers.
    void DumpMessage(const QString &text);
    // The link is lost: a connect phase gave up, CTS and DSR both dropped, or a break while
    // connected.
    void OnDisconnect();
    // An infrared socket error, with the infrared control's error number.
    void IrDAError(qint16 number);
    // A frame was handed to a port, or data arrived.
    void StsTransmit();
    // An infrared receive event has been handled.
    void StsIdle();
    // Raised directly (not queued) when the instrument accepted the write that starts an operation
    // it then runs on its own (a data clear, a default restore, "LR" with OnOff 1): a cancel no
    // longer stops the operation in the instrument, only the link's waiting for its completion.
    void OperationAccepted();
    // Raised directly (not queued) by ParseReply for every accepted "EF,R" reply: the page
    // number and the page's data as hexadecimal text, for the memory dump listing.
    void DumpPageReceived(qint32 page, const QString &hexData);

private slots:
    void tmrTimer_Timer();
    void tmrDenst_Timer();
    void mscComm_OnComm(int commEvent);
    void TzIrDA1_OnComm(int event);

private:
    // Receive paths.
    void serialReceive();
    void infraredReceive();
    void captureBlockBytes(const QByteArray &bytes);
    bool writeBlock(const QByteArray &reply);
    void replyLoop(bool infrared);
    // A read or write command waits for its reply.
    bool commandPending() const;
    // Sends the last command again, unless it is one the instrument never gets twice.
    void resendCommand();
    bool answersAnotherCommand(const QByteArray &reply) const;
    void answerRefusedReply();
    void answerUnterminatedReply();
    // The wait of the last command sent ended with its reply accepted.
    bool answered(qint32 endStatus) const { return endStatus == StatusDone && m_replyAccepted; }
    void modemLinesChanged();
    void lineEvent(int commEvent);

    // Held by every operation a cancel can end, for its whole run. The outermost one clears the
    // cancel request as it begins; only while one is held does a cancel request act.
    class CancellableOperation
    {
    public:
        explicit CancellableOperation(uclKvif &link);
        ~CancellableOperation();
        CancellableOperation(const CancellableOperation &) = delete;
        CancellableOperation &operator=(const CancellableOperation &) = delete;

    private:
        uclKvif &m_link;
    };
    // A cancel request of the running operation.
    bool cancelRequested() const { return m_cancel && m_operations > 0; }

    // The longest a pending command can wait for the protocol timer's time-outs, in ms.
    qint64 commandWaitLimitMs() const;
    // WaitWhileStatus, calling `eachPass` as the wait begins and after each pass of the events. The
    // wait is a pause (shortsteps::PauseUntil): it sleeps until an event comes (a reply's bytes, the
    // protocol timer's tick, a Cancel), which is what ends it, or its bound in time.
    qint32 waitWhile(qint32 pending, bool stopOnCancel, const std::function<void()> &eachPass);

    // The log line of a reply just cut out is held back until the next line is written (that of
    // the frame answering it, once the frame is on its way) or the event loop next runs: writing
    // the file then never delays the instrument's next command. The order of the lines stays.
    void holdReplyLine(const QString &line);
    void writeHeldReplyLine();

    // Events, posted so that no host handler runs inside the receive path.
    template <typename Emit>
    void post(Emit emitEvent);
    void postDisconnect();

    // Read, upload and operation helpers.
    using MessageRelay = void (uclKvif::*)(const QString &);
    bool runReadStep(const QByteArray &body, MessageRelay relay);
    bool runReadEntries(int lastEntry);
    // "SO,R," or "BO,R,": the latest calibration or bump-test results (failure: Status 2).
    bool readLatestResults(const QByteArray &body, clsInstrument *iObj);
    void sendAndWait(bool &success, bool &written, const QByteArray &body);
    bool writeAndPoll(const QByteArray &writeBody, const QByteArray &pollBody, qint32 pollStatus, int intervalSeconds);
    // A data clear: writeAndPoll between its start and end lines of the communication log.
    bool clearData(const QByteArray &writeBody, const QByteArray &pollBody, int intervalSeconds);
    bool pollTimedOut(qint64 elapsedMs);

    // Flash image transfer helpers. runImageTransfer sets up the image, pauses a second, runs
    // readBlocks, and puts the image in place or removes it.
    bool runImageTransfer(const QString &path, const std::function<bool()> &readBlocks);
    void createBlankImage(const QString &imagePath);
    // Requests one block, again while attempts remain; true when it was written into the image.
    bool requestBlock(qint32 block);

    LinkLines m_lines; // mscComm, TzIrDA1 and the line in use
    QTimer tmrTimer;
    QTimer tmrDenst;

    clsInstrument *m_instrument = nullptr;
    qint32 m_status = StatusIdle;
    qint32 m_connectStatus = NotConnected;
    qint16 m_retry = 0;
    qint16 m_timeoutTicks = 0;
    qint16 m_retryCount = 0;
    qint16 m_replyTicks = 0;
    qint32 m_timerTicks = 0;
    qint16 m_irdaPollTicks = 5;
    bool m_cancel = false;
    int m_operations = 0; // cancellable operations running (nested ones counted)
    bool m_binaryRetry = false;
    bool m_operationResult = false;
    QString m_binDumpPath;

    QByteArray m_lastFrame;
    bool m_replyAccepted = false; // the reply to m_lastFrame ended done
    QByteArray m_receiveText;
    QByteArray m_lastInfraredReply;
    bool m_frameStarted = false;
    QString m_heldReplyLine;

    QByteArray m_blockBuffer;
    qint32 m_blockReceived = 0;
    qint32 m_blockOffset = 0;
    qint32 m_blockSize = 256;

    QString m_zeroResult;
    QString m_spanResult;
    bool m_operationComplete = false;
    QString m_calibrationFactorReply;
    int m_pollTimeLimitSeconds = 600;
};

template <typename Emit>
void uclKvif::post(Emit emitEvent)
{
    QMetaObject::invokeMethod(this, std::move(emitEvent), Qt::QueuedConnection);
}
