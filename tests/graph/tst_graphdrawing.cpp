#include "GraphTestSupport.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineF>
#include <QtTest>

#include <array>
#include <limits>
#include <span>
#include <utility>

using namespace graphtest;

namespace {

constexpr quint32 kBlack = 0;
constexpr quint32 kCommonMark = 1; // the common row's markers: red 1, black to the eye

QImage pageAt(int dpi, int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    page.fill(Qt::white);
    return page;
}

// Whether any pixel of the row between two x (exclusive) has the colour.
bool rowHolds(const QImage &image, int y, int fromX, int toX, quint32 colour)
{
    for (int x = fromX + 1; x < toX; ++x)
        if (colourAt(image, x, y) == colour)
            return true;
    return false;
}

// The right-most pixel of the band of rows that is mostly blue (anti-aliased blue text); -1 for none.
int rightmostBlue(const QImage &image, int top, int bottom)
{
    int right = -1;
    for (int y = std::max(top, 0); y <= bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 160 && c.green() < 160)
                right = std::max(right, x);
        }
    return right;
}

void addEvent(uclTzkGraph &graph, int series, int index, qint64 seconds, const QString &flag)
{
    graph.setEventX(series, index, kStart.addSecs(seconds));
    graph.setEventFlag(series, index, flag);
    graph.setEventCount(series, std::max(graph.EventCount(series), index + 1));
    graph.setEventVisible(series, true);
}

// Points the graph at a page of another surface: an area of 6 x 3.5 inches, 1 inch from the left
// and half an inch from the top.
void drawOnPage(uclTzkGraph &graph, TwipsSurface &surface)
{
    graph.setDrawObj(&surface);
    graph.setSetDrawLeft(1440);
    graph.setSetDrawTop(720);
    graph.setSetDrawWidth(8640);
    graph.setSetDrawHeight(5000);
}

// A point of a series: its date and value.
struct Point
{
    QDateTime date;
    float value;
};

// One series "CO" of the points in red, on the scale 0 to 10.
void fillPoints(uclTzkGraph &graph, const QList<Point> &points)
{
    graph.Clear();
    graph.AddSample(QStringLiteral("CO"), kRed, QStringLiteral("ppm"), QStringLiteral("#0.0"));
    for (qsizetype t = 0; t < points.size(); ++t) {
        graph.setvalueX(qint32(t), points[t].date);
        graph.setvalueY(0, qint32(t), points[t].value);
    }
    graph.setSampleCount(qint32(points.size()));
    graph.setMaxY(10);
}

QDateTime farOff(double msecs)
{
    return wallclock::at(QDate(1970, 1, 1)).addMSecs(qint64(msecs));
}

// A picture of the graph on the screen, or on a printer page of `dpi` dots per inch; the twips
// of one of its pixels.
struct Drawn
{
    QImage image;
    double twipsPerPixel;
};

Drawn draw(uclTzkGraph &graph, int dpi)
{
    if (dpi == 0) {
        graph.Refresh();
        return {graph.Picture(), twips::perPixelX()};
    }
    QImage page = pageAt(dpi, dpi * 8, dpi * 5);
    TwipsSurface surface(page, TwipsSurface::Kind::Printer);
    drawOnPage(graph, surface);
    graph.Refresh();
    surface.end();
    graph.setDrawObj(nullptr);
    return {page, surface.TwipsPerPixelX()};
}

// The plot frame of the last paint in pixels of `drawn`.
QRect plotFrame(const uclTzkGraph &graph, const Drawn &drawn)
{
    const auto pixel = [&](double twipsValue) { return int(std::nearbyint(twipsValue / drawn.twipsPerPixel)); };
    return QRect(QPoint(pixel(graph.xPos(graph.MinX())), pixel(graph.yPos(graph.MaxY()))),
                 QPoint(pixel(graph.xPos(graph.MaxX())), pixel(graph.yPos(graph.MinY()))));
}

// The bounding box of the pixels inside `frame` (its lines left out) that differ from white.
QRect paintedInside(const QImage &image, const QRect &frame)
{
    QRect painted;
    for (int y = frame.top() + 2; y < frame.bottom() - 1; ++y)
        for (int x = frame.left() + 2; x < frame.right() - 1; ++x)
            if (colourAt(image, x, y) != kWhite)
                painted |= QRect(x, y, 1, 1);
    return painted;
}

// A picture on the screen or a printed page that keeps where each text was printed (its box in
// twips and its colour) and each line drawn (its ends in twips and its pen's style).
class RecordingSurface : public TwipsSurface
{
public:
    struct Printed
    {
        QString text;
        QRectF box;
        quint32 colour;
    };
    struct Drawn
    {
        QLineF line;
        int style;

        bool operator==(const Drawn &) const = default;
    };

    explicit RecordingSurface(QImage &image, Kind kind = Kind::Screen) : TwipsSurface(image, kind) {}

    void Print(const QString &text, TextEnd end = TextEnd::NextLine) override
    {
        printed.append({text, QRectF(CurrentX(), CurrentY(), TextWidth(text), TextHeight(text)), ForeColor()});
        TwipsSurface::Print(text, end);
    }

    using TwipsSurface::Line;
    void Line(double x1, double y1, double x2, double y2, quint32 color) override
    {
        lines.append({QLineF(x1, y1, x2, y2), DrawStyle()});
        TwipsSurface::Line(x1, y1, x2, y2, color);
    }

    // The texts printed in `colour`.
    QList<Printed> printedIn(quint32 colour) const
    {
        QList<Printed> found;
        for (const Printed &text : printed)
            if (text.colour == colour && !text.text.isEmpty())
                found.append(text);
        return found;
    }

    // The lines drawn up and down: the time labels' ticks and the time grid.
    QList<Drawn> verticalLines() const
    {
        QList<Drawn> found;
        for (const Drawn &drawn : lines)
            if (drawn.line.x1() == drawn.line.x2() && drawn.line.y1() != drawn.line.y2())
                found.append(drawn);
        return found;
    }

    // The left and right ends of what was printed in `colour`.
    std::pair<double, double> extent(quint32 colour) const
    {
        double left = std::numeric_limits<double>::max();
        double right = std::numeric_limits<double>::lowest();
        for (const Printed &text : printed) {
            if (text.colour == colour && !text.text.isEmpty()) {
                left = std::min(left, text.box.left());
                right = std::max(right, text.box.right());
            }
        }
        return {left, right};
    }

    QList<Printed> printed;
    QList<Drawn> lines;
};

// What a paint of the graph put on its time scale, as drawn: the time labels (the texts in the
// scale colour), the value texts beside the plot (those in the series' colours) and the lines up
// and down (the labels' ticks and the time grid); and where the plot's sides stood.
struct TimeScaleDrawn
{
    QList<RecordingSurface::Printed> labels;
    QList<RecordingSurface::Printed> valueTexts;
    QList<RecordingSurface::Drawn> verticals;
    double plotLeft = 0;
    double plotRight = 0;
};

