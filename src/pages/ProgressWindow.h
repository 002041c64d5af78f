#pragma once

#include "pages/frmUpload.h"
#include "records/ImportProgress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QWidget;

// The main window's progress window (frmUpload), loaded and unloaded as its operations go: the
// instrument's downloads, its clear and the memory dump listing, the import of the logs, the
// deletion of stored logs, the save of an export and the writes to the instrument. Its Canceled
// flag is cleared each time the window is loaded and kept after it is unloaded, so an operation
// can still ask whether the user cancelled after an inner step unloaded it. A press of its cancel
// button is also told (cancelPressed): an operation of the instrument link connects it to the
// link's cancel while it runs.
class ProgressWindow final : public QObject, public ImportProgress
{
    Q_OBJECT

public:
    // Whether the operation that loads the window lets the user stop it: the window then offers its
    // cancel button.
    using Cancel = frmUpload::Cancel;

    explicit ProgressWindow(QWidget *owner);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    // Loads the window unless it is loaded (its caption and label then follow OperationState, its
    // cancel button is there as `cancel` says), gives it the caption when one is given and shows
    // it, not modal. A window already loaded keeps its label and cancel button.
    void Show(Cancel cancel, const QString &caption = QString());
    // Loads the window and shows it for a command's wait for the disk (diskwait::LongWaitListener):
    // not modal, without a cancel button, captioned and labelled with what the command does (it
    // writes). A window of the command that comes over it (a message) makes it give way, hidden,
    // so that its bid for the focus never hides that window. A window already loaded is left as it
    // is.
    void ShowWaiting();
    void Unload() override;
    bool IsLoaded() const override { return bool(m_window); }
    // The loaded window; null when none is.
    frmUpload *window() const { return m_window.get(); }

    bool Canceled() const override;
    // The progress line of the loaded window; nothing without a window. setLabel draws the text
    // at once. setProgressLabel does too unless a text was drawn less than LabelIntervalMs ago:
    // then the latest text of such a burst (a flash transfer brings one a block) is drawn when
    // the interval is up, unless setLabel comes first.
    static constexpr int LabelIntervalMs = 100;
    void setLabel(const QString &text) override;
    void setProgressLabel(const QString &text);
    // Gives the loaded window its cancel button whatever the operation state.
    void showCancelButton();
    // Takes the cancel button away for good: the operation can no longer be stopped.
    void hideCancelButton();
    // Loads the window unless it is loaded and shows it application-modal with its cancel button:
    // until it is unloaded the user can only cancel, so that nothing started meanwhile reaches the
    // database or the instrument while the operation lets the message loop run.
    void ShowBlocking(const QString &caption) override;
    // Whether the loaded window keeps the user's input from every other window (ShowBlocking).
    bool IsBlocking() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The user pressed the loaded window's cancel button (or Esc while it is shown), once per
    // window.
    void cancelPressed();

private:
    // Loads the window unless it is loaded and gives it the caption when one is given; shows
    // nothing.
    void load(Cancel cancel, const QString &caption);
    void drawLabel(const QString &text);

    QWidget *m_owner;
    std::unique_ptr<frmUpload> m_window;
    bool m_canceled = false;
    QElapsedTimer m_labelDrawn;
    QTimer m_labelTimer;
    QString m_pendingLabel;
};
