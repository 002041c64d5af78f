/*
 * Drives an emulated instrument over a pseudo-terminal with a real serial port object and compares
 * its answers, byte for byte where it matters, with frames built by the shared helpers. For each
 * test function and data row, init() opens a fresh emulator and then a client on its line, so
 * settings, faults and recorded frames do not carry over. A test sends a command body through the
 * client, the event loop carries it to the emulator, and the reply gathers in the client's byte
 * buffer until a frame or length test is met. Tests that expect no answer rely on order: they wait
 * for the emulator to record the frame, or send a second command and check that its answer comes
 * first.
 */
#include "platform/SerialPort.h"
#include "platform/WallClock.h"
#include "support/InstrumentEmulator.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace instrumentframes;

namespace {

// The number serves twice: it completes the variable name to KVDORIN_COM77 and is passed to
// setCommPort(). The two uses must agree for the port to find the emulator's path.
constexpr int ClientPortNumber = 77;
const QByteArray ClientPortVariable = "KVDORIN_COM" + QByteArray::number(ClientPortNumber);

// The link's side of the line: the real serial stand-in on the emulator's pseudo-terminal.
class Client
{
public:
    // The variable has to hold the pseudo-terminal's path before the port is opened, and the
    // handler is connected before that too, so that no event from the opening is missed. The
    // constructor does not report a failed opening; init() checks PortOpen() afterwards.
    explicit Client(const InstrumentEmulator &emulator)
    {
        qputenv(ClientPortVariable.constData(), emulator.slavePath().toLocal8Bit());
        // Input() is read on each receive event and appended, since one reply may arrive in
        // several pieces. Other events, such as the change of line state in faultCutLine(), are
        // only logged.
        QObject::connect(&port, &SerialPort::OnComm, [this](int event) {
            events << event;
            if (event == SerialPort::EvReceive) {
                ++receiveEvents;
                bytes += port.Input();
            }
        });
        port.setCommPort(ClientPortNumber);
        port.setSettings(QStringLiteral("115200,e,8,1"));
        port.setPortOpen(true);
    }
    // The variable belongs to the process, so it is removed here lest it outlive the emulator
    // whose path it holds.
    ~Client() { qunsetenv(ClientPortVariable.constData()); }

    // Returns without waiting for an answer. The terminator is EOT for ordinary commands; a repeat
    // request needs ETB.
    void send(const QByteArray &body, char terminator = EOT) { port.Output(frame(body, terminator)); }

    // Sends a command and returns its reply: the first complete frame that comes back.
    QByteArray request(const QByteArray &body)
    {
        // Bytes left from an earlier exchange would otherwise be taken for this command's reply.
        bytes.clear();
        send(body);
        return nextReply();
    }

    // Sends a block request and returns the 275-byte reply (or a shorter refusal).
    QByteArray requestBlock(int block)
    {
        bytes.clear();
        send(blockRequest(block));
        // Completion is judged by length, not by parsing, so a block with a damaged checksum is
        // returned as it came. The second condition ends the wait early for a refusal, which never
        // reaches 275 bytes.
        waitFor([this] { return bytes.size() >= BlockReplySize || isRefusal(bytes); });
        // Hands over everything received and leaves the buffer empty. After a timeout this may be
        // a partial reply or nothing, which the callers' comparisons then catch.
        return std::exchange(bytes, QByteArray());
    }

    // Waits for one complete frame and returns its raw bytes, checksum and terminator included,
    // without first clearing the buffer. A caller that sends by itself must therefore clear it
    // beforehand.
    QByteArray nextReply()
    {
        Frame reply;
        QByteArray pending;
        waitFor([&] {
            // Each attempt parses a fresh copy, so an attempt on an incomplete frame cannot alter
            // the received bytes while more are still coming.
            pending = bytes;
            return takeFrame(pending, reply);
        });
        // Puts back what the parser left over, so bytes after the first frame remain for a later
        // call.
        bytes = pending;
        return reply.raw;
    }

    // Runs the event loop until `done`, at most five seconds, waking as soon as the port tells of
    // bytes come.
    bool waitFor(const std::function<bool()> &done)
    {
        // The spy is connected after the constructor's handler, and directly connected slots run
        // in order of connection, so the new bytes are already stored when wait() returns.
        QSignalSpy told(&port, &SerialPort::OnComm);
        const QDeadlineTimer patience(5000);
        while (!done()) {
            // The condition is tested once more on giving up, because it may have become true just
            // as the time ran out. Waiting only for the remaining time keeps the limit at five
            // seconds in total, however many events arrive.
            if (patience.hasExpired() || !told.wait(int(patience.remainingTime())))
                return done();
        }
        return true;
    }

