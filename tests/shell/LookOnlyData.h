#pragma once

#include "DownloadFixture.h"

#include "core/DatabaseSchema.h"
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// A data folder whose database is damaged: the data opens for looking only.
inline QString damagedDatabaseIn(const QTemporaryDir &data)
{
    QFile file(QDir(data.path()).filePath(QStringLiteral("KVDorin.mdb")));
    if (file.open(QIODevice::WriteOnly))
        file.write("not a database at all, only text");
    return data.path();
}

// The kinds of data folder the program may only look at.
enum class LookOnlyKind {
    ReadOnlyFolder,       // a whole database in a folder that cannot be written
    ReadOnlyDatabaseFile, // a whole database that cannot be written, in a folder that can
    DamagedDatabase,      // a file that is no database
};

// Makes `data` a data folder the program may only look at, of the kind given; `readOnly` keeps
// the folder or the database unwritable while it lives. False when this user may write whatever
// its permissions say, so that nothing read-only can be made (the caller skips).
inline bool makeLookOnlyData(const QTemporaryDir &data, LookOnlyKind kind, std::optional<ReadOnlyPath> &readOnly)
{
    if (kind == LookOnlyKind::DamagedDatabase) {
        damagedDatabaseIn(data);
        return true;
    }
    const QString database = QDir(data.path()).filePath(QStringLiteral("KVDorin.mdb"));
    modMain::CreateEmptyDatabase(database);
    if (kind == LookOnlyKind::ReadOnlyFolder) {
        readOnly.emplace(data.path(), ReadOnlyPath::Folder);
        return !QFile(QDir(data.path()).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    }
    readOnly.emplace(database, ReadOnlyPath::File);
    return !QFile(database).open(QIODevice::ReadWrite);
}

// The rows of a test run on each kind of look-only data folder: its column "kind".
inline void addLookOnlyDataRows()
{
    QTest::addColumn<LookOnlyKind>("kind");
    QTest::newRow("read-only data folder") << LookOnlyKind::ReadOnlyFolder;
    QTest::newRow("read-only database file") << LookOnlyKind::ReadOnlyDatabaseFile;
    QTest::newRow("damaged database") << LookOnlyKind::DamagedDatabase;
}

// The download fixture, its window not opened yet, on a data folder the program may only look at,
// of the kind given. Not `made` when this user may write whatever the permissions say (the test
// skips).
struct LookOnlyDownloadFixture
{
    explicit LookOnlyDownloadFixture(LookOnlyKind kind)
        : download({QStringLiteral("DataLocation\t") + data.path()}), made(makeLookOnlyData(data, kind, readOnly))
    {}

    QTemporaryDir data;
    DownloadFixture download;
    std::optional<ReadOnlyPath> readOnly;
    bool made;
};
