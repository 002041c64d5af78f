#include "records/LogImport.h"

#include "core/DumpImage.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/Failure.h"
#include "platform/ShortSteps.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/ImportProgress.h"
#include "records/LogCollection.h"
#include "records/LogType.h"
#include "records/SerialLogArchive.h"
#include "records/StatusColours.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendRecordBase.h"
#include "records/clsAlarmEvents.h"
#include "records/clsAlarms.h"
#include "records/clsHistorys.h"
#include "records/clsIntervals.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsSnapShots.h"
#include "records/clsTroubleEvents.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <array>
#include <optional>
#include <type_traits>

// How the import of one log collection runs and reports itself, and the kinds of log it stores.
struct LogImport::KindRules
{
    const char *name;                              // the kind in the lines this program adds of its own
    bool (&run)(LogImport &import);                // the import, as ImportAll runs it: a rule needs one
    std::array<std::optional<LogType>, 3> kinds{}; // the kinds its logs are stored as
    // On-screen log: start, update, completion, no data, failure (0: the kind shows none).
    int startText = 0;
    int updateText = 0;
    int completeText = 0;
    int noDataText = 0;
    int failedText = 0;
    // Communication log: start, finish, failed finish (0: the kind writes fixed lines, or none).
    int logStartText = 0;
    int logFinishText = 0;
    int logFailedText = 0;
    bool fixedLogLines = false;           // "<name> start ", "<name> finished[Time =...]"
    bool progressInMakerModeOnly = false; // the on-screen lines but the failure line need maker mode
    bool marksTree = false;               // the log tree must be rebuilt
    bool archiveOnFailure = false;        // a record not stored moves the communication log aside
};

