// The cut-text finder against what Qt really paints: a grid cell, a list cell with its icon and a
// list heading with its sort arrow are painted at every width up to the narrowest one that shows
// their text whole, and the finder must report a cut exactly where the painted text is not whole.

#include "support/CutTexts.h"
#include "support/EventLoop.h"
#include "support/TestMain.h"

#include "instrument/CaptionButton.h"
#include "platform/FlexGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kDate = QStringLiteral("3/1/2024 12:00:00 PM");

enum class Place { GridCell, GridHeading, ListCell, ListHeading };

// A window holding one view whose measured text's place is `width` pixels wide.
class ViewWindow
{
public:
    explicit ViewWindow(Place place) : m_place(place)
    {
        m_window.resize(600, 300);
        if (place == Place::GridCell || place == Place::GridHeading) {
            m_grid = new FlexGrid(&m_window);
            m_grid->setObjectName(QStringLiteral("grid"));
            m_grid->setRows(3);
            m_grid->setCols(2);
            m_grid->setTextMatrix(0, 0, headingText());
            m_grid->setTextMatrix(1, 0, cellText());
            m_grid->setTextMatrix(0, 1, QStringLiteral("X"));
            m_grid->setGeometry(0, 0, 580, 200);
        } else {
            m_list = new QTreeWidget(&m_window);
            m_list->setObjectName(QStringLiteral("list"));
            m_list->setRootIsDecorated(false);
            m_list->setHeaderLabels({headingText(), QStringLiteral("X")});
            m_list->header()->setStretchLastSection(false);
            m_list->header()->setSortIndicatorShown(true);
            m_list->header()->setSortIndicator(0, Qt::AscendingOrder);
            auto *item = new QTreeWidgetItem(QStringList{cellText(), QStringLiteral("X")});
            QPixmap icon(16, 16);
            icon.fill(Qt::red);
            item->setIcon(0, QIcon(icon));
            m_list->addTopLevelItem(item);
            m_list->setGeometry(0, 0, 580, 200);
        }
        m_window.show();
        eventloop::letRun();
    }

    bool measuresHeading() const { return m_place == Place::GridHeading || m_place == Place::ListHeading; }
    // The measured text is long; the other text of its column is short.
    QString headingText() const { return measuresHeading() ? QStringLiteral("Last Download") : QStringLiteral("No."); }
    QString cellText() const { return measuresHeading() ? QStringLiteral("1") : kDate; }
    QString measuredText() const { return measuresHeading() ? headingText() : cellText(); }

    void setWidth(int width)
    {
        if (m_grid)
            m_grid->QTableView::setColumnWidth(0, width);
        else
            m_list->setColumnWidth(0, width);
        eventloop::letRun();
    }

    // True when the view paints the measured text whole. A cell's text that does not fit is painted
    // elided; a heading's is painted whole but clipped at its room's edge or with its sort arrow drawn
    // over its end, as the toolkit's version has it: a heading is whole when its pixels are those it
    // has in a section with room to spare.
    bool paintsWhole()
    {
        if (m_place != Place::ListHeading)
            return cuttexts::paintedTexts(m_window).contains(measuredText());
        QHeaderView &header = *m_list->header();
        const int width = header.sectionSize(0);
        setWidth(400);
        const QImage roomy = header.grab().toImage();
        setWidth(width);
        const QImage shown = header.grab().toImage();
        // The text's last column of pixels, against the section's background far right of it.
        int textRight = 0;
        for (int x = 0; x < 300; ++x) {
            for (int y = 0; y < roomy.height(); ++y) {
                if (roomy.pixel(x, y) != roomy.pixel(300, y))
                    textRight = x;
            }
        }
        const QRect text(0, 0, textRight + 1, roomy.height());
        return shown.copy(text) == roomy.copy(text);
    }

    QStringList found() const { return cuttexts::find(m_window); }

private:
    Place m_place;
    QWidget m_window;
    FlexGrid *m_grid = nullptr;
    QTreeWidget *m_list = nullptr;
};

} // namespace

