// ShowCommandPanel: the key table, the flags, folders and wrong keys, on
// the main window's real controls.
#include "panels/panel_dispatcher.h"

#include <gtest/gtest.h>

#include "panel_window_fixture.h"

using namespace panels;

namespace {

using Dispatch = PanelWindow;

}  // namespace

// "R" changes only the key and the row-bound flag, which follows the second argument both ways;
// the panel's snapshot stays the same.
TEST_F(Dispatch, KeyRChangesOnlyTreeStringAndPanelBoundToRow) {
    Show("SET_A");
    const PanelState before = Snapshot();
    W().ShowCommandPanel("R", true);
    EXPECT_EQ(W().TreeString, "R");
    EXPECT_TRUE(P().PanelBoundToRow);
    EXPECT_TRUE(Snapshot() == before);
    W().ShowCommandPanel("R", false);
    EXPECT_FALSE(P().PanelBoundToRow);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(messages.shown.empty());
}

// Each key starts from HELIX_3D, a tall, scrolled panel, and must hide the sheet and take the
// whole bar down.
TEST_F(Dispatch, C1AndTheEmptyKeyHideTheSheetAndSwitchTheBarOff) {
    for (const char* key : {"C1", ""}) {
        SCOPED_TRACE(key);
        Show("HELIX_3D");
        Scroll(kScrollLineDown);
        ASSERT_TRUE(BarShown());
        Show(key);
        EXPECT_EQ(W().TreeString, key);
        EXPECT_FALSE(OwnVisible(W().InnerPicture));
        EXPECT_FALSE(BarShown());
        EXPECT_FALSE(W().ScrollBarActive);
        EXPECT_EQ(CMyScrollBar::AttachedCount(), 0);
        // A scroll message reaches nothing now.
        EXPECT_FALSE(Scroll(kScrollLineDown));
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Folder keys hide only the sheet. Starting from ARC_CW scrolled to the bottom, the bar, its
// object and the sheet's offset must all stay.
TEST_F(Dispatch, FolderKeysHideTheSheetAndKeepTheBar) {
    const char* const folders[] = {"D1", "D2",  "D3",  "D4",  "D5",  "C2",  "C3",  "C4",  "C5",
                                   "C6", "C7",  "D71", "D72", "D73", "D74", "D75", "D76", "C8",
                                   "C9", "C10", "C91", "C92", "C93", "C94", "C95", "C96"};
    for (const char* key : folders) {
        SCOPED_TRACE(key);
        Show("ARC_CW");
        Scroll(kScrollBottom);
        PanelState before = Snapshot();
        Show(key);
        EXPECT_EQ(W().TreeString, key);
        EXPECT_FALSE(OwnVisible(W().InnerPicture));
        // Everything else stays: the scrolled sheet's place, the bar and its object.
        before.sheetVisible = false;
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_TRUE(BarShown());
        EXPECT_EQ(Sheet().top(), -811);  // 5800 - 4990 + 1
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Dispatch, KeysWithoutAPanelSayWrongNodeAndLeaveThePanel) {
    // Keys match exactly: a case difference or a trailing space gives no panel, so "r" and "c1"
    // are wrong even though "R" and "C1" are handled.
    for (const char* key : {"Set_V", "GET_FREE_BUFFER", "set_max_v", "SET_V ", "r", "c1"}) {
        SCOPED_TRACE(key);
        messages.shown.clear();
        Show("SYNC_ACTION");
        Scroll(kScrollPageDown);
        const PanelState before = Snapshot();
        W().ShowCommandPanel(key, true);
        // Each wrong key raises exactly one message, cleared above before each round.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Wrong node");
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
        EXPECT_EQ(messages.shown[0].title, "");  // shown under "drivix_utility"
        EXPECT_EQ(W().TreeString, key);
        // The row-bound flag still follows the argument, even though no panel is shown.
        EXPECT_TRUE(P().PanelBoundToRow);
        EXPECT_TRUE(Snapshot() == before);
    }
}

// This key keeps the previous panel untouched, down to the scroll offset and the "17" typed into a
// write combo.
TEST_F(Dispatch, ContinueIntpArrayKeepsThePreviousPanel) {
    Show("HELIX_3D");
    Scroll(kScrollLineDown);
    P().cbo_Write[1]->setText("17");
    const PanelState before = Snapshot();
    Show("CONTINUE_INTP_ARRAY");
    EXPECT_EQ(W().TreeString, "CONTINUE_INTP_ARRAY");
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Dispatch, FlagsAfterEveryKind) {
    struct Case {
        const char* key;
        bool fromRow;
    };
    const Case cases[] = {{"SET_A", true}, {"SET_A", false}, {"D1", true},
                          {"", false},     {"R", true},      {"Set_V", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each flag is preset to the opposite of its expected value, so any change the call makes
        // is visible whatever kind of key it is.
        P().ShowVariableNames = false;
        P().PanelBoundToRow = !c.fromRow;
        W().ShowCommandPanel(c.key, c.fromRow);
        EXPECT_EQ(W().TreeString, c.key);
        EXPECT_TRUE(P().ShowVariableNames);
        EXPECT_EQ(P().PanelBoundToRow, c.fromRow);
    }
}

// Built from a tree click, a panel writes nothing into the command table.
TEST_F(Dispatch, ABuildWithPanelReadyFlagClearWritesNothingIntoTheRow) {
    // Row 1 of the command table holds EXD_MP with "1" and "XYZU" in columns 2 and 3, and is both
    // the current and the highlighted row.
    FlexGrid& grid = *W().Table->MSFlexGrid1;
    grid.setCols(15);
    grid.setTextMatrix(1, 1, "EXD_MP");
    grid.setTextMatrix(1, 2, "1");
    grid.setTextMatrix(1, 3, "XYZU");
    W().RowPosition = 1;
    W().Table->HighlightedRow = 1;
    // The panel shows "X" in its first read combo while the row keeps "1" and "XYZU", so the build
    // read nothing back into the grid and wrote nothing to it.
    Show("EXD_MP", true);
    EXPECT_EQ(P().cbo_Read[1]->text(), "X");
    EXPECT_EQ(grid.textMatrix(1, 2), "1");
    EXPECT_EQ(grid.textMatrix(1, 3), "XYZU");
}
