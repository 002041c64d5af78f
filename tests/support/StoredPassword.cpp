/*
 * Looks each password up in a function-local table and runs the slow derivation only on a miss.
 */
#include "support/StoredPassword.h"

#include "core/ProgramPassword.h"

#include <QHash>

QString storedPassword(const QString &password)
{
    static QHash<QString, QString> derived;
    if (!derived.contains(password))
        derived.insert(password, modMain::ProgramPasswordHash(password));
    return derived.value(password);
}
