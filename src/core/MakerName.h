#pragma once

#include <QString>

// The maker of the instrument, as the splash window names it: in full in English, in short
// elsewhere. The calibration report names the maker in full.
namespace modMain {

inline const QString kMakerName = QStringLiteral("Rezev Ovar Edodov Co., Ltd.");
inline const QString kMakerShortName = QStringLiteral("Rezev Ovar Edodov");

} // namespace modMain
