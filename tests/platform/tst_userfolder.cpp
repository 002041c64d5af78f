// The folder of the program's own files for the user: the user's runtime folder when it is set and
// the user's alone; else "kvdorin" in the first of the user's cache folders ($XDG_CACHE_HOME, then
// ~/.cache) that is the user's own, made the user's alone (mode 0700), whatever the temporary
// folder; never a folder another user made, owns or can empty, never a path in the working
// directory, and nothing made in a cache folder passed over nor in a home of no absolute path.

#include "platform/UserFolder.h"
#include "support/ChangedEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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
    Own,              // a folder of the user's, mode 0700
    Unset,            // not set, as outside a desktop session
    OthersReach,      // a folder of the user's that others can read
    OtherUsers,       // a folder of another user's, mode 0700
    Relative,         // a relative path, to a folder of the user's in the working directory
    Missing,          // a path where nothing is
    LinkToOwn,        // a link to a folder of the user's, mode 0700
    LinkToOtherUsers, // a link to a folder of another user's, mode 0700
};

// What the cache folder the user names ($XDG_CACHE_HOME) is.
enum class Cache {
    Unset,
    MissingFolders,   // "deep/er/cache", none of its folders there yet
    LinkToOwn,        // a link to a folder of the user's, mode 0700
    LinkToOthersOpen, // a link to a folder of another user's that anyone may write
    OthersSticky,     // a folder of another user's that anyone may write under the sticky bit, as /tmp
    OwnOpen,          // a folder of the user's that anyone may write
    OwnOpenSticky,    // a folder of the user's that anyone may write under the sticky bit
    InOthersOpen,     // missing, in a folder of another user's that anyone may write
    Relative,         // a relative path, to a folder of the user's in the working directory
    UnderAFile,       // "not-a-folder/cache"
};

// What the user's home ($HOME) is.
enum class Home {
    Own,        // "home", a folder of the user's
    Unset,      // not set: "/", as the toolkit takes it
    Root,       // "/"
    OtherUsers, // "other-home", a folder of another user's, mode 0755
    File,       // "not-a-folder"
    Relative,   // "relative-home"
};

// What stands where the user's own folder in the home's cache folder would be.
enum class Before {
    Nothing,
    OwnFolderOthersReach, // a folder of the user's, mode 0755, holding a file
    Link,                 // a link to a folder of the user's elsewhere
    File,
    OtherUsersFolder, // mode 0755
};

// An id no user of the machine has: the folder's owner is another user.
constexpr uid_t kOtherUser = 12345;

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

// While it lives, the process acts as a user who is not the superuser, for whom "/" is another
// user's folder as it is for every user but the superuser.
class AsPlainUser
{
public:
    AsPlainUser() : m_superuser(::geteuid() == 0) { m_acting = !m_superuser || ::seteuid(kOtherUser) == 0; }
    ~AsPlainUser()
    {
        if (m_superuser && m_acting)
            QVERIFY(::seteuid(0) == 0);
    }
    AsPlainUser(const AsPlainUser &) = delete;
    AsPlainUser &operator=(const AsPlainUser &) = delete;

    bool acting() const { return m_acting; }

private:
    bool m_superuser;
    bool m_acting;
};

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

