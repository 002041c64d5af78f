/*
 * Reads the first eight characters of a text as hexadecimal digits, gathers them into a 32-bit
 * integer and reinterprets that integer as a float.
 */
#include "core/modHexSingle.h"

#include "platform/Failure.h"

#include <bit>
#include <cstdint>

namespace modHexSingle {

namespace {

// The value of one hexadecimal digit, -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

float HexToSingle(const QString &text)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        // A text that ends early yields -1 too, so one test covers both failures; characters after
        // the eighth are not looked at.
        const int digit = i < text.size() ? hexDigit(text.at(i)) : -1;
        if (digit < 0)
            throw Failure(Failure::Kind::TypeMismatch,
                          QStringLiteral("Not eight hexadecimal digits: \"%1\"").arg(text));
        bits = (bits << 4) | std::uint32_t(digit);
    }
    return std::bit_cast<float>(bits);
}

} // namespace modHexSingle
