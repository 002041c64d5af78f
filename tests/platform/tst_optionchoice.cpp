// Two option buttons made one choice of their own, beside a frame whose own options hold a checked
// one (as the IR range frame beside the Table and Graph options does): clicks by mouse and
// keyboard, the choice made from code, and clearing.

#include "platform/OptionChoice.h"
#include "support/TestMain.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

struct Options
{
    QWidget window;
    QRadioButton *first = new QRadioButton(QStringLiteral("first"), &window);
    QRadioButton *second = new QRadioButton(QStringLiteral("second"), &window);
    QGroupBox *frame = new QGroupBox(&window);
    QRadioButton *frameChosen = new QRadioButton(QStringLiteral("frame 0"), frame);
    QRadioButton *frameOther = new QRadioButton(QStringLiteral("frame 1"), frame);
    OptionChoice choice{&window, {first, second}};

    Options()
    {
        second->move(0, 30);
        frame->setGeometry(0, 60, 200, 60);
        frameOther->move(0, 30);
        frameChosen->setChecked(true);
        window.resize(220, 140);
        window.show();
    }
    QRadioButton *option(int id) { return id == 0 ? first : second; }
    void click(int id) { QTest::mouseClick(option(id), Qt::LeftButton, {}, QPoint(5, 5)); }
};

} // namespace

class TestOptionChoice : public QObject
{
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
    void arrowKeyChooses();
    void clearLeavesNoneChosen();
};

void TestOptionChoice::clicks_data()
{
    QTest::addColumn<int>("fromCode"); // the option chosen from code first, -1 for none
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<int>>("told"); // the ids `chosen` told of
    QTest::newRow("first click") << -1 << QList<int>{0} << 0 << QList<int>{0};
    QTest::newRow("chosen one again") << -1 << QList<int>{0, 0} << 0 << QList<int>{0};
    QTest::newRow("the other") << -1 << QList<int>{0, 1} << 1 << QList<int>{0, 1};
    QTest::newRow("the other, then it again") << -1 << QList<int>{0, 1, 1, 1} << 1 << QList<int>{0, 1};
    QTest::newRow("chosen from code, clicked") << 1 << QList<int>{1} << 1 << QList<int>{};
    QTest::newRow("chosen from code, the other") << 1 << QList<int>{0} << 0 << QList<int>{0};
}

namespace {

QList<int> toldIds(const QSignalSpy &spy)
{
    QList<int> ids;
    for (const QList<QVariant> &signal : spy)
        ids << signal.at(0).toInt();
    return ids;
}

} // namespace

// Exactly one option stays chosen, whatever the frame beside them holds; a click that changed the
// choice is told as chosen, a click on the option already chosen not at all.
void TestOptionChoice::clicks()
{
    QFETCH(int, fromCode);
    QFETCH(QList<int>, clicks);
    QFETCH(int, chosen);
    QFETCH(QList<int>, told);
    Options options;
    QSignalSpy spy(&options.choice, &OptionChoice::chosen);
    if (fromCode >= 0)
        options.option(fromCode)->setChecked(true);
    for (int id : clicks)
        options.click(id);
    QCOMPARE(options.choice.checkedId(), chosen);
    QCOMPARE(options.first->isChecked(), chosen == 0);
    QCOMPARE(options.second->isChecked(), chosen == 1);
    QCOMPARE(toldIds(spy), told);
    QVERIFY(options.frameChosen->isChecked() && !options.frameOther->isChecked());
}

void TestOptionChoice::arrowKeyChooses()
{
    Options options;
    QSignalSpy spy(&options.choice, &OptionChoice::chosen);
    options.click(0);
    options.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&options.window));
    options.first->setFocus();
    QTest::keyClick(options.first, Qt::Key_Down);
    QVERIFY(options.second->isChecked());
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

// Cleared, no option is chosen; the next click chooses one again, and it stays.
void TestOptionChoice::clearLeavesNoneChosen()
{
    Options options;
    options.click(1);
    options.choice.clear();
    QCOMPARE(options.choice.checkedId(), -1);
    QVERIFY(!options.first->isChecked() && !options.second->isChecked());
    QVERIFY(options.frameChosen->isChecked());
    options.click(0);
    options.click(0);
    QCOMPARE(options.choice.checkedId(), 0);
}

KV_TEST_MAIN(TestOptionChoice)
#include "tst_optionchoice.moc"
