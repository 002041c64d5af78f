/*
 * Puts the texts on the main window. Controls with a fixed text stand in a table that pairs each
 * with the number of its text, and one loop looks the texts up and sets them. The window title,
 * the captions made from gas names and the headings of the calibration grid are set outside that
 * table. Nothing is kept between calls, so a further call of LoadCaptions writes every caption
 * again.
 */
#include "shell/Captions.h"

#include "core/PartNumber.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/clsInstrument.h"
#include "pages/BrowsePage.h"
#include "pages/DownloadPage.h"
#include "pages/HistoryPage.h"
#include "pages/InstrumentsPage.h"
#include "pages/LogPage.h"
#include "pages/OptionPage.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <utility>
#include <vector>

namespace frmMainCaptions {

namespace {

using Caption = std::pair<QWidget *, int>;

// The controls that take a numbered text, in the order they get it.
std::vector<Caption> captionTable(const MainWindowParts &window)
{
    const MainPages &p = window.pages;
    // The pages are dereferenced without a null test, here and below, so the window must have
    // built all of them before its captions are loaded.
    const DownloadPage &down = *p.download;
    const InstrumentsPage &inst = *p.instruments;
    const LogPage &log = *p.log;
    const BrowsePage &browse = *p.browse;
    const HistoryPage &history = *p.history;
    const OptionPage &option = *p.option;
    // Bound by reference to save a copy; it is used only while the table is built, when the window
    // is sure to exist.
    const auto &cmdInst = window.cmdInst;
    // A page is an entry like any button, label or frame, since the pair holds a plain QWidget
    // pointer. A text may serve several controls: DownloadTab names both a button and a page, and
    // PrintCommand names three buttons, so a new wording shows on all of them. Where an index is a
    // plain number, as in chkLog, optHistory and optBumpHistory, it must be kept in step by hand
    // with the order of that page's array.
    return {
        {cmdInst[MainWindowParts::DownloadButton], textid::DownloadTab},
        {cmdInst[MainWindowParts::InstrumentsButton], textid::InstrumentInformationCommand},
        {cmdInst[MainWindowParts::DataButton], textid::DataCommand},
        {cmdInst[MainWindowParts::HistoryButton], textid::LastCalibrationCommand},
        {cmdInst[MainWindowParts::OptionButton], textid::SetCommand},
        {cmdInst[MainWindowParts::ExitButton], textid::ExitCommand},

        {p.download, textid::DownloadTab},
        {down.fraDown[DownloadPage::StatusFrame], textid::StatusFrame},
        {down.lblStatus[DownloadPage::SerialPortCaption], textid::SerialPortLabel},
        {down.lblStatus[DownloadPage::ConnectCaption], textid::ConnectLabel},
        {down.lblTitle0, textid::DownloadState},
        {down.fraDown[DownloadPage::IdentityFrame], textid::InstrumentCaption},
        {down.lblStatus[DownloadPage::SerialNoCaption], textid::DownloadSerialNoLabel},
        {down.lblStatus[DownloadPage::StationIdCaption], textid::DownloadStationIdLabel},
        {down.lblStatus[DownloadPage::UserIdCaption], textid::DownloadUserIdLabel},
        {down.lblStatus[DownloadPage::SuffixCaption], textid::FilenameSuffixLabel},
        {down.fraDown[DownloadPage::AutoModeFrame], textid::AutomaticModeFrame},
        {down.chkAutoLoad[DownloadPage::AutoLoadBox], textid::AutomaticDownload},
        {down.chkAutoLoad[DownloadPage::AutoRemoveBox], textid::AutomaticDataRemoval},
        {down.chkAutoLoad[DownloadPage::AutoTerminateBox], textid::AutomaticTermination},
        {down.fraDown[DownloadPage::CommandFrame], textid::DownloadCommandsFrame},
        {down.cmdDown[DownloadPage::CompleteDownloadCommand], textid::CompleteDownload},
        {down.cmdDown[DownloadPage::InformationCommand], textid::InstrumentInformationDownload},
        {down.cmdDown[DownloadPage::LogDataCommand], textid::DownloadLoggerData},
        {down.cmdDown[DownloadPage::DataClearCommand], textid::ClearLoggerData},
        {down.cmdDown[DownloadPage::PowerOffCommand], textid::PowerOffCommand},

        {p.instruments, textid::InstrumentInformationTab},
        {inst.fraInst, textid::InstrumentStatusFrame},
        {inst.lblInst[InstrumentsPage::SerialNoCaption], textid::InstrumentSerialNoLabel},
        {inst.lblInst[InstrumentsPage::StationIdCaption], textid::InstrumentStationIdLabel},
        {inst.lblInst[InstrumentsPage::UserIdCaption], textid::InstrumentUserIdLabel},
        {inst.lblInst[InstrumentsPage::RomNumberCaption], textid::RomNumberLabel},
        {inst.lblInst[InstrumentsPage::SumCaption], textid::SumLabel},

        {p.log, textid::DataTab},
        {log.chkLog[0], textid::SerialNoColumn},
        {log.chkLog[1], textid::StationIdColumn},
        {log.chkLog[2], textid::UserIdColumn},
        {log.cmdDetail, textid::ViewDataCaption},
        {log.cmdLogInst, textid::InstrumentCaption},

        {p.browse, textid::DataView},
        {browse.optBrowse[BrowsePage::TableOption], textid::TableView},
        {browse.optBrowse[BrowsePage::GraphOption], textid::GraphView},
        {browse.chkBrowse[graphbox::kEvent], textid::EventBox},
        {browse.chkBrowse[graphbox::kCursor], textid::CursorBox},
        {browse.lblTitle1, textid::Zoom},
        {browse.cmdBrowse[BrowsePage::PrintButton], textid::PrintCommand},
        {browse.cmdBrowse[BrowsePage::ClipboardButton], textid::ToClipboard},
        {browse.cmdBrowse[BrowsePage::ExportButton], textid::ExportTitle},
        {browse.cmdBrowse[BrowsePage::SummaryButton], textid::SummaryCommand},
        {browse.cmdBrowse[BrowsePage::ReturnButton], textid::ReturnCommand},
        {browse.chkEvent, textid::EventOnly},
        {browse.chkOutline, textid::Condensed},

        {p.history, textid::LastCalibration},
        {history.optHistory[0], textid::NeedCalibration},
        {history.optHistory[1], textid::CalibrationDate},
        {history.optHistory[2], textid::CalibrationRecord},
        {history.cmdLastCal, textid::PrintCommand},
        {history.fraMenu41, textid::LastCalibration},
        {history.fraMenu42, textid::LastBumpTest},
        {history.optBumpHistory[0], textid::NeedBumpTest},
        {history.optBumpHistory[1], textid::BumpTestDateOption},
        {history.optBumpHistory[2], textid::BumpTestRecord},
        {history.cmdLastBump, textid::PrintCommand},

        {p.option, textid::SetTab},
        {option.fraOption[OptionPage::DisplayFrame], textid::FontAndColour},
        {option.cmdOptionDisp[OptionPage::DetailSettingsButton], textid::DetailSettings},
        {option.fraOption[OptionPage::SettingsFrame], textid::OptionStatusFrame},
        {option.lblOption[OptionPage::SerialNoCaption], textid::OptionSerialNoLabel},
        {option.lblOption[OptionPage::StationIdCaption], textid::OptionStationIdLabel},
        {option.lblOption[OptionPage::UserIdCaption], textid::OptionUserIdLabel},
        {option.lblOption[OptionPage::PcClockCaption], textid::PcDateTime},
        {option.lblOption[OptionPage::InstrumentClockCaption], textid::InstrumentDateTime},
        {option.lblOption[OptionPage::IntervalCaption], textid::IntervalTrendTime},
        {option.lblOption[OptionPage::IntermittenceCaption], textid::IntermittenceTime},
        {option.lblOption[OptionPage::OverwriteCaption], textid::LoggerOverwrite},
        {option.lblOption[OptionPage::DateFormatCaption], textid::SetDateFormat},
        {option.lblO4, textid::BleAutoShutoff},
        {option.lblOption[OptionPage::BleProgramNoCaption], textid::BleProgramNo},
        {option.lblOption[OptionPage::BumpTestStartCaption], textid::StartAfterBumpTest},
        {option.lblOption[OptionPage::CalibrationStartCaption], textid::StartAfterCalibration},
        {option.lblXA, textid::AlarmSilence},
        {option.cmdOption[OptionPage::UpdateCommand], textid::UpdateCommand},
        {option.cmdOption[OptionPage::DateTimeCommand], textid::DateTimeSetCommand},
        {option.cmdOption[OptionPage::CalibrationCommand], textid::CalibrationCommand},
        {option.cmdOption[OptionPage::DefaultSetCommand], textid::DefaultSet},
        {option.fraOption[OptionPage::CalibrationFrame], textid::CalibrationCommand},
        {option.cmdCal[OptionPage::ZeroButton], textid::ZeroCommand},
        {option.cmdCal[OptionPage::SpanButton], textid::SpanCommand},
        {option.cmdCal[OptionPage::ExitCalibrationButton], textid::ExitCalibration},
    };
}

} // namespace

// Call it with the pages and their controls in place, because the table copies the control
// pointers as they are at that moment.
void LoadCaptions(const MainWindowParts &window)
{
    window.form->setWindowTitle(programTitle());
    // The range-for keeps the returned vector alive until the loop ends, so the references into it
    // stay valid. Captions are set in table order, so a control entered twice would end with its
    // later text.
    for (const auto &[control, id] : captionTable(window))
        pagecontrols::setCaption(control, modMain::LoadText(id));

    // Gas names come from this object and not from a numbered text, which is why the captions
    // below cannot stand in the table.
    const clsInstrument &defaults = Globals::InstrumentDefaults();
    BrowsePage &browse = *window.pages.browse;
    // Boxes 0 to 4 show the bare names of gases 0 to 4. The event and cursor boxes belong to the
    // same array and have their texts from the table by now; a longer loop that reached them would
    // overwrite those.
    for (int k = 0; k <= 4; ++k)
        browse.chkBrowse[k]->setText(defaults.gasName(k));
    OptionPage &option = *window.pages.option;
    // The buttons count from 1 and the gases from 0: button 1 takes gas 0 and button 6 takes gas
    // 5. The name is filled into the GraphColour text, so the words around it and their order are
    // left to that text.
    for (int k = 1; k <= 6; ++k)
        option.cmdOptionDisp[k]->setText(modMain::LoadText(textid::GraphColour, {defaults.gasName(k - 1)}));
    // One text holds the headings of the whole grid and is passed as a format string, so a change
    // to its wording must keep its structure as well.
    option.vfgCal->setFormatString(modMain::LoadText(textid::GasEnableReadingHeadings));
}

} // namespace frmMainCaptions
