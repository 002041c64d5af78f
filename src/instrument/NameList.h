#pragma once

#include <QColor>
#include <QString>

// The station and user names of an instrument as the detail-settings dialog edits them.
namespace namelist {

// Entries of each list.
inline constexpr int kNameCount = 128;
// Names travel in the instrument's frames: at most 16 characters, printable ASCII only.
inline constexpr int kMaxNameLength = 16;

// The back colours of a name cell: a valid name, and one that blocks OK and the list's export.
inline const QColor kValidColour(255, 255, 255);
inline const QColor kInvalidColour(255, 0, 0);

// At most 16 characters, each from blank to "~". The empty name is valid.
bool isValidName(const QString &name);

// The text that shows how many blanks lead a name, "(Left space N)": the blanks before the first
// other character, or every character of a name of blanks only.
QString leftSpaceText(const QString &name);

} // namespace namelist
