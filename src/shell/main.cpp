#include "core/TextResources.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(modMain::LoadText(5001));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
