#pragma once

#include <QColor>
#include <QtGlobal>

// Colours stored the Windows way: a 32-bit value with red in the low byte, green in the second
// and blue in the third. Values with the high bit set name a system colour by its index.
namespace wincolor {

QColor toQColor(quint32 value);
quint32 fromQColor(const QColor &colour);
// True for a plain colour value (0 to 0xFFFFFF) or a known system colour.
bool isValid(quint32 value);

inline constexpr quint32 rgb(int red, int green, int blue)
{
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

} // namespace wincolor