    // A refused block request is a frame with no data: STX, nine characters of address and head,
    // NAK at index 10, ETX, two checksum digits and EOT, 15 bytes together. The size is tested
    // first, which keeps at(10) within range.
    static bool isRefusal(const QByteArray &reply)
    {
        return reply.size() == 15 && reply.at(10) == NAK && reply.endsWith(EOT);
    }

    SerialPort port;
    // Received bytes not yet consumed. Tests clear it directly before using send().
    QByteArray bytes;
    // Event codes in order of arrival, kept for the client's whole life.
    QList<int> events;
    // Counts deliveries, not bytes; pacingAtLineRate() uses it to see that a reply came in pieces.
    int receiveEvents = 0;
};

// Within a block the bytes step by 7, and i / 256 shifts the start by one from block to block:
// block 0 starts at 00, block 10 at 0A. Without that term all blocks would be equal, as 256 * 7 is
// a multiple of 256, and a wrong block would go unnoticed. The pattern repeats after 256 blocks.
QByteArray patternImage()
{
    QByteArray image(EmulatedInstrument::ImageSize, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return image;
}

// The command bodies of the link's instrument read, in their order.
QList<QByteArray> readSequenceBodies()
{
    // The counts add up to the 420 checked by readSequenceAllAnswered(): 1 gas record command, 4 *
    // 29 = 116 library entries, 1 LP, 6 * 4 = 24 per-channel commands, 21 single ones, 2 * 128 =
    // 256 list entries and 1 XA.
    QList<QByteArray> bodies{"GJ,R,"};
    for (int gas = 0; gas < 4; ++gas) {
        for (int item = 1; item <= 29; ++item)
            bodies << "LI,R," + hexDigits(gas, 2) + ',' + hexDigits(item, 2);
    }
    bodies << "LP,R,";
    for (const char *code : {"A7", "B9", "B8", "B7", "SA", "S4"}) {
        for (int gas = 0; gas < 4; ++gas)
            bodies << QByteArray(code) + ",R," + hexDigits(gas, 2);
    }
    for (const char *body :
         {"LQ,R,", "IN,R,", "HN,R,", "XZ,R,**", "XS,R,**", "BS,R,", "AP,R,", "AM,R,", "AF,R,", "SC,R,", "BK,R,",
          "U0,R,", "O4,R,", "OI,R,", "XP,R,",   "XW,R,",   "HC,R,", "VP,R,", "VN,R,", "VS,R,", "HA,R,"})
        bodies << body;
    for (const char *list : {"XS", "XZ"}) {
        for (int entry = 0; entry < 128; ++entry)
            bodies << QByteArray(list) + ",R," + hexDigits(entry, 2);
    }
    bodies << "XA,R,";
    return bodies;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of those with a
// _data() function, so a row may change settings freely.
class tst_Emulator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectReplyCarriesModelWord();
    void readSequenceAllAnswered();
    void readReplies_data();
    void readReplies();
    void writesAnsweredInReadFormat_data();
    void writesAnsweredInReadFormat();
    void gasTableWriteSwitchesChannels();
    void clockWriteIsEchoedAndSet();
    void dataClearPollsBusyThenComplete();
    void zeroCalibrationResult();
    void powerOffSilencesUntilPowerOn();
    void blocksServedWithChecksums_data();
    void blocksServedWithChecksums();
    void completeImageServed();
    void memoryPagesServed();
    void framesRecorded();
    void badChecksumFromLinkIsNotAnswered();
    void negativeAcknowledgeRepeatsLastReply();
    void scriptedReply();

    void faultSilenceDropsBlock();
    void faultBadChecksum();
    void faultTruncate();
    void faultCutLine();
    void faultsForEveryFrameUntilCleared();
    void slowReplies();
    void pacingAtLineRate();

private:
    // The emulator owns the line that the client's port is opened on, so it is created first and
    // destroyed last.
    std::unique_ptr<InstrumentEmulator> m_emulator;
    std::unique_ptr<Client> m_client;
};

// A failed check here makes Qt Test skip the test function itself, so the tests may use both
// pointers without testing them.
void tst_Emulator::init()
{
    m_emulator = std::make_unique<InstrumentEmulator>();
    QVERIFY2(m_emulator->isOpen(), qPrintable(m_emulator->errorString()));
    m_client = std::make_unique<Client>(*m_emulator);
    QVERIFY(m_client->port.PortOpen());
}

void tst_Emulator::cleanup()
{
    // The client goes first, so that its port is not left open on a line whose other end has
    // disappeared.
    m_client.reset();
    m_emulator.reset();
}

void tst_Emulator::connectReplyCarriesModelWord()
{
    QCOMPARE(m_client->request("RC,R,"), reply("RC,R", ACK, "KV-Dorin"));

    // The identity is replaced while the client stays connected, which shows that the reply is
    // built from the current identity at each request.
    InstrumentIdentity other = InstrumentIdentity::sample();
    other.modelWord = "OTHER";
    m_emulator->setIdentity(other);
    QCOMPARE(m_client->request("RC,R,"), reply("RC,R", ACK, "OTHER"));
}

void tst_Emulator::readSequenceAllAnswered()
{
    const QList<QByteArray> bodies = readSequenceBodies();
    QCOMPARE(bodies.size(), 420);
    for (const QByteArray &body : bodies) {
        QByteArray bytes = m_client->request(body);
        Frame answer;
        QVERIFY2(takeFrame(bytes, answer), body.constData());
        QVERIFY2(answer.checksumOk, body.constData());
        // The first six characters of an answer are the four-character command head, a comma and
        // ACK. Only these are compared, as the data differ from command to command.
        QCOMPARE(answer.body.left(6), body.left(4) + ',' + ACK);
    }
    // The recorded bodies must equal the sent list in content and order, so a lost, repeated or
    // altered command fails here even if the answers looked right.
    QCOMPARE(m_emulator->bodies(), bodies);
}

void tst_Emulator::readReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected"); // the whole reply frame

    const InstrumentIdentity sample = InstrumentIdentity::sample();
    // Each of the four records is 33 characters wide: 3 for the number and its space, 10 for the
    // name, 8 and 8 for the two figures and 4 for the unit. Commas stand only between records, so
    // the padding has to be exact.
    QTest::newRow("gas records") << QByteArray("GJ,R,")
                                 << reply("GJ,R", ACK,
                                          "01 "
                                          "CH4       "
                                          "     100"
                                          "       1"
                                          "%LEL,"
                                          "01 "
                                          "O2        "
                                          "    25.0"
                                          "     0.1"
                                          "vol%,"
                                          "01 "
                                          "CO        "
                                          "     500"
                                          "       1"
                                          "ppm ,"
                                          "01 "
                                          "H2S       "
                                          "    30.0"
                                          "     0.1"
                                          "ppm ");
    QTest::newRow("library entry") << QByteArray("LI,R,01,01")
                                   << reply("LI,R", ACK, sample.settings.value(QStringLiteral("LI,01,01")));
    // Item 1D is hexadecimal for 29, the last item that the read sequence asks for. An entry
    // without content is filled with asterisks.
    QTest::newRow("empty library entry") << QByteArray("LI,R,02,1D") << reply("LI,R", ACK, "02,1D,***,**********");
    // An absent level is sent as eight asterisks, the same width as a number, so the fields keep
    // their positions.
    QTest::newRow("alarm levels, no STEL")
        << QByteArray("A7,R,01") << reply("A7,R", ACK, "01,    19.5,    18.0,    23.5,********,********");
    // With the channel left out, the answer is that of channel 00.
    QTest::newRow("auto-calibration without channel") << QByteArray("SA,R,") << reply("SA,R", ACK, "00,      50");
    QTest::newRow("current station") << QByteArray("XS,R,**") << reply("XS,R", ACK, "**,STATION 01      ");
    // 7F is 127, the last valid entry; an entry without a name comes back as 16 spaces. The row
    // with 80, which is 128, checks the first index refused.
    QTest::newRow("user entry 127") << QByteArray("XZ,R,7F") << reply("XZ,R", ACK, "7F," + QByteArray(16, ' '));
    QTest::newRow("serial number") << QByteArray("IN,R,") << reply("IN,R", ACK, "KVD1234567          ");
    // The digits are year, month, day, hour, minute and second, two each: 1 March 2024, 12:00:00.
    QTest::newRow("clock") << QByteArray("HC,R,") << reply("HC,R", ACK, "240301120000");
    QTest::newRow("program number") << QByteArray("VP,R,") << reply("VP,R", ACK, "1234567");
    QTest::newRow("live readings") << QByteArray("DN,R,") << reply("DN,R", ACK, "0,20.9,0,0.0");
    QTest::newRow("flag command") << QByteArray("MX,R,") << reply("MX,R", ACK);
    QTest::newRow("unknown command") << QByteArray("ZZ,R,") << reply("ZZ,R", NAK);
    QTest::newRow("list entry beyond 127") << QByteArray("XS,R,80") << reply("XS,R", NAK);
    QTest::newRow("channel beyond 3") << QByteArray("A7,R,04") << reply("A7,R", NAK);
    // The second comma is missing from its place, so the emulator cannot split the head; the
    // refusal repeats the first four characters as they came.
    QTest::newRow("malformed head") << QByteArray("RCR,") << reply("RCR,", NAK);
}

void tst_Emulator::readReplies()
{
    QFETCH(QByteArray, body);
    QTEST(m_client->request(body), "expected");
}

// Each row writes a value and reads it back. An empty expected reply stands for a NAK, so a row
// cannot express an acknowledged reply that has no data.
void tst_Emulator::writesAnsweredInReadFormat_data()
{
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<QByteArray>("writeReply"); // data of the ACK reply; empty: refused
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("readReply");

    // The written 10 is decimal and both answers give it as two hexadecimal digits, 0A. The next
    // rows write hexadecimal, so the number format depends on the command.
    QTest::newRow("decimal write, hexadecimal read")
        << QByteArray("GT,W,10") << QByteArray("0A") << QByteArray("GT,R,") << QByteArray("0A");
    QTest::newRow("hex2 write") << QByteArray("LP,W,1D") << QByteArray("1D") << QByteArray("LP,R,") << QByteArray("1D");
    QTest::newRow("hex4 write") << QByteArray("SC,W,016D") << QByteArray("016D") << QByteArray("SC,R,")
                                << QByteArray("016D");
    // The leading zero is dropped, and 10 is not turned into 0A as it is for GT.
    QTest::newRow("dec3 write") << QByteArray("XP,W,010") << QByteArray("10") << QByteArray("XP,R,")
                                << QByteArray("10");
    // A negative number is answered as 16-bit two's complement: -1 becomes FFFF.
    QTest::newRow("negative") << QByteArray("GY,W,-1") << QByteArray("FFFF") << QByteArray("GY,R,")
                              << QByteArray("FFFF");
    QTest::newRow("two fields") << QByteArray("XB,W,1,0A") << QByteArray("01,0A") << QByteArray("XB,R,")
                                << QByteArray("01,0A");
    QTest::newRow("five digits") << QByteArray("US,W,1,0,1,0,1") << QByteArray("1,0,1,0,1") << QByteArray("US,R,")
                                 << QByteArray("1,0,1,0,1");
    QTest::newRow("calibration groups") << QByteArray("LQ,W,1,2,3,10") << QByteArray("01,02,03,0A")
                                        << QByteArray("LQ,R,") << QByteArray("01,02,03,0A");
    // Only the first comma separates fields here; the rest, 12,34, is the password with its own
    // comma.
    QTest::newRow("password with comma") << QByteArray("MP,W,1,12,34") << QByteArray("1,12,34") << QByteArray("MP,R,")
                                         << QByteArray("1,12,34");
    // The second field is not sent, so it keeps its earlier value 0 and appears in the answer.
    QTest::newRow("missing field kept") << QByteArray("BP,W,1") << QByteArray("1,0") << QByteArray("BP,R,")
                                        << QByteArray("1,0");
    QTest::newRow("alarm levels") << QByteArray("A7,W,02,      30,      60,     250,     200,      25")
                                  << QByteArray("02,      30,      60,     250,     200,      25")
                                  << QByteArray("A7,R,02")
                                  << QByteArray("02,      30,      60,     250,     200,      25");
    QTest::newRow("message text") << QByteArray("V0,W,3,HELLO, WORLD") << QByteArray("3,HELLO, WORLD")
                                  << QByteArray("V0,R,3") << QByteArray("3,HELLO, WORLD");
    QTest::newRow("serial number") << QByteArray("IN,W,NEW SERIAL          ") << QByteArray("NEW SERIAL          ")
                                   << QByteArray("IN,R,") << QByteArray("NEW SERIAL          ");
    QTest::newRow("user list entry") << QByteArray("XZ,W,0A,NEW USER        ") << QByteArray("0A,NEW USER        ")
                                     << QByteArray("XZ,R,0A") << QByteArray("0A,NEW USER        ");
    QTest::newRow("current user") << QByteArray("XZ,W,**,ME              ") << QByteArray("**,ME              ")
                                  << QByteArray("XZ,R,**") << QByteArray("**,ME              ");
    // A refused write must leave the setting alone, so the read still gives the initial 00.
    QTest::newRow("not a number") << QByteArray("GT,W,x") << QByteArray() << QByteArray("GT,R,") << QByteArray("00");
    QTest::newRow("read-only setting") << QByteArray("LK,W,1") << QByteArray() << QByteArray("LK,R,")
                                       << QByteArray("00");
    QTest::newRow("version") << QByteArray("VP,W,1") << QByteArray() << QByteArray("VP,R,") << QByteArray("1234567");
    // Both the write and the read are refused, as channel 07 does not exist.
    QTest::newRow("unknown channel") << QByteArray("A7,W,07,1,2,3,4,5") << QByteArray() << QByteArray("A7,R,07")
                                     << QByteArray();
}

void tst_Emulator::writesAnsweredInReadFormat()
{
    QFETCH(QByteArray, write);
    QFETCH(QByteArray, writeReply);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, readReply);
    const QByteArray writeHead = write.left(4);
    const QByteArray readHead = read.left(4);
    QCOMPARE(m_client->request(write),
             writeReply.isEmpty() ? reply(writeHead, NAK) : reply(writeHead, ACK, writeReply));
    QCOMPARE(m_client->request(read), readReply.isEmpty() ? reply(readHead, NAK) : reply(readHead, ACK, readReply));
}

