#pragma once

#include "instrument/InstrumentProperties.h"

#include <QString>
#include <QStringList>

#include <array>

// The rows of the detail-settings dialog's settings grid: which setting of the instrument each
// row shows, and how its text maps to the setting's value.
namespace detailsettings {

struct SettingRow
{
    int row;
    int captionId; // text id of the caption
    instrument::PropertyId property;
    const char *literalChoices;   // "Off|On"; nullptr where the choices are texts or it is a number
    std::array<int, 3> choiceIds; // text ids of the choices, 0 where none
    bool numericChoices;          // choices compared by their whole-number value
    int minimum;                  // number rows: the values accepted
    int maximum;
};

// The row, or nullptr for a row that shows no setting (0, 13).
const SettingRow *settingRow(int row);

// Number rows are edited as text; the others by picking a choice, whose code is its position.
bool isNumberRow(const SettingRow &setting);
QStringList choices(const SettingRow &setting);
// The choices joined by "|".
QString choiceList(const SettingRow &setting);
// The position of the text among the choices (trimmed, case ignored; numeric choices by value),
// -1 when it is none of them.
int choicePosition(const SettingRow &setting, const QString &text);

} // namespace detailsettings
