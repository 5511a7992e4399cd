/*
 * Checks that a narrow box wraps its caption onto more lines while the indicator and the caption
 * stay at the top as the box grows taller. It also checks that the ticked state follows
 * setChecked, a left click on the caption or on the indicator, and the Space key.
 */
#include "widgets/MultiCheckBox.h"
#include "QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brevitor {
namespace {

TEST(MultiCheckBox, CaptionWrapsOntoFurtherLinesAlignedToTheTop) {
    TMultiCheckBox Box;
    Box.setText(QStringLiteral("Remove Front Page <!--Webbot ...> tags and a few more words to wrap"));
    const int OneLine = Box.heightForWidth(2000);
    const int Narrow = Box.heightForWidth(120);
    // The 6 pixels of slack allow for line spacing, so at 120 wide the caption must take at least
    // two lines.
    EXPECT_GE(Narrow, 2 * OneLine - 6) << "a narrow box takes more lines";
    Box.resize(120, Narrow);
    // Box and first line stay at the top, whatever the height.
    const QRect TopIndicator = Box.IndicatorRect();
    // Growing the box by 40 pixels must leave the indicator exactly where it was.
    Box.resize(120, Narrow + 40);
    EXPECT_EQ(Box.IndicatorRect(), TopIndicator);
    EXPECT_LT(Box.IndicatorRect().top(), OneLine);
    EXPECT_LT(Box.CaptionRect().top(), 4);
}

TEST(MultiCheckBox, TickedStateCanBeReadSetAndClicked) {
    TMultiCheckBox Box;
    Box.setText(QStringLiteral("Remove all returns"));
    Box.resize(185, 17);
    EXPECT_FALSE(Box.isChecked());
    Box.setChecked(true);
    EXPECT_TRUE(Box.isChecked());
    Box.show();
    // Clicking the caption toggles the box just as clicking the indicator does.
    QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(100, 8)); // on the caption
    EXPECT_FALSE(Box.isChecked());
    QTest::mouseClick(&Box, Qt::LeftButton, {}, Box.IndicatorRect().center());
    EXPECT_TRUE(Box.isChecked());
    Box.setFocus();
    QTest::keyClick(&Box, Qt::Key_Space);
    EXPECT_FALSE(Box.isChecked());
}

} // namespace
} // namespace brevitor
