#include "core/ProgramPassword.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/Failure.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>
#include <optional>

namespace modMain {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr QLatin1String kScheme("PBKDF2-SHA256");
// The salted SHA-256 of the password that older versions stored.
constexpr QLatin1String kOldScheme("SHA256");
// A settings file cannot make a check run for minutes.
constexpr int kMostRounds = 10 * ProgramPasswordRounds;

// The parts of a stored hash: scheme, rounds (none in the old form), salt and key or digest.
struct StoredHash
{
    bool current = false;
    int rounds = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<StoredHash> parse(const QString &stored)
{
    static const QRegularExpression currentForm(QStringLiteral("^%1:([1-9][0-9]{0,8}):([0-9a-f]{%2}):([0-9a-f]{%3})$")
                                                    .arg(kScheme)
                                                    .arg(kSaltBytes * 2)
                                                    .arg(kKeyBytes * 2));
    static const QRegularExpression oldForm(
        QStringLiteral("^%1:([0-9a-f]{%2}):([0-9a-f]{%3})$").arg(kOldScheme).arg(kSaltBytes * 2).arg(kKeyBytes * 2));
    if (const QRegularExpressionMatch match = currentForm.match(stored); match.hasMatch()) {
        const int rounds = match.captured(1).toInt();
        if (rounds > kMostRounds)
            return std::nullopt;
        return StoredHash{true, rounds, QByteArray::fromHex(match.captured(2).toLatin1()),
                          QByteArray::fromHex(match.captured(3).toLatin1())};
    }
    if (const QRegularExpressionMatch match = oldForm.match(stored); match.hasMatch())
        return StoredHash{false, 0, QByteArray::fromHex(match.captured(1).toLatin1()),
                          QByteArray::fromHex(match.captured(2).toLatin1())};
    return std::nullopt;
}

// Comparisons of the password ignore case: the key is taken over its upper-case form.
QByteArray passwordBytes(const QString &password)
{
    return password.toUpper().toUtf8();
}

QByteArray derivedKey(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, passwordBytes(password), salt, rounds,
                                              kKeyBytes);
}

QByteArray oldDigest(const QString &password, const QByteArray &salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(passwordBytes(password));
    return hash.result();
}

// Compares every byte whatever the first difference, so the time taken tells nothing of where
// the two differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype k = 0; k < a.size(); ++k)
        difference |= static_cast<unsigned char>(a[k] ^ b[k]);
    return difference == 0;
}

} // namespace

QString DefaultProgramPassword()
{
    try {
        if (LoadText(textid::LanguageCode) != QLatin1String("EN"))
            return QStringLiteral("Pamol");
    } catch (const Failure &) {
        // An unreadable language key counts as English.
    }
    return QStringLiteral("wuz");
}

QString ProgramPasswordHash(const QString &password)
{
    std::array<quint32, kSaltBytes / sizeof(quint32)> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray salt(reinterpret_cast<const char *>(words.data()), kSaltBytes);
    return QStringLiteral("%1:%2:%3:%4")
        .arg(kScheme)
        .arg(ProgramPasswordRounds)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derivedKey(password, salt, ProgramPasswordRounds).toHex()));
}

void SetProgramPassword(const QString &password, const DerivationRunner &runDerivation)
{
    QString stored;
    const auto derivation = [&] { stored = ProgramPasswordHash(password); };
    runDerivation ? runDerivation(derivation) : derivation();
    Globals::ProgramPassword = stored;
}

void SetDefaultProgramPassword()
{
    // ProgramPasswordHash of each built-in password, with the rounds of ProgramPasswordRounds.
    static_assert(ProgramPasswordRounds == 100000, "the built-in passwords' forms are derived with 100,000 rounds");
    Globals::ProgramPassword = DefaultProgramPassword() == QLatin1String("wuz")
                                   ? QStringLiteral("PBKDF2-SHA256:100000:2838929e303ab97c3417a8f62b1fa543:"
                                                    "7e16776461c283fbfe94cb6f69184d1294bc4d182298f18c4704697dab1ae503")
                                   : QStringLiteral("PBKDF2-SHA256:100000:96b868f01ef3da1b3f9784308cd174e6:"
                                                    "3c6fc614d632f577e390bc770f3bae0bcefe0287894b5a4102e4eceb2e7acc86");
}

bool CheckProgramPassword(const QString &typed, const DerivationRunner &runDerivation)
{
    const std::optional<StoredHash> hash = parse(Globals::ProgramPassword);
    if (!hash)
        return false;
    // The derivation touches nothing of the program's but what it is given and what it sets here.
    bool right = false;
    QString renewed;
    const auto derivation = [&] {
        const QByteArray key =
            hash->current ? derivedKey(typed, hash->salt, hash->rounds) : oldDigest(typed, hash->salt);
        right = sameBytes(key, hash->key);
        // A password kept in an older or weaker form is kept in the current one from now on.
        if (right && (!hash->current || hash->rounds < ProgramPasswordRounds))
            renewed = ProgramPasswordHash(typed);
    };
    runDerivation ? runDerivation(derivation) : derivation();
    if (!renewed.isEmpty())
        Globals::ProgramPassword = renewed;
    return right;
}

bool IsProgramPasswordHash(const QString &stored)
{
    return parse(stored).has_value();
}

bool IsDamagedProgramPasswordHash(const QString &stored)
{
    const QString scheme = stored.section(QLatin1Char(':'), 0, 0);
    const bool hashLike = stored.contains(QLatin1Char(':')) && (scheme == kScheme || scheme == kOldScheme);
    return hashLike && !IsProgramPasswordHash(stored);
}

} // namespace modMain
