#pragma once

#include "shell/InstrumentReadNotice.h"
#include "shell/StoredLogsNotice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CommandGate;
class DownloadPage;
class LogImport;
class ProgressWindow;
class QElapsedTimer;
class QWidget;
class clsInstrument;
class uclKvif;

// The commands of the main window's download page and the instrument read they act on: Complete
// Download, Instrument Information, Download Logger Data, Clear Logger Data and Power Off (after
// which the window resets the program), the import of the image on disk, the record-file suffix,
// and the locking of the page's commands while a command runs. It keeps what was read of the
// connected instrument (its settings as the Option page edits them, what the instrument holds, the
// serial number that writes go to, whether a read must come before the next write) and the path of
// the dump image.
//
// The main window owns it and hands it out (frmMain::downloadPage): the automatic download, the
// Instruments and Option pages and the link supervision reach the instrument read and the steps they
// share with the page through it. It speaks to the window only through the Window it is given, and
// sends the window's notices: that the stored logs changed, after a download or import that stored
// logs, and that the instrument read changed (InstrumentReadNotice), which the Instruments and
// Option pages show.
//
// When it runs: inside a command of the window, on the user-interface thread. The steps that wait
// for the instrument let the window's events through, so that the link supervision and the
// progress window's Cancel run meanwhile. How it meets the gate: the page's controls run their
// commands through the window's command gate (Window::runCommand), after which each choice control
// shows what its page shows; cmdDown_Click and cmdInportDat_Click also hold the gate themselves
// while they run, so that a command given to them straight holds it too. Its other functions run
// inside a command of the window (the automatic download, the Option page's writes and page
// buttons) or inside the link supervision's events.
class DownloadPageCommands : public QObject
{
public:
    // What the page needs of the main window.
    class Window
    {
    public:
        virtual ~Window() = default;
        // Runs a command of the page's controls through the command gate; after it, refused or not,
        // each choice control shows what its page shows.
        virtual void runCommand(const std::function<void()> &command) = 0;
        // A question with Yes and No, from the numbered texts; true for Yes.
        virtual bool askYesNo(int questionId, int titleId) = 0;
        // A refused or failed command told: the failure text in red with the reason under it, and a
        // message titled `titleId` with both; with `goOn` the message does not wait for the user.
        virtual void tellCommandFailure(int failureId, int titleId, const QString &reason, bool goOn) = 0;
        // A critical message under the numbered title; with `goOn` shown without waiting for its OK.
        virtual void tellCritical(const QString &text, int titleId, bool goOn) = 0;
        // Text 5462 "Communication Canceled." in red and its communication-log line, once per
        // command however many of its steps see the cancel.
        virtual void showCancelled() = 0;
        // The whole window taking the user's input, or not (while the instrument is switched off).
        virtual void setWindowEnabled(bool enabled) = 0;
        // The program back in its start-up state after the instrument was switched off
        // (frmMain::ResetAfterPowerOff), the instrument read forgotten with it.
        virtual void resetAfterPowerOff() = 0;
    };

    // Besides its page and its Window, it works on the Option page's button (locked with the
    // page's commands), the window's progress window, the link and the command gate, and sends the
    // window's two notices.
    DownloadPageCommands(DownloadPage &page, QWidget &optionPageButton, ProgressWindow &progress, uclKvif &link,
                         CommandGate &gate, StoredLogsNotice &storedLogs, InstrumentReadNotice &instrumentRead,
                         std::unique_ptr<Window> window);
    ~DownloadPageCommands() override;

    // ---------------------------------------------------------------- the page's commands
    // (DownloadPageCommands.cpp)
    // A download command: 0 complete download, 1 instrument information, 2 log data, 3 clear the
    // instrument's logger memory, 4 power-off.
    void cmdDown_Click(int index);
    // Imports the dump image as it lies on disk (debug mode).
    void cmdInportDat_Click();
    // The record-file suffix as typed, kept for the settings file.
    void txtSuffix_Validate();
    // Locks the page's commands (and the Option page's button, and the Automatic Mode boxes) for the
    // time of a command, keeping each command's state in its Tag, and gives them back.
    void DisableDownloadButtons();
    void RestoreDownloadButtons();
    // Enables or disables a download command; while a command has them locked, its Tag.
    void setCommandEnabled(QWidget *button, bool enabled);
    // Download commands 0, 1 and 4, which a connection makes usable.
    void enableConnectedCommands();
    // Automatic Load usable, Automatic Remove Data and Automatic Termination while it is ticked.
    void enableAutoModeBoxes();
    // Whether data that may not be written now (dataaccess::StoreRefusal: looked at only, held by
    // another program, damaged) refuses a command that stores logs before it does anything. The
    // refusal is told as a failed command is: in red in the status box, what was not done
    // (`undoneText`) with why under it, and the same words in a message over the window.
    bool refuseLogStore(int undoneText);
    // How a clear of the instrument's logged data ended.
    enum class ClearEnd {
        Cleared,     // the instrument confirmed it
        Cancelled,   // by the user, before the instrument accepted it: nothing was removed
        Unconfirmed, // the instrument accepted it, but did not confirm its end
        Unanswered,  // sent, and nothing came back: the instrument removes its data as it receives it
        Failed,      // the instrument did not accept it
    };
    // Clears the instrument's logged data with the progress window's cancel button at hand until
    // the instrument accepts the clear: from then on a cancel could not stop it, and none is offered.
    ClearEnd clearLogger();
    // Its line on the status box; for a clear the instrument began, or may have begun, without
    // confirming its end, the failure with why, also as a message (with `goOn` one that does not
    // wait for the user).
    void tellClearEnd(ClearEnd end, bool goOn = false);

