/*
 * Runs short automation scripts against a small world without a window and checks what the game
 * inside it saw. A script is parsed into commands, the driver carries them out by stepping the
 * headless loop, and behaviours in the world record touches or log lines as the frames pass. The
 * tests then compare those records, the frame count, the written files, and the line and error of
 * the result. World and driver last for a whole test, so a second script continues from the frame
 * and log position where the first stopped. Screen size and log echo are process-wide, so the
 * fixture sets them and puts them back.
 */
#include "engine/app/automation_driver.h"
#include "engine/app/headless_loop.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/automation_hooks.h"
#include "engine/core/time.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/io/png.h"
#include "engine/render/camera.h"
#include "engine/store/preferences.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// A touch as the game received it. The position is in screen coordinates with y counted from the
// bottom, whereas scripts count y from the top.
struct SeenTouch {
    std::uint64_t frame;
    int finger;
    TouchPhase phase;
    Vec2 position;
};

// Writes down every touch the game sees, frame by frame.
class TouchRecorder : public Behaviour {
public:
    std::vector<SeenTouch> seen;
    std::vector<std::uint64_t> backKeyFrames;

protected:
    // Adds an entry per touch per frame, so a finger that stays down appears many times. Frame
    // numbers start at 1 for the first frame the driver runs.
    void Update() override {
        for (const Touch& touch : Input::GetTouches()) {
            seen.push_back({Time::frameCount(), touch.fingerId, touch.phase, touch.position});
        }
        if (Input::GetBackKeyDown()) backKeyFrames.push_back(Time::frameCount());
    }
};

// Logs a line on the frames it is told to; quits the game on the back key when asked.
class Announcer : public Behaviour {
public:
    std::vector<std::uint64_t> frames;
    std::string line;
    bool quitOnBack = false;

protected:
    void Update() override {
        // Logging comes before quitting, so a frame that does both still leaves its line in the
        // log for a later "expect log".
        if (std::find(frames.begin(), frames.end(), Time::frameCount()) != frames.end()) Log::Info(line);
        if (quitOnBack && Input::GetBackKeyDown()) Application::Quit();
    }
};

class AutomationDriverTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    // The size is set before any script runs, because the driver checks points against the screen
    // and flips y by its height.
    AutomationDriverTest() {
        Log::SetEchoToStandardError(false);
        Screen::SetSize(kWidth, kHeight);
        recorder = world.CreateGameObject("Recorder")->AddComponent<TouchRecorder>();
    }
    // Later tests in the same process would otherwise inherit the small screen and the silenced
    // log.
    ~AutomationDriverTest() override {
        Screen::SetSize(1280, 800);
        Log::SetEchoToStandardError(true);
    }

    // Parses and runs a script in one go. A script that does not parse is reported as a failure of
    // the test, apart from the driver's own result. Repeated calls use the same driver and world.
    AutomationResult Run(std::string_view script) {
        const ScriptParse parse = ParseAutomationScript(script);
        EXPECT_TRUE(parse.Ok()) << parse.error;
        return driver.Run(parse.commands);
    }

    std::vector<SeenTouch> TouchesOf(int finger) const {
        std::vector<SeenTouch> found;
        std::copy_if(recorder->seen.begin(), recorder->seen.end(), std::back_inserter(found),
                     [finger](const SeenTouch& t) { return t.finger == finger; });
        return found;
    }

    // Must be called before the frames in question have run, since the announcer compares against
    // the world's running count. The world keeps the object; the reference is for setting further
    // fields.
    Announcer& AnnounceAt(std::vector<std::uint64_t> frames, std::string line) {
        auto* announcer = world.CreateGameObject("Announcer")->AddComponent<Announcer>();
        announcer->frames = std::move(frames);
        announcer->line = std::move(line);
        return *announcer;
    }

    // The order of these members matters: the loop is built on the world, and the driver on the
    // loop and the folder. Members are constructed in this order and destroyed in reverse, so
    // nothing is used before it exists or after it is gone.
    TemporaryFolder folder;
    World world;
    HeadlessLoop loop{world};
    AutomationDriver driver{loop, folder.path()};
    TouchRecorder* recorder = nullptr;
};

TEST_F(AutomationDriverTest, ATapIsADownFrameAndAnUpFrameAtThePointReadFromTheTop) {
    const AutomationResult result = Run("tap 100 50");
    ASSERT_TRUE(result.Ok()) << result.error;
    const std::vector<SeenTouch> touches = TouchesOf(0);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    // Y is flipped: 50 from the top of a 300-pixel screen is 250 from the bottom.
    EXPECT_EQ(touches[0].position, Vec2(100.0f, kHeight - 50.0f));
    EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].frame, touches[0].frame + 1);
    EXPECT_EQ(world.frameCount(), 2u);
}

