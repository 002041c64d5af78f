#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <functional>

class clsInstrument;
class uclKvif;

// The import of the logs of a dump image into the database: one import per log kind, in the
// order interval trends, snapshots, alarm trends, alarm events, trouble events, calibration and
// bump-test history, power events, setting events. Each import hands the image to the kind's log
// collection through the link (uclKvif::ReadBinDump), gives every record the instrument and
// stores it, and reports its start, progress and result on the on-screen log and the
// communication log.
//
// A record that cannot be stored (its Error set, or its store throwing) is counted and passed
// over; the kind's failure line then takes the place of its completion line, and for the trend
// and history kinds the communication log is moved into "ErrorLogs". A kind whose collection read
// its regions only in part fails too (its records are still stored): some of its logs are missing.
class LogImport
{
public:
    using StatusLine = std::function<void(const QString &text, const QColor &colour)>;

    struct Outcome
    {
        bool imageRead = false; // the whole image was handed to the collection, which read it through
        qint32 records = 0;     // records the collection read
        qint32 failed = 0;      // records that could not be stored

        // The image was read through and every record stored.
        bool complete() const { return imageRead && failed == 0; }
    };

    // `instrument` is handed to every record before it is stored; `statusLine` writes one line
    // of the on-screen log.
    LogImport(uclKvif &link, const QString &dumpPath, clsInstrument &instrument, StatusLine statusLine);

    // The eight imports; each answers true once its reading step has run.
    bool ImportIntervalTrends();
    bool ImportSnapShots();
    bool ImportAlarmTrends();
    bool ImportAlarmEvents();
    bool ImportTroubleEvents();
    bool ImportHistories();
    bool ImportPowerEvents();
    bool ImportSettingEvents();

    // Runs the eight in order. True when every import read the image and stored every record.
    bool ImportAll();

    // Set by the imports of the kinds the log tree shows (interval trends, snapshots, alarm
    // trends, alarm and trouble events).
    bool TreeDirty() const { return m_treeDirty; }
    // The imports so far: true when each read the image and stored every record.
    bool EveryRecordStored() const { return m_everyRecordStored; }
    // The last import's outcome.
    const Outcome &LastOutcome() const { return m_last; }

    struct KindRules;

private:
    template <typename Collection> bool import(const KindRules &kind);
    void statusLine(int textId, const QColor &colour) const;
    void finish(const KindRules &kind, const Outcome &outcome, qint64 elapsedMs);

    uclKvif &m_link;
    QString m_dumpPath;
    clsInstrument &m_instrument;
    StatusLine m_statusLine;
    bool m_treeDirty = false;
    bool m_everyRecordStored = true;
    Outcome m_last;
};
