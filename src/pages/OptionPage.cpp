/*
 * Builds the controls of the Option page at their design places in twips and leaves them without
 * behaviour; OptionSettings fills them and connects the settings controls and the alarm grid. The
 * constructor builds the display frame, the settings frame, the command buttons, the calibration
 * frame and the alarm grid, in that order. Controls are kept in arrays whose indexes are the enums
 * of the header, so a control's index, its object name and its slot belong together. Controls not
 * needed at first are created all the same and hidden, which keeps every slot filled.
 */
#include "pages/OptionPage.h"

#include "pages/CaptionLabel.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using pagecontrols::make;
using pagecontrols::makeGrid;

namespace {

// A caption label of the settings frame: index, place, size, design caption.
struct SettingCaption
{
    int index;
    int top;
    int width;
    int height;
    const char *caption;
};

// These eleven rows, the intermittence caption and the three value boxes made in
// buildSettingsFrame together fill the 15 slots of lblOption. A row left out would leave a null
// pointer in its slot.
constexpr SettingCaption kSettingCaptions[] = {
    {OptionPage::SerialNoCaption, 30, 2655, 255, "User ID"},
    {OptionPage::StationIdCaption, 390, 2655, 255, "Station ID"},
    {OptionPage::UserIdCaption, 780, 2655, 255, "Serial No."},
    {OptionPage::IntervalCaption, 1170, 2670, 225, "Interval Time"},
    {OptionPage::OverwriteCaption, 1560, 2175, 225, "Logger Over Write"},
    {OptionPage::PcClockCaption, 1920, 1695, 255, "PC DateTime"},
    {OptionPage::InstrumentClockCaption, 2291, 2175, 255, "KV-5730 DateTime"},
    {OptionPage::DateFormatCaption, 2662, 2175, 225, "Logger Over Write"},
    {OptionPage::BleProgramNoCaption, 3435, 1695, 255, "BLE Program No"},
    // Two lines each, with room for the lines of a larger font, whose height grows by whole pixels.
    {OptionPage::BumpTestStartCaption, 3780, 2160, 480, "Automatic start after successful calibration"},
    {OptionPage::CalibrationStartCaption, 4335, 2160, 480, "Automatic start after successful bump tes"},
};

QComboBox *makeList(QWidget *parent, const QString &name, int left, int top, int width, const QStringList &items)
{
    // All the lists share one height, so callers give only the place and the width. An empty
    // `items` makes a list to be filled later, as for stations and users.
    auto *list = make<QComboBox>(parent, name, left, top, width, 345);
    list->addItems(items);
    return list;
}

} // namespace

OptionPage::OptionPage(QWidget *parent) : MenuPage(5, QStringLiteral("Set"), parent)
{
    buildDisplayFrame();
    buildSettingsFrame();
    const char *commands[] = {"Update", "Date/Time Set", "Calibration", "Default Set"};
    for (int k = 0; k < 4; ++k) {
        // The pitch of 1080 is 12 less than the width, so neighbouring buttons overlap slightly:
        // the first spans 2760 to 3852 and the second starts at 3840.
        cmdOption[k] = make<QPushButton>(this, QStringLiteral("cmdOption"), k, 2760 + 1080 * k, 2640, 1092, 372);
        cmdOption[k]->setText(QString::fromLatin1(commands[k]));
    }
    cmdOption[DefaultSetCommand]->hide();
    // Built after the settings frame and the buttons: a later sibling stacks above earlier ones,
    // so this frame covers what lies beneath it when it is shown.
    buildCalibrationFrame();
    // OptionSettings writes the first gas into row 2, so its kFirstGasRow and the number of fixed
    // rows must change together.
    vfgOption = makeGrid(this, QStringLiteral("vfgOption"), 120, 5400, 10000, 2000);
    // Titles and headings above, gas captions on the left.
    vfgOption->setFixedRows(2);
    vfgOption->setFixedCols(1);
}

