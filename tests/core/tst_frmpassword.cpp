#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "core/TextResources.h"
#include "core/frmPassword.h"
#include "platform/dialogs.h"
#include "support/EventLoop.h"
#include "support/FixedBorder.h"
#include "support/SavedProgramState.h"
#include "support/StoredPassword.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

class TestFrmPassword : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void continueAcceptsThePasswordInAnyCase_data();
    void continueAcceptsThePasswordInAnyCase();
    void enterActsAsContinue();
    void continueWithAnEmptyBoxClosesWithoutPassword();
    void wrongPasswordIsReportedAndKept();
    void inputWhileTheKeyIsDerived_data();
    void inputWhileTheKeyIsDerived();
    void changeWithConfirmationStoresTheConfirmation();
    void confirmationThatDiffersKeepsTheOldPassword();
    void changeStepsIgnoreWrongOrEmptyText_data();
    void changeStepsIgnoreWrongOrEmptyText();
    void closingByTheTitleBarLeavesNoPassword();
    void promptStandsInLikeTheTypedText_data();
    void promptStandsInLikeTheTypedText();
    void opensOverTheWindowThatAsks_data();
    void opensOverTheWindowThatAsks();
    void borderIsFixed_data();
    void borderIsFixed();

private:
    struct Window
    {
        std::unique_ptr<frmPassword> dialog = std::make_unique<frmPassword>();
        QLineEdit *text() const { return dialog->findChild<QLineEdit *>(QStringLiteral("txtPass")); }
        QLabel *prompt() const { return dialog->findChild<QLabel *>(QStringLiteral("lblPass")); }
        QPushButton *button(int i) const
        {
            return dialog->findChild<QPushButton *>(QStringLiteral("cmdPass_%1").arg(i));
        }
        void type(const QString &typed) const { text()->setText(typed); }
        void click(int i) const { QTest::mouseClick(button(i), Qt::LeftButton); }
        // Walks the change steps with the three texts.
        void change(const QString &current, const QString &fresh, const QString &confirmation) const
        {
            click(1);
            type(current);
            click(1);
            type(fresh);
            click(1);
            type(confirmation);
            click(1);
        }
    };

    std::optional<SavedProgramState> m_saved;
};

void TestFrmPassword::init()
{
    m_saved.emplace();
    modMain::setTextLanguage(modMain::TextLanguage::English);
    Globals::ProgramPassword = storedPassword(QStringLiteral("Secret"));
    Globals::PasswordOk = false;
}

void TestFrmPassword::cleanup()
{
    m_saved.reset();
}

void TestFrmPassword::continueAcceptsThePasswordInAnyCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("as set") << QStringLiteral("Secret");
    QTest::newRow("upper case") << QStringLiteral("SECRET");
    QTest::newRow("lower case") << QStringLiteral("secret");
}

void TestFrmPassword::continueAcceptsThePasswordInAnyCase()
{
    QFETCH(QString, typed);
    dialogs::Script script;
    Window window;
    window.dialog->show();
    QCOMPARE(window.prompt()->text(), QStringLiteral("Please input password."));
    QCOMPARE(window.button(0)->text(), QStringLiteral("Continue"));
    QCOMPARE(window.button(1)->text(), QStringLiteral("Change Password"));
    window.type(typed);
    window.click(0);
    QVERIFY(Globals::PasswordOk);
    QCOMPARE(window.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!window.dialog->isVisible());
    QVERIFY(script.requests().isEmpty());
}

void TestFrmPassword::enterActsAsContinue()
{
    Window window;
    window.dialog->show();
    window.type(QStringLiteral("secret"));
    QTest::keyClick(window.text(), Qt::Key_Return);
    QVERIFY(Globals::PasswordOk);
    QVERIFY(!window.dialog->isVisible());
}

void TestFrmPassword::continueWithAnEmptyBoxClosesWithoutPassword()
{
    dialogs::Script script;
    Window window;
    window.dialog->show();
    window.click(0);
    QVERIFY(!Globals::PasswordOk);
    QVERIFY(!window.dialog->isVisible());
    QVERIFY(script.requests().isEmpty());
}

