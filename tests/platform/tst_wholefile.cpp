#include "platform/WholeFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // the file goes, and nothing else: not the file, not the files whose names are near it, nor a
    // folder or a link of a temporary's name, nor the temporary files of another file.
    void removesWhatAnInterruptedReplacementLeft()
    {
        QFETCH(bool, throughLink);
        const QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("settings"));
        QVERIFY(QDir().mkdir(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("KVDorin.ini"));
        put(file, "old");
        const QString named = throughLink ? dir.filePath(QStringLiteral("link.ini")) : file;
        if (throughLink)
            QVERIFY(QFile::link(file, named));
        const QStringList others{"KVDorin.ini.Ab12C",  "KVDorin.ini.Ab12Cd7", "KVDorin.ini.Ab-2Cd",
                                 "KVDorin.ini-Ab12Cd", "KVDorin.iniAb12Cd7",  "kvdorin.ini.Ab12Cd",
                                 "KVDorin.mdb.Ab12Cd"};
        for (const QString &other : others)
            put(QDir(folder).filePath(other), "other");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("KVDorin.ini.Zz99Yy")));
        QVERIFY(QFile::link(file, QDir(folder).filePath(QStringLiteral("KVDorin.ini.Yy88Xx"))));
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        // A child process writes the replacement and ends before its commit.
        const pid_t child = ::fork();
        if (child == 0) {
            wholefile::ReplacingFile replacement(named);
            ::_exit(replacement.open() && wholefile::writeAll(replacement.file(), "cut") ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : before)
            left.removeOne(name);
        QCOMPARE(left.size(), 1);

        wholefile::removeLeftTemporaries(named);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
        QCOMPARE(contents(file), QByteArray("old"));
        QCOMPARE(contents(QDir(folder).filePath(others.constFirst())), QByteArray("other"));
    }
};

QTEST_GUILESS_MAIN(tst_wholefile)
#include "tst_wholefile.moc"