void tst_Emulator::gasTableWriteSwitchesChannels()
{
    // The four fields choose a library entry for each channel. After this write channels 0 and 2
    // use entry 1, channel 1 is off and channel 3 points at an entry without content.
    QCOMPARE(m_client->request("GJ,W,01,00,01,05"), reply("GJ,W", ACK, "01,00,01,05"));
    Frame gasRecords;
    QByteArray bytes = m_client->request("GJ,R,");
    QVERIFY(takeFrame(bytes, gasRecords));
    // Skips the five characters of GJ,R, and the ACK after them, leaving the comma-separated
    // records.
    const QList<QByteArray> records = gasRecords.body.mid(6).split(',');
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.at(0), m_emulator->instrument().identity().gasRecord(0));
    QVERIFY(records.at(0).contains("CH4"));
    QCOMPARE(records.at(1), QByteArray(33, '*')); // table number 0: off
    QVERIFY(records.at(2).contains("CO"));
    QCOMPARE(records.at(3), QByteArray(33, '*')); // entry 5 of channel 3 is empty
    // 0X is not a number, so the write is refused.
    QCOMPARE(m_client->request("GJ,W,01,0X,01,01"), reply("GJ,W", NAK));
}

void tst_Emulator::clockWriteIsEchoedAndSet()
{
    // A clock write is answered with the very frame that was sent, without an ACK, unlike the
    // other writes. The comparison is therefore with frame() and not reply().
    const QByteArray write = frame("HC,W,260307140509");
    QCOMPARE(m_client->request("HC,W,260307140509"), write);
    QCOMPARE(m_client->request("HC,R,"), reply("HC,R", ACK, "260307140509"));
    QCOMPARE(m_emulator->instrument().clock(), wallclock::at(QDate(2026, 3, 7), QTime(14, 5, 9)));

    // An impossible date is echoed all the same and leaves the clock.
    QCOMPARE(m_client->request("HC,W,261307140509"), frame("HC,W,261307140509"));
    QCOMPARE(m_client->request("HC,R,"), reply("HC,R", ACK, "260307140509"));
}

