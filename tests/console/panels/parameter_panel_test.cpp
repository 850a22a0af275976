// The parameter panel's controls as the main window owns them at start.
#include "panels/parameter_panel.h"

#include <gtest/gtest.h>

#include "platform/visibility.h"

// A panel built on a sheet puts its outer frame straight under that sheet, while the frame twins
// sit under their inner frames, as the parent checks below show.
TEST(ParameterPanel, ControlsStartHiddenWithTheirDesignCaptions) {
    QWidget sheet;
    ParameterPanel panel(&sheet);

    EXPECT_EQ(panel.Frame_Input->parentWidget(), &sheet);
    EXPECT_FALSE(OwnVisible(panel.Frame_Input));
    EXPECT_EQ(panel.CardNo_Label1->text(), "Card Number:");
    EXPECT_EQ(panel.lbl_ISR->text(), "ISR");
    EXPECT_EQ(panel.lbl_MpFLines->text(), "MP_FL x 1");
    EXPECT_EQ(panel.cmdAddToList->text(), "Add To Batch");
    EXPECT_EQ(panel.Send_Button->text(), "Send");
    EXPECT_EQ(panel.Inside_Frame->title(), "Activ Level");
    EXPECT_EQ(panel.Info1->text(), "Information");
    EXPECT_EQ(panel.cbo_2_Read_Frame1->parentWidget(), panel.Inside_Frame);
    EXPECT_EQ(panel.cbo_1_Write_Frame2->parentWidget(), panel.Frame2);
    EXPECT_EQ(panel.cbo_4_Write_Frame3->parentWidget(), panel.Frame3);

    // The card combo offers "1" and "2" with "1" chosen, and no command panel
    // counts as shown.
    ASSERT_EQ(panel.CardNo_ComboBox->count(), 2);
    // The card combo starts on its first item, "1", yet hidden like every other control.
    EXPECT_EQ(panel.CardNo_ComboBox->text(), "1");
    EXPECT_FALSE(OwnVisible(panel.CardNo_ComboBox));
    // The casts give the initializer list one element type; each direct child of the four frames
    // must then be hidden on its own.
    for (QWidget* frame :
         {static_cast<QWidget*>(panel.Frame_Input), static_cast<QWidget*>(panel.Inside_Frame),
          static_cast<QWidget*>(panel.Frame2), static_cast<QWidget*>(panel.Frame3)}) {
        for (QWidget* w : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            EXPECT_FALSE(OwnVisible(w)) << w->objectName().toStdString();
        }
    }
}

// ParameterCombosWithKind splits the 30 combos by kind: the twelve Read combos and the two
// Read_Frame1 twins are Choice, and the other 16, all the Write combos with their Frame2 and
// Frame3 twins, are values, each list in the order the panel gives them.
TEST(ParameterPanel, ReadCombosAndFrameOneTwinsAreChoicesTheOthersValues) {
    QWidget sheet;
    ParameterPanel panel(&sheet);
    QStringList choices, values;
    for (const ParameterPanel::SlotCombo& slot : panel.ParameterCombosWithKind())
        (slot.kind == ParameterKind::Choice ? choices : values) << slot.combo->objectName();
    EXPECT_EQ(choices, QStringList({"cbo_1_Read", "cbo_2_Read", "cbo_2_Read_Frame1", "cbo_3_Read",
                                    "cbo_3_Read_Frame1", "cbo_4_Read", "cbo_5_Read", "cbo_6_Read",
                                    "cbo_7_Read", "cbo_8_Read", "cbo_9_Read", "cbo_10_Read",
                                    "cbo_11_Read", "cbo_12_Read"}));
    EXPECT_EQ(values,
              QStringList({"cbo_1_Write", "cbo_1_Write_Frame2", "cbo_2_Write", "cbo_2_Write_Frame2",
                           "cbo_3_Write", "cbo_3_Write_Frame3", "cbo_4_Write", "cbo_4_Write_Frame3",
                           "cbo_5_Write", "cbo_6_Write", "cbo_7_Write", "cbo_8_Write",
                           "cbo_9_Write", "cbo_10_Write", "cbo_11_Write", "cbo_12_Write"}));
}

// The slot order runs slot by slot: the Read combo, then the Write combo, then that slot's frame
// twins, the same order "Send" uses in the panel table's tests.
TEST(ParameterPanel, ThirtyParameterCombosInFrameOrder) {
    QWidget sheet;
    ParameterPanel panel(&sheet);
    QStringList names;
    for (ComboBox* c : panel.ParameterCombosInSlotOrder()) names << c->objectName();
    const QStringList expected = {
        "cbo_1_Read",  "cbo_1_Write",        "cbo_1_Write_Frame2", "cbo_2_Read",
        "cbo_2_Write", "cbo_2_Read_Frame1",  "cbo_2_Write_Frame2", "cbo_3_Read",
        "cbo_3_Write", "cbo_3_Read_Frame1",  "cbo_3_Write_Frame3", "cbo_4_Read",
        "cbo_4_Write", "cbo_4_Write_Frame3", "cbo_5_Read",         "cbo_5_Write",
        "cbo_6_Read",  "cbo_6_Write",        "cbo_7_Read",         "cbo_7_Write",
        "cbo_8_Read",  "cbo_8_Write",        "cbo_9_Read",         "cbo_9_Write",
        "cbo_10_Read", "cbo_10_Write",       "cbo_11_Read",        "cbo_11_Write",
        "cbo_12_Read", "cbo_12_Write"};
    EXPECT_EQ(names, expected);
    // The text boxes and labels must exist on the sheet, although they are not part of the combo
    // list above.
    for (QString name : {"txt_1_Read", "txt_1_Write", "txt_2_Write", "lbl_12_Read", "lbl_12_Write"})
        EXPECT_NE(sheet.findChild<QWidget*>(name), nullptr) << name.toStdString();
}
