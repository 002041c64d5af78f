/*
 * Splits a line in one left-to-right scan, classifying each character by the registered mark lists
 * and gathering text until a mark ends it. Marks must be registered before setSource, because the
 * scan runs inside it and later changes do not affect tokens already cut. The token slots and
 * their count are shared between scans: a new line resets the count but not the slots.
 */
#include "core/clsToken.h"

#include "platform/Failure.h"

#include <limits>

// ---------------------------------------------------------------- MarkList

void clsToken::MarkList::add(const QString &mark)
{
    // A mark beyond the tenth is ignored without an error.
    if (m_count < kMarkSlots)
        m_entries[m_count++] = mark;
}

void clsToken::MarkList::clear()
{
    m_entries.fill(QString());
    m_count = 0;
}

QString clsToken::MarkList::entry(qint16 i) const
{
    return i >= 0 && i < m_count ? m_entries[i] : QString();
}

void clsToken::MarkList::setEntry(qint16 i, const QString &mark)
{
    // A mark stored beyond the count stays inactive, and a later add overwrites it when it reaches
    // that slot.
    if (i >= 0 && i < kMarkSlots)
        m_entries[i] = mark;
}

// Only a one-character entry can equal a character; the comparison is case-sensitive.
bool clsToken::MarkList::holds(QChar c) const
{
    for (qint16 i = 0; i < m_count; ++i)
        if (m_entries[i].size() == 1 && m_entries[i].at(0) == c)
            return true;
    return false;
}

// ---------------------------------------------------------------- clsToken

QString clsToken::Tokens(qint16 i) const
{
    return i >= 0 && i < kTokenSlots - 1 ? m_tokens[i] : QString();
}

void clsToken::setTokens(qint16 i, const QString &text)
{
    if (i < 0 || i >= kTokenSlots)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Subscript out of range"));
    m_tokens[i] = text;
}

// A comment mark beats a string mark, which beats a delimiter.
clsToken::CharClass clsToken::classify(QChar c) const
{
    if (m_comments.holds(c))
        return CharClass::CommentMark;
    if (m_strings.holds(c))
        return CharClass::StringMark;
    if (m_delimiters.holds(c))
        return CharClass::Delimiter;
    return CharClass::Ordinary;
}

void clsToken::storeToken(const QString &text)
{
    // Storing first means that a full array throws before the count moves.
    setTokens(m_tokenCount, text);
    ++m_tokenCount;
}

void clsToken::setSource(const QString &line)
{
    m_source = line;
    m_tokenCount = 0;
    if (line.size() > std::numeric_limits<qint16>::max())
        throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));

    // With comma, double quote and semicolon as delimiter, string and comment marks, the line
    // a,,"b c";rest gives the tokens a and b c, a count of 2, and rest in slot 2.
    QString gathered;
    bool quoted = false;
    for (qsizetype pos = 0; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        switch (classify(c)) {
        case CharClass::Ordinary: gathered += c; break;
        case CharClass::Delimiter:
            if (quoted) {
                gathered += c;
            } else {
                if (!gathered.isEmpty())
                    storeToken(gathered);
                gathered.clear();
            }
            break;
        // Any string mark closes a string, whichever one opened it. Text after the closing mark
        // starts a token of its own.
        case CharClass::StringMark:
            if (quoted)
                storeToken(gathered);
            quoted = !quoted;
            gathered.clear();
            break;
        case CharClass::CommentMark:
            if (quoted) {
                gathered += c;
            } else {
                setTokens(m_tokenCount, line.mid(pos + 1));
                return;
            }
            break;
        }
    }
    // Stores the last field, which no delimiter follows, and also the text of a string left open.
    if (!gathered.isEmpty())
        storeToken(gathered);
}
