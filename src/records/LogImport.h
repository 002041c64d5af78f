#pragma once

#include "platform/dao.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <optional>

class DumpImage;
class LogRecordBase;
class ImportProgress;
class clsInstrument;

// The import of the logs of a dump image into the database: one import per log kind, in the
// order interval trends, snapshots, alarm trends, alarm events, trouble events, calibration and
// bump-test history, power events, setting events. Each import has the kind's log collection read
// the image when it holds the whole flash, between the dump listing's start and finish lines of
// the communication log, gives every record the instrument and stores it, and reports its start,
// progress and result on the on-screen log and the communication log, through the writers the
// caller hands it.
//
// ImportAll stores the kinds on one connection to the database, opened by the first kind that
// stores a record and closed at its end or when a kind fails, so that the statements are prepared
// once for the whole download. A kind is stored in one transaction, committed at the kind's end, each
// record's store a savepoint of it: a record that cannot be stored (its Error set, or its store
// throwing) is undone alone, reported with its reason and passed over; a commit that fails loses
// every record of the kind. A failed kind shows its failure line in place of its completion line,
// followed by the reason, and for the trend and history kinds the communication log is moved into
// "ErrorLogs". A kind whose collection read its regions only in part fails too (its records are
// still stored): some of its logs are missing. A kind that loses its transaction tells the
// failure the engine rolled it back for, not the rollback.
//
// While records are stored, the progress window (when one is given) stands over every other
// window with its cancel button, and the window's events go through between records, once a frame
// (shortsteps::kFrames, as they do while the image is walked), and while the database is held by
// another program, so that the window keeps painting and the user can cancel. A database held by
// another program ends the kind at the first statement that waited for it in vain
// (dao::kBusyTimeoutMs), nothing of the kind kept, and the import goes on with the next kind. A
// cancel ends the kind the same way and imports no further kind.
//
// A record that holds data the database has no place for (a snapshot of an unknown mode, a
// bar-hole log without a reading) is named on both logs; once every kind is imported, the dump
// image that holds it is kept beside itself under the name with a time stamp appended, so that
// clearing the instrument loses nothing.
class LogImport
{
public:
    using StatusLine = std::function<void(const QString &text, const QColor &colour)>;
    using CommLogLine = std::function<void(const QString &text)>;

    struct Outcome
    {
        bool imageRead = false; // the whole image was handed to the collection, which read it through
        qint32 records = 0;     // records the collection read
        qint32 failed = 0;      // records that could not be stored
        qint32 dropped = 0;     // records left out although they hold data (see DroppedText)
        QString reason;         // why the kind failed, as the on-screen log shows it

        // The image was read through and every record stored.
        bool complete() const { return imageRead && failed == 0; }
    };

    // `modelName` names the instrument model of every collection read; `instrument` is handed to
    // every record before it is stored; `statusLine` writes one line of the on-screen log and
    // `commLogLine` one of the communication log; `progress`, when given, is shown while records
    // are stored (without it the message loop does not run during a store and nothing can cancel
    // it).
    LogImport(const QString &dumpPath, const QString &modelName, clsInstrument &instrument, StatusLine statusLine,
              CommLogLine commLogLine, ImportProgress *progress = nullptr);

    // The eight imports; each answers true once its reading step has run.
    bool ImportIntervalTrends();
    bool ImportSnapShots();
    bool ImportAlarmTrends();
    bool ImportAlarmEvents();
    bool ImportTroubleEvents();
    bool ImportHistories();
    bool ImportPowerEvents();
    bool ImportSettingEvents();

    // Runs the eight in order, unless the user cancels, then keeps the image of records left out
    // (keepImage). True when every import read the image and stored every record, and a copy
    // needed was kept. A file that holds no whole image (missing, unreadable, or shorter than the
    // flash) is told once on both logs, with its path and why (its size against the flash's), and
    // no kind is imported.
    bool ImportAll();

    // The path of the stamped copy of the dump image kept by ImportAll; empty when none was needed
    // or it could not be written.
    const QString &KeptImage() const { return m_keptImage; }

    // Set by the imports of the kinds the log tree shows (interval trends, snapshots, alarm
    // trends, alarm and trouble events).
    bool TreeDirty() const { return m_treeDirty; }
    // The imports so far: true when each read the image and stored every record.
    bool EveryRecordStored() const { return m_everyRecordStored; }
    // The last import's outcome.
    const Outcome &LastOutcome() const { return m_last; }

    struct KindRules;

private:
    class ShownProgress;
    template <typename Collection>
    class CollectionReader;

    // One kind's import: reads its collection from the image, stores its records by the kind's
    // rules and reports on both logs; true once its reading step has run.
    template <typename Collection>
    bool importKind(const KindRules &kind);
    // Has the reader read the dump image when it holds the whole flash, between the dump
    // listing's start and finish lines; false, without reading, when it does not.
    template <typename Collection>
    bool readImage(CollectionReader<Collection> &reader) const;
    // Stores the records in one transaction; true when it committed.
    template <typename Collection>
    bool storeRecords(const Collection &collection, const KindRules &kind, Outcome &outcome);
    // Stores one record on the kind's database; counts and reports a failure or a record left out.
    // Why it failed; empty when it was stored.
    template <typename Record>
    QString storeRecord(Record &record, dao::Database &db, const KindRules &kind, Outcome &outcome);
    // The connection the kinds store on, opened on the data folder's database when none is open.
    dao::Database &database();
    void recordFailed(const LogRecordBase &record, const QString &failure, const KindRules &kind, Outcome &outcome);
    // No record of the kind was kept, for `cause`.
    void kindFailed(const QString &cause, const KindRules &kind, Outcome &outcome);
    // Whether the message loop may run while records are stored: only while the progress window
    // keeps the user's input from every other window.
    bool mayLetEventsThrough() const;
    // True once the user cancelled in the progress window.
    bool cancelled();
    // Keeps a copy of the dump image beside it, named with the present time appended
    // ("KVDorin.DAT20240314090507"), and names it on both logs; a copy that cannot be written
    // counts as a record not stored.
    void keepImage();
    // Why the image file is no dump image: missing or unreadable, with the reason, or its size
    // against the flash's.
    QString noImageText(const DumpImage &image) const;
    void statusLine(int textId, const QColor &colour, const QVariantList &args = {}) const;
    void showLine(const QString &text, const QColor &colour) const;
    // One line of the communication log.
    void addLog(const QString &text) const;
    // A line of the import's own: on screen as it stands, in the communication log between "<<< "
    // and " >>>".
    void reportOnBothLogs(const QString &text, const QColor &colour) const;
    void finish(const KindRules &kind, const Outcome &outcome, qint64 elapsedMs);

    QString m_dumpPath;
    QString m_modelName;
    clsInstrument &m_instrument;
    StatusLine m_statusLine;
    CommLogLine m_commLogLine;
    ImportProgress *m_progress;
    // Called after each sample or segment the collections read and, while the progress window
    // stands over the others, after each record stored: the window's events go through once a frame.
    std::function<void()> m_betweenPieces;
    std::optional<dao::Database> m_db;
    bool m_keepConnection = false; // m_db stays open after a kind (while ImportAll runs)
    bool m_cancelled = false;
    bool m_treeDirty = false;
    bool m_everyRecordStored = true;
    qint32 m_dropped = 0;
    QString m_keptImage;
    Outcome m_last;
};
