// Imports the image of the whole-download benchmark (every region the download reads holds records)
// with the download's own imports (LogImport::ImportAll), and prints:
//
//   - the time of the imports into an empty data folder, and into a data folder that already holds
//     40,000 stored trend logs (their Log_Head rows and trend files, under the same model, over
//     24 months), and the ratio of the two: what a user with years of logs waits more per download;
//   - the time of the imports against a replay of their own SQL (the floor of the imports; their
//     target is 1.5 x it). The replay: while one more import
//     runs into an empty data folder, every statement the engine begins is recorded with its bound
//     values (a trace on every connection opened meanwhile; the values are read back from the
//     statement's text with the values filled in). The recorded statements then run alone, in their
//     order, against a copy of the same starting database: each prepared once per connection and
//     reset, bound and stepped to its end for every run, on as many connections as the import
//     opened, with its own BEGIN, SAVEPOINT, RELEASE and COMMIT statements. Whatever the import does
//     besides its statements is what the ratio shows.
//
// Each figure is the best of three runs; the runs of the three kinds alternate. Each is printed
// beside its floor and target, and the load of the machine (its one-minute average) is printed
// with them.
//
//     bench_import          the figures
//     bench_import empty [N]  N imports (1 unless given) into empty data folders and nothing else
//                             (for a profiler)
//     bench_import stored   one import into the data folder of 40,000 stored trend logs
//     bench_import replay   one import recorded and replayed once

#include "core/CommLogFile.h"
#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "records/LogImport.h"
#include "records/RecordsFixture.h"
#include "support/BenchMeasures.h"
#include "support/FullDownloadImage.h"
#include "support/StatementTrace.h"
#include "support/StoredLogs.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <variant>

#include <unistd.h>

using benchmeasures::elapsedSeconds;

