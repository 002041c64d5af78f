#pragma once

// Another program on the database, as a person holds it with the sqlite3 shell: a connection of its
// own that takes a lock and keeps it until the object goes. Header-only.

#include "platform/dao.h"

#include <QString>
#include <QTimer>
#include <QtTest>

#include <initializer_list>

class OtherProgram
{
public:
    enum class Hold {
        Write,     // BEGIN IMMEDIATE: others may read, not write
        Read,      // an open read: others may read; a write cannot be committed
        Exclusive, // BEGIN EXCLUSIVE: others may neither read nor write
    };

    OtherProgram(const QString &databasePath, Hold hold) : m_db(databasePath)
    {
        switch (hold) {
        case Hold::Write: m_db.execute(QStringLiteral("BEGIN IMMEDIATE")); break;
        case Hold::Read:
            m_db.execute(QStringLiteral("BEGIN"));
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            break;
        case Hold::Exclusive: m_db.execute(QStringLiteral("BEGIN EXCLUSIVE")); break;
        }
    }

    // How the rows of a test table name the hold.
    static QString name(Hold hold)
    {
        switch (hold) {
        case Hold::Write: return QStringLiteral("written by another program");
        case Hold::Read: return QStringLiteral("read by another program");
        case Hold::Exclusive: return QStringLiteral("held exclusively");
        }
        return QString();
    }

    // A row of the column "hold" for each hold, named "<what>, <hold>" (or the hold alone).
    static void addRows(std::initializer_list<Hold> holds = {Hold::Write, Hold::Read, Hold::Exclusive},
                        const QString &what = QString())
    {
        for (const Hold hold : holds)
            QTest::newRow(qPrintable(what.isEmpty() ? name(hold) : what + QStringLiteral(", ") + name(hold))) << hold;
    }

private:
    dao::Database m_db;
};

// Counts the ticks of a timer that fires every 10 ms while it lives: whether the window's events
// were handled during a command.
class TimerTicks
{
public:
    TimerTicks()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_ticks; });
        m_timer.start(10);
    }
    int count() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks = 0;
};
