#pragma once

#include <QString>

// Numbers written the way the program's number patterns write them: "#0" (at least one integer
// digit, no decimals), "#0." followed by n zeros (exactly n decimals), and the empty pattern (the
// general form, as many digits as the value needs). No group separators, a leading "-".
//
// A single-precision value is rounded from its shortest decimal form, so 2.675f with two
// decimals is 2.68 as the user expects, not 2.67 from its binary value. A value halfway between
// two steps rounds to the even one, as the program rounds everywhere; a result of zero is written
// without a sign.
namespace numberformat {

// The decimals a pattern stands for: the count of characters after its ".", 0 without one,
// and -1 for the empty pattern (the general form).
int patternDecimals(const QString &pattern);

// In the user's number format (the locale's decimal symbol). Decimals below 0: general form.
QString userText(float value, int decimals);
QString userText(double value, int decimals);

// The number that the text of `value` with `decimals` decimals stands for, without writing the
// text: the same rounding from the shortest decimal form, halves to even. Decimals below 0, and
// values that are not finite, give the value itself.
double roundedValue(float value, int decimals);

// With a point whatever the locale: the form exchanged with the instrument.
QString pointText(float value, int decimals);
QString pointText(double value, int decimals);

} // namespace numberformat
