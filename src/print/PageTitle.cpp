/*
 * Prints the head of a page and builds the same title as plain text. Both entry points go through
 * kindSuffix, whose empty result selects the calibration report's heading, so the printed and the
 * returned title agree.
 */
#include "print/PageTitle.h"

#include "platform/TwipsSurface.h"
#include "platform/locale.h"

#include <QFont>
#include <QGuiApplication>

#include <optional>

namespace {

constexpr double kTitlePoints = 12;
constexpr double kDatePoints = 9;
constexpr double kDateRightGap = 300;
constexpr double kCertificateTop = 1200;

const QString kTitle = QStringLiteral("KV-Dorin Data Logger");
const QString kCertificateHeading = QStringLiteral("CALIBRATION REPORT");

// The kind of report in parentheses after the title; none for the calibration report, which has
// its heading in place of the title line.
std::optional<QString> kindSuffix(const std::optional<QString> &kind)
{
    if (!kind)
        return std::nullopt;
    return QStringLiteral("  (") + *kind + QLatin1Char(')');
}

void printCertificateHeading(TwipsSurface &page)
{
    // Half of the width left over goes before the heading; TextWidth measures in the current font,
    // so PrintTitle sets the font first.
    page.setCurrentX((page.ScaleWidth() - page.TextWidth(kCertificateHeading)) / 2);
    page.setCurrentY(kCertificateTop);
    page.Print(kCertificateHeading, TwipsSurface::TextEnd::SameLine);
}

void printTitleLine(TwipsSurface &page, const QString &suffix)
{
    page.setCurrentX(0.02 * page.ScaleWidth() + 10);
    page.setCurrentY(0.02 * page.ScaleHeight() + 10);
    page.Print(kTitle, TwipsSurface::TextEnd::SameLine);
    page.Print(suffix, TwipsSurface::TextEnd::SameLine);
    // The smaller size must be set before the date is measured, or its width would be taken at 12
    // points and the text would start too far left. The vertical position stays that of the title,
    // which was printed with SameLine.
    page.setFontSize(kDatePoints);
    const QString now = userlocale::nowText();
    page.setCurrentX(page.ScaleWidth() - page.TextWidth(now) - kDateRightGap);
    page.Print(now, TwipsSurface::TextEnd::NextLine);
    page.setFontBold(false);
}

} // namespace

void PrintTitle(TwipsSurface &page, const std::optional<QString> &kind)
{
    page.setForeColor(0);
    QFont font(QGuiApplication::font().family());
    font.setPointSizeF(kTitlePoints);
    font.setBold(true);
    // Setting the whole font undoes the 9 points, not bold, that an earlier title line left on the
    // surface.
    page.setFont(font);
    if (const std::optional<QString> suffix = kindSuffix(kind))
        printTitleLine(page, *suffix);
    else
        printCertificateHeading(page);
}

QString ReportTitle(const std::optional<QString> &kind)
{
    const std::optional<QString> suffix = kindSuffix(kind);
    return suffix ? kTitle + *suffix : kCertificateHeading;
}
