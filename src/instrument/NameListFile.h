#pragma once

#include <QString>
#include <QStringList>

// The station and user list files ("Station.csv", "User.csv"): one line per list entry, its
// number from 1, the list separator and the name as it is, lines ending in CR LF, UTF-8.
namespace namelistfile {

// The file dialog's filter and its entry (from 1) selected when the dialog opens: comma separated.
inline const QString kFileFilter = QStringLiteral("All files (*.*)|*.*|Comma separated (*.csv)|*.csv|");
inline constexpr int kFileFilterIndex = 2;

// The file's contents for the names, line k holding the name of entry k - 1.
QByteArray exportText(const QStringList &names, const QString &separator);

// Writes the file in one piece: an existing file is replaced only once the new one is complete.
// Throws Failure (File) when it cannot be written.
void save(const QString &path, const QStringList &names, const QString &separator);

// The names of the first maxLines lines of the file, in file order. A line ends at CR LF, at a
// lone CR or at a lone LF; it is cut into fields at the separator and at TAB, runs of them
// counting as one. The first field (the number) is ignored whatever it holds; the name is the
// second field, followed by each further field with the separator in front; a line without a
// second field gives the empty name. Throws Failure when the file cannot be read (File), or when a line is longer
// (Overflow) or has more fields (OutOfRange) than a line of the program can hold.
QStringList load(const QString &path, const QString &separator, int maxLines);

} // namespace namelistfile
