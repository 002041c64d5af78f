/*
 * Applies one identity rule both in SQL and in memory, so that a query and a comparison in code
 * agree: EmptyFieldText supplies the dashes for a blank value, and only ASCII capitals are folded.
 */
#include "core/StoredIdentity.h"

#include "core/modMain.h"

#include <algorithm>

namespace storedidentity {

namespace {

// The case folding of the database's NOCASE comparison: ASCII capitals only.
QChar asciiLower(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + ('a' - 'A')) : c;
}

} // namespace

SqlPiece Expression(const QString &column, qint16 kind)
{
    return {QStringLiteral("(CASE WHEN TRIM(IFNULL(%1, '')) = '' THEN ? ELSE TRIM(%1) END COLLATE NOCASE)").arg(column),
            {modMain::EmptyFieldText(QString(), kind)}};
}

SqlPiece Equals(const QString &column, qint16 kind, const QString &value)
{
    SqlPiece piece = Expression(column, kind);
    // Placeholders bind by position: the dashes inside the CASE come first, so the compared value
    // must be appended after them.
    piece.sql += QStringLiteral(" = ?");
    piece.values.append(modMain::EmptyFieldText(value, kind));
    return piece;
}

QString Folded(const QString &text)
{
    // Only a text with capitals is copied.
    QString folded = text;
    const auto capital = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return asciiLower(c) != c; });
    // Without capitals the search ends at cend() and the loop does not run; for "abCD" it starts
    // at index 2.
    for (qsizetype i = capital - text.cbegin(); i < folded.size(); ++i)
        folded[i] = asciiLower(folded.at(i));
    return folded;
}

QString Key(const QString &text, qint16 kind)
{
    return Folded(modMain::EmptyFieldText(text, kind));
}

int Compare(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QChar x = asciiLower(a.at(i));
        const QChar y = asciiLower(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When the common part is equal, the shorter text sorts first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace storedidentity
