// The console's run ending on SIGTERM, SIGINT and SIGHUP the way "E&xit"
// ends it: exit code 0 and Param.log written once, also while a sender waits
// for a reply, also under a stream of signals that goes on until the process
// is gone, and not while a firmware download runs.
//
// The console runs in a child process: this test program started again with
// DRIVIX_CONSOLE_CHILD set runs only ConsoleChild.Run, which runs the console
// as main() does; or the console program itself.
#include "main_window/run_console.h"

#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "param_log_records.h"
#include "state/settings_record.h"

using namespace engine_test;

namespace {

constexpr char kChildVariable[] = "DRIVIX_CONSOLE_CHILD";
constexpr char kRunning[] = "console running";

// Counts how often a file in a folder is written anew: the settings file is
// committed by creating it, or by renaming a finished copy onto it.
class FileWrites {
  public:
    FileWrites(const QString& folder, QString name) : name_(std::move(name)) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(folder), IN_CREATE | IN_MOVED_TO);
    }
    ~FileWrites() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    bool Watching() const { return fd_ >= 0; }

    // The writes since the last call.
    int Count() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return count;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QString::fromLocal8Bit(event->name) == name_) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    QString name_;
    int fd_ = -1;
};

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A console in a child process, in its own program folder.
class ConsoleProcess {
  public:
    explicit ConsoleProcess(const QString& mode) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildVariable, mode);
        env.insert("DRIVIX_HOME", home.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~ConsoleProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QString ParamLog() const { return QDir(home.path()).filePath("Param.log"); }

    void Start() {
        process.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ConsoleChild.Run"});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Waits until the console says it runs; false when it ended or after
    // limitMs.
    bool WaitUntilRunning(int limitMs = 30000) {
        QElapsedTimer wall;
        wall.start();
        while (!output.contains(kRunning)) {
            if (wall.elapsed() > limitMs || process.state() == QProcess::NotRunning) return false;
            process.waitForReadyRead(100);
            output += process.readAll();
        }
        return true;
    }

    void Send(int signal) const { ::kill(static_cast<pid_t>(process.processId()), signal); }

    // Waits for the end; false after limitMs.
    bool WaitForEnd(int limitMs = 30000) {
        const bool ended = process.waitForFinished(limitMs);
        output += process.readAll();
        return ended;
    }

    QTemporaryDir home;
    QProcess process;
    QByteArray output;
};

// The console program itself (it lies beside this test program), started
// offscreen with a program folder and a store folder of its own.
class ConsoleProgram {
  public:
    ConsoleProgram() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DRIVIX_HOME", home.path());
        env.insert("NXK_STORE_DIR", store.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        std::vector<std::string> entries;
        for (const QString& e : env.toStringList()) entries.push_back(e.toStdString());
        std::vector<char*> envp;
        for (std::string& e : entries) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program =
            QDir(QCoreApplication::applicationDirPath()).filePath("drivix_utility").toStdString();
        char* argv[] = {program.data(), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
    }
    ~ConsoleProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ConsoleProgram(const ConsoleProgram&) = delete;
    ConsoleProgram& operator=(const ConsoleProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    QString ParamLog() const { return QDir(home.path()).filePath("Param.log"); }

    // Waits until the program catches `signal` (from then on a signal is
    // the program's to handle); false when it ended first.
    bool WaitUntilCatching(int signal) {
        const std::string status = "/proc/" + std::to_string(pid_) + "/status";
        for (;;) {
            if (::waitpid(pid_, &status_, WNOHANG) != 0) {
                pid_ = -1;
                return false;
            }
            std::ifstream in(status);
            for (std::string line; std::getline(in, line);)
                if (line.starts_with("SigCgt:") &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Sends `signal` over and over, from the first one until the program has
    // ended; returns its wait status. A program still running after 30 s is
    // killed (its status then says so) so that the test fails, not hangs.
    int SendUntilEnded(int signal) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::waitpid(pid_, &status_, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status_, 0);
                break;
            }
            ::kill(pid_, signal);
        }
        pid_ = -1;
        return status_;
    }

    QTemporaryDir home;
    QTemporaryDir store;

  private:
    pid_t pid_ = -1;
    int status_ = 0;
};

// How a process ended, from its wait status.
std::string Ending(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

const std::pair<int, const char*> kSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

}  // namespace

// The child's side: runs the console as main() does. "idle" leaves it idle;
// "wait" connects to the controller of Param.log and sends a command whose
// reply does not come.
TEST(ConsoleChild, Run) {
    const QByteArray mode = qgetenv(kChildVariable);
    if (mode.isEmpty()) GTEST_SKIP() << "runs only as the child of the signal tests";
    ScriptedMessages messages;
    QTimer::singleShot(0, [mode] {
        MotionControlProgrammTest* w = MotionControlProgrammTest::Instance();
        if (mode == "wait") {
            w->ConnectionTimeout = 300;
            w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));
            if (w->Winsock1State() != 7) {
                std::puts("not connected");
                return;
            }
            w->MBResponseTimeout = 600000;
        }
        std::puts(kRunning);
        std::fflush(stdout);
        if (mode == "wait") w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    });
    EXPECT_EQ(RunConsole(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(FileWrites, CountsEachCommitOfTheSettingsFile) {
    QTemporaryDir folder;
    FileWrites writes(folder.path(), "Param.log");
    ASSERT_TRUE(writes.Watching());
    const QString path = QDir(folder.path()).filePath("Param.log");
    const SettingsRecord record = RecordFromSettings(DefaultSettings());
    ASSERT_TRUE(WriteSettingsFile(path, record));
    EXPECT_EQ(writes.Count(), 1);
    ASSERT_TRUE(WriteSettingsFile(path, record));
    ASSERT_TRUE(WriteSettingsFile(path, record));
    EXPECT_EQ(writes.Count(), 2);
    ReadSettingsFile(path);
    EXPECT_EQ(writes.Count(), 0);
}

TEST(ConsoleSignals, EachSignalEndsAnIdleConsoleWithCodeZeroAndOneSave) {
    for (const auto& [signal, name] : kSignals) {
        SCOPED_TRACE(name);
        ConsoleProcess console("idle");
        FileWrites writes(console.home.path(), "Param.log");
        console.Start();
        ASSERT_TRUE(console.WaitUntilRunning()) << console.output.toStdString();
        console.Send(signal);
        ASSERT_TRUE(console.WaitForEnd()) << console.output.toStdString();
        EXPECT_EQ(console.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(console.process.exitCode(), 0) << console.output.toStdString();
        EXPECT_EQ(ReadFile(console.ParamLog()), kDefaultRecord);
        EXPECT_EQ(writes.Count(), 1);
    }
}

TEST(ConsoleSignals, EachSignalEndsAConsoleWhoseSenderWaitsForAReply) {
    for (const auto& [signal, name] : kSignals) {
        SCOPED_TRACE(name);
        fake::FakeController fake;
        fake.UseAsController();
        fake.Push(fake::Behaviour::NoReply());
        ConsoleProcess console("wait");
        const QByteArray settings = Record("127.0.0.1      ", {1, 2, 3, 4, 5, 6});
        {
            QFile f(console.ParamLog());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(settings);
        }
        FileWrites writes(console.home.path(), "Param.log");
        console.Start();
        ASSERT_TRUE(console.WaitUntilRunning()) << console.output.toStdString();
        ASSERT_TRUE(fake.WaitForRequests(1, std::chrono::seconds(30)));
        EXPECT_EQ(fake.Requests()[0].functionCode(), 16);

        console.Send(signal);
        ASSERT_TRUE(console.WaitForEnd()) << console.output.toStdString();
        EXPECT_EQ(console.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(console.process.exitCode(), 0) << console.output.toStdString();
        EXPECT_EQ(ReadFile(console.ParamLog()), settings);
        EXPECT_EQ(writes.Count(), 1);
        EXPECT_EQ(fake.Requests().size(), 1u);
    }
}

TEST(ConsoleSignals, AStreamOfSignalsEndsTheConsoleProgramWithCodeZeroAndOneSave) {
    for (const auto& [signal, name] : kSignals) {
        SCOPED_TRACE(name);
        ConsoleProgram console;
        ASSERT_TRUE(console.Started());
        FileWrites writes(console.home.path(), "Param.log");
        ASSERT_TRUE(console.WaitUntilCatching(signal));
        const int status = console.SendUntilEnded(signal);
        EXPECT_EQ(Ending(status), "exit code 0");
        EXPECT_EQ(ReadFile(console.ParamLog()), kDefaultRecord);
        EXPECT_EQ(writes.Count(), 1);
    }
}

TEST(ConsoleSignals, ASignalWhileADownloadRunsIsIgnoredTheNextOneEndsTheConsole) {
    ClearProgramEnding();
    Globals() = GlobalVariables{};
    const QString paramLog = QDir(ProgramFolder()).filePath("Param.log");
    QFile::remove(paramLog);
    FileWrites writes(ProgramFolder(), "Param.log");
    ScriptedMessages messages;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        MotionControlProgrammTest* w = MotionControlProgrammTest::Instance();
        Globals().DownloadBusy = true;
        ::raise(SIGTERM);
        ProcessPendingEvents();
        stayedOpen = w->isVisible() && !ProgramEnding() && !QFileInfo::exists(paramLog);
        Globals().DownloadBusy = false;
        ::raise(SIGHUP);
    });
    // Should the console not end, the test fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    EXPECT_EQ(RunConsole(), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ReadFile(paramLog), kDefaultRecord);
    EXPECT_EQ(writes.Count(), 1);
    ClearProgramEnding();
}
