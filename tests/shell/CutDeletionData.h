#pragma once

#include "core/DatabaseSchema.h"
#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "platform/dao.h"
#include "records/LogDeletion.h"
#include "support/SlowFileRemoval.h"
#include "support/StoredLogs.h"

#include <QDir>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

// A data folder left by a Delete of a month of trend logs that was cut short as it began to remove
// their files, as a program killed then leaves it: the deletion committed, the month's logs gone,
// every one of their trend files still there and noted in the list of trend files; the other logs
// stored with their files. The program that uses it links kv_slowremoval: the deletion runs in a
// child process that ends at its first removal of a trend file. Header-only.
struct CutDeletionData
{
    // Stores `logs` into a new database in `folder`, with their files under its Data folder, and
    // brings it up to date as a start does, then deletes the logs of `month` ("mm/yy"), cut short; `cut` tells whether all went as planned.
    CutDeletionData(const QString &folder, const QList<StoredLog> &logs, const QString &month)
    {
        const QDir data(folder);
        Globals::DatabasePath = data.filePath(QStringLiteral("KVDorin.mdb"));
        Globals::DataFolder = data.filePath(QStringLiteral("Data"));
        list = QDir(Globals::DataFolder).filePath(QStringLiteral("Placed trend files.txt"));
        if (modMain::CreateEmptyDatabase(Globals::DatabasePath) || !QDir().mkpath(Globals::DataFolder))
            return;
        {
            StoredLogs stored(Globals::DatabasePath);
            stored.add(logs);
            // The start before the deletion brought the database up to date.
            schema::UpgradeDatabase(stored.db());
        }
        for (const StoredLog &log : logs) {
            if (log.folderID == month)
                listed << StoredLogs::trendFile(log);
            else
                kept << log.seqNo;
        }
        keptFiles = StoredLogs::DataFolderFiles();
        for (const QString &file : std::as_const(listed))
            keptFiles.removeOne(QDir(Globals::DataFolder).relativeFilePath(file));

        const pid_t child = ::fork();
        if (child == 0) {
            slowremoval::onRemoval = [](const char *path) {
                if (QByteArray(path).endsWith(".Dat"))
                    ::_exit(0);
            };
            try {
                dao::Database db(Globals::DatabasePath);
                loghead::Filter ofMonth;
                ofMonth.month = month;
                logdeletion::DeleteLogs(db, QStringLiteral("KV-Dorin"), ofMonth);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = -1;
        cut = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    bool cut = false;
    QString list;          // the list of trend files, which notes every file of the month
    QStringList listed;    // the month's trend files
    QList<qint32> kept;    // the logs still stored
    QStringList keptFiles; // their files, relative to the data folder, sorted
};
