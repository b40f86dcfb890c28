/*
 * Takes a pack of an island through registration, display, taps and completed patterns. The
 * outcome is checked where it shows: in the pack's picture, glow and beads, in the stored game
 * state, and on the screen that a tap opens. A test builds a state, adds a pack with it and steps
 * the world before it reads the picture. The unlocking rule runs from a table, one completion a
 * row.
 */
#include "game/islands/content_container.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/progress/game_state_manager.h"
#include "tests/game/islands/packs_fixture.h"

namespace kivo {
namespace {

using test::kPatternNames;
using test::PatternSpec;

// Tints over the pattern's sprite: black leaves a silhouette while nothing is completed, white
// shows the sprite in its own colours.
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class ContentContainerTest : public test::PacksFixture {
protected:
    // The island is a parameter so that a derived fixture can use the same helpers on another one,
    // as FluorescentPackTest does.
    explicit ContentContainerTest(const char* island = "Traffic") : PacksFixture(island) {}

    // A missing image and an image without a sprite both give "", so a test can compare names
    // before anything is shown.
    static std::string SpriteName(const Ref<Image>& image) {
        return image && image->sprite() ? image->sprite()->name() : "";
    }
    int LitBeads(const ContentContainer& pack) const {
        int lit = 0;
        for (const auto& bead : pack.gameObject().GetComponentInChildren<ContentContainerUIProgress>()->beadProgressIndicators) {
            lit += Shown(bead);
        }
        return lit;
    }
    // Dereferences the list and the entry unchecked: use it only for a pack whose state has a list
    // reaching i.
    const SelectablePatternState& Pattern(const ContentContainer& pack, int i) const {
        return *(*pack.state->selectablePatternStates)[static_cast<std::size_t>(i)];
    }
};

TEST_F(ContentContainerTest, FirstRegistrationTakesTheAssetsStateAndLaterVisitsTheStoredOne) {
    auto authored = PackState({{.unlocked = true}, {}, {}});
    ContentContainer* first = AddPack("Pack01", authored);
    // This and the next check compare pointers, not contents: the pack and the store hold one
    // shared object, so what changes in the pack's state changes in the store too.
    EXPECT_EQ(first->state, authored);
    EXPECT_EQ(*GameState::Instance().islandStates.Find("Traffic")->get()->contentContainerStates.Find("Pack01"),
              authored);

    // The asset changed since: every pattern unlocked now. The stored state still wins.
    ContentContainer* again = AddPack("Pack01", PackState({{.unlocked = true}, {.unlocked = true}, {.unlocked = true}}));
    EXPECT_EQ(again->state, authored);
    // Pattern 1 is locked in the first state and unlocked in the second, so it tells which of them
    // the pack uses.
    EXPECT_FALSE(Pattern(*again, 1).unlocked);
}

TEST_F(ContentContainerTest, NothingCompletedShowsTheFirstPatternAsASilhouetteWithoutGlowOrBeads) {
    ContentContainer* pack = AddPack("Pack01", PackState({{.unlocked = true}, {}, {}}));
    world_.Step();
    EXPECT_EQ(SpriteName(pack->img), kPatternNames[0]);
    EXPECT_EQ(pack->img->color, kBlack);
    EXPECT_FALSE(Shown(pack->optionalGlowImage));
    EXPECT_EQ(LitBeads(*pack), 0);
}

TEST_F(ContentContainerTest, TappingThePackSavesTheScrollAndOpensTheScreenOnTheLastCompletedPattern) {
    ContentContainer* pack = AddPack("Pack01", PackState({{true, true}, {true, true}, {true}}, 1));
    world_.Step();
    pack->btn->onClick.Invoke();
    world_.Step();
    EXPECT_EQ(island_->scrollSaves, 1);
    EXPECT_EQ(screen_->GetCurrentSelectedContentContainer(), pack);
    EXPECT_TRUE(Shown(*screen_->container));
    EXPECT_EQ(Starts("selectPegboard"), 1);
    // Of three patterns the middle one sits at 0.5, so opening on the first or the last would give
    // another value.
    EXPECT_FLOAT_EQ(ScrollPosition(), 0.5f);  // pattern 1, not the focus pattern 2
}

// One completion through the unlocking rule.
struct CompletionCase {
    const char* name;
    std::vector<PatternSpec> patterns;
    // -1 stands for no pattern completed yet; otherwise an index into patterns.
    std::int32_t lastCompletedBefore;
    int completing;
    std::vector<bool> completedAfter;
    std::vector<bool> unlockedAfter;
    bool opensScreen;  // for the unlock animation; otherwise the effect plays on the pack
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CompletionCase. Failures then print the row's name instead of its bytes.
void PrintTo(const CompletionCase& row, std::ostream* out) { *out << row.name; }

// Only the first row has a locked pattern right after the completed one, so only there is
// something unlocked (pattern 1) and the screen opened. The second row has no next pattern. In the
// third the last completed index falls from 2 to 0 while the flags stay as they were. In the
// fourth the next pattern is open already.
const CompletionCase kCompletions[] = {
    {"CompletingTheFirstWithTheSecondLockedUnlocksIt",
     {{.unlocked = true}, {}, {}}, -1, 0, {true, false, false}, {true, true, false}, true},
    {"CompletingTheLastUnlocksNothing",
     {{true, true}, {true, true}, {.unlocked = true}}, 1, 2, {true, true, true}, {true, true, true}, false},
    {"CompletingTheFirstAgainMovesBackToIt",
     {{true, true}, {true, true}, {true, true}}, 2, 0, {true, true, true}, {true, true, true}, false},
    {"CompletingOneWhoseNextIsUnlockedAlreadyUnlocksNothing",
     {{.unlocked = true}, {.unlocked = true}, {}}, -1, 0, {true, false, false}, {true, true, false}, false},
};

class UnlockingRuleTest : public ContentContainerTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(UnlockingRuleTest, UpdatesAndSavesTheRecordAndThePicture) {
    const CompletionCase& row = GetParam();
    ContentContainer* pack = AddPack("Pack01", PackState(row.patterns, row.lastCompletedBefore));
    world_.Step();
    // The pack is told the pattern's name, not its index, and has to find the index itself.
    pack->OnPatternCompleted(kPatternNames[static_cast<std::size_t>(row.completing)]);
    world_.Step();

