#pragma once

#include <QStringList>
#include <memory>

// Every program-wide setting that tests change, saved when one of these is made and put back when
// it goes: the program-wide variables (core/Globals.h), the main window settings and instrument
// defaults that the settings file loads, the table of numbered texts in use (the source of their
// model name is cleared), the default locale, whether the data may be written, the working folder and
// the program's KVDORIN_* environment variables. (The dialog seam's scripts and the test hooks of
// the higher folders are scoped already: each goes with the fixture that installs it.)
//
// A fixture holds one as its first member, so that whatever a test changes does not reach the
// next test.
class SavedProgramState
{
public:
    SavedProgramState();
    ~SavedProgramState();
    SavedProgramState(const SavedProgramState &) = delete;
    SavedProgramState &operator=(const SavedProgramState &) = delete;

    // The names of the program-wide variables of core/Globals.h that are saved.
    static QStringList globalNames();

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};
