// A trend data file read back as the data view opens a stored log: an alarm trend and an interval
// trend whose Log_Head rows name the file. The input's first byte holds switches (bit 0 the
// condensed view, bit 1 the raw-data export); the rest is the file.

#include "FuzzSupport.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "records/TrendLog.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kModel = QStringLiteral("KV-Dorin");
const QString kNames = QStringLiteral("TrendFile");
const QString kFolderId = QStringLiteral("06/26");

struct StoredTrend
{
    qint32 seqNo;
    LogType types;
};
constexpr StoredTrend kAlarm{1, LogType::AlarmTrend};
constexpr StoredTrend kInterval{2, LogType::IntervalTrend};

QString trendFile(const StoredTrend &trend)
{
    return trendlog::TrendDatFilePath(kFolderId, kNames, logtype::Code(trend.types), trend.seqNo);
}

// The database with the two Log_Head rows, made once.
void prepareDatabase()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    Globals::DatabasePath = QDir(fuzzsupport::WorkFolder()).filePath(QStringLiteral("Trends.mdb"));
    modMain::CreateEmptyDatabase(Globals::DatabasePath);
    dao::Database db(Globals::DatabasePath);
    for (const StoredTrend &trend : {kAlarm, kInterval})
        db.execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, Names, FolderID, LogNo, Model, Dcount) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {trend.seqNo, logtype::Code(trend.types), kNames, kFolderId, trend.seqNo, kModel, 1});
}

template <typename Record>
void reload(const StoredTrend &trend)
{
    Record record;
    record.setSeqNo(trend.seqNo);
    record.setModelName(kModel);
    try {
        record.ReLoad();
    } catch (const Failure &) {
        // A file that cannot be taken is reported; it must not crash.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::StartApplication();
    fuzzsupport::ClearRunFiles();
    prepareDatabase();
    if (size < 1)
        return 0;
    Globals::CondensedView = (data[0] & 1) != 0;
    Globals::RawDataExport = (data[0] & 2) != 0;
    const QByteArray file = fuzzsupport::Bytes(data + 1, size - 1);
    for (const StoredTrend &trend : {kAlarm, kInterval}) {
        QDir().mkpath(QFileInfo(trendFile(trend)).absolutePath());
        fuzzsupport::WriteFile(trendFile(trend), file);
    }
    reload<clsAlarm>(kAlarm);
    reload<clsInterval>(kInterval);
    return 0;
}