void tst_Emulator::dataClearPollsBusyThenComplete()
{
    // The image is filled with a pattern first, so the check for FF bytes proves that the command
    // erased it.
    m_emulator->setImage(patternImage());
    // Three busy polls mean SUB to the first three XC,C and ACK from the fourth on. The fifth poll
    // shows that completion is lasting.
    m_emulator->instrument().setBusyPolls(3);
    QCOMPARE(m_client->request("XC,W,"), reply("XC,W", ACK));
    QCOMPARE(m_emulator->instrument().image(), QByteArray(EmulatedInstrument::ImageSize, '\xFF'));
    for (int poll = 0; poll < 3; ++poll)
        QCOMPARE(m_client->request("XC,C,"), reply("XC,C", SUB));
    QCOMPARE(m_client->request("XC,C,"), reply("XC,C", ACK));
    QCOMPARE(m_client->request("XC,C,"), reply("XC,C", ACK));
}

void tst_Emulator::zeroCalibrationResult()
{
    InstrumentIdentity identity = InstrumentIdentity::sample();
    // The SZ setting supplies the result that the calibration reports once it is no longer busy.
    identity.settings[QStringLiteral("SZ")] = "0010";
    m_emulator->setIdentity(identity);
    m_emulator->instrument().setBusyPolls(1);
    QCOMPARE(m_client->request("SZ,W,1111"), reply("SZ,W", ACK));
    QCOMPARE(m_client->request("SZ,C,"), reply("SZ,C", SUB));
    QCOMPARE(m_client->request("SZ,C,"), reply("SZ,C", ACK, "0010"));
    // The single busy poll was used up by SZ, so S2 answers its first poll with a result, and that
    // result is not the one set for SZ.
    QCOMPARE(m_client->request("S2,W,1111"), reply("S2,W", ACK));
    QCOMPARE(m_client->request("S2,C,"), reply("S2,C", ACK, "0000"));
}