    EXPECT_EQ(pack->state->lastCompletedIndex, row.completing);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pattern(*pack, i).completed, row.completedAfter[static_cast<std::size_t>(i)]) << "pattern " << i;
        EXPECT_EQ(Pattern(*pack, i).unlocked, row.unlockedAfter[static_cast<std::size_t>(i)]) << "pattern " << i;
    }
    // Goes through Load instead of the live instance that the pack changed, so the index is
    // checked in what was saved.
    GameState stored = GameStateManager::Load();
    const auto* storedPack = stored.islandStates.Find("Traffic")->get()->contentContainerStates.Find("Pack01");
    ASSERT_NE(storedPack, nullptr);
    EXPECT_EQ((*storedPack)->lastCompletedIndex, row.completing);

    EXPECT_EQ(Shown(*screen_->container), row.opensScreen);
    // The size comes first so that entry 0 is not read from an empty list; it also demands exactly
    // one effect.
    const bool effectOnPack = island_->particleTargets.size() == 1 && island_->particleTargets[0] == &pack->transform();
    EXPECT_EQ(effectOnPack, !row.opensScreen);
    EXPECT_EQ(SpriteName(pack->img), kPatternNames[static_cast<std::size_t>(row.completing)]);
    EXPECT_EQ(pack->img->color, kWhite);
    int completed = 0;
    for (bool c : row.completedAfter) completed += c;
    // Beads count completed patterns and do not follow the last index: the third row ends at index
    // 0 with three beads lit.
    EXPECT_EQ(LitBeads(*pack), completed);
}

INSTANTIATE_TEST_SUITE_P(Packs, UnlockingRuleTest, ::testing::ValuesIn(kCompletions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentContainerTest, GlowOpacityIsZeroOutsideItsEntries) {
    ContentContainer* pack = AddPack("Pack01", PackState({{.unlocked = true}, {}, {}}));
    // -1 is the index while nothing is completed and 3 is one past the last of three patterns;
    // both must give 0 instead of reading outside the entries.
    EXPECT_FLOAT_EQ(pack->GetGlowOpacity(-1), 0.0f);
    EXPECT_FLOAT_EQ(pack->GetGlowOpacity(1), 0.5f);
    EXPECT_FLOAT_EQ(pack->GetGlowOpacity(3), 0.0f);
}

TEST_F(ContentContainerTest, WithoutAGlowSpriteThePackShowsNoGlow) {
    // These are the states of the Fluorescent test below, where the glow does show, so the island
    // makes the difference.
    ContentContainer* pack = AddPack("Pack01", PackState({{true, true}, {true, true}, {}}, 1));
    world_.Step();
    EXPECT_FALSE(Shown(pack->optionalGlowImage));
}

class FluorescentPackTest : public ContentContainerTest {
protected:
    FluorescentPackTest() : ContentContainerTest("Fluorescent") {}
};

TEST_F(FluorescentPackTest, TheGlowOfTheLastCompletedPatternShowsAtItsOpacity) {
    ContentContainer* pack = AddPack("Pack01", PackState({{true, true}, {true, true}, {}}, 1));
    world_.Step();
    ASSERT_TRUE(Shown(pack->optionalGlowImage));
    EXPECT_EQ(SpriteName(pack->optionalGlowImage), kPatternNames[1] + "_glow");
    // The opacity goes into all four channels, not just alpha: 0.5 for pattern 1 dims the colour
    // as well.
    EXPECT_EQ(pack->optionalGlowImage->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(ContentContainerTest, PatternsWaitFrameByFrameForTheAtlas) {
    // Set before the pack is added, so that the pack finds no atlas from its first frame on.
    PublicStaticVars::patternAtlasReady = false;
    ContentContainer* pack = AddPack("Pack01", PackState({{true, true}, {true, true}, {}}, 1));
    world_.StepFrames(5);
    EXPECT_EQ(SpriteName(pack->img), "");
    PublicStaticVars::patternAtlasReady = true;
    world_.Step();
    EXPECT_EQ(SpriteName(pack->img), kPatternNames[1]);
}

TEST_F(ContentContainerTest, AStateListThatCannotShowEveryButtonIsLoggedOnceAndShowsWhatItHas) {
    struct Broken {
        const char* name;
        std::function<void(ContentContainerState&)> breakIt;
        int buttonsShown;
    };
    // Each row damages a good state of three patterns. Without the last entry two buttons remain;
    // an index of 5 leaves the list whole, so all three still show.
    const Broken kBroken[] = {
        {"absent", [](ContentContainerState& s) { s.selectablePatternStates.reset(); }, 0},
        {"empty", [](ContentContainerState& s) { s.selectablePatternStates->clear(); }, 0},
        {"short", [](ContentContainerState& s) { s.selectablePatternStates->pop_back(); }, 2},
        {"index past the list", [](ContentContainerState& s) { s.lastCompletedIndex = 5; }, 3},
    };
    for (const Broken& broken : kBroken) {
        SCOPED_TRACE(broken.name);
        auto state = PackState({{.unlocked = true}, {}, {}});
        broken.breakIt(*state);
        LogCapture log;
        // A name of its own for each row makes the pack register the broken state; under a
        // repeated name it would get the state stored by an earlier row.
        ContentContainer* pack = AddPack(std::string("Pack_") + broken.name, state);
        world_.Step();
        pack->btn->onClick.Invoke();
        world_.Step();
        screen_->Hide();
        // The screen is opened a second time on the same pack, so a message written at each
        // opening would be counted twice below.
        pack->btn->onClick.Invoke();
        int shown = 0;
        for (int i = 0; i < 3; ++i) shown += Shown(Tile(i).gameObject());
        EXPECT_EQ(shown, broken.buttonsShown);
        int lines = 0;
        // The comparison adds 0 or 1. The capture is new in each round, so the count belongs to
        // this row alone.
        for (const LogEntry& entry : log.Entries()) lines += entry.message.find("The pack \"Pack_") != std::string::npos;
        EXPECT_EQ(lines, 1);
        screen_->Hide();
    }
}

}  // namespace
}  // namespace kivo
