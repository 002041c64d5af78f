#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// Writes that either reach the disk whole or report that they did not. Every write here is
// unbuffered: a buffered file accepts the bytes and loses a short write (a full disk) when it
// flushes on close, so the caller would report success for a cut file. Every wait here for the disk
// to make the bytes durable goes through diskwait::Run (platform/DiskWait.h): beside the window
// while it is shown.
class QFileDevice;

namespace wholefile {

// What a file written in place of another does where a link stands at its path.
enum class AtLink {
    ReplaceItsFile, // the file the link names is replaced: a file the user keeps elsewhere (the
                    // settings file, an export)
    ReplaceTheLink, // the link is replaced, the file it names left as it was: a file of the program's
                    // own beside its data, which nothing writes outside the folder
};

// A file that takes the place of the one at its path (or of the file a link there names, or of the
// link, as `atLink` says) only once it is written whole and its bytes are on the disk, as Qt's
// QSaveFile does (which it stands in for, to wait for the disk beside the window): it is written
// under a temporary name in the same folder (the file's name, the program's mark ".kvdorin-writing-"
// and six letters or digits), made durable, then moved over the old one, which until then stays as
// it was. What is no regular file (a folder, a named pipe, a device, a socket) is never replaced. A
// new file gets the permissions the system gives a new file, one that replaces another that file's.
// A file given up, or gone before its commit, leaves no temporary file behind; only a program ended
// during the write does (removeLeftTemporaries).
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &path, AtLink atLink = AtLink::ReplaceItsFile);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Makes the temporary file, open for unbuffered writing; false when it cannot be made
    // (errorString says why).
    bool open();
    // The file to write into (writeAll), while it is open.
    QFile &file() { return m_file; }
    // Makes the bytes written durable, then moves the file into place; false when either fails
    // (errorString says why), the old file then as it was.
    bool commit();
    // Gives the file up: the temporary file goes, the old file stays as it was.
    void cancel();
    // Why the last open, write or commit failed, in the system's words.
    QString errorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }

private:
    void removeTemporary();

    QString m_target;
    bool m_replacesLink = false; // the link itself is replaced
    QString m_temporary;         // until the commit moves it into place
    QFile m_file;
    QString m_error;
};

// Removes the temporary files that replacements of the file at `path` (ReplacingFile, replace)
// left beside it when the program ended during them: the regular files of exactly the name a
// replacement gives its temporary file, the program's mark in it, nothing else; a file a user keeps
// beside it stays, whatever its name ("KVDorin.ini.backup"). Called before anything of this run
// replaces the file; a temporary file that cannot be removed stays.
void removeLeftTemporaries(const QString &path);

// Writes all of bytes to the open file, going on after a short write; false when a write fails,
// the system's reason then in the file's errorString.
bool writeAll(QFileDevice &file, const QByteArray &bytes);

// Replaces the file at path (or what `atLink` says, ReplacingFile) with bytes; the old file stays as
// it was unless all of them were written.
bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr,
             AtLink atLink = AtLink::ReplaceItsFile);

// Writes bytes at offset into the existing or new file at path, keeping the rest of it.
bool writeAt(const QString &path, qint64 offset, const QByteArray &bytes, QString *error = nullptr);

// Appends bytes to the file at path, creating it when missing.
bool append(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes bytes as the whole file at path, created or emptied first; a file that could not be
// written whole is removed. It is a file of the program's own beside its data: a link at the path,
// or what is no regular file there (a named pipe, a device), is refused, never written through nor
// waited on (platform/OwnFile.h). Unlike replace it does not wait for the bytes to reach the disk: a
// caller that needs them there makes the files it wrote durable together (makeDurable).
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Makes the files at paths durable: their bytes on the disk, as replace leaves a file. The
// writeback of all of them is started first and then waited for file by file, so that the disk
// is asked once rather than once per file. Answers, in the order of paths, why each file could
// not be made durable (the system's reason), empty for a file that was.
QStringList makeDurable(const QStringList &paths);

} // namespace wholefile