// The size of the graph's picture at a font of `points`: as large as the viewer lays it out at that
// size, larger by the font's size over 9 points.
QSize pictureSize(double points)
{
    const double scale = std::max(1.0, points / 9);
    return {int(1000 * scale), int(400 * scale)};
}

// A picture of the graph's size at a font of `points` on the screen, or a printed page of 300 dpi.
QImage pageFor(double points, bool printed)
{
    const QSize picture = pictureSize(points);
    return printed ? pageAt(300, 300 * 8, 300 * 10) : pageAt(96, picture.width(), picture.height());
}

// Points the graph at the whole of a picture, or at the band a report gives the graph on a printed
// page.
void drawOn(uclTzkGraph &graph, TwipsSurface &surface, bool printed)
{
    graph.setDrawObj(&surface);
    if (printed) {
        graph.setSetDrawLeft(0.02 * surface.ScaleWidth());
        graph.setSetDrawTop(0.4 * surface.ScaleHeight());
        graph.setSetDrawWidth(0.95 * surface.ScaleWidth());
        graph.setSetDrawHeight(0.45 * surface.ScaleHeight());
    } else {
        graph.setSetDrawWidth(surface.ScaleWidth());
        graph.setSetDrawHeight(surface.ScaleHeight());
    }
}

// Paints the graph in a font of `points` with its series shown or hidden, on a picture as large as
// the viewer lays it out at that size, or on a printed page of 300 dpi in the band the report gives
// the graph. A hidden series keeps its room beside the plot but prints no value texts there.
TimeScaleDrawn paintTimeScale(uclTzkGraph &graph, double points, bool printed, bool seriesShown)
{
    for (qint32 s = 0; s < graph.SampleDataCount(); ++s)
        graph.setSampleVisible(s, seriesShown);
    QImage page = pageFor(points, printed);
    RecordingSurface surface(page, printed ? TwipsSurface::Kind::Printer : TwipsSurface::Kind::Screen);
    QFont font = surface.Font();
    font.setPointSizeF(points);
    surface.setFont(font);
    drawOn(graph, surface, printed);
    graph.Refresh();
    surface.end();
    graph.setDrawObj(nullptr);
    TimeScaleDrawn drawn;
    drawn.labels = surface.printedIn(graph.ScaleColor());
    drawn.verticals = surface.verticalLines();
    drawn.plotLeft = graph.xPos(graph.MinX());
    drawn.plotRight = graph.xPos(graph.MaxX());
    for (const RecordingSurface::Printed &text : std::as_const(surface.printed))
        if (text.colour != graph.ScaleColor() && !text.text.isEmpty())
            drawn.valueTexts.append(text);
    return drawn;
}

QString describeLabels(const QList<RecordingSurface::Printed> &labels)
{
    QStringList texts;
    for (const RecordingSurface::Printed &label : labels)
        texts << QStringLiteral("%1 at %2").arg(label.text).arg(label.box.left());
    return texts.join(QStringLiteral(", "));
}

// Whether a pixel is `colour` laid over white in some measure, as anti-aliased text of that colour
// is: every channel the same share of the way from white to the colour's.
bool tintOf(const QColor &pixel, quint32 colour)
{
    const QColor full = wincolor::toQColor(colour);
    const std::array<std::pair<int, int>, 3> channels{
        {{pixel.red(), full.red()}, {pixel.green(), full.green()}, {pixel.blue(), full.blue()}}};
    // The share, read on the channel that the colour takes farthest from white.
    const auto farthest = std::max_element(
        channels.begin(), channels.end(), [](const auto &a, const auto &b) { return 255 - a.second < 255 - b.second; });
    const double share = double(255 - farthest->first) / (255 - farthest->second);
    if (share <= 0.05)
        return false;
    return std::all_of(channels.begin(), channels.end(), [share](const auto &channel) {
        return qAbs(255 - share * (255 - channel.second) - channel.first) <= 12;
    });
}

// The program's built-in display font at `points`, bold as the data view's graph shows it.
QFont displayFont(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// A channel as the data view hands it to the graph, and its reading.
struct Channel
{
    const char *name;
    quint32 colour;
    const char *unit;
    const char *format;
    float fullScale;
    float value;
};

// Fills the graph with the channels' readings at 20 time points 10 s apart; with `ripple` each
// reading rises by 0, 1 and 2 % in turn, so that the lines run between the value texts' lines.
void fillChannels(uclTzkGraph &graph, std::span<const Channel> channels, bool ripple)
{
    graph.Clear();
    for (const Channel &channel : channels)
        graph.AddSample(QLatin1String(channel.name), channel.colour, QString::fromUtf8(channel.unit),
                        QLatin1String(channel.format), channel.fullScale);
    for (int t = 0; t < 20; ++t) {
        graph.setvalueX(t, kStart.addSecs(10 * t));
        const float rise = ripple ? 1 + 0.01f * float(t % 3) : 1;
        for (std::size_t c = 0; c < channels.size(); ++c)
            graph.setvalueY(qint32(c), t, channels[c].value * rise);
    }
    graph.setSampleCount(20);
}

// The graph as the data view fills a trend of five gases, each scale in the decimals of its gas:
// two value columns on the left of the plot (%LEL without decimals, O2 with one, its scale up to
// "30.0"), three on the right (the first, H2S, up to "110.0"). The lines run between the value
// texts' lines.
void fillFiveGases(uclTzkGraph &graph)
{
    const std::array<Channel, 5> gases{{{"CH4", kRed, "%LEL", "#0", 10, 8},
                                        {"O2", kBlue, "vol%", "#0.0", 10, 19.5f},
                                        {"H2S", kGreen, "ppm", "#0.0", 10, 82.5f},
                                        {"CO", wincolor::rgb(255, 0, 255), "ppm", "#0", 10, 12},
                                        {"CO2", wincolor::rgb(0, 170, 170), "ppm", "#0", 10, 400}}};
    fillChannels(graph, gases, true);
}

// The graph as the data view fills the alarm trend of the emulator's sample image: CH4 in %LEL
// (full scale 100, its scale 0 to 20) and O2 in vol% (full scale 25.0, its scale 0.0 to 30.0) on
// the left of the plot; on the right the two channels the instrument lacks, without readings and
// hidden, and the temperature (0.0 to 40.0).
void fillSampleAlarmTrend(uclTzkGraph &graph)
{
    const std::array<Channel, 5> channels{{{"CH4", kRed, "%LEL", "#0", 100, 10},
                                           {"O2", kBlue, "vol%", "#0.0", 25, 20.9f},
                                           {"----", kBlack, "---", "#0", 0, graphdata::kMissing},
                                           {"----", kBlack, "---", "#0", 0, graphdata::kMissing},
                                           {"Temp.", kGreen, "\u00b0C", "#0.0", 100, 25}}};
    fillChannels(graph, channels, false);
    graph.setSampleVisible(2, false);
    graph.setSampleVisible(3, false);
}

} // namespace

Q_DECLARE_METATYPE(Point)

