// The mark of the user's running copy (shell/UserRunningCopy.h) as a copy finds it the moment another
// copy takes it: the name bound, its connections refused until that copy listens. The copy asks
// again for a while: it finds the other copy once that one listens, and takes itself for the only
// copy, unmarked, when the name stays refused.

#include "shell/UserRunningCopy.h"

#include <QCoreApplication>
#include <QtTest>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket bound to `name` in the abstract namespace, as a copy binds it; -1 when it cannot be.
int boundTo(const QString &name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    std::memcpy(address.sun_path + 1, bytes.constData(), std::size_t(bytes.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket >= 0
        && ::bind(socket, reinterpret_cast<const sockaddr *>(&address),
                  socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(bytes.size())))
               != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

class tst_UserRunningCopy : public QObject
{
    Q_OBJECT

private slots:
    void nameBoundButNotListeningYet_data();
    void nameBoundButNotListeningYet();
};

void tst_UserRunningCopy::nameBoundButNotListeningYet_data()
{
    QTest::addColumn<bool>("listens");
    QTest::addColumn<UserRunningCopy::Outcome>("outcome");
    QTest::newRow("the other copy listens a moment later") << true << UserRunningCopy::Outcome::HeldByAnotherCopy;
    QTest::newRow("the name stays refused") << false << UserRunningCopy::Outcome::NotTaken;
}

void tst_UserRunningCopy::nameBoundButNotListeningYet()
{
    QFETCH(bool, listens);
    QFETCH(UserRunningCopy::Outcome, outcome);
    const QString name =
        UserRunningCopy::nameForRun(QStringLiteral("tst_userrunningcopy-%1").arg(QCoreApplication::applicationPid()));
    const int otherCopy = boundTo(name);
    QVERIFY(otherCopy >= 0);
    // The other copy between its bind and its listen.
    std::thread listening([otherCopy, listens] {
        if (!listens)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::listen(otherCopy, SOMAXCONN);
    });
    UserRunningCopy copy;
    const UserRunningCopy::Outcome found = copy.take(name);
    listening.join();
    ::close(otherCopy);
    QCOMPARE(found, outcome);
    QVERIFY(!copy.isHeld());
}

QTEST_GUILESS_MAIN(tst_UserRunningCopy)
#include "tst_userrunningcopy.moc"
