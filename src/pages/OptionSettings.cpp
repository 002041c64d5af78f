/*
 * Carries an instrument's settings to the option page and back. Fill writes them into the boxes,
 * lists, ticks and the alarm grid, or blanks these when no settings may be shown; the controls'
 * signals then store each change in the instrument object at once. A grid entry passes through
 * BeforeEdit, ValidateEdit and AfterEdit, which bar the cell, store or refuse the entry and
 * recolour the grid. The instrument is asked for through a function at each use, and a cell's back
 * colour doubles as the record that it is read-only.
 */
#include "pages/OptionSettings.h"

#include "core/StatusCode.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "instrument/GasChannels.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/clsInstrument.h"
#include "pages/OptionPage.h"
#include "pages/SettingChecks.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kBackspace = 8;
constexpr int kDelete = 0x7F;
constexpr int kFirstPrintable = 0x20;
constexpr std::array<int, 3> kMaxLengths{20, 16, 16}; // serial number, station, user
// Two heading rows and four gas rows; more gas channels than four would need more rows here.
constexpr int kRows = 6;
constexpr int kCols = 7;
constexpr int kFirstGasRow = 2;
constexpr int kAutoCalCol = 6;
constexpr int kListEntries = 128;
constexpr int kOtherInterval = 5; // "300", shown while no settings are read
const QColor kRed(255, 0, 0);
const QString kMixedGas = QStringLiteral("H2_CO-H2");

QString dashes()
{
    return QStringLiteral("-----");
}

void setTicked(QCheckBox *box, qint16 value)
{
    // Only 1 ticks the box; 0 and other codes such as -1 leave it clear. The blocked signals keep
    // a fill from looking like a change to whoever listens to the box.
    const QSignalBlocker quiet(box);
    box->setChecked(value == 1);
}

qint16 tickedValue(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

void setShown(std::initializer_list<QWidget *> controls, bool shown)
{
    for (QWidget *control : controls)
        control->setVisible(shown);
}

// Lists the names and selects the last one equal to `name` (both trimmed). A name no entry equals
// is shown in place of a selection. Without entries the list is left empty.
void showNames(QComboBox *list, const QString &name, const std::function<QString(int)> &entry)
{
    const QSignalBlocker quiet(list);
    list->clear();
    int found = -1;
    // An empty function ends the loop before it starts, which is how the list is emptied when no
    // settings are read.
    for (int k = 0; entry && k < kListEntries; ++k) {
        const QString text = entry(k);
        list->addItem(text);
        // There is no break, so a later match replaces an earlier one: if entries 10 to 127 are
        // blank, an empty name selects 127.
        if (text.trimmed() == name.trimmed())
            found = k;
    }
    list->setPlaceholderText(found < 0 ? name : QString());
    // Set even when nothing was found, because adding the first entry to an empty list can select
    // it by itself. The placeholder text shows only at index -1.
    list->setCurrentIndex(found);
}

// Selects the entry of the text; a text no entry holds is shown in place of a selection.
void showChoice(QComboBox *list, int index, const QString &text)
{
    const QSignalBlocker quiet(list);
    // The index is only a proposal and counts if its entry holds the text: 60 with index 3 selects
    // "60", while 45 stands in no entry and is shown unselected. An index outside the list reads
    // as an empty text.
    const bool listed = list->itemText(index) == text;
    list->setPlaceholderText(listed ? QString() : text);
    list->setCurrentIndex(listed ? index : -1);
}

// The limits of a grid column's setting, the same for every gas.
std::pair<float, float> entryLimits(const clsInstrument &instrument, int gas, int col)
{
    // Warning, alarm and high alarm share the alarm limits through the default case; only STEL,
    // TWA and auto-calibration have limits of their own.
    switch (col) {
    case settingchecks::Stel: return {instrument.StelLoLimit(gas), instrument.StelHiLimit(gas)};
    case settingchecks::Twa: return {instrument.TWALoLimit(gas), instrument.TWAHiLimit(gas)};
    case kAutoCalCol: return {instrument.CalLoLimit(gas), instrument.CalHiLimit(gas)};
    default: return {instrument.AlarmLoLimit(gas), instrument.AlarmHiLimit(gas)};
    }
}

// Gives no value both for a text that is no number and for one too large for a float, so callers
// need only one test and no exception handling.
std::optional<float> numberOf(const QString &text)
{
    if (!modMain::IsNumberText(text))
        return std::nullopt;
    try {
        return modMain::ToSingle(text);
    } catch (const Failure &) {
        return std::nullopt; // beyond single precision
    }
}

} // namespace