void tst_Emulator::powerOffSilencesUntilPowerOn()
{
    QSignalSpy poweredOff(m_emulator.get(), &InstrumentEmulator::poweredOff);
    QCOMPARE(m_client->request("RO,W,"), reply("RO,W", ACK));
    QCOMPARE(poweredOff.size(), 1);
    QVERIFY(!m_emulator->isPoweredOn());

    m_client->bytes.clear();
    m_client->send("VN,R,");
    // The command must have arrived while the instrument is still off; switching on earlier could
    // get it answered. It is recorded all the same, which makes two frames with RO,W.
    QTRY_COMPARE(m_emulator->frames().size(), 2);
    m_emulator->powerOn();
    // Answers come in order: the first one now is for the command sent after switching on.
    QCOMPARE(m_client->request("VP,R,"), reply("VP,R", ACK, "1234567"));
    QCOMPARE(m_emulator->bodies(), (QList<QByteArray>{"RO,W,", "VN,R,", "VP,R,"}));
}

void tst_Emulator::blocksServedWithChecksums_data()
{
    QTest::addColumn<int>("block");
    QTest::newRow("first") << 0;
    QTest::newRow("block 10") << 10;
    // Block numbers travel as four hexadecimal digits: 2575 is sent as 0A0F, 10 as 000A and 4095
    // as 0FFF.
    QTest::newRow("last block of the logs") << 2575;
    QTest::newRow("last block of the flash") << 4095;
}

