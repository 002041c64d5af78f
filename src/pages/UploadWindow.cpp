/*
 * Holds at most one frmUpload and passes captions, progress and the cancel state between it and
 * the operation. Show and ShowBlocking create the window on demand, Unload destroys it, and the
 * label and button calls do nothing while there is none. Progress texts that come too fast are
 * held back, and a timer draws the last of them.
 */
#include "pages/UploadWindow.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/frmUpload.h"

#include <QLabel>
#include <QPushButton>

UploadWindow::UploadWindow(uclKvif &link, QWidget *owner) : m_link(link), m_owner(owner)
{
    m_labelTimer.setSingleShot(true);
    // The timer is the context object, so the connection ends with this member and the lambda
    // cannot outlive the object it captures.
    QObject::connect(&m_labelTimer, &QTimer::timeout, &m_labelTimer, [this] { drawLabel(m_pendingLabel); });
}

UploadWindow::~UploadWindow() = default;

void UploadWindow::Show(const QString &caption)
{
    load(caption);
    m_window->show();
}

void UploadWindow::load(const QString &caption)
{
    if (!m_window) {
        m_window = std::make_unique<frmUpload>(m_link, m_owner);
        m_canceled = false;
        // Lets the first progress text of a new window be drawn at once.
        m_labelDrawn.invalidate();
    }
    if (!caption.isEmpty())
        m_window->setWindowTitle(caption);
}

void UploadWindow::Unload()
{
    if (!m_window)
        return;
    // Taken before the window goes, since Canceled() answers from this copy afterwards.
    m_canceled = m_window->Canceled();
    m_labelTimer.stop();
    m_window.reset();
}

bool UploadWindow::Canceled() const
{
    return m_window ? m_window->Canceled() : m_canceled;
}

void UploadWindow::setLabel(const QString &text)
{
    if (!m_window)
        return;
    // A waiting progress text is older than this one and would overwrite it.
    m_labelTimer.stop();
    drawLabel(text);
}

void UploadWindow::setProgressLabel(const QString &text)
{
    if (!m_window)
        return;
    if (!m_labelDrawn.isValid() || m_labelDrawn.elapsed() >= LabelIntervalMs) {
        setLabel(text);
        return;
    }
    // Only the latest text is kept, and a running timer is not restarted, or a steady stream of
    // calls would keep putting off the drawing. With an interval of 100 ms and 30 gone, it waits
    // 70.
    m_pendingLabel = text;
    if (!m_labelTimer.isActive())
        m_labelTimer.start(int(LabelIntervalMs - m_labelDrawn.elapsed()));
}

void UploadWindow::drawLabel(const QString &text)
{
    if (!m_window)
        return;
    m_window->lblUpload()->setText(text);
    // Paints now, without waiting for control to return to the event loop.
    m_window->lblUpload()->repaint();
    m_labelDrawn.start();
}

void UploadWindow::showCancelButton()
{
    if (!m_window)
        return;
    m_window->cmdUpload()->setText(modMain::LoadText(textid::CancelUploadCaption));
    m_window->setCancelButtonShown(true);
}

void UploadWindow::hideCancelButton()
{
    if (!m_window)
        return;
    // Disabled too, so that neither Esc nor a click that was on its way reaches it.
    m_window->cmdUpload()->setEnabled(false);
    m_window->setCancelButtonShown(false);
}

void UploadWindow::ShowBlocking(const QString &caption)
{
    load(caption);
    if (m_window->windowModality() != Qt::ApplicationModal) {
        // The toolkit makes a window modal as it is shown: one that an operation put up earlier is
        // taken down first. A window loaded here is put up once.
        m_window->hide();
        m_window->setWindowModality(Qt::ApplicationModal);
    }
    showCancelButton();
    m_window->show();
}

bool UploadWindow::IsBlocking() const
{
    return m_window && m_window->isVisible() && m_window->windowModality() == Qt::ApplicationModal;
}
