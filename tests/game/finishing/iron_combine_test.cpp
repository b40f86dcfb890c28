/*
 * Checks the two steps behind ironing without playing the scene: comparing the beads with the
 * pattern, and writing them out as a piece. The validation tests set wanted and placed beads and
 * read the result, the kept flag and the markers. The serialization tests turn the back plate,
 * call SimpleSerialization and compare the piece held in memory, the file read back and the
 * plate's rotation afterwards. Pattern choice, clock and data folder are shared by the whole
 * process, so they are set before the call that reads them.
 */
#include "game/finishing/iron_combine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/io/date_time.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/math/rotation.h"
#include "game/finishing/simple_data_stream.h"
#include "game/light/fluorescent_palette.h"
#include "game/light/pearl_light_behaviour.h"
#include "game/progress/game_state.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/game/finishing/validation_fixture.h"

namespace kivo {
namespace {

using test::kBlue;
using test::kRed;
using IronCombineValidationTest = test::ValidationFixture<>;

TEST_F(IronCombineValidationTest, ComparesAColouredPatternAndKeepsTheResult) {
    Want(1, 2, kRed);
    Place(1, 2, kRed);
    EXPECT_TRUE(iron_->Validation());
    EXPECT_TRUE(iron_->patternValidation);
    // The wanted bead is still in place, so this extra one alone must turn the result to false.
    Place(3, 4, kRed);
    EXPECT_FALSE(iron_->Validation());
    EXPECT_FALSE(iron_->patternValidation);
    // One marker, on the stray bead; the right one at (1, 2) gets none.
    EXPECT_EQ(Marked(), (std::vector<Vec3>{MarkerAt(3, 4)}));
}

TEST_F(IronCombineValidationTest, AFreeBoardOrAGrayscalePatternIsNotCompared) {
    struct Case {
        const char* patternFile;
        bool grayscale;
    };
    Want(1, 2, kRed);
    // Wrong in place and in colour, so if any of the cases below did compare, it would fail.
    Place(3, 4, kBlue);
    for (const Case& c : {Case{"", false}, Case{"hjerte", true}, Case{"", true}}) {
        SCOPED_TRACE(std::string(c.patternFile) + (c.grayscale ? " grayscale" : ""));
        PublicStaticVars::patternFile = c.patternFile;
        PublicStaticVars::doGrayScalePattern = c.grayscale;
        // Run from both values, since starting from true alone could not tell a flag left as it
        // was from one set to true.
        for (bool before : {false, true}) {
            iron_->patternValidation = before;
            EXPECT_TRUE(iron_->Validation());
            EXPECT_EQ(iron_->patternValidation, before);
        }
    }
    // Holds over all six rounds, three cases with two flag values each.
    EXPECT_EQ(fx_->curError, 0);
}

// The builder's frames: the pegboard and the bead parent half a turn about z, the back plate
// under the pegboard; piece files go to a temporary data folder at a fixed time.
class SimpleSerializationTest : public test::ValidationFixture<> {
protected:
    SimpleSerializationTest() {
        SetPersistentDataPath(data_.path());
        SetNowSource([] { return DateTime{2026, 3, 7, 9, 5, 3}; });
        GameObject* pegboard = world_.CreateGameObject("Pegboard");
        pegboard->transform().SetLocalRotation(Euler(0.0f, 0.0f, 180.0f));
        // A child of the pegboard, so the plate angles set in the tests are relative to the
        // pegboard's half turn.
        iron_->boardObj = world_.CreateGameObject("BackPlate", &pegboard->transform());
        pearls_->pearlParent->SetLocalRotation(Euler(0.0f, 0.0f, 180.0f));
        // Different values on each axis, so that swapped ones would show; x and y are looked for
        // in offsetX and offsetY.
        pearls_->plateOffset = Vec3(0.25f, -0.5f, 3.0f);
    }
    ~SimpleSerializationTest() override {
        SetNowSource({});
        SetPersistentDataPath({});
    }

