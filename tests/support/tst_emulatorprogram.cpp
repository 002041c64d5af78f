/*
 * Starts the emulator as a child process and speaks to it over two ways at once: its standard
 * input and output, and the pseudo-terminal whose path it prints at start. EmulatorProgram owns
 * the process and the terminal for one test; its constructor must have opened the terminal before
 * anything is sent, so the tests check isRunning() first. What arrives is gathered in two buffers
 * that last from call to call, one for printed text and one for frame bytes. The tests drive one
 * way and watch the other, such as typing a line and then asking over the terminal.
 */
#include "support/InstrumentFrames.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace instrumentframes;

namespace {

// Milliseconds for one whole wait, however many reads it takes; a test with several waits may last
// longer.
constexpr int kWaitMs = 5000;

// The kvdorin-emulator program as a person runs it: its output read line by line, lines typed on
// its input, and its pseudo-terminal spoken to as kvdorin would.
class EmulatorProgram
{
public:
    EmulatorProgram()
    {
        // If the program cannot be started, the wait below ends early because the process is not
        // running, and m_line stays -1.
        m_process.start(QStringLiteral(KVDORIN_EMULATOR), {QStringLiteral("--blank")});
        const QRegularExpressionMatch started =
            QRegularExpression(QStringLiteral("Instrument on (\\S+)\\n")).match(waitForOutput("Instrument on "));
        if (!started.hasMatch())
            return;
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's own controlling terminal.
        m_line = ::open(started.captured(1).toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (m_line < 0)
            return;
        // Raw mode turns off echo, line editing and newline translation, so the bytes of a frame
        // pass unchanged and at once.
        termios settings{};
        ::tcgetattr(m_line, &settings);
        ::cfmakeraw(&settings);
        ::tcsetattr(m_line, TCSANOW, &settings);
    }
    ~EmulatorProgram()
    {
        if (m_line >= 0)
            ::close(m_line);
        // QProcess must not be destroyed while its process runs, so the end is waited for after
        // the kill.
        m_process.kill();
        m_process.waitForFinished();
    }
    EmulatorProgram(const EmulatorProgram &) = delete;
    EmulatorProgram &operator=(const EmulatorProgram &) = delete;

    // Tells that the terminal was opened, not that the process is still alive.
    bool isRunning() const { return m_line >= 0; }

    // All the program has written so far, once `text` is among it (or after the wait ran out).
    QString waitForOutput(const QByteArray &text)
    {
        const QDeadlineTimer deadline(kWaitMs);
        // The output is never cleared: text printed earlier ends the wait at once, so wait for
        // something that has not yet appeared. An exit of the program also ends the loop.
        while (!m_output.contains(text) && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(int(deadline.remainingTime()));
            m_output += m_process.readAllStandardOutput();
        }
        return QString::fromLocal8Bit(m_output);
    }

    // An empty line is Enter alone. QProcess may hold the bytes back until a wait runs, so follow
    // this with waitForOutput().
    void type(const QByteArray &line) { m_process.write(line + '\n'); }

    void send(const QByteArray &body) { writeLine(frame(body)); }

    // The first frame that comes back, or an empty body when none comes within the wait.
    QByteArray nextReplyBody()
    {
        const QDeadlineTimer deadline(kWaitMs);
        Frame reply;
        // Buffered bytes are tried before the terminal is read, so a frame that came with an
        // earlier one needs no new input.
        while (!takeFrame(m_received, reply)) {
            if (deadline.hasExpired() || !receive(int(deadline.remainingTime())))
                return {};
        }
        return reply.body;
    }

    QByteArray request(const QByteArray &body)
    {
        // The first frame in the buffer counts as the answer, so replies to earlier sends must
        // have been taken before.
        send(body);
        return nextReplyBody();
    }

    // Whatever has come back on the line by now, without waiting.
    QByteArray receivedNow()
    {
        while (receive(0)) {
        }
        return m_received;
    }

private:
    void writeLine(const QByteArray &bytes)
    {
        // A failed comparison leaves only this function; the calling test goes on, already marked
        // as failed.
        QCOMPARE(::write(m_line, bytes.constData(), bytes.size()), bytes.size());
    }

    bool receive(int waitMs)
    {
        pollfd ready{m_line, POLLIN, 0};
        // Zero is a timeout and a negative result an error; both end the caller's wait.
        if (::poll(&ready, 1, waitMs) <= 0)
            return false;
        char buffer[512];
        const ssize_t count = ::read(m_line, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        // A read may bring part of a frame or several, so the bytes are joined here and cut into
        // frames by nextReplyBody().
        m_received.append(buffer, count);
        return true;
    }

    QProcess m_process;
    QByteArray m_output;
    QByteArray m_received;
    int m_line = -1;
};

QByteArray replyBody(const QByteArray &head, const QByteArray &data = {})
{
    // For IN,R and 4711 this gives IN,R, then a comma, ACK and 4711.
    return head + ',' + ACK + data;
}

} // namespace

// What the emulator program tells in its help and does with the lines typed on its input.
class tst_EmulatorProgram : public QObject
{
    Q_OBJECT

private slots:
    void helpNamesTheInputLines_data();
    void helpNamesTheInputLines();
    void serialLineMakesAnotherInstrumentAnswer();
    void enterSwitchesTheInstrumentOnAfterAPowerOff();
};

void tst_EmulatorProgram::helpNamesTheInputLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Enter") << "Enter"
                           << "switches it on";
    QTest::newRow("serial") << "serial <number>"
                            << "answers with that serial";
}

void tst_EmulatorProgram::helpNamesTheInputLines()
{
    QFETCH(QString, line);
    QFETCH(QString, effect);
    QProcess help;
    help.start(QStringLiteral(KVDORIN_EMULATOR), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(kWaitMs));
    QCOMPARE(help.exitCode(), 0);
    // Folds line breaks and column padding into single spaces, so an entry wrapped over several
    // lines still matches.
    const QString text = QString::fromLocal8Bit(help.readAllStandardOutput()).simplified();
    // The effect must follow its input line before the next colon, which keeps the match from
    // running on past one.
    const QRegularExpression entry(QRegularExpression::escape(line) + QStringLiteral(" [^:]*")
                                   + QRegularExpression::escape(effect));
    QVERIFY2(text.contains(entry), qPrintable(text));
}

void tst_EmulatorProgram::serialLineMakesAnotherInstrumentAnswer()
{
    EmulatorProgram program;
    QVERIFY(program.isRunning());
    // The serial number fills 20 characters: 10 here and 10 spaces, later 4 and 16 spaces.
    QCOMPARE(program.request("IN,R,"), replyBody("IN,R", "KVD1234567          "));
    program.type("serial 4711");
    // Input and terminal are separate ways with no order between them, so the new serial number
    // must be confirmed before it is asked for.
    QVERIFY(program.waitForOutput("answers serial number 4711\n").contains("answers serial number 4711"));
    QCOMPARE(program.request("IN,R,"), replyBody("IN,R", "4711                "));
}

void tst_EmulatorProgram::enterSwitchesTheInstrumentOnAfterAPowerOff()
{
    EmulatorProgram program;
    QVERIFY(program.isRunning());
    QCOMPARE(program.request("RO,W,"), replyBody("RO,W"));
    QVERIFY(program.waitForOutput("switched itself off").contains("Press Enter"));
    program.send("VN,R,");
    // The printed frame proves that the emulator has read the request; without this wait, silence
    // could just mean that it had not come to it yet.
    QVERIFY(program.waitForOutput("> VN,R,").contains("> VN,R,"));
    QCOMPARE(program.receivedNow(), QByteArray()); // off: heard, not answered
    program.type(QByteArray());
    QVERIFY(program.waitForOutput("The instrument is on.").contains("The instrument is on."));
    QCOMPARE(program.request("VP,R,"), replyBody("VP,R", "1234567"));
}

QTEST_GUILESS_MAIN(tst_EmulatorProgram)
#include "tst_emulatorprogram.moc"
