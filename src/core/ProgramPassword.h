#pragma once

#include <QString>

// The program password that guards the deletion of stored data. Globals::ProgramPassword holds
// it only as a salted hash ("SHA256:" + salt + ":" + digest, both in hexadecimal, the digest taken
// over the salt and the password in upper case); the password itself is never kept.
namespace modMain {

// The built-in password: "wuz" for the English interface (or when the language key, text 101,
// cannot be read), "Pamol" for any other.
QString DefaultProgramPassword();

// The stored form of `password`, with a fresh salt each time.
QString ProgramPasswordHash(const QString &password);
// Makes `password` the program password.
void SetProgramPassword(const QString &password);
// Whether `typed` is the program password, without regard to case. False while none is set.
bool CheckProgramPassword(const QString &typed);
// Whether `stored` has the form that SetProgramPassword leaves in Globals::ProgramPassword.
bool IsProgramPasswordHash(const QString &stored);

} // namespace modMain
