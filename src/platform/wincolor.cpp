/*
 * Translates between stored 32-bit colours and QColor. A value with the high bit set is looked up
 * in the palette by its low byte; any other is split into its three colour bytes. fromQColor gives
 * only the plain form, so a system colour read and written back becomes the fixed colour the
 * palette had at that moment.
 */
#include "platform/wincolor.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

namespace wincolor {

namespace {

constexpr quint32 kSystemFlag = 0x80000000u;

// The system colours by their index, taken from the application palette.
std::optional<QColor> systemColour(quint32 index)
{
    // The application's palette is asked for only when a GUI application exists; otherwise a
    // default QPalette answers.
    const QPalette palette =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 5: return palette.color(QPalette::Base);        // window background
    case 8: return palette.color(QPalette::Text);        // window text
    case 15: return palette.color(QPalette::Button);     // button face
    case 18: return palette.color(QPalette::ButtonText); // button text
    case 13: return palette.color(QPalette::Highlight);  // highlight
    case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Dark);        // button shadow
    case 20: return palette.color(QPalette::Light);       // button highlight
    case 24: return palette.color(QPalette::ToolTipBase); // info background
    case 23: return palette.color(QPalette::ToolTipText);
    case 12: return palette.color(QPalette::Window);                   // application workspace
    case 4: return palette.color(QPalette::Window);                    // menu
    case 17: return palette.color(QPalette::Disabled, QPalette::Text); // grey text
    default: return std::nullopt;
    }
}

} // namespace

QColor toQColor(quint32 value)
{
    if (value & kSystemFlag) {
        // Only the low byte counts here: 0x80000105 reads as index 5, although isValid refuses it
        // for its bits 8 to 30. An unknown index gives an invalid QColor.
        const auto colour = systemColour(value & 0xFFu);
        return colour ? *colour : QColor();
    }
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

quint32 fromQColor(const QColor &colour)
{
    return rgb(colour.red(), colour.green(), colour.blue());
}

bool isValid(quint32 value)
{
    if (value & kSystemFlag)
        return (value & 0x7FFFFF00u) == 0 && systemColour(value & 0xFFu).has_value();
    return value <= 0xFFFFFFu;
}

} // namespace wincolor
