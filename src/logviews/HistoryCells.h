#pragma once

#include <QString>
#include <QtGlobal>

class clsHistory;

// The cells of a calibration history or bump test that the data view's table and the export share.
namespace historycells {

// The two results of a gas in an entry: the reading before calibration (a bump test's result) and
// the reading after it (a bump test's concentration).
enum class Result { Before, After };

// A result as its entry stored it: with the entry's decimals, full scale and unit, or the low-range
// ones when the entry's LoFlag marks the result (bit 1 the first, bit 2 the second) as a low-range
// value; "OVER" or "over" above the full scale in use, never "-OVER"; a code's text (valuecell).
QString ResultText(const clsHistory &history, qint16 channel, qint32 entry, Result result);

// A bump test's judgement: "PASS" for 2, "FAIL" for 1, "-----" for any other value.
QString JudgementText(float judge);

} // namespace historycells
