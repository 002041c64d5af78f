#include "logviews/LogIcons.h"
#include "records/LogKinds.h"
#include "support/TestMain.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

// Whether any pixel of the key's image is painted; a key the images do not know draws nothing.
bool painted(const QString &key)
{
    const QImage image = logicons::Image(key).pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

// The list shows every kind of log with its image: a kind whose image the icons do not draw would
// be listed with a blank one.
class tst_LogIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyKindHasItsImage_data();
    void everyKindHasItsImage();
    void unknownKeyIsBlank();
};

void tst_LogIcons::everyKindHasItsImage_data()
{
    QTest::addColumn<QString>("key");
    for (const logkinds::LogKind &kind : logkinds::All())
        QTest::addRow("%s", kind.image) << QString::fromLatin1(kind.image);
    // Interval trends choose their image by their Sampling.
    QTest::newRow("Interval1") << QStringLiteral("Interval1");
    QTest::newRow("Interval2") << QStringLiteral("Interval2");
}

void tst_LogIcons::everyKindHasItsImage()
{
    QFETCH(QString, key);
    QVERIFY(painted(key));
}

void tst_LogIcons::unknownKeyIsBlank()
{
    QVERIFY(!painted(QStringLiteral("NoSuchKind")));
}

KV_TEST_MAIN(tst_LogIcons)
#include "tst_logicons.moc"