class TestGraphDrawing : public QObject
{
    Q_OBJECT

private slots:
    void frameAndSegment();
    void gapShowsAsDotPointAndLevelLine();
    void windowEnds();
    void linesReachTheLastValueWritten();
    void gridBlendsBackgroundAndScaleColour_data();
    void gridBlendsBackgroundAndScaleColour();
    void markersAreFilled();
    void flagRows_data();
    void flagRows();
    void thirdLeftSeriesNameStartsLikeH2S_data();
    void thirdLeftSeriesNameStartsLikeH2S();
    void scalesStandApart_data();
    void scalesStandApart();
    void valueTextsClearOfThePlot_data();
    void valueTextsClearOfThePlot();
    void valueColumnsKeepTheirWidth_data();
    void valueColumnsKeepTheirWidth();
    void cornerLabelLeftOutAlone_data();
    void cornerLabelLeftOutAlone();
    void autoRedrawOffDrawsOnlyOnRefresh();
    void foreignSurface_data();
    void foreignSurface();
    void scatteredDatesDrawTheWindow_data();
    void scatteredDatesDrawTheWindow();
    void linesStayInsideThePlot_data();
    void linesStayInsideThePlot();
    void noticeStandsInThePlotsPlace_data();
    void noticeStandsInThePlotsPlace();
    void noticeHidesTheCursor();
};

void TestGraphDrawing::frameAndSegment()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{2, 9}});
    graph->Refresh();
    const QImage image = graph->Picture();
    const double left = graph->xPos(graph->MinX());
    const double right = graph->xPos(graph->MaxX());
    const double top = graph->yPos(graph->MaxY());
    const double bottom = graph->yPos(graph->MinY());
    const double middleX = (left + right) / 2;
    const double middleY = top + (bottom - top) * 0.45; // off the grid lines
    QCOMPARE(colourAt(image, px(left), py(middleY)), kBlack);
    QCOMPARE(colourAt(image, px(right), py(middleY)), kBlack);
    QCOMPARE(colourAt(image, px(middleX) + 3, py(top)), kBlack);
    QCOMPARE(colourAt(image, px(middleX) + 3, py(bottom)), kBlack);
    QCOMPARE(colourAt(image, px(right) + 2, py(middleY)), kWhite);
    const double segmentY = (graph->yPos(2) + graph->yPos(9)) / 2;
    QVERIFY(colourNear(image, px(middleX), py(segmentY), kRed));
    QVERIFY(!colourNear(image, px(middleX), py(segmentY) - 15, kRed, 3));
}

// Values 5, -, -, 7: a dot at the last reading, a point at the first missing one's height and a
// level line at the next reading's height from the last missing time point.
void TestGraphDrawing::gapShowsAsDotPointAndLevelLine()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{5, -0.01f, -0.01f, 7}});
    graph->Refresh();
    const QImage image = graph->Picture();
    const int x0 = px(graph->xPos(0));
    const int x1 = px(graph->xPos(10));
    const int x2 = px(graph->xPos(20));
    const int x3 = px(graph->xPos(30));
    const int y5 = py(graph->yPos(5));
    const int y7 = py(graph->yPos(7));
    QCOMPARE(colourAt(image, x0, y5), kRed);
    QVERIFY(!rowHolds(image, y5, x0, x1, kRed));
    QCOMPARE(colourAt(image, x1, py(graph->yPos(-0.01))), kRed);
    QVERIFY(!rowHolds(image, y7, x0, x2, kRed));
    QCOMPARE(colourAt(image, (x2 + x3) / 2, y7), kRed);
    QCOMPARE(colourAt(image, x2 + 1, y7), kRed);
}

// An event exactly at the window's end is drawn; a line starting there is not.
void TestGraphDrawing::windowEnds()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{2, 4, 6, 9}});
    addEvent(*graph, 0, 0, 20, QStringLiteral("ALARM"));
    graph->setMaxX(20);
    graph->setMaxY(10);
    graph->Refresh();
    const QImage image = graph->Picture();
    const int right = px(graph->xPos(20));
    QVERIFY(!colourNear(image, right + 8, py(graph->yPos(6.3)), kRed, 3));
    QDateTime date;
    QString flag;
    graph->SearchEvent(20, qint32(graph->yPos(graph->MinY()) - 600), date, flag);
    QCOMPARE(flag, QStringLiteral("ALARM"));
}

void TestGraphDrawing::linesReachTheLastValueWritten()
{
    auto graph = makeGraph();
    graph->AddSample(QStringLiteral("CO"), kRed, QString(), QStringLiteral("#0.0"));
    graph->AddSample(QStringLiteral("O2"), kBlue, QString(), QStringLiteral("#0.0"));
    for (int t = 0; t < 4; ++t) {
        graph->setvalueX(t, kStart.addSecs(10 * t));
        graph->setvalueY(1, t, 3);
    }
    graph->setvalueY(0, 0, 5);
    graph->setSampleCount(4);
    graph->Refresh();
    const QImage image = graph->Picture();
    const int top = py(graph->yPos(graph->MaxY(0)));
    const int bottom = py(graph->yPos(0));
    for (int y = top + 1; y < bottom; ++y)
        QVERIFY(!rowHolds(image, y, px(graph->xPos(0)), px(graph->xPos(30)), kRed));
    QCOMPARE(colourAt(image, px(graph->xPos(15)), py(graph->yPos(3, 1))), kBlue);
}

void TestGraphDrawing::gridBlendsBackgroundAndScaleColour_data()
{
    QTest::addColumn<quint32>("background");
    QTest::addColumn<quint32>("scale");
    QTest::addColumn<quint32>("grid");
    QTest::newRow("white and black") << kWhite << kBlack << wincolor::rgb(204, 204, 204);
    QTest::newRow("blue and black") << kBlue << kBlack << wincolor::rgb(0, 0, 204);
    QTest::newRow("white and red") << kWhite << kRed << wincolor::rgb(255, 204, 204);
    const QColor window = wincolor::toQColor(0x80000005);
    QTest::newRow("system window colour")
        << quint32(0x80000005) << kBlack
        << wincolor::rgb(qRound(window.red() * 0.8), qRound(window.green() * 0.8), qRound(window.blue() * 0.8));
}

void TestGraphDrawing::gridBlendsBackgroundAndScaleColour()
{
    QFETCH(quint32, background);
    QFETCH(quint32, scale);
    QFETCH(quint32, grid);
    auto graph = makeGraph();
    fillSeries(*graph, {{3.3f, 3.3f}});
    graph->setBackColor(background);
    graph->setScaleColor(scale);
    graph->Refresh();
    const QImage image = graph->Picture();
    const double top = graph->yPos(graph->MaxY());
    const double bottom = graph->yPos(graph->MinY());
    const int gridY = py(top + (bottom - top) / 10 * 3);
    QVERIFY(rowHolds(image, gridY, px(graph->xPos(graph->MinX())), px(graph->xPos(graph->MaxX())), grid));
    QCOMPARE(colourAt(image, px(graph->xPos(graph->MinX())) - 2, gridY), scale); // the tick
}

