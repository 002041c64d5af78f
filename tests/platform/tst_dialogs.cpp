/*
 * Drives the program's message, file, font, colour and caller-made dialogs in two ways. While a
 * Script lives, no dialog is shown: each request is recorded and takes the next queued answer, and
 * an empty queue gives a message its first button and cancels the others. Without a Script the
 * real boxes appear, and zero or short timers play the user from inside the dialog's own event
 * loop, since the call that shows a modal dialog does not return before it closes. The tests of
 * what dialogs remember also watch file syncs per thread and then act out a next run by emptying
 * the memory and reading the file again. What is remembered belongs to the whole process, so those
 * tests reset where it is kept as they leave.
 */
#include "platform/DialogMemory.h"
#include "platform/UserFolder.h"
#include "platform/dialogs.h"
#include "support/ChangedEnvironment.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <optional>

using dialogs::Buttons;
using dialogs::Request;

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void queuedAnswersInOrder();
    void unansweredMessageTakesTheFirstButton_data();
    void unansweredMessageTakesTheFirstButton();
    void messageRequestIsRecorded();
    void notifyDoesNotWait();
    void boxIsWideEnoughForItsTitle();
    void longWordWrapsInsideTheBox_data();
    void longWordWrapsInsideTheBox();
    void tallTextKeepsTheBoxWithinTheScreen_data();
    void tallTextKeepsTheBoxWithinTheScreen();
    void fileDialogs();
    void saveChoiceTellsTheChosenFilter();
    void fileDialogsCloseWithoutASyncOnTheWindowsThread_data();
    void fileDialogsCloseWithoutASyncOnTheWindowsThread();
    void customColoursAreRememberedWithoutASyncOnTheWindowsThread();
    void fontColourAndPrinter();
    void scriptedFontOutsideTheSizesIsRefused();
    void fontDialogOffersOnlyItsSizes_data();
    void fontDialogOffersOnlyItsSizes();
    void innerScriptTakesOverAndHandsBack();
    void qtFilter_data();
    void qtFilter();

private:
    // The user's configuration folder, this test's own.
    std::optional<QTemporaryDir> m_configuration;
};

void TestDialogs::initTestCase()
{
    m_configuration.emplace();
    // On Linux Qt keeps its own settings below this folder. It is set before the first test, so
    // that a later one can look here for anything the toolkit wrote.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configuration->path()));
}

void TestDialogs::queuedAnswersInOrder()
{
    dialogs::Script script;
    script.answer(dialogs::No);
    script.answer(dialogs::Cancel);
    QCOMPARE(dialogs::messageBox(QStringLiteral("first"), Buttons::YesNoCancel), dialogs::No);
    QCOMPARE(dialogs::messageBox(QStringLiteral("second"), Buttons::YesNoCancel), dialogs::Cancel);
    // Both answers are used up, so the box takes Yes, the first of its three buttons, and does not
    // wait.
    QCOMPARE(dialogs::messageBox(QStringLiteral("third"), Buttons::YesNoCancel), dialogs::Yes); // queue empty
    QCOMPARE(script.requests().size(), 3);
    script.clear();
    QVERIFY(script.requests().isEmpty());
}

void TestDialogs::unansweredMessageTakesTheFirstButton_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << Buttons::Ok << int(dialogs::Ok);
    QTest::newRow("OK, Cancel") << Buttons::OkCancel << int(dialogs::Ok);
    QTest::newRow("Abort, Retry, Ignore") << Buttons::AbortRetryIgnore << int(dialogs::Abort);
    QTest::newRow("Yes, No, Cancel") << Buttons::YesNoCancel << int(dialogs::Yes);
    QTest::newRow("Yes, No") << Buttons::YesNo << int(dialogs::Yes);
    QTest::newRow("Retry, Cancel") << Buttons::RetryCancel << int(dialogs::Retry);
}

void TestDialogs::unansweredMessageTakesTheFirstButton()
{
    QFETCH(Buttons, buttons);
    QFETCH(int, answer);
    dialogs::Script script;
    QCOMPARE(int(dialogs::messageBox(QStringLiteral("?"), buttons)), answer);
}

