#include "pages/UploadWindow.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/frmUpload.h"

#include <QLabel>
#include <QPushButton>

UploadWindow::UploadWindow(uclKvif &link, QWidget *owner) : m_link(link), m_owner(owner)
{
    m_labelTimer.setSingleShot(true);
    QObject::connect(&m_labelTimer, &QTimer::timeout, &m_labelTimer, [this] { drawLabel(m_pendingLabel); });
}

UploadWindow::~UploadWindow() = default;

void UploadWindow::Show(const QString &caption)
{
    if (!m_window) {
        m_window = std::make_unique<frmUpload>(m_link, m_owner);
        m_canceled = false;
        m_labelDrawn.invalidate();
    }
    if (!caption.isEmpty())
        m_window->setWindowTitle(caption);
    m_window->show();
}

void UploadWindow::Unload()
{
    if (!m_window)
        return;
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
    m_pendingLabel = text;
    if (!m_labelTimer.isActive())
        m_labelTimer.start(int(LabelIntervalMs - m_labelDrawn.elapsed()));
}

void UploadWindow::drawLabel(const QString &text)
{
    if (!m_window)
        return;
    m_window->lblUpload()->setText(text);
    m_window->lblUpload()->repaint();
    m_labelDrawn.start();
}

void UploadWindow::showCancelButton()
{
    if (!m_window)
        return;
    QPushButton *cancel = m_window->cmdUpload();
    cancel->setText(modMain::LoadText(textid::CancelUploadCaption));
    cancel->setVisible(true);
    showAgain();
}

void UploadWindow::hideCancelButton()
{
    if (!m_window)
        return;
    // Disabled too, so that neither Esc nor a click that was on its way reaches it.
    m_window->cmdUpload()->setEnabled(false);
    m_window->cmdUpload()->setVisible(false);
    showAgain();
}

void UploadWindow::showAgain()
{
    m_window->hide();
    m_window->show();
}

void UploadWindow::ShowBlocking(const QString &caption)
{
    Show(caption);
    // Both take effect as the window is shown again.
    m_window->setWindowModality(Qt::ApplicationModal);
    showCancelButton();
}

bool UploadWindow::IsBlocking() const
{
    return m_window && m_window->isVisible() && m_window->windowModality() == Qt::ApplicationModal;
}
