#pragma once

// Stored logs written straight into a database made by the schema code, for the tests and
// benchmarks of the log tree, its list and the deletion of stored data: each log one Log_Head row,
// detail rows in the table of its kind (readings of a snapshot kind carry the log's serial number
// and date) and, for a trend log, its trend data file where the import would have written it.
// Header-only: only the tests that link the records use it.

#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "records/LogKinds.h"
#include "records/LogType.h"
#include "records/TrendLog.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct StoredLog
{
    StoredLog() = default;
    StoredLog(qint32 seqNo, LogType types) : seqNo(seqNo), types(types) {}

    StoredLog &withSerial(const QVariant &value)
    {
        serialNo = value;
        return *this;
    }
    StoredLog &withIdentity(const QVariant &serial, const QVariant &station, const QVariant &user)
    {
        serialNo = serial;
        stationID = station;
        userID = user;
        return *this;
    }
    StoredLog &withMonth(const QVariant &value)
    {
        folderID = value;
        return *this;
    }
    StoredLog &withDates(const QDateTime &value)
    {
        dates = value;
        return *this;
    }
    StoredLog &withNames(const QString &value)
    {
        names = value;
        return *this;
    }
    StoredLog &withSampling(const QVariant &value)
    {
        sampling = value;
        return *this;
    }
    StoredLog &withModel(const QString &value)
    {
        model = value;
        return *this;
    }

    qint32 seqNo = 0;
    LogType types = LogType::IntervalTrend;
    QVariant serialNo = QStringLiteral("SN1"); // a Null QVariant stores Null
    QVariant stationID = QStringLiteral("ST1");
    QVariant userID = QStringLiteral("US1");
    QVariant folderID = QStringLiteral("01/24");
    QDateTime dates = wallclock::at(QDate(2024, 1, 15), QTime(10, 0));
    QString names; // "LOG<seqNo>" when empty
    QVariant sampling = 0;
    QString model = QStringLiteral("KV-Dorin");
};

class StoredLogs
{
public:
    explicit StoredLogs(const QString &databasePath) : m_db(databasePath) {}

    // The rows of the logs, `detailRows` detail rows each, in one transaction.
    void add(const QList<StoredLog> &logs, int detailRows = 2)
    {
        dao::Transaction transaction(m_db);
        for (const StoredLog &log : logs)
            addOne(log, detailRows);
        transaction.commit();
    }

    // A power event (Power_Type 1 on, 0 off) of the power-event log `relNo`.
    void addPowerEvent(qint32 relNo, const QDateTime &time, bool powerOn)
    {
        m_db.execute(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, ?, ?, ?)"),
                     {nextDetailSeqNo(QStringLiteral("Power_Event")), relNo, time, powerOn});
    }

    // The table SensorHistory that only older files have.
    void createSensorHistory()
    {
        m_db.execute(
            QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER PRIMARY KEY, RelNo INTEGER, Dates TEXT)"));
        m_statements.remove(QStringLiteral("SensorHistory"));
    }

    dao::Database &db() { return m_db; }

    // The first stored log of a kind: its SeqNo (0 when none is stored) and its model.
    struct Head
    {
        qint32 seqNo = 0;
        QString model;
    };
    static Head FirstOfKind(const QString &databasePath, LogType type)
    {
        dao::Database db(databasePath);
        const dao::Recordset head = db.openRecordset(
            QStringLiteral("SELECT SeqNo, Model FROM Log_Head WHERE Types = ? ORDER BY SeqNo"), {logtype::Code(type)});
        if (head.atEnd())
            return {};
        return {qint32(head.integer(QStringLiteral("SeqNo"))), head.text(QStringLiteral("Model"))};
    }

    // The SeqNo of every stored log, ascending.
    static QList<qint32> StoredSeqNos(const QString &databasePath)
    {
        dao::Database db(databasePath);
        QList<qint32> seqNos;
        for (dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT SeqNo FROM Log_head ORDER BY SeqNo"));
             !rows.atEnd(); rows.moveNext())
            seqNos << qint32(rows.integer(QStringLiteral("SeqNo")));
        return seqNos;
    }

    // Every file under the data folder, hidden ones too, as paths relative to it, sorted.
    static QStringList DataFolderFiles()
    {
        QStringList files;
        QDirIterator it(Globals::DataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(Globals::DataFolder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    static QString logName(const StoredLog &log)
    {
        return log.names.isEmpty() ? QStringLiteral("LOG%1").arg(log.seqNo) : log.names;
    }
    static QString trendFile(const StoredLog &log)
    {
        return trendlog::TrendDatFilePath(log.folderID.toString(), logName(log), logtype::Code(log.types), log.seqNo);
    }
    // Whether the import writes a trend file for a log of the kind.
    static bool isTrend(LogType types)
    {
        const logkinds::LogKind *kind = logkinds::Of(types);
        return kind && kind->trendFiles;
    }

private:
    // The detail tables of the kind (none for a kind only print jobs know).
    static QStringList detailTablesOf(LogType types)
    {
        QStringList tables;
        if (const logkinds::LogKind *kind = logkinds::Of(types))
            for (const char *table : kind->detailTables)
                if (table)
                    tables << QLatin1String(table);
        return tables;
    }

    // The detail tables whose rows are readings that carry a serial number and a date of their own.
    static bool holdsReadings(const QString &table)
    {
        return table == QLatin1String("SnapShot") || table == QLatin1String("Leak");
    }

    dao::Statement &statement(const QString &table, const QString &sql)
    {
        auto found = m_statements.find(table);
        if (found == m_statements.end())
            found = m_statements.insert(table, std::make_shared<dao::Statement>(m_db.prepare(sql)));
        return **found;
    }

    qint64 nextDetailSeqNo(const QString &table)
    {
        auto found = m_detailSeqNo.find(table);
        if (found == m_detailSeqNo.end())
            found = m_detailSeqNo.insert(table, m_db.nextSeqNo(table) - 1);
        return ++*found;
    }

    void addOne(const StoredLog &log, int detailRows)
    {
        statement(QStringLiteral("Log_head"),
                  QStringLiteral("INSERT INTO Log_head (SeqNo, Model, Types, SerialNo, StationID, UserID, FolderID,"
                                 " Dates, Names, Sampling, LogNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            .run({log.seqNo, log.model, logtype::Code(log.types), log.serialNo, log.stationID, log.userID, log.folderID,
                  log.dates, logName(log), log.sampling, log.seqNo});
        for (const QString &table : detailTablesOf(log.types)) {
            if (table == QLatin1String("SensorHistory") && !m_db.tableExists(table))
                continue;
            for (int k = 0; k < detailRows; ++k) {
                const qint64 seqNo = nextDetailSeqNo(table);
                if (holdsReadings(table))
                    statement(
                        table,
                        QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, SerialNo, Dates) VALUES (?, ?, ?, ?)").arg(table))
                        .run({seqNo, log.seqNo, log.serialNo, log.dates});
                else
                    statement(table, QStringLiteral("INSERT INTO %1 (SeqNo, RelNo) VALUES (?, ?)").arg(table))
                        .run({seqNo, log.seqNo});
            }
        }
        if (isTrend(log.types))
            writeTrendFile(trendFile(log));
    }

    static void writeTrendFile(const QString &path)
    {
        if (path.isEmpty())
            return;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("StoredLogs: cannot write %s", qPrintable(path));
        file.write(QByteArray(modTrendFile::kRecordSize, '\0'));
    }

    dao::Database m_db;
    QHash<QString, std::shared_ptr<dao::Statement>> m_statements;
    QHash<QString, qint64> m_detailSeqNo;
};
