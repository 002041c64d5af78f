#include "instrument/NameListFile.h"

#include "core/clsToken.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"

#include <QFile>

#include <limits>

namespace namelistfile {

namespace {

// The longest line in bytes that can decode to a line the tokenizer accepts (a UTF-8 sequence
// of 3 bytes is one UTF-16 unit; no sequence is longer per unit).
constexpr qsizetype kMaxLineBytes = 3 * qsizetype(std::numeric_limits<qint16>::max());

Failure lineFailure(Failure::Kind kind, int lineNumber)
{
    const QString reason = kind == Failure::Kind::Overflow ? QStringLiteral("Line %1 is too long.")
                                                           : QStringLiteral("Line %1 has too many fields.");
    return Failure(kind, reason.arg(lineNumber));
}

// The next line without its end (CR LF, CR or LF); false at the end of the file.
bool readLine(QFile &file, QByteArray &line, int lineNumber)
{
    line.clear();
    char c = 0;
    if (!file.getChar(&c))
        return false;
    do {
        if (c == '\r') {
            char next = 0;
            if (file.getChar(&next) && next != '\n')
                file.ungetChar(next);
            return true;
        }
        if (c == '\n') // a file saved with Linux line ends
            return true;
        if (line.size() == kMaxLineBytes)
            throw lineFailure(Failure::Kind::Overflow, lineNumber);
        line.append(c);
    } while (file.getChar(&c));
    return true;
}

QString nameOfLine(clsToken &fields, const QString &line, const QString &separator, int lineNumber)
{
    try {
        fields.setSource(line);
    } catch (const Failure &failure) {
        throw lineFailure(failure.kind(), lineNumber);
    }
    QString name = fields.Tokens(1);
    for (qint16 k = 2; k < fields.TokenCount(); ++k)
        name += separator + fields.Tokens(k);
    // A shorter next line must not see this line's fields.
    for (qint16 k = 0; k < fields.TokenCount(); ++k)
        fields.setTokens(k, QString());
    return name;
}

} // namespace

QByteArray exportText(const QStringList &names, const QString &separator)
{
    QString text;
    for (int i = 0; i < names.size(); ++i)
        text += QString::number(i + 1) + separator + names.at(i) + QStringLiteral("\r\n");
    return text.toUtf8();
}

void save(const QString &path, const QStringList &names, const QString &separator)
{
    QString error;
    if (!wholefile::replace(path, exportText(names, separator), &error))
        throw Failure(Failure::Kind::File, error);
}

QStringList load(const QString &path, const QString &separator, int maxLines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(Failure::Kind::File, file.errorString());
    clsToken fields;
    fields.AddDelimiters(separator);
    fields.AddDelimiters(QStringLiteral("\t"));
    QStringList names;
    QByteArray line;
    while (names.size() < maxLines && readLine(file, line, int(names.size()) + 1))
        names << nameOfLine(fields, QString::fromUtf8(line), separator, int(names.size()) + 1);
    if (file.error() != QFileDevice::NoError)
        throw Failure(Failure::Kind::File, file.errorString());
    return names;
}

} // namespace namelistfile
