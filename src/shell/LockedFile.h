#pragma once

#include <QString>

// A file held open under an exclusive lock for as long as the object lives. The lock is a
// byte-range lock of the open file description (fcntl F_OFD_SETLK), which network file systems
// carry as they carry any POSIX lock; it covers one byte far beyond the file's content, so a
// share that enforces byte-range locks still lets others read the content (the holder's names).
// The system drops the lock when the holder ends, however it ends, so a lock left by a crashed
// program is taken over at once. Two holders conflict even within one process.
class LockedFile
{
public:
    enum class Outcome {
        Locked,        // this object holds the lock
        HeldElsewhere, // another holder has it
        ReadOnly,      // the file exists but cannot be written, and no holder writes it
        Unavailable,   // the file can be neither created nor opened
        Failed,        // the file was opened, but the system refused the lock
    };

    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // Opens the file (created when missing, never truncated) and locks it without waiting. Only a
    // regular file is taken, never waited on: a folder, a named pipe or a device of its name is
    // refused, and so is a link there (the holder's names are never written through it into another
    // file). A file that cannot be opened for writing is checked with CheckForWriter. The lock is only kept when
    // the path still names the locked file afterwards, so that a holder that deletes the file on
    // release cannot leave two copies holding two files.
    Outcome lock(const QString &path);
    // Opens the file for reading only and tries a shared lock on the same byte, then lets it go:
    // HeldElsewhere when a holder has the file locked, Unavailable when it cannot be opened,
    // else ReadOnly (also when the system cannot lock the file: nobody can be found holding it).
    Outcome CheckForWriter(const QString &path);
    bool isLocked() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    // Why the last lock or check did not end Locked, or the last replaceContent failed, in the
    // system's words.
    const QString &errorString() const { return m_error; }

    // Replaces the file's whole content; false when it could not be written (errorString says why).
    bool replaceContent(const QByteArray &content);

    // Deletes the file while it is still locked, then lets the lock go.
    void removeAndUnlock();
    // Lets the lock go and leaves the file.
    void unlock();

private:
    Outcome failure(Outcome outcome, int error);
    Outcome failure(Outcome outcome, const QString &reason);
    bool writeFailure(int error);

    int m_fd = -1;
    QString m_path;
    QString m_error;
};