namespace {

using Rules = LogImport::KindRules;

// One of the imports, as a rule's run.
template <bool (LogImport::*Import)()>
bool runImport(LogImport &import)
{
    return (import.*Import)();
}

constexpr Rules IntervalTrends{.name = "Interval Trend",
                               .run = runImport<&LogImport::ImportIntervalTrends>,
                               .kinds = {LogType::IntervalTrend, LogType::BarHole},
                               .startText = textid::IntervalTrendDownload,
                               .updateText = textid::IntervalTrendUpdateDatabase,
                               .completeText = textid::IntervalTrendDownloadComplete,
                               .noDataText = textid::IntervalTrendNoData,
                               .failedText = textid::IntervalTrendDownloadFailed,
                               .logStartText = textid::LogIntervalTrendDownloadStart,
                               .logFinishText = textid::LogIntervalTrendDownloadFinished,
                               .logFailedText = textid::LogIntervalTrendDownloadFailed,
                               .marksTree = true,
                               .archiveOnFailure = true};
constexpr Rules SnapShots{.name = "Snap Shot",
                          .run = runImport<&LogImport::ImportSnapShots>,
                          .kinds = {LogType::SnapLog, LogType::LeakCheck, LogType::BenzeneSelect},
                          .startText = textid::SnapshotDownload,
                          .updateText = textid::SnapshotUpdateDatabase,
                          .completeText = textid::SnapshotDownloadComplete,
                          .noDataText = textid::SnapshotNoData,
                          .failedText = textid::SnapshotDownloadFailed,
                          .fixedLogLines = true,
                          .marksTree = true};
constexpr Rules AlarmTrends{.name = "Alarm Trend",
                            .run = runImport<&LogImport::ImportAlarmTrends>,
                            .kinds = {LogType::AlarmTrend},
                            .startText = textid::AlarmTrendDownload,
                            .updateText = textid::AlarmTrendUpdateDatabase,
                            .completeText = textid::AlarmTrendDownloadComplete,
                            .noDataText = textid::AlarmTrendNoData,
                            .failedText = textid::AlarmTrendDownloadFailed,
                            .logStartText = textid::LogAlarmTrendDownloadStarted,
                            .logFinishText = textid::LogAlarmTrendDownloadFinished,
                            .logFailedText = textid::LogAlarmTrendDownloadFailed,
                            .marksTree = true,
                            .archiveOnFailure = true};
constexpr Rules AlarmEvents{.name = "Alarm Events",
                            .run = runImport<&LogImport::ImportAlarmEvents>,
                            .kinds = {LogType::AlarmEvents},
                            .startText = textid::AlarmEventsDownload,
                            .updateText = textid::AlarmEventsUpdateDatabase,
                            .completeText = textid::AlarmEventsDownloadComplete,
                            .noDataText = textid::AlarmEventsNoData,
                            .failedText = textid::AlarmEventsDownloadFailed,
                            .logStartText = textid::LogAlarmEventsDownloadStart,
                            .logFinishText = textid::LogAlarmEventsDownloadFinished,
                            .logFailedText = textid::LogAlarmEventsDownloadFailed,
                            .marksTree = true};
constexpr Rules TroubleEvents{.name = "Trouble Events",
                              .run = runImport<&LogImport::ImportTroubleEvents>,
                              .kinds = {LogType::TroubleEvents},
                              .startText = textid::TroubleEventsDownload,
                              .updateText = textid::TroubleEventsUpdateDatabase,
                              .completeText = textid::TroubleEventsDownloadComplete,
                              .noDataText = textid::TroubleEventsNoData,
                              .failedText = textid::TroubleEventsDownloadFailed,
                              .logStartText = textid::LogTroubleEventsDownloadStart,
                              .logFinishText = textid::LogTroubleEventsDownloadFinished,
                              .logFailedText = textid::LogTroubleEventsDownloadFailed,
                              .marksTree = true};
// The history import shows and logs nothing unless it fails.
constexpr Rules Histories{.name = "Calibration History",
                          .run = runImport<&LogImport::ImportHistories>,
                          .kinds = {LogType::CalibrationHistory, LogType::BumpTest},
                          .failedText = textid::CalibrationHistoryDownloadFailed,
                          .archiveOnFailure = true};
constexpr Rules PowerEvents{.name = "Power Events",
                            .run = runImport<&LogImport::ImportPowerEvents>,
                            .kinds = {LogType::PowerEvents},
                            .startText = textid::PowerEventsDownload,
                            .updateText = textid::PowerEventsUpdateDatabase,
                            .completeText = textid::PowerEventsDownloadComplete,
                            .noDataText = textid::PowerEventsNoData,
                            .failedText = textid::PowerEventsDownloadFailed,
                            .logStartText = textid::LogPowerEventsDownloadStart,
                            .logFinishText = textid::LogPowerEventsDownloadFinished,
                            .logFailedText = textid::LogPowerEventsDownloadFailed,
                            .progressInMakerModeOnly = true};
constexpr Rules SettingEvents{.name = "Setting Events",
                              .run = runImport<&LogImport::ImportSettingEvents>,
                              .kinds = {LogType::SettingChanges},
                              .startText = textid::SettingEventsDownload,
                              .updateText = textid::SettingEventsUpdateDatabase,
                              .completeText = textid::SettingEventsDownloadComplete,
                              .noDataText = textid::SettingEventsNoData,
                              .failedText = textid::SettingEventsDownloadFailed,
                              .logStartText = textid::LogSettingEventsDownloadStart,
                              .logFinishText = textid::LogSettingEventsDownloadFinished,
                              .logFailedText = textid::LogSettingEventsDownloadFailed,
                              .progressInMakerModeOnly = true};

// Every import's rules, in the order ImportAll runs them; the sensor change history is no log of
// the image (only an older program wrote it), so no import stores it.
constexpr const Rules *kAllRules[] = {&IntervalTrends, &SnapShots, &AlarmTrends, &AlarmEvents,
                                      &TroubleEvents,  &Histories, &PowerEvents, &SettingEvents};
constexpr LogType kNotInTheImage = LogType::SensorChangeHistory;

// Each stored kind is stored by one import, or is no log of the image.
constexpr bool everyKindImportedOnce()
{
    for (const LogType type : logtype::kStored) {
        int imports = type == kNotInTheImage ? 1 : 0;
        for (const Rules *rules : kAllRules)
            for (const std::optional<LogType> &kind : rules->kinds)
                imports += kind == type ? 1 : 0;
        if (imports != 1)
            return false;
    }
    return true;
}
static_assert(everyKindImportedOnce(), "every stored kind needs the import that stores it, once");

template <typename Record>
void store(Record &record)
{
    record.Update();
}

// A history record is stored only when it holds a dated entry.
void store(clsHistory &record)
{
    if (record.Dcount() > 0)
        record.HistoryUpdate();
}

// The trend files the collection's logs moved into place as they were stored.
template <typename Collection>
QList<trendfiles::Placement> placedTrendFiles(const Collection &collection)
{
    using Record = std::remove_reference_t<decltype(*collection.begin())>;
    QList<trendfiles::Placement> placed;
    if constexpr (std::is_base_of_v<TrendRecordBase, Record>) {
        for (const Record &record : collection) {
            if (record.TrendFilePlacement())
                placed << *record.TrendFilePlacement();
        }
    }
    return placed;
}

// Makes the trend files the collection's logs wrote durable together, before the transaction that
// stores the logs begins (TrendRecordBase::MakeTrendFilesDurable).
template <typename Collection>
void makeTrendFilesDurable(const Collection &collection)
{
    using Record = std::remove_reference_t<decltype(*collection.begin())>;
    if constexpr (std::is_base_of_v<TrendRecordBase, Record>) {
        QList<TrendRecordBase *> records;
        for (Record &record : collection)
            records << &record;
        TrendRecordBase::MakeTrendFilesDurable(records);
    }
}

// The record as the lines name it: its log name, else its place in the image.
QString recordName(const LogRecordBase &record)
{
    const QString names = record.GasBaseInfo(LogBaseInfo::Names).toString().trimmed();
    return names.isEmpty() ? record.Key() : names;
}

} // namespace

