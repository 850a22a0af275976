// The main window's controls as designed: menus, toolbar, status bar, the
// command-group combo and tree, the panel viewport, the frame logs, the
// current readings, the command table's page, the timers and the socket.
// Only creation, names, captions and design geometry; what the controls do
// is wired in main_window.cpp.
#include <QEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>
#include <initializer_list>
#include <vector>

#include "main_window/main_window.h"
#include "main_window/menus_toolbar.h"
#include "main_window/resource_images.h"
#include "main_window/status_bar.h"

namespace {

// The axis captions left of the current-reading frames, each kept level with
// the boxes of its axis wherever the frames' layout puts them.
class AxisCaptions : public QWidget {
  public:
    // Makes one label per caption and fixes the widget's width at the widest label, so the layout
    // reserves exactly that column. Captions and boxes are paired by position; a caption without a
    // box (or a box without a caption) is never placed.
    AxisCaptions(std::initializer_list<const char*> captions, std::initializer_list<QWidget*> boxes,
                 QWidget* parent)
        : QWidget(parent), boxes_(boxes) {
        int width = 0;
        for (const char* caption : captions) {
            auto* label = new QLabel(QString::fromLatin1(caption), this);
            label->adjustSize();
            width = std::max(width, label->width());
            labels_.push_back(label);
        }
        setFixedWidth(width);
        // A box moves with its frame as well as inside it.
        for (QWidget* box : boxes_) {
            // The box gets Move and Resize when it shifts inside its frame. When the layout moves
            // the whole frame, only the frame is told, because the box's geometry relative to the
            // frame stays the same.
            box->installEventFilter(this);
            if (QWidget* frame = box->parentWidget()) frame->installEventFilter(this);
        }
    }

  protected:
    // Any Move, Resize or Show of a watched box or frame re-places every label. The base filter's
    // result is returned, so the event still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
            event->type() == QEvent::Show)
            Place();
        return QWidget::eventFilter(watched, event);
    }
    // The captions' own offset in the window enters Place, so their own moves and resizes re-place
    // the labels too.
    void moveEvent(QMoveEvent*) override { Place(); }
    void resizeEvent(QResizeEvent*) override { Place(); }

  private:
    // Centres each label on its box. Both points are mapped to the window, and their difference is
    // the box centre in this widget's coordinates. Example: box centre at window y 200, this
    // widget's top at window y 150, label 16 high: the label goes to y 50 - 8 = 42.
    void Place() {
        for (std::size_t i = 0; i < labels_.size() && i < boxes_.size(); ++i) {
            const QWidget* box = boxes_[i];
            const int middle =
                box->mapTo(window(), box->rect().center()).y() - mapTo(window(), QPoint(0, 0)).y();
            QLabel* label = labels_[i];
            label->move(0, middle - label->height() / 2);
        }
    }

    // Kept in constructor order; index i pairs with labels_[i].
    std::vector<QWidget*> boxes_;
    std::vector<QLabel*> labels_;
};

}  // namespace

