#include "platform/WholeFile.h"

#include "support/FileSizeLimit.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

class tst_wholefile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The names in `folder`, links and folders included, sorted.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private slots:
    void writesWholeFiles()
    {
        const QString file = path("whole.bin");
        QVERIFY(wholefile::replace(file, "first"));
        QVERIFY(wholefile::replace(file, "second"));
        QVERIFY(wholefile::writeAt(file, 3, "ON"));
        QVERIFY(wholefile::append(file, "+tail"));
        QCOMPARE(contents(file), QByteArray("secONd+tail"));
        QVERIFY(wholefile::write(file, "third"));
        QCOMPARE(contents(file), QByteArray("third"));
    }

    void writesOwnFileInItsPlaceOnly_data()
    {
        QTest::addColumn<bool>("link"); // a link to a file elsewhere at the path, else a named pipe
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link to a file elsewhere") << true << QStringLiteral("Is a symbolic link");
        QTest::newRow("a named pipe") << false << QStringLiteral("Is a named pipe");
    }

    // A file written whole beside the data (a trend file under its temporary name) is the program's
    // own: a link in its place is not written through, and a named pipe is not waited on. Both stay
    // as they were, and so does the file a link leads to.
    void writesOwnFileInItsPlaceOnly()
    {
        QFETCH(bool, link);
        QFETCH(QString, reason);
        const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("LOG1_T1_L1.Dat.pending"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.bin"));
        put(elsewhere, "elsewhere");
        if (link)
            QVERIFY(QFile::link(elsewhere, file));
        else
            QVERIFY(specialfiles::make(specialfiles::Kind::NamedPipe, file));

        QString error;
        QVERIFY(!wholefile::write(file, "samples", &error));
        QCOMPARE(error, reason);
        QCOMPARE(contents(elsewhere), QByteArray("elsewhere"));
        QVERIFY(link ? QFileInfo(file).isSymLink() : specialfiles::isThere(specialfiles::Kind::NamedPipe, file));
    }

    // Each file answers for itself: one that cannot be opened is named with the system's reason,
    // the others are made durable all the same.
    void makesFilesDurableOneByOne()
    {
        QVERIFY(wholefile::write(path("a.bin"), "a"));
        QVERIFY(wholefile::write(path("b.bin"), "b"));
        const QStringList reasons = wholefile::makeDurable({path("a.bin"), path("gone.bin"), path("b.bin")});
        QCOMPARE(reasons, (QStringList{QString(), QString::fromLocal8Bit(std::strerror(ENOENT)), QString()}));
    }

    // A full disk must be reported, and a replaced file must keep its old contents.
    void reportsAFullDisk_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("replace") << 0 << QByteArray(100, 'o');
        QTest::newRow("writeAt") << 1 << QByteArray(100, 'o') + QByteArray(924, 'n');
        QTest::newRow("append") << 2 << QByteArray(100, 'o') + QByteArray(924, 'n');
        // What could not be written whole is not left behind.
        QTest::newRow("write") << 3 << QByteArray("<missing>");
    }
    void reportsAFullDisk()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, expected);
        const QString file = path("full.bin");
        put(file, QByteArray(100, 'o'));
        const QByteArray big(5000, 'n');
        QString error;
        {
            const FileSizeLimit diskFull(1024);
            const bool written = operation == 0   ? wholefile::replace(file, big, &error)
                                 : operation == 1 ? wholefile::writeAt(file, 100, big, &error)
                                 : operation == 2 ? wholefile::append(file, big, &error)
                                                  : wholefile::write(file, big, &error);
            QVERIFY(!written);
        }
        // The reason is the system's, not the text of the clean-up after it.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(contents(file), expected);
    }

    void refusesANegativeOffset() { QVERIFY(!wholefile::writeAt(path("negative.bin"), -1, "x")); }

    void removesWhatAnInterruptedReplacementLeft_data()
    {
        QTest::addColumn<bool>("throughLink"); // the file replaced is named by a link to it
        QTest::newRow("the file") << false;
        QTest::newRow("a link to the file") << true;
    }

    // A program ends in the middle of a replacement of the file: the temporary file it left beside
    // the file goes, and nothing else, each file kept to the byte: not the file, nor a file a user
    // keeps beside it whatever its name (a copy with a suffix of six letters or digits, as the
    // temporaries of older versions had, a hard link to the file), nor a name near the temporary's,
    // nor a folder or a link of a temporary's name, nor the temporary files of another file.
    void removesWhatAnInterruptedReplacementLeft()
    {
        QFETCH(bool, throughLink);
        const QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("settings"));
        QVERIFY(QDir().mkdir(folder));
        const QDir files(folder);
        const QString file = files.filePath(QStringLiteral("KVDorin.ini"));
        put(file, "old");
        const QString named = throughLink ? dir.filePath(QStringLiteral("link.ini")) : file;
        if (throughLink)
            QVERIFY(QFile::link(file, named));
        const QStringList usersFiles{"KVDorin.ini.backup", "KVDorin.ini.before", "KVDorin.ini.copy01",
                                     "KVDorin.ini.Ab12Cd", "KVDorin.ini.old",    "KVDorin.ini-Ab12Cd",
                                     "kvdorin.ini.Ab12Cd", "KVDorin.mdb.Ab12Cd"};
        for (const QString &name : usersFiles)
            put(files.filePath(name), "user's " + name.toUtf8());
        QVERIFY(QFile::link(file, files.filePath(QStringLiteral("KVDorin.ini.linked"))));
        QCOMPARE(::link(QFile::encodeName(file).constData(),
                        QFile::encodeName(files.filePath(QStringLiteral("KVDorin.ini.hard01"))).constData()),
                 0);

        // A child process writes the replacement and ends before its commit.
        const QStringList before = entries(folder);
        const pid_t child = ::fork();
        if (child == 0) {
            wholefile::ReplacingFile replacement(named);
            ::_exit(replacement.open() && wholefile::writeAll(replacement.file(), "cut") ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QStringList left = entries(folder);
        for (const QString &name : before)
            left.removeOne(name);
        QCOMPARE(left.size(), 1);
        QCOMPARE(contents(files.filePath(left.constFirst())), QByteArray("cut"));

        // Beside it, names that differ from a temporary's by a character, and a folder and a link
        // of a temporary's name.
        const QString temporary = left.constFirst();
        const QString marked = temporary.chopped(6);
        const QString mark = marked.mid(QStringLiteral("KVDorin.ini").size());
        const QStringList nearNames{marked + "Ab12C",
                                    marked + "Ab12Cd7",
                                    marked + "Ab-2Cd",
                                    marked.chopped(1) + "Ab12Cd",
                                    QStringLiteral("KVDorin.ini.x") + mark.mid(1) + "Ab12Cd",
                                    QStringLiteral("KVDorin.mdb") + mark + "Ab12Cd"};
        for (const QString &name : nearNames)
            put(files.filePath(name), "near " + name.toUtf8());
        QVERIFY(files.mkdir(marked + QStringLiteral("Zz99Yy")));
        QVERIFY(QFile::link(file, files.filePath(marked + QStringLiteral("Yy88Xx"))));
        QStringList kept = entries(folder);
        kept.removeOne(temporary);
        QMap<QString, QByteArray> bytes;
        for (const QString &name : std::as_const(kept))
            if (QFileInfo(files.filePath(name)).isFile())
                bytes.insert(name, contents(files.filePath(name)));

        wholefile::removeLeftTemporaries(named);
        QCOMPARE(entries(folder), kept);
        for (auto at = bytes.cbegin(); at != bytes.cend(); ++at)
            QCOMPARE(contents(files.filePath(at.key())), at.value());
        QCOMPARE(contents(file), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(tst_wholefile)
#include "tst_wholefile.moc"
