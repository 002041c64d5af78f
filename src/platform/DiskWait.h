#pragma once

#include <functional>

class QObject;

// The program's waits for the disk to make its writes durable: the syncs of the database and its
// journal (at a commit, or where the engine writes changed pages out in the middle of a transaction,
// platform/EngineSyncs.h), of a file written whole (platform/WholeFile.h), of the files a store or a
// deletion made or noted, of the lock file and of a printed document. On a busy disk, a network
// share or a failing drive such a wait has no bound, so none of them holds the window: on the
// window's thread, while a window of the program is shown, the wait runs on a thread of its own
// (besidewindow::Run) and the window's thread waits for it in short steps, letting the window's
// events through as the wait for a held database does (userinput::PassEventsWhileWaiting): the
// windows repaint and the timers run, the user's input begun meanwhile goes nowhere and is told by
// the command gate, what the user gave before the wait reaches its control after it. A wait the
// disk answers within a step lets nothing through. From inside the wait no statement runs on the
// window's thread (dao::Database refuses it as a held database's), and the command that writes
// still holds the gate, so that nothing else starts. Once a command has run a second and waits for
// the disk, however short its waits, the program is told (LongWaitListener) and shows that the
// command still works.
namespace diskwait {

// Runs `wait` (a sync, or the writes it ends) and returns once it has ended: beside the window as
// above when called on the window's thread while a window of the program is shown, and not from
// inside the events of another wait; else here, as it is. `wait` touches nothing that the window's
// events touch (the file it syncs is the caller's alone meanwhile). What it throws is thrown here.
void Run(const std::function<void()> &wait);

// Whether the calling thread waits in Run, letting the window's events through.
bool waiting();

// Makes the bytes written to the open file `fd` durable, by Run: its data and its size, as a reader
// needs them (fdatasync). Answers 0, or the errno of the sync that failed.
int Sync(int fd);

// Has `then` run from the event loop of the calling thread once its waits that let the window's
// events through have ended, unless `context` is gone by then; at the next turn of the loop when
// none is under way. For what must not run inside such a wait, without looking again at every
// turn whether it has ended.
void WhenWaitsEnd(const QObject *context, std::function<void()> then);

// While it lives, `heard` is told once the command it counts for has run a second
// (shortsteps::kProgressShownAfter, on the program's clock, steadyclock) since it began, as the
// listener was made and again at each restart(), and waits for the disk beside the window: a
// command whose work before its first wait took half a second shows that it works half a second
// into its waits, however short each (the main window its progress window, a deletion its own
// progress). It is told once in each wait that goes on past that second, on the window's thread,
// between two steps of the wait and before the events of that step pass; a wait the disk answers
// within a step tells nothing. The listener made last hears, and when it goes, the one before it
// hears again. What `heard` throws is no failure of the write: it is written to standard error and
// the wait goes on.
class LongWaitListener
{
public:
    explicit LongWaitListener(std::function<void()> heard);
    ~LongWaitListener();
    LongWaitListener(const LongWaitListener &) = delete;
    LongWaitListener &operator=(const LongWaitListener &) = delete;

    // Counts anew from now on: what shows the waits (a command) begins.
    void restart();
};

} // namespace diskwait
