// The Instruments and Option pages of the main window: the instrument report, the settings
// editing with its upload and the clock setting, and the display options.

#include "shell/frmMain.h"

#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "graph/uclTzkGraph.h"
#include "instrument/clsInstrument.h"
#include "instrument/frmFsDialog.h"
#include "link/uclKvif.h"
#include "pages/BrowsePage.h"
#include "pages/DisplayButtons.h"
#include "pages/InstrumentReport.h"
#include "pages/MenuPage.h"
#include "pages/OptionPage.h"
#include "pages/OptionSettings.h"
#include "pages/SettingChecks.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "platform/oledate.h"
#include "platform/wincolor.h"
#include "records/StatusColours.h"

#include <QPushButton>

namespace {

// Fills the instrument report and the Option page, sends edited settings or the PC's time to the
// instrument, and applies the display options. Both write commands enter through cmdOption_Click
// and share one course: a question, startWrite, a check that the instrument may be written, the
// write, then writeDone or writeFailed. The pages are filled from the one instrument object that
// downloadPage holds, and EnsureInstrument goes before the code here that dereferences it. Changes
// to what was read arrive through showInstrumentRead.
constexpr int kGases = instrument::kGasChannels;
// The colour buttons in use: those of gases 0 to 4.
constexpr int kLastColourButton =
    OptionPage::FirstColourButton + int(std::tuple_size_v<decltype(Globals::GraphColor)>) - 1;

} // namespace