// Keeps the function rather than an instrument, so each handler works on the instrument that is
// current when it runs. The page is held by reference and must outlive this object.
OptionSettings::OptionSettings(OptionPage &page, std::function<clsInstrument &()> instrument, QObject *parent)
    : QObject(parent), m_page(page), m_instrument(std::move(instrument))
{
    m_page.vfgOption->setEditable(FlexGrid::flexEDKbdMouse);
    connectControls();
}

void OptionSettings::connectControls()
{
    for (int k = 0; k < int(m_page.txtOption.size()); ++k) {
        QLineEdit *box = m_page.txtOption[std::size_t(k)];
        box->setMaxLength(maxLength(k));
        // The filter sees a key before the box does and can refuse or change it; text that arrives
        // without a key, such as a paste, is caught by textEdited instead.
        box->installEventFilter(this);
        // textEdited is not sent for setText or clear, so neither a fill nor the correction in
        // txtOption_Change comes back here.
        connect(box, &QLineEdit::textEdited, this, [this, k] { txtOption_Change(k); });
    }
    // Only the user's own choices and clicks run the handlers.
    connect(m_page.cmbStation, &QComboBox::activated, this, &OptionSettings::cmbStation_Click);
    connect(m_page.cmbUser, &QComboBox::activated, this, &OptionSettings::cmbUser_Click);
    connect(m_page.cmbInterval, &QComboBox::activated, this, &OptionSettings::cmbInterval_Click);
    connect(m_page.chkOverWrite, &QCheckBox::clicked, this, &OptionSettings::chkOverWrite_Click);
    connect(m_page.chkO4, &QCheckBox::clicked, this, &OptionSettings::chkO4_Click);
    connect(m_page.chkXA, &QCheckBox::clicked, this, &OptionSettings::chkXA_Click);
    for (int k = 0; k < int(m_page.Check1.size()); ++k)
        connect(m_page.Check1[std::size_t(k)], &QCheckBox::clicked, this, [this, k] { Check1_Click(k); });
    FlexGrid *grid = m_page.vfgOption;
    connect(grid, &FlexGrid::BeforeEdit, this, &OptionSettings::vfgOption_BeforeEdit);
    connect(grid, &FlexGrid::ValidateEdit, this, &OptionSettings::vfgOption_ValidateEdit);
    connect(grid, &FlexGrid::AfterEdit, this, &OptionSettings::vfgOption_AfterEdit);
}

// ---------------------------------------------------------------- filling

void OptionSettings::Fill(bool dataLayout)
{
    // With updates off, the page is painted once with both parts filled, not control by control.
    m_page.setUpdatesEnabled(false);
    fillStatusFrame(dataLayout);
    fillGrid(dataLayout);
    m_page.setUpdatesEnabled(true);
}

