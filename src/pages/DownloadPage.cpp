/*
 * Builds the download page's widgets at fixed design positions and appends coloured lines to its
 * log box. The constructor creates the status lamps, the log and three further frames through one
 * builder each, and every builder creates its frame before the widgets inside it. The widgets are
 * kept in indexed arrays whose positions match the header's enums, so loop order and enum values
 * have to change together. No command is connected to an action here.
 */
#include "pages/DownloadPage.h"

#include "pages/CaptionLabel.h"
#include "pages/StatusLamp.h"
#include "platform/PageControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

using pagecontrols::make;

DownloadPage::DownloadPage(QWidget *parent) : MenuPage(0, QStringLiteral("Download"), parent)
{
    buildStatusFrame();
    lblTitle0 = make<QLabel>(this, QStringLiteral("lblTitle"), 0, 120, 900, 900, 225);
    lblTitle0->setText(QStringLiteral("Infomation"));
    pagecontrols::setAutoSize(lblTitle0);
    rtbLog = make<QTextEdit>(this, QStringLiteral("rtbLog"), 120, 1245, 6000, 3000);
    rtbLog->setReadOnly(true);
    // The box follows its newest line: the text is laid out after it is added, so the end is
    // only known once the scroll range has grown.
    QScrollBar *bar = rtbLog->verticalScrollBar();
    // Scrolls to the new maximum whenever the range changes, even if the user had scrolled up.
    // Passing the bar as context ends the connection when the bar is destroyed.
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int maximum) { bar->setValue(maximum); });
    buildIdentityFrame();
    buildAutomaticModeFrame();
    buildCommandFrame();
}