    // ---------------------------------------------------------------- the instrument read
    // (DownloadPageInstrument.cpp)
    // Why the latest results of a read are not in the database, as the user is told: the refusal
    // of data that may not be written now (dataaccess::StoreRefusal), or the store's failure
    // (dataaccess::FailureReason).
    struct ListsNotStored
    {
        QString reason;
    };
    struct InformationRead
    {
        bool read = false;                            // the instrument's settings were read
        std::optional<ListsNotStored> listsNotStored; // and its latest results could not be stored
        // What follows a read (the logs' download) goes on: read, and its latest results stored.
        bool complete() const { return read && !listsNotStored; }
    };
    // Reads the connected instrument's settings and latest results and stores the latter; its lines
    // in the status box. Latest results not stored are told by the command (tellListsNotStored).
    InformationRead DownloadInstrumentInfo();
    // A read whose latest results were not stored, told in red in the status box and in a message,
    // in the same words: what was not stored, with `logsUndone` also that the logs were not
    // downloaded, then why. With `goOn` the message does not wait for the user (the automatic
    // sequence runs on).
    void tellListsNotStored(const ListsNotStored &why, bool logsUndone, bool goOn = false);
    // The settings of the connected instrument and what it holds, made when a page first needs them.
    void EnsureInstrument();
    // The settings of the connected instrument as the Option page edits them and Update writes
    // them; null until EnsureInstrument made them.
    clsInstrument *connectedInstrument() const { return ConnectedInstrument.get(); }
    // What the connected instrument holds: its information as last read, or as the last upload
    // left it; never an edit not yet sent. The Instruments page and the download page's identity
    // boxes show it. Made with the settings edited.
    clsInstrument *heldInstrument() const { return m_heldInstrument.get(); }
    // The instrument took every edit of its settings: it holds them, and the pages show so (the
    // identity boxes, and the notice the Instruments page listens to).
    void holdEditedSettings();
    // Whether the pages show `instrument`'s settings: they were read and the link is not idle.
    bool settingsShown(const clsInstrument *instrument) const;
    // The identity boxes of the download page, from what the instrument holds.
    void ShowInstrumentIdentity();
    // After a read of the connected instrument: its locked gases on again (edits for the next
    // Update), then the identity boxes filled and the read told (InstrumentReadNotice::Change::Read),
    // on which the Instruments and Option pages are filled.
    void RefreshInstrumentPages();
    // Whether nothing may be written to or cleared from the instrument before its information is
    // read again: none read since the start, since the link was lost or came, since the power-off or
    // since another instrument answered.
    bool writesNeedRead() const { return m_writesNeedRead; }
    // The instrument on the link took a new serial number: writes go to it from now on.
    void setReadSerialNo(const QString &serialNo) { m_readSerialNo = serialNo; }
    // The check that every command acting on the instrument runs just before it sends anything:
    // those changing what the instrument holds (Update, Date/Time Set, the data clear of the
    // download page and of the automatic sequence) and the log-data downloads (Download Logger
    // Data, Complete Download, the automatic sequence's). They act only on the instrument read: no
    // link loss since its information was read, and it gives the serial number read. Empty when
    // both hold. Otherwise why not, saying what was not done; the read no longer counts (forgetRead).
    enum class RefusedStep {
        WholeCommand,       // nothing of the command was done
        ClearAfterDownload, // the automatic sequence's clear: its logs were downloaded, the instrument not cleared
    };
    QString instrumentRefusal(RefusedStep refused = RefusedStep::WholeCommand);
    // Whichever instrument is on the link is a new one until it is read: the pages show no
    // instrument, nothing is written to it, and its logs are neither downloaded alone nor cleared.
    void forgetRead();
    // The instrument is gone (link lost, switched off): its edited settings are dropped, so that
    // they are never sent to whichever instrument comes next.
    void forgetInstrumentEdits();

