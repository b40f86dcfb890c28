#include "scenes/island.h"

#include <gtest/gtest.h>

#include "engine/assets/load_queue.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "game/islands/atlas_manager.h"
#include "game/islands/select_pattern_ui_controller.h"
#include "game/islands/version1_port.h"
#include "game/startup/init_device.h"
#include "tests/scenes/island_fixture.h"

namespace kivo {
namespace {

const std::vector<test::TestPack> kSharingPacks{
    {"Pack01", {"firkant_01_01_2020_10_00_00", "rund_01_01_2020_10_00_00", "hjerte_01_01_2020_10_00_00"}},
    {"Pack02", {"rund_01_01_2020_10_00_00", "sekskant_01_01_2020_10_00_00", "stjerne_01_01_2020_10_00_00"}},
};

class IslandSceneTest : public test::IslandFixture {};

TEST_F(IslandSceneTest, TheIslandArrivesInTheScrollViewWithItsPacksInOrder) {
    WriteIsland(kSharingPacks);
    OpenIsland();
    ASSERT_EQ(TheIslandSetup().islandContents.size(), 2u);
    EXPECT_EQ(TheIslandSetup().islandContents[0]->gameObject().name(), "Pack01");
    EXPECT_EQ(TheIslandSetup().islandContents[1]->gameObject().name(), "Pack02");
    EXPECT_EQ(TheIslandSetup().scrollRect->content->gameObject().name(), "Traffic");
    EXPECT_EQ(TheIslandSetup().scrollRect->content->transform().parent(), &TheIslandSetup().scrollRect->transform());
}

struct ReturnCase {
    std::string patternFile;
    std::int32_t firstPackCompleted;  // lastCompletedIndex of Pack01 afterwards
};

class IslandReturnTest : public test::IslandFixture, public ::testing::WithParamInterface<ReturnCase> {};

// The first pack in hierarchy order that holds the pattern takes the completion; a pattern no
// pack holds completes nothing; either way the return is consumed.
TEST_P(IslandReturnTest, ReturningFromTheBuilderCompletesThePatternInTheFirstPackThatHoldsIt) {
    WriteIsland(kSharingPacks);
    LogCapture log;
    ReturnFromBuilderWith(GetParam().patternFile);
    StepUntilOverlayGone();
    EXPECT_EQ(log.Count("searching for finished content container: " + GetParam().patternFile), 1);
    EXPECT_EQ(Pack("Pack01").state->lastCompletedIndex, GetParam().firstPackCompleted);
    EXPECT_EQ(Pack("Pack02").state->lastCompletedIndex, -1);
    EXPECT_FALSE((*Pack("Pack02").state->selectablePatternStates)[0]->completed);
    EXPECT_FALSE(PublicStaticVars::returningFromBuilder);
}

INSTANTIATE_TEST_SUITE_P(SharedAndUnknownPatterns, IslandReturnTest,
                         ::testing::Values(ReturnCase{"rund_01_01_2020_10_00_00", 1},
                                           ReturnCase{"drage_01_01_2020_10_00_00", -1}));

TEST_F(IslandSceneTest, TheMenuStripHidesTheCurrentIslandAndTakesTheChildToAnother) {
    WriteIsland(kSharingPacks);
    OpenIsland();
    for (Transform* button : TheIslandSetup().menuContainer->children()) {
        EXPECT_EQ(button->gameObject().activeSelf(), button->gameObject().name() != "Traffic")
            << button->gameObject().name();
    }
    EXPECT_FLOAT_EQ(TheIslandSetup().menuScrollRect->horizontalNormalizedPosition(), 0.0f);

    TheIslandSetup().scrollRect->SetHorizontalNormalizedPosition(0.5f);
    TheIslandSetup().UpdateScrollAmount();
    Tap("Circus");
    EXPECT_EQ(PublicStaticVars::island, "Circus");
    EXPECT_FLOAT_EQ(store_.GetFloat("Traffic_scroll", -1.0f), 0.5f);
}

// Each island of the strip shows its own badge, from the atlas the content build paints of every
// island's look, asked for through the atlas manager the start-up scene keeps.
TEST_F(IslandSceneTest, EachIslandOfTheStripShowsItsOwnBadge) {
    world_.scenes().keptScene().CreateGameObject("AtlasManager")->AddComponent<AtlasManager>();
    UseBuiltIsland("Traffic");
    loader_.catalog().Register({"Atlasses/IslandBadges", "atlases/IslandBadges.json", "atlas"});
    OpenIsland();
    world_.StepFrames(3);
    int badges = 0;
    for (Transform* button : TheIslandSetup().menuContainer->children()) {
        const std::string& island = button->gameObject().name();
        if (island == "MenuKivo") continue;
        const std::shared_ptr<Sprite>& badge = button->gameObject().GetComponent<Image>()->sprite();
        ASSERT_TRUE(badge->isBound()) << island;
        EXPECT_EQ(badge->name(), island);
        const SpriteRect& rect = badge->rect();
        const Color32 middle = badge->texture()->texture()->GetPixel(static_cast<int>(rect.x + rect.width / 2),
                                                                     static_cast<int>(rect.y + rect.height / 2));
        EXPECT_EQ(middle.a, 255) << island;
        ++badges;
    }
    EXPECT_EQ(badges, 9);
}

TEST_F(IslandSceneTest, MenuKivoKeepsItsOwnActionAndGoesToTheMenu) {
    WriteIsland(kSharingPacks);
    OpenIsland();
    Tap("MenuKivo");
    StepUntil([&] { return IsLoaded("MainMenu"); }, 5.0);
    EXPECT_EQ(PublicStaticVars::island, "Traffic");
}

// Wherever the child has scrolled to, opening a pack remembers it for the next visit.
TEST_F(IslandSceneTest, OpeningAPackStoresWhereTheIslandWasScrolledTo) {
    WriteIsland(kSharingPacks);
    OpenIsland();
    TheIslandSetup().scrollRect->SetHorizontalNormalizedPosition(0.1f);
    world_.StepFrames(2);
    Tap("Pack01");
    EXPECT_NEAR(store_.GetFloat("Traffic_scroll", -1.0f), 0.1f, 1e-4f);
    EXPECT_TRUE(TheIslandSetup().selectPatternUIController->container->activeSelf());
}

TEST_F(IslandSceneTest, AStoredScrollPositionOfOneShowsTheIslandScrolledToItsEnd) {
    WriteIsland(kSharingPacks);
    store_.SetFloat("Traffic_scroll", 1.0f);
    OpenIsland();
    EXPECT_FLOAT_EQ(TheIslandSetup().scrollRect->horizontalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(TheIslandSetup().scrollAmount, 1.0f);
}

// However slowly the island arrives, the loading screen leaves only after it: the unlock
// animation then runs, input comes back on, and the unlock is saved.
TEST_F(IslandSceneTest, TheLoadingScreenWaitsForASlowIslandSoTheUnlockAnimationRuns) {
    WriteIsland(kSharingPacks);
    world_.Service<LoadQueue>().SetLatencyFrames(240);
    const double asked = world_.time();
    ReturnFromBuilderWith("firkant_01_01_2020_10_00_00");
    const double gone = StepUntilOverlayGone(10.0);
    ASSERT_NE(Named("Pack01"), nullptr) << "the loading screen left before the island arrived";
    EXPECT_EQ(Pack("Pack01").state->lastCompletedIndex, 0);
    EXPECT_GT(gone - asked, 4.0);

    SelectPatternUIController& screen = *TheIslandSetup().selectPatternUIController;
    EXPECT_FALSE(screen.backButton->interactable);
    PressBack();
    EXPECT_TRUE(screen.container->activeSelf()) << "the animation holds the screen";
    StepUntil([&] { return screen.backButton->interactable; }, 10.0);
    EXPECT_FALSE(IsLoaded("MainMenu"));
    const auto& patterns = *Pack("Pack01").state->selectablePatternStates;
    EXPECT_TRUE(patterns[0]->completed);
    EXPECT_TRUE(patterns[1]->unlocked);
    EXPECT_NE(store_.GetString("game_state_V_1.1", "").find("firkant_01_01_2020_10_00_00"), std::string::npos);
}

// The last pattern of a pack unlocks nothing: the unlock effect plays on the pack once the
// loading screen has gone, and the invitation pops in after it.
TEST_F(IslandSceneTest, CompletingTheLastPatternPlaysTheUnlockEffectOnThePack) {
    WriteIsland(kSharingPacks);
    ReturnFromBuilderWith("hjerte_01_01_2020_10_00_00");
    StepUntilOverlayGone(10.0);
    EXPECT_TRUE(TheIslandSetup().readyToUnlock);
    EXPECT_EQ(TheIslandSetup().unlockFX->transform().parent(), &Pack("Pack01").transform());
    EXPECT_TRUE(TheIslandSetup().unlockFX->isPlaying());
    world_.StepSeconds(3.5);
    EXPECT_NEAR(TheIslandSetup().invitationBtn->transform().localScale().x, 1.0f, 1e-3f);
}

// The first version's test save of Pirate, ported through the scene the start-up loads beside
// itself: the built island's packs 2, 5 and 12 show their first pattern completed and the second
// unlocked, and no other pack changes.
TEST_F(IslandSceneTest, ThePortSceneCarriesTheFirstVersionsTestSaveOverToTheBuiltPirateIsland) {
    UseBuiltIsland("Pirate");
    world_.scenes().Register(InitDevice::kPortScene, BuildPortVersion1SavesScene);
    PublicStaticVars::island = "Pirate";
    store_.SetString("Pirate", Version1TestSave("Pirate"));
    LogCapture log;
    Open(InitDevice::kPortScene);
    StepUntil([] { return !PublicStaticVars::isWaitingForIsland; }, 2.0);
    EXPECT_EQ(log.Count("ported saves for Pirate"), 1);
    ASSERT_EQ(TheIslandSetup().islandContents.size(), 21u);
    for (std::size_t i = 0; i < TheIslandSetup().islandContents.size(); ++i) {
        const ContentContainer& pack = *TheIslandSetup().islandContents[i];
        const bool ported = i == 1 || i == 4 || i == 11;
        const auto& patterns = *pack.state->selectablePatternStates;
        EXPECT_EQ(pack.state->lastCompletedIndex, ported ? 0 : -1) << pack.gameObject().name();
        EXPECT_EQ(patterns[0]->completed, ported) << pack.gameObject().name();
        EXPECT_EQ(patterns[1]->unlocked, ported || patterns[0]->useGreyScaleBuilder) << pack.gameObject().name();
    }
}

}  // namespace
}  // namespace kivo
