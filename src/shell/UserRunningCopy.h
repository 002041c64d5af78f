#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;

// The mark of the user's running copy, one for each user on this computer whatever the environment a
// start sees (its runtime, cache or home folder): a listening local socket in the system's abstract
// namespace, named by the user's id, which the system takes away with the process that holds it,
// however it ends. A name of that namespace can be taken by any user first, so a copy that finds the
// name taken asks the holder's user id (SO_PEERCRED): only a holder of the same user stands for a
// running copy of the user's; another user's socket neither refuses this user's start nor stands for
// its copy (NotTaken: the copy runs unmarked). A copy that asks is let go at once. A name of that
// namespace is one within the network namespace of the process: copies started in separate network
// namespaces (a container of their own) do not see each other's mark.
class UserRunningCopy
{
public:
    enum class Outcome {
        Taken,             // this object holds the mark
        HeldByAnotherCopy, // a process of the same user holds it
        NotTaken,          // neither: the system refused the socket, or another user holds the name
    };

    // "kvdorin-running-copy-<user id>"; the tests that run copies side by side give each run a name
    // of its own through KVDORIN_RUNNING_COPY_NAME (nameForRun of it).
    static QString nameOfThisUser();
    // The name for the copies of a run named `run`, the user's id still in it; the user's own name
    // for none.
    static QString nameForRun(const QString &run);

    UserRunningCopy();
    ~UserRunningCopy();
    UserRunningCopy(const UserRunningCopy &) = delete;
    UserRunningCopy &operator=(const UserRunningCopy &) = delete;

    // How long a copy that finds the name bound asks again while its holder does not take
    // connections yet (the moment between its bind and its listen), before it runs unmarked.
    static constexpr int kListenAwaitedMs = 1000;

    // Takes the mark `name`: at once, unless the name is bound by a holder that does not listen yet.
    Outcome take(const QString &name);
    void release();
    bool isHeld() const { return m_socket >= 0; }
    // Why the last take did not end Taken, in the system's words.
    const QString &errorString() const { return m_error; }

private:
    // One try of take(): none while the name is bound and its holder refuses connections.
    std::optional<Outcome> tryTake(const QString &name);

    int m_socket = -1;
    std::unique_ptr<QSocketNotifier> m_asking; // a copy that asks, let go at once
    QString m_error;
};
