/*
 * Shows one instrument's detail settings and its station and user name lists for editing, and
 * hands back only what was changed. On the first showing after a close, the captions and font are
 * loaded, the instrument is copied into a private working copy, that copy's change flags are
 * lowered and the grids are filled from it. OK first refuses invalid lists, then stores differing
 * cells into the working copy, whose setters raise change flags, and finally copies the flagged
 * settings to the instrument. Cancel leaves the instrument untouched, because the edits live in
 * the grids and the working copy.
 */
#include "instrument/frmFsDialog.h"

#include "core/DisplayFont.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/clsToken.h"
#include "core/modMain.h"
#include "instrument/CaptionButton.h"
#include "instrument/DetailSettingRows.h"
#include "instrument/NameList.h"
#include "instrument/clsInstrument.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "platform/ScreenRule.h"
#include "platform/ScrollingClient.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <span>

using instrument::PropertyId;

namespace {

// The window's inside, in twips: its design size less a dialog frame.
constexpr int kClientWidth = 9915;
constexpr int kClientHeight = 7020;
// The lists' export and import buttons: as wide as their two-line captions need in either language,
// with room for the glyphs of a larger font, whose widths grow by whole pixels.
constexpr int kListButtonWidth = 1200;

// Columns of the settings grid.
constexpr int kCaptionCol = 0;
constexpr int kValueCol = 1;
// Holds each choice row's texts joined by bars. Its width is zero, but its text is still read when
// an edit begins.
constexpr int kChoicesCol = 2;
// Row 0 is the fixed heading, so settings can occupy rows 1 to 15.
constexpr int kSettingRows = 16;
constexpr int kCalLimitRow = 3;
// This row gets the background of the fixed cells, which vfgDatas_BeforeEdit takes as the mark of
// a locked cell.
constexpr int kGreyedRow = 6;

// The settings the window copies, in their order (the bump-test settings are not among them).
constexpr PropertyId kCopiedBeforeLists[] = {
    PropertyId::RomNumber,    PropertyId::UserID,        PropertyId::StationID,   PropertyId::SerialNo,
    PropertyId::SysDate,      PropertyId::SysDateOffset, PropertyId::DummySerial, PropertyId::AlarmMode,
    PropertyId::DispCalLimit, PropertyId::CalLimit,      PropertyId::CalCheck,    PropertyId::LogOverWrite,
    PropertyId::LcdBackLight, PropertyId::autoBackLight, PropertyId::AlarmOnOff,
};
// Copied only when flagged: the settings above that have a change flag.
constexpr PropertyId kFlaggedBeforeLists[] = {
    PropertyId::UserID,       PropertyId::StationID,    PropertyId::SerialNo,      PropertyId::DummySerial,
    PropertyId::AlarmMode,    PropertyId::DispCalLimit, PropertyId::CalLimit,      PropertyId::CalCheck,
    PropertyId::LogOverWrite, PropertyId::LcdBackLight, PropertyId::autoBackLight, PropertyId::AlarmOnOff,
};
// Used in both directions. With onlyFlagged set, copySetting checks each one's change flag, so
// unlike the settings before the lists they need no second table.
constexpr PropertyId kCopiedAfterLists[] = {
    PropertyId::SpecType,        PropertyId::AutoZero,      PropertyId::DemandZero,
    PropertyId::UseUserPassword, PropertyId::UserPassword2,
};
// Of each gas channel 0..4; the guarded properties ignore channel 4.
constexpr PropertyId kCopiedPerChannel[] = {
    PropertyId::gasName,      PropertyId::GasDesit,   PropertyId::GasPoint,  PropertyId::GasUnit,
    PropertyId::GasFullScale, PropertyId::GasEnabled, PropertyId::Warning,   PropertyId::Alarm,
    PropertyId::Stel,         PropertyId::Twa,        PropertyId::AutoCalib,
};
// Of each gas channel 0..3, when flagged.
constexpr PropertyId kFlaggedPerChannel[] = {
    PropertyId::GasEnabled, PropertyId::Warning, PropertyId::Alarm, PropertyId::Stel, PropertyId::Twa,
};
// Both are copied entry by entry, and on the way back each entry is judged by its own flag.
constexpr PropertyId kLists[] = {PropertyId::StationList, PropertyId::UserList};

// The settings grid's rows in the order the opening writes them; the greyed row comes last of
// the first group. And the order in which OK reads them back.
constexpr int kShownFirst[] = {1, 3, 2, 4, 5, 7, kGreyedRow};
constexpr int kShownThen[] = {8, 9, 10, 11, 12, 14, 15};
// Row 13 is in none of the three orders, so it is neither filled nor read back. Each row named
// here or above must have an entry in detailsettings::settingRow, because the loops dereference
// the result without testing it.
constexpr int kStoreOrder[] = {1, 3, 2, 7, 6, 8, 9, 10, 12, 11, 4, 5, 14, 15};

// Copies through the generic accessors, so the destination's own change flag goes up with the
// value. On the way back to the instrument this marks there exactly the settings the user changed.
// The index is the list entry or gas channel; single values and their flags ignore it.
void copySetting(clsInstrument &dest, const clsInstrument &src, PropertyId id, int index, bool onlyFlagged)
{
    if (!onlyFlagged || src.changeFlag(instrument::propertyInfo(id).flag, index) != instrument::kFalse)
        dest.setValue(id, src.value(id, index), index);
}

// The parent owns the control, so nothing here deletes it. Positions and sizes are design units
// (twips), as for the window's inside.
template <typename Control>
Control *makeControl(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *control = new Control(parent);
    control->setObjectName(name);
    place::Move(control, left, top, width, height);
    return control;
}

// The caption starts at 480 and is 315 high, so it ends at 795, where the grid below it begins;
// moving one means moving the other.
QLabel *makeListCaption(QWidget *parent, const QString &name, int left)
{
    auto *label = makeControl<QLabel>(parent, name, left, 480, 3135, 315);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Inside a QDialog push buttons are auto-default, and Enter would press one of them. Turning that
// off keeps an Enter typed in a grid from closing the window or starting an export.
QPushButton *makeButton(QPushButton *button)
{
    button->setAutoDefault(false);
    return button;
}

// Positions count from 0: in "A|B|C" position 1 gives "B", while -1 or 3 gives empty text. An
// empty cell is later taken as a value that cannot be shown, and the setting is left alone.
QString tokenAt(const QString &choices, int position)
{
    clsToken token;
    token.AddDelimiters(QStringLiteral("|"));
    token.setSource(choices);
    return position >= 0 && position < token.TokenCount() ? token.Tokens(qint16(position)) : QString();
}

} // namespace

frmFsDialog::frmFsDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmFsDialog"));
    // The scrolling client must exist first: takeDesignSize sets its minimum size and
    // createControls makes it the parent of every control. The connections come last because they
    // need the finished grids and buttons.
    m_client = place::MakeScrollingClient(this);
    takeDesignSize();
    createControls();
    connectSettingsGrid();
    connectList(m_station);
    connectList(m_user);
}

