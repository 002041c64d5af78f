/*
 * Keeps the setting changes of one instrument as a list that grows by one entry a dump block or is
 * filled from the rows of a stored log. m_dataCount marks the entries in use: SetData fills the
 * slot it points at, Update stores the entries below it and loadChanges sets it to the number of
 * rows read. The static helpers compare two setting texts and convert between numbers and base-2
 * text.
 */
#include "records/clsSettingEvent.h"

#include "core/modBinaryDump.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "records/SettingChangeDecoder.h"

#include <limits>

using namespace logfields;

namespace {

constexpr qint32 kBlockSize = 256;
constexpr qint32 kSettingOffset = 8;
constexpr qint32 kListedChanges = 512;

} // namespace

clsSettingEvent::clsSettingEvent()
{
    ClearDatas();
}

void clsSettingEvent::ClearDatas()
{
    clearFields();
    m_dataCount = 0;
    m_changes.reset({0, EmptyDate(), QString(), QString()});
}

void clsSettingEvent::setDataCount(qint16 count)
{
    m_dataCount = qBound<qint32>(0, count, kListedChanges);
}

bool clsSettingEvent::SetData(const QByteArray &block)
{
    if (block.size() != kBlockSize)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("A setting-change block holds 256 bytes"));
    // Tested before a slot is taken, so a full list throws with its entries and the count
    // unchanged.
    if (m_dataCount >= kChangeCapacity)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("The change list of the record is full"));
    SettingChangeEntry &entry = m_changes.slot(m_dataCount);
    entry.ChangeDate = modBinaryDump::BytesToDate(block, 0);
    // High byte first: bytes 01 2C give 300. The quint8 casts keep a byte of 0x80 or above from
    // turning negative.
    entry.Pno = QString::number(quint8(block.at(6)) << 8 | quint8(block.at(7)));
    entry.SettingData = QString::fromLatin1(block.mid(kSettingOffset).toHex().toUpper());
    ++m_dataCount;
    return true;
}

void clsSettingEvent::Update()
{
    static const eventstore::EventTable table(
        QStringLiteral("Setting_Event"),
        {QStringLiteral("ChangeDate"), QStringLiteral("Dates"), QStringLiteral("Pno"), QStringLiteral("SettingData")},
        1);
    eventstore::EventRows changes(table);
    // One moment serves the log and all its rows, so they agree on when they were written.
    const QDateTime now = logstore::WallClockNow();
    for (qint32 i = 0; i < m_dataCount; ++i) {
        const SettingChangeEntry &change = m_changes.at(i);
        changes.append(change.ChangeDate, now, change.Pno, change.SettingData);
    }
    if (!changes.isEmpty())
        storeEvents(LogType::SettingChanges, QStringLiteral("Setting Events"), now, changes);
}

bool clsSettingEvent::ReLoad()
{
    return reloadInstrumentLog([this](dao::Database &db) { loadChanges(db); });
}

void clsSettingEvent::loadChanges(dao::Database &db)
{
    dao::Recordset rows =
        db.openRecordset(QStringLiteral("SELECT * FROM Setting_Event WHERE RelNo = ? ORDER BY SeqNo"), {SeqNo()});
    qint32 count = 0;
    for (; !rows.atEnd(); rows.moveNext()) {
        SettingChangeEntry &entry = m_changes.slot(count++);
        entry.RowNo = rows.int32(QStringLiteral("SeqNo"));
        entry.ChangeDate = rows.date(QStringLiteral("ChangeDate"));
        if (!entry.ChangeDate.isValid())
            entry.ChangeDate = EmptyDate();
        entry.Pno = rows.text(QStringLiteral("Pno"));
        entry.SettingData = rows.text(QStringLiteral("SettingData"));
    }
    // Set after the last row, so a Failure midway does not count half-loaded entries.
    m_dataCount = count;
}

void clsSettingEvent::getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt)
{
    chgDat = settingchange::ChangeLines(oDat, dat);
    // Counted before the blank line goes in, so "no difference" gives a count of 0 with one line.
    cnt = qint16(chgDat.size());
    if (chgDat.isEmpty())
        chgDat.append(QString());
}

QString clsSettingEvent::Dec2Bin(qint16 hexNum)
{
    return hexNum > 0 ? QString::number(hexNum, 2) : QString();
}

qint16 clsSettingEvent::Bin2Dec(const QString &binStr)
{
    qint32 value = 0;
    for (const QChar c : binStr) {
        value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
        // Tested at each digit, so value stays far below the qint32 limit however long the text
        // is. "101" runs through 1, 2 and 5; fifteen ones give 32,767 and a sixteenth throws.
        if (value > std::numeric_limits<qint16>::max())
            throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
    }
    return qint16(value);
}
