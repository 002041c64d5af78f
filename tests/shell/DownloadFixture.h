#pragma once

// The real main window against the instrument emulator on a pseudo-terminal, in a fresh start
// folder: the settings file holds short link time-outs and the lines a test adds, the emulator
// serves a dump image (by default one with every log kind), and the port finder reports the
// emulator's device as the one USB adapter. What the on-screen log showed is recorded line by
// line, also across the clearing of the box.

#include "StartFolderFixture.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "link/modAddLib.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/frmUpload.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/StatusColours.h"
#include "shell/frmMain.h"
#include "support/EveryLogImage.h"
#include "support/InstrumentEmulator.h"
#include "support/InstrumentIdentity.h"

#include <QFile>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <memory>

struct StatusLine
{
    QString text;
    QColor colour;
    bool operator==(const StatusLine &) const = default;
};

inline char *toString(const StatusLine &line)
{
    return QTest::toString(line.colour.name() + QLatin1Char(' ') + line.text);
}

// Each non-empty line of the on-screen log as it was written, kept when the box is emptied.
class StatusRecorder : public QObject
{
public:
    explicit StatusRecorder(QTextEdit *box) : m_box(box)
    {
        connect(box->document(), &QTextDocument::contentsChanged, this, &StatusRecorder::update);
    }

    const QList<StatusLine> &history() const { return m_history; }

    // The lines in the box now.
    static QList<StatusLine> shown(const QTextEdit *box)
    {
        QList<StatusLine> lines;
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text().isEmpty())
                continue;
            lines << StatusLine{block.text(), block.begin().fragment().charFormat().foreground().color()};
        }
        return lines;
    }

private:
    void update()
    {
        const QList<StatusLine> now = shown(m_box);
        const QList<StatusLine> page = m_history.mid(m_pageStart);
        if (now.size() < page.size() || now.mid(0, page.size()) != page)
            m_pageStart = int(m_history.size());
        m_history = m_history.mid(0, m_pageStart) + now;
    }

    QTextEdit *m_box;
    QList<StatusLine> m_history;
    int m_pageStart = 0;
};

