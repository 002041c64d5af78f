// The station and user lists of the detail-settings dialog and their files.
#include "instrument/frmFsDialog.h"

#include "core/FileError.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "instrument/NameList.h"
#include "instrument/NameListFile.h"
#include "instrument/clsInstrument.h"
#include "platform/ControlPlace.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace {

constexpr int kNumberCol = 0;
constexpr int kNameCol = 1;
constexpr int kNumberWidth = 400;  // twips
constexpr int kFittedMargin = 100; // twips taken off a name column fitted to its names

// The width inside the grid's frame and its vertical scroll bar, in twips.
int innerWidth(const FlexGrid &grid)
{
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    // The subtraction is done in pixels, with the frame counted once for each side, and only the
    // result is converted, because the column widths are in twips.
    return place::FromPixelsX(&grid, grid.width() - 2 * grid.frameWidth() - scrollBar);
}

QStringList names(const FlexGrid &grid)
{
    QStringList texts;
    for (int row = 0; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, kNameCol);
    return texts;
}

} // namespace

// Wires one list's grid and buttons to the shared handlers. The controls must exist before this
// runs. The button handlers keep a reference to the list, so it has to be a member of the dialog
// and not a temporary. Both grids write to the same space label, which is why it is cleared when a
// grid loses the focus.
void frmFsDialog::connectList(NameList &list)
{
    FlexGrid *grid = list.grid;
    connect(grid, &FlexGrid::KeyPressEdit, this,
            [this, grid](int row, int col, int &key) { list_KeyPressEdit(*grid, row, col, key); });
    connect(grid, &FlexGrid::AfterEdit, this, [this, grid](int row, int col) { list_AfterEdit(*grid, row, col); });
    connect(grid, &FlexGrid::ChangeEdit, this, [this, grid] { list_ChangeEdit(*grid); });
    connect(grid, &FlexGrid::RowColChange, this, [this, grid] { showLeftSpaceOfCurrentCell(*grid); });
    connect(grid, &FlexGrid::GotFocus, this, [this, grid] { showLeftSpaceOfCurrentCell(*grid); });
    connect(grid, &FlexGrid::LostFocus, lblSpaceCount, &QLabel::clear);
    connect(list.exportButton, &QPushButton::clicked, this, [this, &list] { exportList(list); });
    connect(list.importButton, &QPushButton::clicked, this, [this, &list] { importList(list); });
}

void frmFsDialog::ShowLists()
{
    showList(m_station);
    showList(m_user);
}

void frmFsDialog::showList(const NameList &list)
{
    FlexGrid &grid = *list.grid;
    grid.Clear();
    grid.setCols(2);
    grid.setRows(namelist::kNameCount);
    grid.setColAlignment(kNameCol, FlexGrid::flexAlignLeftCenter); // leading blanks stay visible
    grid.setColWidth(kNumberCol, kNumberWidth);
    // The name column takes what the number column leaves, so that the two together fill the
    // inside of the grid.
    grid.setColWidth(kNameCol, innerWidth(grid) - kNumberWidth);
    for (int i = 0; i < namelist::kNameCount; ++i) {
        grid.setTextMatrix(i, kNumberCol, QString::number(i + 1));
        grid.setTextMatrix(i, kNameCol, m_workingCopy->value(list.entries, i).toString());
    }
    grid.setEditable(FlexGrid::flexEDKbdMouse);
    // The cursor starts on the first name, as the label's starting text reads.
    const QSignalBlocker quiet(grid);
    grid.setCurrentCell(0, kNameCol);
}

bool frmFsDialog::StationListValid() const
{
    return listValid(m_station);
}

bool frmFsDialog::UserListValid() const
{
    return listValid(m_user);
}

bool frmFsDialog::listValid(const NameList &list) const
{
    // The cell colour is the only record of a name's validity. It is set by list_AfterEdit after
    // typing and by colourNames after an import, so code that changes names in another way must
    // colour them too, or a bad name passes here.
    for (int row = 0; row < namelist::kNameCount; ++row) {
        if (list.grid->CellBackColor(row, kNameCol) == namelist::kInvalidColour)
            return false;
    }
    return true;
}

// Shows text 8056 and returns true when the list holds a name marked invalid.
bool frmFsDialog::refuseInvalidList(const NameList &list)
{
    if (listValid(list))
        return false;
    dialogs::messageBox(modMain::LoadText(textid::ImproperData, {modMain::LoadText(list.captionId)}),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::ProgramTitle), this);
    return true;
}

// Stores every name that differs from the working copy's entry, raising the entry's flag.
void frmFsDialog::storeList(const NameList &list)
{
    for (int i = 0; i < namelist::kNameCount; ++i) {
        const QString name = list.grid->TextMatrix(i, kNameCol);
        // Comparing first keeps the flags of untouched entries down, since setValue would raise
        // them.
        if (m_workingCopy->value(list.entries, i).toString() != name)
            m_workingCopy->setValue(list.entries, name, i);
    }
}

void frmFsDialog::ShowLeftSpace(const FlexGrid &grid)
{
    // Reads the text stored in the cell. While a cell is being edited, list_ChangeEdit counts the
    // editor's text instead.
    lblSpaceCount->setText(namelist::leftSpaceText(grid.TextMatrix(grid.Row(), grid.Col())));
}