TEST_F(AutomationDriverTest, ADragMovesOncePerFrameAndLiftsAtItsEnd) {
    const AutomationResult result = Run("drag 0 0 30 0 0.05");  // three frames of 1/60 s
    ASSERT_TRUE(result.Ok()) << result.error;
    const std::vector<SeenTouch> touches = TouchesOf(0);
    // One Began, three Moved and one Ended. The 30 pixels are spread over three frames, so x reads
    // 10, 20 and 30, and the finger lifts where the last move left it.
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    for (int step = 1; step <= 3; ++step) {
        EXPECT_EQ(touches[step].phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(touches[step].position.x, 10.0f * step);
    }
    EXPECT_EQ(touches[4].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[4].position, Vec2(30.0f, kHeight));
}

TEST_F(AutomationDriverTest, FingersGoDownMoveAndLiftOnTheirOwnAndTapsTakeAFreeOne) {
    const AutomationResult result = Run(
        "down 0 10 10\n"
        "down 1 20 20\n"
        "move 0 30 30\n"
        "tap 5 5\n"
        "up 0\n"
        "up 1\n");
    ASSERT_TRUE(result.Ok()) << result.error;
    const std::vector<SeenTouch> first = TouchesOf(0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back().phase, TouchPhase::Ended);
    EXPECT_EQ(first.back().position, Vec2(30.0f, kHeight - 30.0f));
    // Fingers 0 and 1 are both down when the tap comes, so it takes 2, the lowest free one.
    const std::vector<SeenTouch> tap = TouchesOf(2);
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_EQ(tap[0].position, Vec2(5.0f, kHeight - 5.0f));
    const std::vector<SeenTouch> second = TouchesOf(1);
    EXPECT_EQ(second.front().phase, TouchPhase::Began);
    EXPECT_EQ(second.back().phase, TouchPhase::Ended);
    EXPECT_GT(second.back().frame, first.back().frame);
}

TEST_F(AutomationDriverTest, WaitsCountGameTimeAndFrames) {
    ASSERT_TRUE(Run("wait 0.5\nwait 0").Ok());
    // Half a second at 1/60 s per frame is 30 frames, and "wait 0" adds none.
    EXPECT_EQ(world.frameCount(), 30u);
    ASSERT_TRUE(Run("frames 7").Ok());
    EXPECT_EQ(world.frameCount(), 37u);
}

TEST_F(AutomationDriverTest, TheBackKeyArrivesInOneFrame) {
    ASSERT_TRUE(Run("frames 2\nback").Ok());
    // Two frames pass first, so the key is seen in the third and in no other.
    EXPECT_EQ(recorder->backKeyFrames, (std::vector<std::uint64_t>{3}));
}

TEST_F(AutomationDriverTest, UntilSceneWaitsForTheLoadAndForTheGameToCallItReady) {
    world.scenes().Register("Test", [](Scene& scene) { scene.CreateGameObject("TestRoot"); });
    world.scenes().LoadSceneAsync("Test");
    // The predicate holds the scene back until frame 30 although it may have loaded earlier.
    // Stopping at exactly 30 shows that the wait ends as soon as both conditions are met, and that
    // "expect scene" takes no frame.
    SetSceneReadyPredicate([this](std::string_view name) { return name == "Test" && world.frameCount() >= 30; });
    const AutomationResult result = Run("until scene Test 2\nexpect scene Test");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(world.frameCount(), 30u);
}

TEST_F(AutomationDriverTest, UntilSceneGivesUpAfterItsTimeoutSayingWhatIsLoaded) {
    const AutomationResult result = Run("wait 0.1\nuntil scene Builder 0.25");
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.error,
              "until scene Builder 0.25: not ready within 0.25 s: scene \"Builder\" is not loaded (loaded: Untitled)");
    // The timeout counts from the start of its own line: 0.1 s of waiting plus 0.25 s make 0.35 s.
    EXPECT_NEAR(world.time(), 0.35, 1e-9);
}

TEST_F(AutomationDriverTest, ExpectSceneTellsALoadedSceneThatIsNotReadyYet) {
    // A predicate that refuses everything separates "loaded but not ready" from "not loaded",
    // which has a message of its own.
    SetSceneReadyPredicate([](std::string_view) { return false; });
    const AutomationResult result = Run("expect scene Untitled");
    EXPECT_EQ(result.line, 1);
    EXPECT_EQ(result.error, "expect scene Untitled: scene \"Untitled\" is loaded but not ready");
}