void TestFrmPassword::wrongPasswordIsReportedAndKept()
{
    dialogs::Script script;
    Window window;
    window.dialog->show();
    window.type(QStringLiteral("Secrets"));
    window.click(0);
    QVERIFY(!Globals::PasswordOk);
    QVERIFY(window.dialog->isVisible());
    QCOMPARE(window.text()->text(), QStringLiteral("Secrets"));
    QCOMPARE(script.messages().size(), 1);
    const dialogs::Request message = script.messages().first();
    QCOMPARE(message.text, QStringLiteral("Incorrect Password Entered"));
    QCOMPARE(message.title, QStringLiteral("Password"));
    QCOMPARE(message.icon, dialogs::Icon::Critical);
}

// What the user does while the typed password's key is derived: the window takes its events
// meanwhile, but neither Continue, Esc nor the close box acts until the check has ended, and the
// right password is taken once. For a change, the same while the new password's key is derived.
void TestFrmPassword::inputWhileTheKeyIsDerived_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("given");
    for (const bool change : {false, true}) {
        for (const char *given : {"Continue", "Change Password", "Escape", "close box"})
            QTest::addRow("%s while %s", given, change ? "the new password is stored" : "the password is checked")
                << change << QString::fromLatin1(given);
    }
}

void TestFrmPassword::inputWhileTheKeyIsDerived()
{
    QFETCH(bool, change);
    QFETCH(QString, given);
    dialogs::Script script;
    Window window;
    window.dialog->show();
    if (change) {
        window.click(1);
        window.type(QStringLiteral("secret"));
        window.click(1);
        window.type(QStringLiteral("Fresh"));
        window.click(1);
        window.type(QStringLiteral("fresh"));
    } else {
        window.type(QStringLiteral("secret"));
    }
    // Each pass of the window's event loop fires the timer; the first gives the input.
    int passes = 0;
    QTimer everyPass;
    everyPass.setInterval(0);
    connect(&everyPass, &QTimer::timeout, this, [&] {
        if (passes++ > 0)
            return;
        if (given == QLatin1String("Continue"))
            window.button(0)->click();
        else if (given == QLatin1String("Change Password"))
            window.button(1)->click();
        else if (given == QLatin1String("Escape"))
            QTest::keyClick(window.dialog.get(), Qt::Key_Escape);
        else
            window.dialog->close();
    });
    everyPass.start();
    window.click(change ? 1 : 0);
    everyPass.stop();

    QVERIFY(passes > 0);
    if (change) {
        // The change went through once, and the window waits for Continue.
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().first().text, QStringLiteral("Change new password."));
        QVERIFY(modMain::CheckProgramPassword(QStringLiteral("FRESH")));
        QVERIFY(window.dialog->isVisible());
        QCOMPARE(window.prompt()->text(), QStringLiteral("Please input password."));
        QVERIFY(!Globals::PasswordOk);
    } else {
        QVERIFY(script.requests().isEmpty());
        QVERIFY(Globals::PasswordOk);
        QCOMPARE(window.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!window.dialog->isVisible());
    }
}

void TestFrmPassword::changeWithConfirmationStoresTheConfirmation()
{
    dialogs::Script script;
    Window window;
    window.dialog->show();
    window.click(1);
    QCOMPARE(window.prompt()->text(), QStringLiteral("Input current password."));
    QCOMPARE(window.button(1)->text(), QStringLiteral("Current password"));
    window.type(QStringLiteral("SECRET"));
    window.click(1);
    QCOMPARE(window.prompt()->text(), QStringLiteral("Input new password."));
    QCOMPARE(window.button(1)->text(), QStringLiteral("New Password"));
    QVERIFY(window.text()->text().isEmpty());
    window.type(QStringLiteral("NewPass"));
    window.click(1);
    QCOMPARE(window.prompt()->text(), QStringLiteral("Input new password again."));
    QCOMPARE(window.button(1)->text(), QStringLiteral("Confirm New Password"));
    window.type(QStringLiteral("NEWPASS"));
    window.click(1);

    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(script.messages().first().text, QStringLiteral("Change new password."));
    QCOMPARE(script.messages().first().title, QStringLiteral("Change password"));
    QCOMPARE(script.messages().first().icon, dialogs::Icon::Information);
    QVERIFY(!Globals::PasswordOk);
    QVERIFY(modMain::IsProgramPasswordHash(Globals::ProgramPassword));
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("newpass")));
    QVERIFY(!modMain::CheckProgramPassword(QStringLiteral("Secret")));
    QCOMPARE(window.prompt()->text(), QStringLiteral("Please input password."));
    QCOMPARE(window.button(1)->text(), QStringLiteral("Change Password"));

    // The new password stays in the box, so "Continue" accepts it.
    QCOMPARE(window.text()->text(), QStringLiteral("NEWPASS"));
    window.click(0);
    QVERIFY(Globals::PasswordOk);
}

