#pragma once

// The start of a test program that runs in a QApplication: the rules the program's own start
// (shell/main.cpp) installs for all its windows are installed there too, so that the windows a
// test shows keep to their screen, the input it gives is judged as in the program and the toolkit's
// dialogs keep no settings of their own, as in the program. scripts/check-test-starts refuses a test or
// benchmark that makes a QApplication without them.

#include "platform/DialogMemory.h"
#include "platform/InputJudge.h"
#include "platform/ScreenRule.h"

#include <QApplication>
#include <QtTest>

namespace testmain {

// The program's rules for all its windows: the screen rule, the input judge and the toolkit's own
// settings, which it is given no place for. A test program with a main of its own calls it once its
// QApplication is made.
inline void InstallProgramRules()
{
    place::InstallScreenRule();
    userinput::InputJudge::install();
    dialogmemory::InstallToolkitSettings();
}

// Runs the test class's static initMain() where it has one, before the application is made, as Qt
// Test's own start does: for what must be settled before (the platform, an application attribute).
template <typename TestObject>
void RunInitMain()
{
    if constexpr (requires { &TestObject::initMain; })
        TestObject::initMain();
}

// The application of a program of the tests' own that is no test (a benchmark): on the offscreen
// platform unless QT_QPA_PLATFORM names another, with the program's rules installed.
class BenchApplication : public QApplication
{
public:
    BenchApplication(int &argc, char **argv) : QApplication(offscreenUnlessNamed(argc), argv) { InstallProgramRules(); }

private:
    // Chooses the platform before the application is made, which reads it.
    static int &offscreenUnlessNamed(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

} // namespace testmain

// Qt Test's own start of a test that runs in a QApplication (what QTEST_MAIN makes of it: the test
// class's initMain(), the application with Qt Test's attribute, the source folder its test data is
// found beside, the run), with the program's rules installed once the application is made.
#define KV_TEST_MAIN(TestObject)                 \
    int main(int argc, char *argv[])             \
    {                                            \
        testmain::RunInitMain<TestObject>();     \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        testmain::InstallProgramRules();         \
        TestObject tc;                           \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&tc, argc, argv);    \
    }
