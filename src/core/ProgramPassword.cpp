#include "core/ProgramPassword.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "platform/Failure.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>

namespace modMain {

namespace {

constexpr int kSaltBytes = 16;
constexpr QLatin1String kHashTag("SHA256");

QByteArray digestOf(const QByteArray &salt, const QString &password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.toUpper().toUtf8());
    return hash.result();
}

} // namespace

QString DefaultProgramPassword()
{
    try {
        if (LoadText(101) != QLatin1String("EN"))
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
    return QString(kHashTag) + QLatin1Char(':') + QString::fromLatin1(salt.toHex())
           + QLatin1Char(':') + QString::fromLatin1(digestOf(salt, password).toHex());
}

void SetProgramPassword(const QString &password)
{
    Globals::ProgramPassword = ProgramPasswordHash(password);
}

bool CheckProgramPassword(const QString &typed)
{
    if (!IsProgramPasswordHash(Globals::ProgramPassword))
        return false;
    const QStringList parts = Globals::ProgramPassword.split(QLatin1Char(':'));
    const QByteArray salt = QByteArray::fromHex(parts.at(1).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(2).toLatin1());
    return digestOf(salt, typed) == expected;
}

bool IsProgramPasswordHash(const QString &stored)
{
    static const QRegularExpression form(
        QStringLiteral("^%1:[0-9a-f]{%2}:[0-9a-f]{64}$").arg(kHashTag).arg(kSaltBytes * 2));
    return form.match(stored).hasMatch();
}

} // namespace modMain