void frmMain::connectOptionPage()
{
    OptionPage &option = *pages.option;
    // Must be created before the page is filled or a command is clicked, as both use it without a
    // test. It gets a function instead of a pointer, so the instrument is looked up anew at each
    // use.
    m_optionSettings = new OptionSettings(
        option,
        [this]() -> clsInstrument & {
            downloadPage().EnsureInstrument();
            return *downloadPage().connectedInstrument();
        },
        this);
    for (const int command : {UpdateCommand, DateTimeCommand})
        connect(option.cmdOption[std::size_t(command)], &QPushButton::clicked, this,
                [this, command] { runControlCommand([this, command] { cmdOption_Click(command); }); });
    for (int k = OptionPage::FontButton; k <= OptionPage::DetailSettingsButton; ++k)
        connect(option.cmdOptionDisp[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { runControlCommand([this, k] { cmdOptionDisp_Click(k); }); });
    connect(&m_instrumentRead, &InstrumentReadNotice::changed, this, &frmMain::showInstrumentRead);
}

// ---------------------------------------------------------------- the pages

void frmMain::ShowInstrumentInfo()
{
    const clsInstrument *held = downloadPage().heldInstrument();
    instrumentreport::FillInstrumentsPage(*pages.instruments, downloadPage().settingsShown(held) ? held : nullptr);
}

void frmMain::FillOptionPage()
{
    downloadPage().EnsureInstrument();
    m_optionSettings->Fill(downloadPage().settingsShown(downloadPage().connectedInstrument()));
    showOptionCommands();
}

void frmMain::showInstrumentRead(InstrumentReadNotice::Change change)
{
    using Change = InstrumentReadNotice::Change;
    ShowInstrumentInfo();
    // Once the instrument took the edits, the Option page shows what it holds already.
    if (change != Change::Uploaded)
        FillOptionPage();
    // The instrument's clock goes with the read at once; a read's clock is shown at the next tick.
    if (change == Change::Forgotten)
        supervision().showClocks();
    // The page shown is drawn at once: the command goes on talking to the instrument meanwhile.
    if (change == Change::Read) {
        // The first page is drawn if none reports itself visible, as happens while the window is
        // hidden. repaint draws at once, where update would wait for the event loop.
        int shown = 0;
        for (int k = 0; k < MainPages::count; ++k)
            if (pages.fraMenu(k)->isVisible())
                shown = k;
        pages.fraMenu(shown)->repaint();
    }
}

// Both commands need a free gate, a connected instrument and no read outstanding. The gate calls
// this whenever it is taken or released, so the buttons are off during a command and return only
// if the other two conditions still hold.
void frmMain::showOptionCommands()
{
    const bool usable = !Gate.held() && uclKV5750->Connected() && !downloadPage().writesNeedRead();
    pages.option->cmdOption[UpdateCommand]->setEnabled(usable);
    pages.option->cmdOption[DateTimeCommand]->setEnabled(usable);
}

// ---------------------------------------------------------------- settings upload and clock

void frmMain::cmdOption_Click(int index)
{
    if (index != UpdateCommand && index != DateTimeCommand)
        return;
    // What is being typed in the grid is entered first: the instrument gets what the page shows.
    if (!m_optionSettings->EnterOpenEdit())
        return;
    const RunningCommand running(*this);
    downloadPage().EnsureInstrument();
    downloadPage().DisableDownloadButtons();
    if (index == UpdateCommand)
        uploadSettings();
    else
        setInstrumentClock();
    downloadPage().RestoreDownloadButtons();
}

// Checks the settings of all gases before the question is asked, so nothing is sent while one of
// them is refused. The first refusal that applies is the only one told: alarm order, then
// calibration range, then no gas enabled.
void frmMain::uploadSettings()
{
    clsInstrument &instrument = *downloadPage().connectedInstrument();
    bool ordered = true;
    bool autoCalibrationInRange = true;
    bool anyGas = false;
    for (int gas = 0; gas < kGases; ++gas) {
        // The check stands left of the &&, so it runs for each gas even after one has failed. If
        // gas 0 fails and gas 1 passes, the result is true && false and stays false.
        ordered = settingchecks::CheckAlarmOrder(instrument, gas) && ordered;
        autoCalibrationInRange =
            settingchecks::CheckAutoCalRange(instrument, gas, instrument.AutoCalib(gas)) && autoCalibrationInRange;
        anyGas = anyGas || instrument.GasEnabled(gas) != 0;
    }
    const auto refuse = [this](int textId, int titleId) {
        dialogs::messageBox(modMain::LoadText(textId), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                            modMain::LoadText(titleId), this);
    };
    if (!ordered)
        return refuse(textid::CheckWarningAndAlarm, textid::WarningAndAlarmRangeTitle);
    if (!autoCalibrationInRange)
        return refuse(textid::ImproperAutoCal, textid::AutoCalTitle);
    if (!anyGas)
        return refuse(textid::NoAvailableSensor, textid::NoSensorTitle);
    if (!askYesNo(textid::UpdateReady, textid::UpdateTitle))
        return;

    startWrite();
    // Settings read from one instrument are never written into another.
    if (const QString refusal = downloadPage().instrumentRefusal(); !refusal.isEmpty())
        return writeFailed(textid::InstrumentUploadFailed, textid::UploadTitle, refusal);
    // The mark is noted before the write, because a mark gone afterwards shows that the new serial
    // number went through.
    const bool serialNoWritten = instrument.Change_SerialNo() != 0;
    const bool written = uclKV5750->SetInstrument(&instrument, false, false);
    // This comes before the test for failure: the serial number may have been written although a
    // later part failed, and the number held as read must then follow it.
    if (serialNoWritten && instrument.Change_SerialNo() == 0)
        downloadPage().setReadSerialNo(instrument.SerialNo());
    if (!written)
        return writeFailed(textid::InstrumentUploadFailed, textid::UploadTitle);
    // The instrument took every change: it holds what the Option page shows.
    downloadPage().holdEditedSettings();
    writeDone();
}

// The time is taken as the write begins, after the question was answered, so the wait for the user
// does not make it late.
void frmMain::setInstrumentClock()
{
    if (!askYesNo(textid::UpdateReady, textid::UpdateTitle))
        return;
    startWrite();
    if (const QString refusal = downloadPage().instrumentRefusal(); !refusal.isEmpty())
        return writeFailed(textid::DateTimeSetFailed, textid::DateTimeSetTitle, refusal);
    if (!uclKV5750->SetDateTime(oledate::wallClockNow()))
        return writeFailed(textid::DateTimeSetFailed, textid::DateTimeSetTitle);
    // The instrument's clock is the PC's from now on.
    downloadPage().connectedInstrument()->setSysDateOffset(oledate::fromSerial(0));
    writeDone();
}

// Opens the progress window without a Cancel. Each path from here must end in writeDone or
// writeFailed, which take the window down again.
void frmMain::startWrite()
{
    Progress->Show(ProgressWindow::Cancel::NotOffered, modMain::LoadText(textid::UploadCaption));
    Progress->setLabel(modMain::LoadText(textid::NowUploading));
    uclKV5750->AddLog(modMain::LoadText(textid::LogInstrumentUploadStart, {userlocale::nowText()}));
    AddStatusLine(modMain::LoadText(textid::InformationUpload), statuscolour::Green);
}

void frmMain::writeDone()
{
    AddStatusLine(modMain::LoadText(textid::InstrumentUploadComplete), statuscolour::Green);
    // The progress window goes before the message, which waits for the user.
    Progress->Unload();
    dialogs::messageBox(modMain::LoadText(textid::UploadComplete), dialogs::Buttons::Ok, dialogs::Icon::Information,
                        modMain::LoadText(textid::UploadTitle), this);
}

// The reason, when there is one, is told under the failure, both in the status lines and in the
// message.
void frmMain::writeFailed(int textId, int titleId, const QString &reason)
{
    Progress->Unload();
    tellCommandFailure(textId, titleId, reason);
}

// ---------------------------------------------------------------- display options

void frmMain::cmdOptionDisp_Click(int index)
{
    if (index == OptionPage::FontButton)
        chooseDisplayFont();
    else if (index >= OptionPage::FirstColourButton && index <= kLastColourButton)
        chooseGraphColour(index);
    else if (index == OptionPage::DetailSettingsButton)
        editDetailSettings();
}

void frmMain::chooseDisplayFont()
{
    using modMain::kLeastFontSize;
    using modMain::kMostFontSize;
    const dialogs::FontSizes offered{kLeastFontSize, kMostFontSize,
                                     modMain::LoadText(textid::FontSizeNotOffered, {QString::number(kLeastFontSize),
                                                                                    QString::number(kMostFontSize)}),
                                     uclKV5750->ModelName()};
    // A cancelled dialog gives the display font back as it was.
    const QFont chosen = dialogs::chooseFont(this, Globals::DisplayFont, offered).value_or(Globals::DisplayFont);
    QPushButton *button = pages.option->cmdOptionDisp[OptionPage::FontButton];
    QFont font = button->font();
    modMain::CopyFont(font, chosen);
    button->setFont(font);
    button->setText(displaybuttons::FontCaption(font));
    // The display font is taken back from the button's font, so the setting and the button agree.
    // After a cancel the same steps run with the old font.
    modMain::CopyFont(Globals::DisplayFont, font);
    // The Font button shows its caption in the chosen font: the page makes room for it.
    Form_Resize();
}

// The button's distance from the first colour button is the gas: FirstColourButton + 2 sets gas 2.
// The colour has to reach the button, the graph and the stored setting together, or they would
// disagree; a cancel changes none of them.
void frmMain::chooseGraphColour(int button)
{
    QPushButton *colourButton = pages.option->cmdOptionDisp[std::size_t(button)];
    const std::optional<QColor> chosen =
        dialogs::chooseColour(this, wincolor::toQColor(displaybuttons::BackColor(colourButton)));
    if (!chosen)
        return;
    const quint32 colour = wincolor::fromQColor(*chosen);
    const int gas = button - OptionPage::FirstColourButton;
    displaybuttons::SetBackColor(colourButton, colour);
    pages.browse->tzkGraph->setValueColor(gas, colour);
    Globals::GraphColor[std::size_t(gas)] = colour;
}

// The dialog is given the instrument object itself. Its result is not looked at: the Option page
// is filled again however the dialog was closed.
void frmMain::editDetailSettings()
{
    downloadPage().EnsureInstrument();
    frmFsDialog dialog(this);
    dialog.setInstrument(downloadPage().connectedInstrument());
    dialog.exec();
    FillOptionPage();
}
