// Geometry in twips reads back as set.
#include "platform/twips_geometry.h"

#include <gtest/gtest.h>

#include <QComboBox>

// Each place is set in twips and must read back exactly, even where its pixel size is fractional,
// e.g. a height of 6800 twips is 453.3 pixels.
TEST(TwipsGeometry, ReadsBackAsSetNotAsRoundedPixels) {
    QWidget parent;
    QWidget control(&parent);
    const TwipsRect places[] = {
        {120, 120, 3735, 6800},  // 6800 twips = 453.3 pixels
        {80, 4200, 1460, 288},
        {1530, 5280, 1100, 290},
        {-7, 3, 1, 1},
    };
    for (const TwipsRect& p : places) {
        SetTwipsGeometry(&control, p);
        EXPECT_EQ(TwipsGeometry(&control), p);
    }
}

TEST(TwipsGeometry, KeepHeightAndPixelChanges) {
    QWidget parent;
    QComboBox combo(&parent);
    combo.resize(50, 22);
    // kKeepHeight leaves the pixel height at 22, which reads back as 22 × 15 = 330 twips.
    SetTwipsGeometry(&combo, {1530, 880, 1100, kKeepHeight});
    EXPECT_EQ(combo.height(), 22);
    EXPECT_EQ(TwipsGeometry(&combo), (TwipsRect{1530, 880, 1100, 330}));

    // A control moved in pixels reads its place from the pixels.
    combo.move(10, combo.y());
    // The left comes from the pixel x, 10 × 15 = 150, while the top still reads the 880 that was
    // set.
    const TwipsRect moved = TwipsGeometry(&combo);
    EXPECT_EQ(moved.left, 150);
    EXPECT_EQ(moved.top, 880);

    QWidget fresh(&parent);
    fresh.setGeometry(2, 3, 4, 5);
    // A widget never placed in twips reads every edge from its pixels: 2, 3, 4, 5 become 30, 45,
    // 60, 75.
    EXPECT_EQ(TwipsGeometry(&fresh), (TwipsRect{30, 45, 60, 75}));
}
