#pragma once

#include <QByteArray>
#include <QString>

#include <compare>
#include <optional>

#include <sys/types.h>

// The program's own files (its lists of trend files, its settings file, the flash image, its lock
// files) taken for what they are, whatever their names lead to. A file is opened without waiting
// and then looked at as it was opened: a named pipe, a device, a socket or a folder is refused,
// never waited on (a named pipe without a writer) nor read (a device without end). Where a link at
// the path must not be followed (a file the program writes beside its data), a link is refused too.
namespace ownfile {

// Whether a link at the path, as its last name, is followed to the file it names.
enum class Links { Followed, Refused };

// A regular file, open; its descriptor is closed with the object unless handed over.
class File
{
public:
    // Opens the file at `path` with `flags` (O_RDONLY, O_RDWR | O_CREAT, O_WRONLY | O_APPEND, ...;
    // a new file takes `mode` less the umask). What is no regular file once opened is closed at
    // once; so is a link, where `links` refuses it.
    File(const QString &path, int flags, Links links, mode_t mode = 0666);
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    // Hands the descriptor over: the caller closes it.
    int release();
    // Why it could not be opened: the system's error, or 0 for a file of another kind (a link
    // refused included), told then in the words the system uses for a folder ("Is a named pipe").
    int error() const { return m_error; }
    const QString &errorString() const { return m_errorString; }

    // Reads up to `size` bytes into `data`, going on after an interrupted read: the number read, 0
    // at the end of the file, -1 when the read fails (errorString says why).
    qint64 read(char *data, qint64 size);
    // The file from where it is read on, or nothing when it holds more than `most` bytes (counted
    // as they are read) or a read fails (errorString then says why, and not otherwise).
    std::optional<QByteArray> readAtMost(qint64 most);

private:
    int m_fd = -1;
    int m_error = 0;
    QString m_errorString;
};

// Why a file of this kind (a stat's st_mode) is not taken for a file of the program's, in the words
// the system gives a folder: "Is a directory", "Is a named pipe", "Is a device".
QString KindReason(mode_t mode);

// What a file is, whatever path reaches it: the device that holds it and its inode there.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    friend auto operator<=>(const Identity &, const Identity &) = default;
};

// The identity of the file the path reaches, links followed; nothing when it reaches none.
std::optional<Identity> IdentityOf(const QString &path);

// Moves the file at `from` to `to` without replacing anything there, a link included (one to
// nothing too), and never by a copy: 0 once moved, EEXIST when something is there, else the
// system's error. A link at `from` is moved itself.
int MoveWithoutReplacing(const QString &from, const QString &to);

} // namespace ownfile