void TestDialogs::messageRequestIsRecorded()
{
    dialogs::Script script;
    // A test sees each request while it is asked, before the answer is taken.
    QStringList seen;
    // The callback runs for file requests as well as messages, so it can both watch the order and
    // queue an answer for the request at hand.
    script.whileAsked([&](const Request &request) {
        seen << request.text;
        // The answer is queued for the Yes/No question alone. Queued for each request, a No would
        // also go to the file dialog and to the closing OK box.
        if (request.kind == Request::Kind::Message && request.buttons == Buttons::YesNo)
            script.answer(dialogs::No);
    });
    QWidget owner;
    QCOMPARE(dialogs::messageBox(QStringLiteral("Delete the log?"), Buttons::YesNo, dialogs::Icon::Question,
                                 QStringLiteral("Delete")),
             dialogs::No);
    // A file request records its starting path as the text, which is why "/tmp" stands between the
    // two messages in the list seen.
    dialogs::openFileName(&owner, QStringLiteral("Open"), QStringLiteral("/tmp"), QString());
    dialogs::messageBox(QStringLiteral("Done"), Buttons::Ok, dialogs::Icon::None, QString(), &owner);
    QCOMPARE(seen, (QStringList{QStringLiteral("Delete the log?"), QStringLiteral("/tmp"), QStringLiteral("Done")}));
    QCOMPARE(script.requests().at(1).parent.data(), &owner);

    QCOMPARE(script.requests().size(), 3);
    // Messages are the requests of kind Message, in their order. The file request is left out, so
    // messages.at(1) is requests.at(2).
    const QList<Request> messages = script.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).kind, Request::Kind::Message);
    QCOMPARE(messages.at(0).text, QStringLiteral("Delete the log?"));
    QCOMPARE(messages.at(0).title, QStringLiteral("Delete"));
    QCOMPARE(messages.at(0).buttons, Buttons::YesNo);
    QCOMPARE(messages.at(0).icon, dialogs::Icon::Question);
    QCOMPARE(messages.at(1).text, QStringLiteral("Done"));
    QCOMPARE(messages.at(1).title, QString());
    QCOMPARE(messages.at(1).buttons, Buttons::Ok);
    QCOMPARE(messages.at(1).icon, dialogs::Icon::None);
    // The window each stands over.
    QVERIFY(!messages.at(0).parent);
    QCOMPARE(messages.at(1).parent.data(), &owner);
}

