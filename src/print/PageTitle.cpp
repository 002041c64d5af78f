#include "print/PageTitle.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/TwipsSurface.h"
#include "platform/locale.h"
#include "print/PrintJob.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"

#include <QFont>
#include <QGuiApplication>

namespace {

constexpr qint32 kCertificateType = 15;
constexpr double kTitlePoints = 12;
constexpr double kDatePoints = 9;
constexpr double kDateRightGap = 300;
constexpr double kCertificateTop = 1200;
constexpr qint16 kIntervalSampling = 2; // an alarm trend that the program shows as an interval trend

const QString kTitle = QStringLiteral("KV-Dorin Data Logger");
const QString kCertificateHeading = QStringLiteral("CALIBRATION REPORT");

QString inParentheses(const QString &kind)
{
    return QStringLiteral("  (") + kind + QLatin1Char(')');
}

QString alarmTrendSuffix(const clsAlarm *record)
{
    const bool shownAsInterval = record && record->GasBaseInfo(LogBaseInfo::Sampling).toInt() == kIntervalSampling;
    return inParentheses(shownAsInterval ? QStringLiteral("Interval Trend") : QStringLiteral("Alarm Trend"));
}

// The kind of report after the title; the three kinds of snapshot log in the language of the texts.
QString kindSuffix(const PrintJob &job)
{
    switch (job.DataType) {
    case 1: return inParentheses(QStringLiteral("Interval Trend"));
    case 2: return alarmTrendSuffix(job.AlarmData);
    case 3: return inParentheses(QStringLiteral("Calibration History"));
    case 4: return inParentheses(QStringLiteral("Last Calibration"));
    case 5: return inParentheses(QStringLiteral("Alarm Event"));
    case 6: return inParentheses(QStringLiteral("Trouble Event"));
    case 7: return inParentheses(QStringLiteral("Power Event"));
    case 8: return inParentheses(QStringLiteral("Sensor History"));
    case 9: return inParentheses(QStringLiteral("Bar Hole"));
    case 10: return inParentheses(QStringLiteral("Bump Test"));
    case 11: return inParentheses(modMain::LoadText(textid::SnapLog));
    case 12: return inParentheses(QStringLiteral("Last Bump Test"));
    case 13: return inParentheses(modMain::LoadText(textid::LeakCheckSnapLog));
    case 14: return inParentheses(QStringLiteral("Setting Event"));
    case 16: return inParentheses(modMain::LoadText(textid::BenzeneSelect));
    default: return {};
    }
}

void printCertificateHeading(TwipsSurface &page)
{
    page.setCurrentX((page.ScaleWidth() - page.TextWidth(kCertificateHeading)) / 2);
    page.setCurrentY(kCertificateTop);
    page.Print(kCertificateHeading, TwipsSurface::TextEnd::SameLine);
}

void printTitleLine(TwipsSurface &page, const PrintJob &job)
{
    page.setCurrentX(0.02 * page.ScaleWidth() + 10);
    page.setCurrentY(0.02 * page.ScaleHeight() + 10);
    page.Print(kTitle, TwipsSurface::TextEnd::SameLine);
    page.Print(kindSuffix(job), TwipsSurface::TextEnd::SameLine);
    page.setFontSize(kDatePoints);
    const QString now = userlocale::nowText();
    page.setCurrentX(page.ScaleWidth() - page.TextWidth(now) - kDateRightGap);
    page.Print(now, TwipsSurface::TextEnd::NextLine);
    page.setFontBold(false);
}

} // namespace

void PrintTitle(TwipsSurface &page, const PrintJob &job)
{
    page.setForeColor(0);
    QFont font(QGuiApplication::font().family());
    font.setPointSizeF(kTitlePoints);
    font.setBold(true);
    page.setFont(font);
    if (job.DataType == kCertificateType)
        printCertificateHeading(page);
    else
        printTitleLine(page, job);
}

QString ReportTitle(const PrintJob &job)
{
    if (job.DataType == kCertificateType)
        return kCertificateHeading;
    return kTitle + kindSuffix(job);
}