TEST_F(AutomationDriverTest, EachLogMatchConsumesTheLogUpToItsLine) {
    // Both lines carry the same text, so only the log position tells them apart: if the second
    // "until" could match the line from frame 10 again, it would not run on to frame 20.
    AnnounceAt({10, 20}, "Piece saved to Pearls/1.bytes");
    const AutomationResult result = Run(
        "until log \"Piece saved\" 1\n"
        "frames 0\n"
        "until log \"Piece saved\" 1\n"
        "until log \"Piece saved\" 0.1\n");
    EXPECT_EQ(result.line, 4);
    EXPECT_EQ(result.error, "until log \"Piece saved\" 0.1: no log line contained \"Piece saved\" within 0.1 s");
    EXPECT_EQ(world.frameCount(), 26u);  // found at frames 10 and 20, then 6 frames of waiting
}

TEST_F(AutomationDriverTest, ExpectLogLooksAtWhatWasLoggedWithoutWaiting) {
    // Logged before the script starts, and still found by the first "expect log". That match uses
    // the line up, so the same question fails the second time.
    Log::Info("Kivo started");
    AnnounceAt({1}, "Menu shown");
    EXPECT_TRUE(Run("expect log started").Ok());
    const AutomationResult result = Run("expect log started");
    EXPECT_EQ(result.error, "expect log started: no log line contains \"started\"");
    // The announcer speaks in frame 1, which this script is the first to run, as "expect log"
    // steps no frames.
    EXPECT_TRUE(Run("frames 1\nexpect log \"Menu shown\"").Ok());
}

TEST_F(AutomationDriverTest, PointResolversOfTheGameNameScreenPoints) {
    // The resolver receives the text after the colon and answers in screen coordinates. Its point
    // reaches the game as given, without the flip of y that plain numbers in a script go through.
    RegisterPointResolver("peg", [](std::string_view argument) {
        if (argument != "3") return PointResult::Missing("there is no peg " + std::string(argument));
        return PointResult::Found(Vec2(30.0f, 40.0f));
    });
    ASSERT_TRUE(Run("tap peg:3").Ok());
    EXPECT_EQ(TouchesOf(0).front().position, Vec2(30.0f, 40.0f));
    EXPECT_EQ(Run("tap peg:9").error, "tap peg:9: there is no peg 9");
    // Once the name is removed, the error changes from the resolver's own message to one about the
    // missing resolver.
    UnregisterPointResolver("peg");
    EXPECT_EQ(Run("tap peg:3").error, "tap peg:3: no point resolver \"peg\" is registered");
}

// A script, the line it must stop at, counted from 1, and the full message.
struct FailingLine {
    std::string script;
    int line;
    std::string error;
};

// Takes its parameter through WithParamInterface because the fixture is already a Test;
// TestWithParam would bring in a second Test base.
class AutomationDriverErrorTest : public AutomationDriverTest, public ::testing::WithParamInterface<FailingLine> {};

TEST_P(AutomationDriverErrorTest, StopsAtTheLineThatFailedAndSaysWhy) {
    const AutomationResult result = Run(GetParam().script);
    EXPECT_EQ(result.line, GetParam().line);
    EXPECT_EQ(result.error, GetParam().error);
}

// The rows with two lines show that the reported number is that of the failing line. The fixture
// creates Recorder in every test, so that name is found and fails for want of a UI element or
// collider, unlike Nobody.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationDriverErrorTest,
    ::testing::Values(
        FailingLine{"up 3", 1, "up 3: finger 3 is not down"},
        FailingLine{"move 1 5 5", 1, "move 1 5 5: finger 1 is not down"},
        FailingLine{"down 0 1 1\ndown 0 2 2", 2, "down 0 2 2: finger 0 is already down"},
        FailingLine{"wait 0\ntap 401 10", 2, "tap 401 10: 401 10 is at (401, 10), outside the 400x300 screen"},
        FailingLine{"tap @Nobody", 1, "tap @Nobody: no active object \"Nobody\""},
        FailingLine{"tap @Recorder", 1, "tap @Recorder: \"Recorder\" is neither a UI element nor has a collider"}));

TEST_F(AutomationDriverTest, ExpectSafeTellsWhereAPointLiesAgainstTheSafeArea) {
    // Starts at x = 40 and is 320 wide, so its right edge is 360. The message gives areas by their
    // lower and upper corners, which is why a single point shows the same pair twice.
    Screen::SetSafeArea({40.0f, 0.0f, 320.0f, 300.0f});
    EXPECT_TRUE(Run("expect safe 200 150").Ok());
    EXPECT_EQ(Run("expect safe 10 20").error,
              "expect safe 10 20: 10 20 lies at (10, 20)-(10, 20), not inside the safe area (40, 0)-(360, 300)");
    EXPECT_EQ(Run("expect safe @Nobody").error, "expect safe @Nobody: no active object \"Nobody\"");
    // Widens the safe area to the full test screen again, as it is held by Screen and not by the
    // fixture.
    Screen::SetSafeArea({0.0f, 0.0f, 400.0f, 300.0f});
}

