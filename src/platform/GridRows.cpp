/*
 * Converts between variant values and the texts of a grid row: SetGridRow writes each value as
 * GridCellText renders it, and GridRowTexts reads the texts back as they stand.
 */
#include "platform/GridRows.h"

#include "platform/FlexGrid.h"
#include "platform/NumberFormat.h"
#include "platform/WallClock.h"
#include "platform/locale.h"

#include <QDateTime>

QString GridCellText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Float: return numberformat::userText(value.toFloat(), -1);
    case QMetaType::Double: return numberformat::userText(value.toDouble(), -1);
    case QMetaType::QDateTime: return userlocale::generalDateText(value.toDateTime());
    case QMetaType::QDate: return userlocale::generalDateText(wallclock::at(value.toDate()));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

void SetGridRow(FlexGrid &grid, int row, int startCol, bool repeatLast, const QVariantList &values)
{
    const int columns = grid.Cols();
    if (startCol < 0)
        return;
    // Stays empty when there are no values, so repeatLast then blanks the columns from startCol
    // on.
    QString lastText;
    int col = startCol;
    for (const QVariant &value : values) {
        if (col >= columns)
            break;
        lastText = GridCellText(value);
        grid.setTextMatrix(row, col, lastText);
        ++col;
    }
    if (!repeatLast)
        return;
    // Continues where the values ended: with 5 columns, startCol 1 and two values, columns 3 and 4
    // repeat the text of column 2. After a cut-off list nothing is left to fill.
    for (; col < columns; ++col)
        grid.setTextMatrix(row, col, lastText);
}

QVariantList GridRowTexts(const FlexGrid &grid, int row, int cells)
{
    QVariantList values;
    values.reserve(cells);
    for (int col = 0; col < cells; ++col)
        values << grid.TextMatrix(row, col);
    return values;
}