void OptionPage::buildDisplayFrame()
{
    fraOption[DisplayFrame] = make<QGroupBox>(this, QStringLiteral("fraOption"), DisplayFrame, 120, 240, 2655, 5000);
    fraOption[DisplayFrame]->setTitle(QStringLiteral("Font And Color"));
    fraOptionCenter0 = make<QFrame>(fraOption[DisplayFrame], QStringLiteral("fraOptionCenter0"), 300, 900,
                                    kDisplayFrameWidth, kDisplayFrameHeight);
    const char *captions[] = {"Font",
                              "Graph Color - HC",
                              "Graph Color - OXY",
                              "Graph Color - H2S",
                              "Graph Color - CO",
                              "Graph Color - sm1",
                              "Graph Color - sm2",
                              "Factory Setting",
                              "FRAM DUMP"};
    for (int k = 0; k < 9; ++k) {
        // The last button starts at 360 * 8 = 2880 and ends at 3132, just inside the frame's
        // height of 3135; another button would need a higher frame.
        cmdOptionDisp[k] = make<QPushButton>(fraOptionCenter0, QStringLiteral("cmdOptionDisp"), k, 0,
                                             kDisplayButtonPitch * k, kDisplayButtonWidth, kDisplayButtonHeight);
        cmdOptionDisp[k]->setText(QString::fromLatin1(captions[k]));
    }
    // The pitch takes no account of hiding, so the design keeps a gap here, with button (5) at
    // 1800 and button (7) at 2520.
    cmdOptionDisp[HiddenColourButton]->hide();
}

