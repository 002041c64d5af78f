// The program's own files taken for what they are: only a regular file is opened, never waited on
// nor read when it is a named pipe, a device, a folder or a socket, whatever a link leads to; a link
// refused where it must not be followed; what is read counted by the bytes read; a file known by
// what it is, whatever path reaches it; a move that replaces nothing, never a copy.

#include "platform/OwnFile.h"

#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using ownfile::Links;
using specialfiles::Kind;

namespace {

// What the test puts at the path opened.
enum class Placed { File, Missing, LinkToFile, LinkToNothing, Special };

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts at `path` what `placed` says: a file of `bytes`, a link to the file `elsewhere` (of
// "elsewhere") or to nothing there, what `kind` names, or nothing.
bool place(Placed placed, const QString &path, const QByteArray &bytes, const QString &elsewhere, Kind kind = {})
{
    switch (placed) {
    case Placed::File: return put(path, bytes);
    case Placed::Missing: return true;
    case Placed::LinkToFile: return put(elsewhere, "elsewhere") && QFile::link(elsewhere, path);
    case Placed::LinkToNothing: return QFile::link(elsewhere, path);
    case Placed::Special: return specialfiles::make(kind, path);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Links)
Q_DECLARE_METATYPE(Placed)
Q_DECLARE_METATYPE(Kind)

class tst_OwnFile : public QObject
{
    Q_OBJECT

private slots:
    void opensOnlyARegularFile_data();
    void opensOnlyARegularFile();
    void readCountsTheBytesRead();
    void fileIsKnownByWhatItIs();
    void moveReplacesNothing_data();
    void moveReplacesNothing();

private:
    QTemporaryDir m_dir;
};

void tst_OwnFile::opensOnlyARegularFile_data()
{
    QTest::addColumn<Placed>("placed");
    QTest::addColumn<Kind>("kind"); // what stands there, for Placed::Special
    QTest::addColumn<int>("flags");
    QTest::addColumn<Links>("links");
    QTest::addColumn<QString>("reason"); // why it is not opened; empty when it is

    const int reading = O_RDONLY;
    const int writing = O_WRONLY | O_APPEND | O_CREAT;
    for (const Links links : {Links::Followed, Links::Refused}) {
        const char *linksName = links == Links::Followed ? "links followed" : "links refused";
        for (const int flags : {reading, writing}) {
            const char *flagsName = flags == reading ? "to read" : "to write";
            for (const Kind kind : specialfiles::kAll) {
                // A link to a device is a link first, where links are refused.
                const QString reason = kind == Kind::DeviceLink && links == Links::Refused
                                           ? QStringLiteral("Is a symbolic link")
                                           : specialfiles::reasonOf(kind);
                QTest::addRow("%s, %s, %s", specialfiles::nameOf(kind), flagsName, linksName)
                    << Placed::Special << kind << flags << links << reason;
            }
            QTest::addRow("a file, %s, %s", flagsName, linksName)
                << Placed::File << Kind() << flags << links << QString();
            QTest::addRow("a link to a file, %s, %s", flagsName, linksName)
                << Placed::LinkToFile << Kind() << flags << links
                << (links == Links::Refused ? QStringLiteral("Is a symbolic link") : QString());
        }
        QTest::addRow("no file, to read, %s", linksName)
            << Placed::Missing << Kind() << reading << links << systemReason(ENOENT);
        QTest::addRow("no file, to write, %s", linksName) << Placed::Missing << Kind() << writing << links << QString();
        QTest::addRow("a link to nothing, to read, %s", linksName)
            << Placed::LinkToNothing << Kind() << reading << links
            << (links == Links::Refused ? QStringLiteral("Is a symbolic link") : systemReason(ENOENT));
    }
    // Where the link must not be followed, nothing is made where it leads.
    QTest::newRow("a link to nothing, to write, links refused")
        << Placed::LinkToNothing << Kind() << writing << Links::Refused << QStringLiteral("Is a symbolic link");
}

// Whatever stands at the path, the open returns at once: a named pipe without a writer is not
// waited for, a device is not read. A regular file opens, through a link where links are followed.
void tst_OwnFile::opensOnlyARegularFile()
{
    QFETCH(Placed, placed);
    QFETCH(Kind, kind);
    QFETCH(int, flags);
    QFETCH(Links, links);
    QFETCH(QString, reason);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.txt"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    QVERIFY(place(placed, path, "own", elsewhere, kind));

    ownfile::File file(path, flags, links);
    QCOMPARE(file.errorString(), reason);
    QCOMPARE(file.isOpen(), reason.isEmpty());
    if (placed == Placed::Special)
        QVERIFY(specialfiles::isThere(kind, path));
    if (placed == Placed::LinkToNothing)
        QCOMPARE(QFileInfo::exists(elsewhere), reason.isEmpty());
    if (file.isOpen() && flags == O_RDONLY) {
        char first[3] = {};
        QCOMPARE(file.read(first, 3), qint64(3));
        QCOMPARE(QByteArray(first, 3), placed == Placed::File ? QByteArray("own") : QByteArray("els"));
    }
}

// The bound on what is read holds by the bytes read, not by the size the system reports: a file of
// the system's that reports no size holds more than a few bytes.
void tst_OwnFile::readCountsTheBytesRead()
{
    const QString path = m_dir.filePath(QStringLiteral("five.txt"));
    QVERIFY(put(path, "12345"));
    QCOMPARE(ownfile::File(path, O_RDONLY, Links::Followed).readAtMost(5).value_or("<none>"), QByteArray("12345"));
    ownfile::File shorter(path, O_RDONLY, Links::Followed);
    QVERIFY(!shorter.readAtMost(4));
    QCOMPARE(shorter.error(), EFBIG);

    const QString reportsNoSize = QStringLiteral("/proc/self/status");
    QCOMPARE(QFileInfo(reportsNoSize).size(), 0);
    ownfile::File status(reportsNoSize, O_RDONLY, Links::Followed);
    QVERIFY(status.isOpen());
    QVERIFY(!status.readAtMost(16));
    QCOMPARE(status.errorString(), systemReason(EFBIG));
}

// A file by its path, through a link, by a second name and through a linked folder is one file; a
// copy of it is another, and a path that reaches nothing is none.
void tst_OwnFile::fileIsKnownByWhatItIs()
{
    const QDir dir(m_dir.path());
    QVERIFY(dir.mkpath(QStringLiteral("known/month")));
    const QString file = dir.filePath(QStringLiteral("known/month/file.Dat"));
    QVERIFY(put(file, "samples"));
    QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("known/link.Dat"))));
    QCOMPARE(::link(QFile::encodeName(file).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("known/second.Dat"))).constData()),
             0);
    QVERIFY(QFile::link(QStringLiteral("month"), dir.filePath(QStringLiteral("known/linked"))));
    QVERIFY(QFile::copy(file, dir.filePath(QStringLiteral("known/copy.Dat"))));

    const std::optional<ownfile::Identity> identity = ownfile::IdentityOf(file);
    QVERIFY(identity);
    for (const char *sameFile : {"known/link.Dat", "known/second.Dat", "known/linked/file.Dat"})
        QVERIFY2(ownfile::IdentityOf(dir.filePath(QString::fromLatin1(sameFile))) == identity, sameFile);
    QVERIFY(ownfile::IdentityOf(dir.filePath(QStringLiteral("known/copy.Dat"))) != identity);
    QVERIFY(!ownfile::IdentityOf(dir.filePath(QStringLiteral("known/gone.Dat"))));
}

