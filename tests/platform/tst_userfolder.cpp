// The folder of the program's own files for the user: the user's runtime folder when it is set and
// the user's alone; else "kvdorin" in the user's cache folder, made the user's alone (mode 0700),
// whatever the temporary folder; never a folder another user made or can reach, never a path in
// the working directory. The toolkit's settings lie there, in a folder of mode 0700, or where the
// toolkit keeps them by default when there is none.

#include "platform/UserFolder.h"
#include "support/ChangedEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the user's runtime folder ($XDG_RUNTIME_DIR) is.
enum class Runtime {
    Own,         // a folder of the user's, mode 0700
    Unset,       // not set, as outside a desktop session
    OthersReach, // a folder of the user's that others can read
    OtherUsers,  // a folder of another user's, mode 0700
    Relative,    // a relative path, to a folder of the user's in the working directory
    Missing,     // a path where nothing is
};

// What stands where the user's own folder in the cache folder would be.
enum class Before {
    Nothing,
    OwnFolderOthersReach, // a folder of the user's, mode 0755, holding a file
    Link,                 // a link to a folder of the user's elsewhere
    File,
    OtherUsersFolder, // mode 0755
};

// An id no user of the machine has: the folder's owner is another user.
constexpr uid_t kOtherUser = 65534;

mode_t modeOf(const QString &path)
{
    struct stat status
    {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool makeFolder(const QString &path, mode_t mode)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestUserFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aFolderOfTheUsersOwnIsFound_data();
    void aFolderOfTheUsersOwnIsFound();
    void aFolderNotTheUsersAloneIsRefused_data();
    void aFolderNotTheUsersAloneIsRefused();
    void toolkitSettingsLieInTheUsersOwnFolder_data();
    void toolkitSettingsLieInTheUsersOwnFolder();

private:
    QString path(const QString &name) const { return QDir(m_root->path()).filePath(name); }
    // The user's runtime folder as `runtime` says; false when this run cannot lay it out.
    bool layOutRuntime(Runtime runtime);
    // What stands in the cache folder before the program looks; false when this run cannot.
    bool layOutBefore(Before before, const QString &ownFolder);
    QStringList workingDirectory() const
    {
        return QDir(m_start->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::optional<QTemporaryDir> m_root;  // the user's home, runtime folder and the rest
    std::optional<QTemporaryDir> m_start; // the working directory
    std::optional<ChangedEnvironment> m_environment;
    QString m_startedIn;
};

void TestUserFolder::init()
{
    m_root.emplace();
    m_start.emplace();
    m_startedIn = QDir::currentPath();
    QDir::setCurrent(m_start->path());
    m_environment.emplace();
    QVERIFY(QDir().mkpath(path(QStringLiteral("home"))));
    m_environment->set("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    m_environment->unset("XDG_CACHE_HOME");
    m_environment->set("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    // The temporary folder cannot be used: its name stands for a file.
    QFile notAFolder(path(QStringLiteral("not-a-folder")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    m_environment->set("TMPDIR", QFile::encodeName(notAFolder.fileName()));
}

void TestUserFolder::cleanup()
{
    m_environment.reset();
    // The rule as the test program's start installed it.
    userfolder::InstallToolkitSettings();
    QDir::setCurrent(m_startedIn);
    m_start.reset();
    m_root.reset();
}

bool TestUserFolder::layOutRuntime(Runtime runtime)
{
    const QString folder = path(QStringLiteral("runtime"));
    switch (runtime) {
    case Runtime::Own:
        m_environment->set("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        return makeFolder(folder, 0700);
    case Runtime::Unset: m_environment->unset("XDG_RUNTIME_DIR"); return true;
    case Runtime::OthersReach:
        m_environment->set("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        return makeFolder(folder, 0755);
    case Runtime::OtherUsers:
        m_environment->set("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        return makeFolder(folder, 0700) && ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) == 0;
    case Runtime::Relative:
        m_environment->set("XDG_RUNTIME_DIR", "runtime");
        return makeFolder(QDir(m_start->path()).filePath(QStringLiteral("runtime")), 0700);
    case Runtime::Missing: m_environment->set("XDG_RUNTIME_DIR", QFile::encodeName(folder)); return true;
    }
    return false;
}

bool TestUserFolder::layOutBefore(Before before, const QString &ownFolder)
{
    const QByteArray own = QFile::encodeName(ownFolder);
    if (before != Before::Nothing && !QDir().mkpath(QFileInfo(ownFolder).absolutePath()))
        return false;
    switch (before) {
    case Before::Nothing: return true;
    case Before::OwnFolderOthersReach: {
        QFile kept(QDir(ownFolder).filePath(QStringLiteral("kept")));
        return makeFolder(ownFolder, 0755) && kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4;
    }
    case Before::Link:
        return makeFolder(path(QStringLiteral("elsewhere")), 0755)
               && QFile::link(path(QStringLiteral("elsewhere")), ownFolder);
    case Before::File: {
        QFile file(ownFolder);
        return file.open(QIODevice::WriteOnly);
    }
    case Before::OtherUsersFolder:
        return makeFolder(ownFolder, 0755) && ::chown(own.constData(), kOtherUser, kOtherUser) == 0;
    }
    return false;
}

void TestUserFolder::aFolderOfTheUsersOwnIsFound_data()
{
    QTest::addColumn<Runtime>("runtime");
    QTest::addColumn<QString>("cache");    // $XDG_CACHE_HOME under the root; empty: unset
    QTest::addColumn<Before>("before");    // what stands in the cache folder's place for the program
    QTest::addColumn<QString>("expected"); // the folder found, under the root
    QTest::addColumn<QStringList>("made"); // the folders made, under the root
    const QString inCache = QStringLiteral("home/.cache/kvdorin");
    QTest::newRow("the runtime folder, the user's alone")
        << Runtime::Own << QString() << Before::Nothing << QStringLiteral("runtime") << QStringList();
    QTest::newRow("no runtime folder") << Runtime::Unset << QString() << Before::Nothing << inCache
                                       << QStringList{QStringLiteral("home/.cache"), inCache};
    QTest::newRow("a runtime folder others can reach")
        << Runtime::OthersReach << QString() << Before::Nothing << inCache
        << QStringList{QStringLiteral("home/.cache"), inCache};
    QTest::newRow("a runtime folder of another user's")
        << Runtime::OtherUsers << QString() << Before::Nothing << inCache
        << QStringList{QStringLiteral("home/.cache"), inCache};
    QTest::newRow("a runtime folder of a relative path") << Runtime::Relative << QString() << Before::Nothing << inCache
                                                         << QStringList{QStringLiteral("home/.cache"), inCache};
    QTest::newRow("a runtime folder that is missing") << Runtime::Missing << QString() << Before::Nothing << inCache
                                                      << QStringList{QStringLiteral("home/.cache"), inCache};
    QTest::newRow("a cache folder named, its folders missing")
        << Runtime::Unset << QStringLiteral("deep/er/cache") << Before::Nothing
        << QStringLiteral("deep/er/cache/kvdorin")
        << QStringList{QStringLiteral("deep"), QStringLiteral("deep/er"), QStringLiteral("deep/er/cache"),
                       QStringLiteral("deep/er/cache/kvdorin")};
    QTest::newRow("the user's own folder, others could reach it")
        << Runtime::Unset << QString() << Before::OwnFolderOthersReach << inCache << QStringList{inCache};
}

// The folder found is the user's alone, mode 0700, and what it held is kept; each folder made on the
// way to it is made so; nothing of it lies in the working directory, whatever the runtime folder
// and with no temporary folder to be had.
void TestUserFolder::aFolderOfTheUsersOwnIsFound()
{
    QFETCH(Runtime, runtime);
    QFETCH(QString, cache);
    QFETCH(Before, before);
    QFETCH(QString, expected);
    QFETCH(QStringList, made);
    if (runtime == Runtime::OtherUsers && ::geteuid() != 0)
        QSKIP("Only the superuser can make a folder of another user's.");
    QVERIFY(layOutRuntime(runtime));
    if (!cache.isEmpty())
        m_environment->set("XDG_CACHE_HOME", QFile::encodeName(path(cache)));
    QVERIFY(layOutBefore(before, path(QStringLiteral("home/.cache/kvdorin"))));
    const QStringList workingBefore = workingDirectory();

    const userfolder::Folder found = userfolder::Find();

    QCOMPARE(found.problem, QString());
    QCOMPARE(found.path, path(expected));
    QCOMPARE(modeOf(found.path), mode_t(0700));
    for (const QString &folder : std::as_const(made))
        QVERIFY2(modeOf(path(folder)) == 0700, qPrintable(folder));
    if (before == Before::OwnFolderOthersReach) {
        QFile kept(QDir(found.path).filePath(QStringLiteral("kept")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
    }
    QCOMPARE(workingDirectory(), workingBefore);
    // Found again, it is the same.
    QCOMPARE(userfolder::Find().path, found.path);
}

void TestUserFolder::aFolderNotTheUsersAloneIsRefused_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QByteArray>("home");   // $HOME, under the root unless it is relative
    QTest::addColumn<QString>("cache");     // $XDG_CACHE_HOME under the root; empty: unset
    QTest::addColumn<QString>("tried");     // the folder named in the problem, under the root
    QTest::addColumn<int>("error");         // what the system says of it
    QTest::addColumn<QString>("untouched"); // a folder whose mode stays 0755, under the root
    const QByteArray home("home");
    const QString inCache = QStringLiteral("home/.cache/kvdorin");
    QTest::newRow("a cache folder under a file")
        << Before::Nothing << home << QStringLiteral("not-a-folder/cache")
        << QStringLiteral("not-a-folder/cache/kvdorin") << int(ENOTDIR) << QString();
    QTest::newRow("a link in its place") << Before::Link << home << QString() << inCache << int(ENOTDIR)
                                         << QStringLiteral("elsewhere");
    QTest::newRow("a file in its place") << Before::File << home << QString() << inCache << int(ENOTDIR) << QString();
    QTest::newRow("another user's folder in its place")
        << Before::OtherUsersFolder << home << QString() << inCache << int(EACCES) << inCache;
    QTest::newRow("a home of a relative path")
        << Before::Nothing << QByteArray("relative-home") << QString() << QString() << int(ENOENT) << QString();
}

// Where no folder of the user's alone can be had, none is found, with the folder tried and the
// system's reason; what stood there stays as it was, and nothing is made in the working directory.
void TestUserFolder::aFolderNotTheUsersAloneIsRefused()
{
    QFETCH(Before, before);
    QFETCH(QByteArray, home);
    QFETCH(QString, cache);
    QFETCH(QString, tried);
    QFETCH(int, error);
    QFETCH(QString, untouched);
    if (before == Before::OtherUsersFolder && ::geteuid() != 0)
        QSKIP("Only the superuser can make a folder of another user's.");
    m_environment->unset("XDG_RUNTIME_DIR");
    const bool relativeHome = home.startsWith("relative");
    m_environment->set("HOME", relativeHome ? home : QFile::encodeName(path(QString::fromLatin1(home))));
    if (!cache.isEmpty())
        m_environment->set("XDG_CACHE_HOME", QFile::encodeName(path(cache)));
    QVERIFY(layOutBefore(before, path(QStringLiteral("home/.cache/kvdorin"))));
    const QStringList workingBefore = workingDirectory();

    const userfolder::Folder found = userfolder::Find();

    QCOMPARE(found.path, QString());
    const QString triedPath = relativeHome ? QStringLiteral("relative-home/.cache/kvdorin") : path(tried);
    QCOMPARE(found.problem, QStringLiteral("%1: %2").arg(triedPath, systemText(error)));
    if (!untouched.isEmpty())
        QCOMPARE(modeOf(path(untouched)), mode_t(0755));
    QCOMPARE(workingDirectory(), workingBefore);
}

void TestUserFolder::toolkitSettingsLieInTheUsersOwnFolder_data()
{
    QTest::addColumn<Runtime>("runtime");
    QTest::addColumn<bool>("leftByAnEarlierVersion"); // the toolkit's folder there, mode 0755
    QTest::addColumn<QString>("cache");               // $XDG_CACHE_HOME under the root; empty: unset
    QTest::addColumn<QString>("expected");            // the settings' folder, under the root
    QTest::addColumn<bool>("madePrivate");            // made the user's alone
    QTest::newRow("in the runtime folder")
        << Runtime::Own << false << QString() << QStringLiteral("runtime/kvdorin-toolkit") << true;
    QTest::newRow("in the runtime folder, left open by an earlier version")
        << Runtime::Own << true << QString() << QStringLiteral("runtime/kvdorin-toolkit") << true;
    QTest::newRow("no runtime folder") << Runtime::Unset << false << QString()
                                       << QStringLiteral("home/.cache/kvdorin/kvdorin-toolkit") << true;
    QTest::newRow("no folder of the user's own")
        << Runtime::Unset << false << QStringLiteral("not-a-folder/cache") << QStringLiteral("config") << false;
}

// Installed, the rule puts the toolkit's settings where the user's own folder is, in a folder only
// the user can reach, and they are written there; without such a folder, where the toolkit keeps
// them by default. Nothing of them lies in the working directory.
void TestUserFolder::toolkitSettingsLieInTheUsersOwnFolder()
{
    QFETCH(Runtime, runtime);
    QFETCH(bool, leftByAnEarlierVersion);
    QFETCH(QString, cache);
    QFETCH(QString, expected);
    QFETCH(bool, madePrivate);
    QVERIFY(layOutRuntime(runtime));
    if (!cache.isEmpty())
        m_environment->set("XDG_CACHE_HOME", QFile::encodeName(path(cache)));
    if (leftByAnEarlierVersion)
        QVERIFY(makeFolder(path(expected), 0755));
    const QStringList workingBefore = workingDirectory();

    userfolder::InstallToolkitSettings();
    {
        QSettings toolkit(QSettings::UserScope, QStringLiteral("QtProject"));
        toolkit.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///data"));
        toolkit.sync();
        QCOMPARE(toolkit.status(), QSettings::NoError);
        QCOMPARE(QFileInfo(toolkit.fileName()).absolutePath(), path(expected));
        QVERIFY(QFileInfo::exists(toolkit.fileName()));
    }
    if (madePrivate)
        QCOMPARE(modeOf(path(expected)), mode_t(0700));
    QCOMPARE(workingDirectory(), workingBefore);
}

KV_TEST_MAIN(TestUserFolder)
#include "tst_userfolder.moc"