void OptionSettings::fillStatusFrame(bool dataLayout)
{
    const clsInstrument &instrument = m_instrument();
    OptionPage &page = m_page;
    // Both buttons are hidden at each fill, so code that shows them has to run after it.
    page.cmdOptionDisp[OptionPage::MemoryDumpButton]->setVisible(false);
    page.cmdOption[OptionPage::CalibrationCommand]->setVisible(false);
    // The list is compared with its own entry, so this selects "300" whatever was shown before.
    showChoice(page.cmbIntermittence, kOtherInterval, page.cmbIntermittence->itemText(kOtherInterval));
    if (!dataLayout) {
        // Settings that may be another instrument's are not shown: empty boxes and lists, no ticks.
        for (QLineEdit *box : page.txtOption)
            box->clear();
        for (QComboBox *list : {page.cmbStation, page.cmbUser})
            showNames(list, QString(), {});
        for (QCheckBox *box : {page.chkOverWrite, page.chkO4, page.Check1[OptionPage::BumpTestStartBox],
                               page.Check1[OptionPage::CalibrationStartBox], page.chkXA})
            setTicked(box, 0);
        setShown({page.lblOption[OptionPage::BleProgramNo], page.lblOption[OptionPage::BleProgramNoCaption], page.chkO4,
                  page.lblO4},
                 false);
        setShown({page.chkXA, page.lblXA}, true);
        showChoice(page.cmbInterval, kOtherInterval, page.cmbInterval->itemText(kOtherInterval));
        return;
    }
    setTicked(page.chkOverWrite, instrument.LogOverWrite());
    showNames(page.cmbStation, instrument.StationID(), [&instrument](int k) { return instrument.StationList(k); });
    showNames(page.cmbUser, instrument.UserID(), [&instrument](int k) { return instrument.UserList(k); });

    // BLE() decides whether the program number and the shutoff setting are shown; their values are
    // read only when it is not 0.
    const bool bluetooth = instrument.BLE() != 0;
    if (bluetooth) {
        page.lblOption[OptionPage::BleProgramNo]->setText(instrument.VN());
        setTicked(page.chkO4, instrument.BLEsuspendON());
    }
    // Done in both cases, so that changing from an instrument with BLE to one without it hides the
    // controls again.
    setShown({page.lblOption[OptionPage::BleProgramNo], page.lblOption[OptionPage::BleProgramNoCaption], page.chkO4,
              page.lblO4},
             bluetooth);
    setTicked(page.chkXA, instrument.BuzzerSilence());
    setShown({page.chkXA, page.lblXA}, true);
    // A CalInitialGo of -1 hides the automatic-start settings, the bump test's included;
    // BumpInitialGo is not asked.
    const bool automaticStart = instrument.CalInitialGo() != -1;
    if (automaticStart) {
        setTicked(page.Check1[OptionPage::BumpTestStartBox], instrument.BumpInitialGo());
        setTicked(page.Check1[OptionPage::CalibrationStartBox], instrument.CalInitialGo());
    }
    setShown({page.lblOption[OptionPage::BumpTestStartCaption], page.lblOption[OptionPage::CalibrationStartCaption],
              page.Check1[OptionPage::BumpTestStartBox], page.Check1[OptionPage::CalibrationStartBox]},
             automaticStart);

    page.txtOption[OptionPage::SerialNoBox]->setText(instrument.SerialNo());
    page.txtOption[OptionPage::StationIdBox]->setText(instrument.StationID());
    page.txtOption[OptionPage::UserIdBox]->setText(instrument.UserID());
    const qint16 seconds = instrument.Intervals();
    // Seconds that match no entry are still shown as a number, without changing the instrument's
    // setting.
    showChoice(page.cmbInterval, modGasCommon::IntervalIndex(seconds), QString::number(seconds));
}