class DownloadFixture
{
public:
    // `settings`: lines of the settings file after the link's time-out and retry lines.
    explicit DownloadFixture(const QStringList &settings = {}, const QByteArray &image = everylogimage::build().bytes())
    {
        modMain::setTextLanguage(modMain::TextLanguage::English);
        Globals::StartFolder = start.path();
        Globals::CompletelyRead = false;
        Globals::LastReceivedAt = 0;
        qputenv("KVDORIN_SERIAL_PORT", emulator.slavePath().toLocal8Bit());
        modAddLib::setPortFinder({});
        emulator.setImage(image);
        setInstrumentClockBehind(0);
        QFile file(start.filePath(QStringLiteral("KVDorin.ini")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("DownloadFixture: no settings file");
        for (const QString &line : QStringList{QStringLiteral("Timeout\t1"), QStringLiteral("Retry\t1")} + settings)
            file.write(line.toUtf8() + "\r\n");
    }
    ~DownloadFixture()
    {
        window.reset();
        modAddLib::setPortFinder([](const QString &) { return QStringList(); });
    }
    DownloadFixture(const DownloadFixture &) = delete;
    DownloadFixture &operator=(const DownloadFixture &) = delete;

    // The emulated instrument's clock runs this many seconds behind the PC's (negative: ahead).
    void setInstrumentClockBehind(qint64 seconds)
    {
        emulator.setIdentity(InstrumentIdentity::sampleRunningNow(seconds));
    }

    // An instrument other than the one the emulator plays at first: the same but for its serial
    // number, KVD7654321 (the first one's is KVD1234567).
    static InstrumentIdentity otherInstrument()
    {
        InstrumentIdentity other = InstrumentIdentity::sampleRunningNow();
        other.serialNo = QByteArray("KVD7654321").leftJustified(20, ' ');
        return other;
    }

    // What happens on the link while the user reads a command's question.
    enum class Meanwhile {
        Nothing,
        LineLost,               // the line is cut and stays so
        LineLostAndBack,        // the same instrument plugged in again
        LineLostOtherBack,      // another instrument plugged in
        OtherInstrumentAnswers, // another instrument on the line, swapped faster than a silence shows
        SerialNoNotGiven,       // the instrument stops answering "IN,R,"
    };
    // Makes it happen; an instrument plugged in after the line was lost is `replugged`.
    void letHappen(Meanwhile meanwhile, InstrumentEmulator &replugged)
    {
        switch (meanwhile) {
        case Meanwhile::Nothing: return;
        case Meanwhile::OtherInstrumentAnswers: emulator.setIdentity(otherInstrument()); return;
        case Meanwhile::SerialNoNotGiven: emulator.injectFault(InstrumentEmulator::Fault::Silence, "IN,R", -1); return;
        case Meanwhile::LineLost:
        case Meanwhile::LineLostAndBack:
        case Meanwhile::LineLostOtherBack: break;
        }
        emulator.cutLine();
        QTRY_COMPARE_WITH_TIMEOUT(shownLines().constLast(), line(5492, statuscolour::Blue), 5000);
        if (meanwhile == Meanwhile::LineLost)
            return;
        replugged.setIdentity(meanwhile == Meanwhile::LineLostAndBack ? InstrumentIdentity::sampleRunningNow()
                                                                      : otherInstrument());
        qputenv("KVDORIN_SERIAL_PORT", replugged.slavePath().toLocal8Bit());
        QTRY_VERIFY_WITH_TIMEOUT(window->uclKV5750->Connected(), 5000);
    }

    // Loads and shows the window; false when the start failed.
    bool open()
    {
        window = std::make_unique<frmMain>();
        if (!window->Load())
            return false;
        recorder = std::make_unique<StatusRecorder>(window->pages.download->rtbLog);
        window->show();
        return true;
    }
    // Waits for the connection the supervision timer asks for, and the commands it enables.
    bool connected()
    {
        return QTest::qWaitFor([this] { return window->uclKV5750->Connected() && command(0)->isEnabled(); }, 5000);
    }
    bool openConnected() { return open() && connected(); }
    // Lets the link supervision's timer tick `ticks` times: the automatic download looks for a free
    // gate at its pace, and what the sequence queued has had as many turns to run.
    void waitForSupervisionTicks(int ticks)
    {
        const qint32 before = window->supervision().tickCount();
        QTRY_VERIFY_WITH_TIMEOUT(window->supervision().tickCount() - before >= ticks, 10000);
    }

    QPushButton *command(int index) const { return window->pages.download->cmdDown[std::size_t(index)]; }
    QList<StatusLine> shownLines() const { return StatusRecorder::shown(window->pages.download->rtbLog); }
    const QList<StatusLine> &allLines() const { return recorder->history(); }

    // The communication log, each line without its time.
    QStringList logLines() const
    {
        QFile file(start.filePath(QStringLiteral("SerialLog.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &text : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << text.mid(9);
        return lines;
    }
    // How many lines of the communication log begin as text `id` with its arguments left out.
    int logCount(int id) const
    {
        const QString head = modMain::LoadText(id, {QStringLiteral("\x01")}).section(QLatin1Char('\x01'), 0, 0);
        return int(logLines()
                       .filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(head.trimmed())))
                       .size());
    }
    // The one message shown for a download that another program's hold stopped: what was not done
    // (texts `undoneIds`, a line each) over text 306, as an error under the failed download's title,
    // and the same words in red in the status box.
    void expectHeldMessage(const QList<int> &undoneIds) const
    {
        QStringList undone;
        for (const int id : undoneIds)
            undone << modMain::LoadText(id);
        const QString held = modMain::LoadText(306, {QDir::toNativeSeparators(Globals::DatabasePath)});
        expectToldInRed(undone.join(QLatin1Char('\n')) + QLatin1Char('\n') + held);
    }
    // The one message a refused or failed store showed, `text` as an error under "Data Base Error",
    // and its words in red in the status box, line after line, also once the message is closed.
    void expectToldInRed(const QString &text) const
    {
        QCOMPARE(script.messages().size(), 1);
        const dialogs::Request told = script.messages().constFirst();
        QCOMPARE(told.text, text);
        QCOMPARE(told.title, modMain::LoadText(5370));
        QCOMPARE(told.icon, dialogs::Icon::Critical);
        QList<StatusLine> lines;
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
            lines << StatusLine{line, statuscolour::Red};
        const QList<StatusLine> &shown = allLines();
        bool found = false;
        for (qsizetype k = 0; !found && k + lines.size() <= shown.size(); ++k)
            found = shown.mid(k, lines.size()) == lines;
        QVERIFY2(found, qPrintable(text));
    }
    bool sent(const QByteArray &body) const { return emulator.bodies().contains(body); }
    // Runs `action` each time the instrument receives a frame with this body.
    template <typename Action>
    void whenSent(const QByteArray &body, Action action)
    {
        QObject::connect(&emulator, &InstrumentEmulator::frameReceived, &emulator,
                         [body, action](const QByteArray &received) {
                             if (received == body)
                                 action();
                         });
    }
    // The user cancels in the progress window, when one is shown, as the instrument receives `body`.
    void cancelWhenSent(const QByteArray &body)
    {
        whenSent(body, [this] {
            if (frmUpload *progress = window->Progress->window())
                progress->cmdUpload()->click();
        });
    }

    static qint64 rows(const QString &table)
    {
        dao::Database db(Globals::DatabasePath);
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    static StatusLine line(int id, const QColor &colour, const QVariantList &args = {})
    {
        return {modMain::LoadText(id, args).trimmed(), colour};
    }

    StartFolderFixture start;
    InstrumentEmulator emulator;
    dialogs::Script script;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<StatusRecorder> recorder;
};
