/*
 * Checks the status bar's panels, drawn off screen with grab. The path panel shortens long text
 * with an ellipsis, and the gauge fills according to its position. A disabled panel draws only its
 * frame but keeps its text, position and glyph. The glyph panel keeps its own copy of its picture,
 * with the lower-left colour made transparent. TBar builds a bar like the window's, with glyph,
 * path and gauge panels, and compares pixels inside each panel's inner rectangle with the
 * palette's Window and Highlight colours.
 */
#include "widgets/StatusBar.h"
#include "Pictures.h"
#include "QtPrinters.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace brevitor {
namespace {

// A status bar like the window's, drawn without a screen.
struct TBar {
    TdfsStatusBar Bar;
    TBar() {
        Bar.resize(385, 19);
        // The glyph panel starts 4 wide and without a bevel; setting a glyph widens it.
        Bar.AddPanel(TdfsStatusPanelType::sptGlyph, 4).SetBevel(false);
        Bar.AddPanel(TdfsStatusPanelType::sptEllipsisPath, 230);
        Bar.AddPanel(TdfsStatusPanelType::sptGauge, 50);
    }
    // grab renders the widget without showing it, so the tests need no screen.
    QImage Picture() { return Bar.grab().toImage(); }
    // Whether every pixel inside panel Index's frame has the background colour.
    bool InsideIsBlank(int Index) {
        const QImage Image = Picture();
        const QColor Background = Bar.palette().color(QPalette::Window);
        const QRect Inner = Bar.PanelInnerRect(Index);
        for (int y = Inner.top(); y <= Inner.bottom(); ++y)
            for (int x = Inner.left(); x <= Inner.right(); ++x)
                if (Image.pixelColor(x, y) != Background)
                    return false;
        return true;
    }
    // Counts the inner columns whose pixel one row below the inner top has the highlight colour,
    // which is how far the gauge is filled.
    int HighlightedColumns(int Index) {
        const QImage Image = Picture();
        const QColor Highlight = Bar.palette().color(QPalette::Highlight);
        const QRect Inner = Bar.PanelInnerRect(Index);
        int Count = 0;
        for (int x = Inner.left(); x <= Inner.right(); ++x)
            Count += Image.pixelColor(x, Inner.top() + 1) == Highlight;
        return Count;
    }
};

TEST(StatusBar, PathPanelShortensALongPathInTheMiddle) {
    TBar B;
    const QString Short = QStringLiteral("/web/index.html");
    B.Bar.Panels(1).SetText(Short);
    EXPECT_EQ(B.Bar.DisplayedText(1), Short);

    const QString Long = QStringLiteral("/home/somebody/public_html/projects/2000/website/archive/pages/"
                                        "products/catalogue/index-of-everything.html");
    B.Bar.Panels(1).SetText(Long);
    const QString Shown = B.Bar.DisplayedText(1);
    EXPECT_EQ(B.Bar.Panels(1).Text(), Long) << "the panel keeps the whole text";
    EXPECT_NE(Shown, Long);
    EXPECT_TRUE(Shown.startsWith(QStringLiteral("/home/somebody"))) << Shown.toStdString();
    EXPECT_TRUE(Shown.endsWith(QStringLiteral("everything.html"))) << Shown.toStdString();
    EXPECT_TRUE(Shown.contains(QStringLiteral("...")));
    // The shortened text must fit inside the panel's inner width.
    EXPECT_LE(B.Bar.fontMetrics().horizontalAdvance(Shown), B.Bar.PanelInnerRect(1).width());
    EXPECT_FALSE(B.InsideIsBlank(1)) << "the text is drawn";
}

TEST(StatusBar, GaugeFillsItsShareAndIsFullAboveHundred) {
    TBar B;
    // Inner width of the gauge panel, used as the count for a full gauge.
    const int Inner = B.Bar.PanelInnerRect(2).width();
    B.Bar.Panels(2).SetGaugePosition(0);
    EXPECT_EQ(B.HighlightedColumns(2), 0);
    B.Bar.Panels(2).SetGaugePosition(50);
    // Position 50 fills about half; rounding may be off by one column.
    EXPECT_NEAR(B.HighlightedColumns(2), Inner / 2, 1);
    B.Bar.Panels(2).SetGaugePosition(108);
    EXPECT_EQ(B.HighlightedColumns(2), Inner);
    // The position stays 108 as given, although the fill stops at full.
    EXPECT_EQ(B.Bar.Panels(2).GaugePosition(), 108);
    B.Bar.Panels(2).SetGaugePosition(255);
    EXPECT_EQ(B.HighlightedColumns(2), Inner);
}

TEST(StatusBar, ADisabledPanelShowsOnlyItsFrameAndKeepsItsValues) {
    TBar B;
    B.Bar.Panels(1).SetText(QStringLiteral("/web/index.html"));
    B.Bar.Panels(2).SetGaugePosition(60);
    B.Bar.Panels(0).SetGlyph(RedGlyph());
    // Each panel draws something while enabled and leaves its inside blank once disabled.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(B.InsideIsBlank(i)) << "panel " << i;
        B.Bar.Panels(i).SetEnabled(false);
        EXPECT_TRUE(B.InsideIsBlank(i)) << "panel " << i;
    }
    // The frame of a bevelled panel still shows.
    const QImage Image = B.Picture();
    // The top-left corner of the path panel's outer rectangle belongs to its bevel, so it differs
    // from the background.
    EXPECT_NE(Image.pixelColor(B.Bar.PanelRect(1).topLeft()), B.Bar.palette().color(QPalette::Window));
    for (int i = 0; i < 3; ++i)
        B.Bar.Panels(i).SetEnabled(true);
    EXPECT_EQ(B.Bar.Panels(1).Text(), QStringLiteral("/web/index.html"));
    EXPECT_EQ(B.Bar.Panels(2).GaugePosition(), 60);
    EXPECT_GT(B.HighlightedColumns(2), 0);
    EXPECT_FALSE(B.InsideIsBlank(0));
}

