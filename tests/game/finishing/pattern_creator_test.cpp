/*
 * Places beads on a board, validates them against a pattern and compares both the verdict and the
 * error markers left behind. A table of boards runs through one parameterised test, which fills
 * the pattern first, then the board, and then compares markers in order. The remaining tests add
 * keys to the pattern directly or validate twice, to pin down key spelling, repeated runs and
 * malformed keys.
 */
#include "game/finishing/pattern_creator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "tests/game/finishing/validation_fixture.h"

namespace kivo {
namespace {

using test::kBlue;
using test::kRed;

struct PlacedBead {
    float x, y;
    Color32 colour;
};
struct ValidationCase {
    const char* name;
    std::vector<PlacedBead> beads;
    bool matches;
    // Marker places in the order they were used.
    std::vector<Vec2> marked;
};



// With alpha 128 this colour must fail against the opaque red, so alpha takes part in the
// comparison.
constexpr Color32 kRedSeeThrough{222, 34, 38, 128};

// The pattern of every case: red at (1, 2), blue at (3, 4).
const ValidationCase kCases[] = {
    {"ExactMatch", {{3, 4, kBlue}, {1, 2, kRed}}, true, {}},
    {"StrayBead", {{1, 2, kRed}, {3, 4, kBlue}, {5, 6, kRed}}, false, {{5, 6}}},
    {"WrongColour", {{1, 2, kBlue}, {3, 4, kBlue}}, false, {{1, 2}}},
    {"AlphaOnlyDiffers", {{1, 2, kRedSeeThrough}, {3, 4, kBlue}}, false, {{1, 2}}},
    {"MissingBead", {{1, 2, kRed}}, false, {{3, 4}}},
    {"EmptyBoard", {}, false, {{1, 2}, {3, 4}}},
    {"BeadsBeforeMissingInPatternOrder", {{7, 8, kRed}, {3, 4, kRed}}, false, {{7, 8}, {3, 4}, {1, 2}}},
    {"OnePlaceMarkedOnce", {{5, 6, kRed}, {5, 6, kBlue}, {1, 2, kRed}, {3, 4, kBlue}}, false, {{5, 6}}},
};

class ValidateResultTest : public test::ValidationFixture<::testing::TestWithParam<ValidationCase>> {};

TEST_P(ValidateResultTest, MarksEveryWrongStrayAndMissingBeadOnce) {
    const ValidationCase& c = GetParam();
    Want(1, 2, kRed);
    Want(3, 4, kBlue);
    for (const PlacedBead& bead : c.beads) Place(bead.x, bead.y, bead.colour);
    EXPECT_EQ(pattern_->ValidateResult(iron_->pearlMeshFilters), c.matches);
    std::vector<Vec3> expected;
    for (Vec2 place : c.marked) expected.push_back(MarkerAt(place.x, place.y));
    // The vectors are compared in order and length. With beads red at (7, 8) and red at (3, 4),
    // the stray and the wrong colour are marked first, then the missing (1, 2); (3, 4) is not
    // marked again as missing.
    EXPECT_EQ(Marked(), expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, ValidateResultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ValidateResultKeyTest = test::ValidationFixture<>;

TEST_F(ValidateResultKeyTest, KeysAreComparedAsExactText) {
    // Both keys parse to the same numbers, but the placed bead can satisfy just one spelling, so
    // validation fails.
    pattern_->patternDict.Add("1.050,-0.35", kRed);
    pattern_->patternDict.Add("1.05,-0.35", kRed);
    Place(1.05f, -0.35f, kRed);
    EXPECT_FALSE(pattern_->ValidateResult(iron_->pearlMeshFilters));
    // Only the other spelling is missing; its marker lies where the bead already sits.
    EXPECT_EQ(Marked(), (std::vector<Vec3>{MarkerAt(1.05f, -0.35f)}));
}

TEST_F(ValidateResultKeyTest, EachRunStartsItsOwnMarkingAfresh) {
    Want(1, 2, kRed);
    EXPECT_FALSE(pattern_->ValidateResult(iron_->pearlMeshFilters));
    EXPECT_FALSE(pattern_->ValidateResult(iron_->pearlMeshFilters));
    // The effect counter runs on across both calls, one marker each, while the location list holds
    // the last run's single entry.
    EXPECT_EQ(fx_->curError, 2);
    EXPECT_EQ(pattern_->validationErrorLocations, (std::vector<Vec3>{MarkerAt(1, 2)}));
}

TEST_F(ValidateResultKeyTest, AKeyThatIsNoPositionCannotBeMatchedNorMarked) {
    // The capture must exist before validation runs, or the message would go unseen.
    LogCapture log;
    pattern_->patternDict.Add("oops", kRed);
    EXPECT_FALSE(pattern_->ValidateResult(iron_->pearlMeshFilters));
    // The unreadable key still makes the result false, but it yields no place where a marker could
    // go.
    EXPECT_EQ(fx_->curError, 0);
    EXPECT_TRUE(log.Contains("Pattern \"hjerte\": the bead key \"oops\" is not a position"));
}

}  // namespace
}  // namespace kivo
