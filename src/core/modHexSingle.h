#pragma once

#include <QString>

namespace modHexSingle {

// The single-precision value whose IEEE bit pattern the first eight hexadecimal digits of `text`
// give, most significant byte first ("3F800000" is 1.0). Throws Failure (TypeMismatch) when the
// text is shorter than eight characters or a digit is not hexadecimal.
float HexToSingle(const QString &text);

} // namespace modHexSingle
