#pragma once

#include <QObject>
#include <QTimer>

// While it lives, every modal window of the program is closed as its Escape key closes it
// (QDialog::reject; a modal window that is no dialog is closed): the one up as it is made, and each
// that comes up after, looked for every kLookMs; a stack of them goes from the top down. A window
// that refuses its Escape for a while is asked again at the next look: the password window while
// it derives its key, the progress window of a blocking wait, whose Escape is its Cancel. For the
// program's end when nobody is there to answer it (systemend::Watch).
class ModalEscape : public QObject
{
public:
    static constexpr int kLookMs = 50;

    ModalEscape();

private:
    void escapeActiveModal();

    QTimer m_looks;
};