// Reads a log collection's regions of the dump image. A reader that throws keeps the records it
// read so far; the import stores those and counts the kind as not read.
template <typename Collection>
class LogImport::CollectionReader
{
public:
    explicit CollectionReader(Collection &collection) : m_collection(collection) {}

    void read(const QString &imagePath)
    {
        try {
            m_walkedToEnd = m_collection.ReadBinaryLog(imagePath);
        } catch (const std::exception &) {
            m_threw = true;
            m_walkedToEnd = false;
        }
    }

    // True when the collection refused a log or stopped short of its regions' end, so that some
    // of the kind's logs are missing from its records. A reader also answers false for a region
    // without logs; that is no loss as long as it left no records.
    bool readInPart() const
    {
        if (m_threw || m_collection.Error())
            return true;
        return !m_walkedToEnd && m_collection.Count() > 0;
    }

private:
    Collection &m_collection;
    bool m_walkedToEnd = false;
    bool m_threw = false;
};

// Shows the progress window blocking while it lives (ImportProgress::ShowBlocking), and puts it
// away again when it loaded it.
class LogImport::ShownProgress
{
public:
    explicit ShownProgress(ImportProgress *window) : m_loadedHere(window && !window->IsLoaded() ? window : nullptr)
    {
        if (window && !window->IsBlocking())
            window->ShowBlocking(modMain::LoadText(textid::DownloadCaption));
    }
    ~ShownProgress()
    {
        if (m_loadedHere)
            m_loadedHere->Unload();
    }
    ShownProgress(const ShownProgress &) = delete;
    ShownProgress &operator=(const ShownProgress &) = delete;

private:
    ImportProgress *m_loadedHere;
};

LogImport::LogImport(const QString &dumpPath, const QString &modelName, clsInstrument &instrument,
                     StatusLine statusLine, CommLogLine commLogLine, ImportProgress *progress)
    : m_dumpPath(dumpPath), m_modelName(modelName), m_instrument(instrument), m_statusLine(std::move(statusLine)),
      m_commLogLine(std::move(commLogLine)), m_progress(progress),
      m_betweenPieces(shortsteps::Stepper(shortsteps::kFrames))
{}

