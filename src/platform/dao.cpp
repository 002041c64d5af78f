#include "platform/dao.h"

#include "platform/DiskWait.h"
#include "platform/EngineSyncs.h"
#include "platform/UserInput.h"
#include "platform/WallClock.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace dao {

namespace {

QAtomicInteger<quint64> s_connectionCounter;
bool s_readOnly = false;
// The bound of the wait for a held database (ShorterBusyWait).
std::atomic<int> s_busyTimeoutMs = kBusyTimeoutMs;

// The system's error for a write of the engine's files that the system refused: one that found no
// room (a full file system, a quota or a file-size limit) or failed on the disk (an I/O error) at
// the write, the sync, the truncation or the removal of a database or journal file. The engine's
// Unix layer tells a full file system as SQLITE_FULL and keeps no errno for it; a write refused for
// another want of room is an I/O error with the system's errno (EFBIG past a file-size limit). An
// I/O error whose errno the engine did not keep is the system's I/O error. 0 for a failure of
// another kind (a read's, a lock's).
int refusedWriteError(int resultCode, int systemError)
{
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_FULL)
        return ENOSPC;
    if (primary != SQLITE_IOERR)
        return 0;
    if (systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)
        return systemError;
    switch (resultCode) {
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_DELETE:
    case SQLITE_IOERR_BEGIN_ATOMIC:
    case SQLITE_IOERR_COMMIT_ATOMIC:
    case SQLITE_IOERR_ROLLBACK_ATOMIC: return systemError != 0 ? systemError : EIO;
    default: return 0;
    }
}

// The failure of a call on the engine, from its result code and the system's errno it kept (0
// where none is known): Busy for a held database; NotWritten for a write the system refused, told
// in the system's words alone ("No space left on device", "Input/output error"), never the
// engine's; else Database, the system's reason first when the engine kept one (the first cause,
// which its own words, "disk I/O error", leave out), the engine's words after it.
Failure engineFailure(bool busy, int resultCode, int systemError, const QString &engineText)
{
    const int primary = resultCode & 0xff;
    if (busy)
        return Failure(Failure::Kind::Busy, engineText);
    if (const int refused = refusedWriteError(resultCode, systemError))
        return Failure(Failure::Kind::NotWritten, qt_error_string(refused));
    const bool systemFailure = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    if (!systemFailure || systemError == 0)
        return Failure(Failure::Kind::Database, engineText);
    return Failure(Failure::Kind::Database,
                   qt_error_string(systemError) + QStringLiteral(" (") + engineText + QLatin1Char(')'));
}

// The engine's last result code on `connection` and the system's errno it kept.
Failure lastFailure(sqlite3 *connection, bool busy, const QString &engineText)
{
    return engineFailure(busy, sqlite3_extended_errcode(connection), sqlite3_system_errno(connection), engineText);
}

// A failure the driver reports; its native code is the engine's result code. The engine's own
// connection, where there is one, tells the code the driver drops from some failures (a commit's,
// say) and the system's errno.
[[noreturn]] void fail(const QString &what, const QSqlError &error, bool busy, sqlite3 *connection = nullptr)
{
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown database error");
    if (!what.isEmpty())
        text = what + QStringLiteral(": ") + text;
    bool isNumber = false;
    int resultCode = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber && connection)
        resultCode = sqlite3_extended_errcode(connection);
    throw engineFailure(busy, resultCode, connection ? sqlite3_system_errno(connection) : 0, text);
}

// Binds the values to the statement's placeholders in order, each converted by toSqlValue.
void bindValues(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, toSqlValue(values.at(i)));
}

// Whether the driver runs on the engine library that the program links, so that the program may
// work on the driver's connection with its own engine calls. Their source ids are compared once, on
// the first connection that answers: neither changes while the program runs.
bool driverRunsLinkedEngine(const QSqlDatabase &db)
{
    enum : int { Unknown, Same, Different };
    static QAtomicInt s_engine(Unknown);
    if (s_engine.loadRelaxed() == Unknown) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT sqlite_source_id()")) || !query.next())
            return false;
        const bool same = query.value(0).toString() == QLatin1String(sqlite3_sourceid());
        s_engine.storeRelaxed(same ? Same : Different);
    }
    return s_engine.loadRelaxed() == Same;
}

