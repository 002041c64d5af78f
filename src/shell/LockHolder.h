#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Who holds one of the program's lock files (the data folder's and the start folder's): the
// holding copy writes its computer's name and its user's login name into the file, so that a copy
// that finds the file held can say who holds it.
struct LockHolder
{
    QString computer;
    QString user;

    // This computer's name and the user's login name.
    static LockHolder ThisCopy();
    // The two lines of the lock file at `path`; nothing when it cannot be read or is no regular file
    // (a link there refused, as the lock refuses it).
    static std::optional<LockHolder> Read(const QString &path);

    // The two lines the holding copy writes, each ended by CR LF.
    QByteArray content() const;
    // Both names are known (not so in a file its holder has not written yet).
    bool isNamed() const { return !computer.isEmpty() && !user.isEmpty(); }
};
