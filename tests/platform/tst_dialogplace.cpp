// A dialog the program does not place itself stands centred on the window it stands over, frame on
// frame, title bar included (on its screen without one), within the part of the screen that windows
// may take. Two screens lie side by side ("large", 1920 x 1080, and "small", 1024 x 768 on its
// right); the offscreen platform frames a window with 2 pixels on each side (two-screens.json), or
// with none (two-screens-unframed.json, as a window system that has not framed the dialog yet). The
// toolkit's own centring guesses a frame where it finds none: once every dialog stood a title bar's
// height above its owner's centre and a frame's side to its left.

#include "platform/DialogPlace.h"

#include "support/EventLoop.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

enum class DialogKind { Plain, Tool, Message, Font };

// A dialog of the kind over `owner`, shown without waiting for it.
std::unique_ptr<QDialog> makeDialog(DialogKind kind, QWidget *owner)
{
    switch (kind) {
    case DialogKind::Plain: {
        auto dialog = std::make_unique<QDialog>(owner);
        dialog->resize(360, 140);
        return dialog;
    }
    case DialogKind::Tool: {
        // A dialog of a tool window's border, as the printer list is.
        auto dialog = std::make_unique<QDialog>(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog->resize(280, 60);
        return dialog;
    }
    case DialogKind::Message:
        // A message box takes its size as it shows.
        return std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Password"),
                                             QStringLiteral("Incorrect Password Entered"), QMessageBox::Ok, owner);
    case DialogKind::Font: {
        auto dialog = std::make_unique<QFontDialog>(owner);
        dialog->setOption(QFontDialog::DontUseNativeDialog);
        return dialog;
    }
    }
    return nullptr;
}

void showAndSettle(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    eventloop::letRun();
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1, %2, %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Whether the two rectangles share their centre, to the pixel that halving an odd length leaves.
bool centredOn(const QRect &inner, const QRect &outer)
{
    const QPointF off = QRectF(inner).center() - QRectF(outer).center();
    return qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1;
}

// When a window manager puts a window at the screen's top-left corner, its own placement for a
// window whose place it took as none (openbox's).
enum class CornerPlacement {
    // As it maps the window.
    AsItMaps,
    // As it frames the window, before it maps it: the program hears of the window at the corner,
    // its frame off the screen, and does what it does on that before the window is on the screen.
    AsItFrames,
};

// A window manager that puts a window at the screen's top-left corner, whatever place the program
// asked for before.
class CornerWindowManager : public QObject
{
public:
    CornerWindowManager(QWidget &window, CornerPlacement placement) : m_placement(placement)
    {
        window.winId();
        window.windowHandle()->installEventFilter(this);
    }

    bool placed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type due = m_placement == CornerPlacement::AsItMaps ? QEvent::Expose : QEvent::Show;
        if (event->type() != due || placed)
            return false;
        placed = true;
        auto *shown = static_cast<QWindow *>(watched);
        const QRect asked = shown->geometry();
        if (m_placement == CornerPlacement::AsItMaps) {
            tell(shown, QRect(QPoint(0, 0), asked.size()));
            return false;
        }
        // Told where the program asked, then at the corner, and the program's own handling of
        // that done, before the window maps.
        for (const QRect &told : {asked, QRect(QPoint(0, 0), asked.size())}) {
            tell(shown, told);
            QWindowSystemInterface::flushWindowSystemEvents();
        }
        QCoreApplication::sendPostedEvents();
        return false;
    }

private:
    static void tell(QWindow *shown, const QRect &geometry)
    {
        shown->handle()->QPlatformWindow::setGeometry(geometry);
        QWindowSystemInterface::handleGeometryChange(shown, geometry);
    }

    CornerPlacement m_placement;
};

} // namespace

Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(CornerPlacement)

class TestDialogPlace : public QObject
{
    Q_OBJECT

private slots:
    void centredOnItsOwner_data();
    void centredOnItsOwner();
    void centredOnTheScreenWithoutOwner();
    void placedByTheProgramStays();
    void centredAgainAtTheNextShow();
    void centredOnceOnTheScreen_data();
    void centredOnceOnTheScreen();
};

void TestDialogPlace::centredOnItsOwner_data()
{
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<QRect>("owner");  // the owner's inside
    QTest::addColumn<bool>("centred"); // false: the screen's edge keeps the dialog from centring

    const QRect middle(500, 300, 900, 600);
    QTest::newRow("a dialog over a window in the screen's middle") << DialogKind::Plain << middle << true;
    QTest::newRow("a tool window") << DialogKind::Tool << middle << true;
    QTest::newRow("a message box") << DialogKind::Message << middle << true;
    QTest::newRow("the font dialog") << DialogKind::Font << middle << true;
    QTest::newRow("over a window smaller than the dialog") << DialogKind::Plain << QRect(700, 500, 200, 60) << true;
    QTest::newRow("over a window on the other screen") << DialogKind::Message << QRect(2100, 200, 600, 400) << true;
    QTest::newRow("over a window at the screen's top left") << DialogKind::Font << QRect(2, 2, 200, 100) << false;
    QTest::newRow("over a window at the other screen's bottom right")
        << DialogKind::Plain << QRect(2700, 600, 220, 140) << false;
}