void TestFrmPassword::confirmationThatDiffersKeepsTheOldPassword()
{
    dialogs::Script script;
    Window window;
    window.dialog->show();
    const QString before = Globals::ProgramPassword;
    window.change(QStringLiteral("secret"), QStringLiteral("NewPass"), QStringLiteral("NewPast"));
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(script.messages().first().text, QStringLiteral("Not Changed password."));
    QCOMPARE(script.messages().first().title, QStringLiteral("Change password"));
    QCOMPARE(script.messages().first().icon, dialogs::Icon::Critical);
    QCOMPARE(Globals::ProgramPassword, before);
    QVERIFY(window.text()->text().isEmpty());
    QCOMPARE(window.button(1)->text(), QStringLiteral("Change Password"));
    QCOMPARE(window.prompt()->text(), QStringLiteral("Please input password."));
}

void TestFrmPassword::changeStepsIgnoreWrongOrEmptyText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("textLeft");
    QTest::newRow("wrong current password")
        << QStringList{QStringLiteral("Other")} << QStringLiteral("Current password") << QStringLiteral("Other");
    QTest::newRow("empty current password")
        << QStringList{QString()} << QStringLiteral("Current password") << QString();
    QTest::newRow("empty new password") << QStringList{QStringLiteral("Secret"), QString()}
                                        << QStringLiteral("New Password") << QString();
}

void TestFrmPassword::changeStepsIgnoreWrongOrEmptyText()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, caption);
    QFETCH(QString, textLeft);
    dialogs::Script script;
    Window window;
    window.dialog->show();
    window.click(1);
    for (const QString &typed : texts) {
        window.type(typed);
        window.click(1);
    }
    QCOMPARE(window.button(1)->text(), caption);
    QCOMPARE(window.text()->text(), textLeft);
    QVERIFY(script.requests().isEmpty());
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("Secret")));
}

void TestFrmPassword::closingByTheTitleBarLeavesNoPassword()
{
    Window window;
    window.dialog->show();
    window.type(QStringLiteral("Secret"));
    window.dialog->close();
    QVERIFY(!Globals::PasswordOk);
}

void TestFrmPassword::promptStandsInLikeTheTypedText_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::newRow("English") << false;
    QTest::newRow("Japanese") << true;
}

// The first column of `area` that holds a dark pixel.
static int leftmostInk(const QImage &shot, const QRect &area)
{
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(shot.pixel(x, y)) < 100)
                return x;
        }
    }
    return -1;
}

// The prompt's text starts as far in from the window's edge as the typed text starts in its box,
// in either script.
void TestFrmPassword::promptStandsInLikeTheTypedText()
{
    QFETCH(bool, japanese);
    const SavedProgramState saved;
    modMain::setTextLanguage(japanese ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English);
    Window window;
    window.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.dialog.get()));
    window.type(QStringLiteral("Secret"));
    const QImage shot = window.dialog->grab().toImage();
    const QRect box = window.text()->geometry();
    // The box's frame takes its outer pixels; the typed text lies in its middle third.
    const QRect typedRow(box.left() + 2, box.top() + box.height() / 3, box.width() - 4, box.height() / 3);
    const int prompt = leftmostInk(shot, window.prompt()->geometry());
    const int typed = leftmostInk(shot, typedRow);
    QVERIFY(prompt >= 0 && typed >= 0);
    QVERIFY2(qAbs(prompt - typed) <= 2,
             qPrintable(QStringLiteral("prompt from %1, typed text from %2").arg(prompt).arg(typed)));
}