bool LogImport::ImportIntervalTrends()
{
    return importKind<clsIntervals>(IntervalTrends);
}
bool LogImport::ImportSnapShots()
{
    return importKind<clsSnapShots>(SnapShots);
}
bool LogImport::ImportAlarmTrends()
{
    return importKind<clsAlarms>(AlarmTrends);
}
bool LogImport::ImportAlarmEvents()
{
    return importKind<clsAlarmEvents>(AlarmEvents);
}
bool LogImport::ImportTroubleEvents()
{
    return importKind<clsTroubleEvents>(TroubleEvents);
}
bool LogImport::ImportHistories()
{
    return importKind<clsHistorys>(Histories);
}
bool LogImport::ImportPowerEvents()
{
    return importKind<clsPowerEvents>(PowerEvents);
}
bool LogImport::ImportSettingEvents()
{
    return importKind<clsSettingEvents>(SettingEvents);
}

bool LogImport::ImportAll()
{
    // Every kind reads the same image: it is read from the file once.
    const DumpImage::Held image(m_dumpPath);
    if (!image.image().isLoaded()) {
        // Told once, rather than by each kind in turn.
        showLine(modMain::LoadText(textid::NothingImported), statuscolour::Red);
        reportOnBothLogs(noImageText(image.image()), statuscolour::Red);
        m_everyRecordStored = false;
        return false;
    }
    // One window for the whole import, rather than one flashing up for each kind.
    const ShownProgress shown(m_progress);
    // One connection for every kind, its statements prepared once.
    m_keepConnection = true;
    for (const Rules *rules : kAllRules) {
        if (cancelled()) {
            // The kinds left are still on the instrument only.
            m_everyRecordStored = false;
            break;
        }
        rules->run(*this);
    }
    m_keepConnection = false;
    m_db.reset();
    if (m_dropped > 0)
        keepImage();
    return m_everyRecordStored;
}

bool LogImport::mayLetEventsThrough() const
{
    return m_progress && m_progress->IsBlocking();
}

bool LogImport::cancelled()
{
    if (!m_cancelled && m_progress && m_progress->IsLoaded())
        m_cancelled = m_progress->Canceled();
    return m_cancelled;
}

void LogImport::statusLine(int textId, const QColor &colour, const QVariantList &args) const
{
    if (textId != 0)
        showLine(modMain::LoadText(textId, args), colour);
}

void LogImport::showLine(const QString &text, const QColor &colour) const
{
    if (m_statusLine)
        m_statusLine(text, colour);
}

void LogImport::addLog(const QString &text) const
{
    if (m_commLogLine)
        m_commLogLine(text);
}

QString LogImport::noImageText(const DumpImage &image) const
{
    const QString shown = QDir::toNativeSeparators(m_dumpPath);
    if (image.status() == DumpImage::Status::WrongSize) {
        // English names one byte in the singular; the Japanese text has one form for every count.
        const int text = image.fileSize() == 1 ? textid::DumpImageOneByte : textid::DumpImageSize;
        return modMain::LoadText(
            text, {shown, userlocale::countText(image.fileSize()), userlocale::countText(DumpImage::kSize)});
    }
    return modMain::LoadText(textid::DumpImageUnread, {shown, image.readError()});
}

void LogImport::reportOnBothLogs(const QString &text, const QColor &colour) const
{
    showLine(text, colour);
    addLog(QStringLiteral("<<< %1 >>>").arg(text));
}

