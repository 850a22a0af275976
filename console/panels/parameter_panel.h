// The parameter panel's controls: one fixed set, owned by the main window,
// that the panel builders reconfigure for each command. The nesting is
// BasePicture (the viewport) > InnerPicture (the scrolled sheet) >
// Frame_Input (the panel, captioned with its title) > the panel controls and
// the sub-frames Inside_Frame, Frame2 and Frame3 with their twins of slots
// 1 to 4. Positions and sizes inside InnerPicture are in twips.
//
// Parameter slot N (1 to 12) is a label and a combo: lbl_N_Read / cbo_N_Read
// (a choice, one register) or lbl_N_Write / cbo_N_Write (a value, two
// registers); slot N is bound to command-table column N + 2.
//
// Every label shows plain text, and every control's tool tip.
//
// The controls start as the panel reset leaves them: every one hidden and
// parked, the card combo offering "1" and "2" with "1" chosen, so that no
// command panel counts as shown until a builder shows one.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <vector>

#include "encoding/command_frames.h"
#include "panels/panel_table.h"
#include "platform/combo_box.h"

class ParameterPanel {
  public:
    static constexpr int kSlots = 12;

    // Creates the controls on innerPicture.
    explicit ParameterPanel(QWidget* innerPicture);

    QGroupBox* Frame_Input = nullptr;
    QGroupBox* Inside_Frame = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;

    QLabel* lbl_MpFLines = nullptr;
    QLabel* lbl_ISR = nullptr;
    QLabel* CardNo_Label1 = nullptr;
    ComboBox* CardNo_ComboBox = nullptr;
    QLabel* Info1 = nullptr;
    QLabel* Info2 = nullptr;
    QLabel* LabelBehindTextBox1 = nullptr;
    QLineEdit* txt_1_Read = nullptr;
    QLineEdit* txt_1_Write = nullptr;
    QLineEdit* txt_2_Write = nullptr;
    QPushButton* cmdAddToList = nullptr;
    QPushButton* Send_Button = nullptr;

    // Slot controls by slot number; index 0 is unused.
    std::array<QLabel*, kSlots + 1> lbl_Read{};
    std::array<ComboBox*, kSlots + 1> cbo_Read{};
    std::array<QLabel*, kSlots + 1> lbl_Write{};
    std::array<ComboBox*, kSlots + 1> cbo_Write{};

    // The twins inside the sub-frames.
    QLabel* lbl_2_Read_Frame1 = nullptr;
    ComboBox* cbo_2_Read_Frame1 = nullptr;
    QLabel* lbl_3_Read_Frame1 = nullptr;
    ComboBox* cbo_3_Read_Frame1 = nullptr;
    QLabel* lbl_1_Write_Frame2 = nullptr;
    ComboBox* cbo_1_Write_Frame2 = nullptr;
    QLabel* lbl_2_Write_Frame2 = nullptr;
    ComboBox* cbo_2_Write_Frame2 = nullptr;
    QLabel* lbl_3_Write_Frame3 = nullptr;
    ComboBox* cbo_3_Write_Frame3 = nullptr;
    QLabel* lbl_4_Write_Frame3 = nullptr;
    ComboBox* cbo_4_Write_Frame3 = nullptr;

    // The thirty parameter combos in the order in which a command frame
    // takes them: cbo_1_Read, cbo_1_Write, cbo_1_Write_Frame2, cbo_2_Read,
    // cbo_2_Write, cbo_2_Read_Frame1, cbo_2_Write_Frame2, cbo_3_Read, ...,
    // cbo_4_Write_Frame3, then cbo_N_Read, cbo_N_Write for N = 5 to 12.
    std::vector<ComboBox*> ParameterCombosInSlotOrder() const;

    // The same thirty combos, each with its kind: the cbo_N_Read combos and
    // their Frame1 twins are choices (one register), the cbo_N_Write combos
    // and their Frame2 and Frame3 twins values (two registers).
    struct SlotCombo {
        ComboBox* combo = nullptr;
        ParameterKind kind = ParameterKind::Choice;
    };
    std::vector<SlotCombo> ParameterCombosWithKind() const;

    // The control with that id (Frame_Input included), and the same as a
    // combo box (nullptr for a control of another kind).
    QWidget* Control(panels::ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
    ComboBox* Combo(panels::ControlId id) const;

    // Flags of the panel dispatcher: variable names are offered in the lists
    // being built, and the panel stands for a command-table row.
    bool ShowVariableNames = false;
    bool PanelBoundToRow = false;

  private:
    std::array<QWidget*, panels::kControlCount> controls_{};
};
