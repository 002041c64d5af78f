// The entries of a page's pop-up menu show whole, as the menu pops up, at every size of the font
// the display font offers: once the toolkit's style drew the check column of an entry wider in a
// large font than the room it gave it, and at 24 points "Delete" read "D…e".

#include "platform/PageControls.h"
#include "support/CutTexts.h"
#include "support/TestMain.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QWidget>
#include <QtTest>

class TestMenuEntries : public QObject
{
    Q_OBJECT

private slots:
    void entriesShowWhole_data();
    void entriesShowWhole();
};

void TestMenuEntries::entriesShowWhole_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("entry");
    for (const double points : {6.0, 9.0, 12.0, 16.0, 20.0, 24.0}) {
        for (const QString &entry : {QStringLiteral("Delete"), QStringLiteral("Report"), QStringLiteral("削除")})
            QTest::addRow("%g points, %s", points, qPrintable(entry)) << points << entry;
    }
}

void TestMenuEntries::entriesShowWhole()
{
    QFETCH(double, points);
    QFETCH(QString, entry);
    QWidget page;
    QMenu *menu = pagecontrols::makeMenu(&page, QStringLiteral("mnuTest"));
    QCOMPARE(menu->objectName(), QStringLiteral("mnuTest"));
    QAction *action = menu->addAction(entry);
    QFont font = menu->font();
    font.setPointSizeF(points);
    menu->setFont(font);
    page.show();
    menu->popup(page.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));

    const QStringList painted = cuttexts::paintedTexts(*menu);
    const QRect room = menu->actionGeometry(action);
    QVERIFY2(painted == QStringList{entry},
             qPrintable(QStringLiteral("painted %1 in an entry %2 pixels wide; the text is %3 pixels wide")
                            .arg(painted.join(QStringLiteral(", ")))
                            .arg(room.width())
                            .arg(QFontMetricsF(font).horizontalAdvance(entry))));
    menu->close();
}

KV_TEST_MAIN(TestMenuEntries)
#include "tst_menuentries.moc"
