#pragma once

#include <QString>

// A file held open under an exclusive advisory lock (flock) for as long as the object lives. The
// system drops the lock when the holder ends, however it ends, so a lock left by a crashed
// program is taken over at once. Two holders conflict even within one process.
class LockedFile
{
public:
    enum class Outcome { Locked, HeldElsewhere, Failed };

    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // Opens the file (created when missing, never truncated) and locks it without waiting.
    // The lock is only kept when the path still names the locked file afterwards, so that a
    // holder that deletes the file on release cannot leave two copies holding two files.
    Outcome lock(const QString &path);
    bool isLocked() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }

    // Replaces the file's whole content; false when it could not be written.
    bool replaceContent(const QByteArray &content);

    // Deletes the file while it is still locked, then lets the lock go.
    void removeAndUnlock();
    // Lets the lock go and leaves the file.
    void unlock();

private:
    int m_fd = -1;
    QString m_path;
};