template <typename Collection>
bool LogImport::importKind(const KindRules &kind)
{
    Collection collection;
    collection.setModelName(m_modelName);
    collection.setBetweenPieces(m_betweenPieces);
    const bool progress = !kind.progressInMakerModeOnly || Globals::MakerMode;
    if (progress)
        statusLine(kind.startText, statuscolour::Green);
    if (kind.fixedLogLines)
        addLog(QLatin1String(kind.name) + QStringLiteral(" start ") + userlocale::nowText());
    else if (kind.logStartText != 0)
        addLog(modMain::LoadText(kind.logStartText, {userlocale::nowText()}));
    QElapsedTimer clock;
    clock.start();

    CollectionReader<Collection> reader(collection);
    Outcome outcome;
    const bool handedOver = readImage(reader);
    const bool readInPart = handedOver && reader.readInPart();
    outcome.imageRead = handedOver && !readInPart && collection.ImageStatus() == DumpImage::Status::Loaded;
    if (readInPart)
        addLog(QStringLiteral("<<< %1: the image was read only in part >>>").arg(QLatin1String(kind.name)));
    if (!outcome.imageRead)
        outcome.reason = modMain::LoadText(textid::DumpImagePartUnread).trimmed();
    outcome.records = collection.Count();
    bool committed = false;
    if (outcome.records > 0) {
        if (progress)
            statusLine(kind.updateText, statuscolour::Green);
        committed = storeRecords(collection, kind, outcome);
    }
    // The trend files of logs that were not committed, or not stored at all, go.
    trendfiles::EndStore(placedTrendFiles(collection), committed);
    if (!m_keepConnection)
        m_db.reset();

    if (!outcome.complete()) {
        statusLine(kind.failedText, statuscolour::Red);
        showLine(outcome.reason, statuscolour::Red);
    } else if (progress) {
        statusLine(outcome.records > 0 ? kind.completeText : kind.noDataText,
                   outcome.records > 0 ? statuscolour::Green : statuscolour::Rose);
    }
    finish(kind, outcome, clock.elapsed());
    m_everyRecordStored = m_everyRecordStored && outcome.complete();
    m_dropped += outcome.dropped;
    m_last = outcome;
    return true;
}

template <typename Collection>
bool LogImport::readImage(CollectionReader<Collection> &reader) const
{
    addLog(modMain::LoadText(textid::LogDumpListStarted, {userlocale::nowText()}));
    // Only an image that holds the whole flash, and nothing more, is read: a missing file, or one
    // cut short or longer than the flash, is no image.
    const QFileInfo image(m_dumpPath);
    const bool whole = image.isFile() && image.size() == DumpImage::kSize;
    if (whole)
        reader.read(m_dumpPath);
    addLog(modMain::LoadText(textid::LogDumpListFinished, {userlocale::nowText(), QString()}));
    return whole;
}

template <typename Collection>
bool LogImport::storeRecords(const Collection &collection, const KindRules &kind, Outcome &outcome)
{
    const ShownProgress shown(m_progress);
    if (m_progress && kind.updateText != 0)
        m_progress->setLabel(modMain::LoadText(kind.updateText).trimmed());
    const bool responsive = mayLetEventsThrough();
    QString cause;
    try {
        dao::Database &db = database();
        // A held database is waited for by the connection's own rule, and no longer once the user
        // cancels.
        db.stopWaitingWhen([this] { return cancelled(); });
        makeTrendFilesDurable(collection);
        dao::Transaction transaction(db);
        for (auto &record : collection) {
            // Once the engine rolled the kind back, or the database was found held, nothing more
            // is stored.
            if (db.transactionLost() || db.foundBusy() || cancelled())
                break;
            const QString failure = storeRecord(record, db, kind, outcome);
            // The failure the engine rolled the whole kind back for is what the kind tells.
            if (db.transactionLost() && cause.isEmpty())
                cause = failure;
            if (responsive)
                m_betweenPieces();
        }
        if (!db.foundBusy() && !cancelled()) {
            transaction.commit();
            return true;
        }
    } catch (const Failure &failure) {
        if (cause.isEmpty())
            cause = failure.message();
    }
    if (cancelled())
        cause = modMain::LoadText(textid::ImportCancelled).trimmed();
    else if (m_db && m_db->foundBusy())
        cause = modMain::LoadText(textid::HeldByAnotherProgram).trimmed();
    // The next kind starts on a connection of its own, which has not found the database held and
    // is in no transaction the engine rolled back.
    m_db.reset();
    kindFailed(cause, kind, outcome);
    return false;
}