void TestDialogPlace::centredOnItsOwner()
{
    QFETCH(DialogKind, kind);
    QFETCH(QRect, owner);
    QFETCH(bool, centred);
    QWidget window;
    window.setGeometry(owner);
    showAndSettle(window);
    const std::unique_ptr<QDialog> dialog = makeDialog(kind, &window);
    showAndSettle(*dialog);

    const QRect shown = dialog->frameGeometry();
    const QRect over = window.frameGeometry();
    const QString where = QStringLiteral("the dialog at %1 over %2").arg(describe(shown), describe(over));
    QVERIFY2(window.screen()->availableGeometry().contains(shown), qPrintable(where));
    QVERIFY2(dialog->screen() == window.screen(), qPrintable(where));
    if (centred)
        QVERIFY2(centredOn(shown, over), qPrintable(where));
    else
        QVERIFY2(shown.intersects(over), qPrintable(where));
}

void TestDialogPlace::centredOnTheScreenWithoutOwner()
{
    const std::unique_ptr<QDialog> dialog = makeDialog(DialogKind::Message, nullptr);
    showAndSettle(*dialog);
    const QRect area = dialog->screen()->availableGeometry();
    QVERIFY2(
        centredOn(dialog->frameGeometry(), area),
        qPrintable(QStringLiteral("the dialog at %1 on %2").arg(describe(dialog->frameGeometry()), describe(area))));
}

// A dialog the program moved before it shows stands where the program put it.
void TestDialogPlace::placedByTheProgramStays()
{
    QWidget window;
    window.setGeometry(500, 300, 900, 600);
    showAndSettle(window);
    const std::unique_ptr<QDialog> dialog = makeDialog(DialogKind::Plain, &window);
    dialog->move(40, 60);
    showAndSettle(*dialog);
    QCOMPARE(dialog->frameGeometry().topLeft(), QPoint(40, 60));
}

// A dialog shown again, after its owner moved, is centred on the owner where it stands now.
void TestDialogPlace::centredAgainAtTheNextShow()
{
    QWidget window;
    window.setGeometry(500, 300, 900, 600);
    showAndSettle(window);
    const std::unique_ptr<QDialog> dialog = makeDialog(DialogKind::Message, &window);
    showAndSettle(*dialog);
    dialog->hide();
    window.move(100, 150);
    showAndSettle(*dialog);
    QVERIFY2(centredOn(dialog->frameGeometry(), window.frameGeometry()),
             qPrintable(QStringLiteral("the dialog at %1 over %2")
                            .arg(describe(dialog->frameGeometry()), describe(window.frameGeometry()))));
}

void TestDialogPlace::centredOnceOnTheScreen_data()
{
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<bool>("fileDialogFirst"); // a file dialog came and went over the owner before
    QTest::addColumn<CornerPlacement>("placement");
    QTest::newRow("a question") << DialogKind::Message << false << CornerPlacement::AsItMaps;
    QTest::newRow("a question after a file dialog") << DialogKind::Message << true << CornerPlacement::AsItMaps;
    QTest::newRow("the font dialog") << DialogKind::Font << false << CornerPlacement::AsItMaps;
    QTest::newRow("a question put in the corner as it is framed")
        << DialogKind::Message << false << CornerPlacement::AsItFrames;
    QTest::newRow("the font dialog put in the corner as it is framed")
        << DialogKind::Font << false << CornerPlacement::AsItFrames;
}

// The window manager puts a dialog where it chooses as it frames it or as it maps it: once on the
// screen the dialog is centred on its owner, however it came there.
void TestDialogPlace::centredOnceOnTheScreen()
{
    QFETCH(DialogKind, kind);
    QFETCH(bool, fileDialogFirst);
    QFETCH(CornerPlacement, placement);
    QWidget window;
    window.setGeometry(500, 300, 900, 600);
    showAndSettle(window);
    if (fileDialogFirst) {
        QFileDialog files(&window);
        files.setOption(QFileDialog::DontUseNativeDialog);
        showAndSettle(files);
        files.reject();
    }
    const std::unique_ptr<QDialog> dialog = makeDialog(kind, &window);
    const CornerWindowManager windowManager(*dialog, placement);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(windowManager.placed);
    QTRY_VERIFY2(centredOn(dialog->frameGeometry(), window.frameGeometry()),
                 qPrintable(QStringLiteral("the dialog at %1 over %2")
                                .arg(describe(dialog->frameGeometry()), describe(window.frameGeometry()))));
}

KV_TEST_MAIN(TestDialogPlace)
#include "tst_dialogplace.moc"
