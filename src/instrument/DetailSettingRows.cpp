/*
 * Describes the rows of a settings table as constants and answers questions about them. A row
 * offers fixed choices, choices loaded by text id, or a number between two limits, and the fields
 * that are filled tell which. settingRow finds a row by its number; choices() builds its list, on
 * which choiceList and choicePosition both rest.
 */
#include "instrument/DetailSettingRows.h"

#include "core/TextIds.h"
#include "core/TextResources.h"

#include <algorithm>

namespace detailsettings {

namespace {

using instrument::PropertyId;

constexpr const char *kOffOn = "Off|On";
// An id of 0 stands for no text.
constexpr std::array<int, 3> kNoTexts{};

constexpr SettingRow choiceRow(int row, int caption, PropertyId property, const char *literal, bool numeric = false)
{
    return {row, caption, property, literal, kNoTexts, numeric, 0, 0};
}
constexpr SettingRow textChoiceRow(int row, int caption, PropertyId property, std::array<int, 3> texts)
{
    return {row, caption, property, nullptr, texts, false, 0, 0};
}
constexpr SettingRow numberRow(int row, int caption, PropertyId property, int minimum, int maximum)
{
    return {row, caption, property, nullptr, kNoTexts, false, minimum, maximum};
}

// The row number is a field, not the position in the array: there is no row 13, and settingRow
// gives nullptr for it.
constexpr std::array kRows{
    textChoiceRow(1, textid::AlarmPattern, PropertyId::AlarmMode, {textid::AlarmReset, textid::AlarmLatch}),
    choiceRow(2, textid::LoggerOverwrite, PropertyId::LogOverWrite, kOffOn),
    numberRow(3, textid::CalibrationTimeLimit, PropertyId::CalLimit, 1, 365),
    choiceRow(4, textid::CalLimitDisplay, PropertyId::DispCalLimit, kOffOn),
    textChoiceRow(5, textid::CalLimitCheck, PropertyId::CalCheck,
                  {textid::ConfirmToUse, textid::CannotUse, textid::NoCalLimitCheck}),
    choiceRow(6, textid::AutoBacklight, PropertyId::autoBackLight, kOffOn),
    numberRow(7, textid::LcdBacklightTime, PropertyId::LcdBackLight, 0, 60),
    choiceRow(8, textid::AlarmFunction, PropertyId::AlarmOnOff, kOffOn),
    choiceRow(9, textid::BumpTestTime, PropertyId::BumpTime, "30|45|60|90", true),
    choiceRow(10, textid::BumpTestThreshold, PropertyId::BumpThreshold, "10|20|30|40|50", true),
    choiceRow(11, textid::CalibrationTimeAfterBumpFailed, PropertyId::BumpFailCalTime, "90|120", true),
    choiceRow(12, textid::CalibrationAfterBumpFailed, PropertyId::BumpFailAfter, kOffOn),
    choiceRow(14, textid::AutoZeroAdjustment, PropertyId::AutoZero, kOffOn),
    choiceRow(15, textid::ZeroAdjustmentOnDemand, PropertyId::DemandZero, kOffOn),
};

// Numeric choices are compared by value, so " 030 " matches "30", but "30 s" matches nothing
// because it is not a number. Others are compared without regard to case.
bool sameChoice(const SettingRow &setting, const QString &choice, const QString &text)
{
    if (!setting.numericChoices)
        return choice.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value == choice.toInt();
}

} // namespace

// The pointer leads into the constant table and stays valid; it is null for an unknown row.
const SettingRow *settingRow(int row)
{
    const auto found = std::find_if(kRows.begin(), kRows.end(), [row](const SettingRow &r) { return r.row == row; });
    return found == kRows.end() ? nullptr : &*found;
}

bool isNumberRow(const SettingRow &setting)
{
    // Only the first id is tested, so a row with text ids must fill them from the front.
    return !setting.literalChoices && setting.choiceIds[0] == 0;
}

QStringList choices(const SettingRow &setting)
{
    if (setting.literalChoices)
        return QString::fromLatin1(setting.literalChoices).split(QLatin1Char('|'));
    QStringList texts;
    for (const int id : setting.choiceIds) {
        // A row with two texts has 0 as its third id, which must not become an empty choice.
        if (id != 0)
            texts << modMain::LoadText(id);
    }
    return texts;
}

QString choiceList(const SettingRow &setting)
{
    return choices(setting).join(QLatin1Char('|'));
}

// Gives -1 when nothing matches, and also for a number row, whose list is empty.
int choicePosition(const SettingRow &setting, const QString &text)
{
    const QStringList all = choices(setting);
    for (int i = 0; i < all.size(); ++i) {
        if (sameChoice(setting, all.at(i), text))
            return i;
    }
    return -1;
}

} // namespace detailsettings
