#pragma once

#include "platform/Failure.h"
#include "platform/InputClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct sqlite3;

// The database engine of the program: one SQLite file, opened for a batch of statements and
// closed after it. Every value reaches the engine as a bound parameter, converted by one rule:
// dates become "yyyy-MM-dd HH:mm:ss" text (an invalid date Null), truth values 1 or 0,
// single-precision values their shortest decimal text (so 20.9f is stored as 20.9), texts as they
// are, an empty text as an empty text; only an empty QVariant is Null. A failed statement throws a
// Failure of kind Database that carries the engine's message, or of kind Busy when another
// connection held the database and the statement gave up waiting for it.
//
// Every connection waits for a database another program holds by one rule: the statement that
// meets the lock lets the window's events through while it waits (the windows paint, the timers
// run, the link's data comes in), gives up after kBusyTimeoutMs, and from then on no statement of
// that connection waits: each that meets the lock fails at once. The user's input of the wait is
// handled in it (userinput::RefusedWhileWaiting, platform/UserInput.h): no window of the program
// takes a click, key, wheel turn or close request begun meanwhile, not even one the running command
// opened, but the progress window's Cancel; the user is told, and nothing of it is left to run once
// the statement is over. What the user gave before the wait reaches its control after it.
//
// The engine's waits for the disk to make its writes durable (a commit's syncs) run beside the
// window by the same rule for input (platform/EngineSyncs.h), and no statement of the thread runs
// from inside them.
namespace dao {

// The text of a stored date of the years 1 to 9999; a year outside them is written with the digits
// it needs and a "-" before year 1 (boundDate).
inline constexpr const char *kDateFormat = "yyyy-MM-dd HH:mm:ss";
// How long a statement waits for the database while another connection holds it.
inline constexpr int kBusyTimeoutMs = 1000;

// While it lives, a statement waits for a held database at most `ms` (from 0 to kBusyTimeoutMs)
// instead of kBusyTimeoutMs, by the same rule otherwise: a test of what another program's hold
// stops, where the length of the wait is not what it looks at, has the wait run out sooner. Made
// before the connections it bounds open; one at a time.
class ShorterBusyWait
{
public:
    explicit ShorterBusyWait(int ms);
    ~ShorterBusyWait();
    ShorterBusyWait(const ShorterBusyWait &) = delete;
    ShorterBusyWait &operator=(const ShorterBusyWait &) = delete;
};

// The value as it is bound to a statement.
QVariant toSqlValue(const QVariant &value);
// The bound forms of the values whose type is known, the ones toSqlValue makes of a QVariant of
// that type: a text (a null text an empty one), a date (its stored text; an invalid date Null), a
// single-precision value (its shortest decimal text, read back as a double), a truth value (1 or 0).
// Whole numbers of 32 bits and more and doubles are bound as they are.
QVariant boundText(const QString &text);
QVariant boundDate(const QDateTime &date);
QVariant boundSingle(float value);
inline QVariant boundTruth(bool value)
{
    return value ? 1 : 0;
}
// A stored date text back to a date; an invalid date for Null or unreadable text.
QDateTime toDate(const QVariant &stored);

// While set, every database is opened for reading only, so that the engine refuses every write
// (the data folder is open for looking only).
void setReadOnly(bool readOnly);
bool isReadOnly();

// The bytes of a new database file that holds what `statements` make, built in memory by the
// engine, so that nothing is written to any file until the caller writes the whole. Throws
// Failure Database with the engine's message for a statement it refuses.
QByteArray NewDatabaseImage(const QStringList &statements);

// How a record set may move. A scrollable set keeps every row it has read, so that it can go back
// to its first row and count its rows; a forward-only set holds only the current row, for a reader
// that passes over many rows once.
enum class Scroll { Any, ForwardOnly };

// The rows of one select statement. A record set must not outlive its Database.
class Recordset
{
public:
    // True when the set is past its last row (or empty).
    bool atEnd() const { return m_eof; }
    // Back to the first row; a forward-only set throws Failure Invalid.
    void moveFirst();
    void moveNext();
    // Number of rows of the whole set; a forward-only set throws Failure Invalid.
    int recordCount();