void TestDialogs::notifyDoesNotWait()
{
    {
        dialogs::Script script;
        // Under a script there is no box to hand back, so the result is null, yet the request is
        // recorded as an OK message.
        QVERIFY(!dialogs::notify(QStringLiteral("Busy"), dialogs::Icon::Information, QStringLiteral("Wait")));
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().constFirst().text, QStringLiteral("Busy"));
        QCOMPARE(script.messages().constFirst().buttons, Buttons::Ok);
    }
    // Without a script the box is up, not modal, and the call has already returned.
    QPointer<QWidget> box = dialogs::notify(QStringLiteral("Busy"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    box->close();
    // The closed box deletes itself, possibly only once events have run, so the guarded pointer is
    // polled until it turns null.
    QTRY_VERIFY(!box);
}

// A short text under a long title: the box is wider than the title in bold with room beside it for
// a title bar's icon and its three buttons (each about a line high), so that the window manager
// need not cut the title.
void TestDialogs::boxIsWideEnoughForItsTitle()
{
    const QString title = QStringLiteral("Delete Samples From Every Stored Instrument");
    QPointer<QWidget> box = dialogs::notify(QStringLiteral("Ready?"), dialogs::Icon::Question, title);
    QVERIFY(box);
    // The title is measured in bold, which runs wider than the plain application font, so a title
    // bar that draws it bold is covered too.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The icon and three buttons take four line heights, and the fifth is left for the gaps. With
    // a line of 16 pixels the box must be at least 80 pixels wider than the title.
    QVERIFY2(box->width() >= metrics.horizontalAdvance(title) + 5 * metrics.height(),
             qPrintable(QStringLiteral("%1 px").arg(box->width())));
    box->close();
    QTRY_VERIFY(!box);
}

void TestDialogs::longWordWrapsInsideTheBox_data()
{
    QTest::addColumn<QString>("word");
    // With 300 letters and no blank there is no place between words to break, so the wrap has to
    // fall inside the word.
    QTest::newRow("letters") << QString(300, QLatin1Char('A'));
    QTest::newRow("a list of zeros, shown by their pictures") << QString(300, QChar(0x2400));
    QString wide;
    // Each pass adds one letter and one surrogate pair, three QChars. The word therefore has 300
    // characters in 450 QChars, and a wrap that cuts by QChar could split a pair.
    for (int k = 0; k < 150; ++k)
        wide += QStringLiteral("W\U0001F600"); // a letter and a character beyond 16 bits
    QTest::newRow("wide letters and characters beyond 16 bits") << wide;
}

namespace {

// The text a message box shows, in its label's place.
QTextEdit *shownText(QWidget &box)
{
    // The lookup goes by object name and gives null when the box has no such child, so callers
    // check before use.
    return box.findChild<QTextEdit *>(QStringLiteral("messageText"));
}

} // namespace

// A word far longer than a line of the box (a path without blanks, a damaged line of a list quoted
// in a message) wraps inside it: the box stays within the screen and shows the whole word, the text
// as written, no character added.
void TestDialogs::longWordWrapsInsideTheBox()
{
    QFETCH(QString, word);
    // The short lines on both sides show that the line breaks already in the text survive next to
    // the wrapped word.
    const QString text = QStringLiteral("The first:\n") + word + QStringLiteral("\nNothing is removed.");
    QPointer<QWidget> box = dialogs::notify(text, dialogs::Icon::Exclamation, QStringLiteral("Database Error"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    const QTextEdit *shown = shownText(*box);
    QVERIFY(shown);
    QVERIFY(box->screen()->availableGeometry().contains(box->frameGeometry()));
    // The ideal width is what the text needs as it is laid out. A word that did not wrap would
    // make it wider than the viewport and run out of sight sideways.
    QVERIFY2(
        shown->document()->idealWidth() <= shown->viewport()->width(),
        qPrintable(
            QStringLiteral("%1 px in %2 px").arg(shown->document()->idealWidth()).arg(shown->viewport()->width())));
    // Without a scroll bar the whole text is in view, so the box has grown tall enough for the
    // wrapped lines.
    QVERIFY(!shown->verticalScrollBar()->isVisible());
    // Break characters slipped into the word, such as zero-width spaces, would show up here, and a
    // user copying the path would copy them too.
    QCOMPARE(shown->toPlainText(), text);
    box->close();
    QTRY_VERIFY(!box);
}

void TestDialogs::tallTextKeepsTheBoxWithinTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QStringList lines;
    for (int k = 1; k <= 150; ++k)
        lines << QStringLiteral("Line %1 of the list").arg(k);
    QTest::newRow("150 lines") << lines.join(QLatin1Char('\n')) + QStringLiteral("\nThe last sentence.");
    // This text has no newline character, yet its separators make 151 paragraphs. A height
    // reckoned from newlines alone would be far too small.
    QTest::newRow("150 paragraph separators")
        << QString(150, QChar::ParagraphSeparator) + QStringLiteral("The last sentence.");
    // One paragraph and hardly a blank: the height comes from wrapping alone.
    QTest::newRow("a word of 20,000 letters")
        << QString(20000, QLatin1Char('W')) + QStringLiteral(" The last sentence.");
}

// A text taller than the screen leaves room for: the box stays within the part of its screen that
// windows may take, its button within it too, and the text scrolls to its last sentence.
void TestDialogs::tallTextKeepsTheBoxWithinTheScreen()
{
    QFETCH(QString, text);
    QPointer<QWidget> box = dialogs::notify(text, dialogs::Icon::Information, QStringLiteral("Notice"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    const QRect area = box->screen()->availableGeometry();
    // The frame may reach its final place and size only after the box is visible, so the check is
    // repeated for a while.
    QTRY_VERIFY2(
        area.contains(box->frameGeometry()),
        qPrintable(QStringLiteral("%1 px high in %2 px").arg(box->frameGeometry().height()).arg(area.height())));
    // notify hands back a plain QWidget; the cast relies on the box being a QMessageBox.
    const auto *ok = qobject_cast<QMessageBox *>(box.data())->button(QMessageBox::Ok);
    QVERIFY(ok->isVisible());
    // The button's own coordinates start at its corner, so they are mapped to the screen before
    // they are compared with the screen's area.
    QVERIFY(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    QTextEdit *shown = shownText(*box);
    QVERIFY(shown);
    QScrollBar *scroll = shown->verticalScrollBar();
    QVERIFY(scroll->isVisible());
    // Scrolling as far as it goes must bring the end of the text into view, or the last sentence
    // could not be read at all.
    scroll->setValue(scroll->maximum());
    QTextCursor end(shown->document());
    end.movePosition(QTextCursor::End);
    // cursorRect is given in the viewport's coordinates, so it can be compared with the viewport's
    // rectangle directly.
    QVERIFY(shown->viewport()->rect().contains(shown->cursorRect(end)));
    box->close();
    QTRY_VERIFY(!box);
}

void TestDialogs::fileDialogs()
{
    dialogs::Script script;
    script.answer(QStringLiteral("/tmp/Sample.csv"));
    const QString filter = QStringLiteral("CSV (*.csv)|*.csv");
    QCOMPARE(dialogs::saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("/data/Sample.csv"), filter),
             QStringLiteral("/tmp/Sample.csv"));
    // The one queued answer went to the save dialog, so this one counts as cancelled and gives an
    // empty path.
    QCOMPARE(dialogs::openFileName(nullptr, QStringLiteral("Open"), QStringLiteral("/data"), filter, 2), QString());

    const QList<Request> &requests = script.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).kind, Request::Kind::SaveFile);
    QCOMPARE(requests.at(0).title, QStringLiteral("Save"));
    QCOMPARE(requests.at(0).text, QStringLiteral("/data/Sample.csv"));
    QCOMPARE(requests.at(0).filter, filter);
    QCOMPARE(requests.at(0).filterIndex, 1); // the first entry unless the caller names another
    QCOMPARE(requests.at(1).kind, Request::Kind::OpenFile);
    QCOMPARE(requests.at(1).filterIndex, 2);
    // File requests are recorded but do not count as messages.
    QVERIFY(script.messages().isEmpty());
}

void TestDialogs::saveChoiceTellsTheChosenFilter()
{
    dialogs::Script script;
    const QString filter = QStringLiteral("CSV|*.csv|Text|*.txt|Bitmap|*.bmp");
    script.answer(QStringLiteral("/tmp/a.csv"));
    // A list answers with the path and the filter entry chosen. Entries count from 1 as caption
    // and pattern pairs, so 2 is Text.
    script.answer(QVariantList{QStringLiteral("/tmp/b.txt"), 2});
    script.answer(QString());

    // Entry 3, Bitmap, is offered and stays the answer although the path ends in .csv: the index
    // is not worked out from the extension.
    dialogs::FileChoice first = dialogs::saveFileChoice(nullptr, QStringLiteral("Save"), QString(), filter, 3);
    QCOMPARE(first.path, QStringLiteral("/tmp/a.csv"));
    QCOMPARE(first.filterIndex, 3); // a plain path keeps the entry offered
    dialogs::FileChoice second = dialogs::saveFileChoice(nullptr, QStringLiteral("Save"), QString(), filter);
    QCOMPARE(second.path, QStringLiteral("/tmp/b.txt"));
    QCOMPARE(second.filterIndex, 2);
    QVERIFY(dialogs::saveFileChoice(nullptr, QStringLiteral("Save"), QString(), filter).path.isEmpty());
    QCOMPARE(script.requests().at(0).filterIndex, 3);
    QCOMPARE(script.requests().at(0).kind, Request::Kind::SaveFile);
}

namespace {

// While it lives, every sync the program makes on the thread that made it is noted.
class SyncsOnThisThread
{
public:
    // The hook is one for the whole process, so two of these must not live at once: the later
    // would replace the earlier, and the first to go would clear the hook for both.
    SyncsOnThisThread()
    {
        // The thread is captured as the object is made, while the hook runs on whichever thread
        // syncs. Syncs of other threads are dropped before the list is touched, so a single thread
        // writes it and it needs no lock.
        slowsync::onSync = [this, thread = QThread::currentThread()](const std::string &path) {
            if (QThread::currentThread() == thread)
                m_paths << QString::fromStdString(path);
        };
    }
    // The hook holds a pointer to this object, so it must be gone before the object is.
    ~SyncsOnThisThread() { slowsync::onSync = nullptr; }
    // A copy would not be the object the hook writes to, and its destructor would clear the hook
    // while the first still needs it.
    SyncsOnThisThread(const SyncsOnThisThread &) = delete;
    SyncsOnThisThread &operator=(const SyncsOnThisThread &) = delete;

    QStringList paths() const { return m_paths; }

private:
    QStringList m_paths;
};

// Everything under `folder`, however deep.
QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    // Folders and hidden entries are listed too, so even an empty folder or a dot file left behind
    // makes the result non-empty.
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        found << it.next();
    return found;
}

} // namespace

void TestDialogs::fileDialogsCloseWithoutASyncOnTheWindowsThread_data()
{
    QTest::addColumn<bool>("runtimeFolder"); // a runtime folder on the disk; else none, nor a temporary folder
    QTest::newRow("a runtime folder on the disk") << true;
    QTest::newRow("no runtime folder nor temporary folder") << false;
}

// Two Save As dialogs accepted over a window, the second offered in another folder: the toolkit
// writes nothing of its own and nothing is synced on the window's thread, wherever the user's own
// folder lies; the second dialog remembers the folder of the first. As the program ends what the
// dialogs remember is written into the user's own folder, its syncs beside the window, and a next
// run reads it there.
void TestDialogs::fileDialogsCloseWithoutASyncOnTheWindowsThread()
{
    QFETCH(bool, runtimeFolder);
    const QTemporaryDir user;
    // This becomes the current folder, so a file written under a relative path would turn up here
    // and be noticed.
    const QTemporaryDir start;
    const QString startedIn = QDir::currentPath();
    QDir::setCurrent(start.path());
    // Declared after the folder, so it runs first on leaving: the process steps out of the folder
    // before the folder is deleted.
    const auto backToWhereItStarted = qScopeGuard([&startedIn] { QDir::setCurrent(startedIn); });
    ChangedEnvironment environment;
    if (runtimeFolder) {
        const QString runtime = user.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime));
        // A runtime folder has to belong to its user alone, with no access for group or others.
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    } else {
        environment.unset("XDG_RUNTIME_DIR");
        environment.set("XDG_CACHE_HOME", QFile::encodeName(user.filePath(QStringLiteral("cache"))));
        // The temporary folder is pointed at a plain file. The path exists, but nothing can be
        // created below it.
        QFile notAFolder(user.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        environment.set("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    }
    // Called after the environment is changed, so that any choice it makes from those variables is
    // made for this row.
    const userfolder::Folder own = userfolder::Prepare();
    QVERIFY(!own.path.isEmpty());
    dialogmemory::KeepIn(own.path);
    // What is remembered outlives this function. Without the reset, later tests would go on with a
    // folder that is already deleted and with this test's history.
    const auto keptNowhere = qScopeGuard([] {
        dialogmemory::KeepIn(QString());
        dialogmemory::RememberFileDialog({});
    });
    const QString first = user.filePath(QStringLiteral("first"));
    const QString second = user.filePath(QStringLiteral("second"));
    QVERIFY(QDir().mkdir(first) && QDir().mkdir(second));

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Overwritten at each dialog, so after the loop it holds what the second one knew when it
    // opened.
    QStringList historyOfTheSecond;
    // The user takes the name offered.
    QTimer theUser;
    // saveFileChoice does not return before its dialog closes, so the accepting is left to a
    // repeating timer, which finds no file dialog until one is up.
    theUser.setInterval(10);
    connect(&theUser, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            historyOfTheSecond = dialog->history();
            // QFileDialog's accept is protected but QDialog's is public. Calling through the base
            // class still reaches the override, since accept is virtual.
            static_cast<QDialog *>(dialog)->accept(); // its own accept, as its Save button
        }
    });
    theUser.start();
    QStringList syncedOnTheWindowsThread;
    {
        const SyncsOnThisThread synced;
        for (const QString &folder : {first, second}) {
            const QString offered = QDir(folder).filePath(QStringLiteral("Sample.csv"));
            QCOMPARE(
                dialogs::saveFileChoice(&window, QStringLiteral("Save As"), offered, QStringLiteral("CSV|*.csv")).path,
                offered);
        }
        // Copied out while the recorder still lives, so the checks run after the hook is taken
        // down again.
        syncedOnTheWindowsThread = synced.paths();
    }
    theUser.stop();
    QCOMPARE(syncedOnTheWindowsThread, QStringList());
    // The second dialog opens in another folder, so the first can be in its history only because
    // it was remembered between the two.
    QVERIFY2(historyOfTheSecond.contains(first), qPrintable(historyOfTheSecond.join(QLatin1Char(' '))));
    // Up to here the memory is held in the process alone. Nothing may have reached the user's
    // folder, the toolkit's settings or the current folder.
    QCOMPARE(everythingUnder(own.path), QStringList());
    QCOMPARE(everythingUnder(m_configuration->path()), QStringList());
    QCOMPARE(everythingUnder(start.path()), QStringList());

    // The program ends.
    {
        const SyncsOnThisThread synced;
        QString error;
        // Write is called on the window's thread, and the recorder made just before on that thread
        // shows that its syncs happen elsewhere.
        QVERIFY2(dialogmemory::Write(&error), qPrintable(error));
        syncedOnTheWindowsThread = synced.paths();
    }
    QCOMPARE(syncedOnTheWindowsThread, QStringList());
    // Exactly one entry is expected, so a helper file left over from the writing would fail here
    // as well.
    QCOMPARE(everythingUnder(own.path), QStringList{dialogmemory::File()});
    QCOMPARE(QFileInfo(dialogmemory::File()).absolutePath(), own.path);

    // The next run.
    dialogmemory::RememberFileDialog({});
    // The state in memory was emptied just above, so the history that follows has to come from the
    // file in this folder.
    dialogmemory::KeepIn(own.path);
    QFileDialog next;
    // restoreState returns false for bytes it does not recognise, so this also shows that the file
    // held a complete state.
    QVERIFY(next.restoreState(dialogmemory::FileDialogState()));
    QVERIFY2(next.history().contains(second), qPrintable(next.history().join(QLatin1Char(' '))));
}

