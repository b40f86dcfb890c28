/*
 * Drives an island's pattern selection screen by taps and the back key, and checks what that
 * leaves in the static variables, the store and the loaded scenes. The tests write the island from
 * kPacks before opening it, then tap Pack01 to bring up its pattern tiles. The parameterized suite
 * also stores a damaged saved state before the island opens, so that opening has to repair it.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "game/islands/select_pattern_ui_controller.h"
#include "game/islands/selectable_pattern.h"
#include "tests/scenes/island_fixture.h"

namespace kivo {
namespace {

// Order matters: place i here is tile "Pattern" plus i, and only the first pattern starts
// unlocked. The stored lists of the Lists cases repeat these names.
const std::vector<test::TestPack> kPacks{
    {"Pack01", {"firkant_01_01_2020_10_00_00", "rund_01_01_2020_10_00_00", "hjerte_01_01_2020_10_00_00"}},
};

// The selection screen as the island scene wires it, through touches.
class IslandSelectionTest : public test::IslandFixture {
protected:
    SelectPatternUIController& Screen() const { return *TheIslandSetup().selectPatternUIController; }
    // Dereferences the lookups unchecked, so the tile must exist: tap its pack first.
    SelectablePattern& Tile(const std::string& name) const { return *Named(name)->GetComponent<SelectablePattern>(); }
};

TEST_F(IslandSelectionTest, ATappedPackOpensItsPatternsAndALockedOneShakesWithItsPitch) {
    WriteIsland(kPacks);
    OpenIsland();
    Tap("Pack01");
    EXPECT_EQ(Screen().GetCurrentSelectedContentContainer(), &Pack("Pack01"));
    EXPECT_TRUE(store_.HasKey("Traffic_scroll"));
    EXPECT_EQ(Screen().GetUncompletedUnlockedPattern(), &Tile("Pattern0"));
    world_.StepSeconds(0.5);

    // Only Pattern0 is unlocked in a fresh pack, so this tap must shake the lock and choose no
    // pattern.
    Tap("Pattern2");
    EXPECT_TRUE(Tweens().IsTweening(&Tile("Pattern2").lockImage->transform()));
    EXPECT_FLOAT_EQ(audio_->deletePearlsBtn->pitch(), 1.2f);
    EXPECT_TRUE(PublicStaticVars::patternFile.empty());
}

TEST_F(IslandSelectionTest, ATappedUnlockedPatternOpensItInTheBuilder) {
    WriteIsland(kPacks);
    OpenIsland();
    Tap("Pack01");
    world_.StepSeconds(0.5);
    Tap("Pattern0");
    EXPECT_EQ(PublicStaticVars::patternFile, "firkant_01_01_2020_10_00_00");
    EXPECT_FALSE(PublicStaticVars::doGrayScalePattern);
    // The pattern is chosen at once by the tap, but the scene takes frames to load, hence the wait
    // of up to five seconds.
    StepUntil([&] { return IsLoaded("Builder"); }, 5.0);
}

// spritePath goes in as raw JSON, so a name must bring its own quotes, while null stays bare and
// gives "spritePath":null.
std::string StoredPattern(bool unlocked, bool completed, const std::string& spritePath) {
    std::string text = R"({"unlocked":)";
    text += unlocked ? "true" : "false";
    text += R"(,"completed":)";
    text += completed ? "true" : "false";
    text += R"(,"useGreyScaleBuilder":false,"spritePath":)";
    text += spritePath + "}";
    return text;
}

// Once the list is longer than its opening bracket, a comma goes before the next entry: two "null"
// entries give [null,null], and none give [].
std::string ListOf(const std::vector<std::string>& entries) {
    std::string list = "[";
    for (const std::string& entry : entries) {
        if (list.size() > 1) list += ",";
        list += entry;
    }
    return list + "]";
}

struct Flags {
    bool unlocked;
    bool completed;
};

// storedList is raw JSON and expected needs one entry per pattern of the pack. filled counts the
// patterns whose name had to come from the island, so an entry that kept its flags but has a null
// spritePath counts too.
struct LostPatterns {
    const char* name;
    std::string storedList;
    std::vector<Flags> expected;
    int filled;
};

class IslandLostPatternsTest : public IslandSelectionTest, public ::testing::WithParamInterface<LostPatterns> {};

// A stored pack that lost patterns is filled from the island: what was lost comes back as the
// island starts it, every stored flag stays, and the first pattern opens in the builder.
TEST_P(IslandLostPatternsTest, AreFilledFromTheIslandAndThePackOpens) {
    WriteIsland(kPacks);
    std::string record = R"({"islandStates":{"Traffic":{"contentContainerStates":{"Pack01":)"
                         R"({"lastCompletedIndex":-1,"selectablePatternStates":)";
    // The five braces close the five objects opened above, from Pack01 out to the root.
    record += GetParam().storedList + "}}}}}";
    store_.SetString("game_state_V_1.1", record);
    // Capturing starts before the island opens, because the repair is logged during opening.
    LogCapture log;
    OpenIsland();
    const auto& patterns = *Pack("Pack01").state->selectablePatternStates;
    // Stops the test here on a wrong size, since the loop indexes three entries.
    ASSERT_EQ(patterns.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(patterns[i]->spritePath, kPacks[0].patterns[i]);
        EXPECT_EQ(patterns[i]->unlocked, GetParam().expected[i].unlocked) << i;
        EXPECT_EQ(patterns[i]->completed, GetParam().expected[i].completed) << i;
    }
    EXPECT_EQ(log.Count("The stored state of the pack \"Pack01\" on \"Traffic\" had lost " +
                        std::to_string(GetParam().filled) + " of its patterns; they are taken from the island, not completed."),
              1);

    Tap("Pack01");
    world_.StepSeconds(0.5);
    Tap("Pattern0");
    EXPECT_EQ(PublicStaticVars::patternFile, kPacks[0].patterns[0]);
}

// In NullEntries, places 0 and 2 are refilled, so 0 is unlocked as the island starts it and 2 is
// locked; place 1 keeps its stored unlocked flag, and filled is 2.
INSTANTIATE_TEST_SUITE_P(
    Lists, IslandLostPatternsTest,
    ::testing::Values(
        LostPatterns{"TwoOfThree", ListOf({StoredPattern(true, true, R"("firkant_01_01_2020_10_00_00")")}),
                     {{true, true}, {false, false}, {false, false}}, 2},
        LostPatterns{"Empty", "[]", {{true, false}, {false, false}, {false, false}}, 3},
        LostPatterns{"Null", "null", {{true, false}, {false, false}, {false, false}}, 3},
        LostPatterns{"NullEntries", ListOf({"null", StoredPattern(true, false, R"("rund_01_01_2020_10_00_00")"), "null"}),
                     {{true, false}, {true, false}, {false, false}}, 2},
        LostPatterns{"Nameless", ListOf({StoredPattern(true, true, "null")}),
                     {{true, true}, {false, false}, {false, false}}, 3}),
    [](const ::testing::TestParamInfo<LostPatterns>& info) { return std::string(info.param.name); });

// The back key is the screen's back control: it closes the selection screen as its back button
// does, then takes the child from the island to the menu as MenuKivo does.
TEST_F(IslandSelectionTest, TheBackKeyClosesTheSelectionScreenThenGoesToTheMenu) {
    WriteIsland(kPacks);
    OpenIsland();
    Tap("Pack01");
    world_.StepSeconds(1.5);  // the back button slides in
    PressBack();
    EXPECT_FALSE(Screen().container->activeSelf());
    EXPECT_FALSE(IsLoaded("MainMenu"));
    // With the selection screen closed, the same key now acts on the island itself and leaves for
    // the menu.
    PressBack();
    StepUntil([&] { return IsLoaded("MainMenu"); }, 5.0);
}

}  // namespace
}  // namespace kivo