private:
    QString path(const QString &name) const { return QDir(m_root->path()).filePath(name); }
    // The user's folders as the arguments say; false when this run cannot lay them out, with
    // m_cannotGiveAway set when that is because it cannot give a folder to another user.
    bool layOut(Runtime runtime, Cache cache, Home home, Before before);
    bool layOutRuntime(Runtime runtime);
    bool layOutCache(Cache cache);
    bool layOutHome(Home home);
    bool layOutBefore(Before before, const QString &ownFolder);
    // `name` under the root made a folder of another user's with `mode`.
    bool makeOtherUsersFolder(const QString &name, mode_t mode);
    bool link(const QString &name, const QString &target) const { return QFile::link(path(target), path(name)); }
    // The mode of the folder `name` under the root and what it holds; empty for no name.
    QString look(const QString &name) const
    {
        if (name.isEmpty())
            return QString();
        return QString::number(modeOf(path(name)), 8) + QLatin1Char(' ')
               + QDir(path(name))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .join(QLatin1Char(','));
    }
    // Everything in the working directory, at every depth.
    QStringList workingDirectory() const
    {
        QStringList entries;
        for (QDirIterator it(m_start->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            entries << it.next();
        entries.sort();
        return entries;
    }

    std::optional<QTemporaryDir> m_root;  // the user's home, runtime folder and the rest
    std::optional<QTemporaryDir> m_start; // the working directory
    std::optional<ChangedEnvironment> m_environment;
    QString m_startedIn;
    QString m_cannotGiveAway; // why this run could not give a folder to another user
};

void TestUserFolder::init()
{
    m_root.emplace();
    m_start.emplace();
    m_startedIn = QDir::currentPath();
    QDir::setCurrent(m_start->path());
    m_environment.emplace();
    m_environment->set("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    // The temporary folder cannot be used: its name stands for a file.
    QFile notAFolder(path(QStringLiteral("not-a-folder")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    m_environment->set("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    m_cannotGiveAway.clear();
}

void TestUserFolder::cleanup()
{
    m_environment.reset();
    QDir::setCurrent(m_startedIn);
    m_start.reset();
    m_root.reset();
}

bool TestUserFolder::makeOtherUsersFolder(const QString &name, mode_t mode)
{
    if (!makeFolder(path(name), mode))
        return false;
    if (::chown(QFile::encodeName(path(name)).constData(), kOtherUser, kOtherUser) == 0)
        return true;
    m_cannotGiveAway = systemText(errno);
    return false;
}

bool TestUserFolder::layOut(Runtime runtime, Cache cache, Home home, Before before)
{
    return layOutRuntime(runtime) && layOutCache(cache) && layOutHome(home)
           && layOutBefore(before, path(QStringLiteral("home/.cache/kvdorin")));
}

bool TestUserFolder::layOutRuntime(Runtime runtime)
{
    const QString folder = path(QStringLiteral("runtime"));
    const QByteArray variable = QFile::encodeName(folder);
    const QByteArray byLink = QFile::encodeName(path(QStringLiteral("runtime-link")));
    switch (runtime) {
    case Runtime::Own: m_environment->set("XDG_RUNTIME_DIR", variable); return makeFolder(folder, 0700);
    case Runtime::Unset: m_environment->unset("XDG_RUNTIME_DIR"); return true;
    case Runtime::OthersReach: m_environment->set("XDG_RUNTIME_DIR", variable); return makeFolder(folder, 0755);
    case Runtime::OtherUsers:
        m_environment->set("XDG_RUNTIME_DIR", variable);
        return makeOtherUsersFolder(QStringLiteral("runtime"), 0700);
    case Runtime::Relative:
        m_environment->set("XDG_RUNTIME_DIR", "runtime");
        return makeFolder(QDir(m_start->path()).filePath(QStringLiteral("runtime")), 0700);
    case Runtime::Missing: m_environment->set("XDG_RUNTIME_DIR", variable); return true;
    case Runtime::LinkToOwn:
        m_environment->set("XDG_RUNTIME_DIR", byLink);
        return makeFolder(folder, 0700) && link(QStringLiteral("runtime-link"), QStringLiteral("runtime"));
    case Runtime::LinkToOtherUsers:
        m_environment->set("XDG_RUNTIME_DIR", byLink);
        return makeOtherUsersFolder(QStringLiteral("runtime"), 0700)
               && link(QStringLiteral("runtime-link"), QStringLiteral("runtime"));
    }
    return false;
}

bool TestUserFolder::layOutCache(Cache cache)
{
    const auto named = [this](const char *name) {
        m_environment->set("XDG_CACHE_HOME", QFile::encodeName(path(QLatin1String(name))));
    };
    const QString byLink = QStringLiteral("cache-link");
    switch (cache) {
    case Cache::Unset: m_environment->unset("XDG_CACHE_HOME"); return true;
    case Cache::MissingFolders: named("deep/er/cache"); return true;
    case Cache::LinkToOwn:
        named("cache-link");
        return makeFolder(path(QStringLiteral("own-elsewhere")), 0700) && link(byLink, QStringLiteral("own-elsewhere"));
    case Cache::LinkToOthersOpen:
        named("cache-link");
        return makeOtherUsersFolder(QStringLiteral("others-open"), 0777) && link(byLink, QStringLiteral("others-open"));
    case Cache::OthersSticky:
        named("others-sticky");
        return makeOtherUsersFolder(QStringLiteral("others-sticky"), 01777);
    case Cache::OwnOpen: named("own-open"); return makeFolder(path(QStringLiteral("own-open")), 0777);
    case Cache::OwnOpenSticky:
        named("own-open-sticky");
        return makeFolder(path(QStringLiteral("own-open-sticky")), 01777);
    case Cache::InOthersOpen:
        named("others-open/cache");
        return makeOtherUsersFolder(QStringLiteral("others-open"), 0777);
    case Cache::Relative:
        m_environment->set("XDG_CACHE_HOME", "cache");
        return makeFolder(QDir(m_start->path()).filePath(QStringLiteral("cache")), 0700);
    case Cache::UnderAFile: named("not-a-folder/cache"); return true;
    }
    return false;
}

bool TestUserFolder::layOutHome(Home home)
{
    const auto set = [this](const QByteArray &value) {
        m_environment->set("HOME", value);
        return true;
    };
    switch (home) {
    case Home::Own:
        set(QFile::encodeName(path(QStringLiteral("home"))));
        return makeFolder(path(QStringLiteral("home")), 0755);
    case Home::Unset: m_environment->unset("HOME"); return true;
    case Home::Root: return set("/");
    case Home::OtherUsers:
        set(QFile::encodeName(path(QStringLiteral("other-home"))));
        return makeOtherUsersFolder(QStringLiteral("other-home"), 0755);
    case Home::File: return set(QFile::encodeName(path(QStringLiteral("not-a-folder"))));
    case Home::Relative: return set("relative-home");
    }
    return false;
}

bool TestUserFolder::layOutBefore(Before before, const QString &ownFolder)
{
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
    case Before::OtherUsersFolder: return makeOtherUsersFolder(QDir(m_root->path()).relativeFilePath(ownFolder), 0755);
    }
    return false;
}

void TestUserFolder::aFolderOfTheUsersOwnIsFound_data()
{
    QTest::addColumn<Runtime>("runtime");
    QTest::addColumn<Cache>("cache");
    QTest::addColumn<Home>("home");
    QTest::addColumn<Before>("before");      // what stands in the home's cache folder's place for the program
    QTest::addColumn<QString>("expected");   // the folder found, under the root
    QTest::addColumn<QStringList>("made");   // the folders made, under the root
    QTest::addColumn<QString>("passedOver"); // a folder under the root that stays as it was; empty: none
    const QString inCache = QStringLiteral("home/.cache/kvdorin");
    const QStringList madeInCache{QStringLiteral("home/.cache"), inCache};

    // The runtime folder.
    QTest::newRow("the runtime folder, the user's alone")
        << Runtime::Own << Cache::Unset << Home::Own << Before::Nothing << QStringLiteral("runtime") << QStringList()
        << QString();
    QTest::newRow("no runtime folder") << Runtime::Unset << Cache::Unset << Home::Own << Before::Nothing << inCache
                                       << madeInCache << QString();
    QTest::newRow("a runtime folder others can reach")
        << Runtime::OthersReach << Cache::Unset << Home::Own << Before::Nothing << inCache << madeInCache << QString();
    QTest::newRow("a runtime folder of another user's")
        << Runtime::OtherUsers << Cache::Unset << Home::Own << Before::Nothing << inCache << madeInCache << QString();
    QTest::newRow("a runtime folder of a relative path")
        << Runtime::Relative << Cache::Unset << Home::Own << Before::Nothing << inCache << madeInCache << QString();
    QTest::newRow("a runtime folder that is missing")
        << Runtime::Missing << Cache::Unset << Home::Own << Before::Nothing << inCache << madeInCache << QString();
    QTest::newRow("a runtime folder by a link to a folder of the user's alone")
        << Runtime::LinkToOwn << Cache::Unset << Home::Own << Before::Nothing << QStringLiteral("runtime-link")
        << QStringList() << QString();
    QTest::newRow("a runtime folder by a link to a folder of another user's")
        << Runtime::LinkToOtherUsers << Cache::Unset << Home::Own << Before::Nothing << inCache << madeInCache
        << QStringLiteral("runtime");

    // The cache folder the user names, or the home's when that one cannot serve.
    QTest::newRow("a cache folder named, its folders missing")
        << Runtime::Unset << Cache::MissingFolders << Home::Own << Before::Nothing
        << QStringLiteral("deep/er/cache/kvdorin")
        << QStringList{QStringLiteral("deep"), QStringLiteral("deep/er"), QStringLiteral("deep/er/cache"),
                       QStringLiteral("deep/er/cache/kvdorin")}
        << QString();
    QTest::newRow("a cache folder named, HOME unset")
        << Runtime::Unset << Cache::MissingFolders << Home::Unset << Before::Nothing
        << QStringLiteral("deep/er/cache/kvdorin") << QStringList{QStringLiteral("deep/er/cache/kvdorin")} << QString();
    QTest::newRow("a cache folder by a link to a folder of the user's")
        << Runtime::Unset << Cache::LinkToOwn << Home::Own << Before::Nothing << QStringLiteral("cache-link/kvdorin")
        << QStringList{QStringLiteral("own-elsewhere/kvdorin")} << QString();
    QTest::newRow("a cache folder by a link to another user's folder anyone may write")
        << Runtime::Unset << Cache::LinkToOthersOpen << Home::Own << Before::Nothing << inCache << madeInCache
        << QStringLiteral("others-open");
    QTest::newRow("a cache folder of another user's anyone may write under the sticky bit")
        << Runtime::Unset << Cache::OthersSticky << Home::Own << Before::Nothing << inCache << madeInCache
        << QStringLiteral("others-sticky");
    QTest::newRow("a cache folder of the user's anyone may write")
        << Runtime::Unset << Cache::OwnOpen << Home::Own << Before::Nothing << inCache << madeInCache
        << QStringLiteral("own-open");
    QTest::newRow("a cache folder of the user's anyone may write under the sticky bit")
        << Runtime::Unset << Cache::OwnOpenSticky << Home::Own << Before::Nothing
        << QStringLiteral("own-open-sticky/kvdorin") << QStringList{QStringLiteral("own-open-sticky/kvdorin")}
        << QString();
    QTest::newRow("a cache folder missing in another user's folder anyone may write")
        << Runtime::Unset << Cache::InOthersOpen << Home::Own << Before::Nothing << inCache << madeInCache
        << QStringLiteral("others-open");
    QTest::newRow("a cache folder of a relative path")
        << Runtime::Unset << Cache::Relative << Home::Own << Before::Nothing << inCache << madeInCache << QString();
    QTest::newRow("a cache folder under a file")
        << Runtime::Unset << Cache::UnderAFile << Home::Own << Before::Nothing << inCache << madeInCache << QString();

    QTest::newRow("the user's own folder, others could reach it")
        << Runtime::Unset << Cache::Unset << Home::Own << Before::OwnFolderOthersReach << inCache
        << QStringList{inCache} << QString();
}

// The folder found is the user's alone, mode 0700, and what it held is kept; each folder made on the
// way to it is made so; nothing is made in a folder passed over, nor in the working directory,
// whatever the runtime folder and with no temporary folder to be had.
void TestUserFolder::aFolderOfTheUsersOwnIsFound()
{
    QFETCH(Runtime, runtime);
    QFETCH(Cache, cache);
    QFETCH(Home, home);
    QFETCH(Before, before);
    QFETCH(QString, expected);
    QFETCH(QStringList, made);
    QFETCH(QString, passedOver);
    const bool laidOut = layOut(runtime, cache, home, before);
    if (!laidOut && !m_cannotGiveAway.isEmpty())
        QSKIP(qPrintable(QStringLiteral("This run cannot give a folder to another user: %1").arg(m_cannotGiveAway)));
    QVERIFY(laidOut);
    const QStringList workingBefore = workingDirectory();
    const QString passedOverBefore = look(passedOver);

    const userfolder::Folder found = userfolder::Prepare();

    QVERIFY(found.refused.isEmpty());
    QCOMPARE(found.path, path(expected));
    QCOMPARE(modeOf(QFileInfo(found.path).canonicalFilePath()), mode_t(0700));
    for (const QString &folder : std::as_const(made))
        QVERIFY2(modeOf(path(folder)) == 0700, qPrintable(folder));
    if (before == Before::OwnFolderOthersReach) {
        QFile kept(QDir(found.path).filePath(QStringLiteral("kept")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
    }
    QCOMPARE(look(passedOver), passedOverBefore);
    QCOMPARE(workingDirectory(), workingBefore);
    // Prepared again, it is the same.
    QCOMPARE(userfolder::Prepare().path, found.path);
}

void TestUserFolder::aFolderNotTheUsersAloneIsRefused_data()
{
    QTest::addColumn<Cache>("cache");
    QTest::addColumn<Home>("home");
    QTest::addColumn<Before>("before");
    QTest::addColumn<QStringList>("tried");  // the folders named in the problem, "<root>" the root
    QTest::addColumn<QList<int>>("errors");  // what the system says of each; 0: no absolute path
    QTest::addColumn<QString>("passedOver"); // a folder under the root that stays as it was; empty: none
    const QString inCache = QStringLiteral("<root>/home/.cache/kvdorin");
    QTest::newRow("a link in its place") << Cache::Unset << Home::Own << Before::Link << QStringList{inCache}
                                         << QList<int>{ENOTDIR} << QStringLiteral("elsewhere");
    QTest::newRow("a file in its place") << Cache::Unset << Home::Own << Before::File << QStringList{inCache}
                                         << QList<int>{ENOTDIR} << QString();
    QTest::newRow("another user's folder in its place")
        << Cache::Unset << Home::Own << Before::OtherUsersFolder << QStringList{inCache} << QList<int>{EACCES}
        << QStringLiteral("home/.cache/kvdorin");
    QTest::newRow("a home and a cache folder of relative paths")
        << Cache::Relative << Home::Relative << Before::Nothing
        << QStringList{QStringLiteral("relative-home/.cache/kvdorin")} << QList<int>{0} << QString();
    QTest::newRow("HOME unset") << Cache::Unset << Home::Unset << Before::Nothing
                                << QStringList{QStringLiteral("/.cache/kvdorin")} << QList<int>{EACCES} << QString();
    QTest::newRow("a home of \"/\"") << Cache::Unset << Home::Root << Before::Nothing
                                     << QStringList{QStringLiteral("/.cache/kvdorin")} << QList<int>{EACCES}
                                     << QString();
    QTest::newRow("a home of another user's") << Cache::Unset << Home::OtherUsers << Before::Nothing
                                              << QStringList{QStringLiteral("<root>/other-home/.cache/kvdorin")}
                                              << QList<int>{EACCES} << QStringLiteral("other-home");
    QTest::newRow("a cache folder by a link to another user's folder anyone may write, the home a file")
        << Cache::LinkToOthersOpen << Home::File << Before::Nothing
        << QStringList{QStringLiteral("<root>/cache-link/kvdorin"),
                       QStringLiteral("<root>/not-a-folder/.cache/kvdorin")}
        << QList<int>{EACCES, ENOTDIR} << QStringLiteral("others-open");
}

// Where no folder of the user's alone can be had, none is found, with each folder tried, written
// as the user would write it, and the system's reason; what stood there stays as it was, nothing
// is made in a folder passed over nor in the working directory.
void TestUserFolder::aFolderNotTheUsersAloneIsRefused()
{
    QFETCH(Cache, cache);
    QFETCH(Home, home);
    QFETCH(Before, before);
    QFETCH(QStringList, tried);
    QFETCH(QList<int>, errors);
    QFETCH(QString, passedOver);
    const bool laidOut = layOut(Runtime::Unset, cache, home, before);
    if (!laidOut && !m_cannotGiveAway.isEmpty())
        QSKIP(qPrintable(QStringLiteral("This run cannot give a folder to another user: %1").arg(m_cannotGiveAway)));
    QVERIFY(laidOut);
    const QStringList workingBefore = workingDirectory();
    const QString passedOverBefore = look(passedOver);

    std::optional<userfolder::Folder> found;
    {
        // "/" is the superuser's own folder, and another user's for anyone else.
        std::optional<AsPlainUser> plainUser;
        if (home == Home::Unset || home == Home::Root)
            plainUser.emplace();
        if (plainUser && !plainUser->acting())
            QSKIP("This run cannot act as a user who is not the superuser (seteuid).");
        found = userfolder::Prepare();
    }

    QCOMPARE(found->path, QString());
    const QString notAbsolute = QStringLiteral("no absolute path");
    QStringList problems;
    for (qsizetype k = 0; k < tried.size(); ++k)
        problems << QStringLiteral("%1: %2").arg(QString(tried[k]).replace(QLatin1String("<root>"), m_root->path()),
                                                 errors[k] == 0 ? notAbsolute : systemText(errors[k]));
    QCOMPARE(userfolder::Problem(found->refused, notAbsolute), problems.join(QLatin1Char('\n')));
    QCOMPARE(look(passedOver), passedOverBefore);
    QCOMPARE(workingDirectory(), workingBefore);
}

KV_TEST_MAIN(TestUserFolder)
#include "tst_userfolder.moc"
