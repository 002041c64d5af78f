// While a statement waits for a database another program holds, the window system's events go
// through, and no window takes the user's input begun in the wait: a click, a key, a wheel turn on
// a control or a close request, to any window, is refused in the wait, told once, and not handled
// after the wait either. The widget let through (the progress window's Cancel) takes its click, and
// a list still scrolls under the wheel, neither of them told. What the user gave before the wait
// began reaches its control once the wait is over, not in it.

#include "platform/UserInput.h"
#include "platform/dao.h"
#include "support/FailureOf.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

enum class Given { ButtonClick, Key, WheelOnControl, CloseRequest, OtherWindowClick, LetThroughClick, WheelOverList };

// Two windows of the program, with a control of each kind the user acts on.
class Windows
{
public:
    Windows()
    {
        main.setGeometry(100, 100, 400, 300);
        button->setGeometry(10, 10, 100, 30);
        edit->setGeometry(120, 10, 100, 30);
        combo->setGeometry(230, 10, 100, 30);
        combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        letThrough->setGeometry(10, 50, 100, 30);
        userinput::takesInputWhileWaiting(*letThrough);
        list->setGeometry(10, 90, 200, 100);
        for (int row = 0; row < 200; ++row)
            list->addItem(QString::number(row));
        other.setGeometry(550, 100, 200, 100);
        otherButton->setGeometry(10, 10, 100, 30);
        for (QPushButton *counted : {button, letThrough, otherButton})
            QObject::connect(counted, &QPushButton::clicked, counted, [this, counted] { ++clicks[counted]; });
        other.show();
        main.show();
        edit->setFocus();
    }

    // What the user's input changes.
    QStringList state() const
    {
        return {QString::number(clicks.value(button)),
                QString::number(clicks.value(letThrough)),
                QString::number(clicks.value(otherButton)),
                edit->text(),
                combo->currentText(),
                QString::number(list->verticalScrollBar()->value()),
                QString::number(main.isVisible())};
    }

    void give(Given given)
    {
        switch (given) {
        case Given::ButtonClick: return windowsystem::click(*button);
        case Given::Key: return windowsystem::key(main, Qt::Key_A, QStringLiteral("a"));
        case Given::WheelOnControl: return windowsystem::wheelTurn(*combo);
        case Given::CloseRequest: return windowsystem::closeRequest(main);
        case Given::OtherWindowClick: return windowsystem::click(*otherButton);
        case Given::LetThroughClick: return windowsystem::click(*letThrough);
        case Given::WheelOverList: return windowsystem::wheelTurn(*list->viewport());
        }
    }

    QWidget main;
    QWidget other;

private:
    QPushButton *button = new QPushButton(QStringLiteral("Run"), &main);
    QLineEdit *edit = new QLineEdit(&main);
    QComboBox *combo = new QComboBox(&main);
    QPushButton *letThrough = new QPushButton(QStringLiteral("Cancel"), &main);
    QListWidget *list = new QListWidget(&main);
    QPushButton *otherButton = new QPushButton(QStringLiteral("Print"), &other);
    QHash<const QPushButton *, int> clicks;
};

// The windows up, the main one active, and a statement about to wait for the database another
// program holds; what the wait told is counted.
struct HeldWait
{
    explicit HeldWait(const QString &path) : other(std::in_place, path, OtherProgram::Hold::Exclusive), db(path) {}