void TestGraphDrawing::markersAreFilled()
{
    auto graph = makeGraph();
    fillSeries(*graph, {{2, 4, 6, 8, 5, 3}, {1, 1, 1, 1, 1, 1}});
    addEvent(*graph, 0, 0, 20, QStringLiteral("ALARM"));
    graph->setEventFlag(1000, 3, QStringLiteral("Alarm"));
    graph->setEventVisible(1000, true);
    graph->Refresh();
    const QImage image = graph->Picture();
    const double top = graph->yPos(graph->MaxY());
    const double bottom = graph->yPos(graph->MinY());
    // Series 0 is a left-side series: its row 300 twips below the top, pointing down.
    QCOMPARE(colourAt(image, px(graph->xPos(20)), py(top + 300) - 3), kRed);
    QCOMPARE(colourAt(image, px(graph->xPos(20)) + 2, py(top + 300) - 5), kRed);
    QCOMPARE(colourAt(image, px(graph->xPos(20)), py(top + 300) + 3), kWhite);
    // The common row 300 twips above the bottom, pointing up.
    QCOMPARE(colourAt(image, px(graph->xPos(30)), py(bottom - 300) + 3), kCommonMark);
    QCOMPARE(colourAt(image, px(graph->xPos(30)), py(bottom - 300) - 3), kWhite);
}

void TestGraphDrawing::flagRows_data()
{
    QTest::addColumn<int>("seriesCount");
    QTest::addColumn<int>("series");
    QTest::addColumn<bool>("fromTop");
    QTest::addColumn<double>("distance");
    QTest::newRow("one series: right side") << 1 << 0 << false << 600.0;
    QTest::newRow("four, series 0") << 4 << 0 << true << 300.0;
    QTest::newRow("four, series 1") << 4 << 1 << true << 450.0;
    QTest::newRow("four, series 2") << 4 << 2 << false << 900.0;
    QTest::newRow("four, series 3") << 4 << 3 << false << 1050.0;
    QTest::newRow("three, series 1 left") << 3 << 1 << true << 450.0;
}

// The search finds a flag within 180 twips of its row.
void TestGraphDrawing::flagRows()
{
    QFETCH(int, seriesCount);
    QFETCH(int, series);
    QFETCH(bool, fromTop);
    QFETCH(double, distance);
    auto graph = makeGraph(800, 600);
    fillSeries(*graph, QList<QList<float>>(seriesCount, QList<float>{1, 2, 3, 4, 5}));
    addEvent(*graph, series, 0, 20, QStringLiteral("WARNING"));
    graph->Refresh();
    const double row = fromTop ? graph->yPos(graph->MaxY()) + distance : graph->yPos(graph->MinY()) - distance;
    QDateTime date;
    QString name;
    graph->SearchEvent(20, qint32(std::nearbyint(row)) + 179, date, name);
    QCOMPARE(name, QStringLiteral("WARNING"));
    QCOMPARE(date, kStart.addSecs(20));
    graph->SearchEvent(20, qint32(std::nearbyint(row)) - 181, date, name);
    QCOMPARE(name, QString());
}

void TestGraphDrawing::thirdLeftSeriesNameStartsLikeH2S_data()
{
    QTest::addColumn<int>("seriesCount");
    QTest::addColumn<bool>("likeH2S");
    QTest::newRow("six series: series 2 on the left") << 6 << true;
    QTest::newRow("four series: series 2 on the right") << 4 << false;
}

void TestGraphDrawing::thirdLeftSeriesNameStartsLikeH2S()
{
    QFETCH(int, seriesCount);
    QFETCH(bool, likeH2S);
    auto graph = makeGraph(1200, 400);
    fillSeries(*graph, QList<QList<float>>(seriesCount, QList<float>{1, 2, 3}));
    const QString name = QStringLiteral("Methane-LEL");
    graph->setValueName(2, name);
    graph->setTitleTop(QStringLiteral("Title"));
    graph->Refresh();
    const double nameTop = 2 * twips::perPixelY();
    const double textHeight = graph->TextHeight(name);
    const int right = rightmostBlue(graph->Picture(), py(nameTop), py(nameTop + textHeight));
    const double columnEnd = likeH2S ? 300 + 3 * 560 : graph->xPos(graph->MaxX()) + 560;
    const double expected =
        likeH2S ? columnEnd - graph->TextWidth(QStringLiteral("H2S")) + graph->TextWidth(name) : columnEnd;
    QVERIFY2(qAbs(right - px(expected)) <= 2, qPrintable(QStringLiteral("%1 %2").arg(right).arg(px(expected))));
}

void TestGraphDrawing::scalesStandApart_data()
{
    QTest::addColumn<double>("points");
    for (const double points : {6.0, 9.0, 11.0, 16.0, 24.0})
        QTest::addRow("%g points", points) << points;
}

// Every text of a graph with two value columns on each side of the plot, scales of four digits and
// a decimal, both titles and time labels under the plot's corners stands on the surface, clear of
// every other, at every size of the font the display font offers; neighbouring value columns stand
// at least a blank apart. Once the columns kept their width at any size and from 16 points
// "2030.0" ran into "1827.0", the top title rose above the surface and the first time label ran
// over the lowest value.
void TestGraphDrawing::scalesStandApart()
{
    QFETCH(double, points);
    const std::array<quint32, 4> colours{kRed, kGreen, kBlue, wincolor::rgb(128, 0, 128)};
    auto graph = makeGraph();
    graph->Clear();
    for (std::size_t s = 0; s < colours.size(); ++s)
        graph->AddSample(QStringLiteral("CH4"), colours[s], QStringLiteral("%LEL"), QStringLiteral("##0.0"), 100);
    for (int t = 0; t < 3; ++t) {
        graph->setvalueX(t, kStart.addSecs(10 * t));
        for (std::size_t s = 0; s < colours.size(); ++s)
            graph->setvalueY(qint32(s), t, float(1500 + 90 * t + s));
    }
    graph->setSampleCount(3);
    graph->setTitleTop(QStringLiteral("Data Browse (al14090527_A1234) - Alarm Trend"));
    graph->setTitleBottom(QStringLiteral("Sampling Date/Time: 14-Mar-24 09:05:07 - 14-Mar-24 09:05:27"));
    // As large as the viewer lays it out at that size: larger by the font's size over 9 points.
    const double scale = std::max(1.0, points / 9);
    QImage page = pageAt(96, int(1000 * scale), int(400 * scale));
    RecordingSurface surface(page);
    QFont font = surface.Font();
    font.setPointSizeF(points);
    surface.setFont(font);
    graph->setDrawObj(&surface);
    graph->setSetDrawWidth(surface.ScaleWidth());
    graph->setSetDrawHeight(surface.ScaleHeight());
    graph->Refresh();
    surface.end();
    graph->setDrawObj(nullptr);
    QVERIFY(graph->MaxY(0) >= 1000);

    // A text's ink lies between its top and its ascent; the descent below it may reach the next.
    const double ascent = QFontMetricsF(font, &page).ascent() * surface.TwipsPerPixelY();
    const auto ink = [ascent](const RecordingSurface::Printed &text) {
        return QRectF(text.box.left(), text.box.top(), text.box.width(), ascent);
    };
    const QRectF area(0, 0, surface.ScaleWidth(), surface.ScaleHeight());
    QStringList found;
    for (qsizetype a = 0; a < surface.printed.size(); ++a) {
        const RecordingSurface::Printed &text = surface.printed[a];
        if (text.text.isEmpty())
            continue;
        if (!area.contains(ink(text)))
            found << QStringLiteral("\"%1\" leaves the surface").arg(text.text);
        for (qsizetype b = a + 1; b < surface.printed.size(); ++b) {
            const RecordingSurface::Printed &other = surface.printed[b];
            if (!other.text.isEmpty() && ink(text).intersects(ink(other)))
                found << QStringLiteral("\"%1\" runs into \"%2\"").arg(text.text, other.text);
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));

    const double blank = surface.TextWidth(QStringLiteral(" "));
    const auto describe = [](const char *what, double gap, double least) {
        return qPrintable(QStringLiteral("%1: %2 twips apart, not %3").arg(QLatin1String(what)).arg(gap).arg(least));
    };
    const double firstRight = surface.extent(colours[0]).second;
    const double secondLeft = surface.extent(colours[1]).first;
    const double thirdRight = surface.extent(colours[2]).second;
    const double fourthLeft = surface.extent(colours[3]).first;
    QVERIFY2(secondLeft - firstRight >= blank, describe("the left columns", secondLeft - firstRight, blank));
    QVERIFY2(fourthLeft - thirdRight >= blank, describe("the right columns", fourthLeft - thirdRight, blank));
}