void tst_Emulator::blocksServedWithChecksums()
{
    QFETCH(int, block);
    const QByteArray image = patternImage();
    m_emulator->setImage(image);
    const QByteArray answer = m_client->requestBlock(block);
    QCOMPARE(answer.size(), BlockReplySize);
    // The head is STX, nine characters, ACK and the four-digit block number, 15 bytes in all. The
    // 256 data bytes follow at 15 to 270, then ETX at 271, the checksum at 272 and 273, and EOT at
    // 274.
    QCOMPARE(answer.left(BlockReplyHead),
             STX + QByteArray("0001EP,R,") + ACK + QByteArray::number(block, 16).toUpper().rightJustified(4, '0'));
    QCOMPARE(answer.mid(BlockReplyHead, BlockSize), image.mid(block * BlockSize, BlockSize));
    QCOMPARE(answer.at(271), ETX);
    QCOMPARE(answer.at(274), EOT);
    // The link's test: the sum of bytes 0 to 271, two's complement of its low byte.
    unsigned sum = 0;
    for (int i = 0; i <= 271; ++i)
        sum += static_cast<unsigned char>(answer.at(i));
    // The outer remainder matters when the low byte of the sum is 0: 256 - 0 would give 100, three
    // digits, instead of 00. A low byte of 01 gives FF.
    QCOMPARE(answer.mid(272, 2), QByteArray::number((256 - sum % 256) % 256, 16).toUpper().rightJustified(2, '0'));
}

