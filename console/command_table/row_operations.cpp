/*
 * Wires the command table's grid, its floating row button, the tab strip and the panel pictures to
 * handlers that move the active row, open the cell editor or the popup menu, and blank, delete or
 * insert rows. Connect must run first: it sets the grid callbacks and makes this object the event
 * filter that turns Qt mouse events into handler calls. The handlers share the table's
 * RowPosition, ColumnPosition and HighlightedRow and the flags in v_. Every callback is called
 * only when set.
 */
#include "command_table/row_operations.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "encoding/machine_data_split.h"
#include "platform/number_text.h"
#include "platform/popup_menu.h"
#include "platform/twips.h"

namespace {

// Gap between the table's edge and the row button, in twips.
constexpr int kRowButtonInset = 10;

}  // namespace

RowOperations::RowOperations(Controls controls, Variables variables)
    : c_(controls), v_(variables) {}

// The grid callbacks capture this, so they call into this object for as long as the grid keeps
// them.
void RowOperations::Connect() {
    FlexGrid& grid = *c_.table.MSFlexGrid1;
    grid.Click = [this] { MSFlexGrid1_Click(); };
    grid.MouseDown = [this](int button, int shift, double x, double y) {
        MSFlexGrid1_MouseDown(button, shift, x, y);
    };
    grid.MouseMove = [this](int button, int shift, double x, double y) {
        MSFlexGrid1_MouseMove(button, shift, x, y);
    };
    grid.Scroll = [this] { MSFlexGrid1_Scroll(); };

    connect(c_.table.cmdFixedRow, &QPushButton::clicked, this, [this] { cmdFixedRow_Click(); });
    c_.table.cmdFixedRow->installEventFilter(this);

    c_.SSTab2.installEventFilter(this);
    c_.SSTab2.tabBar()->installEventFilter(this);

    // Mouse tracking lets MouseMove arrive with no button held, which the handlers below need in
    // order to clear ClickFlexFlag.
    for (QWidget* w : {&c_.BasePicture, &c_.InnerPicture, &c_.Frame_Input}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

// Every event is passed on to the base filter except a right press on the row button, which is
// consumed after opening the popup.
bool RowOperations::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (watched == c_.table.cmdFixedRow && press) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            cmdFixedRow_MouseDown(2, mouse->globalPosition().toPoint());
            return true;
        }
    } else if ((watched == &c_.SSTab2 || watched == c_.SSTab2.tabBar()) && press) {
        SSTab2_MouseDown();
    } else if (watched == &c_.BasePicture) {
        // Only mouse events may be read as such; the picture gets others too.
        const auto leftButton = [event] {
            return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
        };
        if (type == QEvent::MouseMove) {
            BasePicture_MouseMove();
        } else if (type == QEvent::MouseButtonPress && leftButton()) {
            // A click on the picture is a left press followed by a left release; a release without
            // a recorded press does nothing.
            basePicturePressed_ = true;
        } else if (type == QEvent::MouseButtonRelease && leftButton() && basePicturePressed_) {
            basePicturePressed_ = false;
            BasePicture_Click();
        }
    } else if (watched == &c_.InnerPicture && type == QEvent::MouseMove) {
        InnerPicture_MouseMove();
    } else if (watched == &c_.Frame_Input && type == QEvent::MouseMove) {
        Frame_Input_MouseMove();
    }
    return QObject::eventFilter(watched, event);
}

// ---- Row operations -------------------------------------------------------------------

void RowOperations::ClearContentOfActiveRow() {
    CommandTable& table = c_.table;
    if (table.RunInProgress) return;
    table.HideCellEditors();
    // Blanking starts at column 1, so the row keeps its number in column 0.
    table.BlankRow(table.HighlightedRow, 1);
}

void RowOperations::DeleteActiveRow() {
    CommandTable& table = c_.table;
    if (table.RunInProgress) return;
    FlexGrid& grid = *table.MSFlexGrid1;
    table.HideCellEditors();
    // The header row and one data row always stay.
    if (grid.rows() >= 3 && table.IsDataRow(table.HighlightedRow))
        grid.removeRowAt(table.HighlightedRow);
    table.RowIndexNumberDisplay();
    // Example: deleting highlighted row 4 makes row 3 highlighted; row 1 stays at 1.
    if (table.HighlightedRow != 1) --table.HighlightedRow;

    // The active row was the last row: the new last row becomes active. The
    // painted row is gone, so the highlight is painted afresh.
    const int last = std::max(grid.rows() - 1, 1);
    int16_t& rowPosition = table.RowPosition();
    if (rowPosition > last) {
        rowPosition = static_cast<int16_t>(last);
        table.HighlightedRow = 0;
    }
    table.HighlightActiveRow();
}

