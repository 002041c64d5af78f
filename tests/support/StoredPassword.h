#pragma once

#include <QString>

// The stored form of a password (modMain::ProgramPasswordHash), derived once per test run and
// kept: a derivation is slow on purpose.
QString storedPassword(const QString &password);
