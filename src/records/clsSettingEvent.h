#pragma once

#include "records/InstrumentEventRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One change of the instrument's settings: when it was made, the block's number and the whole
// setting block after it, as 496 upper-case hexadecimal digits.
struct SettingChangeEntry
{
    qint32 RowNo = 0; // the Setting_Event SeqNo of a change loaded by ReLoad
    QDateTime ChangeDate;
    QString Pno;
    QString SettingData;
};

// The setting changes of one block of the setting-change region of the dump image, or of a stored
// setting-change log. Stored under the identity of the connected instrument as its setting-change
// log ("Setting Events", LogType::SettingChanges) and the rows of Setting_Event.
class clsSettingEvent final : public InstrumentEventRecord
{
public:
    // The changes a record read from the dump image holds at most.
    static constexpr qint32 kChangeCapacity = 513;

    clsSettingEvent();

    void ClearDatas() override;

    qint32 DataCount() const { return m_dataCount; }
    // A count above 512 becomes 512, one below 0 becomes 0.
    void setDataCount(qint16 count);
    // Change entry `index`; a blank entry outside the list.
    const SettingChangeEntry &Change(qint32 index) const { return m_changes.at(index); }

    // Appends the change of a setting-change block: date, Pno and setting text. Always true.
    // Throws Failure OutOfRange for a block of other than 256 bytes or a full list.
    bool SetData(const QByteArray &block);

    // Stores the changes under the setting-change log of the Instrument's identity, leaving out
    // those whose moment is stored already. Nothing happens without a change. On a failure, Error
    // is set, nothing is stored and the Failure is thrown.
    void Update();
    // Clears the record and loads the Log_Head row of SeqNo and ModelName with all its change rows
    // in SeqNo order. False when there is no database file or no such row. Throws Failure for a
    // database that cannot be read.
    bool ReLoad();

    // The lines of the settings that differ between the older and the newer setting text (see
    // settingchange::ChangeLines); one empty line and a count of 0 when none differs. Throws
    // Failure Invalid for texts that are no setting blocks.
    static void getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt);
    // The base-2 digits of the number, without leading zeros; empty for 0 and below.
    static QString Dec2Bin(qint16 hexNum);
    // The text read as base-2 digits, any character but "1" a 0. Throws Failure Overflow above
    // 32,767.
    static qint16 Bin2Dec(const QString &binStr);

private:
    void loadChanges(dao::Database &db);

    EntryList<SettingChangeEntry> m_changes;
    qint32 m_dataCount = 0;
};