void TestGraphDrawing::valueTextsClearOfThePlot_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("printed");
    for (const double points : {6.0, 9.0, 11.0, 16.0, 24.0})
        QTest::addRow("screen, %g points", points) << points << false;
    // A report prints its graph in the page's font, 9 points whatever the display font.
    for (const double points : {6.0, 9.0})
        QTest::addRow("printed page, %g points", points) << points << true;
}

// The value texts beside the plot end clear of the value ticks at its edges, at every size of the
// font the display font offers, on the screen (the graph's own picture, as large as the viewer lays
// it out at that size), and on a printed page (300 dpi, in the band the report gives the graph) at
// the report's size and below: in the painted pixels, a text's ink and a tick's stand at least a
// screen pixel apart. Once at 6
// points on the screen the left ticks crossed the last digit of the O2 scale, so that "27.0" read
// like "27.6"; on paper the page's margin kept them apart.
void TestGraphDrawing::valueTextsClearOfThePlot()
{
    QFETCH(double, points);
    QFETCH(bool, printed);
    auto graph = makeGraph(pictureSize(points).width(), pictureSize(points).height());
    const QFont font = displayFont(points);
    graph->setFont(font);
    fillFiveGases(*graph);
    const auto paint = [&](bool seriesShown) {
        for (qint32 s = 0; s < graph->SampleDataCount(); ++s)
            graph->setSampleVisible(s, seriesShown);
        if (!printed) {
            graph->Refresh();
            return graph->Picture();
        }
        QImage page = pageFor(points, printed);
        TwipsSurface surface(page, TwipsSurface::Kind::Printer);
        surface.setFont(font);
        drawOn(*graph, surface, printed);
        graph->Refresh();
        surface.end();
        graph->setDrawObj(nullptr);
        return page;
    };
    // The ticks' outer ends, where nothing is drawn beside the plot (the series hidden, their room
    // kept), on the row of the first grid line above the bottom.
    const QImage alone = paint(false);
    const double tpp = printed ? 1440.0 / 300 : twips::perPixelX();
    const auto pixel = [tpp](double twipsValue) { return int(std::nearbyint(twipsValue / tpp)); };
    const QColor scaleColour = wincolor::toQColor(graph->ScaleColor());
    const int tickRow = pixel(graph->yPos(graph->MinY(1) + graph->PosYStp(1), 1));
    int leftTick = 0;
    while (leftTick < alone.width() && alone.pixelColor(leftTick, tickRow) != scaleColour)
        ++leftTick;
    int rightTick = alone.width() - 1;
    while (rightTick > 0 && alone.pixelColor(rightTick, tickRow) != scaleColour)
        --rightTick;
    const int left = pixel(graph->xPos(graph->MinX()));
    const int right = pixel(graph->xPos(graph->MaxX()));
    QVERIFY2(leftTick < left - 1 && rightTick > right + 1, "no value ticks drawn");

    // The ink of the value texts of the columns beside the plot, on the lines of their texts (the
    // series' lines run between them): the last column on the left (O2) and the first on the right
    // (H2S).
    const QImage shown = paint(true);
    const int halfText = int(std::ceil(graph->TextHeight(QStringLiteral("00000")) / 2 / tpp));
    int leftInk = -1;
    int rightInk = shown.width();
    const auto inkOf = [&](qint32 series, int fromX, int toX, int &ink, bool rightmost) {
        for (int step = 0; step <= 10; ++step) {
            const int row = pixel(graph->yPos(graph->MinY(series) + step * graph->PosYStp(series), series));
            for (int y = std::max(0, row - halfText); y <= std::min(shown.height() - 1, row + halfText); ++y)
                for (int x = fromX; x < toX; ++x)
                    if (tintOf(shown.pixelColor(x, y), graph->ValueColor(series)))
                        ink = rightmost ? std::max(ink, x) : std::min(ink, x);
        }
    };
    inkOf(1, 0, left, leftInk, true);
    inkOf(2, right + 1, shown.width(), rightInk, false);
    QVERIFY2(leftInk >= 0 && rightInk < shown.width(), "no value texts drawn");
    const int least = int(std::ceil(twips::perPixelX() / tpp)); // a screen pixel
    QVERIFY2(
        leftTick - leftInk > least,
        qPrintable(
            QStringLiteral("the O2 texts end at pixel %1, the left ticks begin at %2").arg(leftInk).arg(leftTick)));
    QVERIFY2(
        rightInk - rightTick > least,
        qPrintable(
            QStringLiteral("the right ticks end at pixel %1, the H2S texts begin at %2").arg(rightTick).arg(rightInk)));
}

void TestGraphDrawing::valueColumnsKeepTheirWidth_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("printed");
    // Whether the design's margin, measured on the value formats, leaves the plot's edge clear of
    // the left columns' texts: at the default size it does; in a small font the formats are the
    // narrower.
    QTest::addColumn<bool>("plotWhereDesigned");
    QTest::newRow("screen, 9 points") << 9.0 << false << true;
    QTest::newRow("printed page, 9 points") << 9.0 << true << true;
    QTest::newRow("screen, 6 points") << 6.0 << false << false;
    QTest::newRow("printed page, 6 points") << 6.0 << true << false;
}

