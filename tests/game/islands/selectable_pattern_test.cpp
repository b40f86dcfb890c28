/*
 * Shows a pack of patterns on the pack screen and checks how its tiles look and what a tap on them
 * does. The pattern states given to OpenPack decide both. A tap on an unlocked tile is judged by
 * the fields it leaves in PublicStaticVars for the builder, a tap on a locked one by its tweens,
 * its sound and the sound's pitch.
 */
#include "game/islands/selectable_pattern.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "tests/game/islands/packs_fixture.h"

namespace kivo {
namespace {

using test::kPatternNames;
using test::PatternSpec;

// On "Fluorescent", where patterns have glow sprites.
class SelectablePatternTest : public test::PacksFixture {
protected:
    SelectablePatternTest() : PacksFixture("Fluorescent") {}

    // Comes first in each test, before Tile(i) is used. The pack is returned so that a test can
    // reach the state records behind the tiles.
    ContentContainer& OpenPack(const std::vector<PatternSpec>& patterns, std::int32_t lastCompleted = -1) {
        ContentContainer* pack = AddPack("Pack01", PackState(patterns, lastCompleted));
        screen_->Show(*pack, true);
        world_.Step();
        return *pack;
    }
    // Invokes the click event directly, so neither touch input nor the tile's place on the screen
    // plays a part. The step gives the click a frame to act.
    void Tap(int i) {
        Tile(i).GetButton()->onClick.Invoke();
        world_.Step();
    }
};

struct LookCase {
    const char* name;
    PatternSpec pattern;
    Color picture;
    bool padlock;
    bool glow;
    bool pressEffect;
    bool silhouette;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of its raw bytes.
void PrintTo(const LookCase& row, std::ostream* out) { *out << row.name; }

const LookCase kLooks[] = {
    {"LockedIsALightSilhouetteWithItsPadlock", {}, {1.0f, 1.0f, 1.0f, 0.8f}, true, false, false, true},
    {"UnlockedIsBlack", {.unlocked = true}, {0.0f, 0.0f, 0.0f, 1.0f}, false, false, true, false},
    {"CompletedShowsItsColoursAndGlow", {true, true}, {1.0f, 1.0f, 1.0f, 1.0f}, false, true, true, false},
    {"CompletedGrayscaleStaysBlackWithoutGlow", {true, true, true}, {0.0f, 0.0f, 0.0f, 1.0f}, false, false, true,
     false},
};

class PatternLookTest : public SelectablePatternTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PatternLookTest, FollowsTheState) {
    const LookCase& row = GetParam();
    // The pattern under test sits at index 1, between an unlocked one and one with default state.
    OpenPack({{.unlocked = true}, row.pattern, {}});
    const SelectablePattern& tile = Tile(1);
    EXPECT_EQ(tile.patternImage->sprite()->name(), kPatternNames[1]);
    EXPECT_EQ(tile.patternImage->color, row.picture);
    EXPECT_EQ(Shown(tile.lockImage), row.padlock);
    EXPECT_EQ(Shown(tile.glowImage), row.glow);
    EXPECT_EQ(tile.scaleOnClick->enabled(), row.pressEffect);
    // The atlas's pictures are orange; a silhouette is white where the picture is.
    const std::shared_ptr<Sprite>& shown = tile.patternImage->ShownSprite();
    const Color32 expected = row.silhouette ? Color32{255, 255, 255, 255} : Color32{200, 100, 50, 255};
    // The rect's x selects the sprite's own pixel in its texture. This is the texture before
    // tinting: an unlocked tile is black through the image's color, while its pixel stays orange.
    EXPECT_EQ(shown->texture()->texture()->GetPixel(static_cast<int>(shown->rect().x), 0), expected);
}

TEST_F(SelectablePatternTest, AnUnlockedPatternLosesItsSilhouetteAndTheFileNameStaysThePatterns) {
    ContentContainer& pack = OpenPack({{.unlocked = true}, {}, {}});
    EXPECT_EQ(Tile(1).PatternFileName(), kPatternNames[1]);
    (*pack.state->selectablePatternStates)[1]->unlocked = true;
    // The record was changed directly, so the tile is told to read it again.
    Tile(1).SyncFromState();
    world_.Step();
    EXPECT_EQ(Tile(1).patternImage->ShownSprite()->name(), kPatternNames[1]);
    EXPECT_EQ(Tile(1).patternImage->color, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternLookTest, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectablePatternTest, TappingAnUnlockedPatternOpensTheBuilderWithTheSpritesPlainName) {
    OpenPack({{.unlocked = true}, {}, {}});
    // The name carries two additions, "_dark_overlay" and "(Clone)", and both must be gone from
    // patternFile. Only the name matters, so the sprite has no texture.
    Tile(0).patternImage->SetSprite(std::make_shared<Sprite>(kPatternNames[0] + "_dark_overlay(Clone)", nullptr,
                                                             SpriteRect{}));
    Tap(0);
    EXPECT_EQ(island_->scrollSaves, 1);
    EXPECT_EQ(PublicStaticVars::patternFile, kPatternNames[0]);
    EXPECT_FALSE(PublicStaticVars::doGrayScalePattern);
    EXPECT_EQ(PublicStaticVars::grayScalePatternFromIsland, nullptr);
}

TEST_F(SelectablePatternTest, TappingAGrayscalePatternOpensTheGrayscaleBuilderAndKeepsItsRecord) {
    ContentContainer& pack = OpenPack({{true, true, true}, {}, {}});
    Tap(0);
    EXPECT_EQ(PublicStaticVars::patternFile, kPatternNames[0]);
    EXPECT_TRUE(PublicStaticVars::doGrayScalePattern);
    // Compares pointers: the builder must get the pack's own record, not an equal copy, so that
    // changes made through it reach the pack.
    EXPECT_EQ(PublicStaticVars::grayScalePatternFromIsland, (*pack.state->selectablePatternStates)[0]);
}

TEST_F(SelectablePatternTest, TappingALockedPatternShakesItOnceAndPlaysTheInvalidSoundHigherPerPosition) {
    OpenPack({{.unlocked = true}, {}, {}});
    const std::shared_ptr<SelectablePatternState> locked1 = Tile(1).state;
    Tap(1);
    EXPECT_TRUE(Tweens().IsTweening(&Tile(1).lockImage->transform()));
    EXPECT_TRUE(Tweens().IsTweening(&Tile(1).transform()));
    // The pitch rises by 0.1 per index: 1.1 for tile 1 and 1.2 for tile 2.
    EXPECT_FLOAT_EQ(audio_->deletePearlsBtn->pitch(), 1.1f);
    EXPECT_EQ(Starts("deleteBtn"), 1);
    EXPECT_TRUE(PublicStaticVars::patternFile.empty());

    Tap(1);  // still shaking
    EXPECT_EQ(Starts("deleteBtn"), 1);

    // The block during a shake is per tile: tile 2 answers at once although tile 1 has only just
    // been tapped.
    Tap(2);
    EXPECT_FLOAT_EQ(audio_->deletePearlsBtn->pitch(), 1.2f);
    EXPECT_EQ(Starts("deleteBtn"), 2);

    // Long enough for the shake to end, after which tile 1 answers again and the count goes from 2
    // to 3.
    world_.StepSeconds(1.0);
    Tap(1);
    EXPECT_EQ(Starts("deleteBtn"), 3);
    EXPECT_FALSE(locked1->unlocked);
}

}  // namespace
}  // namespace kivo
