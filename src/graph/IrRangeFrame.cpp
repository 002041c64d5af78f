/*
 * Builds the IR range group box with its two options and six channel marks, and returns pointers
 * to them for the caller to read and colour.
 */
#include "graph/IrRangeFrame.h"

#include "platform/PageControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using pagecontrols::make;

IrRangeFrame MakeIrRangeFrame(QWidget *parent, int left, int top)
{
    IrRangeFrame made;
    made.frame = make<QGroupBox>(parent, QStringLiteral("fraIr"), left, top, 2775, 585);
    made.frame->setTitle(QStringLiteral("IR Range Select"));
    made.options[0] = make<QRadioButton>(made.frame, QStringLiteral("optIr"), 0, 120, 240, 855, 255);
    made.options[0]->setText(QStringLiteral("%LEL"));
    made.options[0]->setChecked(true);
    made.options[1] = make<QRadioButton>(made.frame, QStringLiteral("optIr"), 1, 1080, 240, 735, 225);
    made.options[1]->setText(QStringLiteral("vol%"));
    for (int k = 0; k < int(made.marks.size()); ++k) {
        // Marks start 120 twips apart but are 135 wide, so neighbours overlap by 15; the last runs
        // from 2520 to 2655, within the frame's 2775.
        made.marks[k] = make<QLabel>(made.frame, QStringLiteral("lblIrCh"), k, 1920 + 120 * k, 240, 135, 255);
        made.marks[k]->setFrameShape(QFrame::Box);
    }
    return made;
}