// A custom colour added in the colour dialog: nothing is synced on the window's thread as it closes;
// as the program ends it is written into the user's own folder, and a next run has it again.
void TestDialogs::customColoursAreRememberedWithoutASyncOnTheWindowsThread()
{
    const QTemporaryDir own;
    dialogmemory::KeepIn(own.path());
    // Declared after the temporary folder, so the memory lets go of the folder before it is
    // deleted.
    const auto keptNowhere = qScopeGuard([] { dialogmemory::KeepIn(QString()); });
    const QColor added(12, 34, 56);
    // The toolkit keeps its custom colours in static storage shared by all colour dialogs, so they
    // can be read without a dialog.
    const auto custom = [] {
        QList<QColor> colours;
        for (int k = 0; k < QColorDialog::customCount(); ++k)
            colours << QColorDialog::customColor(k);
        return colours;
    };
    // If the colour were there from the start, finding it later would prove nothing.
    QVERIFY(!custom().contains(added));

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The user picks a colour, adds it to the custom colours and takes it.
    QTimer::singleShot(0, this, [&added] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The current colour comes first, because the button adds whatever colour is current to
        // the custom ones.
        dialog->setCurrentColor(added);
        // The button has no public accessor, so it is found by its English caption. A translated
        // or native dialog would not match.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text().contains(QLatin1String("Custom")))
                button->click();
        dialog->accept();
    });
    QStringList syncedOnTheWindowsThread;
    {
        const SyncsOnThisThread synced;
        QCOMPARE(dialogs::chooseColour(&window, Qt::blue), std::optional<QColor>(added));
        syncedOnTheWindowsThread = synced.paths();
    }
    QCOMPARE(syncedOnTheWindowsThread, QStringList());
    QVERIFY(custom().contains(added));
    QString error;
    QVERIFY2(dialogmemory::Write(&error), qPrintable(error));

    // The next run, which begins with the custom colours the toolkit gives.
    for (int k = 0; k < QColorDialog::customCount(); ++k)
        QColorDialog::setCustomColor(k, Qt::white);
    // The loop above has turned all custom colours white, so (12, 34, 56) can come back only from
    // the file.
    dialogmemory::KeepIn(own.path());
    QVERIFY(custom().contains(added));
}