void OptionPage::buildSettingsFrame()
{
    fraOption[SettingsFrame] = make<QGroupBox>(this, QStringLiteral("fraOption"), SettingsFrame, 2895, 240, 6500, 5500);
    fraOption[SettingsFrame]->setTitle(QStringLiteral("KV-Dorin Status"));
    fraOptionCenter1 = make<QFrame>(fraOption[SettingsFrame], QStringLiteral("fraOptionCenter1"), 300, 200, 5895, 5115);
    QFrame *center = fraOptionCenter1;

    // The captions stand left of the entries; what does not fit before them is cut short.
    const int captionRoom = place::ToPixelsX(center, kEntryLeft - 60);
    for (const SettingCaption &caption : kSettingCaptions) {
        auto *label = make<CaptionLabel>(center, QStringLiteral("lblOption"), caption.index, 0, caption.top,
                                         caption.width, caption.height);
        label->setText(QString::fromLatin1(caption.caption));
        // Only the rows 480 high take two lines; the others are 225 or 255 high and stay on one.
        label->setWordWrap(caption.height > 300);
        label->setRoom(captionRoom);
        lblOption[caption.index] = label;
    }
    // Boxes (1) and (2) land at 360 and 720, the places of the station and user lists, which are
    // created afterwards and so lie on top.
    for (int k = 0; k < 3; ++k)
        txtOption[k] = make<QLineEdit>(center, QStringLiteral("txtOption"), k, kEntryLeft, 360 * k, 3495, 330);
    cmbStation = makeList(center, QStringLiteral("cmbStation"), kEntryLeft, 360, 3495, {});
    cmbUser = makeList(center, QStringLiteral("cmbUser"), kEntryLeft, 720, 3495, {});
    // The order of the entries counts: OptionSettings picks entry 5, "300", as the one to show
    // while no settings are read. The intermittence list has "300" at 5 too.
    cmbInterval = makeList(center, QStringLiteral("cmbInterval"), kEntryLeft, 1080, 855,
                           {"10", "20", "30", "60", "180", "300", "600"});
    lblOption[IntermittenceCaption] =
        make<QLabel>(center, QStringLiteral("lblOption"), IntermittenceCaption, 3360, 1200, 1635, 255);
    lblOption[IntermittenceCaption]->setText(QStringLiteral("Intermittence Time"));
    lblOption[IntermittenceCaption]->hide();
    cmbIntermittence =
        makeList(center, QStringLiteral("cmbIntermittence"), 5040, 1080, 735, {"30", "60", "120", "180", "240", "300"});
    cmbIntermittence->hide();
    chkOverWrite = make<QCheckBox>(center, QStringLiteral("chkOverWrite"), kEntryLeft, 1560, 495, 255);
    lblOption[PcClock] =
        pagecontrols::makeValueBox(center, QStringLiteral("lblOption"), PcClock, kEntryLeft, 1920, 2535, 255, true);
    lblOption[InstrumentClock] = pagecontrols::makeValueBox(center, QStringLiteral("lblOption"), InstrumentClock,
                                                            kEntryLeft, 2280, 2535, 255, true);
    lblOption[DateFormatCaption]->hide();
    cmbDateFormat = makeList(center, QStringLiteral("cmbDateFormat"), kEntryLeft, 2640, 2535, {});
    cmbDateFormat->hide();
    // This label and its tick box start hidden; OptionSettings shows them, with the BLE program
    // number, when the instrument's BLE() is not 0.
    auto *shutoff = make<CaptionLabel>(center, QStringLiteral("lblO4"), 0, 3090, 2190, 225);
    shutoff->setText(QStringLiteral("BLE auto shutoff when idle"));
    shutoff->setRoom(captionRoom);
    pagecontrols::setAutoSize(shutoff);
    lblO4 = shutoff;
    lblO4->hide();
    chkO4 = make<QCheckBox>(center, QStringLiteral("chkO4"), kEntryLeft, 3045, 585, 285);
    chkO4->hide();
    lblOption[BleProgramNoCaption]->hide();
    lblOption[BleProgramNo] = pagecontrols::makeValueBox(center, QStringLiteral("lblOption"), BleProgramNo, kEntryLeft,
                                                         3420, 2415, 255, true);
    lblOption[BleProgramNo]->hide();
    Check1[BumpTestStartBox] =
        make<QCheckBox>(center, QStringLiteral("Check1"), BumpTestStartBox, kEntryLeft, 3795, 480, 285);
    Check1[CalibrationStartBox] =
        make<QCheckBox>(center, QStringLiteral("Check1"), CalibrationStartBox, kEntryLeft, 4335, 585, 285);
    auto *silence = make<CaptionLabel>(center, QStringLiteral("lblXA"), 0, 4860, 2070, 225);
    silence->setText(QStringLiteral("BuzzerSilence"));
    silence->setRoom(captionRoom);
    lblXA = silence;
    chkXA = make<QCheckBox>(center, QStringLiteral("chkXA"), kEntryLeft, 4830, 525, 270);
}

void OptionPage::buildCalibrationFrame()
{
    // Takes the same left, top and width as the settings frame, whose place it fills during
    // calibration.
    fraOption[CalibrationFrame] =
        make<QGroupBox>(this, QStringLiteral("fraOption"), CalibrationFrame, 2895, 240, 6500, 5000);
    fraOption[CalibrationFrame]->setTitle(QStringLiteral("Calibration"));
    fraOption[CalibrationFrame]->hide();
    vfgCal = makeGrid(fraOption[CalibrationFrame], QStringLiteral("vfgCal"), 120, 240, 6260, 3500);
    const char *captions[] = {"Zero", "Span", "Exit Calibration"};
    for (int k = 0; k < 3; ++k) {
        // The buttons stand 160 apart: 1940 wide at a pitch of 2100, so the third ends at 120 +
        // 4200 + 1940 = 6260.
        cmdCal[k] = make<QPushButton>(fraOption[CalibrationFrame], QStringLiteral("cmdCal"), k, 120 + 2100 * k, 3860,
                                      1940, 900);
        cmdCal[k]->setText(QString::fromLatin1(captions[k]));
    }
}