// Where their texts fit them, at the default font and below, on the screen and on a printed page,
// the value columns of the sample's alarm trend are 560 twips wide: the texts of the left columns
// (CH4, O2) end 560 and 1120 twips from the surface's left edge, those of the first shown right
// column (the temperature) 560 twips beyond the plot. The plot's right edge stands where the
// design puts it, the right formats' margin from the area's right edge; so does its left edge at
// the default size. In a small font only the plot's left edge moves, further right, to clear O2's
// texts (valueTextsClearOfThePlot measures how far in the painted pixels). Once every column took
// a value tick's length more than its texts, and at 9 points the plot started 2 pixels further
// right on the screen, and 2.1 points on paper, than the design puts it.
void TestGraphDrawing::valueColumnsKeepTheirWidth()
{
    QFETCH(double, points);
    QFETCH(bool, printed);
    QFETCH(bool, plotWhereDesigned);
    auto graph = makeGraph(pictureSize(points).width(), pictureSize(points).height());
    fillSampleAlarmTrend(*graph);
    QImage page = pageFor(points, printed);
    RecordingSurface surface(page, printed ? TwipsSurface::Kind::Printer : TwipsSurface::Kind::Screen);
    surface.setFont(displayFont(points));
    drawOn(*graph, surface, printed);
    graph->Refresh();
    // The design's margin of a series: its value format's text and 370 twips.
    const auto margin = [&](qint32 series) { return surface.TextWidth(graph->FormatY(series)) + 370; };
    const double designLeft = graph->SetDrawLeft() + 300 + margin(0) + margin(1);
    const double designRight = graph->SetDrawLeft() + graph->SetDrawWidth() + 300 - (margin(2) + margin(3) + margin(4));
    surface.end();
    graph->setDrawObj(nullptr);

    const double plotLeft = graph->xPos(graph->MinX());
    const double plotRight = graph->xPos(graph->MaxX());
    const auto at = [](const char *what, double found, double expected) {
        return QStringLiteral("%1 at %2 twips, not %3").arg(QLatin1String(what)).arg(found).arg(expected);
    };
    const auto near = [](double a, double b) { return qAbs(a - b) < 0.01; };
    const double ch4End = surface.extent(kRed).second;
    const double o2End = surface.extent(kBlue).second;
    const double temperatureEnd = surface.extent(kGreen).second;
    QVERIFY2(near(ch4End, 300 + 560), qPrintable(at("the CH4 texts end", ch4End, 300 + 560)));
    QVERIFY2(near(o2End, 300 + 1120), qPrintable(at("the O2 texts end", o2End, 300 + 1120)));
    QVERIFY2(near(temperatureEnd, plotRight + 560),
             qPrintable(at("the temperature's texts end", temperatureEnd, plotRight + 560)));
    QVERIFY2(near(plotRight, designRight), qPrintable(at("the plot's right edge", plotRight, designRight)));
    if (plotWhereDesigned)
        QVERIFY2(near(plotLeft, designLeft), qPrintable(at("the plot's left edge", plotLeft, designLeft)));
    else
        QVERIFY2(plotLeft > designLeft, qPrintable(at("the plot's left edge", plotLeft, designLeft)));
}

void TestGraphDrawing::cornerLabelLeftOutAlone_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<double>("from"); // the time window shown, in seconds; 0 to 0 the whole axis
    QTest::addColumn<double>("to");
    QTest::addColumn<QStringList>("leftOut"); // the corners whose time label is left out

    const QStringList both{QStringLiteral("left"), QStringLiteral("right")};
    QTest::newRow("screen, 9 points") << 9.0 << false << 0.0 << 0.0 << both;
    QTest::newRow("screen, 12 points") << 12.0 << false << 0.0 << 0.0 << both;
    QTest::newRow("screen, 24 points") << 24.0 << false << 0.0 << 0.0 << both;
    QTest::newRow("printed page, 9 points") << 9.0 << true << 0.0 << 0.0 << both;
    // Only every third label shows here: none stands under the right corner.
    QTest::newRow("printed page, 12 points") << 12.0 << true << 0.0 << 0.0 << QStringList{QStringLiteral("left")};
    // A window that ends between time points has no label under its corners.
    QTest::newRow("screen, 9 points, a window between time points") << 9.0 << false << 5.0 << 195.0 << QStringList{};
}

// A time label under a corner of the plot that would run over the value texts beside it is left
// out, and nothing else of the time scale changes: every other label, every tick and every grid
// line stands where it stands when nothing is beside the plot (its series hidden, their room kept).
// The labels are wider than the time between two time points, so that every other one is left out:
// once the corner's label left out moved each label after it, with its tick and grid line, by one
// time point.
void TestGraphDrawing::cornerLabelLeftOutAlone()
{
    QFETCH(double, points);
    QFETCH(bool, printed);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QStringList, leftOut);
    auto graph = makeGraph();
    graph->Clear();
    graph->AddSample(QStringLiteral("CO"), kRed, QStringLiteral("ppm"), QStringLiteral("##0.0"));
    graph->AddSample(QStringLiteral("H2S"), kGreen, QStringLiteral("ppm"), QStringLiteral("##0.0"));
    for (int t = 0; t <= 20; ++t) {
        graph->setvalueX(t, kStart.addSecs(10 * t));
        graph->setvalueY(0, t, float(20 + t));
        graph->setvalueY(1, t, float(3 + t % 5));
    }
    graph->setSampleCount(21);
    graph->setMinX(from);
    graph->setMaxX(to);

    const TimeScaleDrawn alone = paintTimeScale(*graph, points, printed, false);
    const TimeScaleDrawn beside = paintTimeScale(*graph, points, printed, true);
    QVERIFY(!beside.valueTexts.isEmpty());
    QVERIFY2(alone.labels.size() >= 3 && alone.labels.size() < 11, qPrintable(describeLabels(alone.labels)));

    // The ticks and the grid lines are the same.
    QCOMPARE(beside.verticals.size(), alone.verticals.size());
    for (qsizetype i = 0; i < alone.verticals.size(); ++i)
        QVERIFY2(beside.verticals[i] == alone.verticals[i],
                 qPrintable(QStringLiteral("line %1 at x = %2, alone at x = %3")
                                .arg(i)
                                .arg(beside.verticals[i].line.x1())
                                .arg(alone.verticals[i].line.x1())));

    // The labels are the same, but for those under the corners named, which run over a value text.
    QStringList corners;
    qsizetype next = 0;
    for (const RecordingSurface::Printed &label : alone.labels) {
        if (next < beside.labels.size() && beside.labels[next].text == label.text) {
            QCOMPARE(beside.labels[next].box, label.box);
            ++next;
            continue;
        }
        const bool left = label.box.left() < alone.plotLeft;
        const bool right = label.box.right() > alone.plotRight;
        QVERIFY2(left != right, qPrintable(QStringLiteral("%1 left out, not under a corner").arg(label.text)));
        corners << (left ? QStringLiteral("left") : QStringLiteral("right"));
        const bool runsOver =
            std::any_of(beside.valueTexts.begin(), beside.valueTexts.end(),
                        [&](const RecordingSurface::Printed &value) { return value.box.intersects(label.box); });
        QVERIFY2(runsOver, qPrintable(QStringLiteral("%1 left out, clear of the value texts").arg(label.text)));
    }
    QVERIFY2(
        next == beside.labels.size(),
        qPrintable(
            QStringLiteral("drawn: %1; alone: %2").arg(describeLabels(beside.labels), describeLabels(alone.labels))));
    QVERIFY2(corners == leftOut,
             qPrintable(QStringLiteral("left out under the corners: %1; labels alone: %2")
                            .arg(corners.join(QStringLiteral(", ")), describeLabels(alone.labels))));
}

