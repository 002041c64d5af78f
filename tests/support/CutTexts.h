#pragma once

// Finds the texts of a window that do not fit their place as a person sees it: labels, buttons,
// check boxes, frame titles, the cells of grids, lists and trees and the column headings of lists
// whose text is wider (or, with several lines, taller) than the room they are drawn in, controls
// cut by their container's edge, texts that another control lies over, and labels that paint
// their text shortened. Each finding is
// one line: the control's name, the text and the room it needs against the room it has, in pixels.

#include <QStringList>

class QWidget;

namespace cuttexts {

// Every cut text among the visible controls inside `window`.
QStringList find(const QWidget &window);

// The texts `widget` and its children paint, as they are painted: an elided text with its ellipsis.
QStringList paintedTexts(const QWidget &widget);

} // namespace cuttexts