    bool hasField(const QString &name) const;
    // The position of the column `name` (any case) among the set's columns; throws for a missing
    // one. A reader of many rows finds its columns once and reads them by position.
    int columnOf(const QString &name) const;
    // The field of the current row; a Null QVariant for an empty field. Throws for a missing field.
    QVariant field(const QString &name) const { return field(columnOf(name)); }
    QVariant field(int column) const;
    bool isNull(const QString &name) const { return field(name).isNull(); }
    QString text(const QString &name) const { return field(name).toString(); }
    QString text(int column) const { return field(column).toString(); }
    qint64 integer(const QString &name, qint64 nullValue = 0) const;
    // A number that must fit 32 bits (a log number), read in 64: 0 for Null; a stored number
    // beyond 32 bits throws Failure Overflow, a value that is no whole number Failure TypeMismatch,
    // each naming the column and the value.
    qint32 int32(const QString &name) const { return int32(columnOf(name)); }
    qint32 int32(int column) const;
    double number(const QString &name, double nullValue = 0) const;
    bool truth(const QString &name) const { return integer(name) != 0; }
    QDateTime date(const QString &name) const { return toDate(field(name)); }
    QStringList fieldNames() const;

private:
    friend class Database;
    explicit Recordset(QSqlQuery &&query);
    [[noreturn]] static void failForwardOnly(const char *what);
    QSqlQuery m_query;
    // The column of `name` (any case), -1 for none. The search starts at the column found last, so
    // that a reader going through the columns in their order finds each at the first try.
    int columnIndex(const QString &name) const;
    QStringList m_columns; // the names of the columns, taken once: reading them row by row is slow
    mutable int m_lastColumn = 0;
    bool m_eof = true;
};

class CachedStatement;

// The rows of one select statement read once from the first row to the last, straight from the
// engine where the connection runs statements on it: for a reader that passes over very many rows,
// reads only the columns it asks for and compares or hashes texts where the engine holds them. It
// must not outlive its Database.
class RowReader
{
public:
    RowReader(RowReader &&) noexcept;
    ~RowReader();

    bool atEnd() const { return m_atEnd; }
    void moveNext();
    // The field of the current row, as a record set reads it.
    QVariant field(int column) const;
    // A number that must fit 32 bits, read as Recordset::int32 reads it.
    qint32 int32(int column) const;
    // The text the field holds (UTF-8), where the engine holds it: valid until the next move or the
    // next field() of that column. None when the field holds no text (a number, bytes or Null) or
    // the rows are read through the driver.
    std::optional<QByteArrayView> storedText(int column) const;

private:
    friend class Database;
    explicit RowReader(std::unique_ptr<CachedStatement> statement, bool hasRow);
    std::unique_ptr<CachedStatement> m_statement;
    bool m_atEnd;
};

// The values of one run of a statement, in the order of its placeholders, each held in the form it
// is bound in from the moment it is added: the statement binds them as they stand. A value whose
// type is known at the call goes straight to that form; a QVariant goes through toSqlValue. A store
// fills one row for each run; clear() keeps the room, so that a row filled again and again
// allocates once.
class Row
{
public:
    Row &add(const QVariant &value) { return push(toSqlValue(value)); }
    Row &add(const QString &text) { return push(boundText(text)); }
    Row &add(const QDateTime &date) { return push(boundDate(date)); }
    Row &add(float value) { return push(boundSingle(value)); }
    Row &add(double value) { return push(value); }
    Row &add(bool value) { return push(boundTruth(value)); }
    // Narrower whole numbers come here too, as toSqlValue widens them.
    Row &add(int value) { return push(value); }
    Row &add(uint value) { return push(value); }
    Row &add(qint64 value) { return push(value); }
    // A pointer would be taken for a truth value: a text is added as a QString.
    template <typename Pointee>
    Row &add(const Pointee *) = delete;
    // Replaces the value at `position` (from 0).
    void set(qsizetype position, const QVariant &value) { m_values[std::size_t(position)] = toSqlValue(value); }
    void clear() { m_values.clear(); }
    void reserve(qsizetype size) { m_values.reserve(std::size_t(size)); }
    qsizetype size() const { return qsizetype(m_values.size()); }
    std::span<const QVariant> values() const { return m_values; }

private:
    Row &push(QVariant &&bound)
    {
        m_values.push_back(std::move(bound));
        return *this;
    }
    std::vector<QVariant> m_values;
};

// The text of a statement the program runs on many rows and many connections (an insert of a
// store, made once for the program's life): each connection prepares it once and finds it again by
// the number it was given, without hashing its text, which for an insert of a hundred columns
// costs more than binding them.
class StatementText
{
public:
    explicit StatementText(QString sql);
    StatementText(const StatementText &) = delete;
    StatementText &operator=(const StatementText &) = delete;
    const QString &sql() const { return m_sql; }

private:
    friend class Database;
    QString m_sql;
    std::size_t m_number;
};

// A statement prepared once and run many times with different values. It must not outlive its
// Database.
class Statement
{
public:
    // Runs the statement with `values`, one for each placeholder; never with a value of an earlier
    // run. Another number of values runs nothing and throws Failure: Invalid where the statement
    // runs straight on the engine, the driver's Database failure where it goes through the driver.
    void run(const QVariantList &values);
    // The same with the values of `row`, bound as they stand.
    void run(const Row &row);

private:
    friend class Database;
    explicit Statement(std::shared_ptr<CachedStatement> statement) : m_statement(std::move(statement)) {}
    std::shared_ptr<CachedStatement> m_statement;
};

class Database
{
public:
    enum class Open { Existing, CreateIfMissing };
    // How execute, scalar and prepared statements reach the engine; record sets always go through
    // the database driver.
    enum class Statements {
        // Straight on the engine's connection under the driver (much faster for the stores'
        // thousands of rows) when the engine library the program links is the one the driver runs
        // on: their source ids are the same and the driver gives its connection. Otherwise
        // through the driver.
        DirectWhenSameEngine,
        // Through the driver always.
        ThroughDriver,
    };
    // Opens the SQLite file at path. Throws on failure, and for a missing file unless asked to
    // create it, so that a reader never leaves an empty database behind.
    explicit Database(const QString &path, Open mode = Open::Existing,
                      Statements statements = Statements::DirectWhenSameEngine);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return m_path; }
    // Whether statements run straight on the engine's connection (Statements).
    bool runsStatementsDirectly() const { return m_connectionHandle != nullptr; }

