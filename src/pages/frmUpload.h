#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

// The progress window of the long operations (the instrument's downloads and clear, the import,
// the deletion, a save): a moving picture, one line of progress text and, for the operations that
// can be stopped, a cancel button, which only raises the window's flag (Canceled) and says so
// (cancelPressed): what else stops is the operation's to connect. Its name is the one the program
// has always given it, whatever runs in it.
//
// The operations create it, show it (not modal), write its caption and lblUpload, and delete it
// when they end; it cannot be closed from its title bar. Its caption and label follow
// Globals::OperationState as it is when the window is created; its cancel button is there when the
// operation that creates it offers one.
class frmUpload : public QDialog
{
    Q_OBJECT

public:
    // Whether the operation shown can be stopped by the user.
    enum class Cancel { Offered, NotOffered };

    explicit frmUpload(Cancel cancel, QWidget *parent = nullptr);

    // True once the cancel button was pressed.
    bool Canceled() const { return m_canceled; }
    void setCanceled(bool canceled) { m_canceled = canceled; }

    QLabel *lblUpload() const { return m_lblUpload; }
    QPushButton *cmdUpload() const { return m_cmdUpload; }

    // Shows or takes away the cancel button; the window takes its size with or without it while
    // it stays up. It is never taken down and put up again for that: a window manager manages a
    // window put up again anew, and one taken down while it is still putting it up may leave it
    // unmapped or out of place.
    void setCancelButtonShown(bool shown);
    // Stops the operation shown as a press of its cancel button does, where the button is shown and
    // not yet pressed; nothing otherwise. Esc does it, and whatever ends the operation for the user.
    void cancelOperation();

signals:
    // The cancel button was pressed, once per window: the operation shown is to stop.
    void cancelPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc: cancelOperation; the window never closes itself.
    void reject() override;

private:
    void Form_Load(Cancel cancel);
    // A message that stands over this window is the active one: the focus stays with it.
    bool ownsActiveWindow() const;
    void applyWindowSize();
    void layoutControls();
    void cmdUpload_Click();

    QLabel *m_amnUpload;
    QLabel *m_lblUpload;
    QPushButton *m_cmdUpload;
    QTimer m_tmrInter;
    bool m_canceled = false;
};
