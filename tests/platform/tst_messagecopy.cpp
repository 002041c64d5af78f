// What the user copies of a message box is the text as the program wrote it, whatever the box does to
// show it (its lines wrapped inside a word longer than a line), each line ended as the system ends a
// line (LF, where the program's texts end a line with CR LF): selected and copied with the keyboard,
// by a drag of the mouse, or by the text's menu, into the clipboard and into the window system's
// selection (X's primary selection), in English and Japanese. The test runs under an X
// server of its own (support/OwnXServer.h), where X's selection is; without one, on the offscreen
// platform, which has the clipboard alone.

#include "platform/dialogs.h"
#include "support/OwnXServer.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The X server the whole test runs on, ended once its application has gone.
OwnXServer &xServer()
{
    static OwnXServer server;
    return server;
}

// How the user copies the text.
enum class Copy { Keyboard, MouseDrag, Menu };

} // namespace

class TestMessageCopy : public QObject
{
    Q_OBJECT

public:
    // Before the application: the test runs under its own X server where Xvfb is installed.
    static void initMain()
    {
        if (OwnXServer::program().isEmpty() || xServer().display().isEmpty())
            return;
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", xServer().display().toLocal8Bit());
    }

private slots:
    void copiedAsWritten_data();
    void copiedAsWritten();
};

void TestMessageCopy::copiedAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<Copy>("copy");
    const QString path = QStringLiteral("/home/operator/Instruments/Calibration-Records-2024/Data/24/01/"
                                        "KV5750-0001234-Interval-Trend-20240314-090507.Dat");
    const QString japanesePath = QStringLiteral("/home/作業者/計測器/校正記録-二〇二四年/データ/"
                                                "二〇二四年三月十四日の間欠トレンドの記録ファイル.Dat");
    const QString noBreak =
        QStringLiteral("/data/Trend\u00A0files/") + QString(60, QLatin1Char('x')) + QStringLiteral(".Dat");
    struct Text
    {
        const char *name;
        QString text;
        QString copied;
    };
    const QList<Text> texts{
        {"English",
         QStringLiteral("Data/Placed trend files.txt holds 2 lines that are no path of a trend file. The first:\r\n")
             + path + QStringLiteral("\r\nNothing is removed."),
         QStringLiteral("Data/Placed trend files.txt holds 2 lines that are no path of a trend file. The first:\n")
             + path + QStringLiteral("\nNothing is removed.")},
        {"Japanese", QStringLiteral("次のファイルは書き出せませんでした:\r\n") + japanesePath,
         QStringLiteral("次のファイルは書き出せませんでした:\n") + japanesePath},
        {"a no-break space, lines ended by LF", QStringLiteral("The first:\n") + noBreak + QStringLiteral("\nNothing."),
         QStringLiteral("The first:\n") + noBreak + QStringLiteral("\nNothing.")},
    };
    for (const Text &each : texts) {
        QTest::addRow("%s, keyboard", each.name) << each.text << each.copied << Copy::Keyboard;
        QTest::addRow("%s, a drag of the mouse", each.name) << each.text << each.copied << Copy::MouseDrag;
        QTest::addRow("%s, the text's menu", each.name) << each.text << each.copied << Copy::Menu;
    }
}

void TestMessageCopy::copiedAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QString, copied);
    QFETCH(Copy, copy);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
    QPointer<QWidget> box = dialogs::notify(text, dialogs::Icon::Exclamation, QStringLiteral("Trend Files"));
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    auto *shown = box->findChild<QTextEdit *>(QStringLiteral("messageText"));
    QVERIFY(shown);
    QWidget *surface = shown->viewport();
    // Where the text begins and ends on the screen.
    QTextCursor end(shown->document());
    end.movePosition(QTextCursor::End);
    const QPoint first = shown->cursorRect(QTextCursor(shown->document())).center();
    const QPoint last = shown->cursorRect(end).center() + QPoint(1, 0);
    QVERIFY(surface->rect().contains(last));

    bool selected = true; // the selection of the window system holds the text too
    switch (copy) {
    case Copy::Keyboard:
        windowsystem::click(*surface);
        QTRY_COMPARE(box->focusWidget(), shown);
        QTest::keyClick(shown, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
        break;
    case Copy::MouseDrag:
        windowsystem::drag(*surface, first, last);
        QTRY_VERIFY(windowsystem::inputHandled());
        QTRY_COMPARE(shown->textCursor().selectionEnd(), end.position());
        QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
        break;
    case Copy::Menu: {
        selected = false;
        // The menu the text offers where it is clicked with the right button, each time anew.
        const auto choose = [&](const char *name) {
            const std::unique_ptr<QMenu> menu(shown->createStandardContextMenu(first));
            QAction *entry = menu->findChild<QAction *>(QLatin1String(name));
            QVERIFY2(entry && entry->isEnabled(), name);
            entry->trigger();
        };
        choose("select-all");
        choose("edit-copy");
        if (QTest::currentTestFailed())
            return;
        break;
    }
    }
    QTRY_COMPARE(clipboard->text(QClipboard::Clipboard), copied);
    if (selected && clipboard->supportsSelection())
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), copied);
    box->close();
    QTRY_VERIFY(!box);
}

KV_TEST_MAIN(TestMessageCopy)
#include "tst_messagecopy.moc"