    void execute(const QString &sql, const QVariantList &values = {});
    Recordset openRecordset(const QString &sql, const QVariantList &values = {}, Scroll scroll = Scroll::Any);
    RowReader readRows(const QString &sql, const QVariantList &values = {});
    Statement prepare(const QString &sql);
    // The statement of `text`, prepared on this connection the first time it is asked for.
    Statement prepare(const StatementText &text);
    // The first column of the first row, Null when there is none.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // The same for the statement of `text` with the values of `row`, bound as they stand.
    QVariant scalar(const StatementText &text, const Row &row);
    // The largest SeqNo of a table plus 1 (1 for an empty table). The table name is the
    // program's own, never outside input.
    qint64 nextSeqNo(const QString &table, const QString &keyColumn = QStringLiteral("SeqNo"));

    bool tableExists(const QString &table);
    QStringList columnNames(const QString &table);
    // Reads the file's schema. The engine reads a file only at its first statement, so that a file
    // that is no database, or that cannot be read, fails here with the engine's reason rather than
    // at a later statement.
    void checkReadable();

    // Transactions nest. The outermost begins and commits the engine's transaction; one begun inside
    // it is a savepoint that commits into it and rolls back alone. When the engine has rolled back
    // the whole transaction under a savepoint (as it does after some failures), nothing more runs
    // in it: beginning a savepoint and committing throw until the outermost is rolled back.
    void beginTrans();
    void commitTrans();
    void rollback();
    // The transactions begun and not yet committed or rolled back.
    int transactionDepth() const { return m_depth; }
    // Whether the engine rolled back the open transaction under a savepoint.
    bool transactionLost() const { return m_transactionLost; }

    // Ends the wait for a held database as soon as `stop` answers true (the user cancelled; or
    // always, for a look that must never wait), besides the bound of the busy rule. An empty
    // function leaves the bound alone. Where statements go through the driver
    // (Statements::ThroughDriver, or another engine under it), the driver's plain wait of
    // kBusyTimeoutMs stands instead, without the window's events, until the first statement fails
    // for a held database, and none waits after it.
    void stopWaitingWhen(std::function<bool()> stop);
    // Whether a statement failed because another connection held the database (its wait ran out
    // or was stopped).
    bool foundBusy() const { return m_foundBusy; }

private:
    // Statements run through execute, scalar and prepare are prepared once per connection and kept,
    // up to this many: a store repeats the same few statements for every record.
    static constexpr qsizetype kCachedStatements = 64;

    QSqlQuery run(const QString &sql, const QVariantList &values, Scroll scroll = Scroll::Any);
    // A statement for `sql` on this connection: on the engine where it runs statements directly.
    std::unique_ptr<CachedStatement> newStatement(const QString &sql);
    // The statement prepared once for `sql` on this connection.
    const std::shared_ptr<CachedStatement> &cachedStatement(const QString &sql);
    // The statement prepared once for `text` on this connection, found by its number.
    const std::shared_ptr<CachedStatement> &numberedStatement(const StatementText &text);
    // Closes the engine's connection and forgets it.
    void closeConnection();
    static QString savepointName(int level);
    [[noreturn]] void failLostTransaction() const;
    // Throws the failure of a call through the driver, noting first whether it came of a held database.
    [[noreturn]] void failDriverCall(const QSqlError &error);
    // Notes that a statement failed for a held database; from then on no statement waits for it.
    void noteBusy();
    // The engine runs nothing on a connection from inside that connection's own wait (the window's
    // events handled meanwhile might ask it to), nor on any connection of the thread from inside a
    // wait for the disk (platform/DiskWait.h), in which a commit may stand: such a statement fails
    // as a held database's.
    void refuseWhileWaiting() const;
    // The engine's busy handler of the connection: answers whether to try again.
    static int whileBusy(void *database, int tries) noexcept;
    QString m_path;
    QString m_connection;
    QSqlDatabase m_db;
    sqlite3 *m_connectionHandle = nullptr; // the engine's connection under m_db, when statements run on it
    QHash<QString, std::shared_ptr<CachedStatement>> m_statements;
    std::vector<std::shared_ptr<CachedStatement>> m_numbered; // by StatementText number
    int m_depth = 0;
    bool m_transactionLost = false;
    std::function<bool()> m_stopWaiting;
    QElapsedTimer m_busyClock;         // since the engine began to wait for the lock
    userinput::Moment m_waitBegan = 0; // when it began (userinput::now)
    bool m_foundBusy = false;
    bool m_waiting = false; // the busy handler is letting the window's events through
};

// Commits on commit(); rolls back when it goes out of scope uncommitted (a failure was thrown).
// Inside another transaction of the same database it is a savepoint of that one.
class Transaction
{
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.beginTrans(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace dao
