/*
 * Runs the real start-up scene on a store, picture folder and content folder of its own and checks
 * what is played, shown, cleaned up and stored before the menu arrives. The fixture fills and
 * saves the store first and remembers its text; Start then registers the scenes for a launch mode
 * and loads the first one. Tests that need files left over from an earlier run must write them
 * before Start, because the clean-up happens as the scene starts. ExpectLogoThenMenu follows the
 * timing frame by frame from the first step.
 */
#include "scenes/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/device/photo_album.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/store/preferences.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/finishing/piece_commit.h"
#include "game/frame/public_static_vars.h"
#include "game/progress/game_state_manager.h"
#include "game/scene_flow/scene_loader.h"
#include "scenes/kept_objects.h"
#include "scenes/scene_registry.h"
#include "tests/engine/audio/sound_file.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// The length of one world step, used to stop just short of a moment that is due.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kProgress = "{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{}}}}";

// The game's start-up scene with its logo sound, a store that already holds progress and
// settings, and in place of the menu a stand-in that asks for the kept objects (the menu's own
// behaviour, its mute button among it, has its own tests).
class StartupTest : public ::testing::Test {
protected:
    // The store is filled and saved before the snapshot is taken, so a later difference from
    // storedBefore comes from the start-up and not from the fixture.
    StartupTest() : store(Preferences::OpenInstance(data.path())) {
        SetPersistentDataPath(data.path());
        PhotoAlbum::SetPicturesFolder(pictures.path());
        GameState::ResetInstanceForTesting();
        PublicStaticVars::Reset();
        test::WriteSound(content / "kivoLogoSound.wav", {"kivoLogoSound.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000});
        AssetCatalog& catalog = world.Service<AssetLoader>().catalog();
        catalog.SetContentRoot(content.path());
        catalog.Register({kLogoSoundAddress, "kivoLogoSound.wav", "clip"});
        store.SetString("game_state_V_1.1", kProgress);
        store.SetInt("Mute", 1);
        store.SetFloat("Pirate_scroll", 0.5f);
        EXPECT_TRUE(store.Save().Ok());
        storedBefore = store.ToJson();
    }
    ~StartupTest() override {
        GameState::ResetInstanceForTesting();
        PhotoAlbum::SetPicturesFolder({});
        SetPersistentDataPath({});
    }

    void Start(KivoZazivuzeLaunchMode mode) {
        RegisterGameScenes(world.scenes(), GameSceneSettings{mode});
        world.scenes().Register("MainMenu", [](Scene& scene) {
            EnsureKeptObjects(scene);
            scene.CreateGameObject("MainMenu");
        });
        world.scenes().LoadScene(kStartupScene);
    }
    int LogoStarts() {
        // The cast holds only while the world runs on the null audio backend, which notes each
        // start under the clip's name, without the file ending.
        auto& backend = static_cast<NullAudioBackend&>(world.Service<AudioSystem>().backend());
        return backend.Count(NullAudioBackend::EventKind::Start, "kivoLogoSound");
    }
    // The logo at once, the menu asked for 3.75 s later, and the menu loaded behind the overlay.
    void ExpectLogoThenMenu() {
        // The first step starts the logo. With 3.75 s at 60 frames a second the change is due
        // after 225 frames: 1 + 223 leave it one frame short, so the log line must still be
        // absent, and two more frames cross it.
        world.Step();
        EXPECT_EQ(LogoStarts(), 1);
        world.StepSeconds(InitDevice::kLogoSeconds - 2 * kFrame);
        EXPECT_EQ(log.Count("disabling multitouch"), 0);
        world.StepFrames(2);
        EXPECT_EQ(log.Count("disabling multitouch"), 1);
        world.StepSeconds(3.0);
        EXPECT_TRUE(world.scenes().IsLoaded("MainMenu"));
        EXPECT_FALSE(world.scenes().IsLoaded(kStartupScene));
        EXPECT_TRUE(log.ContainsText("\"Music/BGM_menu_intro\"")) << "the menu music was asked for";
        // Still one start, so the loading of the menu did not play the logo again.
        EXPECT_EQ(LogoStarts(), 1);
    }

    // Members are made in this order and destroyed in reverse. The data folder has to come before
    // store, which opens in it, and the world goes before the folders it uses.
    TemporaryFolder content;
    TemporaryFolder data;
    TemporaryFolder pictures;
    Preferences& store;
    std::string storedBefore;
    World world;
    LogCapture log;
};

TEST_F(StartupTest, NormalPlaysTheLogoAsksForTheMenuAndWritesNothing) {
    // The file is compared as well as the store in memory, since a change saved to disk and one
    // never saved would each escape the other check.
    const std::string fileBefore = ReadAllText(store.filePath()).value;
    Start(KivoZazivuzeLaunchMode::Normal);
    ExpectLogoThenMenu();
    EXPECT_EQ(store.ToJson(), storedBefore);
    EXPECT_EQ(ReadAllText(store.filePath()).value, fileBefore);
}

// A game killed while it wrote leaves temporary files and, right after an ironing, the note of
// the piece under way; the start removes the first and settles the second before the menu.
TEST_F(StartupTest, TheStartClearsWhatKilledWritesLeft) {
    const std::string stale = ".kivo-2147483646-0.tmp";
    for (const std::string folder : {"", "/Pearls", "/Photo", "/Patterns"}) {
        ASSERT_TRUE(CreateDirectory(data.path() + folder).Ok());
        ASSERT_TRUE(WriteAllText(data.path() + folder + "/" + stale, "half").Ok());
    }
    // The photo folder holds one half-written file and one finished picture, to show that the
    // clearing tells them apart.
    ASSERT_TRUE(CreateDirectory(pictures / "KIVO").Ok());
    ASSERT_TRUE(WriteAllText(pictures / "KIVO/.photo-Ab12Cd", "half").Ok());
    ASSERT_TRUE(WriteAllText(pictures / "KIVO/photo.png", "kept").Ok());
    ASSERT_TRUE(WriteAllText(data / "Pearls/20260307_090503.bytes", "the piece").Ok());
    store.SetString("Pegboard_stjerne.svg", "the ironed board");
    // The note ties a piece's file to the key of the board it was ironed from. The piece is on
    // disk here, so settling means keeping it and dropping both the board's snapshot and the note.
    store.SetString(kUnfinishedPieceKey, R"({"piece":"20260307_090503.bytes","snapshot":"Pegboard_stjerne.svg"})");
    ASSERT_TRUE(store.Save().Ok());

    Start(KivoZazivuzeLaunchMode::Normal);
    world.Step();

    // Opened afresh from the file, so the checks show what was really saved and not just what the
    // running store holds.
    const Preferences stored(store.filePath());
    EXPECT_FALSE(stored.HasKey("Pegboard_stjerne.svg"));
    EXPECT_FALSE(stored.HasKey(kUnfinishedPieceKey));
    EXPECT_EQ(stored.GetString("game_state_V_1.1"), kProgress);
    for (const std::string folder : {"", "/Pearls", "/Photo", "/Patterns"}) {
        EXPECT_FALSE(FileExists(data.path() + folder + "/" + stale)) << folder;
    }
    // Comparing the whole listing proves both halves at once: the temporary file is gone and the
    // picture is kept.
    EXPECT_EQ(ListFiles(pictures / "KIVO", "*").value, std::vector<std::string>{pictures / "KIVO/photo.png"});
    EXPECT_TRUE(FileExists(data / "Pearls/20260307_090503.bytes"));
}

TEST_F(StartupTest, ClearAllProgressEmptiesTheStoreBeforeAnythingReadsItThenStartsAsNormal) {
    Start(KivoZazivuzeLaunchMode::ClearAllProgress);
    // No step has run yet, so the store was emptied during the load itself.
    EXPECT_EQ(store.ToJson(), "{}") << "cleared while the scene was made";
    EXPECT_TRUE(GameState::Instance().islandStates.Empty());
    ExpectLogoThenMenu();
    // Asked again after the menu has come, to catch default values being written back into the
    // emptied store.
    EXPECT_EQ(store.ToJson(), "{}");
}

// No black window while the logo sounds: the logo shows from the first frame and swells and
// settles slowly until the loading screen takes over.
TEST_F(StartupTest, TheLogoShowsFromTheFirstFrameAndBreathesWhileTheStartUpWaits) {
    Start(KivoZazivuzeLaunchMode::Normal);
    world.Step();
    GameObject* logo = world.Find("StartupLogo/kivoLogo");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(world.Find("StartupLogo/bgImage"), nullptr);
    const Image* image = logo->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite()->name(), "logo_kivo");
    // Both start outside the expected range, so the first sample replaces them.
    float smallest = 2.0f;
    float largest = 0.0f;
    // Each scale is read before the step, which includes the first frame's, and the loop ends 0.1
    // s early so the logo is still there to read.
    for (double waited = 0.0; waited < InitDevice::kLogoSeconds - 0.1; waited += kFrame) {
        const float scale = logo->transform().localScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        world.Step();
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_GT(largest, 1.03f) << "it breathes";
    EXPECT_LT(largest, 1.1f) << "gently";
}

TEST_F(StartupTest, TheKeptObjectsAreMadeOnceAndOutliveTheStartUpScene) {
    Start(KivoZazivuzeLaunchMode::Normal);
    world.StepSeconds(8.0);
    ASSERT_TRUE(world.scenes().IsLoaded("MainMenu"));
    ASSERT_EQ(world.FindObjectsOfType<SceneLoader>(true).size(), 1u);
    ASSERT_EQ(world.FindObjectsOfType<AudioManager>(true).size(), 1u);
    EXPECT_EQ(SceneLoader::Instance()->gameObject().scene(), &world.scenes().keptScene());
    EXPECT_EQ(AudioManager::Instance()->gameObject().scene(), &world.scenes().keptScene());
}

TEST_F(StartupTest, WithoutItsContentTheStartUpGoesOnSilently) {
    // An empty catalog takes away the logo sound's address along with everything else; the
    // start-up must still reach the menu within the 8 s.
    world.Service<AssetLoader>().catalog() = AssetCatalog();
    Start(KivoZazivuzeLaunchMode::Normal);
    world.StepSeconds(8.0);
    EXPECT_EQ(LogoStarts(), 0);
    EXPECT_TRUE(world.scenes().IsLoaded("MainMenu"));
}

}  // namespace
}  // namespace kivo