void TestDialogs::fontColourAndPrinter()
{
    dialogs::Script script;
    const QFont chosen(QStringLiteral("Courier"), 14);
    script.answer(chosen);
    script.answer(QColor(Qt::red));
    // A caller-made list is answered with a value of the caller's choosing, here the index of
    // "PDF" in the choices.
    script.answer(1);
    const QFont initial(QStringLiteral("Helvetica"), 9);
    Request printerList;
    printerList.kind = Request::Kind::Printer;
    printerList.choices = QStringList{QStringLiteral("Office"), QStringLiteral("PDF")};
    printerList.selected = 0;
    int shown = 0;
    // Were it called, it would give 0 and be counted. The script answers 1, so the two cannot be
    // mistaken for each other.
    const auto show = [&shown] {
        ++shown;
        return QVariant(0);
    };

    // No sizes are given, so nothing is refused and the 14 points go through.
    QCOMPARE(dialogs::chooseFont(nullptr, initial, {}), std::optional<QFont>(chosen));
    QCOMPARE(dialogs::chooseColour(nullptr, Qt::blue), std::optional<QColor>(QColor(Qt::red)));
    QCOMPARE(dialogs::ownDialog(printerList, show), QVariant(1));
    // Nothing queued: every dialog is cancelled.
    QCOMPARE(dialogs::chooseFont(nullptr, initial, {}), std::nullopt);
    QCOMPARE(dialogs::chooseColour(nullptr, Qt::blue), std::nullopt);
    // An invalid variant means cancelled, which keeps it apart from the index 0, a real choice.
    QVERIFY(!dialogs::ownDialog(printerList, show).isValid());
    QCOMPARE(shown, 0); // a scripted dialog is never shown

    const QList<Request> &requests = script.requests();
    // Three answered and three cancelled: a request is recorded whether or not an answer is
    // waiting.
    QCOMPARE(requests.size(), 6);
    QCOMPARE(requests.at(0).kind, Request::Kind::Font);
    QCOMPARE(requests.at(0).text, initial.toString());
    QCOMPARE(requests.at(1).kind, Request::Kind::Colour);
    QCOMPARE(requests.at(1).text, QColor(Qt::blue).name());
    QCOMPARE(requests.at(2).kind, Request::Kind::Printer);
    QCOMPARE(requests.at(2).choices, printerList.choices);
    QCOMPARE(requests.at(2).selected, 0);
}