    // Whether the windows came up; the pointer is moved over the main one, as the user's comes to it.
    bool show()
    {
        if (!QTest::qWaitForWindowExposed(&windows.main) || !QTest::qWaitForWindowExposed(&windows.other))
            return false;
        windows.main.activateWindow();
        if (!QTest::qWaitForWindowActive(&windows.main))
            return false;
        windowsystem::movePointer(windows.main);
        before = windows.state();
        return true;
    }
    // The statement that waits; the failure it met, none when it went through.
    std::optional<Failure::Kind> runStatement()
    {
        return failureOf([this] { db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")); });
    }

    Windows windows;
    QStringList before;
    int told = 0;
    userinput::WaitTeller teller{[this] { ++told; }};
    std::optional<OtherProgram> other;
    dao::Database db;
};

} // namespace

class tst_InputWhileWaiting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusedInTheWait_data();
    void refusedInTheWait();
    void givenBeforeTheWaitTakenAfterIt_data();
    void givenBeforeTheWaitTakenAfterIt();

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_InputWhileWaiting::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void tst_InputWhileWaiting::init()
{
    m_dir.emplace();
    m_path = m_dir->filePath(QStringLiteral("held.mdb"));
    dao::Database db(m_path, dao::Database::Open::CreateIfMissing);
    db.execute(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY)"));
}

void tst_InputWhileWaiting::cleanup()
{
    m_dir.reset();
}

void tst_InputWhileWaiting::refusedInTheWait_data()
{
    QTest::addColumn<Given>("given");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a button clicked") << Given::ButtonClick << false;
    QTest::newRow("a key typed into a box") << Given::Key << false;
    QTest::newRow("the wheel turned on a list box") << Given::WheelOnControl << false;
    QTest::newRow("the window closed") << Given::CloseRequest << false;
    QTest::newRow("a button of another window clicked") << Given::OtherWindowClick << false;
    QTest::newRow("the button let through clicked") << Given::LetThroughClick << true;
    QTest::newRow("the wheel turned over a list") << Given::WheelOverList << true;
}

// The input is given through the window system once the statement waits; the other program lets
// go once the wait has handed it on, and the statement goes through.
void tst_InputWhileWaiting::refusedInTheWait()
{
    QFETCH(Given, given);
    QFETCH(bool, taken);
    HeldWait wait(m_path);
    QVERIFY(wait.show());
    if (!wait.db.runsStatementsDirectly())
        QSKIP("the driver runs another engine: its wait lets no event through");
    int ticks = 0;
    bool givenYet = false;
    int toldInTheWait = -1;
    QStringList inTheWait;
    QTimer meanwhile;
    connect(&meanwhile, &QTimer::timeout, this, [&] {
        if (!wait.other)
            return;
        if (!givenYet) {
            // The user acts once the statement has waited a while.
            if (++ticks < 3)
                return;
            wait.windows.give(given);
            givenYet = true;
        } else if (!windowsystem::eventsWaiting()) {
            toldInTheWait = wait.told;
            inTheWait = wait.windows.state();
            wait.other.reset();
        }
    });
    meanwhile.start(1);
    const std::optional<Failure::Kind> failure = wait.runStatement();
    meanwhile.stop();
    QTRY_VERIFY(windowsystem::inputHandled());

    QCOMPARE(failure, std::nullopt);
    QCOMPARE(toldInTheWait, taken ? 0 : 1);
    QCOMPARE(inTheWait != wait.before, taken);
    // Nothing of it came after the wait.
    QCOMPARE(wait.told, toldInTheWait);
    QCOMPARE(wait.windows.state(), inTheWait);
}

void tst_InputWhileWaiting::givenBeforeTheWaitTakenAfterIt_data()
{
    QTest::addColumn<Given>("given");
    QTest::newRow("a button clicked") << Given::ButtonClick;
    QTest::newRow("a key typed into a box") << Given::Key;
    QTest::newRow("a button of another window clicked") << Given::OtherWindowClick;
}

// The input is given, and held by the window system, before the statement begins to wait; the
// other program lets go a little later.
void tst_InputWhileWaiting::givenBeforeTheWaitTakenAfterIt()
{
    QFETCH(Given, given);
    HeldWait wait(m_path);
    QVERIFY(wait.show());
    if (!wait.db.runsStatementsDirectly())
        QSKIP("the driver runs another engine: its wait lets no event through");
    QStringList inTheWait;
    QTimer::singleShot(20, this, [&] {
        QVERIFY(!windowsystem::eventsWaiting());
        inTheWait = wait.windows.state();
        wait.other.reset();
    });
    wait.windows.give(given);
    // The statement begins a few milliseconds after the input, as a command after the user's
    // input: the window system's stamps and the program's clock are both read to the millisecond,
    // so input and wait within one millisecond could be placed either way.
    const userinput::Moment inputGiven = userinput::now();
    while (userinput::now() < inputGiven + 3)
        QThread::yieldCurrentThread();
    const std::optional<Failure::Kind> failure = wait.runStatement();
    const QStringList afterTheStatement = wait.windows.state();
    QTRY_VERIFY(windowsystem::inputHandled());

    QCOMPARE(failure, std::nullopt);
    QCOMPARE(wait.told, 0);
    QCOMPARE(inTheWait, wait.before);
    QCOMPARE(afterTheStatement, wait.before);
    QVERIFY(wait.windows.state() != wait.before);
}

KV_TEST_MAIN(tst_InputWhileWaiting)
#include "tst_inputwhilewaiting.moc"
