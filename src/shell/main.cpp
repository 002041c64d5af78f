#include "shell/LockedFile.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    LockedFile runningCopy;
    frmOpen::Options options;
    options.arguments = QApplication::arguments().mid(1);
    frmOpen splash(runningCopy, options);
    if (!splash.Load())
        return 1;
    const std::unique_ptr<frmMain> window = splash.Activate();
    if (!window)
        return 1;
    return app.exec();
}