namespace {

// Both bounds are allowed: 16 is accepted below, while 5 and 17 are refused.
const dialogs::FontSizes kOfferedSizes{6, 16, QStringLiteral("Choose 6 to 16."), QStringLiteral("Font")};

} // namespace

// A scripted answer outside the sizes is refused with the message; the next answer is the next try.
void TestDialogs::scriptedFontOutsideTheSizesIsRefused()
{
    dialogs::Script script;
    script.answer(QFont(QStringLiteral("Courier"), 20));
    // The refusal is a message that takes its own answer from the queue, so this Ok has to stand
    // between the two fonts.
    script.answer(dialogs::Ok);
    script.answer(QFont(QStringLiteral("Courier"), 16));
    QWidget parent;
    const std::optional<QFont> chosen =
        dialogs::chooseFont(&parent, QFont(QStringLiteral("Courier"), 9), kOfferedSizes);
    QVERIFY(chosen);
    QCOMPARE(chosen->pointSize(), 16);
    const QList<Request> told = script.messages();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().text, kOfferedSizes.refusal);
    QCOMPARE(told.first().title, kOfferedSizes.title);
    QCOMPARE(told.first().parent.data(), &parent);

    // Refused, then cancelled: no font.
    script.clear();
    script.answer(QFont(QStringLiteral("Courier"), 5));
    // The 5 is refused, the message finds the queue empty and takes its first button, and the next
    // try finds nothing either and counts as cancelled.
    QCOMPARE(dialogs::chooseFont(&parent, QFont(QStringLiteral("Courier"), 9), kOfferedSizes), std::nullopt);
    QCOMPARE(script.messages().size(), 1);
}