frmFsDialog::~frmFsDialog() = default;

// Created in the order the focus moves through them.
void frmFsDialog::createControls()
{
    LblStation = makeListCaption(m_client, QStringLiteral("LblStation"), 480);
    lblUser = makeListCaption(m_client, QStringLiteral("lblUser"), 5160);
    m_station.grid = makeControl<FlexGrid>(m_client, QStringLiteral("vfgStation"), 480, 795, 3135, 5235);
    m_station.exportButton = makeButton(
        makeControl<CaptionButton>(m_client, QStringLiteral("cmdStationExport"), 3720, 4800, kListButtonWidth, 555));
    m_station.importButton = makeButton(
        makeControl<CaptionButton>(m_client, QStringLiteral("cmdStationImport"), 3720, 5460, kListButtonWidth, 555));
    m_user.grid = makeControl<FlexGrid>(m_client, QStringLiteral("vfgUser"), 5160, 795, 3135, 5235);
    m_user.exportButton = makeButton(
        makeControl<CaptionButton>(m_client, QStringLiteral("cmdUserExport"), 8460, 4800, kListButtonWidth, 555));
    m_user.importButton = makeButton(
        makeControl<CaptionButton>(m_client, QStringLiteral("cmdUserImport"), 8460, 5460, kListButtonWidth, 555));
    lblSpaceCount = makeControl<QLabel>(m_client, QStringLiteral("lblSpaceCount"), 4800, 6480, 1575, 255);
    // The bottom buttons end at 6360 + 492 = 6852 of the 7020 height, and Cancel at 8160 + 1572 =
    // 9732 of the 9915 width. A larger button needs a larger client size too.
    cmdOK = makeButton(makeControl<QPushButton>(m_client, QStringLiteral("cmdOK"), 6360, 6360, 1572, 492));
    cmdCancel = makeButton(makeControl<QPushButton>(m_client, QStringLiteral("cmdCancel"), 8160, 6360, 1572, 492));
    vfgDatas = makeControl<FlexGrid>(m_client, QStringLiteral("vfgDatas"), 120, 3360, 2295, 2955);
    vfgDatas->setFixedRows(1);
    vfgDatas->setFixedCols(1);
    // Although hidden here, the grid is still filled at each opening and read back on OK, so its
    // cells must stay valid.
    vfgDatas->hide();
    for (const NameList *list : {&m_station, &m_user}) {
        list->grid->setFixedRows(0);
        list->grid->setFixedCols(1);
        // The current name is tinted, not covered: a red (invalid) name shows through.
        QPalette palette = list->grid->palette();
        QColor tint = palette.color(QPalette::Highlight);
        // Alpha 80 of 255 leaves roughly two thirds of the cell's own colour visible.
        tint.setAlpha(80);
        palette.setColor(QPalette::Highlight, tint);
        palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
        list->grid->setPalette(palette);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmFsDialog::cmdOK_Click);
    // Nothing needs undoing on Cancel: the next opening refills the working copy and lowers its
    // flags.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFsDialog::connectSettingsGrid()
{
    // The three handlers cover one edit in turn: whether it may start and with which choices,
    // which keys it takes, and whether its text is accepted. They answer through reference
    // arguments, so the connections must stay direct, not queued.
    connect(vfgDatas, &FlexGrid::BeforeEdit, this, &frmFsDialog::vfgDatas_BeforeEdit);
    connect(vfgDatas, &FlexGrid::KeyPressEdit, this, &frmFsDialog::vfgDatas_KeyPressEdit);
    connect(vfgDatas, &FlexGrid::ValidateEdit, this, &frmFsDialog::vfgDatas_ValidateEdit);
}

void frmFsDialog::showEvent(QShowEvent *event)
{
    // Captions, font and size are set before the base class handles the showing; the data is
    // filled in after it. A show event can also come when a minimized window is restored, and
    // m_activated then keeps the user's edits from being overwritten.
    if (!m_loaded)
        Load();
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        Activate();
    }
}