    // ---------------------------------------------------------------- the logs
    // (DownloadPageLogData.cpp)
    struct LogDataResult
    {
        bool transferred = false;       // the flash image was transferred from the instrument read
        bool everyRecordStored = false; // and every log of it was read and stored
        bool stored = false;            // logs were stored, or may have been (a store cut short)
        bool refused = false;           // another instrument was on the link: nothing was stored
    };
    // Transfers the flash image of the instrument read into the dump image and imports its logs
    // under the identity of that read. A refusal (instrumentRefusal, before the transfer or after
    // it) is told as a write's is; with `goOn` its message does not wait for the user. The caller,
    // whose command it is, tells that the stored logs changed.
    LogDataResult DownloadLogData(bool goOn = false);
    // The dump image KVDorin.DAT in the start folder, set at the window's load.
    const QString &dumpPath() const { return DumpPath; }
    void setDumpPath(const QString &path) { DumpPath = path; }

private:
    // The page's commands, each through the command gate.
    void connectPage();
    void completeDownload();
    void informationDownload();
    void logDataDownload();
    void clearLoggerCommand();
    void powerOffCommand();
    // Locks the download page and asks before a command; on No the page is given back.
    bool confirmCommand(int questionId, int titleId);
    // Every command usable after a complete or information download that went through.
    void enableAfterSuccess();
    void DownloadCancelled();
    // A clock of the instrument more than a day off the PC's, told in red.
    void checkInstrumentClock();

    // The latest calibration and bump-test results of the read into their lists; why they are not
    // there when the database refused them (held by another program, damaged) or the store failed
    // (an unreadable value, a full disk), none when they were stored. Data open for looking only
    // keeps its lists, as one status line says, and the read still counts.
    std::optional<ListsNotStored> storeLatestResults(clsInstrument &instrument);
    // The failure line and the log lines of a failed instrument-information download.
    void informationDownloadFailed(const clsInstrument &instrument, const QElapsedTimer &clock);
    // The settings held are not known to be those of the instrument on the link: the download,
    // Instruments and Option pages show no instrument until the next information read (the
    // identity boxes, and the notice the others listen to).
    void showNoInstrument();
    // What answers on the link, against the instrument whose information was read.
    struct InstrumentOnLink
    {
        enum Found { TheOneRead, LinkLost, Another, NoSerialNo } found = NoSerialNo;
        QString serialNo; // the serial number it gave
    };
    // Asks the instrument on the link for its serial number ("IN,R,", which changes nothing) and
    // compares it with `readSerialNo`; after a link loss since the read nothing is asked.
    InstrumentOnLink checkInstrumentOnLink(const QString &readSerialNo);

    // The import of the dump image into the database: its lines go to the status box and to the
    // link's communication log, its records get `instrument` (the identity the instrument gave when
    // it was read), and the progress window stands over it while it stores.
    LogImport logImport(clsInstrument &instrument);
    // The flash image of the instrument read into the dump image, with the progress window and its
    // lines, once more after a block that timed out; after a transfer that ended or was cancelled,
    // what answers on the link against `readSerialNo`. An image that cannot be written is left for
    // the caller to tell.
    struct ImageTransfer
    {
        bool transferred = false;
        InstrumentOnLink after;
        QString unwritten; // why the image could not be written (a full disk, a file-size limit)
    };
    ImageTransfer transferImage(const QString &readSerialNo);
    // The image transferred comes from another instrument than the one read, or from one that
    // could not be confirmed: none of its logs is stored, the image is kept beside itself under a
    // stamped name, the user is told with both serial numbers, and the read no longer counts.
    void keepImageUnstored(const InstrumentOnLink &after, const QString &readSerialNo, bool goOn);

    DownloadPage &m_page;
    QWidget &m_optionPageButton;
    ProgressWindow &m_progress;
    uclKvif &m_link;
    CommandGate &m_gate;
    StoredLogsNotice &m_storedLogs;
    InstrumentReadNotice &m_instrumentRead;
    std::unique_ptr<Window> m_window;
    // The page's commands are locked by a running command, their states kept in their Tags.
    bool m_commandsLocked = false;

    std::unique_ptr<clsInstrument> ConnectedInstrument;
    std::unique_ptr<clsInstrument> m_heldInstrument;
    bool m_writesNeedRead = true;
    QString m_readSerialNo; // the serial number the instrument last gave: writes go only to it
    QString DumpPath;
};
