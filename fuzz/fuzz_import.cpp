// The whole import of a dump image into a database, as a download stores it. The input describes
// the image as chunks (FuzzSupport.h). Afterwards what was stored must hold together: no detail
// row without its Log_Head row; a trend log keeps its samples in its trend file, whole records and
// as many as its header counts, and no detail rows of samples; an event log has its events; a
// snapshot or leak check has its one reading; and no trend file under the data folder is cut.

#include "FuzzSupport.h"

#include "core/CommLogFile.h"
#include "core/DatabaseSchema.h"
#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "instrument/clsInstrument.h"
#include "platform/dao.h"
#include "records/LogImport.h"
#include "records/LogType.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using fuzzsupport::Fail;

QString databasePath()
{
    return QDir(fuzzsupport::WorkFolder()).filePath(QStringLiteral("KVDorin.mdb"));
}

// A new empty database for each input, copied from one made once as the start-up makes it.
void freshDatabase()
{
    static const QString empty = [] {
        const QString path = QDir(fuzzsupport::WorkFolder()).filePath(QStringLiteral("Empty.mdb"));
        modMain::CreateEmptyDatabase(path);
        dao::Database db(path);
        schema::UpgradeDatabase(db);
        return path;
    }();
    QFile::remove(databasePath());
    if (!QFile::copy(empty, databasePath()))
        Fail(QStringLiteral("Cannot copy the empty database"));
    Globals::DatabasePath = databasePath();
}

qint64 count(dao::Database &db, const QString &sql, const QVariantList &values = {})
{
    return db.scalar(sql, values).toLongLong();
}

void checkNoOrphans(dao::Database &db)
{
    for (const schema::TableDefinition &table : schema::tables()) {
        const bool related = std::any_of(table.columns.begin(), table.columns.end(),
                                         [](const auto &column) { return column.name == QLatin1String("RelNo"); });
        if (!related || table.name == QLatin1String("T_CERTIFICATE"))
            continue;
        const qint64 orphans =
            count(db, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE RelNo NOT IN (SELECT SeqNo FROM Log_Head)")
                          .arg(table.name));
        if (orphans > 0)
            Fail(QStringLiteral("%1 rows of %2 without their Log_Head row").arg(orphans).arg(table.name));
    }
}

// Whole records of a trend file (none for no file); -1 when it is missing or cut.
qint64 trendRecords(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo file(path);
    if (!file.isFile() || file.size() % modTrendFile::kRecordSize != 0)
        return -1;
    return file.size() / modTrendFile::kRecordSize;
}

void checkHeaders(dao::Database &db)
{
    dao::Recordset head = db.openRecordset(
        QStringLiteral("SELECT SeqNo, Types, Names, FolderID, LogNo, Dcount FROM Log_Head ORDER BY SeqNo"));
    for (; !head.atEnd(); head.moveNext()) {
        const qint64 seqNo = head.integer(QStringLiteral("SeqNo"));
        const qint32 types = qint32(head.integer(QStringLiteral("Types")));
        const qint64 dcount = head.integer(QStringLiteral("Dcount"));
        const QString log = QStringLiteral("Log_Head %1 (Types %2)").arg(seqNo).arg(types);
        const auto details = [&db, seqNo](const char *table) {
            return count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ?").arg(QLatin1String(table)),
                         {seqNo});
        };
        // A trend log without a name has no trend file.
        const QString names = head.text(QStringLiteral("Names"));
        const QString trendFile = names.trimmed().isEmpty()
                                      ? QString()
                                      : trendlog::TrendDatFilePath(head.text(QStringLiteral("FolderID")), names, types,
                                                                   qint32(head.integer(QStringLiteral("LogNo"))));
        const std::optional<LogType> kind = logtype::FromCode(types);
        if (!kind)
            continue;
        switch (*kind) {
        case LogType::AlarmTrend: {
            const qint64 records = trendRecords(trendFile);
            if (details("Alarm_Data") != 0 || records != dcount)
                Fail(QStringLiteral("%1: %2 Alarm_Data rows, trend file of %3 records for Dcount %4")
                         .arg(log)
                         .arg(details("Alarm_Data"))
                         .arg(records)
                         .arg(dcount));
            break;
        }
        case LogType::IntervalTrend:
        case LogType::BarHole: {
            const qint64 records = trendRecords(trendFile);
            const qint64 events = details("Interval_Event");
            if (details("Interval_Data") != 0 || records < 0 || records + events != dcount)
                Fail(QStringLiteral("%1: %2 Interval_Data rows, %3 events, trend file of %4 records for Dcount %5")
                         .arg(log)
                         .arg(details("Interval_Data"))
                         .arg(events)
                         .arg(records)
                         .arg(dcount));
            break;
        }
        case LogType::AlarmEvents:
        case LogType::TroubleEvents:
        case LogType::PowerEvents:
        case LogType::SettingChanges: {
            const char *table = *kind == LogType::AlarmEvents     ? "Alarm_Event"
                                : *kind == LogType::TroubleEvents ? "Trouble_Event"
                                : *kind == LogType::PowerEvents   ? "Power_Event"
                                                                  : "Setting_Event";
            if (details(table) == 0)
                Fail(QStringLiteral("%1 without events").arg(log));
            break;
        }
        case LogType::SnapLog:
        case LogType::BenzeneSelect:
        case LogType::LeakCheck:
            if (details(*kind == LogType::LeakCheck ? "Leak" : "SnapShot") != 1)
                Fail(QStringLiteral("%1 without exactly one reading").arg(log));
            break;
        default: break;
        }
    }
}

void checkTrendFilesWhole()
{
    QDirIterator files(Globals::DataFolder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (trendRecords(path) < 0)
            Fail(QStringLiteral("Trend file %1 is cut: %2 bytes").arg(path).arg(QFileInfo(path).size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::StartApplication();
    fuzzsupport::ClearRunFiles();
    freshDatabase();
    clsInstrument &instrument = fuzzsupport::Kept<clsInstrument>();
    const QString imagePath = QDir(fuzzsupport::WorkFolder()).filePath(QStringLiteral("KVDorin.DAT"));
    fuzzsupport::WriteFile(imagePath, fuzzsupport::ImageFromChunks(fuzzsupport::Bytes(data, size)));
    LogImport(imagePath, QStringLiteral("KV-Dorin"), instrument, {}, commlog::WriteSerialLog).ImportAll();

    dao::Database db(databasePath());
    checkNoOrphans(db);
    checkHeaders(db);
    checkTrendFilesWhole();
    return 0;
}