void OptionSettings::fillGrid(bool dataLayout)
{
    const clsInstrument &instrument = m_instrument();
    FlexGrid &grid = *m_page.vfgOption;
    grid.ClearAll();
    grid.setCols(kCols);
    grid.setRows(kRows);
    grid.setMergeCells(FlexGrid::flexMergeRestrictRows);
    // Row 0 may merge equal neighbours, which draws the title written into columns 1 to 5 below as
    // one heading.
    grid.setMergeRow(0, true);

    QString twa = modMain::LoadText(textid::TwaHeading);
    if (dataLayout) {
        SetGridRow(grid, 0, 1, true, {modMain::LoadText(textid::SensorHeading)});
        // The TWA heading takes in the A1hMark text when AM() is not 0, and an empty text
        // otherwise.
        twa = modMain::LoadText(textid::TwaLevel,
                                {instrument.AM() != 0 ? modMain::LoadText(textid::A1hMark) : QString()});
    } else {
        const QString title = modMain::LoadText(textid::WarningAndAlarmPoint);
        SetGridRow(grid, 0, 1, false, {title, title, title, title, title});
        grid.setCellAlignment(0, 1, 0, 1, FlexGrid::flexAlignCenterCenter);
    }
    SetGridRow(grid, 1, 0, false,
               {modMain::LoadText(textid::GasHeading), modMain::LoadText(textid::WarningHeading),
                modMain::LoadText(textid::AlarmHeading), modMain::LoadText(textid::AlarmHigh),
                modMain::LoadText(textid::StelHeading), twa, modMain::LoadText(textid::AutoCalHeading)});

    // Gas captions come from the defaults while no settings are read, so the rows are still
    // labelled and hold dashes for values.
    const clsInstrument &defaults = Globals::InstrumentDefaults();
    for (int gas = 0; gas < instrument::kGasChannels; ++gas) {
        const int row = kFirstGasRow + gas;
        if (!dataLayout) {
            SetGridRow(grid, row, 0, true,
                       {modGasCommon::MakeGasCaption(defaults.gasName(gas), defaults.GasUnit(gas),
                                                     defaults.GasFullScale(gas), defaults.GasPoint(gas)),
                        dashes()});
            continue;
        }
        // The values must stand in the order of the headings in row 1, from warning to
        // auto-calibration, since edits find their setting by column number.
        QVariantList cells{modGasCommon::GasCaption(&instrument, qint16(gas))};
        for (const float value : {instrument.Warning(gas), instrument.Alarm(gas), instrument.AlarmH(gas),
                                  instrument.Stel(gas), instrument.Twa(gas), instrument.AutoCalib(gas)})
            cells << modGasCommon::StatusText(value, instrument.GasPoint(gas));
        SetGridRow(grid, row, 0, false, cells);
    }

    // Oxygen and the first gas have no STEL or TWA; the mixed gas's levels are the instrument's own.
    for (const int row : {2, 3})
        for (const int col : {settingchecks::Stel, settingchecks::Twa})
            setReadOnly(row, col);
    // Gas 2 stands in row 4. The test needs read settings, because without them the gas name may
    // be another instrument's.
    if (dataLayout && instrument.gasName(2) == kMixedGas)
        for (int col = settingchecks::Warning; col <= settingchecks::Twa; ++col)
            setReadOnly(4, col);
    // Runs after the cells above were made read-only, since a passed check clears a cell's colour
    // only if it is not the read-only one. CheckOptionGrid then adds its red to the result.
    ColorOptionGrid();
    CheckOptionGrid();
    // Comes after the checks, so the auto-calibration column ends the fill in the fixed colour,
    // whatever ColorOptionGrid gave it.
    for (int row = 0; row < kRows; ++row)
        setReadOnly(row, kAutoCalCol);
    grid.setCellAlignment(0, 1, kRows - 1, kCols - 1, FlexGrid::flexAlignCenterCenter);
}

// ---------------------------------------------------------------- colours

bool OptionSettings::isReadOnly(int row, int col) const
{
    const FlexGrid &grid = *m_page.vfgOption;
    // No other flag exists: whatever paints a gas cell in another colour also makes it editable.
    return grid.CellBackColor(row, col) == grid.BackColorFixed();
}

void OptionSettings::setReadOnly(int row, int col)
{
    FlexGrid &grid = *m_page.vfgOption;
    grid.setCellBackColor(row, col, grid.BackColorFixed());
}

void OptionSettings::ColorOptionGrid()
{
    const clsInstrument &instrument = m_instrument();
    FlexGrid &grid = *m_page.vfgOption;
    // A failed check paints the cell red. A passed one takes an earlier red off by setting an
    // invalid colour, the grid's default, but leaves a read-only cell as it is.
    const auto mark = [this, &grid](int row, int col, bool passed) {
        if (!passed)
            grid.setCellBackColor(row, col, kRed);
        else if (!isReadOnly(row, col))
            grid.setCellBackColor(row, col, QColor());
    };
    for (int gas = 0; gas < instrument::kGasChannels; ++gas) {
        const int row = kFirstGasRow + gas;
        // Judges the values stored in the instrument, not the cells' texts. The order concerns the
        // three levels together, so one level out of place turns all three cells red.
        const bool ordered = settingchecks::CheckAlarmOrder(instrument, gas);
        for (int col = settingchecks::Warning; col <= settingchecks::AlarmHigh; ++col)
            mark(row, col, ordered);
        mark(row, kAutoCalCol, settingchecks::CheckAutoCalRange(instrument, gas, instrument.AutoCalib(gas)));
    }
}

