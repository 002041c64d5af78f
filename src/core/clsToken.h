#pragma once

#include <QString>
#include <array>

// Cuts one line of text into tokens. The caller registers up to ten delimiters, string marks and
// comment marks, then assigns each line to Source; the scan runs at once.
//
// Readers rely on the exact behaviour: empty fields vanish (runs of delimiters give no tokens),
// a string mark always yields a token (even an empty one) and drops any text glued to its left,
// a comment mark ends the line and leaves the rest in Tokens(TokenCount) without counting it, and
// token slots beyond TokenCount keep what an earlier line left in them.
class clsToken
{
public:
    static constexpr qint16 kMarkSlots = 10;
    static constexpr qint16 kTokenSlots = 51;

    void AddDelimiters(const QString &mark) { m_delimiters.add(mark); }
    void AddStrings(const QString &mark) { m_strings.add(mark); }
    void AddComments(const QString &mark) { m_comments.add(mark); }
    void ClearDelimiters() { m_delimiters.clear(); }
    void ClearStrings() { m_strings.clear(); }
    void ClearComments() { m_comments.clear(); }

    // Entry i of a mark list, empty outside the registered entries. The setters replace entry
    // i (0 to 9) without changing the count, so an entry beyond the count is never used.
    QString Delimiters(qint16 i) const { return m_delimiters.entry(i); }
    void setDelimiters(qint16 i, const QString &mark) { m_delimiters.setEntry(i, mark); }
    QString StringRanges(qint16 i) const { return m_strings.entry(i); }
    void setStringRanges(qint16 i, const QString &mark) { m_strings.setEntry(i, mark); }
    QString Comments(qint16 i) const { return m_comments.entry(i); }
    void setComments(qint16 i, const QString &mark) { m_comments.setEntry(i, mark); }

    qint16 TokenCount() const { return m_tokenCount; }
    void setTokenCount(qint16 count) { m_tokenCount = count; }

    // Slot i for 0 to 49, else empty text (slot 50 can be filled but reads back empty).
    QString Tokens(qint16 i) const;
    // Stores into slot i (0 to 50); throws Failure OutOfRange for any other index.
    void setTokens(qint16 i, const QString &text);

    const QString &Source() const { return m_source; }
    // Stores the line and scans it. Throws Failure Overflow for a line longer than 32,767
    // characters (nothing scanned) and OutOfRange at a 52nd token (the scan stops there).
    void setSource(const QString &line);

private:
    class MarkList
    {
    public:
        void add(const QString &mark);
        void clear();
        QString entry(qint16 i) const;
        void setEntry(qint16 i, const QString &mark);
        bool holds(QChar c) const;

    private:
        std::array<QString, kMarkSlots> m_entries;
        qint16 m_count = 0;
    };

    enum class CharClass { Ordinary, Delimiter, StringMark, CommentMark };

    CharClass classify(QChar c) const;
    void storeToken(const QString &text);

    MarkList m_delimiters;
    MarkList m_strings;
    MarkList m_comments;
    std::array<QString, kTokenSlots> m_tokens;
    qint16 m_tokenCount = 0;
    QString m_source;
};