// The dialog the user meets lists only the sizes offered; a size typed outside them (none at all,
// 0, below or above them) is refused with the message over the dialog, which stays open until a
// size offered is chosen. The size typed is judged, not the font the dialog shows for it.
void TestDialogs::fontDialogOffersOnlyItsSizes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("0") << "0";
    QTest::newRow("below") << "5";
    QTest::newRow("above") << "17";
    QTest::newRow("far above") << "100";
}

void TestDialogs::fontDialogOffersOnlyItsSizes()
{
    QFETCH(QString, typed);
    QStringList listed;
    QString refusal;
    bool stayedOpen = false;
    // Finds the size field as the one whose text is a number. It works only before a size is
    // typed, because an emptied field no longer matches, so the pointer found is kept.
    const auto sizeBox = [](QFontDialog &dialog) -> QLineEdit * {
        for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
            bool number = false;
            edit->text().toInt(&number);
            if (number)
                return edit;
        }
        return nullptr;
    };
    // The old size is removed with a key press first. For the empty row no further key follows,
    // and the field stays empty.
    const auto typeSize = [](QLineEdit &box, const QString &size) {
        box.setFocus();
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, size);
        // Makes sure the field kept the text as typed, so that the dialog judges this size and not
        // one it filled in or corrected.
        QCOMPARE(box.text(), size);
    };
    const auto pressOk = [](QFontDialog &dialog) {
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    // The steps are nested timers, each set before the action that starts a new event loop. The
    // captured variables belong to the test function, which stays in chooseFont until the last
    // step is done.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (QListView *list : dialog->findChildren<QListView *>()) {
            const QAbstractItemModel *model = list->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                bool number = false;
                const QString text = model->index(row, 0).data().toString();
                text.toInt(&number);
                // Only the size list holds numbers, so the lists of families and styles drop out.
                // A hidden row is one the user cannot pick and does not count as offered.
                if (number && !list->isRowHidden(row))
                    listed << text;
            }
        }
        QLineEdit *box = sizeBox(*dialog);
        QVERIFY(box);
        typeSize(*box, typed);
        // Set before OK is pressed, since the message waits in an event loop of its own and
        // pressOk may not return until it is closed. The dialog and box pointers are copied, as
        // they are locals of a lambda that may have ended when the last step runs.
        QTimer::singleShot(0, this, [&, dialog, box] {
            auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(message);
            refusal = message->text();
            message->accept();
            // Accepting the message only asks its loop to end. A further timer lets control return
            // to the font dialog before its visibility is judged and 12 is typed.
            QTimer::singleShot(0, this, [&, dialog, box] {
                stayedOpen = dialog->isVisible();
                typeSize(*box, QStringLiteral("12"));
                pressOk(*dialog);
            });
        });
        pressOk(*dialog);
    });
    const std::optional<QFont> chosen =
        dialogs::chooseFont(nullptr, QFont(QStringLiteral("Sans Serif"), 9), kOfferedSizes);
    // With an empty list the loop below would check nothing and pass.
    QVERIFY(!listed.isEmpty());
    for (const QString &size : std::as_const(listed))
        QVERIFY2(size.toInt() >= 6 && size.toInt() <= 16, qPrintable(listed.join(QLatin1Char(' '))));
    // Both ends must be listed, so a list cut short within the bounds fails too.
    QVERIFY(listed.contains(QStringLiteral("6")) && listed.contains(QStringLiteral("16")));
    QCOMPARE(refusal, kOfferedSizes.refusal);
    QVERIFY(stayedOpen);
    QVERIFY(chosen);
    QCOMPARE(chosen->pointSize(), 12);
}