void OptionSettings::CheckOptionGrid()
{
    const clsInstrument &instrument = m_instrument();
    FlexGrid &grid = *m_page.vfgOption;
    for (int gas = 0; gas < instrument::kGasChannels; ++gas) {
        const int row = kFirstGasRow + gas;
        // Only the last two gases have STEL and TWA points to check.
        const int lastCol = gas >= 2 ? settingchecks::Twa : settingchecks::AlarmHigh;
        for (int col = settingchecks::Warning; col <= lastCol; ++col) {
            // Reads the text on view, so a cell without a number is passed over. This check only
            // adds red; taking it off the warning and alarm cells is left to ColorOptionGrid,
            // which therefore runs first.
            const std::optional<float> value = numberOf(grid.TextMatrix(row, col));
            if (value && !settingchecks::CheckSettingRange(instrument, gas, *value, col))
                grid.setCellBackColor(row, col, kRed);
        }
    }
}

// ---------------------------------------------------------------- grid edits

void OptionSettings::vfgOption_BeforeEdit(int row, int col, bool &cancel)
{
    FlexGrid &grid = *m_page.vfgOption;
    grid.setComboList(QString());
    // Refuses the two heading rows and the read-only cells before an editor opens.
    cancel = row < kFirstGasRow || isReadOnly(row, col);
}

void OptionSettings::vfgOption_ValidateEdit(int row, int col, bool &)
{
    FlexGrid &grid = *m_page.vfgOption;
    // The cancel argument stays unused: the editor closes either way, with the stored value's text
    // or with the cell's old one, and m_entryRefused carries the refusal to EnterOpenEdit.
    const QString entry = grid.EditText();
    const int gas = row - kFirstGasRow;
    if (const std::optional<QString> shown = storeEntry(gas, col, entry)) {
        grid.setEditText(*shown);
        return;
    }
    // A refused entry closes the editor on the cell's previous text, once the user knows why.
    m_entryRefused = true;
    tellRefusedEntry(gas, col, entry);
    grid.setEditText(grid.TextMatrix(row, col));
}

// Returns the text the cell is to show, or nothing if the entry is refused, in which case the
// instrument is left unchanged.
std::optional<QString> OptionSettings::storeEntry(int gas, int col, const QString &entry)
{
    clsInstrument &instrument = m_instrument();
    if (entry.trimmed().isEmpty()) {
        // Only the auto-calibration value may be left without a value.
        if (col != kAutoCalCol)
            return std::nullopt;
        // A missing auto-calibration value is stored as kNoDataCode and shown as dashes.
        instrument.setAutoCalib(gas, float(kNoDataCode));
        return dashes();
    }
    const std::optional<float> value = numberOf(entry);
    if (!value)
        return std::nullopt;
    if (col < settingchecks::Warning || col > kAutoCalCol)
        return entry;
    // The limits apply to the number as typed, before rounding: with an upper limit of 30, an
    // entry of 30.2 is refused even if it would round to 30. The negated test below also refuses a
    // NaN, for which both comparisons are false.
    const auto [lower, upper] = entryLimits(instrument, gas, col);
    const qint16 decimals = instrument.GasPoint(gas);
    const float rounded = modGasCommon::RoundToStep(*value, instrument.GasDesit(gas));
    // The instrument's level field has eight characters: what does not fit is refused.
    if (!(lower <= *value && *value <= upper) || !modGasCommon::InstValueText(rounded, decimals))
        return std::nullopt;
    // Shows the level read back from the instrument, so an entry appears in its rounded form with
    // the gas's number of decimals.
    return modGasCommon::StatusText(storeLevel(gas, col, rounded), decimals);
}

