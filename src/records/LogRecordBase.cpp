/*
 * Gives the log records their shared state: header and channel fields reached by number through
 * the class's rules, the record's place, and the choice of database for a store. A derived class
 * passes its rules once to the constructor, and the accessors hand them on to the field functions.
 */
#include "records/LogRecordBase.h"

#include "core/CommLogFile.h"
#include "core/Globals.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/dao.h"

using namespace logfields;

// The rules are kept by reference, so they must outlive the record.
LogRecordBase::LogRecordBase(const HeaderRules &headerRules, const ChannelRules &channelRules, int listedChannels)
    : m_headerRules(headerRules), m_channelRules(channelRules), m_listedChannels(listedChannels)
{}

QVariant LogRecordBase::GasBaseInfo(qint32 index) const
{
    return headerValue(m_header, m_headerRules, index);
}

void LogRecordBase::setGasBaseInfo(qint32 index, const QVariant &value)
{
    setHeaderValue(m_header, m_headerRules, index, value);
}

QVariant LogRecordBase::GasListInfo(qint16 gasNo, qint32 index) const
{
    // The check comes before the indexing below, which has no bounds test of its own; a negative
    // number is refused too.
    if (!isListedChannel(gasNo))
        return {};
    return channelValue(m_channels[std::size_t(gasNo)], m_channelRules, index);
}

void LogRecordBase::setGasListInfo(qint16 gasNo, qint32 index, const QVariant &value)
{
    if (isListedChannel(gasNo))
        setChannelValue(m_channels[std::size_t(gasNo)], m_channelRules, index, value);
}

// The model name, instrument and import connection stay as they were, so a cleared record still
// stores into a running import.
void LogRecordBase::clearPlace()
{
    m_key.clear();
    m_seqNo = 0;
    m_error = false;
    m_errorText.clear();
    m_duplicate = false;
    m_droppedText.clear();
    m_databasePath = Globals::DatabasePath;
}

void LogRecordBase::withStoreDatabase(const std::function<void(dao::Database &)> &work) const
{
    if (m_storeDatabase) {
        work(*m_storeDatabase);
        return;
    }
    // This connection lives for the one call and closes even when `work` throws.
    dao::Database db(m_databasePath);
    work(db);
}

void LogRecordBase::failWith(const QString &text)
{
    m_error = true;
    m_errorText = text;
}

void LogRecordBase::clearHeader(std::initializer_list<qint32> kept)
{
    trendlog::ClearHeader(m_header, kept);
}

void LogRecordBase::clearChannels(int count, bool keepThird)
{
    for (int n = 0; n < count; ++n)
        trendlog::ClearChannel(m_channels[std::size_t(n)], keepThird);
}

void LogRecordBase::appendToCommLog(const QString &text)
{
    const QString path = commlog::LogFilePath();
    QString error;
    if (!wholefile::append(path, text.toUtf8() + "\r\n", &error))
        throw Failure(Failure::Kind::File,
                      QStringLiteral("Cannot write the communication log %1: %2").arg(path, error));
}
