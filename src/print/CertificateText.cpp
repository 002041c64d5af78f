#include "print/CertificateText.h"

namespace certificate {

namespace {

constexpr qsizetype kLineLength = 59;
constexpr qsizetype kLongestBrokenLine = 61; // a break within this many characters ends a line

struct LineBreak
{
    qsizetype position = -1; // of its first character; -1 none
    qsizetype length = 0;
};

// A CR LF, or the LF alone that a text box gives for a typed line break.
LineBreak firstBreak(const QString &text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (lf < 0)
        return {};
    if (lf > 0 && text.at(lf - 1) == QLatin1Char('\r'))
        return {lf - 1, 2};
    return {lf, 1};
}

bool needsCutting(const QString &text)
{
    return firstBreak(text).position >= 0 || text.size() > kLineLength;
}

int lineLimit(Rows rows)
{
    switch (rows) {
    case Rows::Two: return 2;
    case Rows::Three: return 3;
    case Rows::Observation: return 5;
    }
    return 2;
}

} // namespace

const std::array<TextField, kTexts> &TextFields()
{
    static const std::array<TextField, kTexts> fields{{
        {QStringLiteral("txtLABO_NAME"), QStringLiteral("LABO_NAME"), 116, Rows::Two, 1},
        {QStringLiteral("txtLABO_ADR"), QStringLiteral("LABO_ADDRESS"), 116, Rows::Two, 2},
        {QStringLiteral("txtSTD"), QStringLiteral("STANDARD"), 116, Rows::Two, 5},
        {QStringLiteral("txtTRACE"), QStringLiteral("TRACEABILITY"), 174, Rows::Three, 6},
        {QStringLiteral("txtENV"), QStringLiteral("ENVIRONMENTAL"), 174, Rows::Three, 8},
        {QStringLiteral("txtOBSERV"), QStringLiteral("OBSERVATIONS"), 291, Rows::Observation, 9},
        {QStringLiteral("txtEXEC"), QStringLiteral("EXECUTOR"), 26, std::nullopt, 10},
    }};
    return fields;
}

CutText Cut(const QString &text, Rows rows)
{
    CutText cut;
    if (!needsCutting(text)) {
        cut.lines << text;
        cut.oneLine = true;
        return cut;
    }
    const int limit = lineLimit(rows);
    QString rest = text;
    // Once the text does not fit one line, a second line always follows the first; the line after
    // the kind's last but one, or after which nothing needs cutting, is the last.
    for (bool last = false;;) {
        const LineBreak lineBreak = firstBreak(rest);
        const bool endsAtBreak =
            lineBreak.position >= 0 && (rows == Rows::Two || lineBreak.position + 1 <= kLongestBrokenLine);
        const qsizetype length = endsAtBreak ? lineBreak.position : kLineLength;
        cut.lines << rest.left(length);
        rest = rest.mid(endsAtBreak ? length + lineBreak.length : length);
        if (last)
            break;
        last = cut.lines.size() == limit - 1 || !needsCutting(rest);
    }
    cut.rest = rest;
    return cut;
}

bool PrintsWhole(const QString &text, Rows rows)
{
    return Cut(text, rows).rest.isEmpty();
}

} // namespace certificate