// Closing unloads the window: the next showing loads it again and opens it afresh.
void frmFsDialog::done(int result)
{
    // Both accept and reject end here. The flags are lowered before the base call because that
    // call emits the finished signals, and a slot showing the window again must find it unloaded.
    m_loaded = false;
    m_activated = false;
    QDialog::done(result);
}

// The dialog's border is fixed at its design's size, the screen permitting; a smaller screen
// scrolls it.
void frmFsDialog::takeDesignSize()
{
    const QSize design(place::ToPixelsX(this, kClientWidth), place::ToPixelsY(this, kClientHeight));
    // The client keeps the full design size even if the window is made smaller, which is what
    // gives it something to scroll.
    m_client->setMinimumSize(design);
    place::SetFixedInsideWithinScreen(this, design);
}

void frmFsDialog::Load()
{
    modMain::ApplyDisplayFont(*this);
    takeDesignSize();
    setWindowTitle(modMain::LoadText(textid::DetailSettingsTitle));
    LblStation->setText(modMain::LoadText(m_station.captionId));
    lblUser->setText(modMain::LoadText(m_user.captionId));
    for (const NameList *list : {&m_station, &m_user}) {
        list->exportButton->setText(modMain::LoadText(textid::ExportCsvFile));
        list->importButton->setText(modMain::LoadText(textid::ImportCsvFile));
    }
    cmdOK->setText(modMain::LoadText(textid::OkCaption));
    cmdCancel->setText(modMain::LoadText(textid::CancelCaption));
    // No name is being edited yet, so the text is the one for an empty name.
    lblSpaceCount->setText(namelist::leftSpaceText(QString()));
    m_loaded = true;
    m_activated = false;
}

