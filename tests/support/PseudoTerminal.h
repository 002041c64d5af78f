#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for tests: the slave end is the "serial device" a port opens by its
// path; the test (or the instrument emulator) speaks through the master end. Both ends are raw
// (no echo, no line editing), and the pair keeps one slave descriptor of its own, so that the
// master never sees a hang-up while the port under test is closed. Its slave's name is one no port
// holds a lock for: another test's port whose line was cut keeps the lock of a name the system has
// handed out again.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString errorString() const { return m_error; }
    // The slave end's device path; empty when the pair could not be opened.
    QString slavePath() const { return m_slavePath; }
    int masterDescriptor() const { return m_master; }

    // Every byte waiting at the master end (non-blocking).
    QByteArray readAvailable();
    // Writes what the master end takes now; the number of bytes written, -1 on failure.
    qint64 write(const QByteArray &bytes);
    // Closes both ends: to the port on the slave end the line is cut.
    void close();

private:
    // Opens a pair in m_master and m_slave, named m_slavePath; false, with m_error, when it cannot.
    bool openPair();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};
