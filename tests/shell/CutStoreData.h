#pragma once

#include "core/DatabaseSchema.h"
#include "platform/dao.h"

#include <QDir>
#include <QFile>
#include <QString>

// A data folder left by an import that was cut short, with a stored trend log whose LogNo is past
// 32 bits (log BAD of March 2024): the store's list names a trend file that log may have (which
// the start cannot settle) and a file no row names (which it removes).
struct CutStoreData
{
    explicit CutStoreData(const QString &folder)
        : data(QDir(folder).filePath(QStringLiteral("Data"))),
          kept(QDir(data).filePath(QStringLiteral("24/03/BAD_T1_L7.Dat"))),
          stray(QDir(data).filePath(QStringLiteral("24/03/STRAY_T1_L1.Dat"))),
          list(QDir(data).filePath(QStringLiteral("Placed trend files.txt"))),
          unsettled(QDir(data).filePath(QStringLiteral("Unsettled trend files.txt")))
    {
        const QString database = QDir(folder).filePath(QStringLiteral("KVDorin.mdb"));
        modMain::CreateEmptyDatabase(database);
        dao::Database db(database);
        db.execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, LogNo, FolderID, Names) "
                                  "VALUES (1, 1, ?, '03/24', 'BAD')"),
                   {qint64(1) << 32});
        QDir(data).mkpath(QStringLiteral("24/03"));
        QFile listed(list);
        if (!listed.open(QIODevice::WriteOnly))
            qFatal("CutStoreData: cannot write %s", qPrintable(list));
        for (const QString &file : {kept, stray}) {
            listed.write(QFile::encodeName(file) + '\n');
            if (!QFile(file).open(QIODevice::WriteOnly))
                qFatal("CutStoreData: cannot write %s", qPrintable(file));
        }
    }

    // The start's notice, in English.
    QString notice() const
    {
        return QStringLiteral("Not everything could be read while the trend files of an interrupted import in %1 were "
                              "put in order: The stored number 4294967296 of LogNo is out of range\r\nWhat could not "
                              "be settled is looked at again at the next start.")
            .arg(data);
    }

    QString data;      // the Data folder
    QString kept;      // listed, and the stored log BAD may name it
    QString stray;     // listed, and no row names it
    QString list;      // the store's list
    QString unsettled; // what the start could not settle, for the next start
};