void TestDialogs::innerScriptTakesOverAndHandsBack()
{
    dialogs::Script outer;
    outer.answer(dialogs::Retry);
    {
        dialogs::Script inner;
        inner.answer(dialogs::Ignore);
        // The inner script answers while it lives. The outer one neither gives up its queued Retry
        // nor records this request.
        QCOMPARE(dialogs::messageBox(QStringLiteral("inner"), Buttons::AbortRetryIgnore), dialogs::Ignore);
        QCOMPARE(inner.requests().size(), 1);
    }
    QCOMPARE(dialogs::messageBox(QStringLiteral("outer"), Buttons::AbortRetryIgnore), dialogs::Retry);
    // One request, the one asked after the inner script ended.
    QCOMPARE(outer.requests().size(), 1);
    QCOMPARE(outer.requests().first().text, QStringLiteral("outer"));
}

void TestDialogs::qtFilter_data()
{
    // The pipe form alternates captions and patterns. The toolkit's form joins entries with two
    // semicolons and puts the patterns in brackets, where they are parted by blanks.
    QTest::addColumn<QString>("pipeFilter");
    QTest::addColumn<QString>("expected");
    // The caption already ends in its pattern in brackets, so the pattern is not added a second
    // time.
    QTest::newRow("caption names its pattern") << "CSV (*.csv)|*.csv|Text (*.txt)|*.txt"
                                               << "CSV (*.csv);;Text (*.txt)";
    QTest::newRow("caption without pattern") << "Comma separated|*.csv"
                                             << "Comma separated (*.csv)";
    QTest::newRow("several patterns") << "Lists|*.csv;*.txt"
                                      << "Lists (*.csv *.txt)";
    QTest::newRow("all files") << "All Files (*.*)|*.*"
                               << "All Files (*.*)";
    // The last caption has no pattern after it, so no entry can be made of it and the complete
    // pairs are kept.
    QTest::newRow("caption without its pattern is dropped") << "A|*.a|B"
                                                            << "A (*.a)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDialogs::qtFilter()
{
    QFETCH(QString, pipeFilter);
    // QTEST compares with the "expected" column of the current row, so that column needs no fetch
    // of its own.
    QTEST(dialogs::qtFilter(pipeFilter), "expected");
}

KV_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
