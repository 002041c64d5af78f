#pragma once

// A calibration report filled in code for the tests of its window and page. Header-only.

#include "print/CertificateSheet.h"

#include <QString>

#include <array>

namespace certificatesample {

using GasCaptions = std::array<QString, certificate::kGasColumns>;

inline const GasCaptions kFourGases{QStringLiteral("CO(ppm)"), QStringLiteral("H2S(ppm)"), QStringLiteral("O2(vol%)"),
                                    QStringLiteral("CH4(%LEL)"), QString()};

// A report with the gas columns `gases`: column k reads range "0-<100(k+1)>", before "b<k>",
// after and concentration "a<k>", and "PASS" when it has a gas.
inline certificate::Sheet sheet(const GasCaptions &gases = kFourGases)
{
    certificate::Sheet sheet;
    sheet.issueDate = QStringLiteral("3/14/2024");
    sheet.number = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e-12");
    sheet.serial = QStringLiteral("A1234");
    sheet.maker = QStringLiteral("Maker Ltd.");
    sheet.model = QStringLiteral("KV-Dorin");
    sheet.station = QStringLiteral("ST-01");
    sheet.user = QStringLiteral("USER1");
    for (std::size_t k = 0; k < gases.size(); ++k) {
        certificate::GasColumn &gas = sheet.gases[k];
        gas.gas = gases.at(k);
        gas.range = QStringLiteral("0-%1").arg(100 * (k + 1));
        gas.before = QStringLiteral("b%1").arg(k);
        gas.after = QStringLiteral("a%1").arg(k);
        gas.concentration = gas.after;
        gas.result = gases.at(k).isEmpty() ? QString() : QStringLiteral("PASS");
    }
    sheet.texts = {QStringLiteral("Lab One"), QStringLiteral("1 Road"), QStringLiteral("ISO 1"),
                   QStringLiteral("Trace"),   QStringLiteral("20 C"),   QStringLiteral("None"),
                   QStringLiteral("J. Doe")};
    return sheet;
}

} // namespace certificatesample
