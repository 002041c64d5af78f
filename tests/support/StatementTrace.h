#pragma once

// Hands a function every statement the engine begins on each connection opened while a
// StatementTrace is alive: how the benchmarks learn the SQL the program runs. Header-only; its user
// links SQLite. One trace at a time.

#include <QtGlobal>

#include <sqlite3.h>

#include <cstring>
#include <functional>

class StatementTrace
{
public:
    // `connection` tells the connections opened meanwhile apart (1, 2, ...); `sql` is the statement's
    // text as prepared, with its placeholders.
    using Handler = std::function<void(quintptr connection, sqlite3_stmt *statement, const char *sql)>;

    explicit StatementTrace(Handler handler)
    {
        Q_ASSERT(!s_handler);
        s_handler = std::move(handler);
        s_connections = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
    }
    ~StatementTrace()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
        s_handler = nullptr;
    }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

private:
    static int traceStatement(unsigned, void *connection, void *prepared, void *text)
    {
        const char *sql = static_cast<const char *>(text);
        // A trigger's statements run within the statement that fired it.
        if (s_handler && std::strncmp(sql, "--", 2) != 0)
            s_handler(quintptr(connection), static_cast<sqlite3_stmt *>(prepared), sql);
        return 0;
    }

    static int traceNewConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, reinterpret_cast<void *>(++s_connections));
        return SQLITE_OK;
    }

    static inline Handler s_handler;
    static inline quintptr s_connections = 0;
};