void RowOperations::InsertNewRow() {
    CommandTable& table = c_.table;
    if (table.RunInProgress) return;
    FlexGrid& grid = *table.MSFlexGrid1;
    table.HideCellEditors();
    if (!table.IsDataRow(table.HighlightedRow)) return;
    // The new row goes in at the highlighted index, so the row that was highlighted moves down one
    // and HighlightedRow follows it.
    grid.insertRowAt(table.HighlightedRow);
    table.RowIndexNumberDisplay();
    ++table.HighlightedRow;
    ++table.HighlightedColCount;
    table.HighlightActiveRow();
}

// ---- Grid events ----------------------------------------------------------------------

void RowOperations::EnableValueCombo() {
    // At most one combo is enabled per call, cbo_2_Write before cbo_3_Write.
    if (!c_.cbo_2_Write.isEnabled()) {
        c_.cbo_2_Write.setEnabled(true);
    } else if (!c_.cbo_3_Write.isEnabled()) {
        c_.cbo_3_Write.setEnabled(true);
    }
}

void RowOperations::ShowRowPanel(const QString& name) {
    // With PanelReadyFlag clear, the combo Change handlers raised by building and loading the
    // panel write nothing back into the row.
    v_.PanelReadyFlag = false;
    if (ShowCommandPanel) ShowCommandPanel(name, true);
    if (LoadTableRowIntoPanel) LoadTableRowIntoPanel();
    v_.PanelReadyFlag = true;
}

void RowOperations::OpenPopup(const QPoint& globalPos) {
    PopupMenu(c_.PopupFlexGrid, globalPos);
}

void RowOperations::MSFlexGrid1_Click() {
    CommandTable& table = c_.table;
    if (table.RunInProgress) return;
    FlexGrid& grid = *table.MSFlexGrid1;
    int16_t& rowPosition = table.RowPosition();
    int16_t& columnPosition = table.ColumnPosition();

    // Set even when the click lands on the header row.
    v_.ClickFlexFlag = true;
    table.HideCellEditors();
    // A click outside the data rows leaves RowPosition and ColumnPosition unchanged.
    if (!table.IsDataRow(grid.row())) return;

    // Kept so that the row being left can be checked and the panel rebuilt only on a row change.
    const int old = rowPosition;
    columnPosition = static_cast<int16_t>(grid.col());
    rowPosition = static_cast<int16_t>(grid.row());

    // Leaving a row whose name was not completed to a command name erases it.
    if (table.IsDataRow(old) && !IsCommandName(grid.textMatrix(old, 1))) table.BlankRow(old, 1);

    table.HighlightActiveRow();

    if (grid.textMatrix(rowPosition, 1) == QLatin1String("WRITE_MD")) {
        // Column 4 holds the value of a frame-written number, column 5 that
        // of a library-written one; the other column has no editor.
        const double number = LeadingNumber(grid.textMatrix(rowPosition, 3));
        const bool noEditor = (columnPosition == 4 && number > kLastIntegerMd) ||
                              (columnPosition == 5 && number <= kLastIntegerMd);
        if (!noEditor && ShowCellEditor) ShowCellEditor();
    } else {
        // The value combos are enabled only for rows other than WRITE_MD.
        EnableValueCombo();
        if (ShowCellEditor) ShowCellEditor();
    }

    // The editor may have blanked the row; its name is read again.
    const QString name = grid.textMatrix(rowPosition, 1);
    // Another cell of the same row keeps the panel as it is.
    if (!name.isEmpty() && rowPosition != old) ShowRowPanel(name);
}

void RowOperations::MSFlexGrid1_MouseDown(int button, int, double x, double y) {
    CommandTable& table = c_.table;
    if (button != 2 || table.RunInProgress) return;
    FlexGrid& grid = *table.MSFlexGrid1;
    table.HideCellEditors();
    // Making the row under the pointer the grid's current row lets the popup act on it; a column
    // of -1 is taken as 0.
    if (table.IsDataRow(grid.mouseRow())) grid.setRowCol(grid.mouseRow(), std::max(grid.col(), 0));
    // x and y are twips from the grid's contents corner, converted to pixels and then to screen
    // coordinates for the menu.
    const QPoint inner(TwipsToPixels(x), TwipsToPixels(y));
    OpenPopup(grid.mapToGlobal(grid.contentsRect().topLeft() + inner));
}

