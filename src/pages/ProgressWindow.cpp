/*
 * Loads a frmUpload on demand, feeds it label texts and a cancel button, and remembers whether the
 * user cancelled once it is destroyed. The ways of showing it go through load(), which creates a
 * window only when none exists. Label texts reach it through drawLabel(), either at once or from a
 * single-shot timer that thins out bursts. The label, button and unload calls do nothing while no
 * window is loaded.
 */
#include "pages/ProgressWindow.h"

#include "core/TextIds.h"
#include "core/TextResources.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

ProgressWindow::ProgressWindow(QWidget *owner) : m_owner(owner)
{
    m_labelTimer.setSingleShot(true);
    // The pending text is read when the timer fires, so of several texts that came during the wait
    // the last one is drawn.
    QObject::connect(&m_labelTimer, &QTimer::timeout, &m_labelTimer, [this] { drawLabel(m_pendingLabel); });
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Show(Cancel cancel, const QString &caption)
{
    load(cancel, caption);
    m_window->show();
}

void ProgressWindow::ShowWaiting()
{
    if (m_window)
        return;
    const QString writing = modMain::LoadText(textid::NowWriting);
    Show(Cancel::NotOffered, writing);
    setLabel(writing);
    m_window->installEventFilter(this);
}

bool ProgressWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a window shown for a wait is watched (ShowWaiting).
    if (watched == m_window.get() && event->type() == QEvent::WindowBlocked)
        m_window->hide();
    return QObject::eventFilter(watched, event);
}

void ProgressWindow::load(Cancel cancel, const QString &caption)
{
    if (!m_window) {
        m_window = std::make_unique<frmUpload>(cancel, m_owner);
        connect(m_window.get(), &frmUpload::cancelPressed, this, &ProgressWindow::cancelPressed);
        m_canceled = false;
        // With no valid draw time, the first progress text of a new window is drawn without
        // waiting.
        m_labelDrawn.invalidate();
    }
    if (!caption.isEmpty())
        m_window->setWindowTitle(caption);
}

void ProgressWindow::Unload()
{
    if (!m_window)
        return;
    // The flag must be copied before the reset below destroys the window that holds it; Canceled()
    // answers from the copy afterwards.
    m_canceled = m_window->Canceled();
    m_labelTimer.stop();
    m_window.reset();
}

bool ProgressWindow::Canceled() const
{
    return m_window ? m_window->Canceled() : m_canceled;
}

void ProgressWindow::setLabel(const QString &text)
{
    if (!m_window)
        return;
    // Drops a waiting progress text, which would otherwise overwrite this newer one when the timer
    // fires.
    m_labelTimer.stop();
    drawLabel(text);
}

void ProgressWindow::setProgressLabel(const QString &text)
{
    if (!m_window)
        return;
    if (!m_labelDrawn.isValid() || m_labelDrawn.elapsed() >= LabelIntervalMs) {
        setLabel(text);
        return;
    }
    m_pendingLabel = text;
    // A running timer is not restarted, or a steady stream of texts would put off the drawing
    // again and again. With a draw at 0 ms, a text at 30 ms starts a 70 ms wait; one at 60 ms just
    // replaces the pending text.
    if (!m_labelTimer.isActive())
        m_labelTimer.start(int(LabelIntervalMs - m_labelDrawn.elapsed()));
}

void ProgressWindow::drawLabel(const QString &text)
{
    if (!m_window)
        return;
    m_window->lblUpload()->setText(text);
    // Repaints at once, so the text appears even if the operation does not return to the event
    // loop.
    m_window->lblUpload()->repaint();
    m_labelDrawn.start();
}

void ProgressWindow::showCancelButton()
{
    if (!m_window)
        return;
    m_window->cmdUpload()->setText(modMain::LoadText(textid::ProgressCancelCaption));
    m_window->setCancelButtonShown(true);
}

void ProgressWindow::hideCancelButton()
{
    if (!m_window)
        return;
    // Disabled too, so that neither Esc nor a click that was on its way reaches it.
    m_window->cmdUpload()->setEnabled(false);
    m_window->setCancelButtonShown(false);
}

void ProgressWindow::ShowBlocking(const QString &caption)
{
    load(Cancel::Offered, caption);
    if (m_window->windowModality() != Qt::ApplicationModal) {
        // The toolkit makes a window modal as it is shown: one that an operation put up earlier is
        // taken down first. A window loaded here is put up once.
        m_window->hide();
        m_window->setWindowModality(Qt::ApplicationModal);
    }
    showCancelButton();
    m_window->show();
}

bool ProgressWindow::IsBlocking() const
{
    return m_window && m_window->isVisible() && m_window->windowModality() == Qt::ApplicationModal;
}