void tst_OwnFile::moveReplacesNothing_data()
{
    QTest::addColumn<Placed>("there");   // what stands at the name moved to
    QTest::addColumn<bool>("linkMoved"); // the file moved is a link to another
    QTest::addColumn<int>("error");
    QTest::newRow("a free name") << Placed::Missing << false << 0;
    QTest::newRow("a free name, a link moved") << Placed::Missing << true << 0;
    QTest::newRow("a file there") << Placed::File << false << EEXIST;
    QTest::newRow("a link to a file there") << Placed::LinkToFile << false << EEXIST;
    QTest::newRow("a link to nothing there") << Placed::LinkToNothing << false << EEXIST;
}

// A move to a name that is taken, by anything, a link to nothing included, is refused and leaves
// both as they were: nothing is written through a link there, nothing copied. A link moved is
// the link, the file it leads to left where it is.
void tst_OwnFile::moveReplacesNothing()
{
    QFETCH(Placed, there);
    QFETCH(bool, linkMoved);
    QFETCH(int, error);
    const QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("list.txt"));
    const QString to = dir.filePath(QStringLiteral("list (set aside).txt"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    const QString led = dir.filePath(QStringLiteral("led.txt"));
    if (linkMoved) {
        QVERIFY(put(led, "led"));
        QVERIFY(QFile::link(led, from));
    } else {
        QVERIFY(put(from, "list"));
    }
    QVERIFY(place(there, to, "taken", elsewhere));

    QCOMPARE(ownfile::MoveWithoutReplacing(from, to), error);
    QCOMPARE(QFileInfo(from).exists() || QFileInfo(from).isSymLink(), error != 0);
    const QByteArray moved = linkMoved ? "led" : "list";
    QCOMPARE(contents(error == 0 ? to : from), moved);
    QCOMPARE(QFileInfo(error == 0 ? to : from).isSymLink(), linkMoved);
    if (there == Placed::File)
        QCOMPARE(contents(to), QByteArray("taken"));
    if (there == Placed::LinkToFile || there == Placed::LinkToNothing)
        QCOMPARE(contents(elsewhere), there == Placed::LinkToFile ? QByteArray("elsewhere") : QByteArray("<none>"));
    if (linkMoved)
        QCOMPARE(contents(led), QByteArray("led"));
}

QTEST_GUILESS_MAIN(tst_OwnFile)
#include "tst_ownfile.moc"
