#include "core/DisplayFont.h"

#include "core/Globals.h"
#include "core/modMain.h"
#include "platform/ControlPlace.h"
#include "platform/PageControls.h"

#include <QWidget>

#include <algorithm>

namespace modMain {

double DesignScaleFor(const QFont &font)
{
    return std::max(1.0, font.pointSizeF() / kDesignFontSize);
}

void ApplyDisplayFont(QWidget &window)
{
    // The places first: what sizes itself to its text in the font does so after them.
    place::SetDesignScale(&window, DesignScaleFor(Globals::DisplayFont));
    for (QWidget *control : window.findChildren<QWidget *>()) {
        QFont font = control->font();
        CopyFont(font, Globals::DisplayFont);
        control->setFont(font);
    }
    pagecontrols::fitAutoSizedLabels(window);
}

} // namespace modMain
