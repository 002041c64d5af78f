#pragma once

#include <QString>

#include <algorithm>
#include <vector>

class QFontMetricsF;

// Finding the widest of many texts (a grid's column, a list's column) without measuring every one.
namespace widesttexts {

// More texts than this are not measured one by one.
constexpr int kMeasuredAll = 2000;
// Of many texts, those with the most characters are measured: up to this many of each length, from
// the longest down to kLengthSlack characters shorter (in a proportional font a slightly shorter
// text can be the wider one).
constexpr int kLongestTexts = 64;
constexpr qsizetype kLengthSlack = 2;

// The rows of first..end - 1 whose texts are worth measuring: all of them when they are no more
// than kMeasuredAll, else those with the longest texts. `lengthOf(row)` is a row's text length.
template <typename LengthOf>
std::vector<int> RowsToMeasure(int first, int end, LengthOf lengthOf)
{
    std::vector<int> rows;
    if (end - first <= kMeasuredAll) {
        for (int row = first; row < end; ++row)
            rows.push_back(row);
        return rows;
    }
    qsizetype longest = 0;
    for (int row = first; row < end; ++row)
        longest = std::max(longest, qsizetype(lengthOf(row)));
    std::vector<int> taken(std::size_t(kLengthSlack) + 1, 0);
    for (int row = first; row < end; ++row) {
        const qsizetype shorter = longest - qsizetype(lengthOf(row));
        if (shorter <= kLengthSlack && taken[std::size_t(shorter)] < kLongestTexts) {
            ++taken[std::size_t(shorter)];
            rows.push_back(row);
        }
    }
    return rows;
}

// The width of the widest line of `text` as it is laid out, fractions of a pixel kept.
qreal WidestLine(const QFontMetricsF &metrics, const QString &text);

} // namespace widesttexts
