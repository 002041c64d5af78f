#pragma once

#include <QColor>

// The colours of the lines of the download page's on-screen log.
namespace statuscolour {

inline const QColor Green{0, 192, 0};    // start, progress and completion; connect attempts
inline const QColor Red{255, 0, 0};      // failure, no response, port error
inline const QColor Blue{0, 0, 255};     // link established or lost
inline const QColor DarkBlue{0, 0, 192}; // message texts relayed from the link during reads
inline const QColor DarkRed{192, 0, 0};  // USB adapter unplugged
inline const QColor Brown{128, 32, 0};   // start of the automatic sequence, memory dump listing
inline const QColor Olive{32, 128, 0};   // end of the automatic sequence
inline const QColor Rose{192, 64, 64};   // a log kind without records

} // namespace statuscolour
