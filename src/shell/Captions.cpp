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
        {cmdInst[0], 5002},
        {cmdInst[1], 5003},
        {cmdInst[2], 5004},
        {cmdInst[3], 5009},
        {cmdInst[4], 5006},
        {cmdInst[5], 5007},

        {p.download, 5002},
        {down.fraDown[0], 5021},
        {down.lblStatus[0], 5022},
        {down.lblStatus[1], 5023},
        {down.lblTitle0, 5012},
        {down.fraDown[3], 5025},
        {down.lblStatus[2], 5026},
        {down.lblStatus[3], 5027},
        {down.lblStatus[4], 5028},
        {down.lblStatus[11], 5048},
        {down.fraDown[1], 5032},
        {down.chkAutoLoad[0], 5033},
        {down.chkAutoLoad[1], 5034},
        {down.chkAutoLoad[2], 5063},
        {down.fraDown[2], 5035},
        {down.cmdDown[0], 5036},
        {down.cmdDown[1], 5037},
        {down.cmdDown[2], 5038},
        {down.cmdDown[3], 5040},
        {down.cmdDown[4], 5041},

        {p.instruments, 5051},
        {inst.fraInst, 5052},
        {inst.lblInst[0], 5053},
        {inst.lblInst[1], 5054},
        {inst.lblInst[2], 5055},
        {inst.lblInst[6], 5056},
        {inst.lblInst[8], 5060},

        {p.log, 5101},
        {log.chkLog[0], 5102},
        {log.chkLog[1], 5104},
        {log.chkLog[2], 5103},
        {log.cmdDetail, 5005},
        {log.cmdLogInst, 5025},

        {p.browse, 5151},
        {browse.optBrowse[0], 5152},
        {browse.optBrowse[1], 5153},
        {browse.chkBrowse[6], 5154},
        {browse.chkBrowse[7], 5155},
        {browse.lblTitle1, 5156},
        {browse.cmdBrowse[0], 5161},
        {browse.cmdBrowse[1], 5157},
        {browse.cmdBrowse[2], 5158},
        {browse.cmdBrowse[3], 5159},
        {browse.cmdBrowse[4], 9101},
        {browse.chkEvent, 5160},
        {browse.chkOutline, 5164},

        {p.history, 5254},
        {history.optHistory[0], 5251},
        {history.optHistory[1], 5252},
        {history.optHistory[2], 5253},
        {history.cmdLastCal, 5161},
        {history.fraMenu41, 5254},
        {history.fraMenu42, 5258},
        {history.optBumpHistory[0], 5255},
        {history.optBumpHistory[1], 5256},
        {history.optBumpHistory[2], 5257},
        {history.cmdLastBump, 5161},

        {p.option, 5201},
        {option.fraOption[0], 5202},
        {option.cmdOptionDisp[7], 5226},
        {option.fraOption[1], 5208},
        {option.lblOption[0], 5209},
        {option.lblOption[1], 5210},
        {option.lblOption[2], 5211},
        {option.lblOption[3], 5212},
        {option.lblOption[4], 5213},
        {option.lblOption[7], 5223},
        {option.lblOption[8], 5224},
        {option.lblOption[9], 8009},
        {option.lblOption[10], 8071},
        {option.lblO4, 5237},
        {option.lblOption[12], 5234},
        {option.lblOption[13], 8139},
        {option.lblOption[14], 8140},
        {option.lblXA, 8048},
        {option.cmdOption[0], 5214},
        {option.cmdOption[1], 5215},
        {option.cmdOption[2], 5216},
        {option.cmdOption[3], 5221},
        {option.fraOption[2], 5216},
        {option.cmdCal[0], 5218},
        {option.cmdCal[1], 5219},
        {option.cmdCal[2], 5220},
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
