#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program. Operations report expected failures through their
// results; a Failure is what the original platform raised to the caller (an index out of range,
// an overflow, a text id that does not exist, a database statement that failed), for the
// caller's own error handling to decide what follows. A statement that gave up waiting for a
// database another program holds fails as Busy, not Database, so that the command can tell the
// user so instead of the engine's words; one whose write of its files the system refused (no room:
// a full disk, a quota, a file-size limit; or an I/O error of the disk) fails as NotWritten, its
// message the system's reason alone.
class Failure : public std::runtime_error
{
public:
    enum class Kind { OutOfRange, Overflow, TypeMismatch, NotFound, Database, Busy, NotWritten, File, Invalid };

    Failure(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
    {}

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};
