/*
 * Supplies the non-template helpers of the event collections: tests for used blocks, cleaning of
 * text lines, and the identities behind the debug-mode announcements.
 */
#include "records/EventCollection.h"

#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"

#include <QSet>
#include <QStringDecoder>

namespace eventlog {

namespace {

QString fitted(const QString &text, qsizetype width)
{
    // Padding by width - 1 is enough for any text of at least one character: "AB" at width 12
    // becomes 13 characters and is cut to 12, while an empty text stays at 11.
    return (text + QString(width - 1, QLatin1Char(' '))).left(width);
}

// The characters that bytes 127 to 255 of the instrument's code page stand for.
const QSet<char16_t> &upperCodePage()
{
    static const QSet<char16_t> characters = [] {
        QByteArray bytes;
        for (int code = 127; code <= 255; ++code)
            bytes.append(char(code));
        QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
        QSet<char16_t> set;
        for (const QChar c : QString(decoder.decode(bytes)))
            set.insert(c.unicode());
        return set;
    }();
    return characters;
}

} // namespace

bool IsMarkedBlock(const QByteArray &block)
{
    return block.startsWith("\xEE\xEE");
}

bool IsWrittenBlock(const QByteArray &block)
{
    // A block shorter than two bytes counts as written here, yet as unmarked in IsMarkedBlock.
    return !block.startsWith("\xFF\xFF");
}

QString MakeLogIdentity(const QString &serialNo, const QString &stationID, const QString &userID)
{
    return fitted(serialNo, 12) + fitted(stationID, 10) + fitted(userID, 10);
}

QString PrintableText(const QString &text)
{
    QString printable;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // "é" (233) is in the set and dropped; a Greek alpha is not in it and stays.
        if (code >= 32 && (code <= 126 || !upperCodePage().contains(code)))
            printable.append(c);
    }
    return printable;
}

bool NotifiedIdentities::contains(const QString &identity) const
{
    return m_identities.contains(texthelpers::trimBlanks(identity));
}

void NotifiedIdentities::remember(const QString &identity)
{
    const QString trimmed = texthelpers::trimBlanks(identity);
    // Doesn't look for duplicates, so callers ask contains first. Once the list is full, a new
    // identity is dropped and contains keeps answering false for it.
    if (!trimmed.isEmpty() && m_identities.size() < kCapacity)
        m_identities.append(trimmed);
}

QString NewDataAnnouncement(const QString &kindName)
{
    return modMain::LoadText(textid::NewDataAnnouncement, {kindName});
}

bool HasRecordNumber(const QString &line)
{
    return modMain::IsNumberText(line.left(2));
}

} // namespace eventlog
