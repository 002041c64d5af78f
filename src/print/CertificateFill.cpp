/*
 * Reads one calibration record out of the grids' cell texts into a Sheet. FillFromTable checks the
 * rows and the SeqNo first, then takes the date through IssueDate and each gas with a reading
 * through gasColumn. The number and the seven texts stay empty for the caller to set.
 */
#include "print/CertificateFill.h"

#include "core/modMain.h"
#include "platform/FlexGrid.h"
#include "platform/locale.h"

namespace certificate {

namespace {

constexpr int kDateColumn = 1;
constexpr int kFirstGasColumn = 3;
constexpr int kSeqNoColumn = 9;
const QString kNoReading = QStringLiteral("-----");

bool readsAsShortDate(const QString &text)
{
    return userlocale::readShortDate(text).isValid();
}

// The unit of a caption without its number, "CO(ppm)": what stands between its first "(" and its
// last character; empty without "(".
QString unitOf(const QString &caption)
{
    const qsizetype open = caption.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    // "CO(ppm)" gives "ppm)" after the bracket, then "ppm"; without a closing bracket nothing is
    // cut off.
    return caption.mid(open + 1).chopped(caption.endsWith(QLatin1Char(')')) ? 1 : 0);
}

GasColumn gasColumn(const FlexGrid &grid, int beforeRow, int col)
{
    QString caption;
    QString fullScale;
    modMain::SplitScaleText(grid.TextMatrix(beforeRow - 1, col), caption, fullScale);
    GasColumn column;
    column.gas = caption;
    // Full scale "500" and caption "CO(ppm)" make "0-500ppm".
    column.range = QStringLiteral("0-") + fullScale + unitOf(caption);
    column.before = grid.TextMatrix(beforeRow, col);
    column.after = grid.TextMatrix(beforeRow + 1, col);
    column.concentration = column.after;
    column.result = QStringLiteral("PASS");
    return column;
}

} // namespace

QString IssueDate(const QString &generalDate)
{
    const QString plain = userlocale::withPlainBlanks(generalDate);
    // A short date may itself hold blanks, so the prefixes are tried from the shortest on: "5. 3.
    // 2024 14:30" is tested as "5.", "5. 3.", then "5. 3. 2024".
    for (qsizetype blank = plain.indexOf(QLatin1Char(' ')); blank > 0;
         blank = plain.indexOf(QLatin1Char(' '), blank + 1)) {
        if (readsAsShortDate(plain.left(blank)))
            return plain.left(blank);
    }
    if (readsAsShortDate(plain))
        return plain;
    const qsizetype blank = plain.indexOf(QLatin1Char(' '));
    return blank > 0 ? plain.left(blank) : plain;
}

std::optional<RecordReport> FillFromTable(const FlexGrid &vfgBrowse, int beforeRow, const FlexGrid &vfgSummary,
                                          const QString &maker, const QString &model)
{
    // The rows above and below are read too: in a table of 10 rows, beforeRow may be 1 to 8.
    if (beforeRow < 1 || beforeRow + 1 >= vfgBrowse.Rows())
        return std::nullopt;
    bool isNumber = false;
    const qint32 seqNo = vfgBrowse.TextMatrix(beforeRow, kSeqNoColumn).trimmed().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    RecordReport report;
    report.seqNo = seqNo;
    Sheet &sheet = report.sheet;
    sheet.issueDate = IssueDate(vfgBrowse.TextMatrix(beforeRow - 1, kDateColumn));
    sheet.serial = vfgSummary.TextMatrix(1, 1);
    sheet.maker = maker;
    sheet.model = model;
    sheet.station = vfgSummary.TextMatrix(2, 1);
    sheet.user = vfgSummary.TextMatrix(3, 1);
    for (std::size_t k = 0; k < kPrintedGasColumns; ++k) {
        const int col = kFirstGasColumn + int(k);
        // A gas without an after reading keeps its empty GasColumn, so its range and result stay
        // blank as well.
        if (vfgBrowse.TextMatrix(beforeRow + 1, col) != kNoReading)
            sheet.gases[k] = gasColumn(vfgBrowse, beforeRow, col);
    }
    return report;
}

} // namespace certificate
