#pragma once

#include <QString>

#include <array>
#include <cstddef>

// The calibration report as its window shows it and its page prints it: the issue date, the
// report number, the detector's identity, the results of up to five gas columns (the window and
// the page use the first four) and the seven texts the user completes, with their alignment.
namespace certificate {

struct GasColumn
{
    QString gas;           // the gas caption without its full scale: "CO(ppm)"
    QString range;         // "0-500ppm"
    QString concentration; // the gas concentration: the reading after calibration
    QString before;        // the reading before calibration
    QString after;         // the reading after calibration
    QString result;        // "PASS"
};

inline constexpr std::size_t kGasColumns = 5;
inline constexpr std::size_t kPrintedGasColumns = 4;

// The seven texts, in the order of the window, the stored row and the page.
enum Text : std::size_t { LaboName, LaboAddress, Standard, Traceability, Environmental, Observations, Executor };
inline constexpr std::size_t kTexts = 7;
using Texts = std::array<QString, kTexts>;

struct Sheet
{
    QString issueDate;
    QString number;
    QString serial;
    QString maker;
    QString model;
    QString station;
    QString user;
    std::array<GasColumn, kGasColumns> gases;
    Texts texts;
    bool alignLeft = true;
};

// The captions of the report's blocks (Label2), of the detector rows (Label3) and of the result
// rows (Label4), as the window shows them.
inline const std::array<QString, 11> kBlockCaptions{
    QStringLiteral("ISSUE DATE"),
    QStringLiteral("LABORATORY NAME"),
    QStringLiteral("LABORATORY ADDRESS"),
    QStringLiteral("REPORT NUMBER"),
    QStringLiteral("GAS DETECTOR DATA"),
    QStringLiteral("STANDARD OR REGULATION USED"),
    QStringLiteral("TRACEABILITY"),
    QStringLiteral("CALIBRATION RESULT"),
    QStringLiteral("ENVIRONMENTAL CONDITIONS"),
    QStringLiteral("OBSERVATIONS"),
    QStringLiteral("EXECUTOR"),
};
inline const std::array<QString, 5> kDetectorCaptions{QStringLiteral("Serial"), QStringLiteral("Manufacturer"),
                                                      QStringLiteral("Model"), QStringLiteral("Station ID"),
                                                      QStringLiteral("User ID")};
inline const std::array<QString, 6> kResultCaptions{QStringLiteral("GAS"),
                                                    QStringLiteral("Range"),
                                                    QStringLiteral("Gas concentration"),
                                                    QStringLiteral("Reading before calibration"),
                                                    QStringLiteral("Reading after calibration"),
                                                    QStringLiteral("Result")};

} // namespace certificate