dao::Database &LogImport::database()
{
    if (m_db && m_db->path() != Globals::DatabasePath)
        m_db.reset();
    if (!m_db)
        m_db.emplace(Globals::DatabasePath);
    return *m_db;
}

template <typename Record>
QString LogImport::storeRecord(Record &record, dao::Database &db, const KindRules &kind, Outcome &outcome)
{
    QString failure;
    try {
        record.setInstrument(&m_instrument);
        record.setStoreDatabase(&db);
        store(record);
        if (record.Error())
            failure = record.ErrorText().isEmpty() ? QStringLiteral("its store failed") : record.ErrorText();
    } catch (const Failure &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    record.setStoreDatabase(nullptr);
    if (!failure.isEmpty()) {
        recordFailed(record, failure, kind, outcome);
    } else if (!record.DroppedText().isEmpty()) {
        ++outcome.dropped;
        reportOnBothLogs(record.DroppedText().trimmed(), statuscolour::Rose);
    }
    return failure;
}

void LogImport::recordFailed(const LogRecordBase &record, const QString &failure, const KindRules &kind,
                             Outcome &outcome)
{
    ++outcome.failed;
    addLog(QStringLiteral("<<< %1 %2 not stored: %3 >>>").arg(QLatin1String(kind.name), record.Key(), failure));
    if (outcome.reason.isEmpty())
        outcome.reason = modMain::LoadText(textid::LogNotStored, {recordName(record), failure}).trimmed();
}

void LogImport::kindFailed(const QString &cause, const KindRules &kind, Outcome &outcome)
{
    outcome.failed = outcome.records;
    addLog(QStringLiteral("<<< %1: no record saved: %2 >>>").arg(QLatin1String(kind.name), cause));
    outcome.reason =
        modMain::LoadText(textid::NoLogOfKindSaved, {QDir::toNativeSeparators(Globals::DatabasePath), cause}).trimmed();
}

void LogImport::keepImage()
{
    const DumpImage::KeptCopy copy = DumpImage::keepCopy(m_dumpPath, QDateTime::currentDateTime());
    const QString shown = QDir::toNativeSeparators(copy.path);
    if (copy.kept) {
        m_keptImage = copy.path;
        reportOnBothLogs(modMain::LoadText(textid::DumpImageKept, {shown}).trimmed(), statuscolour::Rose);
    } else {
        // Without the copy, clearing the instrument would lose those records.
        m_everyRecordStored = false;
        reportOnBothLogs(modMain::LoadText(textid::DumpImageNotKept, {shown, copy.error}).trimmed(), statuscolour::Red);
    }
}

void LogImport::finish(const KindRules &kind, const Outcome &outcome, qint64 elapsedMs)
{
    const QString elapsed = texthelpers::elapsedText(elapsedMs);
    if (outcome.failed > 0)
        addLog(QStringLiteral("<<< %1: %2 of %3 records not stored >>>")
                   .arg(QLatin1String(kind.name))
                   .arg(outcome.failed)
                   .arg(outcome.records));
    if (kind.fixedLogLines) {
        addLog(QLatin1String(kind.name) + (outcome.complete() ? QStringLiteral(" finished") : QStringLiteral(" failed"))
               + QStringLiteral("[Time =") + elapsed + QLatin1Char(']'));
    } else {
        const int textId = outcome.complete() ? kind.logFinishText : kind.logFailedText;
        if (textId != 0)
            addLog(modMain::LoadText(textId, {userlocale::nowText(), elapsed}));
    }
    if (kind.marksTree)
        m_treeDirty = true;
    if (outcome.failed > 0 && kind.archiveOnFailure)
        seriallogarchive::ArchiveSerialLog(Globals::StartFolder, QDateTime::currentDateTime());
}