TEST(StatusBar, GlyphPanelKeepsItsOwnCopyWithTheLowerLeftColourTransparent) {
    TBar B;
    QImage Source = GreenGlyph();
    // The lower-left pixel gives the colour that the panel is expected to make transparent.
    const QColor Background = Source.pixelColor(0, Source.height() - 1);
    const QColor Centre = Source.pixelColor(8, 8);
    ASSERT_NE(Background, Centre);
    B.Bar.Panels(0).SetGlyph(Source);

    const QImage &Kept = B.Bar.Panels(0).Glyph();
    EXPECT_EQ(qAlpha(Kept.pixel(0, 15)), 0);
    // A pixel far from the lower-left corner is transparent too, so the colour is cleared wherever
    // it appears.
    EXPECT_EQ(qAlpha(Kept.pixel(15, 0)), 0) << "every pixel of that colour";
    EXPECT_EQ(Kept.pixelColor(8, 8), Centre);
    // Changing the source afterwards leaves the panel's picture alone.
    Source.fill(Qt::blue);
    EXPECT_EQ(B.Bar.Panels(0).Glyph().pixelColor(8, 8), Centre);
    // The panel widens from 4 to fit its picture, and draws it without the background colour.
    EXPECT_GE(B.Bar.Panels(0).Width(), 16);
    const QImage Drawn = B.Picture();
    const QRect Panel = B.Bar.PanelRect(0);
    bool SawGreen = false, SawKey = false;
    for (int y = Panel.top(); y <= Panel.bottom(); ++y)
        for (int x = Panel.left(); x <= Panel.right(); ++x) {
            SawGreen |= Drawn.pixelColor(x, y) == Centre;
            SawKey |= Drawn.pixelColor(x, y) == Background;
        }
    EXPECT_TRUE(SawGreen);
    // No drawn pixel has the key colour, so the transparent parts show the bar behind them.
    EXPECT_FALSE(SawKey);
}

} // namespace
} // namespace brevitor
