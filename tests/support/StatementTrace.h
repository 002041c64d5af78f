#pragma once

// Hands a function every statement the engine begins on each connection opened while a
// StatementTrace is alive, and another every run of a statement that has ended: how the benchmarks
// learn the SQL the program runs, and the tests what it read (the engine's counters of a statement,
// sqlite3_stmt_status, hold its runs until then). Header-only; its user links SQLite. One trace at
// a time.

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
    // A run of `statement` has ended (its last row read, or the statement reset).
    using EndHandler = std::function<void(quintptr connection, sqlite3_stmt *statement)>;

    // Either handler may be empty.
    explicit StatementTrace(Handler handler, EndHandler ended = {})
    {
        Q_ASSERT(!s_handler && !s_ended);
        s_handler = std::move(handler);
        s_ended = std::move(ended);
        s_connections = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
    }
    ~StatementTrace()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
        s_handler = nullptr;
        s_ended = nullptr;
    }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

private:
    static int traceStatement(unsigned event, void *connection, void *prepared, void *detail)
    {
        auto *statement = static_cast<sqlite3_stmt *>(prepared);
        if (event == SQLITE_TRACE_PROFILE) {
            if (s_ended)
                s_ended(quintptr(connection), statement);
            return 0;
        }
        const char *sql = static_cast<const char *>(detail);
        // A trigger's statements run within the statement that fired it.
        if (s_handler && std::strncmp(sql, "--", 2) != 0)
            s_handler(quintptr(connection), statement, sql);
        return 0;
    }

    static int traceNewConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, traceStatement,
                         reinterpret_cast<void *>(++s_connections));
        return SQLITE_OK;
    }

    static inline Handler s_handler;
    static inline EndHandler s_ended;
    static inline quintptr s_connections = 0;
};
