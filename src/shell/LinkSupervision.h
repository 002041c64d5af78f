#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class QColor;
class QLabel;
class QWidget;
class clsInstrument;
class uclKvif;

// The main window's supervision of the instrument link: the port of the USB serial adapter, the
// supervision timer tmrInter (100 ms: the port reopened, the silence watched, the connection asked
// for, the Option page's clocks), the handlers of the link's events, and the arming of the automatic
// download when an instrument connects. The main window owns it; it speaks to the window only
// through the Window it is given.
//
// When it runs: whenever the link speaks (its events) or the timer ticks, on the user-interface
// thread; also inside a command's waits, which let the window's events through. It is never a
// command itself and never holds the command gate (shell/CommandGate.h).
//
// How it meets the gate: while a command holds it, the supervision starts nothing. It keeps the link
// going (the port reopened, the connection asked for, the lamps and lines) but opens no box of its
// own inside the command's wait: the several-adapters message waits for its next try once the gate
// is free. A connection with AutoLoad on arms the automatic download once; it waits for the gate to
// be free (and for any question box to be answered), then runs as a command, which takes the gate
// for itself. A link loss before then disarms it. An infrared socket error is told at once: it is
// the link in use that broke.
class LinkSupervision : public QObject
{
    Q_OBJECT

public:
    // The Serial Port and Connect lamps of the download page.
    enum class Lamps {
        LinkUp,    // both green
        LinkLost,  // Serial Port green, Connect grey, the calibration lamps hidden again
        PortError, // Serial Port red, Connect grey
    };

    // What the supervision needs of the main window.
    class Window
    {
    public:
        virtual ~Window() = default;
        // One coloured line at the end of the status box.
        virtual void AddStatusLine(const QString &text, const QColor &colour) = 0;
        virtual void showLamps(Lamps lamps) = 0;
        // Whether a command holds the command gate or an operation runs: nothing starts then.
        virtual bool commandRunning() const = 0;
        // Whether the window is up; an automatic download armed for a window that went never starts.
        virtual bool windowShown() const = 0;
        // The automatic download sequence, which runs as a command.
        virtual void runAutoDownload() = 0;
        // Download commands 0, 1 and 4, which a connection makes usable.
        virtual void enableConnectedCommands() = 0;
        // Every download command off: there is no instrument to talk to.
        virtual void disableDownloadCommands() = 0;
        // Whether the Automatic Mode boxes act on clicks: from each connection to the next link loss.
        virtual void setAutoModeReady(bool ready) = 0;
        // The instrument read is forgotten, and its edits with it: whichever instrument is on the
        // link now is shown, written to or cleared only once its information is read (the pages
        // showing no instrument meanwhile, and the Option page's commands off).
        virtual void forgetInstrument() = 0;
        // The progress window's label (the flash transfer's progress).
        virtual void showProgressLabel(const QString &text) = 0;
        // The connected instrument whose settings the pages show; null while they show none.
        virtual const clsInstrument *shownInstrument() const = 0;
        // The window the supervision's messages stand over.
        virtual QWidget *messageOwner() = 0;
    };

    // The Option page's clocks: the PC's (lblOption(5)), whose Tag keeps the second it shows, and
    // the connected instrument's (lblOption(6)).
    struct Clocks
    {
        QLabel *pc = nullptr;
        QLabel *instrument = nullptr;
    };

    // How often an armed automatic download looks again whether the gate is free and no question
    // box is open.
    static constexpr int QuestionPollMs = 100;

    LinkSupervision(uclKvif &link, std::unique_ptr<Window> window, Clocks clocks);
    ~LinkSupervision() override;

    // The supervision timer on, every 100 ms; and off, when the window closes.
    void start();
    void stop();

    // Opens the port of the USB serial adapter on the link: 0 when there is no adapter (or several),
    // else -1 (a port that does not open is told on the status box). Several adapters are told in a
    // message once for each set of adapters, never while a command runs.
    qint16 OpenUsbPort();

    // A tick of tmrInter: every 2 s the closed port reopened; while the port is open, after more
    // than 3 s without received data, break detection on and every second a re-scan of the adapters
    // (the adapter gone or moved: the link is lost), and every second a connection asked for while
    // there is none; the clocks on every tick.
    void tmrInter_Timer();
    // The supervision timer, to look at: whether it runs and how often it ticks.
    const QTimer &timer() const { return tmrInter; }
    // The ticks so far, 0 to 1,999,999,999: the count after `ticks` is one more, and 0 after the
    // last.
    qint32 tickCount() const { return TickCount; }
    static qint32 nextTickCount(qint32 ticks);
    // The clocks: the PC's, and the instrument's (the PC's less the offset read) once its settings
    // are shown; they change once a second.
    void showClocks();

    // The link's events.
    void uclKV5750_OnConnect();
    void uclKV5750_ConnectRetry(qint16 count);
    // Also the link's InterMessage: the messages of the settings read and of the latest-history
    // reads are shown alike.
    void uclKV5750_InstMessage(const QString &text);
    void uclKV5750_DumpMessage(const QString &text);
    void uclKV5750_OnDisconnect();
    void uclKV5750_IrDAError(qint16 number);

private:
    // CommPortNo from the port finder: the one adapter's port, or 0 with none or several.
    void findAdapterPort();
    // Runs the automatic download armed by a connection once no command holds the gate and no
    // question box is open; disarmed when the link went or the window closed meanwhile.
    void startAutoDownload();

    QTimer tmrInter;      // 100 ms link supervision
    qint32 TickCount = 0; // supervision timer ticks, 0 to 1,999,999,999
    uclKvif &m_link;
    std::unique_ptr<Window> m_window;
    Clocks m_clocks;
    bool m_linkUp = false;          // connected since the last link loss
    QStringList m_reportedAdapters; // the several adapters last told of; empty while there are fewer
    // An instrument connected with AutoLoad on and its automatic download has not started yet: it
    // starts once no command holds the gate, unless the link is lost first.
    bool m_autoDownloadDue = false;
};
