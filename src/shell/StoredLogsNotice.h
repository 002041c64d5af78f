#pragma once

#include <QObject>

// The one notice that the stored logs changed. The main window owns it and hands it to its areas;
// whatever stores or deletes logs sends it once it has done so: the downloads (Complete Download,
// Download Logger Data, the automatic download), the import of the image on disk, the start that
// settled a store cut short, and the deletion from the Log In/Out page. The pages that keep what
// they show of the stored logs between showings listen: the Log In/Out page builds its tree anew
// before it is next shown, and after a deletion the data view of a log that went shows nothing.
//
// It is sent inside the command that changed the logs, on the user-interface thread; a listener
// runs at once, within that command.
class StoredLogsNotice : public QObject
{
    Q_OBJECT

public:
    enum class Change {
        Stored,  // logs were stored, or may have been (a store cut short): none went
        Deleted, // logs were deleted: what a page shows of a log may be of one that went
    };

    void send(Change change) { emit changed(change); }

signals:
    void changed(StoredLogsNotice::Change change);
};