namespace {

constexpr int kRuns = 3;
constexpr int kStoredTrendLogs = 40000;
// The model the link names, under which the import stores its logs.
const QString kModelName = QStringLiteral("KV-Dorin");

// ---------------------------------------------------------------- data folders

// A fresh data folder whose database has the indexes of the start-up upgrade.
std::unique_ptr<RecordsFixture> freshFolder()
{
    auto fixture = std::make_unique<RecordsFixture>();
    {
        dao::Database db(Globals::DatabasePath);
        schema::UpgradeDatabase(db);
    }
    return fixture;
}

// Interval and alarm trends of the import's model, a few instruments and users, over the 24 months
// before the image's logs, each with its trend file.
void storeTrendLogs(int count)
{
    QList<StoredLog> logs;
    const QDateTime first = wallclock::at(QDate(2022, 1, 1), QTime(8, 0));
    for (int i = 1; i <= count; ++i) {
        StoredLog log(i, i % 2 ? LogType::IntervalTrend : LogType::AlarmTrend);
        log.model = kModelName;
        log.dates = first.addSecs(qint64(i) * 1571);
        log.folderID = log.dates.toString(QStringLiteral("MM/yy"));
        log.serialNo = QStringLiteral("SN%1").arg(i % 50, 4, 10, QLatin1Char('0'));
        log.userID = QStringLiteral("USER %1").arg(i % 5);
        log.stationID = QStringLiteral("STATION %1").arg(i % 5);
        log.names =
            QStringLiteral("iv%1_%2").arg(log.dates.toString(QStringLiteral("ddhhmmss")), log.serialNo.toString());
        logs << log;
    }
    StoredLogs(Globals::DatabasePath).add(logs, 0);
}

// A new data folder holding what `model`'s holds: a copy of its database, its trend files linked.
std::unique_ptr<RecordsFixture> copyOf(const RecordsFixture &model)
{
    auto fixture = std::make_unique<RecordsFixture>();
    QFile::remove(Globals::DatabasePath);
    if (!QFile::copy(model.path(QStringLiteral("KVDorin.mdb")), Globals::DatabasePath))
        qFatal("cannot copy the database");
    const QDir from(model.path(QStringLiteral("Data")));
    for (QDirIterator files(from.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString source = files.next();
        const QString target = QDir(Globals::DataFolder).filePath(from.relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).path());
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
            qFatal("cannot link %s", qPrintable(target));
    }
    return fixture;
}

// The imports of the image into the current data folder, in seconds.
double importSeconds(const QByteArray &image)
{
    const QString imagePath = Globals::StartFolder + QStringLiteral("/KVDorin.DAT");
    QFile file(imagePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        qFatal("cannot write the image");
    file.close();
    clsInstrument instrument;
    LogImport import(imagePath, kModelName, instrument, {}, commlog::WriteSerialLog);
    QElapsedTimer timer;
    timer.start();
    const bool stored = import.ImportAll();
    const double seconds = elapsedSeconds(timer);
    if (!stored)
        qFatal("not every log was stored");
    return seconds;
}

// ---------------------------------------------------------------- the SQL of an import

using Value = std::variant<std::monostate, qint64, double, QByteArray /* text */, std::vector<char> /* blob */>;

struct Statement
{
    quintptr connection; // which of the import's connections ran it
    QByteArray sql;      // as prepared, with its placeholders
    std::vector<Value> values;
};

// Reads the value that the engine's text of a statement shows at `at` (NULL, a number, a quoted
// text, x'..' bytes) and moves `at` after it.
Value readValue(const char *text, std::size_t &at)
{
    if (std::strncmp(text + at, "NULL", 4) == 0) {
        at += 4;
        return {};
    }
    if (text[at] == '\'') {
        QByteArray value;
        for (++at; !(text[at] == '\'' && text[at + 1] != '\''); ++at) {
            if (text[at] == '\0')
                qFatal("an unterminated text in a recorded statement");
            value += text[at];
            if (text[at] == '\'')
                ++at;
        }
        ++at;
        return value;
    }
    if ((text[at] == 'x' || text[at] == 'X') && text[at + 1] == '\'') {
        std::vector<char> bytes;
        for (at += 2; text[at] != '\''; at += 2)
            bytes.push_back(char(QByteArray(text + at, 2).toInt(nullptr, 16)));
        ++at;
        return bytes;
    }
    char *end = nullptr;
    const long long whole = std::strtoll(text + at, &end, 10);
    if (end != text + at && *end != '.' && *end != 'e' && *end != 'E') {
        at = std::size_t(end - text);
        return qint64(whole);
    }
    const double real = std::strtod(text + at, &end);
    if (end == text + at)
        qFatal("an unreadable value in a recorded statement: %s", text + at);
    at = std::size_t(end - text);
    return real;
}

// The length of the placeholder ("?", "?1", ":0", "@a", "$a") that begins at `sql`, 0 for none.
std::size_t placeholderLength(const char *sql)
{
    if (std::strchr("?:@$", sql[0]) == nullptr)
        return 0;
    std::size_t length = 1;
    while (std::isalnum(static_cast<unsigned char>(sql[length])) || sql[length] == '_')
        ++length;
    return (sql[0] == '?' || length > 1) ? length : 0;
}

// The bound values of a statement, in the order of its placeholders: its text as prepared walked
// beside its text with the values filled in; a placeholder inside a quoted literal is none.
std::vector<Value> boundValues(const char *sql, const char *expanded)
{
    std::vector<Value> values;
    std::size_t e = 0;
    char quote = 0;
    for (std::size_t s = 0; sql[s] != '\0'; ++s) {
        if (const std::size_t length = quote == 0 ? placeholderLength(sql + s) : 0) {
            values.push_back(readValue(expanded, e));
            s += length - 1;
            continue;
        }
        if (quote != 0 && sql[s] == quote)
            quote = 0;
        else if (quote == 0 && (sql[s] == '\'' || sql[s] == '"'))
            quote = sql[s];
        if (expanded[e] != sql[s])
            qFatal("a recorded statement does not match its text: %s", sql);
        ++e;
    }
    return values;
}

// The statements of the imports of the image into a fresh data folder; `startingDatabase` receives a
// copy of that folder's database as it was before them.
std::vector<Statement> recordImport(const QByteArray &image, const QString &startingDatabase)
{
    auto fixture = freshFolder();
    QFile::remove(startingDatabase);
    QFile::copy(Globals::DatabasePath, startingDatabase);
    std::vector<Statement> statements;
    const StatementTrace trace([&](quintptr connection, sqlite3_stmt *statement, const char *sql) {
        char *expanded = sqlite3_expanded_sql(statement);
        if (!expanded)
            qFatal("the engine did not fill in a statement's values");
        // Each placeholder is bound once, in the order it appears, as the replay binds them.
        std::vector<Value> values = boundValues(sql, expanded);
        if (int(values.size()) != sqlite3_bind_parameter_count(statement))
            qFatal("a placeholder of a recorded statement appears more than once: %s", sql);
        statements.push_back({connection, QByteArray(sql), std::move(values)});
        sqlite3_free(expanded);
    });
    importSeconds(image);
    return statements;
}

void bind(sqlite3_stmt *statement, int index, const Value &value)
{
    if (const auto *whole = std::get_if<qint64>(&value))
        sqlite3_bind_int64(statement, index, *whole);
    else if (const auto *real = std::get_if<double>(&value))
        sqlite3_bind_double(statement, index, *real);
    else if (const auto *text = std::get_if<QByteArray>(&value))
        sqlite3_bind_text(statement, index, text->constData(), int(text->size()), SQLITE_STATIC);
    else if (const auto *bytes = std::get_if<std::vector<char>>(&value))
        sqlite3_bind_blob(statement, index, bytes->data(), int(bytes->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(statement, index);
}

// Runs the statements against the database at `path`, in seconds; counts the statements the engine
// refused.
double replaySeconds(const std::vector<Statement> &statements, const QString &path, int &refused)
{
    struct Connection
    {
        sqlite3 *db = nullptr;
        QHash<QByteArray, sqlite3_stmt *> prepared;
    };
    QHash<quintptr, Connection> connections;
    refused = 0;
    QElapsedTimer timer;
    timer.start();
    for (const Statement &recorded : statements) {
        Connection &connection = connections[recorded.connection];
        if (!connection.db && sqlite3_open(QFile::encodeName(path).constData(), &connection.db) != SQLITE_OK)
            qFatal("cannot open the replay's database");
        sqlite3_stmt *&statement = connection.prepared[recorded.sql];
        if (!statement
            && sqlite3_prepare_v2(connection.db, recorded.sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            qFatal("cannot prepare %s: %s", recorded.sql.constData(), sqlite3_errmsg(connection.db));
        sqlite3_reset(statement);
        for (std::size_t i = 0; i < recorded.values.size(); ++i)
            bind(statement, int(i + 1), recorded.values[i]);
        int step = SQLITE_ROW;
        while (step == SQLITE_ROW)
            step = sqlite3_step(statement);
        if (step != SQLITE_DONE)
            ++refused;
    }
    for (Connection &connection : connections) {
        for (sqlite3_stmt *statement : std::as_const(connection.prepared))
            sqlite3_finalize(statement);
        sqlite3_close(connection.db);
    }
    return elapsedSeconds(timer);
}

double replayIntoCopy(const std::vector<Statement> &statements, const QString &startingDatabase, int &refused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("replay.mdb"));
    QFile::copy(startingDatabase, path);
    return replaySeconds(statements, path, refused);
}

int transactions(const std::vector<Statement> &statements)
{
    return int(std::count_if(statements.begin(), statements.end(),
                             [](const Statement &s) { return s.sql.startsWith("BEGIN"); }));
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication application(argc, argv);
    const QByteArray image = fulldownloadimage::build();
    const QStringList arguments = application.arguments();

    if (arguments.size() > 1 && arguments.at(1) == QStringLiteral("empty")) {
        const int count = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 1;
        double best = 1e9;
        for (int run = 0; run < count; ++run) {
            auto folder = freshFolder();
            best = std::min(best, importSeconds(image));
        }
        std::printf("imports, empty data folder: %.3f s (best of %d)\n", best, count);
        return 0;
    }

    QTemporaryDir scratch;
    const QString startingDatabase = scratch.filePath(QStringLiteral("start.mdb"));
    if (arguments.contains(QStringLiteral("replay"))) {
        const std::vector<Statement> statements = recordImport(image, startingDatabase);
        int refused = 0;
        std::printf("replay of the imports' SQL: %.3f s\n", replayIntoCopy(statements, startingDatabase, refused));
        return 0;
    }

    QElapsedTimer building;
    building.start();
    const auto stored = freshFolder();
    storeTrendLogs(kStoredTrendLogs);
    std::printf("(the data folder of %d stored trend logs took %.1f s to build)\n", kStoredTrendLogs,
                elapsedSeconds(building));
    std::fflush(stdout);
    if (arguments.contains(QStringLiteral("stored"))) {
        auto folder = copyOf(*stored);
        std::printf("imports, %d stored trend logs: %.3f s\n", kStoredTrendLogs, importSeconds(image));
        return 0;
    }

    const std::vector<Statement> statements = recordImport(image, startingDatabase);

    double empty = 1e9;
    double withStored = 1e9;
    double replay = 1e9;
    int refused = 0;
    for (int run = 0; run < kRuns; ++run) {
        {
            auto folder = freshFolder();
            empty = std::min(empty, importSeconds(image));
        }
        {
            auto folder = copyOf(*stored);
            withStored = std::min(withStored, importSeconds(image));
        }
        replay = std::min(replay, replayIntoCopy(statements, startingDatabase, refused));
    }
    constexpr double kReplayTarget = 1.5;
    constexpr double kStoredTarget = 1.1;
    const auto verdict = [](double ratio, double target) { return ratio <= target ? "met" : "MISSED"; };
    std::printf("replay of the imports' SQL:            %.3f s (%zu statements, %d transactions, %d refused)\n", replay,
                statements.size(), transactions(statements), refused);
    std::printf("imports, empty data folder:            %.3f s (floor: the replay, %.3f s; target <= %.3f s)\n", empty,
                replay, kReplayTarget * replay);
    std::printf("imports against the replay:            %.2f x (floor 1.00, target <= %.2f): %s\n", empty / replay,
                kReplayTarget, verdict(empty / replay, kReplayTarget));
    std::printf("imports, %d stored trend logs:      %.3f s (floor: the empty folder, %.3f s)\n", kStoredTrendLogs,
                withStored, empty);
    std::printf("stored against the empty folder:       %.2f x (floor 1.00, target <= %.2f): %s\n", withStored / empty,
                kStoredTarget, verdict(withStored / empty, kStoredTarget));
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        std::printf("load average (1 min):                  %.2f\n", load[0]);
    return 0;
}
