#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The settings file KVDorin.ini in the start-up folder: the user's options, the communication
// settings, the display font and colours, the window size, the default instrument settings and
// gas definitions and the program password, kept from one run to the next.
namespace modMain {

// What the settings file keeps of the main window and of its graph control. The main window
// applies it to its controls after LoadSettings and fills it from them before SaveSettings.
struct MainWindowSettings
{
    quint32 ScaleColor = 1; // the graph control's colours (Windows colour values)
    quint32 BackColor = 0xF0F0F0;
    quint32 CursorColor = 0xFF4040;
    std::array<bool, 3> DataSelect{}; // the log tree boxes chkLog(0) to chkLog(2) ticked
    qint16 WindowState = 0;           // 0 normal, 1 minimised, 2 maximised
    float Width = 7680;               // the window's size in twips
    float Height = 5760;
};
inline MainWindowSettings SettingsWindow;

// StartFolder + "KVDorin.ini".
QString SettingsFilePath();

// Reads the file when it exists into the program-wide variables, InstrumentDefaults and
// SettingsWindow; what is no regular file there (a named pipe, a device, a folder) is neither
// waited on nor read, as no file. A line that is missing leaves its targets as they were; so does a bad line (a
// number outside its target's range, a value its target refuses), and reading goes on after it.
void LoadSettings();
// Writes the file anew; the old file is replaced only when the new one is complete. False when
// it could not be written, the old file then being as it was, and the reason in `error`.
[[nodiscard]] bool SaveSettings(QString *error = nullptr);

// The reversible scrambling of the password line: two characters from "F" upward for each
// character. ScrambleText throws Failure OutOfRange for a character above code 255,
// UnscrambleText for a pair that stands for a code outside 0 to 255.
QString ScrambleText(const QString &text);
QString UnscrambleText(const QString &text);

} // namespace modMain
