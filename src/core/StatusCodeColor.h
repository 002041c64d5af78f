#pragma once

#include <QtGlobal>

// The background colour of a grid cell that shows a status or event code, as a Windows colour
// value (0: the cell has no colour of its own). baseColor is the colour the cell has now: zero and
// no data are greyed only in a cell that is coloured already, and the OK results keep it.
quint32 StatusCodeColor(qint32 code, quint32 baseColor);
