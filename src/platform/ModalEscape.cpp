/*
 * Closes the active modal window at construction and again at each tick of a repeating timer.
 */
#include "platform/ModalEscape.h"

#include <QApplication>
#include <QDialog>

ModalEscape::ModalEscape()
{
    connect(&m_looks, &QTimer::timeout, this, &ModalEscape::escapeActiveModal);
    m_looks.start(kLookMs);
    // The timer first fires only after kLookMs.
    escapeActiveModal();
}

void ModalEscape::escapeActiveModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}