void tst_Emulator::completeImageServed()
{
    const QByteArray image = patternImage();
    m_emulator->setImage(image);
    QByteArray copy;
    for (int block = 0; block < EmulatedInstrument::ImageSize / BlockSize; ++block)
        copy += m_client->requestBlock(block).mid(BlockReplyHead, BlockSize);
    QVERIFY(copy == image);
    QVERIFY(Client::isRefusal(m_client->requestBlock(4096)));
}

void tst_Emulator::memoryPagesServed()
{
    QByteArray memory;
    // A period of 251 does not divide the 128-byte page, so neighbouring pages differ. Page 2
    // starts at byte 256, whose value is 256 % 251 = 5.
    for (int i = 0; i < EmulatedInstrument::SecondMemorySize; ++i)
        memory += static_cast<char>(i % 251);
    m_emulator->instrument().setSecondMemory(memory);
    QCOMPARE(m_client->request("EF,R,0002"), reply("EF,R", ACK, "0002," + memory.mid(256, 128).toHex().toUpper()));
    // Page 0100 is 256 in hexadecimal and is refused.
    QCOMPARE(m_client->request("EF,R,0100"), reply("EF,R", NAK));
}

void tst_Emulator::framesRecorded()
{
    m_client->request("RC,R,");
    m_client->request("XS,R,0A");
    QCOMPARE(m_emulator->frames().size(), 2);
    const Frame &second = m_emulator->frames().at(1);
    QCOMPARE(second.raw, frame("XS,R,0A"));
    QCOMPARE(second.body, QByteArray("XS,R,0A"));
    QCOMPARE(second.terminator, EOT);
    QVERIFY(second.checksumOk);
    m_emulator->clearFrames();
    QVERIFY(m_emulator->bodies().isEmpty());
}

void tst_Emulator::badChecksumFromLinkIsNotAnswered()
{
    m_client->port.Output(withBadChecksum(frame("VN,R,")));
    // If the damaged frame had been answered, that answer would come back first and fail this
    // comparison. The frame is still recorded, marked by checksumOk.
    QCOMPARE(m_client->request("VP,R,"), reply("VP,R", ACK, "1234567"));
    QCOMPARE(m_emulator->frames().size(), 2);
    QVERIFY(!m_emulator->frames().at(0).checksumOk);
}

void tst_Emulator::negativeAcknowledgeRepeatsLastReply()
{
    const QByteArray answer = m_client->request("VN,R,");
    m_client->bytes.clear();
    // The repeat request is the command body with NAK appended and ETB as terminator; the expected
    // answer is the previous reply, unchanged.
    m_client->send(QByteArray("VN,R,") + NAK, ETB);
    QCOMPARE(m_client->nextReply(), answer);
}

void tst_Emulator::scriptedReply()
{
    const QByteArray bytes = "noise" + reply("GJ,R", ACK, "part one") + reply("GJ,R", ACK, "part two");
    m_emulator->scriptReply("GJ,R,", bytes);
    m_client->bytes.clear();
    m_client->send("GJ,R,");
    // request() would return the first frame alone, so the test waits for the full length to see
    // the leading noise and both frames.
    QVERIFY(m_client->waitFor([&] { return m_client->bytes.size() >= bytes.size(); }));
    QCOMPARE(m_client->bytes, bytes);
    QVERIFY(m_client->request("GJ,R,").contains("CH4")); // used once
}

void tst_Emulator::faultSilenceDropsBlock()
{
    m_emulator->setImage(patternImage());
    m_emulator->injectFault(InstrumentEmulator::Fault::Silence, "EP,R,000A");
    m_client->bytes.clear();
    m_client->send("EP,R,000A");
    // Answers come in order: only block 11 comes back.
    QCOMPARE(m_client->requestBlock(11), blockReply(11, patternImage().mid(11 * BlockSize, BlockSize)));
    QCOMPARE(m_client->requestBlock(10).size(), BlockReplySize); // the fault was for one request
}

void tst_Emulator::faultBadChecksum()
{
    // Faults are matched by the start of a body and wait until a matching command comes: VP,R,
    // passes untouched, and each of the two armed faults then spoils one reply.
    m_emulator->injectFault(InstrumentEmulator::Fault::BadChecksum, "VN,R");
    m_emulator->injectFault(InstrumentEmulator::Fault::BadChecksum, "EP,R,");
    QCOMPARE(m_client->request("VP,R,"), reply("VP,R", ACK, "1234567"));
    QCOMPARE(m_client->request("VN,R,"), withBadChecksum(reply("VN,R", ACK, "1.00")));
    QCOMPARE(m_client->request("VN,R,"), reply("VN,R", ACK, "1.00"));

    const QByteArray badBlock = m_client->requestBlock(3);
    QCOMPARE(badBlock.size(), BlockReplySize);
    QCOMPARE(badBlock, withBadChecksum(blockReply(3, QByteArray(BlockSize, '\xFF'))));
}

