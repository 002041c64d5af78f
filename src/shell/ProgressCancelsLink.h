#pragma once

#include "link/uclKvif.h"
#include "pages/ProgressWindow.h"

#include <QObject>

// While it lives, the progress window's Cancel cancels the link's operation as well
// (uclKvif::cancelByUser: the operation stops at its next step, and the communication log says
// so). Each command that offers the Cancel holds one while it runs: the downloads from the
// instrument, its clear, the memory dump listing and the automatic sequence, and the imports of
// the dump image, whose Cancel the communication log records alike. A hold inside another connects
// nothing more, so that one press cancels once.
class ProgressCancelsLink
{
public:
    ProgressCancelsLink(ProgressWindow &progress, uclKvif &link)
        : m_connection(QObject::connect(&progress, &ProgressWindow::cancelPressed, &link, &uclKvif::cancelByUser,
                                        Qt::UniqueConnection))
    {}
    ~ProgressCancelsLink() { QObject::disconnect(m_connection); }
    ProgressCancelsLink(const ProgressCancelsLink &) = delete;
    ProgressCancelsLink &operator=(const ProgressCancelsLink &) = delete;

private:
    // None in a hold inside another: the outer one made the connection.
    QMetaObject::Connection m_connection;
};