void DownloadPage::addStatusLine(const QString &text, const QColor &colour)
{
    // A cursor of its own, moved to the end, makes the text land there wherever the user has
    // clicked or selected.
    QTextCursor cursor(rtbLog->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // The colour belongs to the inserted text alone, so earlier lines keep theirs.
    format.setForeground(colour);
    cursor.insertText(text + QLatin1Char('\n'), format);
    // The box works with its own copy of the cursor, so it has to be given this one to move to the
    // end; a selection in the box is lost.
    rtbLog->setTextCursor(cursor);
}

void DownloadPage::buildStatusFrame()
{
    fraDown[StatusFrame] = make<QGroupBox>(this, QStringLiteral("fraDown"), StatusFrame, 120, 240, 4212, 612);
    fraDown[StatusFrame]->setTitle(QStringLiteral("Status"));
    // The caption of each lamp.
    const int captionIndex[] = {SerialPortCaption, ConnectCaption, CalUnitCaption, CalGasCaption};
    const char *captions[] = {"Serial Port", "Connect", "Cal.Unit", "Cal.Gas"};
    for (int k = 0; k < 4; ++k) {
        // Gives lefts of 120, 1173, 2226 and 3279; each caption starts 260 further right, clear of
        // the 200 wide lamp.
        const int left = 120 + 1053 * k;
        shpStatus[k] = make<StatusLamp>(fraDown[StatusFrame], QStringLiteral("shpStatus"), k, left, 240, 200, 200);
        QLabel *caption = make<CaptionLabel>(fraDown[StatusFrame], QStringLiteral("lblStatus"), captionIndex[k],
                                             left + 260, 240, k == 0 ? 1092 : 852, 252);
        caption->setText(QString::fromLatin1(captions[k]));
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblStatus[captionIndex[k]] = caption;
    }
}

void DownloadPage::buildIdentityFrame()
{
    fraDown[IdentityFrame] = make<QGroupBox>(this, QStringLiteral("fraDown"), IdentityFrame, 120, 4500, 6000, 2400);
    fraDown[IdentityFrame]->setTitle(QStringLiteral("Instrument"));
    fraDown3Ceneter = make<QFrame>(fraDown[IdentityFrame], QStringLiteral("fraDown3Ceneter"), 472, 472, 5055, 975);
    const char *captions[] = {"Serial No.", "Station ID", "User ID"};
    for (int k = 0; k < 3; ++k) {
        // Rows at 180, 420 and 660. In each, the caption is label 2 + k and its value box label 5
        // + k, so the third row pairs labels 4 and 7.
        const int top = 180 + 240 * k;
        auto *caption =
            make<CaptionLabel>(fraDown3Ceneter, QStringLiteral("lblStatus"), SerialNoCaption + k, 240, top, 810, 225);
        // The room runs from the caption's left to the value box less a gap of 60: 2400 - 240 - 60
        // = 2100, converted to pixels.
        caption->setRoom(place::ToPixelsX(caption, kIdentityValueLeft - 240 - 60));
        caption->setText(QString::fromLatin1(captions[k]));
        pagecontrols::setAutoSize(caption);
        lblStatus[SerialNoCaption + k] = caption;
        lblStatus[SerialNoBox + k] = pagecontrols::makeValueBox(fraDown3Ceneter, QStringLiteral("lblStatus"),
                                                                SerialNoBox + k, kIdentityValueLeft, top, 2415, 255);
    }
    picOptionToTavon = make<QFrame>(fraDown[IdentityFrame], QStringLiteral("picOptionToTavon"), 120, 1740, 5055, 615);
    lblStatus[SuffixCaption] =
        make<QLabel>(picOptionToTavon, QStringLiteral("lblStatus"), SuffixCaption, 240, 60, 600, 225);
    lblStatus[SuffixCaption]->setText(QStringLiteral("suffix"));
    pagecontrols::setAutoSize(lblStatus[SuffixCaption]);
    txtSuffix = make<QLineEdit>(picOptionToTavon, QStringLiteral("txtSuffix"), 240, 300, 4575, 270);
}

void DownloadPage::buildAutomaticModeFrame()
{
    fraDown[AutoModeFrame] = make<QGroupBox>(this, QStringLiteral("fraDown"), AutoModeFrame, 6300, 240, 2652, 1095);
    fraDown[AutoModeFrame]->setTitle(QStringLiteral("Automatic Mode"));
    const char *captions[] = {"Automatic Download", "Automatic Data Removal", "Automatic Termination"};
    for (int k = 0; k < 3; ++k) {
        // The index k is also the AutoModeBox value, so the captions above must stay in that
        // order.
        chkAutoLoad[k] =
            make<QCheckBox>(fraDown[AutoModeFrame], QStringLiteral("chkAutoLoad"), k, 120, 240 + 240 * k, 2412, 225);
        chkAutoLoad[k]->setText(QString::fromLatin1(captions[k]));
    }
}

void DownloadPage::buildCommandFrame()
{
    fraDown[CommandFrame] = make<QGroupBox>(this, QStringLiteral("fraDown"), CommandFrame, 6300, 1335, 2652, 5000);
    fraDown[CommandFrame]->setTitle(QStringLiteral("Download Command"));
    const char *captions[] = {"Complete Download", "Instrument Information", "Download Logger Data",
                              "Clear Logger Data", "Power Off"};
    for (int k = 0; k < 5; ++k) {
        // Tops run from 240 to 2400 in steps of 540, in the order of the Command enum.
        cmdDown[k] =
            make<QPushButton>(fraDown[CommandFrame], QStringLiteral("cmdDown"), k, 120, 240 + 540 * k, 2412, 420);
        cmdDown[k]->setText(QString::fromLatin1(captions[k]));
        // Usable once an instrument is connected.
        cmdDown[k]->setEnabled(false);
    }
    // Step 6 puts this button at 3480 and leaves the place at 2940 empty, setting it apart from
    // the five above. Unlike them it is not disabled here.
    cmdInportDat =
        make<QPushButton>(fraDown[CommandFrame], QStringLiteral("cmdInportDat"), 120, 240 + 540 * 6, 2412, 420);
    cmdInportDat->setText(QStringLiteral("LOCAL BIN.DAT IMPORT"));
}