void frmFsDialog::showLeftSpaceOfCurrentCell(const FlexGrid &grid)
{
    if (grid.Col() == kNameCol)
        ShowLeftSpace(grid);
    else
        lblSpaceCount->clear();
}

// Only printable ASCII is typed, and no more than a name holds. A typed key replaces the selected
// text, and typing into an entry of blanks only (the instrument's filler for no name) replaces it.
void frmFsDialog::list_KeyPressEdit(FlexGrid &grid, int row, int col, int &keyAscii)
{
    // The limit keeps a large key code from wrapping to a negative number in 16 bits.
    qint16 key = qint16(std::min(keyAscii, 0x7FFF));
    bool accepted = modMain::FilterNameKey(key, true, true);
    // Backspace skips the length test because it shortens the text; otherwise a full name could
    // not be corrected.
    if (accepted && key != kBackspace) {
        const QString text = grid.EditText();
        // The blanks count as filler only while the editor still holds exactly the cell's text.
        // After that text has changed, blanks the user typed are kept as part of the name.
        const bool filler = !text.isEmpty() && text.trimmed().isEmpty() && text == grid.TextMatrix(row, col);
        if (filler)
            grid.setEditText(QString());
        // Counts the characters that remain once the key has replaced the selection. A full name
        // with two characters selected therefore still accepts a key, while one with no selection
        // refuses it. For filler the count is 0, because text still holds the blanks just removed
        // from the editor.
        const qsizetype kept = filler ? 0 : text.size() - grid.EditSelLength();
        accepted = kept < namelist::kMaxNameLength;
    }
    if (accepted) {
        keyAscii = key;
    } else {
        // A key code of 0 drops the key.
        keyAscii = 0;
        QApplication::beep();
    }
}

void frmFsDialog::list_AfterEdit(FlexGrid &grid, int row, int col)
{
    // By now the cell holds the edited text. An invalid name stays in the list and is only marked,
    // so the user can correct it later; refuseInvalidList is what stops an export.
    grid.setCellBackColor(
        row, col, namelist::isValidName(grid.TextMatrix(row, col)) ? namelist::kValidColour : namelist::kInvalidColour);
}

void frmFsDialog::list_ChangeEdit(const FlexGrid &grid)
{
    if (grid.Col() == kNameCol)
        lblSpaceCount->setText(namelist::leftSpaceText(grid.EditText()));
    else
        lblSpaceCount->clear();
}

void frmFsDialog::colourNames(FlexGrid &grid)
{
    for (int row = 0; row < namelist::kNameCount; ++row)
        list_AfterEdit(grid, row, kNameCol);
}

// ---------------------------------------------------------------- list files

void frmFsDialog::exportList(const NameList &list)
{
    if (refuseInvalidList(list))
        return;
    const QString separator = modMain::ListSeparator();
    // Proposes this list's own file name in the folder used last. After the station list went to
    // "lists/a.csv", the user list is offered as "lists/User.csv". The proposal stays in
    // m_fileName even if the user cancels.
    m_fileName =
        m_fileName.isEmpty() ? list.defaultFileName : QFileInfo(m_fileName).dir().filePath(list.defaultFileName);
    const QString path =
        dialogs::saveFileName(this, QString(), m_fileName, namelistfile::kFileFilter, namelistfile::kFileFilterIndex);
    if (path.isEmpty())
        return;
    m_fileName = path;
    try {
        // Writes the names as the grid shows them, including edits not yet stored in the working
        // copy.
        namelistfile::save(path, names(*list.grid), separator);
    } catch (const Failure &failure) {
        ShowFileError(modMain::LoadText(textid::ExportFailed), path, failure.message(), this);
        return;
    }
    dialogs::messageBox(modMain::LoadText(textid::NameListExported), dialogs::Buttons::Ok, dialogs::Icon::None,
                        modMain::LoadText(textid::ProgramTitle), this);
}

// The file is read whole before the list changes: a file that cannot be read leaves the list
// and its flags as they were.
void frmFsDialog::importList(const NameList &list)
{
    const QString separator = modMain::ListSeparator();
    const QString path =
        dialogs::openFileName(this, QString(), m_fileName, namelistfile::kFileFilter, namelistfile::kFileFilterIndex);
    if (path.isEmpty())
        return;
    m_fileName = path;
    QStringList imported;
    try {
        imported = namelistfile::load(path, separator, namelist::kNameCount);
    } catch (const Failure &failure) {
        ShowFileError(QString(), path, failure.message(), this);
        return;
    }
    FlexGrid &grid = *list.grid;
    // A file with fewer names than the list changes only the first rows; the rows after them keep
    // their names and flags.
    for (int row = 0; row < imported.size(); ++row) {
        grid.setTextMatrix(row, kNameCol, imported.at(row));
        // The flag is raised even for a name equal to the current entry, which storeList would
        // skip, so each imported row counts as changed. The name itself stays in the grid until
        // storeList copies it to the working copy.
        m_workingCopy->setChangeFlag(list.changeFlag, instrument::kTrue, row);
    }
    // Setting the text from code does not judge the names, so the whole list is coloured here.
    // Invalid names from the file are thus shown and marked, not rejected.
    colourNames(grid);
    grid.AutoSize(kNameCol);
    grid.setColWidth(kNameCol, grid.ColWidth(kNameCol) - kFittedMargin);
}