void OptionSettings::tellRefusedEntry(int gas, int col, const QString &entry)
{
    const clsInstrument &instrument = m_instrument();
    const auto [lower, upper] = entryLimits(instrument, gas, col);
    const qint16 decimals = instrument.GasPoint(gas);
    // The setting as "CO Alarm": the gas's name and the column's heading.
    const QString setting =
        instrument.gasName(gas).trimmed() + QLatin1Char(' ') + m_page.vfgOption->TextMatrix(1, col).trimmed();
    const QString from = modGasCommon::StatusText(lower, decimals);
    const QString to = modGasCommon::StatusText(upper, decimals);
    // A blank entry is told that a value is needed; other refusals, a text that is no number among
    // them, quote the entry beside the range.
    const QString text = entry.trimmed().isEmpty()
                             ? modMain::LoadText(textid::EntryNeeded, {setting, from, to})
                             : modMain::LoadText(textid::EntryOutsideRange, {setting, entry.trimmed(), from, to});
    dialogs::messageBox(
        text, dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
        modMain::LoadText(col == kAutoCalCol ? textid::AutoCalTitle : textid::WarningAndAlarmRangeTitle), &m_page);
}

bool OptionSettings::EnterOpenEdit()
{
    // A refused entry closes the editor too, so finishEdit alone cannot tell it from an accepted
    // one. The flag is cleared first, as one left from an earlier edit would spoil the answer;
    // vfgOption_ValidateEdit sets it during the call.
    m_entryRefused = false;
    const bool entered = m_page.vfgOption->finishEdit();
    return entered && !m_entryRefused;
}

// Sets the level and returns what the instrument then holds, which is what the cell shows. The
// default case is auto-calibration, as storeEntry has already turned away columns outside the
// settings.
float OptionSettings::storeLevel(int gas, int col, float value)
{
    clsInstrument &instrument = m_instrument();
    switch (col) {
    case settingchecks::Warning: instrument.setWarning(gas, value); return instrument.Warning(gas);
    case settingchecks::Alarm: instrument.setAlarm(gas, value); return instrument.Alarm(gas);
    case settingchecks::AlarmHigh: instrument.setAlarmH(gas, value); return instrument.AlarmH(gas);
    case settingchecks::Stel: instrument.setStel(gas, value); return instrument.Stel(gas);
    case settingchecks::Twa: instrument.setTwa(gas, value); return instrument.Twa(gas);
    default: instrument.setAutoCalib(gas, value); return instrument.AutoCalib(gas);
    }
}

void OptionSettings::vfgOption_AfterEdit(int, int)
{
    // The whole grid is recoloured, since one changed level can put its neighbours in or out of
    // order. The second call must follow the first, which would clear its red.
    ColorOptionGrid();
    CheckOptionGrid();
}

// ---------------------------------------------------------------- the status frame's controls

int OptionSettings::maxLength(int index)
{
    // The index must be 0 to 2, as nothing checks it here.
    return kMaxLengths[std::size_t(index)];
}

// Refused characters do not count towards `max`: the text is cut after that many accepted ones.
// With letters accepted and a `max` of 2, "abc" becomes "AB".
QString OptionSettings::boxText(const QString &text, int max)
{
    QString taken;
    for (const QChar character : text) {
        if (taken.size() == max)
            break;
        // Backspace can pass IsIdentifierKey, because as a key it must reach the box, but it is no
        // character to keep in a text.
        if (character.unicode() != kBackspace && modMain::IsIdentifierKey(qint16(character.unicode())))
            taken += character.toUpper();
    }
    return taken;
}

bool OptionSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto box = std::find(m_page.txtOption.begin(), m_page.txtOption.end(), watched);
    // The cast holds because only key presses get this far. Keys that give no single character,
    // such as the arrows, go to the box untouched.
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    if (box == m_page.txtOption.end() || typed.size() != 1)
        return QObject::eventFilter(watched, event);
    const int code = typed.at(0).unicode();
    // Control keys other than Backspace (Enter, Tab, Delete, shortcuts) are not typed characters.
    if (code != kBackspace && (code < kFirstPrintable || code == kDelete))
        return QObject::eventFilter(watched, event);
    int key = code;
    txtOption_KeyPress(int(box - m_page.txtOption.begin()), key);
    // An unchanged key is left to the box. A changed one is swallowed and its replacement inserted
    // here: "a" (97) comes back as 65 and goes in as "A". A key set to 0 is swallowed with nothing
    // inserted.
    if (key == code)
        return false;
    if (key != 0)
        (*box)->insert(QString(QChar(key)));
    return true;
}

