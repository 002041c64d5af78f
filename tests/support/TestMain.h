#pragma once

// The start of a test program that runs in a QApplication: the rules the program's own start
// (shell/main.cpp) installs for all its windows are installed there too, so that the windows a
// test shows keep to their screen, the input it gives is judged as in the program and the toolkit's
// dialogs keep their settings where the program's do.

#include "platform/InputJudge.h"
#include "platform/ScreenRule.h"
#include "platform/UserFolder.h"

#include <QApplication>
#include <QtTest>

namespace testmain {

// The program's rules for all its windows: the screen rule, the input judge and the folder of the
// toolkit's own settings. A test program with a main of its own calls it once its QApplication is
// made.
inline void InstallProgramRules()
{
    place::InstallScreenRule();
    userinput::InputJudge::install();
    userfolder::InstallToolkitSettings(userfolder::Prepare());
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

// QTEST_MAIN with the program's rules installed.
#define KV_TEST_MAIN(TestObject)                 \
    int main(int argc, char *argv[])             \
    {                                            \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        testmain::InstallProgramRules();         \
        TestObject tc;                           \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&tc, argc, argv);    \
    }
