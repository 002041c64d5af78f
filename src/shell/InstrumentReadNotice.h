#pragma once

#include <QObject>

// The one notice that the instrument read changed: what the pages show of the instrument on the
// link. The main window owns it and hands it to its areas; the download page's class, which keeps
// the instrument read, sends it once it changed the read: after a read of the connected
// instrument's settings, after the instrument took the settings edited (Update), and when the read
// no longer counts (the link lost or come, another instrument found on it, the power-off and its
// reset). The main window listens (frmMain::showInstrumentRead) and fills anew the pages that show
// what the instrument holds: the Instruments and Option pages, the Option page with its commands
// and its clocks. The download page's own identity boxes are filled by the class that sends, before
// it sends.
//
// It is sent inside the command or the link's event that changed the read, on the user-interface
// thread; a listener runs at once, within it.
class InstrumentReadNotice : public QObject
{
    Q_OBJECT

public:
    enum class Change {
        Read,      // the connected instrument's settings were read: the pages show them
        Uploaded,  // the instrument took every edit of its settings: it holds what the Option page shows
        Forgotten, // the read no longer counts: the pages show no instrument until the next read
    };

    void send(Change change) { emit changed(change); }

signals:
    void changed(InstrumentReadNotice::Change change);
};
