#include "platform/dao.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <charconv>
#include <limits>

namespace dao {

namespace {

QAtomicInteger<quint64> s_connectionCounter;
bool s_readOnly = false;

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown database error");
    throw Failure(Failure::Kind::Database, what.isEmpty() ? text : what + QStringLiteral(": ") + text);
}

// The "?" placeholders of a statement, those inside quoted literals left out.
int placeholderCount(const QString &sql)
{
    int count = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            ++count;
        }
    }
    return count;
}

// Binds the values to the statement's placeholders in order, each converted by toSqlValue.
void bindValues(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, toSqlValue(values.at(i)));
}

double shortestDouble(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer)).toDouble();
}

} // namespace

void setReadOnly(bool readOnly)
{
    s_readOnly = readOnly;
}

bool isReadOnly()
{
    return s_readOnly;
}

QVariant toSqlValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QLatin1String(kDateFormat))) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0), Qt::UTC).toString(QLatin1String(kDateFormat)))
                           : QVariant();
    }
    case QMetaType::QString:
        // A null QString would reach the engine as Null; a text is written even when empty.
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Float:
        return shortestDouble(value.toFloat());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    default:
        return value;
    }
}

QDateTime toDate(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    // Read as wall-clock time straight away: parsed as local time, a stored time that falls in
    // the local zone's daylight-saving gap would come back invalid. The fixed form is read digit
    // by digit, since tables read dates by the ten thousand.
    static constexpr char kForm[] = "dddd-dd-dd dd:dd:dd";
    const QString text = stored.toString();
    if (text.size() != qsizetype(sizeof kForm - 1))
        return {};
    int numbers[6] = {};
    int field = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (kForm[i] != 'd') {
            if (c != QLatin1Char(kForm[i]))
                return {};
            ++field;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            numbers[field] = numbers[field] * 10 + (c.unicode() - '0');
        } else {
            return {};
        }
    }
    const QDate date(numbers[0], numbers[1], numbers[2]);
    const QTime time(numbers[3], numbers[4], numbers[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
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
    throw Failure(Failure::Kind::Invalid, QStringLiteral("A forward-only record set cannot %1.").arg(QLatin1String(what)));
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
    const QVariant v = field(column);
    const QString &name = m_columns.at(column);
    if (v.isNull())
        return 0;
    bool whole = false;
    const qint64 stored = v.typeId() == QMetaType::Double ? 0 : v.toLongLong(&whole);
    if (!whole)
        throw Failure(Failure::Kind::TypeMismatch,
                      QStringLiteral("The stored value \"%1\" of %2 is no whole number").arg(v.toString(), name));
    if (stored < std::numeric_limits<qint32>::min() || stored > std::numeric_limits<qint32>::max())
        throw Failure(Failure::Kind::Overflow,
                      QStringLiteral("The stored number %1 of %2 is out of range").arg(stored).arg(name));
    return qint32(stored);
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

// ---------------------------------------------------------------- Statement

void Statement::run(const QVariantList &values)
{
    // A short list would silently reuse the previous run's values.
    if (values.size() != m_placeholders)
        throw Failure(Failure::Kind::Invalid,
                      QStringLiteral("%1 values given for %2 placeholders").arg(values.size()).arg(m_placeholders));
    bindValues(m_query, values);
    if (!m_query.exec())
        fail(QString(), m_query.lastError());
}

// ---------------------------------------------------------------- Database

Database::Database(const QString &path, Open mode)
    : m_path(path),
      m_connection(QStringLiteral("kvdorin-dao-%1").arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
    if (mode == Open::Existing && !QFileInfo(path).isFile())
        throw Failure(Failure::Kind::NotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(s_readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        fail(path, error);
    }
}

Database::~Database()
{
    m_statements.clear();
    // SQLite rolls back a transaction still open when its connection closes.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values, Scroll scroll)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(scroll == Scroll::ForwardOnly);
    if (!query.prepare(sql))
        fail(QString(), query.lastError());
    bindValues(query, values);
    if (!query.exec())
        fail(QString(), query.lastError());
    return query;
}

QSqlQuery &Database::runCached(const QString &sql, const QVariantList &values)
{
    auto statement = m_statements.find(sql);
    if (statement == m_statements.end()) {
        if (m_statements.size() >= kCachedStatements)
            m_statements.clear();
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(QString(), query.lastError());
        statement = m_statements.insert(sql, query);
    }
    QSqlQuery &query = *statement;
    bindValues(query, values);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        fail(QString(), error);
    }
    return query;
}

void Database::execute(const QString &sql, const QVariantList &values)
{
    runCached(sql, values).finish();
}

Recordset Database::openRecordset(const QString &sql, const QVariantList &values, Scroll scroll)
{
    return Recordset(run(sql, values, scroll));
}

Statement Database::prepare(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        fail(QString(), query.lastError());
    return Statement(std::move(query), placeholderCount(sql));
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = runCached(sql, values);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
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
    return QStringLiteral("kvdorin%1").arg(level);
}

void Database::failLostTransaction() const
{
    throw Failure(Failure::Kind::Database,
                  QStringLiteral("The transaction was rolled back by the database engine after an earlier failure"));
}

void Database::beginTrans()
{
    if (m_depth == 0) {
        if (!m_db.transaction())
            fail(QString(), m_db.lastError());
    } else if (m_transactionLost) {
        failLostTransaction();
    } else {
        execute(QStringLiteral("SAVEPOINT ") + savepointName(m_depth));
    }
    ++m_depth;
}

void Database::commitTrans()
{
    if (m_depth <= 0)
        throw Failure(Failure::Kind::Invalid, QStringLiteral("No transaction to commit"));
    if (m_transactionLost)
        failLostTransaction();
    if (m_depth > 1)
        execute(QStringLiteral("RELEASE ") + savepointName(m_depth - 1));
    else if (!m_db.commit())
        fail(QString(), m_db.lastError());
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