void frmFsDialog::Activate()
{
    // The working copy is kept between openings. Without an instrument it is not refilled, so the
    // window then shows what the copy last held.
    if (!m_workingCopy)
        m_workingCopy = std::make_unique<clsInstrument>();
    if (m_instrument)
        CopyInstrumentSettings(*m_workingCopy, *m_instrument, false);
    // Copying went through setters and raised flags. Left up, they would make OK write back
    // settings nobody touched.
    m_workingCopy->ClearChangeFlags();
    ShowSettings();
    ShowLists();
}

void frmFsDialog::CopyInstrumentSettings(clsInstrument &dest, const clsInstrument &src, bool onlyFlagged)
{
    // The two tables differ in length, so spans give the conditional one common type.
    for (const PropertyId id : onlyFlagged ? std::span<const PropertyId>(kFlaggedBeforeLists)
                                           : std::span<const PropertyId>(kCopiedBeforeLists))
        copySetting(dest, src, id, 0, onlyFlagged);
    for (int i = 0; i < namelist::kNameCount; ++i) {
        for (const PropertyId id : kLists)
            copySetting(dest, src, id, i, onlyFlagged);
    }
    for (const PropertyId id : kCopiedAfterLists)
        copySetting(dest, src, id, 0, onlyFlagged);
    // Channel flags exist for channels 0 to 3 only, so the flagged copy stops there, while the
    // full copy also takes channel 4. Names, units, points and full scales travel only into the
    // working copy, never back.
    const int channels = onlyFlagged ? instrument::kGasChannels : instrument::kChannels;
    for (int n = 0; n < channels; ++n) {
        for (const PropertyId id : onlyFlagged ? std::span<const PropertyId>(kFlaggedPerChannel)
                                               : std::span<const PropertyId>(kCopiedPerChannel))
            copySetting(dest, src, id, n, onlyFlagged);
    }
}

void frmFsDialog::cmdOK_Click()
{
    // The station list is tested first, and an invalid one ends the test, so one list is refused
    // at a time. Nothing has been stored by then and the window stays open.
    if (refuseInvalidList(m_station) || refuseInvalidList(m_user))
        return;
    // Must precede the copy below, since storing raises the flags that the copy goes by.
    StoreSettings();
    if (m_instrument)
        CopyInstrumentSettings(*m_instrument, *m_workingCopy, true);
    accept();
}

// ---------------------------------------------------------------- the settings grid

void frmFsDialog::ShowSettings()
{
    vfgDatas->Clear();
    vfgDatas->setCols(3);
    vfgDatas->setRows(kSettingRows);
    const auto writeRows = [this](std::span<const int> rows) {
        for (const int row : rows) {
            const detailsettings::SettingRow &setting = *detailsettings::settingRow(row);
            const bool number = detailsettings::isNumberRow(setting);
            AddSettingRow(row, modMain::LoadText(setting.captionId), m_workingCopy->value(setting.property).toInt(),
                          number ? PlainValue : ChoiceList, number ? QString() : detailsettings::choiceList(setting));
        }
    };
    writeRows(kShownFirst);
    // More than a look: this colour is what bars editing of the row. The row is still read on OK,
    // where its unchanged value is not stored.
    vfgDatas->setCellBackColor(kGreyedRow, kValueCol, vfgDatas->BackColorFixed());
    writeRows(kShownThen);
    vfgDatas->setColWidth(kCaptionCol, int(0.6 * place::Width(vfgDatas)));
    vfgDatas->setColWidth(kChoicesCol, 0);
    vfgDatas->setEditable(FlexGrid::flexEDKbdMouse);
    vfgDatas->viewport()->update();
}

void frmFsDialog::AddSettingRow(int row, const QString &caption, int value, SettingKind kind, const QString &choices)
{
    // Keeps the heading row and rows beyond the grid from being written.
    if (row < 1 || row > vfgDatas->Rows() - 1)
        return;
    vfgDatas->setRow(row);
    vfgDatas->setTextMatrix(row, kCaptionCol, caption);
    // The grid's choice list is set only when an edit starts, from the hidden column of the row
    // concerned.
    vfgDatas->setComboList(QString());
    if (kind == PlainValue) {
        vfgDatas->setTextMatrix(row, kValueCol, QString::number(value));
    } else {
        vfgDatas->setTextMatrix(row, kChoicesCol, choices);
        vfgDatas->setTextMatrix(row, kValueCol, tokenAt(choices, value));
    }
}

