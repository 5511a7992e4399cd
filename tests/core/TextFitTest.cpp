/*
 * Tests two things: shortening text in the middle to fit a width, measured through a
 * caller-supplied width function, and the progress gauge's fill width and percent label.
 */
#include "TextFit.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace brevitor {
namespace {

// One pixel per character keeps the cases readable.
int CharCount(const QString &Text) {
    return int(Text.size());
}

// With width 8 there is room for 5 of the 10 characters besides the three dots. The beginning
// keeps 3 (abc) and the end 2 (ij). With width 4, the single free character goes to the beginning.
TEST(ElideMiddle, KeepsBeginningAndEndAroundThreeDots) {
    const struct {
        const char *Text;
        int MaxWidth;
        const char *Shown;
    } Cases[] = {
        {"abcdefghij", 10, "abcdefghij"}, // fits: unchanged
        {"abcdefghij", 50, "abcdefghij"},
        {"abcdefghij", 9, "abc...hij"},
        {"abcdefghij", 8, "abc...ij"}, // the beginning gets the odd character
        {"abcdefghij", 7, "ab...ij"},
        {"abcdefghij", 4, "a..."},
        {"abcdefghij", 3, "..."},
        {"abcdefghij", 1, "..."}, // not even the dots fit
        {"", 0, ""},
    };
    // CharCount makes width equal to length, so each expected string can be checked by counting
    // its characters.
    for (const auto &Case : Cases)
        EXPECT_EQ(ElideMiddle(QString::fromLatin1(Case.Text), Case.MaxWidth, CharCount),
                  QString::fromLatin1(Case.Shown))
            << Case.Text << " in " << Case.MaxWidth;
}

// The path has 40 characters, three of them W at cost 3, so its full width is 46. A limit of 30
// forces shortening that must still keep the head and the whole file name.
TEST(ElideMiddle, LongPathInProportionalWidthsFitsAndKeepsBothEnds) {
    // Wide letters cost 3, others 1: the result must still fit and be as long as possible.
    auto Width = [](const QString &Text) {
        int Sum = 0;
        for (QChar c : Text)
            Sum += c == QLatin1Char('W') ? 3 : 1;
        return Sum;
    };
    const QString Path = QStringLiteral("/home/WWW/projects/site/pages/index.html");
    const QString Shown = ElideMiddle(Path, 30, Width);
    EXPECT_LE(Width(Shown), 30);
    EXPECT_TRUE(Shown.startsWith(QStringLiteral("/home/W"))) << Shown.toStdString();
    EXPECT_TRUE(Shown.endsWith(QStringLiteral("index.html"))) << Shown.toStdString();
    EXPECT_EQ(Shown.count(QStringLiteral("...")), 1);
}

// Fill is Position * Width / 100, truncated and capped at Width from 100 on: 50 of 46 gives 23, 1
// of 46 gives 0. The label shows the raw position, even above 100.
TEST(Gauge, FillsPositionHundredthsAndIsFullFromHundredOn) {
    const struct {
        int Position, Width, Fill;
    } Cases[] = {{0, 46, 0},    {1, 46, 0},    {3, 100, 3},   {50, 46, 23}, {99, 100, 99},
                 {100, 46, 46}, {108, 46, 46}, {255, 46, 46}, {50, 0, 0}};
    for (const auto &Case : Cases)
        EXPECT_EQ(GaugeFillWidth(Case.Position, Case.Width), Case.Fill) << Case.Position << " of " << Case.Width;
    EXPECT_EQ(GaugeText(0), QStringLiteral("0%"));
    EXPECT_EQ(GaugeText(108), QStringLiteral("108%"));
    EXPECT_EQ(GaugeText(255), QStringLiteral("255%"));
}

} // namespace
} // namespace brevitor