void TestGraphDrawing::autoRedrawOffDrawsOnlyOnRefresh()
{
    auto graph = makeGraph(400, 200);
    graph->setAutoRedraw(false);
    fillSeries(*graph, {{2, 9}});
    graph->resize(500, 250);
    QImage blank(graph->Picture().size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QCOMPARE(graph->Picture(), blank);
    graph->Refresh();
    QCOMPARE(graph->Picture().size(), QSize(500, 250));
    QVERIFY(graph->Picture() != blank);
    graph->setAutoRedraw(true);
    graph->show();
    graph->resize(300, 150);
    QCOMPARE(graph->Picture().size(), QSize(300, 150));
    QCOMPARE(colourAt(graph->Picture(), px(graph->xPos(graph->MinX())), py(graph->yPos(5))), kBlack);
}

void TestGraphDrawing::foreignSurface_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<quint32>("grid");
    QTest::newRow("printer page, 192 dpi") << true << 192 << wincolor::rgb(204, 204, 204);
    QTest::newRow("printer page, 300 dpi") << true << 300 << wincolor::rgb(204, 204, 204);
    QTest::newRow("screen form") << false << 96 << wincolor::rgb(0, 0, 204);
}

// On another surface the graph draws in the host's area with that surface's measures. A printed
// grid blends with white whatever the surface's back colour; markers land where the other
// drawing does.
void TestGraphDrawing::foreignSurface()
{
    QFETCH(bool, printer);
    QFETCH(int, dpi);
    QFETCH(quint32, grid);
    auto graph = makeGraph();
    fillSeries(*graph, {{2, 4, 6, 8, 5, 3}, {1, 1, 1, 1, 1, 1}});
    addEvent(*graph, 0, 0, 20, QStringLiteral("ALARM"));
    graph->setBackColor(wincolor::rgb(255, 255, 0));
    QImage page = pageAt(dpi, dpi * 8, dpi * 5);
    TwipsSurface surface(page, printer ? TwipsSurface::Kind::Printer : TwipsSurface::Kind::Screen);
    surface.setBackColor(kBlue);
    drawOnPage(*graph, surface);
    graph->Refresh();
    surface.end();
    const double tpp = surface.TwipsPerPixelX();
    const auto at = [&](double x, double y) {
        return colourAt(page, int(std::nearbyint(x / tpp)), int(std::nearbyint(y / tpp)));
    };
    const double top = graph->yPos(graph->MaxY());
    const double bottom = graph->yPos(graph->MinY());
    const double left = graph->xPos(graph->MinX());
    const double right = graph->xPos(graph->MaxX());
    QVERIFY(left > 1440 && right < 1440 + 8640 && top > 720 && bottom < 720 + 5000);
    QCOMPARE(at(left, (top + bottom) / 2 + 7 * tpp), kBlack);
    QVERIFY(rowHolds(page, int(std::nearbyint((top + (bottom - top) * 0.3) / tpp)), int(left / tpp), int(right / tpp),
                     grid));
    QCOMPARE(at(graph->xPos(20), top + 300 - 4 * tpp), kRed);
    QVERIFY(at(graph->xPos(20), top + 300 + 2 * tpp) != kRed);
    // The own picture is cleared, not drawn on.
    QImage blank(graph->Picture().size(), QImage::Format_RGB32);
    blank.fill(wincolor::toQColor(wincolor::rgb(255, 255, 0)));
    QCOMPARE(graph->Picture(), blank);
}

void TestGraphDrawing::scatteredDatesDrawTheWindow_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("dpi");
    QTest::newRow("screen") << false << 96;
    QTest::newRow("printer page, 1200 dpi") << true << 1200;
}

// A trend whose dates jump across the whole range a date can hold: the points far outside the
// window are cut off before they become pixels, and what lies in the window is drawn as ever.
void TestGraphDrawing::scatteredDatesDrawTheWindow()
{
    QFETCH(bool, printer);
    QFETCH(int, dpi);
    auto graph = makeGraph();
    graph->AddSample(QStringLiteral("CO"), kRed, QStringLiteral("ppm"), QStringLiteral("#0.0"));
    const auto far = [](double msecs) { return wallclock::at(QDate(1970, 1, 1)).addMSecs(qint64(msecs)); };
    const QList<std::pair<QDateTime, float>> points{{kStart, 2},    {kStart.addSecs(20), 8}, {far(-4e18), 5},
                                                    {far(4e18), 3}, {kStart.addSecs(30), 6}, {far(-9e15), 9},
                                                    {far(9e15), 1}, {kStart.addSecs(40), 4}};
    for (qsizetype t = 0; t < points.size(); ++t) {
        graph->setvalueX(qint32(t), points[t].first);
        graph->setvalueY(0, qint32(t), points[t].second);
    }
    graph->setSampleCount(qint32(points.size()));
    graph->setMinX(0);
    graph->setMaxX(40);
    graph->setMaxY(10);

    QImage page = pageAt(dpi, dpi * 8, dpi * 5);
    TwipsSurface surface(page, printer ? TwipsSurface::Kind::Printer : TwipsSurface::Kind::Screen);
    if (printer)
        drawOnPage(*graph, surface);
    graph->Refresh();
    surface.end();
    const QImage &image = printer ? page : graph->Picture();
    const double tpp = printer ? surface.TwipsPerPixelX() : twips::perPixelX();
    const auto pixelOf = [&](double twipsValue) { return int(std::nearbyint(twipsValue / tpp)); };
    // The first segment, from 2 at 0 s to 8 at 20 s, crosses the middle of its span.
    QVERIFY(colourNear(image, pixelOf(graph->xPos(10)), pixelOf(graph->yPos(5)), kRed, printer ? 12 : 1));
}

