#pragma once

#include "core/TextIds.h"
#include "instrument/InstrumentProperties.h"

#include <QDialog>

#include <memory>

class clsInstrument;
class FlexGrid;
class QLabel;
class QPushButton;

// The modal window in which the user edits the station list and the user list of the connected
// instrument and exchanges them with list files. It never talks to the instrument: it edits a
// working copy of the caller's settings and, on OK, copies back through the setters only what
// changed in the copy, so that the caller's change flags mark it for the settings upload. Its border
// is fixed: it asks the window manager for no button in its title bar and keeps its design's size.
//
// It also keeps a settings grid of fourteen option settings, which is never shown: it is filled
// when the window opens and read back on OK, where a value edited in it (only possible while it
// is shown, as tests do) reaches the working copy; a value it cannot show is left alone.
class frmFsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit frmFsDialog(QWidget *parent = nullptr);
    ~frmFsDialog() override;

    // The caller's settings, set before the window is shown. The window reads them when it opens
    // and writes them on OK; it does not own them.
    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *instrument) { m_instrument = instrument; }
    // The copy that the grids show and edit; created by the first opening and kept after it.
    const clsInstrument *WorkingCopy() const { return m_workingCopy.get(); }

    // Copies src's settings into dest through dest's setters, so that dest's flags rise: every
    // setting the window deals with, or with onlyFlagged those whose change flags are raised in
    // src. The bump-test settings are never copied.
    static void CopyInstrumentSettings(clsInstrument &dest, const clsInstrument &src, bool onlyFlagged);

    // True when no name of the list is marked invalid (red).
    bool StationListValid() const;
    bool UserListValid() const;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // How AddSettingRow writes a value: as a number, or as the choice at that position.
    enum SettingKind { PlainValue = 0, ChoiceList = 2 };
    // The key code of Backspace in the grids' key-press events.
    static constexpr int kBackspace = 8;

    // One of the two name lists: its controls, the working copy's entries it shows and what
    // differs between the station and the user side.
    struct NameList
    {
        FlexGrid *grid = nullptr;
        QPushButton *exportButton = nullptr;
        QPushButton *importButton = nullptr;
        instrument::PropertyId entries = instrument::PropertyId::StationList;
        instrument::FlagId changeFlag = instrument::FlagId::Change_StationList;
        int captionId = 0; // the list's name in messages
        QString defaultFileName;
    };

    void createControls();
    void takeDesignSize();
    void connectSettingsGrid();
    void connectList(NameList &list);
    void Load();
    void Activate();
    void cmdOK_Click();

    // The settings grid.
    void ShowSettings();
    void AddSettingRow(int row, const QString &caption, int value, SettingKind kind, const QString &choices);
    qint16 SettingCode(int row) const;
    void StoreSettings();
    void storeChangedSettings();
    void vfgDatas_BeforeEdit(int row, int col, bool &cancel);
    void vfgDatas_KeyPressEdit(int row, int col, int &keyAscii);
    void vfgDatas_ValidateEdit(int row, int col, bool &cancel);

    // The name lists (frmFsDialogLists.cpp).
    void ShowLists();
    void showList(const NameList &list);
    bool listValid(const NameList &list) const;
    bool refuseInvalidList(const NameList &list);
    void storeList(const NameList &list);
    void ShowLeftSpace(const FlexGrid &grid);
    void showLeftSpaceOfCurrentCell(const FlexGrid &grid);
    void list_KeyPressEdit(FlexGrid &grid, int row, int col, int &keyAscii);
    void list_AfterEdit(FlexGrid &grid, int row, int col);
    void list_ChangeEdit(const FlexGrid &grid);
    void colourNames(FlexGrid &grid);
    void exportList(const NameList &list);
    void importList(const NameList &list);

    // The dialog's inside, which scrolls on a screen smaller than the dialog's design.
    QWidget *m_client = nullptr;
    clsInstrument *m_instrument = nullptr;
    std::unique_ptr<clsInstrument> m_workingCopy;
    bool m_loaded = false;
    bool m_activated = false;
    QString m_fileName; // the file dialog's file name, kept between its uses

    QLabel *LblStation = nullptr;
    QLabel *lblUser = nullptr;
    QLabel *lblSpaceCount = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    FlexGrid *vfgDatas = nullptr;
    NameList m_station{.entries = instrument::PropertyId::StationList,
                       .changeFlag = instrument::FlagId::Change_StationList,
                       .captionId = textid::StationList,
                       .defaultFileName = QStringLiteral("Station.csv")};
    NameList m_user{.entries = instrument::PropertyId::UserList,
                    .changeFlag = instrument::FlagId::Change_UserList,
                    .captionId = textid::UserList,
                    .defaultFileName = QStringLiteral("User.csv")};
};
