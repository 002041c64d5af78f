// While the program ends with nobody there to answer it, its modal windows are answered as their
// Escape key answers them: a dialog is rejected, another modal window closed, whether it was up
// already or came up after; a stack is answered whole, its question declined; a window that refuses
// its Escape for a while is asked again; a window that is not modal is left as it is.

#include "platform/ModalEscape.h"

#include "platform/dialogs.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// Long enough for a loaded machine never to reach it: a window still up then is closed Accepted,
// which fails the test instead of holding it.
constexpr int kPatienceMs = 10000;

// A dialog that takes its Escape only once it has been asked `refusals` times more.
class RefusingDialog : public QDialog
{
public:
    explicit RefusingDialog(int refusals) : m_refusals(refusals) {}
    void reject() override
    {
        if (m_refusals-- <= 0)
            QDialog::reject();
    }

private:
    int m_refusals;
};

// Runs `dialog` modal, its answer once it closes; Accepted when nothing closed it in time.
int runModal(QDialog &dialog)
{
    QTimer::singleShot(kPatienceMs, &dialog, [&dialog] { dialog.done(QDialog::Accepted); });
    return dialog.exec();
}

} // namespace

enum class EscapeBegins { BeforeTheWindow, WhileItIsUp };

class tst_ModalEscape : public QObject
{
    Q_OBJECT

private slots:
    void dialogIsRejected_data();
    void dialogIsRejected();
    void modalWindowIsClosed();
    void stackIsAnsweredWhole_data();
    void stackIsAnsweredWhole();
    void windowThatIsNotModalStays();
};

void tst_ModalEscape::dialogIsRejected_data()
{
    QTest::addColumn<EscapeBegins>("begins");
    QTest::addColumn<int>("refusals"); // Escapes the dialog refuses before it takes one
    QTest::newRow("up when the escape begins") << EscapeBegins::WhileItIsUp << 0;
    QTest::newRow("up after it began") << EscapeBegins::BeforeTheWindow << 0;
    QTest::newRow("refusing twice, up when it begins") << EscapeBegins::WhileItIsUp << 2;
    QTest::newRow("refusing twice, up after it began") << EscapeBegins::BeforeTheWindow << 2;
}

void tst_ModalEscape::dialogIsRejected()
{
    QFETCH(EscapeBegins, begins);
    QFETCH(int, refusals);
    std::optional<ModalEscape> escape;
    if (begins == EscapeBegins::BeforeTheWindow)
        escape.emplace();
    RefusingDialog dialog(refusals);
    QTimer::singleShot(0, &dialog, [&escape] {
        if (!escape)
            escape.emplace();
    });
    QCOMPARE(runModal(dialog), int(QDialog::Rejected));
}

// A modal window that is no dialog has no Escape of its own: it is closed as by its close box.
void tst_ModalEscape::modalWindowIsClosed()
{
    const ModalEscape escape;
    QWidget window;
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, kPatienceMs));
}

void tst_ModalEscape::stackIsAnsweredWhole_data()
{
    QTest::addColumn<dialogs::Buttons>("buttons");
    QTest::newRow("Yes and No") << dialogs::Buttons::YesNo;
    QTest::newRow("Yes, No and Cancel") << dialogs::Buttons::YesNoCancel;
    QTest::newRow("OK and Cancel") << dialogs::Buttons::OkCancel;
}

// A question of the program over a modal dialog: both are answered, the question declined as its
// Escape key declines it, No or Cancel, never with the answer that goes on.
void tst_ModalEscape::stackIsAnsweredWhole()
{
    QFETCH(dialogs::Buttons, buttons);
    QDialog under;
    std::optional<dialogs::Answer> answer;
    std::optional<ModalEscape> escape;
    QTimer::singleShot(0, &under, [&] {
        // Answered Yes or OK, the answers that go on, when nothing else answers it in time.
        QTimer::singleShot(kPatienceMs, &under, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
        });
        QTimer::singleShot(0, &under, [&escape] { escape.emplace(); });
        answer = dialogs::messageBox(QStringLiteral("Sure?"), buttons, dialogs::Icon::Question, QStringLiteral("Title"),
                                     &under);
    });
    QCOMPARE(runModal(under), int(QDialog::Rejected));
    QVERIFY(answer);
    QVERIFY2(*answer == dialogs::No || *answer == dialogs::Cancel, qPrintable(QString::number(*answer)));
}

// The escape has looked at the windows with the dialog up (it closed a modal window shown after
// it) and left it.
void tst_ModalEscape::windowThatIsNotModalStays()
{
    QDialog dialog;
    dialog.show();
    const ModalEscape escape;
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QVERIFY(QTest::qWaitFor([&modal] { return !modal.isVisible(); }, kPatienceMs));
    QVERIFY(dialog.isVisible());
}

KV_TEST_MAIN(tst_ModalEscape)
#include "tst_modalescape.moc"
