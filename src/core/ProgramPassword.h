#pragma once

#include <QString>

#include <functional>

// The program password that guards the deletion of stored data. Globals::ProgramPassword holds
// it only as a key derived by PBKDF2-HMAC-SHA256 from the password in upper case and a random
// salt: "PBKDF2-SHA256:" rounds ":" salt ":" key, salt and key in hexadecimal. The password itself
// is never kept. Older versions kept "SHA256:" salt ":" digest, a single salted SHA-256; such a
// hash still verifies once and is then kept in the current form.
namespace modMain {

// The rounds of the derivation: slow enough that a copied settings file does not give the
// password away to a brute-force search. A stored hash with more rounds than ten times this is
// damaged.
inline constexpr int ProgramPasswordRounds = 100000;

// The built-in password: "wuz" for the English interface (or when the language key, text 101,
// cannot be read), "Pamol" for any other.
QString DefaultProgramPassword();

// The stored form of `password`, with a fresh salt each time. It derives the key: longer than one
// step of the window may take. It touches no program-wide state and may run on any thread.
QString ProgramPasswordHash(const QString &password);
// A runner of the derivation of a password's key: it runs the derivation it is given and returns
// once it has ended, the caller's way to keep its window live meanwhile (on a thread beside it).
// Without one the key is derived where it is asked for.
using DerivationRunner = std::function<void(const std::function<void()> &)>;

// Makes `password` the program password, its key derived through `runDerivation`.
void SetProgramPassword(const QString &password, const DerivationRunner &runDerivation = {});
// Makes the built-in password the program password, in a stored form derived once and written
// into the program: the salt of a password that everybody knows protects nothing, and so no start
// derives a key.
void SetDefaultProgramPassword();

// Whether `typed` is the program password, without regard to case, compared in constant time, its
// key derived through `runDerivation`. False while none is set. A right password held in an older
// or weaker form is stored anew.
bool CheckProgramPassword(const QString &typed, const DerivationRunner &runDerivation = {});
// Whether `stored` is a hash of the current or of the older form.
bool IsProgramPasswordHash(const QString &stored);
// Whether `stored` begins like a hash of either form but is none the program takes (cut short,
// or with more rounds than it accepts): a damaged hash, never a password.
bool IsDamagedProgramPasswordHash(const QString &stored);

} // namespace modMain
