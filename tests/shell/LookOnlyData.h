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

// Makes `data` a data folder the program may only look at: a damaged database in it, or a whole
// database in a folder that `readOnly` keeps unwritable while it lives. False when this user may
// write in any folder, so that a read-only folder cannot be made (the caller skips).
inline bool makeLookOnlyData(const QTemporaryDir &data, bool damaged, std::optional<ReadOnlyFolder> &readOnly)
{
    if (damaged) {
        damagedDatabaseIn(data);
        return true;
    }
    modMain::CreateEmptyDatabase(QDir(data.path()).filePath(QStringLiteral("KVDorin.mdb")));
    readOnly.emplace(data.path());
    return !QFile(QDir(data.path()).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
}

// The rows of a test run on each kind of look-only data folder: its column "damaged" is the
// argument of makeLookOnlyData.
inline void addLookOnlyDataRows()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("read-only data folder") << false;
    QTest::newRow("damaged database") << true;
}

// The download fixture, its window not opened yet, on a data folder the program may only look at:
// of the kind `damaged` names (a row of addLookOnlyDataRows). Not `made` when this user may write
// in any folder (the test skips).
struct LookOnlyDownloadFixture
{
    explicit LookOnlyDownloadFixture(bool damaged)
        : download({QStringLiteral("DataLocation\t") + data.path()}), made(makeLookOnlyData(data, damaged, readOnly))
    {}

    QTemporaryDir data;
    DownloadFixture download;
    std::optional<ReadOnlyFolder> readOnly;
    bool made;
};
