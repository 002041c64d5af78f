#pragma once

#include "platform/ControlPlace.h"

#include <QObject>
#include <QString>
#include <QWidget>

class FlexGrid;
class QLabel;
class QMenu;

// Building the controls of the main window's pages: each control gets the program's name as its
// objectName (an index becoming a suffix: cmdDown(3) is "cmdDown_3") and its design place.
namespace pagecontrols {

QString controlName(const QString &name, int index = -1);

// A control of type W named `name` (or name_index), in `parent` at its design place in twips.
template <typename W>
W *make(QWidget *parent, const QString &name, int index, int left, int top, int width, int height)
{
    auto *control = new W(parent);
    control->setObjectName(controlName(name, index));
    place::Move(control, left, top, width, height);
    return control;
}

template <typename W>
W *make(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    return make<W>(parent, name, -1, left, top, width, height);
}

// A grid of a window: its columns reach at least to its right edge, the filler column taking the
// room the others leave.
FlexGrid *makeGrid(QWidget *parent, const QString &name, int left, int top, int width, int height);

// A pop-up menu named `name`, whose entries show whole in every font it is given.
QMenu *makeMenu(QWidget *parent, const QString &name);

// A label that shows a value: white, single border, the text centred when `centred`.
QLabel *makeValueBox(QWidget *parent, const QString &name, int index, int left, int top, int width, int height,
                     bool centred = false);

// A label that sizes itself to its caption whenever setCaption changes it.
void setAutoSize(QLabel *label);
// Sizes every such label inside `window` to its caption again, as after a change of their font.
void fitAutoSizedLabels(QWidget &window);

// The caption of a control: a button's or label's text, a frame's title, else the window title.
QString caption(const QWidget *control);
void setCaption(QWidget *control, const QString &text);

// The program keeps a free text with some controls (their Tag).
QString tag(const QObject *control);
void setTag(QObject *control, const QString &text);

} // namespace pagecontrols
