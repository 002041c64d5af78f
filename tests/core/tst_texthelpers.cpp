/*
 * Checks that elapsed milliseconds become two-digit hours, minutes and seconds, with whole days
 * dropped.
 */
#include "core/TextHelpers.h"
#include "support/TestMain.h"

#include <QtTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void elapsedTimeWrapsAtOneDay();
};

void TestTextHelpers::elapsedTimeWrapsAtOneDay()
{
    QCOMPARE(texthelpers::elapsedText(0), QStringLiteral("00:00:00"));
    // 90061 s less a day of 86400 s leaves 3661 s, one each of hour, minute and second.
    QCOMPARE(texthelpers::elapsedText((25 * 3600 + 61) * 1000LL), QStringLiteral("01:01:01"));
}

KV_TEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
