#include "platform/WholeFile.h"

#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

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
};

QTEST_GUILESS_MAIN(tst_wholefile)
#include "tst_wholefile.moc"
