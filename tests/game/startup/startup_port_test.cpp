// The start-up's launch modes that go through the islands' packs: the port of first-version
// saves, its test strings and the demo progress, with a stand-in island controller in the scene
// "PortVersion1SavesAdditive".
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "game/islands/version1_port.h"
#include "game/startup/init_device.h"
#include "tests/game/frame/frame_fixture.h"

namespace kivo {
namespace {

// The island controller as the port scene holds it: the island asset arrives a few frames after
// the scene, its packs register their states in the island's order, and the island port runs on
// them, all before the controller lets go of isWaitingForIsland.
class IslandArrivalStandIn : public Behaviour {
public:
    std::vector<std::string> firstPatterns;
    // Without it the load fails: the controller lets the flag go with no packs, as on a load error.
    bool assetArrives = true;
    int framesToArrive = 3;

protected:
    void Awake() override { PublicStaticVars::isWaitingForIsland = true; }
    void Update() override {
        if (--framesToArrive != 0) return;
        PublicStaticVars::isWaitingForIsland = false;
        if (!assetArrives) return;
        std::vector<std::shared_ptr<ContentContainerState>> packs;
        for (std::size_t i = 0; i < firstPatterns.size(); ++i) {
            packs.push_back(GameStateManager::GetContentContainerStateForCurrentIsland(
                "Pack" + std::to_string(i + 1), InitialState(firstPatterns[i])));
        }
        PortIslandVersion1Saves(PublicStaticVars::island, packs);
    }
    void OnDestroy() override { PublicStaticVars::isWaitingForIsland = false; }

private:
    static std::shared_ptr<ContentContainerState> InitialState(const std::string& firstPattern) {
        auto state = std::make_shared<ContentContainerState>();
        auto& patterns = state->selectablePatternStates.emplace();
        for (int i = 0; i < 3; ++i) {
            auto pattern = std::make_shared<SelectablePatternState>();
            pattern->unlocked = i == 0;
            pattern->spritePath = firstPattern + (i == 0 ? "" : "_" + std::to_string(i));
            patterns.push_back(pattern);
        }
        return state;
    }
};

// The packs' first patterns: the three first-version islands carry their test strings' names.
std::vector<std::string> FirstPatterns(const std::string& island) {
    std::vector<std::string> names;
    const std::string save = Version1TestSave(island);
    for (std::size_t start = 0; !save.empty() && start <= save.size();) {
        const std::size_t end = std::min(save.find('*', start), save.size());
        const std::string entry = save.substr(start, end - start);
        names.push_back(entry.substr(0, entry.find('@')));
        start = end + 1;
    }
    for (int i = 0; names.empty() && i < 8; ++i) names.push_back(island + "_" + std::to_string(i));
    return names;
}

class StartupPortTest : public test::FrameFixture {
protected:
    StartupPortTest() {
        ForgetPortedVersion1SavesForTesting();
        world_.scenes().Register(InitDevice::kPortScene, [this](Scene& scene) {
            ++portSceneLoads_;
            auto* island = scene.CreateGameObject("IslandSetup")->AddComponent<IslandArrivalStandIn>();
            island->firstPatterns = FirstPatterns(PublicStaticVars::island);
        });
    }
    ~StartupPortTest() override { ForgetPortedVersion1SavesForTesting(); }

    // As the start-up scene makes it: the mode is set before its Awake starts the launch.
    static void Launch(World& world, KivoZazivuzeLaunchMode mode) {
        world.BeginConstruction();
        world.CreateGameObject("InitDevice")->AddComponent<InitDevice>()->launchMode = mode;
        world.EndConstruction();
    }
    void Launch(KivoZazivuzeLaunchMode mode) { Launch(world_, mode); }
    // The launch has run to its logo: the menu is asked for 3.75 s after the port.
    void StepUntilMenu() { StepUntil([this] { return IsLoaded("MainMenu"); }, 30.0); }
    // As the next process finds it.
    static GameState Stored() { return GameStateManager::Load(); }
    static std::shared_ptr<ContentContainerState> StoredPack(const GameState& state, const std::string& island,
                                                             int pack) {
        const auto* found = state.islandStates.Find(island);
        if (found == nullptr) return nullptr;
        const auto* packState = (*found)->contentContainerStates.Find("Pack" + std::to_string(pack));
        return packState == nullptr ? nullptr : *packState;
    }