void TestGraphDrawing::linesStayInsideThePlot_data()
{
    QTest::addColumn<QList<Point>>("points");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<int>("dpi"); // 0 for the own picture
    // From inside the window to a point millennia before it and to one millennia after it.
    const QList<Point> farOff{
        {kStart, 2},         {kStart.addSecs(20), 8}, {::farOff(-4e18), 5},   {kStart.addSecs(25), 3},
        {::farOff(4e18), 6}, {kStart.addSecs(30), 9}, {kStart.addSecs(40), 4}};
    // A window that ends between two time points.
    const QList<Point> between{{kStart, 2}, {kStart.addSecs(10), 8}, {kStart.addSecs(20), 3}, {kStart.addSecs(30), 6}};
    QTest::newRow("far-off dates, screen") << farOff << 40.0 << 0;
    QTest::newRow("far-off dates, printer page") << farOff << 40.0 << 300;
    QTest::newRow("far-off dates, fine printer page") << farOff << 40.0 << 1200;
    QTest::newRow("window ends between points, screen") << between << 15.0 << 0;
    QTest::newRow("window ends between points, printer page") << between << 15.0 << 300;
}

// A line towards a time point outside the window is cut at the plot's edge: outside the frame the
// graph paints exactly what it paints when the points outside the window hold no value, and so
// no line leads to them.
void TestGraphDrawing::linesStayInsideThePlot()
{
    QFETCH(QList<Point>, points);
    QFETCH(double, maxX);
    QFETCH(int, dpi);
    auto graph = makeGraph();
    const auto drawWith = [&](const QList<Point> &shown) {
        fillPoints(*graph, shown);
        graph->setMinX(0);
        graph->setMaxX(maxX);
        return draw(*graph, dpi);
    };
    QList<Point> withoutLines = points;
    for (Point &point : withoutLines) {
        const qint64 seconds = kStart.secsTo(point.date);
        if (seconds < 0 || seconds > maxX)
            point.value = -0.01f;
    }
    const Drawn reference = drawWith(withoutLines);
    const Drawn drawn = drawWith(points);
    const int pen = int(std::ceil(10 / drawn.twipsPerPixel)) + 1; // the widest line, half a point on paper
    const QRect inside = plotFrame(*graph, drawn).adjusted(-pen, -pen, pen, pen);
    QVERIFY(inside.width() > 100);
    int outside = 0;
    for (int y = 0; y < drawn.image.height(); ++y)
        for (int x = 0; x < drawn.image.width(); ++x)
            if (!inside.contains(x, y) && drawn.image.pixel(x, y) != reference.image.pixel(x, y))
                ++outside;
    QCOMPARE(outside, 0);
    // Inside, the lines run to the frame's edges.
    QVERIFY(drawn.image != reference.image);
}

void TestGraphDrawing::noticeStandsInThePlotsPlace_data()
{
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("dpi");   // 0 for the own picture
    QTest::addColumn<bool>("fits"); // on one line
    const QString english = QStringLiteral("This trend cannot be drawn: its dates are out of order.");
    const QString japanese = QString::fromUtf8("このトレンドのグラフは描けません: 日付の順序が乱れています。");
    QTest::newRow("one line, screen") << english << 0 << true;
    QTest::newRow("one line, printer page") << english << 300 << true;
    QTest::newRow("broken at blanks, screen")
        << QString(english + QLatin1Char(' ')).repeated(4).trimmed() << 0 << false;
    QTest::newRow("broken at blanks, printer page")
        << QString(english + QLatin1Char(' ')).repeated(4).trimmed() << 300 << false;
    QTest::newRow("broken between characters, screen") << japanese.repeated(4) << 0 << false;
}

// A notice is said centred in the frame, under the titles, in lines that fit the frame; no scale,
// line or mark is drawn, whatever the time points.
void TestGraphDrawing::noticeStandsInThePlotsPlace()
{
    QFETCH(QString, notice);
    QFETCH(int, dpi);
    QFETCH(bool, fits);
    auto graph = makeGraph(640, 300);
    fillSeries(*graph, {{2, 9, 4}});
    addEvent(*graph, 0, 0, 10, QStringLiteral("ALARM"));
    graph->setTitleTop(QStringLiteral("Data Browse (LOG01) - Interval Trend"));
    graph->setNotice(notice);
    const Drawn drawn = draw(*graph, dpi);
    const QRect frame = plotFrame(*graph, drawn);
    const QRect painted = paintedInside(drawn.image, frame);
    QVERIFY(!painted.isEmpty());
    // Measured on the own picture: a printed text has the same size in twips, within a pixel or two.
    const double lineHeight = graph->TextHeight(notice) / drawn.twipsPerPixel;
    const double width = graph->TextWidth(notice) / drawn.twipsPerPixel;
    const double offCentre = std::max(3.0, lineHeight / 4); // the glyphs' bearings and leading
    QVERIFY2(qAbs(painted.center().x() - frame.center().x()) <= offCentre
                 && qAbs(painted.center().y() - frame.center().y()) <= offCentre,
             qPrintable(QStringLiteral("text centred at %1,%2, the frame at %3,%4")
                            .arg(painted.center().x())
                            .arg(painted.center().y())
                            .arg(frame.center().x())
                            .arg(frame.center().y())));
    if (fits) {
        QVERIFY2(painted.height() < 1.2 * lineHeight, qPrintable(QString::number(painted.height())));
        QVERIFY2(qAbs(painted.width() - width) <= 0.02 * width, qPrintable(QString::number(painted.width())));
    } else {
        // On as many lines as it needs, one more at most where a word does not fill its line.
        const int needed = int(std::ceil(width / frame.width()));
        QVERIFY2(painted.height() > (needed - 1) * lineHeight && painted.height() < (needed + 1) * lineHeight,
                 qPrintable(QStringLiteral("%1 pixels high, lines of %2").arg(painted.height()).arg(lineHeight)));
    }
    // Nothing in the series' colour: no value column, line or mark.
    for (int y = 0; y < drawn.image.height(); ++y)
        QVERIFY(!rowHolds(drawn.image, y, -1, drawn.image.width(), kRed));
    // The title stands above the frame.
    QVERIFY(!paintedInside(drawn.image, QRect(0, 0, drawn.image.width(), frame.top())).isEmpty());
}

// While a notice stands the cursor line and readout are hidden, whatever CursorVisible says, and a
// click or a key does not bring them back.
void TestGraphDrawing::noticeHidesTheCursor()
{
    auto graph = makeGraph(640, 300);
    graph->show();
    QVERIFY(QTest::qWaitForWindowExposed(graph.get()));
    auto *readout = graph->findChild<QLabel *>(QStringLiteral("lblMsg"));
    QVERIFY(readout);
    fillSeries(*graph, {{2, 9, 4}});
    graph->setNotice(QStringLiteral("This trend cannot be drawn."));
    graph->Refresh();
    QVERIFY(graph->CursorVisible());
    QVERIFY(!readout->isVisible());
    QWidget *picture = readout->parentWidget();
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(picture->width() / 2, picture->height() / 2));
    QTest::keyClick(picture, Qt::Key_Right);
    QVERIFY(!readout->isVisible());
    graph->Clear();
    QCOMPARE(graph->Notice(), QString());
    fillSeries(*graph, {{2, 9, 4}});
    graph->Refresh();
    QVERIFY(readout->isVisible());
    graph->setCursorVisible(false);
    QVERIFY(!readout->isVisible());
}

KV_TEST_MAIN(TestGraphDrawing)
#include "tst_graphdrawing.moc"
