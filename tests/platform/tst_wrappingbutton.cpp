#include "platform/WrappingButton.h"
#include "support/TestMain.h"

#include <QtTest>

// The page buttons draw their caption in the font they have when painted: the display font can
// change after the buttons were made.
class TestWrappingButton : public QObject
{
    Q_OBJECT

private slots:
    void fontChangeTakesEffect_data();
    void fontChangeTakesEffect();
};

namespace {

const QString kCaption = QStringLiteral("Instrument Information");

QImage shown(WrappingButton &button)
{
    button.resize(90, 48); // narrow enough to wrap the caption
    return button.grab().toImage();
}

} // namespace

void TestWrappingButton::fontChangeTakesEffect_data()
{
    QTest::addColumn<QFont>("changed");
    QFont larger;
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    QFont bold;
    bold.setBold(true);
    QFont pixelSized;
    pixelSized.setPixelSize(20);
    QTest::newRow("larger") << larger;
    QTest::newRow("bold") << bold;
    QTest::newRow("pixel size") << pixelSized;
}

void TestWrappingButton::fontChangeTakesEffect()
{
    QFETCH(QFont, changed);
    WrappingButton button(kCaption);
    const QImage before = shown(button);
    button.setFont(changed);
    WrappingButton madeWithTheFont(kCaption);
    madeWithTheFont.setFont(changed);

    const QImage after = shown(button);
    QVERIFY(after != before);
    QCOMPARE(after, shown(madeWithTheFont));
}

KV_TEST_MAIN(TestWrappingButton)
#include "tst_wrappingbutton.moc"
