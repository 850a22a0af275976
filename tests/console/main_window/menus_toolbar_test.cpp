// The toolbar's caption -> action table.
#include "main_window/menus_toolbar.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(Toolbar, EachCaptionSelectsItsCommandExactly) {
    const std::pair<const char*, ToolbarCommand> captions[] = {
        {"Open Batch", ToolbarCommand::OpenBatch},   {"Save Batch", ToolbarCommand::SaveBatch},
        {"Connect", ToolbarCommand::Connect},        {"Disconnect", ToolbarCommand::Disconnect},
        {"Create MP", ToolbarCommand::CreateMP},     {"Run Batch", ToolbarCommand::RunBatch},
        {"Call MP", ToolbarCommand::CallMP},         {"Exit  ", ToolbarCommand::Exit},
        {"FLine Table", ToolbarCommand::FLineTable},
    };
    for (const auto& [caption, command] : captions)
        EXPECT_EQ(ToolbarCommandOf(QString::fromLatin1(caption)), command) << caption;

    // Case and blanks count.
    for (const char* other : {"Exit", "Exit ", "Exit   ", "connect", "Connect ", " Connect",
                              "FLine table", "RunBatch", ""})
        EXPECT_EQ(ToolbarCommandOf(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(Toolbar, AClickRunsTheActionOfItsCommandAndNothingElse) {
    ToolbarDispatch toolbar;
    QStringList ran;
    toolbar.On(ToolbarCommand::Connect, [&] { ran << "connect"; });
    toolbar.On(ToolbarCommand::Exit, [&] { ran << "exit"; });
    for (const char* caption : {"Connect", "Open Batch", "Exit", "Exit  ", "Disconnect"})
        toolbar.ButtonClick(QString::fromLatin1(caption));
    EXPECT_EQ(ran, (QStringList{"connect", "exit"}));
}
