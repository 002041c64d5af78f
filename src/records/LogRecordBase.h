#pragma once

#include "records/LogFields.h"
#include "records/TrendLog.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <initializer_list>

class clsInstrument;
namespace dao {
class Database;
}

// What every log record class holds: the key under which its collection holds it, the Log_Head
// key of a stored log, the model key, the instrument whose identity is stored with it, the flags
// the importer reads, the database it was cleared for, and the header and gas channels of its log,
// read and written through GasBaseInfo and GasListInfo by the class's field rules.
// LogCollection<Record>::Add fills Key, SeqNo, ModelName and Instrument.
class LogRecordBase
{
public:
    const QString &Key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }

    qint32 SeqNo() const { return m_seqNo; }
    void setSeqNo(qint32 seqNo) { m_seqNo = seqNo; }

    const QString &ModelName() const { return m_modelName; }
    void setModelName(const QString &modelName) { m_modelName = modelName; }

    // Not owned; may be null.
    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *instrument) { m_instrument = instrument; }

    // Set when storing failed or its already-stored check could not be made: nothing was stored.
    bool Error() const { return m_error; }
    void setError(bool error) { m_error = error; }
    // Why Error was set, when the step that set it could tell; empty otherwise.
    const QString &ErrorText() const { return m_errorText; }

    // The open database of an import that stores many records in one transaction (not owned; may
    // be null). A store then runs on that connection, so that a record finds what the records
    // before it wrote, each store being a savepoint that a failure undoes alone. Without one a
    // store opens the record's database and commits by itself.
    void setStoreDatabase(dao::Database *db) { m_storeDatabase = db; }

    // Set by a store that left the record out although it holds data the database has no place
    // for (a snapshot of an unknown mode, a bar-hole log without a reading): the text that names
    // the record and why. Empty when the record was stored or holds nothing.
    const QString &DroppedText() const { return m_droppedText; }

    // Kept for the caller.
    bool Duplicate() const { return m_duplicate; }
    void setDuplicate(bool duplicate) { m_duplicate = duplicate; }

    // The database the record stores into and reloads from: Globals::DatabasePath when the record
    // was last cleared.
    const QString &databasePath() const { return m_databasePath; }

    // Header field `index`; Null for a field the class does not hold, where the let does nothing.
    QVariant GasBaseInfo(qint32 index) const;
    void setGasBaseInfo(qint32 index, const QVariant &value);
    // Field `index` of channel `gasNo`: Empty (an invalid QVariant) for a channel the class does
    // not list, Null for a field it does not hold. The lets do nothing there.
    QVariant GasListInfo(qint16 gasNo, qint32 index) const;
    void setGasListInfo(qint16 gasNo, qint32 index, const QVariant &value);

protected:
    // The rules of the fields the class holds, and the channels (0 to listedChannels - 1) that
    // GasListInfo reaches.
    LogRecordBase(const logfields::HeaderRules &headerRules, const logfields::ChannelRules &channelRules,
                  int listedChannels);
    ~LogRecordBase() = default;

    // Empties the key, SeqNo, the two flags and the texts of Error and of a dropped record, and
    // takes the current database path: the part of every ClearDatas that concerns the record's place.
    void clearPlace();

    // Runs `work` on the database the record stores into: the import's (setStoreDatabase), else its
    // own database opened for the call. Throws the Failure of a database that cannot be opened.
    void withStoreDatabase(const std::function<void(dao::Database &)> &work) const;
    // Whether a store runs within an import's transaction (setStoreDatabase).
    bool storesIntoImport() const { return m_storeDatabase != nullptr; }
    // Sets Error with the text of why.
    void failWith(const QString &text);
    void setDroppedText(const QString &text) { m_droppedText = text; }
    // The header at its cleared values but LogNo and the `kept` fields (trendlog::ClearHeader).
    void clearHeader(std::initializer_list<qint32> kept = {});
    // Channels 0 to count - 1 at their cleared values but UpperLimit and, with `keepThird`, Third.
    void clearChannels(int count, bool keepThird);

    // Appends the text as one line (ended by CR LF) to the communication log. Throws Failure File
    // when it cannot be written.
    static void appendToCommLog(const QString &text);

    logfields::LogHeader m_header;
    trendlog::Channels m_channels;

private:
    bool isListedChannel(qint16 gasNo) const { return gasNo >= 0 && gasNo < m_listedChannels; }

    QString m_key;
    qint32 m_seqNo = 0;
    QString m_modelName;
    clsInstrument *m_instrument = nullptr;
    bool m_error = false;
    QString m_errorText;
    bool m_duplicate = false;
    QString m_droppedText;
    QString m_databasePath;
    dao::Database *m_storeDatabase = nullptr;
    const logfields::HeaderRules &m_headerRules;
    const logfields::ChannelRules &m_channelRules;
    int m_listedChannels;
};
