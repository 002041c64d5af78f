#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

// Stored identities (serial number, station, user, month folder) compared the way the log tree
// shows them: trimmed of blanks, a blank value (Null, empty, blanks only) standing as its dashes
// (modMain::EmptyFieldText), and without regard to the case of ASCII letters, as the database
// compares text. So Null, "", "   " and the dashes of a serial number are one identity.
namespace storedidentity {

// A piece of SQL with the values of its "?" placeholders, in order.
struct SqlPiece
{
    QString sql;
    QVariantList values;
};

// The identity of `column` (a column name of the program's own, never outside input) as SQL:
// its EmptyFieldText of `kind` (0 user, 1 station, 2 serial number, 4 month folder), compared
// without regard to case.
SqlPiece Expression(const QString &column, qint16 kind);
// The condition "the identity of `column` is `value`'s identity".
SqlPiece Equals(const QString &column, qint16 kind, const QString &value);

// The text with ASCII capitals in lower case: one text for the spellings that the database's
// case-blind comparison finds equal.
QString Folded(const QString &text);
// One text that every spelling of an identity shares: its EmptyFieldText with ASCII letters in
// lower case.
QString Key(const QString &text, qint16 kind);
// The order of identities: ASCII letters without regard to case, as the database compares them.
int Compare(const QString &a, const QString &b);

} // namespace storedidentity
