// The program password reaches the settings file as soon as it changes, not only at exit: a
// password changed in the password window, and one kept in an older form that the first right
// password rewrites.

#include "LogWindowFixture.h"

#include "instrument/SettingsFile.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QtTest>

namespace {

// The password as the settings file holds it now.
QString storedInTheFile()
{
    QFile file(modMain::SettingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("KV-Dorin\t"))
            return modMain::UnscrambleText(modMain::UnscrambleText(QString::fromLatin1(line.mid(9).trimmed())));
    }
    return {};
}

// The salted SHA-256 older versions kept.
QString olderForm(const QByteArray &password)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray digest = QCryptographicHash::hash(salt + password.toUpper(), QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:%1:%2").arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(digest.toHex()));
}

// Types each text into the open password window and presses its button `button` after it.
void pressAfterTyping(const QList<std::pair<QString, int>> &steps)
{
    QTimer::singleShot(0, [steps] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no password window");
        for (const auto &[typed, button] : steps) {
            dialog->findChild<QLineEdit *>(QStringLiteral("txtPass"))->setText(typed);
            dialog->findChild<QPushButton *>(pagecontrols::controlName(QStringLiteral("cmdPass"), button))->click();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

class tst_PasswordSave : public QObject
{
    Q_OBJECT

private slots:
    void changedPasswordIsWrittenAtOnce();
    void olderFormIsRewrittenAtOnce();
};

void tst_PasswordSave::changedPasswordIsWrittenAtOnce()
{
    LogWindowFixture fixture;
    fixture.store({StoredLog(1, LogType::CalibrationHistory)});
    fixture.openPage();
    const QString before = Globals::ProgramPassword;
    pressAfterTyping({{QString(), 1},
                      {QString::fromLatin1(LogWindowFixture::kPassword), 1},
                      {QStringLiteral("NewOne"), 1},
                      {QStringLiteral("newone"), 1}});
    pagecontrols::setTag(fixture.page().mnuDelete, fixture.key(QStringLiteral("KV-Dorin")));
    fixture.page().mnuDelete->trigger();

    QVERIFY(Globals::ProgramPassword != before);
    QCOMPARE(storedInTheFile(), Globals::ProgramPassword);
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("NEWONE")));
}

void tst_PasswordSave::olderFormIsRewrittenAtOnce()
{
    LogWindowFixture fixture;
    fixture.store({StoredLog(1, LogType::CalibrationHistory)});
    fixture.openPage();
    Globals::ProgramPassword = olderForm("Secret");
    fixture.deleteKey(fixture.key(QStringLiteral("KV-Dorin")), QStringLiteral("secret"));

    const QString currentForm = QStringLiteral("PBKDF2-SHA256:%1:").arg(modMain::ProgramPasswordRounds);
    QVERIFY(Globals::ProgramPassword.startsWith(currentForm));
    QCOMPARE(storedInTheFile(), Globals::ProgramPassword);
}

KV_TEST_MAIN(tst_PasswordSave)
#include "tst_passwordsave.moc"
