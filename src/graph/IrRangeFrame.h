#pragma once

#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

// The IR range choice beside a trend graph: the frame "IR Range Select" (fraIr) with the options
// %LEL, selected, and vol% (optIr) and the boxed marks of channels 0 to 5 (lblIrCh), which the
// graph fill colours for the channels that have two units.
struct IrRangeFrame
{
    QGroupBox *frame = nullptr;
    std::array<QRadioButton *, 2> options{};
    std::array<QLabel *, 6> marks{};
};

// Builds the frame in `parent` at `left`, `top` (twips).
IrRangeFrame MakeIrRangeFrame(QWidget *parent, int left, int top);