// The engine's connection under the driver's; none when the driver does not give it.
sqlite3 *engineConnection(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A field that must hold a number of 32 bits: 0 for Null; Failure TypeMismatch for a value that is
// no whole number and Overflow for one beyond 32 bits, each naming the column (`nameOf()`, asked
// only then) and the value.
template <typename NameOf>
qint32 wholeNumber32(const QVariant &v, NameOf nameOf)
{
    if (v.isNull())
        return 0;
    bool whole = false;
    const qint64 stored = v.typeId() == QMetaType::Double ? 0 : v.toLongLong(&whole);
    if (!whole)
        throw Failure(Failure::Kind::TypeMismatch,
                      QStringLiteral("The stored value \"%1\" of %2 is no whole number").arg(v.toString(), nameOf()));
    if (stored < std::numeric_limits<qint32>::min() || stored > std::numeric_limits<qint32>::max())
        throw Failure(Failure::Kind::Overflow,
                      QStringLiteral("The stored number %1 of %2 is out of range").arg(stored).arg(nameOf()));
    return qint32(stored);
}

double shortestDouble(float value)
{
    // A whole number within the float's exact range is its own shortest text.
    constexpr float kExactWhole = 16777216.0f;
    if (value >= -kExactWhole && value <= kExactWhole && value == float(qint32(value)))
        return double(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

// The stored text of a date: kDateFormat, written digit by digit, the same whatever the toolkit's
// version. A year outside 1 to 9999 has as many digits as it needs, a "-" before one before year 1
// (there is no year 0): "10000-01-01 00:00:00", "-0005-01-01 00:00:00".
QString formattedDateText(const QDateTime &dateTime)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // One reckoning of the calendar for the three parts, where year(), month() and day() make one each.
    dateTime.date().getDate(&year, &month, &day);
    const QTime time = dateTime.time();
    char text[] = "0000-00-00 00:00:00";
    const auto put = [&text](int at, int number, int digits) {
        for (int i = at + digits - 1; i >= at; --i, number /= 10)
            text[i] = char('0' + number % 10);
    };
    put(5, month, 2);
    put(8, day, 2);
    put(11, time.hour(), 2);
    put(14, time.minute(), 2);
    put(17, time.second(), 2);
    if (year >= 1 && year <= 9999) {
        put(0, year, 4);
        return QString::fromLatin1(text, qsizetype(sizeof text - 1));
    }
    const QString digits = QString::number(std::abs(qint64(year))).rightJustified(4, QLatin1Char('0'));
    return (year < 0 ? QStringLiteral("-") : QString()) + digits + QLatin1String(text + 4);
}

// The stored text of a date. Every stored row holds dates, mostly in runs of one date (the time of
// storing, a log's start): the text of the last date and time of day is kept and given again.
QString dateText(const QDateTime &dateTime)
{
    struct Made
    {
        QDate date;
        QTime time;
        QString text;
    };
    thread_local std::optional<Made> last;
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!last || last->date != date || last->time != time)
        last = Made{date, time, formattedDateText(dateTime)};
    return last->text;
}

// Whether the engine's result code says the database was held by another connection.
bool isBusyCode(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The same for a failure the driver reports: its native code is the engine's result code.
bool isBusyError(const QSqlError &error)
{
    bool isNumber = false;
    const int resultCode = error.nativeErrorCode().toInt(&isNumber);
    return isNumber && isBusyCode(resultCode);
}

// One pause of a statement that waits for a held database since `waitBegan`: the window's events go
// through, then a millisecond's sleep. Painting, timers and the link's data go on; the user's input
// is handled at once: what the user begins in the wait is refused, no window takes it
// (userinput::PassEventsWhileWaiting), so that nothing starts in the middle of the statement, nor
// once it is over; the user is told. What was given before the wait is kept for after it. The
// progress window's Cancel still takes its click, so that a waiting import can be cancelled. A wait
// that begins inside the events of another only sleeps.
void pauseWhileHeld(userinput::Moment waitBegan)
{
    userinput::PassEventsWhileWaiting(waitBegan);
    QThread::msleep(1);
}

} // namespace

ShorterBusyWait::ShorterBusyWait(int ms)
{
    Q_ASSERT(s_busyTimeoutMs == kBusyTimeoutMs);
    s_busyTimeoutMs = std::clamp(ms, 0, kBusyTimeoutMs);
}

ShorterBusyWait::~ShorterBusyWait()
{
    s_busyTimeoutMs = kBusyTimeoutMs;
}

void setReadOnly(bool readOnly)
{
    s_readOnly = readOnly;
}

bool isReadOnly()
{
    return s_readOnly;
}

QByteArray NewDatabaseImage(const QStringList &statements)
{
    sqlite3 *connection = nullptr;
    const auto closed = qScopeGuard([&connection] { sqlite3_close(connection); });
    const auto failure = [&connection](const char *what) {
        const QString message = connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString();
        return Failure(Failure::Kind::Database, message + QLatin1Char(' ') + QLatin1String(what));
    };
    if (sqlite3_open_v2(":memory:", &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw failure("Unable to open the database");
    for (const QString &statement : statements) {
        if (sqlite3_exec(connection, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw failure("Unable to execute statement");
    }
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(connection, "main", &size, 0);
    if (!bytes)
        throw failure("Unable to make the file's content");
    const QByteArray image(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return image;
}

QVariant toSqlValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: return boundDate(value.toDateTime());
    case QMetaType::QDate: return boundDate(wallclock::at(value.toDate()));
    case QMetaType::QString: return boundText(*static_cast<const QString *>(value.constData()));
    case QMetaType::Bool: return boundTruth(value.toBool());
    case QMetaType::Float: return boundSingle(value.toFloat());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return value.toInt();
    default: return value;
    }
}

QVariant boundText(const QString &text)
{
    // A null QString would reach the engine as Null; a text is written even when empty.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant boundDate(const QDateTime &date)
{
    return date.isValid() ? QVariant(dateText(date)) : QVariant();
}

QVariant boundSingle(float value)
{
    return shortestDouble(value);
}

QDateTime toDate(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    // Read as wall-clock time straight away: parsed as local time, a stored time that falls in
    // the local zone's daylight-saving gap would come back invalid. The form formattedDateText
    // writes is read digit by digit, since tables read dates by the ten thousand: the year, then
    // the fixed rest.
    static constexpr char kRest[] = "-dd-dd dd:dd:dd";
    constexpr qsizetype restSize = sizeof kRest - 1;
    const QString text = stored.toString();
    const bool beforeYearOne = text.startsWith(QLatin1Char('-'));
    const qsizetype yearStart = beforeYearOne ? 1 : 0;
    const qsizetype yearDigits = text.size() - restSize - yearStart;
    // Four digits, or more without a leading zero; no more than a date's year can have.
    if (yearDigits < 4 || yearDigits > 10 || (yearDigits > 4 && text.at(yearStart) == QLatin1Char('0')))
        return {};
    qint64 year = 0;
    for (qsizetype i = yearStart; i < yearStart + yearDigits; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
        year = year * 10 + (c.unicode() - '0');
    }
    if (year > std::numeric_limits<int>::max())
        return {};
    int numbers[5] = {};
    int field = -1;
    for (qsizetype i = 0; i < restSize; ++i) {
        const QChar c = text.at(yearStart + yearDigits + i);
        if (kRest[i] != 'd') {
            if (c != QLatin1Char(kRest[i]))
                return {};
            ++field;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            numbers[field] = numbers[field] * 10 + (c.unicode() - '0');
        } else {
            return {};
        }
    }
    const QDate date(beforeYearOne ? -int(year) : int(year), numbers[0], numbers[1]);
    const QTime time(numbers[2], numbers[3], numbers[4]);
    if (!date.isValid() || !time.isValid())
        return {};
    return wallclock::at(date, time);
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(QSqlQuery &&query) : m_query(std::move(query))
{
    m_eof = !m_query.first();
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns << record.fieldName(i);
}

int Recordset::columnIndex(const QString &name) const
{
    const int count = int(m_columns.size());
    for (int k = 0; k < count; ++k) {
        const int index = (m_lastColumn + k) % count;
        if (m_columns.at(index).compare(name, Qt::CaseInsensitive) == 0) {
            m_lastColumn = index;
            return index;
        }
    }
    return -1;
}

void Recordset::failForwardOnly(const char *what)
{
    throw Failure(Failure::Kind::Invalid,
                  QStringLiteral("A forward-only record set cannot %1.").arg(QLatin1String(what)));
}

void Recordset::moveFirst()
{
    if (m_query.isForwardOnly())
        failForwardOnly("go back to its first row");
    m_eof = !m_query.first();
}

void Recordset::moveNext()
{
    if (!m_eof)
        m_eof = !m_query.next();
}

int Recordset::recordCount()
{
    if (m_query.isForwardOnly())
        failForwardOnly("count its rows");
    const int here = m_query.at();
    int count = 0;
    if (m_query.last())
        count = m_query.at() + 1;
    // Counting does not move the current row; a set past its end stays there.
    if (here >= 0)
        m_query.seek(here);
    else
        m_eof = true;
    return count;
}

bool Recordset::hasField(const QString &name) const
{
    return columnIndex(name) >= 0;
}

int Recordset::columnOf(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw Failure(Failure::Kind::NotFound, QStringLiteral("Item not found in this collection: %1").arg(name));
    return index;
}

QVariant Recordset::field(int column) const
{
    if (m_eof)
        throw Failure(Failure::Kind::NotFound, QStringLiteral("No current record."));
    return m_query.value(column);
}

qint64 Recordset::integer(const QString &name, qint64 nullValue) const
{
    const QVariant v = field(name);
    return v.isNull() ? nullValue : v.toLongLong();
}

qint32 Recordset::int32(int column) const
{
    return wholeNumber32(field(column), [&] { return m_columns.at(column); });
}

double Recordset::number(const QString &name, double nullValue) const
{
    const QVariant v = field(name);
    return v.isNull() ? nullValue : v.toDouble();
}

QStringList Recordset::fieldNames() const
{
    return m_columns;
}

// ---------------------------------------------------------------- CachedStatement

// A statement prepared once on a connection and run many times.
class CachedStatement
{
public:
    virtual ~CachedStatement() = default;
    // Binds the values, each converted by toSqlValue, and runs the statement to its first row; true
    // when it has one (then read it and finish). Throws Failure Database with the engine's message;
    // after a failure the run is over and nothing of it stays bound.
    virtual bool run(const QVariantList &values) = 0;
    // The same with values already in their bound form (Row), which stay in place until the run
    // is finished.
    virtual bool runBound(std::span<const QVariant> bound) = 0;
    // Column `column` of the row run (or next) reached.
    virtual QVariant value(int column) const = 0;
    // The text column `column` of the row holds (UTF-8), where the engine holds it: valid until the
    // next move or value() of that column. None when the field holds no text, or where only the
    // driver reads the row.
    virtual std::optional<QByteArrayView> storedText(int column) const = 0;
    virtual QString columnName(int column) const = 0;
    // Moves to the next row; false past the last.
    virtual bool next() = 0;
    // Ends the run, so that nothing of it stays open in the connection or bound to the statement.
    virtual void finish() = 0;
    // The statement's "?" placeholders as the engine counts them; none where only the driver knows
    // them (it refuses another number of values itself).
    virtual std::optional<int> placeholders() const = 0;
};

namespace {

// A statement straight on the engine's connection under the driver. It binds each value by the
// rules of the database driver (the one the record sets read through) and reads values back as
// the driver does: a store runs thousands of statements, and the driver's bookkeeping of every
// bound value costs more than the engine's own work for a row. Sound only while the program's
// engine library is the driver's (Database checks it).
class EngineStatement final : public CachedStatement
{
public:
    // A failure of the engine for a held database calls noteBusy.
    EngineStatement(sqlite3 *connection, const QString &sql, std::function<void()> noteBusy);
    ~EngineStatement() override { sqlite3_finalize(m_statement); }
    EngineStatement(const EngineStatement &) = delete;
    EngineStatement &operator=(const EngineStatement &) = delete;

    bool run(const QVariantList &values) override;
    bool runBound(std::span<const QVariant> bound) override;
    QVariant value(int column) const override;
    std::optional<QByteArrayView> storedText(int column) const override;
    QString columnName(int column) const override;
    bool next() override;
    void finish() override;
    std::optional<int> placeholders() const override { return sqlite3_bind_parameter_count(m_statement); }

private:
    // The engine's last error, then `what`: Busy for a held database, else Database.
    Failure engineFailure(const char *what) const;
    // Ends the run and throws the engine's last error.
    [[noreturn]] void fail(const char *what);
    int bind(int index, const QVariant &value);
    int bindText(int index, const QString &text);

    sqlite3 *m_connection;
    std::function<void()> m_noteBusy;
    sqlite3_stmt *m_statement = nullptr;
    // The values of a run given unconverted, and the plain ASCII texts of the values one after the
    // other, which the engine reads in place until the run is finished: both are reserved for the
    // whole run, so that nothing bound ever moves. Emptied after each run, they keep their room
    // for the next.
    std::vector<QVariant> m_bound;
    std::vector<char> m_ascii;
};

EngineStatement::EngineStatement(sqlite3 *connection, const QString &sql, std::function<void()> noteBusy)
    : m_connection(connection), m_noteBusy(std::move(noteBusy))
{
    const void *tail = nullptr;
    const int size = int((sql.size() + 1) * qsizetype(sizeof(QChar)));
    if (sqlite3_prepare16_v2(m_connection, sql.constData(), size, &m_statement, &tail) != SQLITE_OK)
        throw engineFailure("Unable to execute statement");
    if (tail && !QString(static_cast<const QChar *>(tail)).trimmed().isEmpty()) {
        sqlite3_finalize(m_statement);
        throw Failure(Failure::Kind::Database, QStringLiteral("Unable to execute multiple statements at a time"));
    }
}

Failure EngineStatement::engineFailure(const char *what) const
{
    const bool busy = isBusyCode(sqlite3_errcode(m_connection));
    if (busy)
        m_noteBusy();
    const auto *message = static_cast<const char16_t *>(sqlite3_errmsg16(m_connection));
    return lastFailure(m_connection, busy, QString::fromUtf16(message) + QLatin1Char(' ') + QLatin1String(what));
}

void EngineStatement::fail(const char *what)
{
    const Failure failure = engineFailure(what);
    finish();
    throw failure;
}

void EngineStatement::finish()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_bound.clear();
    m_ascii.clear();
}

int EngineStatement::bind(int index, const QVariant &value)
{
    // `value` is as toSqlValue gives it: dates are texts by then, texts are never null and truth
    // values are numbers. The kinds nearly every value has are read in place.
    switch (value.typeId()) {
    case QMetaType::Double:
        return sqlite3_bind_double(m_statement, index, *static_cast<const double *>(value.constData()));
    case QMetaType::Int: return sqlite3_bind_int(m_statement, index, *static_cast<const int *>(value.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(m_statement, index, *static_cast<const qlonglong *>(value.constData()));
    case QMetaType::UInt: return sqlite3_bind_int64(m_statement, index, value.toLongLong());
    case QMetaType::QString: return bindText(index, *static_cast<const QString *>(value.constData()));
    default: break;
    }
    if (value.isNull())
        return sqlite3_bind_null(m_statement, index);
    if (value.typeId() == QMetaType::QByteArray) {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(m_statement, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    const QString text = value.toString();
    return sqlite3_bind_text16(m_statement, index, text.constData(), int(text.size() * qsizetype(sizeof(QChar))),
                               SQLITE_TRANSIENT);
}

int EngineStatement::bindText(int index, const QString &text)
{
    // Most texts are plain ASCII, which is its own UTF-8: the engine takes it as it stores it.
    // Any other text goes as UTF-16, which the engine converts as the driver's binding has it do.
    const auto *characters = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (characters[i] >= 0x80)
            return sqlite3_bind_text16(m_statement, index, characters, int(size * qsizetype(sizeof(QChar))),
                                       SQLITE_STATIC);
    }
    // An empty text needs a place too: the engine binds a text without one as Null.
    if (size == 0)
        return sqlite3_bind_text(m_statement, index, "", 0, SQLITE_STATIC);
    const std::size_t at = m_ascii.size();
    for (qsizetype i = 0; i < size; ++i)
        m_ascii.push_back(char(characters[i]));
    return sqlite3_bind_text(m_statement, index, m_ascii.data() + at, int(size), SQLITE_STATIC);
}

bool EngineStatement::run(const QVariantList &values)
{
    m_bound.reserve(std::size_t(values.size()));
    for (const QVariant &value : values)
        m_bound.push_back(toSqlValue(value));
    return runBound(m_bound);
}

bool EngineStatement::runBound(std::span<const QVariant> bound)
{
    if (sqlite3_bind_parameter_count(m_statement) != qsizetype(bound.size())) {
        finish();
        throw Failure(Failure::Kind::Database, QStringLiteral("Parameter count mismatch"));
    }
    std::size_t textSize = 0;
    for (const QVariant &value : bound) {
        if (value.typeId() == QMetaType::QString)
            textSize += std::size_t(static_cast<const QString *>(value.constData())->size());
    }
    m_ascii.reserve(textSize);
    for (std::size_t i = 0; i < bound.size(); ++i) {
        if (bind(int(i + 1), bound[i]) != SQLITE_OK)
            fail("Unable to bind parameters");
    }
    if (next())
        return true;
    finish();
    return false;
}

QVariant EngineStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT: return sqlite3_column_double(m_statement, column);
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(static_cast<const QChar *>(sqlite3_column_text16(m_statement, column)),
                       sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(QChar)));
    }
}

std::optional<QByteArrayView> EngineStatement::storedText(int column) const
{
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

QString EngineStatement::columnName(int column) const
{
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(m_statement, column)));
}

bool EngineStatement::next()
{
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    // A failed step leaves its error to the reset, which also ends the run.
    if (sqlite3_reset(m_statement) != SQLITE_OK || step != SQLITE_DONE)
        fail("Unable to fetch row");
    return false;
}

// A statement through the database driver, as the record sets run theirs.
class DriverStatement final : public CachedStatement
{
public:
    // A failure of the driver for a held database calls noteBusy.
    DriverStatement(const QSqlDatabase &db, const QString &sql, std::function<void()> noteBusy);

    bool run(const QVariantList &values) override;
    bool runBound(std::span<const QVariant> bound) override;
    QVariant value(int column) const override { return m_query.value(column); }
    std::optional<QByteArrayView> storedText(int) const override { return std::nullopt; }
    QString columnName(int column) const override { return m_query.record().fieldName(column); }
    bool next() override { return m_query.next(); }
    void finish() override { m_query.finish(); }
    std::optional<int> placeholders() const override { return std::nullopt; }

private:
    void prepare();
    // Runs the statement with the values bound to its first row.
    bool exec();
    [[noreturn]] void fail(const QSqlError &error) const;

    QString m_sql;
    QSqlQuery m_query;
    std::function<void()> m_noteBusy;
};

DriverStatement::DriverStatement(const QSqlDatabase &db, const QString &sql, std::function<void()> noteBusy)
    : m_sql(sql), m_query(db), m_noteBusy(std::move(noteBusy))
{
    m_query.setForwardOnly(true);
    prepare();
}

void DriverStatement::prepare()
{
    if (!m_query.prepare(m_sql))
        fail(m_query.lastError());
}

void DriverStatement::fail(const QSqlError &error) const
{
    const bool busy = isBusyError(error);
    if (busy)
        m_noteBusy();
    dao::fail(QString(), error, busy);
}

bool DriverStatement::run(const QVariantList &values)
{
    // The driver keeps the values of the last run for the placeholders that a shorter list leaves
    // out; prepared anew, the statement holds none, and the driver refuses the short list.
    if (values.size() < m_query.boundValues().size())
        prepare();
    bindValues(m_query, values);
    return exec();
}

bool DriverStatement::runBound(std::span<const QVariant> bound)
{
    if (qsizetype(bound.size()) < m_query.boundValues().size())
        prepare();
    for (std::size_t i = 0; i < bound.size(); ++i)
        m_query.bindValue(int(i), bound[i]);
    return exec();
}

bool DriverStatement::exec()
{
    if (!m_query.exec()) {
        const QSqlError error = m_query.lastError();
        finish();
        fail(error);
    }
    return m_query.next();
}

} // namespace

// ---------------------------------------------------------------- RowReader

RowReader::RowReader(std::unique_ptr<CachedStatement> statement, bool hasRow)
    : m_statement(std::move(statement)), m_atEnd(!hasRow)
{}

RowReader::RowReader(RowReader &&) noexcept = default;
RowReader::~RowReader() = default;

void RowReader::moveNext()
{
    if (!m_atEnd)
        m_atEnd = !m_statement->next();
}

QVariant RowReader::field(int column) const
{
    if (m_atEnd)
        throw Failure(Failure::Kind::NotFound, QStringLiteral("No current record."));
    return m_statement->value(column);
}

qint32 RowReader::int32(int column) const
{
    return wholeNumber32(field(column), [&] { return m_statement->columnName(column); });
}

std::optional<QByteArrayView> RowReader::storedText(int column) const
{
    if (m_atEnd)
        throw Failure(Failure::Kind::NotFound, QStringLiteral("No current record."));
    return m_statement->storedText(column);
}

// ---------------------------------------------------------------- Statement

namespace {

void requirePlaceholders(const CachedStatement &statement, qsizetype values)
{
    const std::optional<int> placeholders = statement.placeholders();
    if (placeholders && values != *placeholders)
        throw Failure(Failure::Kind::Invalid,
                      QStringLiteral("%1 values given for %2 placeholders").arg(values).arg(*placeholders));
}

} // namespace

void Statement::run(const QVariantList &values)
{
    requirePlaceholders(*m_statement, values.size());
    m_statement->run(values);
    m_statement->finish();
}

void Statement::run(const Row &row)
{
    requirePlaceholders(*m_statement, row.size());
    m_statement->runBound(row.values());
    m_statement->finish();
}

// ---------------------------------------------------------------- StatementText

StatementText::StatementText(QString sql) : m_sql(std::move(sql))
{
    static QAtomicInteger<quint64> s_made;
    m_number = std::size_t(s_made.fetchAndAddRelaxed(1));
}

// ---------------------------------------------------------------- Database

Database::Database(const QString &path, Open mode, Statements statements)
    : m_path(path), m_connection(QStringLiteral("kvdorin-dao-%1").arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
    if (mode == Open::Existing && !QFileInfo(path).isFile())
        throw Failure(Failure::Kind::NotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // The engine's waits for the disk go beside the window.
    enginesyncs::Install();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    const QString busyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(s_busyTimeoutMs.load());
    m_db.setConnectOptions(s_readOnly ? busyTimeout + QStringLiteral(";QSQLITE_OPEN_READONLY") : busyTimeout);
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        closeConnection();
        fail(path, error, isBusyError(error));
    }
    if (statements == Statements::DirectWhenSameEngine && driverRunsLinkedEngine(m_db))
        m_connectionHandle = engineConnection(m_db);
    // The busy rule: where statements run on the engine's connection its own handler waits;
    // through the driver its time-out (above) does.
    if (m_connectionHandle)
        sqlite3_busy_handler(m_connectionHandle, &Database::whileBusy, this);
}

Database::~Database()
{
    m_statements.clear();
    m_numbered.clear();
    // SQLite rolls back a transaction still open when its connection closes.
    closeConnection();
}

void Database::closeConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values, Scroll scroll)
{
    refuseWhileWaiting();
    QSqlQuery query(m_db);
    query.setForwardOnly(scroll == Scroll::ForwardOnly);
    if (!query.prepare(sql))
        failDriverCall(query.lastError());
    bindValues(query, values);
    if (!query.exec())
        failDriverCall(query.lastError());
    return query;
}

std::unique_ptr<CachedStatement> Database::newStatement(const QString &sql)
{
    refuseWhileWaiting();
    if (m_connectionHandle)
        return std::make_unique<EngineStatement>(m_connectionHandle, sql, [this] { noteBusy(); });
    return std::make_unique<DriverStatement>(m_db, sql, [this] { noteBusy(); });
}

const std::shared_ptr<CachedStatement> &Database::cachedStatement(const QString &sql)
{
    refuseWhileWaiting();
    auto statement = m_statements.find(sql);
    if (statement == m_statements.end()) {
        if (m_statements.size() >= kCachedStatements)
            m_statements.clear();
        statement = m_statements.insert(sql, newStatement(sql));
    }
    return *statement;
}

void Database::execute(const QString &sql, const QVariantList &values)
{
    CachedStatement &statement = *cachedStatement(sql);
    statement.run(values);
    statement.finish();
}

Recordset Database::openRecordset(const QString &sql, const QVariantList &values, Scroll scroll)
{
    return Recordset(run(sql, values, scroll));
}

RowReader Database::readRows(const QString &sql, const QVariantList &values)
{
    // A statement of its own, which stays on its row while other statements run.
    std::unique_ptr<CachedStatement> statement = newStatement(sql);
    const bool hasRow = statement->run(values);
    return RowReader(std::move(statement), hasRow);
}

Statement Database::prepare(const QString &sql)
{
    return Statement(cachedStatement(sql));
}

const std::shared_ptr<CachedStatement> &Database::numberedStatement(const StatementText &text)
{
    refuseWhileWaiting();
    if (text.m_number >= m_numbered.size())
        m_numbered.resize(text.m_number + 1);
    std::shared_ptr<CachedStatement> &statement = m_numbered[text.m_number];
    if (!statement)
        statement = newStatement(text.sql());
    return statement;
}

Statement Database::prepare(const StatementText &text)
{
    return Statement(numberedStatement(text));
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    CachedStatement &statement = *cachedStatement(sql);
    const QVariant value = statement.run(values) ? statement.value(0) : QVariant();
    statement.finish();
    return value;
}

QVariant Database::scalar(const StatementText &text, const Row &row)
{
    CachedStatement &statement = *numberedStatement(text);
    const QVariant value = statement.runBound(row.values()) ? statement.value(0) : QVariant();
    statement.finish();
    return value;
}

qint64 Database::nextSeqNo(const QString &table, const QString &keyColumn)
{
    const QVariant max = scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table));
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

bool Database::tableExists(const QString &table)
{
    return !scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                   {table})
                .isNull();
}

void Database::checkReadable()
{
    scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
}

QStringList Database::columnNames(const QString &table)
{
    QStringList names;
    QSqlQuery query = run(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString Database::savepointName(int level)
{
    // Every log a store writes opens and releases a savepoint: the names of the levels a store
    // reaches are made once.
    constexpr int kNamed = 8;
    static const auto named = [] {
        std::array<QString, kNamed> names;
        for (int n = 0; n < kNamed; ++n)
            names[std::size_t(n)] = QStringLiteral("kvdorin") + QString::number(n);
        return names;
    }();
    if (level >= 0 && level < kNamed)
        return named[std::size_t(level)];
    return QStringLiteral("kvdorin") + QString::number(level);
}

void Database::failLostTransaction() const
{
    throw Failure(Failure::Kind::Database,
                  QStringLiteral("The transaction was rolled back by the database engine after an earlier failure"));
}

void Database::failDriverCall(const QSqlError &error)
{
    // The driver drops the engine's code from some failures (a commit's, say); on the engine's
    // connection its last code tells it.
    const bool busy = isBusyError(error) || (m_connectionHandle && isBusyCode(sqlite3_errcode(m_connectionHandle)));
    if (busy)
        noteBusy();
    fail(QString(), error, busy, m_connectionHandle);
}

void Database::noteBusy()
{
    if (m_foundBusy)
        return;
    m_foundBusy = true;
    // The engine's busy handler stops waiting by itself once m_foundBusy is set; through the
    // driver only the connection's time-out can stop the next statements waiting.
    if (!m_connectionHandle)
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA busy_timeout = 0"));
}

void Database::stopWaitingWhen(std::function<bool()> stop)
{
    m_stopWaiting = std::move(stop);
}

int Database::whileBusy(void *database, int tries) noexcept
{
    Database &db = *static_cast<Database *>(database);
    // Nothing may leave the engine's frames as an exception: a wait that throws (its stop, or an
    // event handled meanwhile) ends, and the statement fails as a held database's.
    try {
        if (tries == 0) {
            db.m_busyClock.start();
            db.m_waitBegan = userinput::now();
        }
        if (db.m_foundBusy || db.m_busyClock.elapsed() >= s_busyTimeoutMs || (db.m_stopWaiting && db.m_stopWaiting()))
            return 0;
        const QScopedValueRollback waiting(db.m_waiting, true);
        pauseWhileHeld(db.m_waitBegan);
        return 1;
    } catch (const std::exception &failure) {
        qWarning("A wait for a held database ended in an exception: %s", failure.what());
    } catch (...) {
        qWarning("A wait for a held database ended in an exception");
    }
    return 0;
}

void Database::refuseWhileWaiting() const
{
    if (m_waiting)
        throw Failure(Failure::Kind::Busy,
                      QStringLiteral("A statement was asked for while this connection waits for a held database"));
    if (diskwait::waiting())
        throw Failure(Failure::Kind::Busy,
                      QStringLiteral("A statement was asked for while the disk makes a write of this thread durable"));
}

void Database::beginTrans()
{
    refuseWhileWaiting();
    if (m_depth == 0) {
        if (!m_db.transaction())
            failDriverCall(m_db.lastError());
    } else if (m_transactionLost) {
        failLostTransaction();
    } else {
        execute(QStringLiteral("SAVEPOINT ") + savepointName(m_depth));
    }
    ++m_depth;
}

void Database::commitTrans()
{
    refuseWhileWaiting();
    if (m_depth <= 0)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("No transaction to commit"));
    if (m_transactionLost)
        failLostTransaction();
    if (m_depth > 1)
        execute(QStringLiteral("RELEASE ") + savepointName(m_depth - 1));
    else if (!m_db.commit())
        failDriverCall(m_db.lastError());
    --m_depth;
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        m_db.rollback();
        m_transactionLost = false;
        return;
    }
    if (m_transactionLost)
        return;
    // Undoes the savepoint's work and ends it; this fails when the engine has already rolled back
    // the whole transaction.
    const QString name = savepointName(m_depth);
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("ROLLBACK TO ") + name) || !query.exec(QStringLiteral("RELEASE ") + name))
        m_transactionLost = true;
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_db.commitTrans();
    m_done = true;
}

} // namespace dao