    // The positions as kept in memory, in the order of the beads; Written reads the same piece
    // from disk.
    std::vector<Vec3> Saved() const {
        std::vector<Vec3> saved;
        for (const SerializableVector3& p : iron_->simpleData.pos) saved.push_back(p.V3());
        return saved;
    }
    // The piece as read back from its file.
    SimpleData Written() const {
        // fileName is filled by SimpleSerialization, so that has to run first. The check is an
        // EXPECT because a fatal one cannot be used in a function that returns a value.
        const Result<SimpleData> read = ReadSimpleDataStream(ReadAllBytes(iron_->fileName).value);
        EXPECT_TRUE(read.Ok()) << read.error;
        return read.value;
    }

    TemporaryFolder data_;
};

TEST_F(SimpleSerializationTest, WritesTheBeadsOfAnUnturnedBoardAsTheyLie) {
    // A quarter turn about z makes this plate count as upright, so the positions are saved
    // unchanged.
    iron_->boardObj->transform().SetLocalRotation(Euler(0.0f, 180.0f, 90.0f));
    Place(1, 2, kRed);
    Place(3, 4, kBlue);
    Place(5, 6, kRed);
    ASSERT_TRUE(iron_->SimpleSerialization());
    EXPECT_FALSE(iron_->ironRotation);
    EXPECT_EQ(iron_->fileName, data_.path() + "/Pearls/20260307_090503.bytes");
    const SimpleData written = Written();
    // What was written and read back must equal what stayed in memory.
    EXPECT_EQ(written, iron_->simpleData);
    EXPECT_EQ(Saved(), (std::vector<Vec3>{{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}));
    ASSERT_EQ(written.colors.size(), 3u);
    // The middle bead is the only blue one, which shows that colours keep step with positions.
    EXPECT_EQ(written.colors[1].C32(), kBlue);
    EXPECT_FALSE(written.fluroscentCombinedData.has_value());
    EXPECT_EQ(written.offsetX, 0.25f);
    EXPECT_EQ(written.offsetY, -0.5f);
}

TEST_F(SimpleSerializationTest, TurnsAFlatBoardOrTheTurnedGrayscalePattern) {
    struct Case {
        const char* name;
        Vec3 plateEuler;
        const char* patternFile;
        // Switches the grayscale flag and the island's pattern state together.
        bool fromIsland;
        // Where the bead placed at (1, 2) is saved.
        Vec3 saved;
        // A flat plate is left turned by 180° about y; in the other cases it keeps its angle.
        Quat plateAfter;
        // A plate not quite flat turns the bead a little further.
        float tolerance = 1e-5f;
    };
    // 0.5° still counts as flat, −0.5° does not. Turning (1, 2), which lies 2.24 from the origin,
    // by another half degree moves it by about 0.02, hence the tolerance of 0.03 in the second
    // case.
    const Case cases[] = {
        {"flat", {0, 0, 0}, "", false, {2, 1, 0}, Euler(0, 180, 0)},
        {"flat, nearly", {0, 0, 0.5f}, "", false, {2, 1, 0}, Euler(0, 180, 0), 0.03f},
        {"below flat is upright", {0, 0, -0.5f}, "", false, {1, 2, 0}, Euler(0, 0, -0.5f)},
        {"upright", {0, 0, 90}, "", false, {1, 2, 0}, Euler(0, 0, 90)},
        {"turned pattern", {0, 0, 90}, "delfin_09_16_2015_13_08_28", true, {-2, -1, 0}, Euler(0, 0, 90)},
        {"turned pattern, not from an island", {0, 0, 90}, "delfin_09_16_2015_13_08_28", false, {1, 2, 0},
         Euler(0, 0, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iron_->boardObj->transform().SetLocalRotation(Euler(c.plateEuler));
        // Puts the bead back under its usual parent for the next round; false keeps its local pose
        // rather than its place in the world.
        for (const Ref<GameObject>& bead : pearls_->pearlPool) bead->transform().SetParent(pearls_->pearlParent.Get(), false);
        // Only the first round places a bead. Later ones reuse it, so exactly one position is
        // saved each time.
        if (pearls_->pearlPool.empty()) Place(1, 2, kRed);
        pearls_->pearlPool[0]->transform().SetLocalPosition(Vec3(1, 2, 0));
        PublicStaticVars::patternFile = c.patternFile;
        PublicStaticVars::doGrayScalePattern = c.fromIsland;
        PublicStaticVars::grayScalePatternFromIsland =
            c.fromIsland ? std::make_shared<SelectablePatternState>() : nullptr;
        ASSERT_TRUE(iron_->SimpleSerialization());
        ASSERT_EQ(Saved().size(), 1u);
        EXPECT_NEAR(glm::distance(Saved()[0], c.saved), 0.0f, c.tolerance) << Saved()[0].x << ", " << Saved()[0].y;
        EXPECT_NEAR(Angle(iron_->boardObj->transform().localRotation(), c.plateAfter), 0.0f, 0.01f);
    }
}

// A palette that knows one fluorescent colour.
class OneFluorescentColour : public Behaviour, public FluorescentPalette {
public:
    static constexpr Color32 kGlowing{255, 0, 160, 255};
    std::shared_ptr<Material> material = std::make_shared<Material>("FluorescentPink");

    bool IsColorFluorescent(Color32 color) const override { return color == kGlowing; }
    std::shared_ptr<Material> GetFluorescentMaterialForColor(Color32 color) const override {
        // Null for any other colour, so a caller can tell an ordinary bead by the missing
        // material.
        return IsColorFluorescent(color) ? material : nullptr;
    }
    std::shared_ptr<Material> GetLowQualityGlowMaterialForColour(Color32) const override { return nullptr; }
};

TEST_F(SimpleSerializationTest, OneFluorescentBeadMapsEveryBeadByItsDarkMaterial) {
    // An upright plate again, so bead i is expected at (i, 1, 0) just as it was placed.
    iron_->boardObj->transform().SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
    world_.CreateGameObject("ManageColours")->AddComponent<OneFluorescentColour>();
    auto dark = std::make_shared<Material>("BeadDark");
    auto simple = std::make_shared<Material>("FluorescentSimple");
    std::vector<const PearlLightBehaviour*> lights;
    for (int i = 0; i < 10; ++i) {
        // Nine red beads and one glowing, placed seventh so that it is neither first nor last.
        const Color32 colour = i == 6 ? OneFluorescentColour::kGlowing : kRed;
        Place(static_cast<float>(i), 1.0f, colour);
        // The light sits on the bead's first child, not on the bead itself.
        auto* light = pearls_->pearlPool.back()->transform().GetChild(0)->gameObject().AddComponent<PearlLightBehaviour>();
        light->darkMaterial = dark;
        light->fluorescentMaterialSimple = simple;
        light->color = colour;
        lights.push_back(light);
    }
    EXPECT_TRUE(iron_->HaveFlurouscentBeadsOnPegBoard());
    ASSERT_TRUE(iron_->SimpleSerialization());
    bool highQuality = false;
    // The key is asked of the light and not spelled out, so the test follows whichever material it
    // picks for a glowing bead.
    const std::string glowingName = lights[6]->GetDarkMaterial(highQuality)->name;
    FluorescentCombinedData expected;
    for (int i = 0; i < 10; ++i) {
        SerializableVector3Color32 bead;
        bead.serializableVector3.Fill(Vec3(static_cast<float>(i), 1.0f, 0.0f));
        bead.serializableColor32.Fill(i == 6 ? OneFluorescentColour::kGlowing : kRed);
        // Appended in the order of placing, as the comparison covers the order inside each group
        // as well.
        expected.Append(i == 6 ? glowingName : "BeadDark", bead);
    }
    const SimpleData written = Written();
    ASSERT_TRUE(written.fluroscentCombinedData.has_value());
    EXPECT_EQ(*written.fluroscentCombinedData, expected);
    // Ten beads under two names, nine and one. A single group would mean that the glowing bead had
    // the same material name as the red ones.
    ASSERT_EQ(expected.combinedData->size(), 2u);
}

}  // namespace
}  // namespace kivo
