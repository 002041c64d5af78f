/*
 * Opens the printer list on two made-up printers, leaves it by OK, Cancel or Esc, and checks which
 * index SelNo() then gives. Each table row sets the starting selection, the way out and the
 * expected index, where -1 means that no printer was chosen. A second test shows the dialog
 * without running it and checks its border.
 */
#include "print/frmSetPrinter.h"
#include "support/FixedBorder.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestFrmSetPrinter : public QObject
{
    Q_OBJECT

private slots:
    void choiceOfTheDialog_data();
    void choiceOfTheDialog();
    void borderIsFixedAsItFirstShows();
};

namespace {

// OkWithoutEntry clears the selection and then goes on to press OK.
enum class Close { Ok, OkWithoutEntry, Cancel, Escape };

} // namespace

void TestFrmSetPrinter::choiceOfTheDialog_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<Close>("close");
    QTest::addColumn<int>("choice");
    QTest::newRow("OK on the current printer") << 1 << Close::Ok << 1;
    QTest::newRow("no current printer listed") << -1 << Close::Ok << -1;
    QTest::newRow("OK with the selection cleared") << 0 << Close::OkWithoutEntry << -1;
    // Entry 1 stays selected in the list, yet leaving by Cancel or Esc must give -1.
    QTest::newRow("Cancel") << 1 << Close::Cancel << -1;
    QTest::newRow("Esc") << 1 << Close::Escape << -1;
}

void TestFrmSetPrinter::choiceOfTheDialog()
{
    QFETCH(int, selected);
    QFETCH(Close, close);
    QFETCH(int, choice);
    frmSetPrinter dialog({QStringLiteral("Office"), QStringLiteral("Lab")}, selected);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Printer List"));
    auto *list = dialog.findChild<QComboBox *>(QStringLiteral("cmbList"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentIndex(), selected);
    // exec() does not return until the dialog closes, so the way out is queued before it and runs
    // in its event loop. The locals captured by reference outlive it, as exec() ends first.
    QTimer::singleShot(0, &dialog, [&] {
        switch (close) {
        case Close::OkWithoutEntry: list->setCurrentIndex(-1); [[fallthrough]];
        case Close::Ok:
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
            break;
        case Close::Cancel:
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdCan")), Qt::LeftButton);
            break;
        case Close::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        }
    });
    dialog.exec();
    QCOMPARE(dialog.SelNo(), choice);
}

// The printer list's border is fixed by the time the window system first maps it, where a window
// manager reads its least and largest size: it asks for no minimise or maximise button.
void TestFrmSetPrinter::borderIsFixedAsItFirstShows()
{
    frmSetPrinter dialog({QStringLiteral("Office"), QStringLiteral("Lab")}, 0);
    const BorderAtFirstShow atFirstShow(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(atFirstShow.notFixed(), QString());
    QCOMPARE(borderNotFixed(dialog), QString());
}

KV_TEST_MAIN(TestFrmSetPrinter)
#include "tst_frmsetprinter.moc"