TEST_F(AutomationDriverTest, QuitEndsTheScriptThere) {
    const AutomationResult result = Run("frames 1\nquit\nwait 10");
    EXPECT_TRUE(result.Ok());
    // The wait after "quit" would have added 600 frames; ending early this way still counts as
    // success.
    EXPECT_EQ(world.frameCount(), 1u);
}

TEST_F(AutomationDriverTest, OnceTheGameQuitsOnlyLinesThatNeedNoFrameRun) {
    Announcer& announcer = AnnounceAt({1}, "Bye");
    announcer.quitOnBack = true;
    // The back key's frame both logs "Bye" and quits. "expect log" only looks at what is already
    // there and still passes, while "wait" needs a frame and fails.
    const AutomationResult result = Run("back\nexpect log Bye\nwait 1");
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.error, "wait 1: the game has quit");
}

TEST_F(AutomationDriverTest, DumpPrefsWritesTheStoreAsJsonCreatingTheFolder) {
    // Opens the store in the temporary folder, and the dump's relative path is resolved against
    // the folder the driver was given.
    Preferences& preferences = Preferences::OpenInstance(folder / "data");
    preferences.SetInt("Mute", 1);
    preferences.SetString("Circus_scroll", "0.5");
    ASSERT_TRUE(Run("dump prefs dumps/prefs.json").Ok());
    const Result<std::string> dumped = ReadAllText(folder / "dumps/prefs.json");
    ASSERT_TRUE(dumped.Ok()) << dumped.error;
    EXPECT_EQ(dumped.value, preferences.ToJson());
    EXPECT_EQ(nlohmann::json::parse(dumped.value)["Mute"], 1);
}

TEST_F(AutomationDriverTest, DumpTreeListsTheLoadedScenesObjectsByPath) {
    GameObject* board = world.CreateGameObject("Board");
    board->transform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    // Peg gets no position of its own, so the 1, 2, 3 expected below shows that the dump writes
    // world positions. Being inactive does not keep it out of the list.
    world.CreateGameObject("Peg", &board->transform())->SetActive(false);
    world.DontDestroyOnLoad(world.CreateGameObject("Loader"));
    ASSERT_TRUE(Run("dump tree tree.json").Ok());
    const Result<std::string> dumped = ReadAllText(folder / "tree.json");
    ASSERT_TRUE(dumped.Ok());
    const nlohmann::json tree = nlohmann::json::parse(dumped.value);
    ASSERT_EQ(tree["scenes"].size(), 2u);
    EXPECT_EQ(tree["scenes"][0]["name"], "Untitled");
    EXPECT_EQ(tree["scenes"][1]["name"], "DontDestroyOnLoad");
    EXPECT_EQ(tree["scenes"][1]["objects"][0]["path"], "Loader");
    const nlohmann::json& objects = tree["scenes"][0]["objects"];
    // Objects form a flat list with slash-separated paths. The peg is searched for by path, since
    // the fixture's Recorder is in the same scene.
    const auto peg = std::find_if(objects.begin(), objects.end(), [](const nlohmann::json& o) { return o["path"] == "Board/Peg"; });
    ASSERT_NE(peg, objects.end());
    EXPECT_EQ((*peg)["active"], false);
    EXPECT_EQ((*peg)["position"], (nlohmann::json{1.0, 2.0, 3.0}));
    EXPECT_TRUE((*peg)["screenRect"].is_null());
}

TEST_F(AutomationDriverTest, AScreenshotIsAScreenSizedPictureOfTheLastFrame) {
    auto* camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    // A frame has to run first, because the picture is of the last frame. With nothing else drawn,
    // it shows the camera's red background.
    ASSERT_TRUE(Run("frames 1\nscreenshot shots/menu.png").Ok());
    const Result<RgbaImage> image = ReadPngFile(folder / "shots/menu.png");
    ASSERT_TRUE(image.Ok()) << image.error;
    EXPECT_EQ(image.value.width, kWidth);
    EXPECT_EQ(image.value.height, kHeight);
    EXPECT_EQ(image.value.pixels[0], (Color32{255, 0, 0, 255}));
}

TEST_F(AutomationDriverTest, AFileThatCannotBeWrittenFailsItsLine) {
    // A plain file stands where the dump would need a folder, so the folder cannot be created.
    ASSERT_TRUE(WriteAllText(folder / "taken", "a file, not a folder").Ok());
    const AutomationResult result = Run("dump tree taken/tree.json");
    EXPECT_EQ(result.line, 1);
    // Checks for the failing command at the head of the message and leaves the reason after it
    // open.
    EXPECT_NE(result.error.find("dump tree taken/tree.json: "), std::string::npos) << result.error;
}

}  // namespace
}  // namespace kivo
