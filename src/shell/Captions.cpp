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
    const DownloadPage &down = *p.download;
    const InstrumentsPage &inst = *p.instruments;
    const LogPage &log = *p.log;
    const BrowsePage &browse = *p.browse;
    const HistoryPage &history = *p.history;
    const OptionPage &option = *p.option;
    const auto &cmdInst = window.cmdInst;
    return {
        {cmdInst[0], textid::DownloadTab},
        {cmdInst[1], textid::InstrumentInformationCommand},
        {cmdInst[2], textid::DataCommand},
        {cmdInst[3], textid::LastCalibrationCommand},
        {cmdInst[4], textid::SetCommand},
        {cmdInst[5], textid::ExitCommand},

        {p.download, textid::DownloadTab},
        {down.fraDown[0], textid::StatusFrame},
        {down.lblStatus[0], textid::SerialPortLabel},
        {down.lblStatus[1], textid::ConnectLabel},
        {down.lblTitle0, textid::DownloadState},
        {down.fraDown[3], textid::InstrumentCaption},
        {down.lblStatus[2], textid::DownloadSerialNoLabel},
        {down.lblStatus[3], textid::DownloadStationIdLabel},
        {down.lblStatus[4], textid::DownloadUserIdLabel},
        {down.lblStatus[11], textid::FilenameSuffixLabel},
        {down.fraDown[1], textid::AutomaticModeFrame},
        {down.chkAutoLoad[0], textid::AutomaticDownload},
        {down.chkAutoLoad[1], textid::AutomaticDataRemoval},
        {down.chkAutoLoad[2], textid::AutomaticTermination},
        {down.fraDown[2], textid::DownloadCommandsFrame},
        {down.cmdDown[0], textid::CompleteDownload},
        {down.cmdDown[1], textid::InstrumentInformationDownload},
        {down.cmdDown[2], textid::DownloadLoggerData},
        {down.cmdDown[3], textid::ClearLoggerData},
        {down.cmdDown[4], textid::PowerOffCommand},

        {p.instruments, textid::InstrumentInformationTab},
        {inst.fraInst, textid::InstrumentStatusFrame},
        {inst.lblInst[0], textid::InstrumentSerialNoLabel},
        {inst.lblInst[1], textid::InstrumentStationIdLabel},
        {inst.lblInst[2], textid::InstrumentUserIdLabel},
        {inst.lblInst[6], textid::RomNumberLabel},
        {inst.lblInst[8], textid::SumLabel},

        {p.log, textid::DataTab},
        {log.chkLog[0], textid::SerialNoColumn},
        {log.chkLog[1], textid::StationIdColumn},
        {log.chkLog[2], textid::UserIdColumn},
        {log.cmdDetail, textid::ViewDataCaption},
        {log.cmdLogInst, textid::InstrumentCaption},

        {p.browse, textid::DataView},
        {browse.optBrowse[0], textid::TableView},
        {browse.optBrowse[1], textid::GraphView},
        {browse.chkBrowse[6], textid::EventBox},
        {browse.chkBrowse[7], textid::CursorBox},
        {browse.lblTitle1, textid::Zoom},
        {browse.cmdBrowse[0], textid::PrintCommand},
        {browse.cmdBrowse[1], textid::ToClipboard},
        {browse.cmdBrowse[2], textid::ExportTitle},
        {browse.cmdBrowse[3], textid::SummaryCommand},
        {browse.cmdBrowse[4], textid::ReturnCommand},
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
        {option.fraOption[0], textid::FontAndColour},
        {option.cmdOptionDisp[7], textid::DetailSettings},
        {option.fraOption[1], textid::OptionStatusFrame},
        {option.lblOption[0], textid::OptionSerialNoLabel},
        {option.lblOption[1], textid::OptionStationIdLabel},
        {option.lblOption[2], textid::OptionUserIdLabel},
        {option.lblOption[3], textid::PcDateTime},
        {option.lblOption[4], textid::InstrumentDateTime},
        {option.lblOption[7], textid::IntervalTrendTime},
        {option.lblOption[8], textid::IntermittenceTime},
        {option.lblOption[9], textid::LoggerOverwrite},
        {option.lblOption[10], textid::SetDateFormat},
        {option.lblO4, textid::BleAutoShutoff},
        {option.lblOption[12], textid::BleProgramNo},
        {option.lblOption[13], textid::StartAfterBumpTest},
        {option.lblOption[14], textid::StartAfterCalibration},
        {option.lblXA, textid::AlarmSilence},
        {option.cmdOption[0], textid::UpdateCommand},
        {option.cmdOption[1], textid::DateTimeSetCommand},
        {option.cmdOption[2], textid::CalibrationCommand},
        {option.cmdOption[3], textid::DefaultSet},
        {option.fraOption[2], textid::CalibrationCommand},
        {option.cmdCal[0], textid::ZeroCommand},
        {option.cmdCal[1], textid::SpanCommand},
        {option.cmdCal[2], textid::ExitCalibration},
    };
}

} // namespace

void LoadCaptions(const MainWindowParts &window)
{
    window.form->setWindowTitle(programTitle());
    for (const auto &[control, id] : captionTable(window))
        pagecontrols::setCaption(control, modMain::LoadText(id));

    const clsInstrument &defaults = Globals::InstrumentDefaults();
    BrowsePage &browse = *window.pages.browse;
    for (int k = 0; k <= 4; ++k)
        browse.chkBrowse[k]->setText(defaults.gasName(k));
    OptionPage &option = *window.pages.option;
    for (int k = 1; k <= 6; ++k)
        option.cmdOptionDisp[k]->setText(modMain::LoadText(textid::GraphColour, {defaults.gasName(k - 1)}));
    option.vfgCal->setFormatString(modMain::LoadText(textid::GasEnableReadingHeadings));
}

} // namespace frmMainCaptions
