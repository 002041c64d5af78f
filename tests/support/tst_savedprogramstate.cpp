/*
 * Checks that SavedProgramState puts program-wide state back when its scope ends. A table gives
 * for each tried setting a way to read it as text and a way to change it, and one data-driven test
 * takes each entry through read, save, change and restore. Another test compares the names the
 * class saves with the declarations found in the source of Globals.h, so a global added there
 * without being saved makes it fail. The settings are shared by the whole process, so init() lays
 * down known values before each test.
 */
#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextResources.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/SettingsFile.h"
#include "instrument/clsInstrument.h"
#include "platform/dao.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

// A setting a test may change: how to read it as text, and a change that reads differently.
struct Setting
{
    const char *name;
    std::function<QString()> read;
    // Must give a text other than the one read() gives after init(), or settingComesBack() rejects
    // the entry.
    std::function<void()> change;
};

QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

const std::vector<Setting> &settings()
{
    // The functions look at the live state when called, not when the table is built. Where the
    // starting value is not fixed by init(), some changes flip it instead of setting it: the
    // colour's XOR with 0xFFFFFF turns 24 bits over and so differs from any start.
    static const std::vector<Setting> all = {
        {"a folder", [] { return Globals::DatabasePath; },
         [] { Globals::DatabasePath = QStringLiteral("/elsewhere/KVDorin.mdb"); }},
        {"a mode", [] { return text(Globals::MakerMode); }, [] { Globals::MakerMode = !Globals::MakerMode; }},
        {"an operation", [] { return QString::number(qint16(Globals::OperationState)); },
         [] { Globals::OperationState = Operation::Saving; }},
        {"a gas colour", [] { return QString::number(Globals::GraphColor[4]); },
         [] { Globals::GraphColor[4] ^= 0xFFFFFF; }},
        {"a gas definition", [] { return Globals::ChgGasList[2][8].Name(); },
         [] { Globals::ChgGasList[2][8].setName(QStringLiteral("H2S")); }},
        {"the last setting of the list", [] { return QString::number(Globals::CertificateRow); },
         [] { Globals::CertificateRow = 42; }},
        {"the main window settings", [] { return QString::number(modMain::SettingsWindow.WindowState); },
         [] { modMain::SettingsWindow.WindowState = 2; }},
        {"the instrument defaults", [] { return Globals::InstrumentDefaults().SerialNo(); },
         [] { Globals::InstrumentDefaults().setSerialNo(QStringLiteral("SN-CHANGED")); }},
        {"the text table", [] { return QString::number(int(modMain::textLanguage())); },
         [] {
             // Switches to the other language, so the change shows whichever one was in force.
             modMain::setTextLanguage(modMain::textLanguage() == modMain::TextLanguage::English
                                          ? modMain::TextLanguage::Japanese
                                          : modMain::TextLanguage::English);
         }},
        {"the model name in texts", [] { return modMain::LoadText(102); },
         [] { modMain::setModelNameSource([] { return QStringLiteral("XX-Other"); }); }},
        {"the locale", [] { return QLocale().name(); },
         [] { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }},
        {"looking only", [] { return dataaccess::LookOnlyReason() + text(dao::isReadOnly()); },
         [] { dataaccess::SetLookOnly(QStringLiteral("KVDorin.LCK: Read-only file system")); }},
        {"the working folder", [] { return QDir::currentPath(); }, [] { QDir::setCurrent(QDir::rootPath()); }},
        {"an environment variable", [] { return QString::fromLocal8Bit(qgetenv("KVDORIN_SERIAL_PORT")); },
         [] { qputenv("KVDORIN_SERIAL_PORT", "/dev/pts/99"); }},
        {"a new environment variable", [] { return text(qEnvironmentVariableIsSet("KVDORIN_COM9")); },
         [] { qputenv("KVDORIN_COM9", "/dev/pts/98"); }},
    };
    return all;
}

// The names of the variables that core/Globals.h declares.
QStringList declaredGlobals()
{
    QFile header(QStringLiteral(KVDORIN_SOURCE_DIR "/src/core/Globals.h"));
    // An unreadable header gives an empty list, which everyGlobalIsSaved() catches by looking for
    // a known name.
    if (!header.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Multiline mode lets the pattern start at each line, and only where inline stands in the
    // first column. The name is the last word before the initializer or the semicolon: inline
    // qint16 LimitDays = 1; gives LimitDays.
    static const QRegularExpression declaration(QStringLiteral(R"(^inline\s+.*?\b(\w+)\s*(=[^;]*|\{\})?;)"),
                                                QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch &match : declaration.globalMatch(QString::fromUtf8(header.readAll())))
        names << match.captured(1);
    return names;
}

} // namespace

class tst_SavedProgramState : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Something in each setting to come back to.
        modMain::setTextLanguage(modMain::TextLanguage::English);
        // These values differ from those the table changes to, such as CO against H2S or English
        // against German; equal ones would make the change invisible.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Globals::ChgGasList[2][8].setName(QStringLiteral("CO"));
        Globals::InstrumentDefaults().setSerialNo(QStringLiteral("SN-BEFORE"));
        qputenv("KVDORIN_SERIAL_PORT", "/dev/pts/1");
        // A temporary folder is never the root folder, which is where the working folder's entry
        // moves to.
        QDir::setCurrent(m_folder.path());
    }

    void settingComesBack_data()
    {
        QTest::addColumn<int>("setting");
        // The row carries only the index, since the entry's functions are not a type that QFETCH
        // can hand over.
        for (int i = 0; i < int(settings().size()); ++i)
            QTest::newRow(settings()[std::size_t(i)].name) << i;
    }
    void settingComesBack()
    {
        QFETCH(int, setting);
        const Setting &tried = settings()[std::size_t(setting)];
        const QString before = tried.read();
        {
            // Must be made before the change, as it takes the values of this moment. Its
            // destructor at the closing brace restores them, even when the check below fails and
            // leaves the function early.
            const SavedProgramState saved;
            tried.change();
            QVERIFY2(tried.read() != before, "the change must show, or the case shows nothing");
        }
        QCOMPARE(tried.read(), before);
    }

    void everyGlobalIsSaved()
    {
        const QStringList declared = declaredGlobals();
        // Guards the comparison below: with a header not found or a pattern that matches nothing,
        // two empty lists would agree.
        QVERIFY(declared.contains(QStringLiteral("StartFolder")));
        // Order counts too: the saved names must stand in the order of their declarations.
        QCOMPARE(SavedProgramState::globalNames(), declared);
    }

    void nestedStatesComeBackInTurn()
    {
        // Each scope returns to the value at its own start, not to a default: 3 goes back to 2 at
        // the inner brace, and 2 to 1 at the outer.
        Globals::LimitDays = 1;
        {
            const SavedProgramState outer;
            Globals::LimitDays = 2;
            {
                const SavedProgramState inner;
                Globals::LimitDays = 3;
            }
            QCOMPARE(Globals::LimitDays, qint16(2));
        }
        QCOMPARE(Globals::LimitDays, qint16(1));
    }

private:
    // Lives as long as the test object, since init() makes it the working folder before each test;
    // it is deleted from the disk with the object.
    QTemporaryDir m_folder;
};

KV_TEST_MAIN(tst_SavedProgramState)
#include "tst_savedprogramstate.moc"
