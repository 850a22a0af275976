// Row operations and pointer handling of the command table: clearing,
// deleting and inserting the highlighted row (Edit menu and the table's
// pop-up menu), a click on a cell (the active cell moves, the cell editor
// opens and the row's command panel is shown), the row button cmdFixedRow
// that follows the pointer over the number column and selects a whole row,
// the right button's pop-up menu, and the pointer over the tab strip and the
// parameter panel, which put the cell editors away.
//
// The row operations act on HighlightedRow, the row painted green, never on
// the row under the pointer: a right click moves only the grid's current row.
//
// What other parts of the console do for a click is reached through hooks
// (each may stay empty, and then does nothing):
//   ShowCommandPanel(key, fromRow)  builds the parameter panel of a command
//   ShowCellEditor()                lays the in-grid editor over the active cell
//   LoadTableRowIntoPanel()         copies the active row's cells into the panel
// The panel is rebuilt with PanelReadyFlag cleared, so that building and
// filling it writes nothing into the table.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "command_table/command_table.h"

class QTabWidget;

class RowOperations : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        CommandTable& table;
        QMenu& PopupFlexGrid;
        // The tab container of the command table ("Current Readings",
        // "Batch / Macro").
        QTabWidget& SSTab2;
        // The parameter panel's viewport, its inner sheet and its frame.
        QWidget& BasePicture;
        QWidget& InnerPicture;
        QWidget& Frame_Input;
        // Panel controls that a click enables or reads.
        QWidget& cbo_2_Write;
        QWidget& cbo_3_Write;
        QWidget& CardNo_ComboBox;
    };
    struct Variables {
        bool& ClickFlexFlag;
        bool& PanelReadyFlag;
        // The row under the pointer when it last moved over the number column.
        int32_t& PointerRow;
    };

    RowOperations(Controls controls, Variables variables);

    std::function<void(const QString& key, bool fromRow)> ShowCommandPanel;
    std::function<void()> ShowCellEditor;
    std::function<void()> LoadTableRowIntoPanel;
    // The pointer over the panel: the Send button shows whether a Send may
    // go out now.
    std::function<void()> SendFollowsReadyFlag;

    // Connects the events of the grid, the row button, the tab strip and the
    // panel to the handlers below. Once.
    void Connect();

    // Blanks the highlighted row from column 1 on; columns stay.
    void ClearContentOfActiveRow();
    // Removes the highlighted row (not the last data row of the table); the
    // row moving into its place becomes the green active row. When the
    // active row was the last row, the new last row becomes active.
    void DeleteActiveRow();
    // Inserts an empty row at the highlighted row, which becomes the green
    // active row; the rows from there move down.
    void InsertNewRow();

    // Grid events (button, shift state, position in twips as FlexGrid gives
    // them).
    void MSFlexGrid1_Click();
    void MSFlexGrid1_MouseDown(int button, int shift, double x, double y);
    void MSFlexGrid1_MouseMove(int button, int shift, double x, double y);
    void MSFlexGrid1_Scroll();
    // The row button.
    void cmdFixedRow_Click();
    void cmdFixedRow_MouseDown(int button, const QPoint& globalPos);
    // A press on the tab strip.
    void SSTab2_MouseDown();
    // The pointer over the parameter panel.
    void BasePicture_Click();
    void BasePicture_MouseMove();
    void InnerPicture_MouseMove();
    void Frame_Input_MouseMove();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Enables the first disabled one of cbo_2_Write and cbo_3_Write.
    void EnableValueCombo();
    // Rebuilds the panel for the active row with PanelReadyFlag cleared.
    void ShowRowPanel(const QString& name);
    void OpenPopup(const QPoint& globalPos);

    Controls c_;
    Variables v_;
    bool basePicturePressed_ = false;
};
