#pragma once

#include "print/CertificateSheet.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// How the seven texts of the calibration report are typed, stored and printed.
namespace certificate {

// How a text prints on the page: in at most two lines (laboratory name and address, standard),
// three (traceability, environmental conditions) or five (observations); the executor prints as
// one line whatever it holds.
enum class Rows { Two, Three, Observation };

struct TextField
{
    QString control;          // the window's text box
    QString column;           // its column of T_CERTIFICATE
    int maxLength;            // characters the box takes
    std::optional<Rows> rows; // none for the executor
    std::size_t block;        // the block of kBlockCaptions that prints it
};

const std::array<TextField, kTexts> &TextFields();

// A text as the page prints it. A text without a line break and of at most 59 characters is one
// line at the block's centre. Any other is cut into lines from the top: a line ends at a line break
// (for a three-row or observation text only when it comes within the first 61 characters) or
// else after 59 characters; the lines stop at the kind's limit, and `rest` is what they leave out.
struct CutText
{
    QStringList lines;
    bool oneLine = false;
    QString rest;
};
CutText Cut(const QString &text, Rows rows);

// Whether the text prints with nothing left out.
bool PrintsWhole(const QString &text, Rows rows);

} // namespace certificate
