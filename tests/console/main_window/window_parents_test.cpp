// The console's dialogs and tool windows are child windows of the main
// window, so that the desktop keeps them with it, and they open centred
// over it; they stay separate, modeless windows, one instance each. Message
// boxes and file dialogs open over the window in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "aux_windows/get_net_by_com_form.h"
#include "aux_windows/help_for_get_net_by_com_form.h"
#include "aux_windows/help_for_update_firmware_form.h"
#include "aux_windows/table_mp_func_line_form.h"
#include "aux_windows/update_firmware_form.h"
#include "main_window/main_window.h"
#include "main_window/timeout_form.h"
#include "platform/file_dialogs.h"
#include "platform/message_service.h"
#include "platform/program.h"
#include "platform/window_registry.h"
#include "state/global_variables.h"

namespace {

class WindowParents : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals() = GlobalVariables{};
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }

    std::unique_ptr<MotionControlProgrammTest> window;
};

// The parent of the next modal box or dialog that opens, which is then
// closed.
class ModalWatch {
  public:
    ModalWatch() {
        QTimer::singleShot(0, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            parent = modal->parentWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
    }
    QPointer<QWidget> parent;
};

}  // namespace

TEST_F(WindowParents, EveryDialogAndToolWindowIsAChildWindowOfTheMainWindow) {
    MotionControlProgrammTest& w = *window;
    const auto entry = [](QAction* action) {
        return [action] {
            action->setEnabled(true);
            action->trigger();
        };
    };
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"ConnectForm", entry(w.menu_ConnectToNX_K4720B)},
        {"TimeoutForm", entry(w.mnu_Timeout)},
        {"GraphForm", entry(w.mnu_Graph)},
        {"AboutForm", entry(w.mnu_About)},
        {"TableMpFuncLineForm", entry(w.mnu_FLineTable)},
        {"MutipleFuncLineListForm",
         [] { Forms::Get<TableMpFuncLineForm>().cmdMutiLines->click(); }},
        {"NX_K4720B_SetForm", entry(w.mnu_ByEthernet)},
        {"GetNetByComForm", entry(w.mnu_ByComNetwork)},
        {"UpdateFirmwareForm", entry(w.mnu_ByComFirmware)},
        {"HelpForGetNetByComForm", [] { Forms::Get<GetNetByComForm>().cmdHelp->click(); }},
        {"HelpForUpdateFirmwareForm", [] { Forms::Get<UpdateFirmwareForm>().cmdHelp->click(); }},
        {"FigwireConnectForm", [] { Forms::Get<HelpForGetNetByComForm>().cmdFig1->click(); }},
        {"FigDipSwitchForm", [] { Forms::Get<HelpForGetNetByComForm>().cmdFig2->click(); }},
        {"JumperLockFile", [] { Forms::Get<HelpForUpdateFirmwareForm>().cmdFig3->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Form* form = Forms::FindByName(QString::fromLatin1(c.name));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), &w);
        EXPECT_TRUE(form->isWindow());
        EXPECT_EQ(form->windowType(), Qt::Window);
        EXPECT_EQ(form->windowModality(), Qt::NonModal);
        EXPECT_TRUE(form->isVisible());
        c.open();  // the one instance again
        EXPECT_EQ(Forms::FindByName(QString::fromLatin1(c.name)), form);
    }
}

// A window opens with its middle on the main window's middle; near the
// screen's edge it stays inside the screen.
TEST_F(WindowParents, AWindowOpensCentredOverTheMainWindow) {
    MotionControlProgrammTest& w = *window;
    const QRect screen = w.screen()->availableGeometry();
    w.setGeometry(screen.left() + 100, screen.top() + 80, 600, 440);
    TimeoutForm& timeout = Forms::Show<TimeoutForm>();
    const QPoint middle = w.frameGeometry().center();
    EXPECT_LE((timeout.frameGeometry().center() - middle).manhattanLength(), 1);

    // Shown again after it was hidden, it keeps its place.
    timeout.move(timeout.pos() + QPoint(7, 5));
    const QPoint moved = timeout.pos();
    timeout.hide();
    Forms::ShowModeless(timeout);
    EXPECT_EQ(timeout.pos(), moved);

    // Loaded again beside a main window at the screen's corner.
    Forms::Unload(timeout);
    w.move(screen.right() - 200, screen.bottom() - 150);
    TimeoutForm& again = Forms::Show<TimeoutForm>();
    EXPECT_TRUE(screen.contains(again.frameGeometry()))
        << again.frameGeometry().x() << "," << again.frameGeometry().y();
}

// A message box opens over the main window, or over the window of the
// program in front; so does a file dialog.
TEST_F(WindowParents, MessageBoxesAndFileDialogsOpenOverTheWindowInFront) {
    SetMessageService(nullptr);  // the program's own message box
    SetFileDialogService(nullptr);
    {
        ModalWatch watch;
        MsgBox(QStringLiteral("over the main window"));
        EXPECT_EQ(watch.parent, window.get());
    }
    {
        ModalWatch watch;
        FileDialogs().openFileName(FileDialogRequest{QStringLiteral("Open"), {}, {}, {}});
        EXPECT_EQ(watch.parent, window.get());
    }

    TimeoutForm& timeout = Forms::Show<TimeoutForm>();
    timeout.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&timeout));
    {
        ModalWatch watch;
        MsgBox(QStringLiteral("over the dialog in front"));
        EXPECT_EQ(watch.parent, &timeout);
    }
}