    int portSceneLoads_ = 0;
    LogCapture log_;
};

TEST_F(StartupPortTest, TheTestSavesPortOntoPiratesPacksTwoFiveAndTwelveAndAreGoneAfterwards) {
    store_.SetString("Cloud_scroll", "0.5");
    Launch(KivoZazivuzeLaunchMode::TestPortOfVersion1Saves);
    StepUntilMenu();
    EXPECT_EQ(portSceneLoads_, 3);
    for (const char* island : {"Princess", "Circus", "Pirate"}) {
        EXPECT_FALSE(store_.HasKey(island)) << island;
        EXPECT_TRUE(log_.Contains(std::string("ported saves for ") + island));
    }
    EXPECT_FALSE(store_.HasKey("Cloud_scroll")) << "the test mode starts from an empty store";
    EXPECT_FALSE(world_.scenes().IsLoaded(InitDevice::kPortScene));

    const GameState stored = Stored();
    for (int pack = 1; pack <= 21; ++pack) {
        const auto state = StoredPack(stored, "Pirate", pack);
        ASSERT_NE(state, nullptr) << pack;
        const bool ported = pack == 2 || pack == 5 || pack == 12;
        EXPECT_EQ(state->lastCompletedIndex, ported ? 0 : -1) << pack;
        EXPECT_EQ((*state->selectablePatternStates)[0]->completed, ported) << pack;
        EXPECT_EQ((*state->selectablePatternStates)[1]->unlocked, ported) << pack;
    }
    for (int pack = 1; pack <= 20; ++pack) EXPECT_EQ(StoredPack(stored, "Princess", pack)->lastCompletedIndex, -1);
    EXPECT_EQ(stored.islandStates.Count(), 3u);
}

TEST_F(StartupPortTest, ASecondStartFindsNothingToPortAndWritesNothing) {
    Launch(KivoZazivuzeLaunchMode::TestPortOfVersion1Saves);
    StepUntilMenu();
    const std::string fileBefore = ReadAllText(store_.filePath()).value;

    World next;
    GameState::ResetInstanceForTesting();
    ForgetPortedVersion1SavesForTesting();
    next.scenes().Register(InitDevice::kPortScene, [this](Scene&) { ++portSceneLoads_; });
    Launch(next, KivoZazivuzeLaunchMode::Normal);
    next.StepSeconds(5.0);
    EXPECT_EQ(portSceneLoads_, 3) << "no island scene for islands without a first-version string";
    EXPECT_EQ(ReadAllText(store_.filePath()).value, fileBefore);
}

TEST_F(StartupPortTest, AnIslandWhosePacksNeverCameKeepsItsStringForALaterStart) {
    world_.scenes().Register(InitDevice::kPortScene, [](Scene& scene) {
        scene.CreateGameObject("IslandSetup")->AddComponent<IslandArrivalStandIn>()->assetArrives = false;
    });
    store_.SetString("Circus", "sekskant_09_16_2015_13_13_50@True");
    Launch(KivoZazivuzeLaunchMode::Normal);
    StepUntilMenu();
    EXPECT_TRUE(store_.HasKey("Circus"));
    EXPECT_TRUE(log_.Contains("The first-version saves of Circus were not ported: its packs did not load"));
    EXPECT_FALSE(GameStateManager::HasGameState()) << "nothing ported, nothing saved";
}

TEST_F(StartupPortTest, TheDemoProgressCompletesSevenIslandsAndStillPortsFirstVersionSaves) {
    store_.SetString("Pirate", "drage_09_16_2015_15_07_57@True");
    Launch(KivoZazivuzeLaunchMode::CheatProgessWithMostStuffUnlocked);
    StepUntilMenu();
    EXPECT_FALSE(store_.HasKey("Pirate")) << "the demo mode deletes nothing, so the string is ported";

    const GameState stored = Stored();
    std::vector<std::string> islands;
    for (const auto& [island, state] : stored.islandStates) {
        islands.push_back(island);
        for (const auto& [name, pack] : state->contentContainerStates) {
            bool all = true;
            for (const auto& pattern : *pack->selectablePatternStates) all = all && pattern->unlocked && pattern->completed;
            EXPECT_TRUE(all) << island << " " << name;
            // The port came after the demo: its "True" takes the first pattern as the last completed.
            EXPECT_EQ(pack->lastCompletedIndex, island == "Pirate" && name == "Pack1" ? 0 : 2) << island << " " << name;
        }
    }
    EXPECT_EQ(islands, (std::vector<std::string>{"Princess", "Circus", "Pirate", "Christmas", "Fluorescent", "Traffic",
                                                 "Underwater"}));
}

}  // namespace
}  // namespace kivo
