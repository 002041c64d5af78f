#include "core/DisplayFont.h"

#include "core/Globals.h"
#include "core/modMain.h"
#include "platform/ControlPlace.h"

#include <QWidget>

#include <algorithm>

namespace modMain {

bool IsOfferedFontSize(double points)
{
    return points >= kLeastFontSize && points <= kMostFontSize;
}

double DesignScaleFor(const QFont &font)
{
    return std::max(1.0, font.pointSizeF() / kDesignFontSize);
}

void ApplyDisplayFont(QWidget &window)
{
    for (QWidget *control : window.findChildren<QWidget *>()) {
        QFont font = control->font();
        CopyFont(font, Globals::DisplayFont);
        control->setFont(font);
    }
    place::SetDesignScale(&window, DesignScaleFor(Globals::DisplayFont));
}

} // namespace modMain