void tst_Emulator::faultTruncate()
{
    m_emulator->injectFault(InstrumentEmulator::Fault::Truncate, "EP,R,0001");
    m_client->bytes.clear();
    m_client->send("EP,R,0001");
    m_client->send("EP,R,0002");
    const QByteArray first = blockReply(1, QByteArray(BlockSize, '\xFF'));
    // Half of 275 is 137 in whole numbers, so 137 bytes of block 1 are followed directly by the
    // complete block 2, 412 bytes in all. The data are FF because no image was set.
    const QByteArray expected = first.left(first.size() / 2) + blockReply(2, QByteArray(BlockSize, '\xFF'));
    QVERIFY(m_client->waitFor([&] { return m_client->bytes.size() >= expected.size(); }));
    QCOMPARE(m_client->bytes, expected);
}

void tst_Emulator::faultCutLine()
{
    m_emulator->injectFault(InstrumentEmulator::Fault::CutLine, "EP,R,0005");
    // A block that does not match the fault is served first, so the later loss of the line is due
    // to the matching command.
    QCOMPARE(m_client->requestBlock(4).size(), BlockReplySize);
    m_client->send("EP,R,0005");
    // The client learns of the cut through a DSR event. The state checks come after it because
    // they hold only once the port has noticed the loss.
    QTRY_VERIFY(m_client->events.contains(SerialPort::EvDSR));
    QVERIFY(!m_emulator->isOpen());
    QCOMPARE(m_client->port.ModemStatus(), 0);
    QVERIFY(!m_client->port.PortOpen());
}

void tst_Emulator::faultsForEveryFrameUntilCleared()
{
    // The empty prefix matches every command and -1 keeps the fault active until clearFaults().
    m_emulator->injectFault(InstrumentEmulator::Fault::Silence, {}, -1);
    m_client->send("RC,R,");
    m_client->send("VN,R,");
    // Both frames must have arrived before the fault is lifted, or a late one would be answered
    // and come before the VP reply.
    QTRY_COMPARE(m_emulator->frames().size(), 2);
    m_emulator->clearFaults();
    QCOMPARE(m_client->request("VP,R,"), reply("VP,R", ACK, "1234567"));
}

void tst_Emulator::slowReplies()
{
    m_emulator->setReplyDelay(300);
    m_client->bytes.clear();
    m_client->send("VN,R,");
    // A frame is recorded on arrival, before its delayed answer, which leaves a moment to check
    // that output is pending and nothing has been received.
    QTRY_COMPARE(m_emulator->frames().size(), 1);
    QVERIFY(m_emulator->hasPendingOutput()); // the answer waits for its delay
    QVERIFY(m_client->bytes.isEmpty());
    QCOMPARE(m_client->nextReply(), reply("VN,R", ACK, "1.00"));
    QVERIFY(!m_emulator->hasPendingOutput());
}

void tst_Emulator::pacingAtLineRate()
{
    // 2,750 bytes take about a quarter of a second at 115200 baud with 11 bits a byte: they come
    // in many pieces, whole and in order.
    m_emulator->setPacing(true);
    QByteArray bytes;
    // Each block is filled with its own number, so pieces out of order would show in the
    // comparison.
    for (int block = 0; block < 10; ++block)
        bytes += blockReply(block, QByteArray(BlockSize, static_cast<char>(block)));
    m_client->bytes.clear();
    m_emulator->sendRaw(bytes);
    // Checked before the event loop runs again, while the paced bytes are still queued.
    QVERIFY(m_emulator->hasPendingOutput());
    QVERIFY(m_client->waitFor([&] { return m_client->bytes.size() >= bytes.size(); }));
    QCOMPARE(m_client->bytes, bytes);
    // The client is new and nothing was sent before, so the count covers this transfer alone; a
    // single burst would give too few events.
    QVERIFY(m_client->receiveEvents > 5);
}

QTEST_GUILESS_MAIN(tst_Emulator)
#include "tst_emulator.moc"