void TestFrmPassword::opensOverTheWindowThatAsks_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QRect>("asking"); // where the window that asks lies on the screen
    QTest::addColumn<bool>("centred"); // false: the screen's edge keeps the window from centring
    QTest::newRow("9 points, off the screen's middle") << 9.0 << QRect(50, 50, 400, 300) << true;
    QTest::newRow("9 points, at the screen's bottom right") << 9.0 << QRect(480, 380, 300, 200) << true;
    QTest::newRow("16 points, larger than the window that asks") << 16.0 << QRect(150, 60, 300, 200) << true;
    QTest::newRow("16 points, at the screen's top left") << 16.0 << QRect(0, 0, 300, 200) << false;
    QTest::newRow("24 points, at the screen's top left") << 24.0 << QRect(0, 0, 300, 200) << false;
}

// Laid out for the display font, the window opens centred over the window that asks for it, frame
// on frame, as large as it shows, and within the screen. Once it was centred on the screen before
// its height was known, and at 24 points it opened in the screen's lower half.
void TestFrmPassword::opensOverTheWindowThatAsks()
{
    QFETCH(double, points);
    QFETCH(QRect, asking);
    QFETCH(bool, centred);
    Globals::DisplayFont.setPointSizeF(points);
    QWidget owner;
    owner.setGeometry(asking);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    frmPassword dialog(&owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    eventloop::letRun();

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown = dialog.frameGeometry();
    const auto where = [&] {
        return qPrintable(QStringLiteral("the window at %1, %2, %3 x %4 over %5, %6, %7 x %8")
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(asking.x())
                              .arg(asking.y())
                              .arg(asking.width())
                              .arg(asking.height()));
    };
    QVERIFY2(area.contains(shown), where());
    QVERIFY2(shown.intersects(owner.frameGeometry()), where());
    if (centred) {
        // Frame on frame, to the pixel that halving an odd length leaves. The toolkit's own
        // centring allows for a frame it guesses (10 pixels at the sides and 40 above where the
        // offscreen platform draws none): the window stood that far above and left of the centre.
        const QPointF off = QRectF(shown).center() - QRectF(owner.frameGeometry()).center();
        QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, where());
    }
}

void TestFrmPassword::borderIsFixed_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("fits"); // whether the screen (the offscreen platform's 800 x 600) holds it
    QTest::newRow("6 points") << 6.0 << true;
    QTest::newRow("9 points") << 9.0 << true;
    QTest::newRow("16 points") << 16.0 << true;
    QTest::newRow("24 points, as wide as the screen") << 24.0 << false;
}

// The window's border is fixed at the size of what it shows at the display font: it asks for no
// minimise or maximise button, and the window manager can make it neither smaller nor larger; only
// a screen too small for it makes it smaller, its border fixed there. It is fixed by the time the
// window system first maps the window, where a window manager reads it. Once its width was free,
// so that the window manager offered a maximise button and the user could make the buttons
// narrower than their captions.
void TestFrmPassword::borderIsFixed()
{
    QFETCH(double, points);
    QFETCH(bool, fits);
    Globals::DisplayFont.setPointSizeF(points);
    Window window;
    frmPassword &dialog = *window.dialog;
    const BorderAtFirstShow atFirstShow(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(atFirstShow.notFixed(), QString());
    QCOMPARE(borderNotFixed(dialog), QString());
    if (!fits) {
        QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        return;
    }
    // What it shows: the prompt, the box and the two buttons whole, the window 1.4 times as high as
    // the buttons' bottom; the buttons' captions whole at the display font.
    for (const QWidget *control : {static_cast<QWidget *>(window.prompt()), static_cast<QWidget *>(window.text()),
                                   static_cast<QWidget *>(window.button(0)), static_cast<QWidget *>(window.button(1))})
        QVERIFY2(dialog.rect().contains(control->geometry()), qPrintable(control->objectName()));
    const QRect buttons = window.button(0)->geometry();
    QVERIFY(qAbs(dialog.height() - 1.4 * (buttons.y() + buttons.height())) <= 2);
    for (int i = 0; i < 2; ++i) {
        const QPushButton *button = window.button(i);
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(), qPrintable(button->text()));
    }
}

KV_TEST_MAIN(TestFrmPassword)
#include "tst_frmpassword.moc"
