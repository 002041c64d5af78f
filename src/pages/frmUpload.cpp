#include "pages/frmUpload.h"

#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "platform/ControlPlace.h"
#include "platform/ScreenRule.h"
#include "platform/SwitchWithDefault.h"
#include "platform/UserInput.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

namespace {

// Lengths in twips.
constexpr double LabelHeight = 612;
constexpr double Margin = 60;
constexpr double ExtraWidth = 240;
// Pixels of the picture and of the window's width.
constexpr int PicturePixels = 64;
constexpr int WidthPixels = 288;

constexpr int FocusIntervalMs = 500;

const char MovingPictureFile[] = "Filemove.gif";

// The text of the caption and the label by OperationState.
int textOfState(Operation operation)
{
    KV_SWITCH_WITH_DEFAULT (operation) {
    case Operation::Download:
    case Operation::Uploading: return textid::NowUploading;
    case Operation::ZeroCalibration: return textid::AdjustingZero;
    case Operation::SpanCalibration: return textid::AdjustingSpan;
    case Operation::Saving: return textid::NowWriting;
    default: return textid::NowDownloading; // None, CompleteDownload, Automatic and the unnamed 7
    }
}

} // namespace

frmUpload::frmUpload(Cancel cancel, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_amnUpload(new QLabel(this)),
      m_lblUpload(new QLabel(this)), m_cmdUpload(new QPushButton(this)), m_tmrInter(this)
{
    setObjectName(QStringLiteral("frmUpload"));
    m_amnUpload->setObjectName(QStringLiteral("amnUpload"));
    m_amnUpload->setAlignment(Qt::AlignCenter);
    m_lblUpload->setObjectName(QStringLiteral("lblUpload"));
    m_lblUpload->setAlignment(Qt::AlignCenter);
    m_lblUpload->setWordWrap(true);
    m_cmdUpload->setObjectName(QStringLiteral("cmdUpload"));
    m_cmdUpload->setAutoDefault(false);
    // It only raises a flag: it takes its click even while a statement waits for a held database,
    // so that a waiting import can be cancelled.
    userinput::takesInputWhileWaiting(*m_cmdUpload);
    m_tmrInter.setObjectName(QStringLiteral("tmrInter"));
    m_tmrInter.setInterval(FocusIntervalMs);

    connect(m_cmdUpload, &QPushButton::clicked, this, &frmUpload::cmdUpload_Click);
    connect(&m_tmrInter, &QTimer::timeout, this, [this] {
        if (isVisible() && !ownsActiveWindow())
            activateWindow();
    });
    Form_Load(cancel);
    m_tmrInter.start();
}

void frmUpload::Form_Load(Cancel cancel)
{
    // The window is laid out for the display font it takes.
    modMain::ApplyDisplayFont(*this);
    const QString text = modMain::LoadText(textOfState(Globals::OperationState));
    setWindowTitle(text);
    m_lblUpload->setText(text);
    const bool cancelOffered = cancel == Cancel::Offered;
    if (cancelOffered)
        m_cmdUpload->setText(modMain::LoadText(textid::ProgressCancelCaption));
    setCancelButtonShown(cancelOffered);

    place::CentreOnScreen(this);

    m_canceled = false;

    // A missing picture leaves the animation empty.
    const QString picture = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(MovingPictureFile));
    if (QFile::exists(picture)) {
        auto *movie = new QMovie(picture, QByteArray(), m_amnUpload);
        m_amnUpload->setMovie(movie);
        movie->start();
    }
}

// The window's size: the picture, the label twice over, and 0.6 of a label height more for the
// cancel button when it is shown. The border is fixed.
void frmUpload::applyWindowSize()
{
    const double labelRows = m_cmdUpload->isVisibleTo(this) ? 2.6 : 2.0;
    // The picture keeps its pixels; the width it was drawn for grows with the window's design.
    const int widthPixels = place::ToPixelsX(this, WidthPixels * twips::perPixelX() + ExtraWidth);
    const int heightPixels = PicturePixels + place::ToPixelsY(this, LabelHeight * labelRows);
    setFixedSize(widthPixels, heightPixels);
}

void frmUpload::layoutControls()
{
    qint32 innerWidth = 0;
    qint32 innerHeight = 0;
    modMain::ClientSizeTwips(*this, innerWidth, innerHeight);
    const double pictureHeight = place::FromPixelsY(this, PicturePixels);
    const double controlWidth = innerWidth - 2 * Margin;

    place::Move(m_amnUpload, Margin, Margin, controlWidth, pictureHeight);
    const double labelTop = Margin + pictureHeight + Margin;
    place::Move(m_lblUpload, Margin, labelTop, controlWidth, LabelHeight);
    if (m_cmdUpload->isVisibleTo(this)) {
        const double buttonTop = labelTop + LabelHeight + Margin;
        const double buttonHeight = innerHeight - labelTop - LabelHeight - 2 * Margin;
        place::Move(m_cmdUpload, Margin, buttonTop, controlWidth, qMax(0.0, buttonHeight));
    }
}

bool frmUpload::ownsActiveWindow() const
{
    for (const QWidget *window = QApplication::activeWindow(); window; window = window->parentWidget())
        if (window->parentWidget() == this)
            return true;
    return false;
}

void frmUpload::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void frmUpload::setCancelButtonShown(bool shown)
{
    m_cmdUpload->setVisible(shown);
    applyWindowSize();
    layoutControls();
}

void frmUpload::closeEvent(QCloseEvent *event)
{
    // No close box: the window manager's close request is refused; the owner deletes the window.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmUpload::reject()
{
    cancelOperation();
}

void frmUpload::cancelOperation()
{
    if (m_cmdUpload->isVisibleTo(this))
        m_cmdUpload->click();
}

void frmUpload::cmdUpload_Click()
{
    m_lblUpload->setText(modMain::LoadText(textid::NowCancelProcessing));
    m_canceled = true;
    m_cmdUpload->setEnabled(false);
    emit cancelPressed();
}