class tst_CutTexts : public QObject
{
    Q_OBJECT

private slots:
    void matchesWhatIsPainted_data()
    {
        QTest::addColumn<Place>("place");
        // How much wider than the narrowest whole one a place may need to be for the finder: a list
        // heading is clipped, not elided, and the last fraction of a pixel of its text paints nothing.
        QTest::addColumn<int>("slack");
        QTest::newRow("grid cell") << Place::GridCell << 0;
        QTest::newRow("grid heading (fixed row)") << Place::GridHeading << 0;
        QTest::newRow("list cell beside its icon") << Place::ListCell << 0;
        QTest::newRow("list heading beside its sort arrow") << Place::ListHeading << 1;
    }
    void matchesWhatIsPainted()
    {
        QFETCH(Place, place);
        QFETCH(int, slack);
        ViewWindow view(place);
        const int textWidth = qCeil(QFontMetricsF(QApplication::font()).horizontalAdvance(view.measuredText()));
        int whole = -1;
        for (int width = textWidth - 2; width < textWidth + 60 && whole < 0; ++width) {
            view.setWidth(width);
            if (view.paintsWhole())
                whole = width;
        }
        QVERIFY2(whole > textWidth - 2, "no width paints the text whole, or every width does");

        view.setWidth(whole - 1);
        QVERIFY(!view.paintsWhole());
        const QStringList cut = view.found();
        QCOMPARE(cut.size(), 1);
        QVERIFY2(cut.first().contains(view.measuredText()), qPrintable(cut.first()));

        view.setWidth(whole + slack);
        QVERIFY2(view.found().isEmpty(), qPrintable(view.found().join(QLatin1Char('\n'))));
    }

    // A button whose caption breaks into lines is measured by its lines in its own font, not by
    // the smaller font it falls back on.
    void captionButtonLines_data()
    {
        QTest::addColumn<int>("slack"); // pixels of height beyond the two lines; < 0 short of them
        QTest::newRow("a pixel short of its lines") << -1;
        QTest::newRow("its lines exactly") << 0;
    }
    void captionButtonLines()
    {
        QFETCH(int, slack);
        QWidget window;
        window.resize(400, 200);
        auto *button = new CaptionButton(QStringLiteral("Export      csv file"), &window);
        button->setObjectName(QStringLiteral("button"));
        button->setGeometry(10, 10, 300, 40);
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int lines =
            button->fontMetrics()
                .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Export\ncsv file"))
                .height();
        button->resize(300, lines + slack + button->height() - contents.height());
        window.show();
        eventloop::letRun();
        const QStringList found = cuttexts::find(window);
        if (slack < 0) {
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().startsWith(QStringLiteral("button:")), qPrintable(found.first()));
        } else {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        }
    }

    // A caption's text under another control of its container, labelled or not (a status lamp).
    void textUnderAnotherControl_data()
    {
        QTest::addColumn<bool>("labelled"); // the other control shows a text of its own
        QTest::addColumn<int>("gap");       // pixels from the end of the caption's text to it; < 0 over it
        QTest::newRow("lamp over the end of the text") << false << -4;
        QTest::newRow("lamp right after the text") << false << 0;
        QTest::newRow("label over the end of the text") << true << -4;
        QTest::newRow("label right after the text") << true << 0;
    }
    void textUnderAnotherControl()
    {
        QFETCH(bool, labelled);
        QFETCH(int, gap);
        QWidget window;
        window.resize(400, 100);
        auto *caption = new QLabel(QStringLiteral("Serial Port"), &window);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setGeometry(10, 10, 200, 20); // wider than its text, which starts at its left
        const int textEnd = 10 + caption->fontMetrics().boundingRect(caption->text()).width();
        QWidget *other = nullptr;
        if (labelled)
            other = new QLabel(QStringLiteral("Connect"), &window);
        else
            other = new QFrame(&window);
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(textEnd + gap, 10, 80, 20);
        window.show();
        eventloop::letRun();
        const QStringList found = cuttexts::find(window);
        if (gap < 0) {
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().contains(QStringLiteral("covers")), qPrintable(found.first()));
        } else {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        }
    }
};

KV_TEST_MAIN(tst_CutTexts)
#include "tst_cuttexts.moc"
