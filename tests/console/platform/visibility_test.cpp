/*
 * Checks that OwnVisible follows only a control's own shown or hidden flag, unlike Qt's isVisible,
 * and that SetOwnVisible changes that flag.
 */
#include "platform/visibility.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

TEST(OwnVisible, IsTheControlsOwnFlagWhateverItsContainerShows) {
    QWidget window;
    QWidget frame(&window);
    QLabel label(&frame);
    QLabel hiddenLabel(&frame);
    hiddenLabel.hide();

    // Not shown yet: the own flags already tell.
    EXPECT_TRUE(OwnVisible(&label));
    EXPECT_FALSE(OwnVisible(&hiddenLabel));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The hidden frame makes Qt's isVisible false for the label, but its own flag stays set.
    frame.hide();
    EXPECT_TRUE(OwnVisible(&label));
    EXPECT_FALSE(label.isVisible());  // what Qt's own notion would say

    SetOwnVisible(&hiddenLabel, true);
    EXPECT_TRUE(OwnVisible(&hiddenLabel));
    SetOwnVisible(&label, false);
    // Showing the frame again does not bring back a label hidden by SetOwnVisible.
    frame.show();
    EXPECT_FALSE(OwnVisible(&label));
    EXPECT_FALSE(label.isVisible());
}
