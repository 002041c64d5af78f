#pragma once

#include <QString>

// The progress window an import shows while it stores records, as its caller hands it down: the
// import loads it over every other window, writes its label, asks whether the user cancelled and
// puts it away again, without knowing the window itself (the main window's ProgressWindow).
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;

    virtual bool IsLoaded() const = 0;
    // Loads the window unless it is loaded and shows it with `caption` and its cancel button,
    // keeping the user's input from every other window until it is unloaded.
    virtual void ShowBlocking(const QString &caption) = 0;
    // Whether the loaded window keeps the user's input from every other window (ShowBlocking).
    virtual bool IsBlocking() const = 0;
    virtual void Unload() = 0;
    // The progress line of the loaded window, drawn at once.
    virtual void setLabel(const QString &text) = 0;
    virtual bool Canceled() const = 0;
};
