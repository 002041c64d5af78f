#pragma once

// Environment variables changed for one test, each as it was again once the test's change goes.
// Header-only.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>
#include <utility>

class ChangedEnvironment
{
public:
    ChangedEnvironment() = default;
    ~ChangedEnvironment()
    {
        // The last change first, so that a variable changed twice ends as it was before both.
        for (auto change = m_before.crbegin(); change != m_before.crend(); ++change)
            apply(change->first, change->second);
    }
    ChangedEnvironment(const ChangedEnvironment &) = delete;
    ChangedEnvironment &operator=(const ChangedEnvironment &) = delete;

    void set(const char *name, const QByteArray &value) { change(name, value); }
    void unset(const char *name) { change(name, std::nullopt); }

private:
    void change(const char *name, const std::optional<QByteArray> &value)
    {
        m_before.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        apply(name, value);
    }
    static void apply(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    QList<std::pair<const char *, std::optional<QByteArray>>> m_before;
};