// The code of the choice in the row's value cell: its position among the row's choices; -1 for a
// row without choices and for a text that is none of them.
qint16 frmFsDialog::SettingCode(int row) const
{
    const detailsettings::SettingRow *setting = detailsettings::settingRow(row);
    if (!setting || detailsettings::isNumberRow(*setting))
        return -1;
    return qint16(detailsettings::choicePosition(*setting, vfgDatas->TextMatrix(row, kValueCol)));
}

void frmFsDialog::StoreSettings()
{
    storeChangedSettings();
    storeList(m_station);
    storeList(m_user);
}

// A value differing from the working copy's is stored, but only one the grid can show: a setting
// without a choice for its value shows an empty cell, which leaves the setting as it was.
void frmFsDialog::storeChangedSettings()
{
    for (const int row : kStoreOrder) {
        const detailsettings::SettingRow &setting = *detailsettings::settingRow(row);
        const QString text = vfgDatas->TextMatrix(row, kValueCol);
        bool shown = false;
        int value = 0;
        if (detailsettings::isNumberRow(setting)) {
            // An empty cell fails the conversion, so it counts as not shown and leaves the setting
            // unchanged.
            value = text.toInt(&shown);
            shown = shown && modMain::IsDigits(text);
        } else {
            value = SettingCode(row);
            shown = value >= 0;
        }
        // Storing an equal value would still raise its change flag. With 30 in both the cell and
        // the working copy, nothing is called and no flag goes up here.
        if (shown && value != m_workingCopy->value(setting.property).toInt())
            m_workingCopy->setValue(setting.property, value);
    }
}

void frmFsDialog::vfgDatas_BeforeEdit(int row, int col, bool &cancel)
{
    if (col != kValueCol)
        return;
    // Row 1 can be seen but not edited, like the heading row and a greyed cell.
    if (row < 2 || vfgDatas->CellBackColor(row, col) == vfgDatas->BackColorFixed()) {
        cancel = true;
        return;
    }
    // Number rows have nothing in the hidden column, so this also clears the list left by a choice
    // row edited earlier.
    vfgDatas->setComboList(vfgDatas->TextMatrix(row, kChoicesCol));
}

void frmFsDialog::vfgDatas_KeyPressEdit(int row, int col, int &keyAscii)
{
    if (col != kValueCol || keyAscii == kBackspace)
        return;
    const detailsettings::SettingRow *setting = detailsettings::settingRow(row);
    if (setting && detailsettings::isNumberRow(*setting)) {
        const QString text = vfgDatas->EditText();
        // The check is made on the text as it would become, not on the key alone. With "120", the
        // cursor after the 1 and the 2 selected, typing 5 gives "1" + "5" + "0", that is "150".
        const int start = vfgDatas->EditSelStart();
        const char32_t typed = char32_t(keyAscii);
        const QString result =
            text.left(start) + QString::fromUcs4(&typed, 1) + text.mid(start + vfgDatas->EditSelLength());
        if (!modMain::IsDigits(result)) {
            // A zero key code tells the grid to drop the key.
            keyAscii = 0;
            QApplication::beep();
            return;
        }
    }
    // Letters a to z become capitals by subtracting 32, so 97 becomes 65; other characters pass
    // unchanged.
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 'a' - 'A';
}

void frmFsDialog::vfgDatas_ValidateEdit(int row, int col, bool &cancel)
{
    if (col != kValueCol)
        return;
    const QString text = vfgDatas->EditText();
    if (text.trimmed().isEmpty()) {
        cancel = true;
        return;
    }
    const detailsettings::SettingRow *setting = detailsettings::settingRow(row);
    // A choice row takes any text that is not blank. One that matches no choice gets code -1 in
    // SettingCode and is not stored.
    if (!setting || !detailsettings::isNumberRow(*setting))
        return;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Both limits are allowed values. Typing was checked only for digits, so the range is enforced
    // here.
    cancel = !ok || !modMain::IsDigits(text) || value < setting->minimum || value > setting->maximum;
    // Raised even when the accepted number equals the old one. storeChangedSettings would skip
    // such a value, but with the flag up OK still copies the limit to the instrument and marks it
    // there as changed.
    if (!cancel && row == kCalLimitRow)
        m_workingCopy->setChange_CalLimit(instrument::kTrue);
}
