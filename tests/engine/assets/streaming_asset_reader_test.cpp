/*
 * Checks that StreamingAssetReader reads files below the streaming-assets folder through the
 * world's LoadQueue. Read returns a shared FileRead at once, which is filled in during a later
 * World step, when the optional callback also runs on the main thread. Refused paths and failed
 * reads end the same way, with isDone set, no bytes, and an error that is also logged.
 */
#include "engine/assets/streaming_asset_reader.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/load_queue.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

class StreamingAssetReaderTest : public testing::Test {
protected:
    StreamingAssetReaderTest() {
        Log::SetEchoToStandardError(false);
        EXPECT_TRUE(CreateDirectory(folder_ / "streaming/SVG").Ok());
        SetStreamingAssetsPath(folder_ / "streaming");
    }
    // The path is set by a free function and not held by world_, so it is reset here for whatever
    // runs next.
    ~StreamingAssetReaderTest() override { SetStreamingAssetsPath(""); }

    TemporaryFolder folder_;
    LogCapture log_;
    World world_;
    // Initialised from world_, so it must stay declared after it.
    StreamingAssetReader& reader_ = world_.Service<StreamingAssetReader>();
};

TEST_F(StreamingAssetReaderTest, ReadsAFileOnTheMainThreadTheSetFramesAfterTheRequest) {
    ASSERT_TRUE(WriteAllText(folder_ / "streaming/SVG/stjerne.svg", "<svg/>").Ok());
    // With two frames of latency the first step must leave the read unfinished and the second must
    // finish it.
    world_.Service<LoadQueue>().SetLatencyFrames(2);
    int calls = 0;
    std::thread::id calledOn;

    std::shared_ptr<const FileRead> read = reader_.Read("SVG/stjerne.svg", [&](const FileRead& done) {
        ++calls;
        calledOn = std::this_thread::get_id();
        EXPECT_EQ(done.text(), "<svg/>");
    });
    world_.Step();
    EXPECT_FALSE(read->isDone);
    EXPECT_EQ(calls, 0);
    world_.Step();

    EXPECT_TRUE(read->Ok()) << read->error;
    EXPECT_EQ(read->text(), "<svg/>");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(StreamingAssetReaderTest, RefusesOrFailsWithAReasonThatIsLogged) {
    ASSERT_TRUE(WriteAllText(folder_ / "outside.svg", "<svg/>").Ok());
    const struct {
        std::string path;
        // Only a part of the expected error; the log line must hold the full error as the read
        // reports it.
        std::string error;
    } cases[] = {
        {"SVG/missing.svg", folder_ / "streaming/SVG/missing.svg"},
        {"../outside.svg", "the path is not inside the streaming-assets folder"},
        {folder_ / "outside.svg", "the path is not inside the streaming-assets folder"},
        {"", "the path is not inside the streaming-assets folder"},
    };
    for (const auto& test : cases) {
        std::shared_ptr<const FileRead> read = reader_.Read(test.path);
        world_.Step();
        EXPECT_TRUE(read->isDone) << test.path;
        EXPECT_FALSE(read->Ok()) << test.path;
        EXPECT_TRUE(read->bytes.empty()) << test.path;
        EXPECT_NE(read->error.find(test.error), std::string::npos) << read->error;
        EXPECT_TRUE(log_.Contains("Failed to read streaming asset \"" + test.path + "\": " + read->error)) << test.path;
    }
}

}  // namespace
}  // namespace kivo
