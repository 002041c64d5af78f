#pragma once

#include <QObject>

#include <functional>
#include <optional>

class OptionPage;
class clsInstrument;

// The connected instrument's settings on the Option page: the status frame's boxes, lists and
// check boxes and the alarm grid. A fill only shows the settings; the user's own edits write them
// into the instrument at once, raising their change flags for the next settings upload. The grid
// shows in red what fails a check.
class OptionSettings : public QObject
{
    Q_OBJECT

public:
    // The page's controls edit the instrument that `instrument` gives.
    OptionSettings(OptionPage &page, std::function<clsInstrument &()> instrument, QObject *parent = nullptr);

    // Fills the page: the data layout shows the instrument's settings; the empty layout, used while
    // no instrument's settings are read, the default gases with dashes, empty boxes and lists and
    // no ticks.
    void Fill(bool dataLayout);
    // Paints the level and auto-calibration cells of gases out of order or out of range red, and
    // gives cells that pass their default colour back (a read-only cell stays read-only).
    void ColorOptionGrid();
    // Paints red the level cells whose numbers the instrument's limits refuse.
    void CheckOptionGrid();

    // The handlers of the controls.
    void txtOption_KeyPress(int index, int &keyAscii);
    void txtOption_Change(int index);
    void cmbStation_Click();
    void cmbUser_Click();
    void cmbInterval_Click();
    void chkOverWrite_Click();
    void chkO4_Click();
    void Check1_Click(int index);
    void chkXA_Click();
    void vfgOption_BeforeEdit(int row, int col, bool &cancel);
    void vfgOption_ValidateEdit(int row, int col, bool &cancel);
    void vfgOption_AfterEdit(int row, int col);

    // Enters what is being typed in a grid cell, as Enter would, so that the settings hold what
    // the page shows; false when the entry was refused (the user was told).
    bool EnterOpenEdit();

    // The most characters the text boxes hold: serial number, station, user.
    static int maxLength(int index);
    // A text as the boxes take it however it came (typed, pasted, dropped): identifier characters
    // only, letters in capitals, at most `max` characters.
    static QString boxText(const QString &text, int max);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void fillStatusFrame(bool dataLayout);
    void fillGrid(bool dataLayout);
    void storeBoxText(int index);
    bool isReadOnly(int row, int col) const;
    void setReadOnly(int row, int col);
    // Stores a grid entry of `gas` in the setting of column `col`: the text the cell then shows,
    // none when the entry is refused.
    std::optional<QString> storeEntry(int gas, int col, const QString &entry);
    // Stores a validated grid entry of `gas` in the setting of column `col`; the stored value.
    float storeLevel(int gas, int col, float value);
    // Tells the user why an entry of column `col` was refused: the gas, the column and its range.
    void tellRefusedEntry(int gas, int col, const QString &entry);

    OptionPage &m_page;
    std::function<clsInstrument &()> m_instrument;
    bool m_entryRefused = false; // a grid entry was refused since EnterOpenEdit began
};
