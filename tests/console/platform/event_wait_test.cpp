// The event-pumping wait: right duration, wrapped tick counts, no busy
// spinning, events delivered, and the end of the program.
#include "platform/event_wait.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

#include "platform/program.h"
#include "platform/tick_count.h"

namespace {

uint32_t RealMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// CPU time of the whole process (std::clock measures the process's CPU clock).
double ProcessCpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

class EventWait : public ::testing::Test {
  protected:
    void TearDown() override {
        SetTickClock({});
        ClearProgramEnding();
    }
};

}  // namespace

TEST_F(EventWait, LastsTheTimeAcrossAWrapOfTheTickCountWithoutSpinning) {
    // The tick count wraps 200 ms into the wait.
    const uint32_t offset = 0xFFFFFFFFu - 200u - RealMs();
    SetTickClock([offset] { return RealMs() + offset; });
    const uint32_t startTicks = TickCount();

    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = ProcessCpuSeconds();
    EXPECT_TRUE(WaitMilliseconds(500));
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const qint64 elapsed = wall.elapsed();

    EXPECT_LT(TickCount(), startTicks);  // the count did wrap
    EXPECT_GE(elapsed, 499);             // whole milliseconds of the tick count
    EXPECT_LT(elapsed, 1500);
    EXPECT_LT(cpu, 0.2 * elapsed / 1000.0) << "the wait used " << cpu << " s of CPU";
}

TEST_F(EventWait, DeliversEventsWhileWaiting) {
    int fired = 0;
    QTimer::singleShot(50, [&] { ++fired; });
    EXPECT_TRUE(WaitMilliseconds(150));
    EXPECT_EQ(fired, 1);
}

TEST_F(EventWait, ZeroMakesOnePass) {
    int fired = 0;
    QTimer::singleShot(0, [&] { ++fired; });
    QElapsedTimer wall;
    wall.start();
    EXPECT_TRUE(WaitMilliseconds(0));
    EXPECT_EQ(fired, 1);
    EXPECT_LT(wall.elapsed(), 100);
    EXPECT_TRUE(WaitMilliseconds(-5));
}

TEST_F(EventWait, ABackwardsClockStartsTheWaitAgain) {
    // The second reading lies 100 s before the first; the wait then counts
    // from that reading.
    int reads = 0;
    const uint32_t first = RealMs();
    SetTickClock([&reads, first] { return ++reads == 1 ? first : RealMs() - 100000u; });
    QElapsedTimer wall;
    wall.start();
    EXPECT_TRUE(WaitMilliseconds(200));
    EXPECT_GE(wall.elapsed(), 199);
    EXPECT_LT(wall.elapsed(), 1500);
}

TEST_F(EventWait, EndsWhenTheProgramEnds) {
    QTimer::singleShot(50, [] { EndProgram(); });
    QElapsedTimer wall;
    wall.start();
    EXPECT_FALSE(WaitMilliseconds(10000));
    EXPECT_LT(wall.elapsed(), 2000);
    EXPECT_TRUE(ProgramEnding());
    EXPECT_FALSE(WaitMilliseconds(10000));  // and every later wait at once
}
