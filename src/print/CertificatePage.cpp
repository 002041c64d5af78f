/*
 * Draws the report as a ruled form, block by block from the top down. The constructor measures the
 * row height R and the form's width and origin; print() then carries the running top edge from
 * block to block, each step adding the height of the block just drawn. Captions go through
 * fittedCaption, which shrinks or breaks them to their strip, while values are printed at a fixed
 * size. Positions are in twips, and font, pen width and position are state of the shared surface,
 * so each helper sets the font it needs before it measures or prints.
 */
#include "print/CertificatePage.h"

#include "platform/TwipsSurface.h"
#include "print/CaptionFit.h"
#include "print/CertificateSheet.h"
#include "print/CertificateText.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace certificate {

namespace {

constexpr double kMargin = 1200;
// The blocks above the executor take 1 + 2 + 2 + 2 + 5 + 2 + 3 + 6 + 3 + 4.4 = 30.4 rows, which
// leaves the executor 3.1. A change to a block's height has to be matched here, or the frame no
// longer closes around the blocks.
constexpr double kFrameRows = 33.5;
constexpr int kThick = 10;
constexpr int kThin = 1;
constexpr double kGap = 50;     // between a row's top and its text
constexpr double kIndent = 100; // between a column's left edge and its text
constexpr double kCaptionPoints = 8;
constexpr double kValuePoints = 9;
constexpr double kGasPoints = 7;

QString reportFace()
{
    const QString title = QFontDatabase::systemFont(QFontDatabase::TitleFont).family();
    return title.isEmpty() ? QGuiApplication::font().family() : title;
}

// Where a text goes vertically: its top at y, or its middle.
struct Place
{
    double y;
    bool centred;
};

Place topAt(double y)
{
    return {y, false};
}
Place centredOn(double y)
{
    return {y, true};
}

class CertificatePage
{
public:
    CertificatePage(TwipsSurface &target, const Sheet &sheet) : t(target), s(sheet)
    {
        // The font must be set before R is measured, since TextHeight answers for the surface's
        // current font. The 150 added leaves room for kGap above a caption and 100 below it.
        setFont(kCaptionPoints, false);
        R = t.TextHeight(QStringLiteral("DUMMY")) + 150;
        W = t.ScaleWidth() - 2 * kMargin;
        X0 = kMargin;
        // Two rows under the top margin stay free above the frame.
        Y0 = kMargin + 2 * R;
    }

    void print()
    {
        t.setForeColor(0);
        t.setDrawWidth(kThick);
        t.setCurrentX(0);
        t.setCurrentY(0);
        t.Box(X0, Y0, right(), Y0 + kFrameRows * R);
        // One line over the whole height parts captions from values; the blocks below add just
        // their horizontal rules and inner columns.
        t.Line(valueEdge(), Y0, valueEdge(), Y0 + kFrameRows * R);
        t.setDrawWidth(kThin);

        double top = Y0;
        caption(0, topAt(top + kGap), 1);
        centredValue(s.issueDate, top + kGap);
        top = ruleUnder(top, 1);

        caption(1, centredOn(top + R), 2);
        text(LaboName, top, centredOn(top + R));
        top = ruleUnder(top, 2);

        // In a block of two rows a single line starts half a row down, which puts it about the
        // middle; the number's block does the same.
        caption(2, topAt(top + kGap + R / 2), 2);
        text(LaboAddress, top, topAt(top + kGap + R / 2));
        top = ruleUnder(top, 2);

        caption(3, topAt(top + kGap + R / 2), 2);
        centredValue(s.number, top + kGap + R / 2);
        top = ruleUnder(top, 2);

        caption(4, centredOn(top + 2.5 * R), 5);
        // The detector rows draw their own rules, the last one across the frame, so top is
        // advanced without ruleUnder; the result table works the same way.
        detectorRows(top);
        top += 5 * R;

        // This caption is broken by hand into two lines, each fitted to a strip of one row,
        // instead of being taken from kBlockCaptions.
        captionText(QStringLiteral("STANDARD OR REGULATION"), topAt(top + 100), 1);
        captionText(QStringLiteral("USED"), topAt(top + R + kGap), 1);
        text(Standard, top, centredOn(top + R));
        top = ruleUnder(top, 2);

        caption(6, centredOn(top + 1.5 * R), 3);
        text(Traceability, top, centredOn(top + 1.5 * R));
        top = ruleUnder(top, 3);

        caption(7, centredOn(top + 2.5 * R), 6);
        resultTable(top);
        top += 6 * R;

        caption(8, centredOn(top + 1.5 * R), 3);
        text(Environmental, top, centredOn(top + 1.5 * R));
        top = ruleUnder(top, 3);

        caption(9, centredOn(top + 2 * R), 4.4);
        // The observations are centred two rows down, a little above the middle of their 4.4 rows.
        text(Observations, top, centredOn(top + 2 * R));
        top += 4.4 * R;
        t.setDrawWidth(kThick);
        fullRule(top);
        t.setDrawWidth(kThin);

        caption(10, topAt(top + R + kGap), 2);
        executor(top);

        setFont(kValuePoints, false);
        print(QStringLiteral("1/1"), X0 + W / 2 - t.TextWidth(QStringLiteral("1/1")) / 2, top + 3 * R + kGap);
    }

private:
    double right() const { return X0 + W; }
    double captionCentre() const { return X0 + 0.15 * W; }
    double valueEdge() const { return X0 + 0.3 * W; }
    double valueCentre() const { return X0 + 0.65 * W; }
    double detectorEdge() const { return X0 + 0.45 * W; }
    double gasEdge() const { return X0 + 0.525 * W; }
    // The four gas columns share what is left between gasEdge and the right edge. With W = 9600
    // the values span 6720, the result captions take 2160 of it, and each gas gets 4560 / 4 =
    // 1140.
    double gasWidth() const { return (0.7 * W - (0.525 * W - 0.3 * W)) / 4; }
    // The executor's cell starts at the second gas column and so spans three of them, hence the
    // centre at 1.5 gas widths in executor().
    double executorEdge() const { return gasEdge() + gasWidth(); }

