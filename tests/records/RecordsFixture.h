#pragma once

// A data folder for the tests of the log records: a temporary folder holding an empty database
// (as the start-up upgrade leaves it, with the UpperLimit columns) and the trend-file tree,
// installed as the program's DataFolder, DatabasePath and StartFolder while the fixture lives.
// The program options the records read (DebugMode, MakerMode, CondensedView, RawDataExport) are
// off and the locale is English (United States) when the fixture is made; every program-wide
// setting is as before again when it goes.
// Header-only, so that every test of tests/records and the benchmarks can use it.

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "platform/dao.h"
#include "records/TrendFilePlacement.h"
#include "support/DumpImageBuilder.h"
#include "support/SavedProgramState.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

class RecordsFixture
{
public:
    RecordsFixture()
    {
        if (!m_dir.isValid())
            qFatal("RecordsFixture: no temporary folder");
        resetOptions();
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Start"));
        Globals::DataFolder = m_dir.filePath(QStringLiteral("Data"));
        Globals::StartFolder = m_dir.filePath(QStringLiteral("Start"));
        Globals::DatabasePath = m_dir.filePath(QStringLiteral("KVDorin.mdb"));
        modMain::CreateEmptyDatabase(Globals::DatabasePath);
        dao::Database db(Globals::DatabasePath);
        for (const schema::ColumnDefinition &column : schema::logHeadUpperLimitColumns())
            db.execute(QStringLiteral("ALTER TABLE Log_Head ADD COLUMN ") + schema::columnDeclaration(column));
    }
    RecordsFixture(const RecordsFixture &) = delete;
    RecordsFixture &operator=(const RecordsFixture &) = delete;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString imagePath() const { return m_dir.filePath(QStringLiteral("KVDorin.DAT")); }

    // The image saved where the fixture keeps it; its path.
    QString saveImage(const DumpImageBuilder &builder) const
    {
        if (!builder.save(imagePath()))
            qFatal("RecordsFixture: cannot save the test image");
        return imagePath();
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The trend file a reader wrote for the log: under its temporary name until the log is stored
    // (trendfiles), under its own name after.
    static QString writtenTrendFile(const QString &trendFilePath)
    {
        const QString pending = trendfiles::PendingPath(trendFilePath);
        return QFileInfo::exists(pending) ? pending : trendFilePath;
    }
    static QByteArray readTrendFile(const QString &trendFilePath) { return readFile(writtenTrendFile(trendFilePath)); }
    // Every file under the data folder, relative to it, sorted.
    static QStringList dataFiles()
    {
        QStringList files;
        for (QDirIterator it(Globals::DataFolder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(Globals::DataFolder).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    static qint64 count(const QString &sql, const QVariantList &values = {})
    {
        dao::Database db(Globals::DatabasePath);
        return db.scalar(sql, values).toLongLong();
    }

private:
    static void resetOptions()
    {
        Globals::DebugMode = false;
        Globals::MakerMode = false;
        Globals::CondensedView = false;
        Globals::RawDataExport = false;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    SavedProgramState m_saved;
    QTemporaryDir m_dir;
};
