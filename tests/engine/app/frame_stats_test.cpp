/*
 * Checks the per-frame timing file and the windowless loop that drives it. A World gets a known
 * delay in its logic and another in its render phase, HeadlessLoop steps it with the FrameStats
 * attached, and the file is read back after Close. The other tests cover a path that cannot be
 * opened and what makes the loop stop.
 */
#include "engine/app/frame_stats.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/app/headless_loop.h"
#include "engine/device/application.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

using namespace std::chrono_literals;
// Must match the 4ms of both sleeps. A sleep lasts at least as long as asked, so this serves as a
// lower bound only; a busy machine may take longer.
constexpr double kSleepMs = 4.0;

// Spends a known time in the game logic (step 4 of the frame).
class SlowUpdate : public Behaviour {
protected:
    void Update() override { std::this_thread::sleep_for(4ms); }
};

struct StatsLine {
    std::uint64_t frame = 0;
    double time = 0.0;
    double logicMs = 0.0;
    double renderMs = 0.0;
};

// The header line is taken off first because its words would stop the numeric reads. The loop then
// ends at the end of the file or at the first field that is not a number.
std::vector<StatsLine> ReadLines(const std::string& path, std::string& header) {
    std::ifstream file(path);
    std::getline(file, header);
    std::vector<StatsLine> lines;
    StatsLine line;
    while (file >> line.frame >> line.time >> line.logicMs >> line.renderMs) lines.push_back(line);
    return lines;
}

TEST(FrameStatsTest, OneLinePerFrameSplitsTheLogicFromTheRendering) {
    TemporaryFolder folder;
    World world;
    world.CreateGameObject("Slow")->AddComponent<SlowUpdate>();
    world.OnPhase(FramePhase::Render, 50, [] { std::this_thread::sleep_for(4ms); });
    std::string error;
    std::unique_ptr<FrameStats> stats = FrameStats::Open(world, folder / "stats.txt", error);
    ASSERT_NE(stats, nullptr) << error;
    HeadlessLoop loop(world, stats.get());
    // Three frames of a sixtieth of a second each, so the lines carry frames 1 to 3 and times
    // 1/60, 2/60 and 3/60.
    loop.Run(3.0 / 60.0);
    ASSERT_TRUE(stats->Close(error)) << error;

    std::string header;
    const std::vector<StatsLine> lines = ReadLines(folder / "stats.txt", header);
    EXPECT_EQ(header, "# frame time logic_ms render_ms");
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].frame, i + 1);
        EXPECT_NEAR(lines[i].time, (i + 1) / 60.0, 1e-4);
        EXPECT_GE(lines[i].logicMs, kSleepMs);
        EXPECT_GE(lines[i].renderMs, kSleepMs);
    }
}

TEST(FrameStatsTest, AFileThatCannotBeCreatedIsReported) {
    World world;
    std::string error;
    EXPECT_EQ(FrameStats::Open(world, "/nonexistent-folder/stats.txt", error), nullptr);
    EXPECT_EQ(error, "cannot write the frame statistics to \"/nonexistent-folder/stats.txt\"");
}

TEST(HeadlessLoopTest, RunsForItsGameSecondsOrUntilTheGameQuits) {
    World world;
    HeadlessLoop loop(world);
    loop.Run(0.5);
    EXPECT_EQ(world.frameCount(), 30u);
    Application::Quit();
    // Once the game has quit, StepFrame refuses to step and Run returns at once, so the count
    // stays at the 30 frames of the first half second.
    EXPECT_FALSE(loop.StepFrame());
    loop.Run(1.0);
    EXPECT_EQ(world.frameCount(), 30u);
}

}  // namespace
}  // namespace kivo
