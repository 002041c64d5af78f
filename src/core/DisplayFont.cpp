#include "core/DisplayFont.h"

#include "core/Globals.h"
#include "core/modMain.h"

#include <QWidget>

namespace modMain {

void ApplyDisplayFont(QWidget &window)
{
    for (QWidget *control : window.findChildren<QWidget *>()) {
        QFont font = control->font();
        CopyFont(font, Globals::DisplayFont);
        control->setFont(font);
    }
}

} // namespace modMain
