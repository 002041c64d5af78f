#pragma once

#include "platform/FlexGrid.h"

#include <QStringList>

// The texts of one row or one column of a grid, as the tests compare them.
inline QStringList rowTexts(const FlexGrid &grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid.Cols(); ++col)
        texts << grid.TextMatrix(row, col);
    return texts;
}

inline QStringList columnTexts(const FlexGrid &grid, int col, int firstRow = 1)
{
    QStringList texts;
    for (int row = firstRow; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}
