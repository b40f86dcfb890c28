/*
 * Checks that beads left on a board are stored on leaving and put back on reopening. Each test
 * drives the real scene: OpenReady loads the board and waits for the bead pool, taps place beads,
 * and Leave saves and waits for the next scene. The snapshots live in the fixture's store under a
 * key per board or pattern build, so tests can also plant or delete them between visits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/persistent_builder.h"
#include "game/builder/position_key.h"
#include "game/builder/save_data.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo {
namespace {

// Leaving and reopening a 4 × 2 board in the real builder scene.
class PersistentBuilderTest : public test::BuilderFixture {
protected:
    static constexpr int kColumns = 4;
    static inline const std::string kKey = "Pegboard_grid.svg";

    PersistentBuilderTest() {
        const std::vector<Vec2> svg = Grid(kColumns, 2);
        AddBoard("grid", test::CircleSvg(svg));
        // Same order as the SVG points, so an index into pegs_ names the same peg throughout the
        // tests.
        for (const Vec2& point : svg) pegs_.push_back(BoardPosition(point));
    }

    // A pattern needs its "Glow" text added beforehand; grayscale has no effect on a free board.
    void OpenReady(bool pattern = false, bool grayscale = false) {
        if (pattern) {
            OpenPattern("Glow", grayscale);
        } else {
            OpenBoard("grid.svg");
        }
        StepUntilReady();
        // With a snapshot the board takes input at once, a frame or two before the pool exists.
        world_.StepFrames(3);
    }
    void Leave() {
        FindObjectOfType<PersistentBuilder>()->SaveAndQuit();
        // From a pattern, leaving returns to its island.
        StepUntil([&] { return IsLoaded("MainMenu") || IsLoaded("Island"); }, 5.0);
    }

    PearlInteraction& Beads() const { return *PearlInteraction::Instance(); }
    Color32 BeadColour(int index) const {
        const GameObject& bead = *Beads().pearlPool.at(static_cast<std::size_t>(index));
        // One vertex is enough to read the colour, taken from the mesh of the bead's first child.
        return bead.transform().GetChild(0)->gameObject().GetComponent<MeshFilter>()->mesh()->colors32().at(0);
    }
    Color32 Palette(int colour) const { return Beads().pearlColors.at(static_cast<std::size_t>(colour)); }
    std::vector<Vec2> PlacedPositions() const {
        std::vector<Vec2> placed;
        for (const Ref<GameObject>& bead : Beads().GetPearlObjects()) {
            placed.emplace_back(bead->transform().localPosition());
        }
        return placed;
    }
    int BeadSounds() {
        int sounds = 0;
        for (int i = 0; i < 4; ++i) sounds += Starts("bead_" + std::to_string(i));
        return sounds;
    }

    // Counts the log lines about a snapshot, so a test can require exactly one however many faults
    // the snapshot has.
    static int SnapshotLines(const LogCapture& log) {
        int lines = 0;
        for (const LogEntry& entry : log.Entries()) {
            lines += entry.message.find("saved board") != std::string::npos ? 1 : 0;
        }
        return lines;
    }

    test::TouchDriver touch_{world_};
    std::vector<Vec2> pegs_;
};

TEST_F(PersistentBuilderTest, ThreeBeadsLeftOnTheBoardComeBackInPlaceSilently) {
    OpenReady();
    for (int peg : {0, 5, 3}) touch_.Tap(ScreenOf(pegs_[static_cast<std::size_t>(peg)]));
    ASSERT_EQ(Beads().curPearl, 3);
    const std::vector<Vec2> placed = PlacedPositions();
    const std::vector<Color32> colours{BeadColour(0), BeadColour(1), BeadColour(2)};
    Leave();
    ASSERT_TRUE(store_.HasKey(kKey));

    Open(kBuilderScene);
    StepUntilBuilt();
    // The count is taken after the board is built but before the frame that restores the beads, so
    // a sound played by the restore would show up as a difference.
    const int soundsBefore = BeadSounds();
    world_.Step();
    ASSERT_EQ(Beads().curPearl, 3) << "restored as soon as the pool exists";
    EXPECT_EQ(PlacedPositions(), placed);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BeadColour(i), colours[static_cast<std::size_t>(i)]);
    for (const Vec2& peg : placed) EXPECT_TRUE(Beads().pegPoints.at(peg));
    // The beads already lie at rest height in the frame that restores them.
    for (const Ref<GameObject>& bead : Beads().GetPearlObjects()) EXPECT_EQ(bead->transform().localPosition().z, 0.0f);
    EXPECT_EQ(BeadSounds(), soundsBefore);
}

// Each build is left with different beads, one on peg 0 against two on pegs 1 and 4, so a shared
// key would show up in either comparison.
TEST_F(PersistentBuilderTest, TheColourAndGrayscaleBuildsOfAPatternKeepSeparateSnapshots) {
    const Vec2 peg = pegs_[2];
    AddPattern("Glow", "grid.svg@RGBA(200, 40, 40, 255);@" + PositionKey(peg.x, peg.y) + "*RGBA(200, 40, 40, 255)");
    OpenReady(true, false);
    touch_.Tap(ScreenOf(pegs_[0]));
    Leave();
    OpenReady(true, true);
    EXPECT_EQ(Beads().curPearl, 0) << "the colour build's beads stay out of the grayscale build";
    touch_.Tap(ScreenOf(pegs_[1]));
    touch_.Tap(ScreenOf(pegs_[4]));
    Leave();

    const auto colour = SaveDataFromJson(store_.GetString("Pattern_Glow"));
    const auto gray = SaveDataFromJson(store_.GetString("Pattern_Glow_gray"));
    ASSERT_TRUE(colour.Ok()) << colour.error;
    ASSERT_TRUE(gray.Ok()) << gray.error;
    EXPECT_EQ(colour.value.pos, std::vector<Vec2>{pegs_[0]});
    EXPECT_EQ(gray.value.pos, (std::vector<Vec2>{pegs_[1], pegs_[4]}));
}

TEST_F(PersistentBuilderTest, LeavingAnEmptyBoardStoresNothingAndStillLeaves) {
    OpenReady();
    Leave();
    EXPECT_FALSE(store_.HasKey(kKey));
}

TEST_F(PersistentBuilderTest, ASecondPressWhileLeavingStoresNothingMore) {
    OpenReady();
    touch_.Tap(ScreenOf(pegs_[0]));
    PersistentBuilder& persistence = *FindObjectOfType<PersistentBuilder>();
    persistence.SaveAndQuit();
    ASSERT_TRUE(store_.HasKey(kKey));
    // Deleting the key makes a second write visible; otherwise the old snapshot would hide it.
    store_.DeleteKey(kKey);
    persistence.SaveAndQuit();
    EXPECT_FALSE(store_.HasKey(kKey));
}

TEST_F(PersistentBuilderTest, ADamagedSnapshotRestoresWhatIsValidWithOneLine) {
    // One good bead, then an unknown colour, an index past the palette, a position that is no
    // peg, the good bead's peg again, a second good bead, and two colours without a position.
    const std::string text = SaveDataToJson(
        {{pegs_[0], pegs_[1], pegs_[2], pegs_[3] + Vec2(0.5f, 0.0f), pegs_[0], pegs_[6]}, {1, -1, 999, 0, 2, 0, 1, 1}, {}});
    store_.SetString(kKey, text);
    LogCapture log;
    OpenReady();
    EXPECT_EQ(PlacedPositions(), (std::vector<Vec2>{pegs_[0], pegs_[6]}));
    // Peg 0 is listed twice, with colour 1 and later with colour 2. The first entry keeps the peg.
    EXPECT_EQ(BeadColour(0), Palette(1));
    EXPECT_EQ(SnapshotLines(log), 1);
    int occupied = 0;
    for (const auto& [position, taken] : Beads().pegPoints) occupied += taken ? 1 : 0;
    EXPECT_EQ(occupied, 2);
    // The position that is no peg must not have been added to the map as a new key either.
    EXPECT_EQ(Beads().pegPoints.count(pegs_[3] + Vec2(0.5f, 0.0f)), 0u);
}

TEST_F(PersistentBuilderTest, TextThatIsNotASnapshotLeavesTheBoardEmpty) {
    // Cut short, and nested so deep that building it would overflow the stack.
    const std::string texts[] = {"{\"pos\":[{\"x\":1",
                                 "{\"pos\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"color\":[]}"};
    for (const std::string& text : texts) {
        store_.SetString(kKey, text);
        // A fresh capture for each text keeps the count of one from including the previous round.
        LogCapture log;
        OpenReady();
        EXPECT_EQ(Beads().curPearl, 0);
        EXPECT_EQ(SnapshotLines(log), 1);
    }
}

// The stored colour wins over the index: the palette may be arranged differently since.
TEST_F(PersistentBuilderTest, StoredColoursWinOverIndicesFromAnotherArrangement) {
    OpenReady();
    const Color32 third = Palette(3);
    Leave();
    // Planted after Leave, so that leaving cannot touch it. The first bead has index 0 but the
    // stored colour of entry 3, so the two disagree and the colour must win.
    store_.SetString(kKey, SaveDataToJson({{pegs_[0], pegs_[1]}, {0, 5}, {third, Color32{1, 2, 3, 255}}}));
    OpenReady();
    ASSERT_EQ(Beads().curPearl, 2);
    EXPECT_EQ(BeadColour(0), third);
    EXPECT_EQ(BeadColour(1), Palette(5)) << "a colour the palette lacks falls back to its index";
}

}  // namespace
}  // namespace kivo
