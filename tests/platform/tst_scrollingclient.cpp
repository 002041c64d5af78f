// The view of a window's scrolling inside follows the focus that the keyboard moves, and stays
// where it is when the focus moves on from a control that the program hid or disabled: a click
// that greys its own button, or hides the page that held the focus, never scrolls the window's
// contents under the pointer.

#include "platform/ScrollingClient.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

enum class Action {
    ClickGreysTheButton, // the click's handler disables the button clicked, which held the focus
    PageHidden,          // the page that holds the focused field is hidden
    Tab,                 // the user moves the focus on with the Tab key
};

// A window smaller than its inside, as on a screen too small for it: a column of buttons, the
// lower ones out of view, and a page with a field between the second and the third in the order
// the focus takes. The view stands at its top.
struct ScrolledWindow
{
    QWidget window;
    QWidget *client = place::MakeScrollingClient(&window);
    QScrollArea *scroller = window.findChild<QScrollArea *>(QStringLiteral("clientScroller"));
    QList<QPushButton *> buttons;
    QWidget *page = nullptr;
    QLineEdit *field = nullptr;

    ScrolledWindow()
    {
        client->setMinimumSize(260, 1000);
        for (int k = 0; k < 4; ++k) {
            if (k == 2) {
                page = new QWidget(client);
                page->setGeometry(0, 0, 100, 1000);
                field = new QLineEdit(page);
                field->setObjectName(QStringLiteral("field"));
                field->setGeometry(10, 100, 80, 30);
            }
            auto *button = new QPushButton(QStringLiteral("Button %1").arg(k), client);
            button->setObjectName(button->text());
            button->setGeometry(110, 20 + 240 * k, 140, 200);
            buttons << button;
        }
        window.resize(300, 300);
    }

    // Where each control stands in the view.
    QList<QPoint> places() const
    {
        QList<QPoint> shown;
        for (const QWidget *control : std::initializer_list<const QWidget *>{buttons[0], buttons[1], field})
            shown << control->mapTo(scroller->viewport(), QPoint());
        return shown;
    }

    bool inView(const QWidget *control) const
    {
        const QRect shown(control->mapTo(scroller->viewport(), QPoint()), control->size());
        return scroller->viewport()->rect().contains(shown);
    }
};

} // namespace

Q_DECLARE_METATYPE(Action)

class TestScrollingClient : public QObject
{
    Q_OBJECT

private slots:
    void viewFollowsTheKeyboardOnly_data();
    void viewFollowsTheKeyboardOnly();
};

void TestScrollingClient::viewFollowsTheKeyboardOnly_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("focused"); // the control the focus moves on to
    QTest::addColumn<bool>("followed");   // the view brings it into view
    QTest::newRow("a click greys its button") << Action::ClickGreysTheButton << "Button 1" << false;
    QTest::newRow("the focused field's page hidden") << Action::PageHidden << "Button 2" << false;
    QTest::newRow("Tab") << Action::Tab << "Button 1" << true;
}

void TestScrollingClient::viewFollowsTheKeyboardOnly()
{
    QFETCH(Action, action);
    QFETCH(QString, focused);
    QFETCH(bool, followed);
    ScrolledWindow shown;
    if (action == Action::ClickGreysTheButton)
        QObject::connect(shown.buttons[0], &QPushButton::clicked, shown.buttons[0],
                         [&shown] { shown.buttons[0]->setEnabled(false); });
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QVERIFY(shown.scroller->verticalScrollBar()->maximum() > 0);
    QWidget *target = shown.window.findChild<QWidget *>(focused);
    QVERIFY(!shown.inView(target));

    // The focus where the action takes it from.
    if (action != Action::ClickGreysTheButton) {
        QWidget *holder = action == Action::PageHidden ? static_cast<QWidget *>(shown.field) : shown.buttons[0];
        windowsystem::click(*holder);
        eventloop::letRun();
        QCOMPARE(QApplication::focusWidget(), holder);
    }
    const int scrolledTo = shown.scroller->verticalScrollBar()->value();
    const QList<QPoint> places = shown.places();

    switch (action) {
    case Action::ClickGreysTheButton: windowsystem::click(*shown.buttons[0]); break;
    case Action::PageHidden: shown.page->hide(); break;
    case Action::Tab: windowsystem::key(shown.window, Qt::Key_Tab); break;
    }
    eventloop::letRun();

    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(shown.inView(target), followed);
    if (!followed) {
        QCOMPARE(shown.scroller->verticalScrollBar()->value(), scrolledTo);
        QCOMPARE(shown.places(), places);
    }
}

KV_TEST_MAIN(TestScrollingClient)
#include "tst_scrollingclient.moc"