    void setFont(double points, bool bold)
    {
        QFont font(reportFace());
        font.setPointSizeF(points);
        font.setBold(bold);
        t.setFont(font);
    }

    void print(const QString &value, double x, double y)
    {
        t.setCurrentX(x);
        t.setCurrentY(y);
        t.Print(value, TwipsSurface::TextEnd::SameLine);
    }

    double yOf(const QString &value, Place place) const
    {
        return place.centred ? place.y - t.TextHeight(value) / 2 : place.y;
    }

    void centredAt(const QString &value, double x, Place place)
    {
        print(value, x - t.TextWidth(value) / 2, yOf(value, place));
    }

    // A caption in the strip of `rows` rows that it has, indented from the strip's edges: set as
    // FitCaption decides, its lines one under the other from the place's y or centred on it, each
    // centred on `x` or starting there.
    void fittedCaption(const QString &value, double points, bool bold, double x, bool centredX, Place place,
                       double stripWidth, double rows)
    {
        QFont font(reportFace());
        font.setPointSizeF(points);
        font.setBold(bold);
        const QSizeF strip((stripWidth - 2 * kIndent) / t.TwipsPerPixelX(), (rows * R - 2 * kGap) / t.TwipsPerPixelY());
        const CaptionFit fit = FitCaption(value, font, strip, &t.device());
        // The fitted size has to be on the surface before the line height and widths are measured,
        // or the lines would be placed by the previous font. Two lines of height 200 centred on
        // 1000 start at 800 and 1000.
        setFont(fit.points, bold);
        const double lineHeight = t.TextHeight(value);
        double y = place.centred ? place.y - double(fit.lines.size()) * lineHeight / 2 : place.y;
        for (const QString &line : fit.lines) {
            print(line, centredX ? x - t.TextWidth(line) / 2 : x, y);
            y += lineHeight;
        }
    }

    void captionText(const QString &value, Place place, double rows)
    {
        fittedCaption(value, kCaptionPoints, true, captionCentre(), true, place, valueEdge() - X0, rows);
    }

    void caption(std::size_t block, Place place, double rows) { captionText(kBlockCaptions.at(block), place, rows); }

    void centredValue(const QString &value, double y)
    {
        setFont(kValuePoints, false);
        centredAt(value, valueCentre(), topAt(y));
    }

    // Follows the sheet's alignment, which applies to the seven texts; the issue date and the
    // number are centred regardless.
    void aligned(const QString &value, double leftX, double centreX, Place place)
    {
        if (s.alignLeft)
            print(value, leftX, yOf(value, place));
        else
            centredAt(value, centreX, place);
    }

    // A text of blocks 2, 3, 6, 7, 9 and 10: one line at `oneLine`, else lines from the block's
    // top down.
    void text(Text which, double top, Place oneLine)
    {
        const TextField &field = TextFields().at(which);
        setFont(kValuePoints, false);
        // The same index picks the field's row rule and its text, so TextFields() must keep the
        // order of the Text enum.
        const CutText cut = Cut(s.texts.at(which), *field.rows);
        if (cut.oneLine) {
            aligned(cut.lines.first(), valueEdge() + kIndent, valueCentre(), oneLine);
            return;
        }
        const double firstOffset = field.rows == Rows::Two ? 100 : 150;
        for (qsizetype k = 0; k < cut.lines.size(); ++k)
            aligned(cut.lines.at(k), valueEdge() + kIndent, valueCentre(),
                    topAt(top + firstOffset + double(k) * (R - 100)));
    }