void RowOperations::MSFlexGrid1_MouseMove(int, int, double x, double y) {
    CommandTable& table = c_.table;
    FlexGrid& grid = *table.MSFlexGrid1;
    QPushButton& button = *table.cmdFixedRow;

    v_.ClickFlexFlag = true;
    button.hide();
    // Right of column 0 the button stays hidden and the cell editors are left open.
    if (x > grid.colWidthTwips(0)) return;
    table.HideCellEditors();
    if (y <= grid.rowHeightTwips(0)) return;

    button.resize(grid.columnWidth(0), c_.CardNo_ComboBox.height());
    const int rowHeight = grid.rowHeightTwips(1);
    // Guards the division below against a zero row height.
    if (rowHeight <= 0) return;
    // n counts row bands from the grid top, 0 being the header. Example: row height 240 twips, y =
    // 600, topRow 5: n = 2, pointerRow = 6, and the button is placed 490 twips below the grid top.
    const int n = static_cast<int>(std::lround(y)) / rowHeight;
    const int pointerRow = grid.topRow() + n - 1;
    // Only a data row has a button (the header and the space below the last
    // row have none).
    if (!table.IsDataRow(pointerRow)) return;
    v_.PointerRow = pointerRow;
    button.move(grid.x() + TwipsToPixels(kRowButtonInset),
                grid.y() + TwipsToPixels(n * rowHeight + kRowButtonInset));
    button.setText(grid.textMatrix(pointerRow, 0));
    button.show();
    button.raise();
}

// The button's place was worked out from topRow and row height, so after scrolling it would stand
// beside the wrong row.
void RowOperations::MSFlexGrid1_Scroll() {
    c_.table.HideCellEditors();
    c_.table.cmdFixedRow->hide();
}

// ---- Row button -----------------------------------------------------------------------

void RowOperations::cmdFixedRow_Click() {
    CommandTable& table = c_.table;
    if (table.RunInProgress) return;
    FlexGrid& grid = *table.MSFlexGrid1;
    int16_t& rowPosition = table.RowPosition();
    int16_t& columnPosition = table.ColumnPosition();

    table.HideCellEditors();
    // The row the button stood for may be gone since (rows deleted).
    if (!table.IsDataRow(v_.PointerRow)) {
        table.cmdFixedRow->hide();
        return;
    }

    // v_.PointerRow was last set by MSFlexGrid1_MouseMove, when the button was placed.
    const int old = rowPosition;
    rowPosition = static_cast<int16_t>(v_.PointerRow);
    table.HighlightActiveRow();

    // The number column has no editor: the cell editor opens nothing.
    const int16_t savedColumn = columnPosition;
    // ColumnPosition is restored at the end, so the row's column position outlives the editor
    // call.
    columnPosition = 0;
    if (grid.textMatrix(rowPosition, 1) != QLatin1String("WRITE_MD")) EnableValueCombo();
    if (ShowCellEditor) ShowCellEditor();

    const QString name = grid.textMatrix(rowPosition, 1);
    // The panel is rebuilt for an empty name even on the same row, and for any name when the row
    // changed.
    if (name.isEmpty() || rowPosition != old) ShowRowPanel(name);
    columnPosition = savedColumn;
}

void RowOperations::cmdFixedRow_MouseDown(int button, const QPoint& globalPos) {
    CommandTable& table = c_.table;
    if (button != 2 || table.RunInProgress) return;
    table.HideCellEditors();
    // The grid's current row is moved to the button's row, so the popup acts on it.
    if (table.IsDataRow(v_.PointerRow))
        table.MSFlexGrid1->setRowCol(v_.PointerRow, std::max(table.MSFlexGrid1->col(), 0));
    OpenPopup(globalPos);
}

// ---- Tab strip and panel --------------------------------------------------------------

void RowOperations::SSTab2_MouseDown() {
    c_.table.HideCellEditors();
}

void RowOperations::BasePicture_Click() {
    // ClickFlexFlag is set by grid clicks and moves and cleared over the panel pictures, so it
    // tells whether the pointer was last over the grid.
    v_.ClickFlexFlag = false;
}

void RowOperations::BasePicture_MouseMove() {
    v_.ClickFlexFlag = false;
}

void RowOperations::InnerPicture_MouseMove() {
    v_.ClickFlexFlag = false;
    if (SendFollowsReadyFlag) SendFollowsReadyFlag();
}

void RowOperations::Frame_Input_MouseMove() {
    v_.ClickFlexFlag = false;
    // Unlike InnerPicture, Frame_Input also puts away the cell editors.
    c_.table.HideCellEditors();
    if (SendFollowsReadyFlag) SendFollowsReadyFlag();
}
