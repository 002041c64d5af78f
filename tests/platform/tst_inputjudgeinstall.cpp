// The input judge is installed by a program's start alone, never on first use: in a program that
// installed none (one that shows no window), a refusal and a wait that lets the events through
// judge nothing and leave no judge behind.

#include "platform/InputJudge.h"
#include "platform/UserInput.h"

#include <QtTest>

class tst_InputJudgeInstall : public QObject
{
    Q_OBJECT

private slots:
    void noJudgeIsMadeOnFirstUse()
    {
        {
            const userinput::Refusal refusal([](const QWidget &) { return true; }, [] {});
        }
        QVERIFY(userinput::PassEventsWhileWaiting(userinput::now()));
        QVERIFY(!userinput::InputJudge::installed());
    }
};

QTEST_GUILESS_MAIN(tst_InputJudgeInstall)
#include "tst_inputjudgeinstall.moc"