// Each menu and entry gets an object name, which is how they are found by name. A menu's name goes
// on both the QMenu and its menuAction.
void MotionControlProgrammTest::BuildMenus() {
    QMenuBar* bar = menuBar();
    // Generic over the parent, so the same helper adds top-level menus to the QMenuBar and
    // submenus to a QMenu.
    const auto menu = [](auto* parent, const char* name, const char* caption) {
        QMenu* m = parent->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto entry = [](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    const auto separator = [](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    mnu_File = menu(bar, "mnu_File", "&File");
    mnu_OpenBatch = entry(mnu_File, "mnu_OpenBatch", "&Open Batch...");
    mnu_SaveBatch = entry(mnu_File, "mnu_SaveBatch", "&Save Batch...");
    mnu_Line1 = separator(mnu_File, "mnu_Line1");
    mnu_Exit = entry(mnu_File, "mnu_Exit", "E&xit");

    mnu_Edit = menu(bar, "mnu_Edit", "&Edit");
    mnu_ClearContents = entry(mnu_Edit, "mnu_ClearContents", "&Clear Row Contents");
    menu_DeleteRow = entry(mnu_Edit, "menu_DeleteRow", "De&lete Row");
    mnu_InsertNewRow = entry(mnu_Edit, "mnu_InsertNewRow", "In&sert New Row");
    mnu_DeleteTableContent = entry(mnu_Edit, "mnu_DeleteTableContent", "Delete &Table Content");
    mnu_Line2 = separator(mnu_Edit, "mnu_Line2");
    // The Edit menu's separator before "Ch&eck MP" and the entry itself exist but start hidden, as
    // do their popup counterparts below.
    mnu_Line2->setVisible(false);
    mnu_CheckMP = entry(mnu_Edit, "mnu_CheckMP", "Ch&eck MP");
    mnu_CheckMP->setVisible(false);

    mnu_Connect = menu(bar, "mnu_Connect", "&Connect");
    menu_ConnectToNX_K4720B =
        entry(mnu_Connect, "menu_ConnectToNX_K4720B", "Co&nnect To NX-K4720B...");
    mnu_Disconnect = entry(mnu_Connect, "mnu_Disconnect", "Di&sconnect");

    mnu_Run = menu(bar, "mnu_Run", "&Run");
    mnu_RunBatch = entry(mnu_Run, "mnu_RunBatch", "Run &Batch");
    mnu_SendCommand = entry(mnu_Run, "mnu_SendCommand", "&Send");

    mnu_Setting = menu(bar, "mnu_Setting", "&Setting");
    mnu_Timeout = entry(mnu_Setting, "mnu_Timeout", "&Timeout...");
    mnu_ModbusResponse = menu(mnu_Setting, "mnu_ModbusResponse", "MODBUS &Response");
    mnu_Abort = entry(mnu_ModbusResponse, "mnu_Abort", "Abort");
    // "Abort" and "Resume" are plain checkable actions with no action group. SetAbortMode keeps
    // exactly one of them checked.
    mnu_Abort->setCheckable(true);
    mnu_Resume = entry(mnu_ModbusResponse, "mnu_Resume", "Resume");
    mnu_Resume->setCheckable(true);
    mnu_Line3 = separator(mnu_Setting, "mnu_Line3");
    mnu_NX_K4720B_Setting = menu(mnu_Setting, "mnu_NX_K4720B_Setting", "NX-&K4720B Setting");
    mnu_ByEthernet = entry(mnu_NX_K4720B_Setting, "mnu_ByEthernet", "By Ethernert...");
    mnu_ByCOMport = menu(mnu_NX_K4720B_Setting, "mnu_ByCOMport", "By COM Port");
    mnu_ByComNetwork = entry(mnu_ByCOMport, "mnu_ByComNetwork", "Network...");
    mnu_ByComFirmware = entry(mnu_ByCOMport, "mnu_ByComFirmware", "Update Firmware...");

    // "&Graph" is a bare action on the menu bar, not a menu, so clicking it triggers the action
    // directly.
    mnu_Graph = bar->addAction(QStringLiteral("&Graph"));
    mnu_Graph->setObjectName(QStringLiteral("mnu_Graph"));

    mnu_Help = menu(bar, "mnu_Help", "&Help");
    mnu_FLineTable = entry(mnu_Help, "mnu_FLineTable", "&FLine Table");
    mnu_About = entry(mnu_Help, "mnu_About", "&About");

    // The grid's context menu is parented to the window but never added to the bar. Its entry
    // names differ from the Edit menu's, so both sets can be found separately.
    PopupFlexGrid = new QMenu(QStringLiteral("Popup"), this);
    PopupFlexGrid->setObjectName(QStringLiteral("PopupFlexGrid"));
    ClearContents = entry(PopupFlexGrid, "ClearContents", "Clear Contents");
    DeleteRow = entry(PopupFlexGrid, "DeleteRow", "Delete Row");
    InsertRow = entry(PopupFlexGrid, "InsertRow", "Insert New Row");
    popup_Line1 = separator(PopupFlexGrid, "popup_Line1");
    popup_Line1->setVisible(false);
    popup_CheckMP = entry(PopupFlexGrid, "popup_CheckMP", "Check MP");
    popup_CheckMP->setVisible(false);
}

// The toolbar is a child of ClientArea rather than added with addToolBar, so no main-window layout
// places it; AlignBars does. ClientArea must exist before this runs.
void MotionControlProgrammTest::BuildToolbar() {
    Toolbar1 = new QToolBar(ClientArea);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setMovable(false);
    struct Button {
        const char* caption;
        const char* key;
        const char* toolTip;
    };
    // A key becomes the action's object name, which FindToolbarButton looks up; only "Connect" and
    // "Run Batch" have one. The captions must match kToolbarEntries exactly, including the two
    // trailing blanks of "Exit  ", for ToolbarCommandOf to dispatch them.
    const Button buttons[] = {
        {"Connect", "ConnectDisconnect", nullptr},
        {"Open Batch", nullptr, nullptr},
        {"Save Batch", nullptr, nullptr},
        {"Run Batch", "RunBatch", nullptr},
        {"Create MP", nullptr, nullptr},
        {"Call MP", nullptr, nullptr},
        {"FLine Table", nullptr, "Table of MP Function Lines"},
        {"Exit  ", nullptr, nullptr},
    };
    for (const Button& b : buttons) {
        const QString caption = QString::fromLatin1(b.caption);
        // The icon is chosen by the same caption that names the button.
        QAction* action = Toolbar1->addAction(ToolbarIcon(caption), caption);
        if (b.key) action->setObjectName(QString::fromLatin1(b.key));
        action->setToolTip(b.toolTip ? QString::fromLatin1(b.toolTip) : QString());
    }
}

// ClientArea is created first because every other control here is its child or a grandchild. The
// window watches it through the event filter.
void MotionControlProgrammTest::BuildClientArea() {
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);
    ClientArea->installEventFilter(this);

    // The toolbar needs ClientArea as parent, so it can only be built here.
    BuildToolbar();

    // The status bar carries one panel from its design; InitialiseStatusBar
    // adds the others.
    StatusBar1 = new QStatusBar(ClientArea);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The fixed height is what AlignBars reads to place the bar at the bottom.
    StatusBar1->setFixedHeight(24);
    status_ = std::make_unique<StatusPanels>(*StatusBar1);

    cmdEmgStop = new QPushButton(QStringLiteral("EMG Stop"), ClientArea);
    cmdEmgStop->setObjectName(QStringLiteral("cmdEmgStop"));
    QFont emgFont(QStringLiteral("Arial"));
    emgFont.setPointSizeF(8.25);
    emgFont.setBold(true);
    cmdEmgStop->setFont(emgFont);
    cmdEmgStop->setIcon(QIcon(ResourceBitmap(QStringLiteral("EMG_STOP"))));
    cmdEmgStop->setIconSize(QSize(32, 32));
    // Anchored to the design width's right edge: 120 wide, ending 10 pixels short of it (x = width
    // - 130).
    cmdEmgStop->setGeometry(kDesignClientWidth - 130, 6, 120, 50);

    cboCmdStructure = new ImageComboBox(ClientArea);
    cboCmdStructure->setObjectName(QStringLiteral("cboCmdStructure"));
    cboCmdStructure->setIconSize(QSize(32, 32));

    Command_TreeView = new QTreeWidget(ClientArea);
    Command_TreeView->setObjectName(QStringLiteral("Command_TreeView"));
    Command_TreeView->setHeaderHidden(true);
    Command_TreeView->setIconSize(QSize(32, 32));
    Command_TreeView->setMouseTracking(true);

    // BasePicture is the visible frame of the parameter panel. InnerPicture, frameless and inside
    // it, is what the panel is built on.
    BasePicture = new PictureBox(ClientArea);
    BasePicture->setObjectName(QStringLiteral("BasePicture"));
    BasePicture->setGeometry(238, 65, 300, kBasePictureDesignHeight);
    InnerPicture = new PictureBox(BasePicture);
    InnerPicture->setObjectName(QStringLiteral("InnerPicture"));
    InnerPicture->setFrameStyle(QFrame::NoFrame);
    VScroll1 = new QScrollBar(Qt::Vertical, ClientArea);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // Placed at x 538 = 238 + 300, flush with BasePicture's right edge, with the same top and
    // height.
    VScroll1->setGeometry(538, 65, 17, kBasePictureDesignHeight);
    Panel = std::make_unique<ParameterPanel>(InnerPicture);

    // SSTab1 must exist before BuildFrameLogs, which adds its pages to it.
    SSTab1 = new TabContainer(ClientArea);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    BuildFrameLogs();

    SSTab2 = new TabContainer(ClientArea);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    auto* readings = new QWidget;
    readings->setObjectName(QStringLiteral("CurrentReadingsPage"));
    BuildCurrentReadings(readings);
    // Current Readings becomes tab 0 and Batch / Macro tab 1.
    SSTab2->addTab(readings, QStringLiteral("Current Readings"));
    auto* batch = new QWidget;
    batch->setObjectName(QStringLiteral("BatchMacroPage"));
    Table = std::make_unique<CommandTable>(batch, RowPosition, ColumnPosition);
    SSTab2->addTab(batch, QStringLiteral("Batch / Macro"));

    // Siblings created later stack above earlier ones, so the button is raised to stay on top of
    // the tab containers and the rest.
    cmdEmgStop->raise();
}

void MotionControlProgrammTest::BuildFrameLogs() {
    // All four grids share the same constructor arguments except the column count, and use a
    // 10-pixel font. They are created without a parent; the page's layout reparents them.
    const auto grid = [](const char* name, int cols) {
        auto* g = new FlexGrid(2, cols, 1, 0);
        g->setObjectName(QString::fromLatin1(name));
        QFont font = g->font();
        font.setPixelSize(10);
        g->setFont(font);
        return g;
    };
    FC3_RequestFlexGrid = grid("FC3_RequestFlexGrid", 8);
    FC3_ResponseFlexGrid = grid("FC3_ResponseFlexGrid", 8);
    // The FC16 request grid is the only one with 10 columns; the other three have 8.
    FC16_RequestFlexGrid = grid("FC16_RequestFlexGrid", 10);
    FC16_ResponseFlexGrid = grid("FC16_ResponseFlexGrid", 8);

    // Request on the left, response on the right, with equal stretch so they split the page's
    // width evenly.
    const auto page = [this](const QString& caption, FlexGrid* request, FlexGrid* response) {
        auto* p = new QWidget;
        auto* layout = new QHBoxLayout(p);
        layout->setContentsMargins(5, 5, 5, 5);
        layout->addWidget(request, 1);
        layout->addWidget(response, 1);
        SSTab1->addTab(p, caption);
    };
    // Read is tab 0, write tab 1, in the order of these calls.
    page(QStringLiteral("Read Holding Register"), FC3_RequestFlexGrid, FC3_ResponseFlexGrid);
    page(QStringLiteral("Write Multiple Register"), FC16_RequestFlexGrid, FC16_ResponseFlexGrid);
}

void MotionControlProgrammTest::BuildCurrentReadings(QWidget* page) {
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    Frame4 = new QGroupBox(QStringLiteral("Enable / Disable Current State Timer"), page);
    named(Frame4, "Frame4");
    cmbCardNo = new ComboBox(Frame4);
    named(cmbCardNo, "cmbCardNo");
    // Card numbers "1" and "2" sit at indexes 0 and 1, and card 1 is preselected.
    cmbCardNo->setItem(0, QStringLiteral("1"));
    cmbCardNo->setItem(1, QStringLiteral("2"));
    cmbCardNo->setCurrentIndex(0);
    // The default "1000" ms matches CurrentPositionTimer's design interval in
    // BuildTimersAndSocket.
    TextBox_TimeInterval = new QLineEdit(QStringLiteral("1000"), Frame4);
    named(TextBox_TimeInterval, "TextBox_TimeInterval");
    TextBox_TimeInterval->setFixedWidth(70);
    TimerSwitchButton = new QPushButton(QStringLiteral("Enable"), Frame4);
    named(TimerSwitchButton, "TimerSwitchButton");
    auto* timerRow = new QHBoxLayout(Frame4);
    timerRow->addWidget(new QLabel(QStringLiteral("Card No.:"), Frame4));
    timerRow->addWidget(cmbCardNo);
    timerRow->addSpacing(20);
    timerRow->addWidget(new QLabel(QStringLiteral("Time Interval:"), Frame4));
    timerRow->addWidget(TextBox_TimeInterval);
    timerRow->addWidget(new QLabel(QStringLiteral("[ms]"), Frame4));
    timerRow->addSpacing(20);
    timerRow->addWidget(TimerSwitchButton);
    timerRow->addStretch(1);

    Frame_CurrentPosition = new QGroupBox(QStringLiteral("Get Current State Values"), page);
    named(Frame_CurrentPosition, "Frame_CurrentPosition");
    CurrentValuesButton = new QPushButton(QStringLiteral("Current Values"), Frame_CurrentPosition);
    named(CurrentValuesButton, "CurrentValuesButton");

    const char* axes[4] = {"x", "y", "z", "u"};
    // The three frames have rows of the same heights, so that the boxes of
    // one axis stand level in all of them: a top row (the velocity frame's
    // check box, an empty row of its height in the others), the four boxes,
    // a bottom row (the zero buttons, an empty row in the velocity frame),
    // the rest of the frame below them.
    chkGetVelocity = new QCheckBox(QStringLiteral("Get Velocity"));
    // These three are created without a parent; valueFrame's layouts adopt them.
    named(chkGetVelocity, "chkGetVelocity");
    LP_To_ZERO_Button = new QPushButton(QStringLiteral("Zero LP"));
    named(LP_To_ZERO_Button, "LP_To_ZERO_Button");
    EP_To_ZERO_Button = new QPushButton(QStringLiteral("Zero EP"));
    named(EP_To_ZERO_Button, "EP_To_ZERO_Button");
    // Returns the control when there is one. Otherwise it returns a gap as tall as the control
    // that fills that row in another frame. The position frames get a gap of the check box's
    // height on top. The velocity frame gets a gap of the zero button's height at the bottom.
    const auto row = [](QWidget* control, const QWidget* sameHeightAs) {
        if (control) return control;
        auto* gap = new QWidget;
        gap->setFixedHeight(sameHeightAs->sizeHint().height());
        return gap;
    };
    // Fills boxes (one of the member arrays LP_Value, EP_Value, Velocity_Value) with the four new
    // boxes by axis. Example: axis 1 with suffix "LP_Value" is named "y_LP_Value". The trailing
    // stretch keeps extra height below the rows, so the rows stay level.
    const auto valueFrame = [&](const char* name, const char* caption, const char* suffix,
                                std::array<QLineEdit*, 4>& boxes, const QColor& background,
                                QWidget* top, QWidget* bottom) {
        auto* frame = new QGroupBox(QString::fromLatin1(caption), Frame_CurrentPosition);
        named(frame, name);
        auto* column = new QVBoxLayout(frame);
        column->addWidget(row(top, chkGetVelocity));
        for (int i = 0; i < 4; ++i) {
            auto* box = new QLineEdit(frame);
            box->setObjectName(
                QStringLiteral("%1_%2").arg(QLatin1String(axes[i]), QLatin1String(suffix)));
            QPalette palette = box->palette();
            // The Base role colours a line edit's text area: white for the two position frames,
            // grey for velocity.
            palette.setColor(QPalette::Base, background);
            box->setPalette(palette);
            boxes[i] = box;
            column->addWidget(box);
        }
        column->addWidget(row(bottom, LP_To_ZERO_Button));
        column->addStretch(1);
        return frame;
    };
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    CurrentPos = valueFrame("CurrentPos", " Logical Position", "LP_Value", LP_Value, white, nullptr,
                            LP_To_ZERO_Button);
    // Its bottom gap is sized by LP_To_ZERO_Button while it holds EP_To_ZERO_Button. The two zero
    // buttons are created alike, which keeps the rows level.
    Frame6 = valueFrame("Frame6", "Encoder Position", "EP_Value", EP_Value, white, nullptr,
                        EP_To_ZERO_Button);
    Frame5 = valueFrame("Frame5", "Velocity", "Velocity_Value", Velocity_Value, grey,
                        chkGetVelocity, nullptr);

    // The captions follow only the logical-position boxes. The row rule puts the other frames'
    // boxes at the same heights.
    auto* captions = new AxisCaptions({"x -axis:", "y -axis:", "z -axis:", "u -axis:"},
                                      {LP_Value[0], LP_Value[1], LP_Value[2], LP_Value[3]},
                                      Frame_CurrentPosition);
    // Captions first at their fixed width, then the three frames sharing the rest equally.
    auto* values = new QHBoxLayout;
    values->addWidget(captions);
    values->addWidget(CurrentPos, 1);
    values->addWidget(Frame6, 1);
    values->addWidget(Frame5, 1);
    auto* positions = new QVBoxLayout(Frame_CurrentPosition);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(CurrentValuesButton);
    buttonRow->addStretch(1);
    positions->addLayout(buttonRow);
    positions->addLayout(values);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(Frame4);
    // The timer frame keeps its natural height; the readings frame takes the rest of the page.
    layout->addWidget(Frame_CurrentPosition, 1);
}

// The socket and timers are owned by the window. The timers are only created with their intervals
// in milliseconds; none is started here.
void MotionControlProgrammTest::BuildTimersAndSocket() {
    Winsock1 = new QTcpSocket(this);
    Winsock1->setObjectName(QStringLiteral("Winsock1"));

    const auto timer = [this](const char* name, int interval) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    Timer1 = timer("Timer1", 10);
    CurrentPositionTimer = timer("CurrentPositionTimer", 1000);
    BackkColorTimer = timer("BackkColorTimer", 1000);
    tmrUpdtFirmware1 = timer("tmrUpdtFirmware1", 50);
    tmrUpdtFirmware2 = timer("tmrUpdtFirmware2", 50);
}

// Neither bar is in a layout, so this must run again whenever ClientArea changes size. Example: a
// client area 600 high puts the 24-high status bar at y 576, and the toolbar at y 0 with its
// size-hint height.
void MotionControlProgrammTest::AlignBars() {
    const int width = ClientArea->width();
    const int toolbarHeight = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width, toolbarHeight);
    const int statusHeight = StatusBar1->height();
    StatusBar1->setGeometry(0, ClientArea->height() - statusHeight, width, statusHeight);
}