    void fullRule(double y) { t.Line(X0, y, right(), y); }

    // The thin rule under a block of `rows` rows; the next block's top.
    double ruleUnder(double top, double rows)
    {
        const double bottom = top + rows * R;
        fullRule(bottom);
        return bottom;
    }

    // The rule under a row of a table block: from the value edge, or across the frame under its
    // last row.
    void rowRule(double y, bool lastRow) { t.Line(lastRow ? X0 : valueEdge(), y, right(), y); }

    void detectorRows(double top)
    {
        t.Line(detectorEdge(), top, detectorEdge(), top + 5 * R);
        // The order must match kDetectorCaptions, as captions and values are paired by index.
        const std::array<const QString *, 5> values{&s.serial, &s.maker, &s.model, &s.station, &s.user};
        for (std::size_t k = 0; k < values.size(); ++k) {
            const double rowTop = top + double(k) * R;
            fittedCaption(kDetectorCaptions.at(k), kCaptionPoints, false, valueEdge() + kIndent, false,
                          topAt(rowTop + kGap), detectorEdge() - valueEdge(), 1);
            // fittedCaption leaves its own font on the surface, so the value's font is set again
            // in every row.
            setFont(kValuePoints, false);
            print(*values.at(k), detectorEdge() + kIndent, rowTop + kGap);
            rowRule(rowTop + R, k == values.size() - 1);
        }
    }

    void resultTable(double top)
    {
        // Five lines bound four columns; the last falls on the frame's right edge.
        for (int i = 0; i <= 4; ++i)
            t.Line(gasEdge() + i * gasWidth(), top, gasEdge() + i * gasWidth(), top + 6 * R);
        const double captionWidth = gasEdge() - valueEdge();
        for (std::size_t k = 0; k < kResultCaptions.size(); ++k) {
            const double rowTop = top + double(k) * R;
            if (k == 0)
                fittedCaption(kResultCaptions.at(k), kCaptionPoints, false, valueEdge() + captionWidth / 2, true,
                              topAt(rowTop + kGap), captionWidth, 1);
            else
                fittedCaption(kResultCaptions.at(k), kCaptionPoints, false, valueEdge() + kIndent, false,
                              topAt(rowTop + kGap), captionWidth, 1);
            rowRule(rowTop + R, k == kResultCaptions.size() - 1);
        }
        for (std::size_t i = 0; i < kPrintedGasColumns; ++i) {
            const GasColumn &column = s.gases.at(i);
            const double left = gasEdge() + double(i) * gasWidth();
            fittedCaption(column.gas, kGasPoints, false, left + gasWidth() / 2, true, topAt(top + kGap), gasWidth(), 1);
            setFont(kGasPoints, false);
            // The order follows kResultCaptions from its second entry on, as row k + 1 takes entry
            // k. These values are printed at the fixed gas size and are not fitted to the column,
            // unlike the gas caption above them.
            const std::array<const QString *, 5> below{&column.range, &column.concentration, &column.before,
                                                       &column.after, &column.result};
            for (std::size_t k = 0; k < below.size(); ++k)
                print(*below.at(k), left + kIndent, top + double(k + 1) * R + kGap);
        }
    }

    void executor(double top)
    {
        // The thick pen is for the upright edge alone; it is set back to thin at once because
        // later lines use whatever width is current.
        t.setDrawWidth(kThick);
        t.Line(executorEdge(), top, executorEdge(), top + 3 * R);
        t.setDrawWidth(kThin);
        t.Line(executorEdge(), top + 2 * R, right(), top + 2 * R);
        setFont(kValuePoints, false);
        aligned(s.texts.at(Executor), executorEdge() + kIndent, executorEdge() + 1.5 * gasWidth(),
                topAt(top + 2 * R + kGap));
    }

    // Both are references, so the surface and the sheet must outlive this object; PrintCertificate
    // uses it as a temporary within one call.
    TwipsSurface &t;
    const Sheet &s;
    double R = 0;
    double W = 0;
    double X0 = 0;
    double Y0 = 0;
};

} // namespace

} // namespace certificate

void PrintCertificate(TwipsSurface &target, const certificate::Sheet &sheet)
{
    certificate::CertificatePage(target, sheet).print();
}
