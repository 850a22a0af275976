// The file-dialog service: the filters in Qt's form, the replace question,
// and a service installed in place of the Qt dialog.
#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "scripted_file_dialogs.h"
#include "scripted_messages.h"

// Each filter string alternates description and pattern, separated by '|'.
TEST(FileDialogs, FiltersInQtForm) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // A description without its pattern gets "(*.dat)" added, and "*.txt;*.log" becomes "*.txt
    // *.log". An empty string, or one with no '|', gives no filters.
    const Case cases[] = {
        {"Dat Files (*.dat)|*.dat", {"Dat Files (*.dat)"}},
        {"Dat Files|*.dat", {"Dat Files (*.dat)"}},
        {"Dat Files (*.dat)|*.dat|All Files (*.*)|*.*", {"Dat Files (*.dat)", "All Files (*.*)"}},
        {"Text|*.txt;*.log", {"Text (*.txt *.log)"}},
        {"", {}},
        {"no pattern", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(QtNameFilters(QString::fromLatin1(c.filter)), c.expected);
    }
}

TEST(FileDialogs, TheReplaceQuestionNamesTheFile) {
    // Only the file's name appears in the question, not its folder.
    EXPECT_EQ(ReplaceQuestion("/home/op/prog.dat"),
              "prog.dat already exists.\nDo you want to replace it?");
}

TEST(FileDialogs, AnInstalledServiceAnswersUntilItGoes) {
    // The address of the Qt service is kept so the end of the test can check that it is back.
    FileDialogService* qtDialogs = &FileDialogs();
    {
        // Building the scripted service makes it the one FileDialogs() returns; leaving the block
        // restores the one before.
        ScriptedFileDialogs scripted;
        EXPECT_EQ(&FileDialogs(), &scripted);
        scripted.names = {"/tmp/a.dat"};
        const FileDialogRequest request{"Title", "Dat Files (*.dat)|*.dat", "dat", "/tmp"};
        EXPECT_EQ(FileDialogs().openFileName(request), "/tmp/a.dat");
        // The one scripted name was used by the open dialog, so the save dialog gets nothing and
        // cancels.
        EXPECT_EQ(FileDialogs().saveFileName(request), "");  // an empty script cancels
        // The first confirmation uses the scripted false; with the answers used up, the second
        // gives true.
        scripted.replaceAnswers = {false};
        EXPECT_FALSE(FileDialogs().confirmReplace("/tmp/a.dat", "Title"));
        EXPECT_TRUE(FileDialogs().confirmReplace("/tmp/a.dat", "Title"));
        // Only the open and save dialogs are recorded; the two replace questions are not among
        // them.
        ASSERT_EQ(scripted.shown.size(), 2u);
        EXPECT_EQ(scripted.shown[0].kind, ScriptedFileDialogs::Kind::Open);
        EXPECT_EQ(scripted.shown[1].kind, ScriptedFileDialogs::Kind::Save);
    }
    EXPECT_EQ(&FileDialogs(), qtDialogs);
}

TEST(FileDialogs, TheProgramsReplaceQuestionIsAMessageBox) {
    ScriptedMessages messages;
    // With no scripted service installed, the program's own service asks through the message
    // service, where No gives false and Yes gives true.
    messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
    EXPECT_FALSE(FileDialogs().confirmReplace("/home/op/prog.dat", "Save Marco Program as ..."));
    EXPECT_TRUE(FileDialogs().confirmReplace("/home/op/prog.dat", "Save Marco Program as ..."));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "prog.dat already exists.\nDo you want to replace it?");
    EXPECT_EQ(messages.shown[0].title, "Save Marco Program as ...");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
}
