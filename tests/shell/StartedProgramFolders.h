#pragma once

// The folders of one start of the program as a user's shell starts it (StartedProgram.h), each a new
// temporary folder that goes with the fixture: the start folder (the working directory), the data
// folder (-D:), the user's runtime folder ($XDG_RUNTIME_DIR) and a folder for the user's home and
// whatever else the user's own files need. Header-only.

#include "StartedProgram.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class StartedProgramFolders
{
public:
    QString start() const { return m_start.path(); }
    QString data() const { return m_data.path(); }
    QString runtime() const { return m_runtime.path(); }
    QString user() const { return m_user.path(); }
    QString startPath(const QString &name) const { return QDir(start()).filePath(name); }
    QString dataPath(const QString &name) const { return QDir(data()).filePath(name); }
    QString userPath(const QString &name) const { return QDir(user()).filePath(name); }

    // The program started in these folders, with the runtime folder as the user's, then the
    // environment as `environment` changes it; `inChild` as StartedProgram takes it.
    std::unique_ptr<StartedProgram> startProgram(const std::function<void(QProcessEnvironment &)> &environment = {},
                                                 std::function<void()> inChild = {}) const
    {
        return std::make_unique<StartedProgram>(
            start(), data(),
            [&](QProcessEnvironment &given) {
                given.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
                if (environment)
                    environment(given);
            },
            std::move(inChild));
    }

private:
    QTemporaryDir m_start;
    QTemporaryDir m_data;
    QTemporaryDir m_runtime;
    QTemporaryDir m_user;
};
