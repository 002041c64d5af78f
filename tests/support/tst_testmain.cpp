// The start of every test that runs in a QApplication (KV_TEST_MAIN) is Qt Test's own, with the
// program's rules installed: the test class's initMain() runs before the application is made, the
// application carries Qt Test's attribute, and the input judge watches from the start.

#include "support/TestMain.h"

#include "platform/InputJudge.h"

#include <QtTest>

class tst_TestMain : public QObject
{
    Q_OBJECT

public:
    // Qt Test's start runs it before it makes the application.
    static void initMain()
    {
        s_initMainRan = true;
        s_applicationBeforeInitMain = QCoreApplication::instance() != nullptr;
    }

private slots:
    void initMainRunsBeforeTheApplication()
    {
        QVERIFY(s_initMainRan);
        QVERIFY(!s_applicationBeforeInitMain);
    }

    void theApplicationIsQtTests()
    {
        QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_Use96Dpi));
    }

    void theInputJudgeWatchesFromTheStart() { QVERIFY(userinput::InputJudge::installed()); }

private:
    static inline bool s_initMainRan = false;
    static inline bool s_applicationBeforeInitMain = true;
};

KV_TEST_MAIN(tst_TestMain)
#include "tst_testmain.moc"
