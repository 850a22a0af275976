// A batch save past the process's file-size limit ("ulimit -f"): the console
// shows the failure, leaves the old file and no temporary file, and keeps
// running.
//
// The console runs in a child process: this test program started again with
// DRIVIX_FILE_SIZE_CHILD naming the folder to save into runs only
// FileSizeChild.Run. There SIGXFSZ has its default action (ending the
// process) until the console starts, and the limit is lowered around the
// save only.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "../command_table/batch_file_bytes.h"
#include "main_window/main_window.h"
#include "main_window/run_console.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"

namespace {

constexpr char kChildVariable[] = "DRIVIX_FILE_SIZE_CHILD";

}  // namespace

// The child's side: a table of 1000 rows (some 12 KiB as a batch file) saved
// under a limit of 4 KiB, then "E&xit".
TEST(FileSizeChild, Run) {
    const QString folder = QString::fromLocal8Bit(qgetenv(kChildVariable));
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of the file-size test";
    std::signal(SIGXFSZ, SIG_DFL);
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    QTimer::singleShot(0, [&] {
        MotionControlProgrammTest* w = MotionControlProgrammTest::Instance();
        w->Table->MSFlexGrid1->setRows(1000);
        w->RowIndexNumberDisplay();
        dialogs.names.push_back(QDir(folder).filePath("prog.dat"));
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        w->mnu_SaveBatch->trigger();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        for (const MessageRequest& box : messages.shown)
            std::printf("box: %s\n", box.text.toUtf8().replace("\r\n", "|").constData());
        std::puts("still running");
        std::fflush(stdout);
        w->mnu_Exit_Click();
    });
    EXPECT_EQ(RunConsole(), 0);
}

TEST(FileSizeLimit, ASaveOverTheLimitShowsTheFailureAndTheConsoleKeepsRunning) {
    QTemporaryDir folder;
    QTemporaryDir home;
    ASSERT_TRUE(folder.isValid() && home.isValid());
    const QString dat = QDir(folder.path()).filePath("prog.dat");
    WriteAll(dat, "the old table");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, folder.path());
    env.insert("DRIVIX_HOME", home.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FileSizeChild.Run"});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());

    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("box: Could not write " + dat + "!|File too large\n"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("still running\n")) << output.toStdString();
    EXPECT_EQ(ReadAll(dat), "the old table");
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{"prog.dat"});
}
