#pragma once

// An X server of a test's own (Xvfb, package xvfb), on a display it chooses, ended with the object:
// for a test that runs a program, or itself, under X. It can be held still, answering nothing until
// it goes on, as a server that answers late holds a program that connects to it. Header-only.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <array>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

class OwnXServer
{
public:
    // The longest the server may take to start on a loaded machine: a bound on the wait, not a measure.
    static constexpr int kStartMs = 60000;

    // The server's program; empty where it is not installed.
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

    // A screen of 1024 x 768 unless `screen` ("<width>x<height>x<depth>") says another.
    explicit OwnXServer(const std::string &screen = "1024x768x24") { start(screen); }
    ~OwnXServer()
    {
        if (m_pid <= 0)
            return;
        goOn();
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;

    // ":<number>"; empty when the server could not be started.
    QString display() const { return m_display; }

    // The toolkit of a program started with `environment` runs on this server.
    void runOn(QProcessEnvironment &environment) const
    {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display());
        // Under the sanitizers: the blocks Qt's X platform keeps are known by the whole stack of
        // their allocation (cmake/lsan.supp), which the fast unwinding cuts short in Qt's libraries.
        if (const QString leakOptions = environment.value(QStringLiteral("LSAN_OPTIONS")); !leakOptions.isEmpty())
            environment.insert(QStringLiteral("LSAN_OPTIONS"),
                               leakOptions + QStringLiteral(":fast_unwind_on_malloc=0"));
    }

    // The server answers nothing until it goes on.
    void holdStill() const
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGSTOP);
    }
    void goOn() const
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }

private:
    // Starts the server, which writes the number of the display it took into a pipe of ours.
    void start(const std::string &screen)
    {
        const QByteArray path = QFile::encodeName(program());
        std::array<int, 2> ends{};
        if (path.isEmpty() || ::pipe2(ends.data(), O_CLOEXEC) != 0)
            return;
        std::array<std::string, 8> arguments{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screen};
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        if (::posix_spawn(&m_pid, path.constData(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        QByteArray number;
        pollfd readable{ends[0], POLLIN, 0};
        char byte = 0;
        while (m_pid > 0 && ::poll(&readable, 1, kStartMs) > 0 && ::read(ends[0], &byte, 1) == 1 && byte != '\n')
            number += byte;
        ::close(ends[0]);
        if (!number.isEmpty())
            m_display = QLatin1Char(':') + QString::fromLatin1(number);
    }

    pid_t m_pid = -1;
    QString m_display;
};