void OptionSettings::txtOption_KeyPress(int index, int &keyAscii)
{
    const QLineEdit *box = m_page.txtOption[std::size_t(index)];
    // Counts what stays once the key replaces the selection: a full serial number of 20 characters
    // with 3 selected keeps 17, so the key is taken.
    const qsizetype kept = box->text().size() - box->selectedText().size();
    // Codes above 0x7F are refused before the narrowing to qint16, which would turn those from
    // 0x8000 up negative. Backspace is exempt from the length test below, or a full box could not
    // be shortened.
    const bool identifier = keyAscii <= 0x7F && modMain::IsIdentifierKey(qint16(keyAscii));
    if (!identifier || (keyAscii != kBackspace && kept >= maxLength(index))) {
        keyAscii = 0;
        QApplication::beep();
        return;
    }
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 'a' - 'A';
}

void OptionSettings::txtOption_Change(int index)
{
    QLineEdit *box = m_page.txtOption[std::size_t(index)];
    const QString text = box->text();
    const QString taken = boxText(text, maxLength(index));
    if (taken != text) {
        // Pasted or dropped text keeps what a key could have typed.
        QApplication::beep();
        // Worked out before setText, which moves the cursor to the end. Cleaning the part left of
        // the cursor gives its new place: at 5 with two dropped characters before it, it goes to
        // 3.
        const int cursor = int(boxText(text.left(box->cursorPosition()), maxLength(index)).size());
        box->setText(taken);
        box->setCursorPosition(cursor);
    }
    // Runs after the correction, so the instrument gets the cleaned text, and does so at each edit
    // without waiting for a command.
    storeBoxText(index);
}

void OptionSettings::storeBoxText(int index)
{
    clsInstrument &instrument = m_instrument();
    const QString text = m_page.txtOption[std::size_t(index)]->text();
    switch (index) {
    case OptionPage::SerialNoBox: instrument.setSerialNo(text); break;
    case OptionPage::StationIdBox: instrument.setStationID(text); break;
    case OptionPage::UserIdBox: instrument.setUserID(text); break;
    default: break;
    }
}

void OptionSettings::cmbStation_Click()
{
    const int entry = m_page.cmbStation->currentIndex();
    // Takes the name from the instrument, not from the list's text; showNames added the entries in
    // index order, so the numbers agree. Index -1, a name shown without a selection, changes
    // nothing.
    if (entry >= 0)
        m_instrument().setStationID(m_instrument().StationList(entry));
}

void OptionSettings::cmbUser_Click()
{
    const int entry = m_page.cmbUser->currentIndex();
    if (entry >= 0)
        m_instrument().setUserID(m_instrument().UserList(entry));
}

void OptionSettings::cmbInterval_Click()
{
    bool ok = false;
    const int seconds = m_page.cmbInterval->currentText().toInt(&ok);
    // The entries run up to 600, so the narrowing loses nothing; a text that is no number leaves
    // the interval as it was.
    if (ok)
        m_instrument().setIntervals(qint16(seconds));
}

void OptionSettings::chkOverWrite_Click()
{
    // The box has already changed when it reports the click, so this stores the new state, as 1 or
    // 0, the form setTicked reads back.
    m_instrument().setLogOverWrite(tickedValue(m_page.chkOverWrite));
}

void OptionSettings::chkO4_Click()
{
    m_instrument().setBLEsuspendON(tickedValue(m_page.chkO4));
}

void OptionSettings::Check1_Click(int index)
{
    const qint16 value = tickedValue(m_page.Check1[std::size_t(index)]);
    // Index 0 is the bump test's box; the other index stores the calibration's start.
    if (index == OptionPage::BumpTestStartBox)
        m_instrument().setBumpInitialGo(value);
    else
        m_instrument().setCalInitialGo(value);
}

void OptionSettings::chkXA_Click()
{
    m_instrument().setBuzzerSilence(tickedValue(m_page.chkXA));
}
