/*
 * Checks the progress ring of an island in the menu: how far it fills, what a complete island
 * shows, and how the ring slides and fades in or hides. A test stores the island's packs in the
 * global game state first, then builds a ring under an object named after that island and steps
 * the world once, after which the fill and the hidden start can be read. The intro tests advance
 * time in parts and compare position and alpha with a linear move. The last test drives two rings
 * through their controller.
 */
#include "game/islands/island_radial_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/preferences.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/islands/island_radial_progress_controller.h"
#include "game/progress/game_state.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo::test {
namespace {

// A pack's stored patterns, one letter each: 'C' completed, '.' not, '0' an entry without a
// state; "absent" for a pack stored without a list.
std::shared_ptr<ContentContainerState> Pack(const std::string& patterns) {
    auto pack = std::make_shared<ContentContainerState>();
    // Leaves the list absent, while an empty string gives a list without entries; the tests need
    // both cases.
    if (patterns == "absent") return pack;
    auto& states = pack->selectablePatternStates.emplace();
    for (const char letter : patterns) {
        if (letter == '0') {
            // The null entry holds its place, so the letters after it keep their index.
            states.push_back(nullptr);
            continue;
        }
        auto state = std::make_shared<SelectablePatternState>();
        state->unlocked = true;
        state->completed = letter == 'C';
        states.push_back(state);
    }
    return pack;
}

// The menu's ring under an island object, with the island's progress stored as packs.
class IslandRadialProgressTest : public ::testing::Test {
protected:
    IslandRadialProgressTest() : store_(Preferences::OpenInstance(data_.path())) { GameState::ResetInstanceForTesting(); }
    ~IslandRadialProgressTest() override { GameState::ResetInstanceForTesting(); }

    // Call this before MakeRing, which already steps the world and so lets the ring read the
    // stored progress.
    void StoreIsland(const std::string& island, const std::vector<std::string>& packs) {
        auto state = std::make_shared<IslandState>();
        for (std::size_t i = 0; i < packs.size(); ++i) {
            state->contentContainerStates.Add("Pack0" + std::to_string(i + 1), Pack(packs[i]));
        }
        GameState::Instance().islandStates.Add(island, state);
    }

    // Builds island, ring and container, one under the other; the island object's name is how the
    // ring learns whose progress to show. All fields are set before the construction ends and the
    // world steps. Each call replaces container_ and group_, so afterwards they belong to the
    // newest ring.
    IslandRadialProgress* MakeRing(const std::string& island, bool hideOnStart = true) {
        Scene& scene = *world_.scenes().activeScene();
        world_.BeginConstruction();
        GameObject* islandObject = scene.CreateGameObject(island);
        GameObject* ringObject = scene.CreateGameObject("ProgressRing", &islandObject->transform());
        container_ = scene.CreateGameObject("RadialContainer", &ringObject->transform());
        container_->transform().SetLocalPosition(kLaidOut);
        group_ = container_->AddComponent<CanvasGroup>();
        auto* ring = ringObject->AddComponent<IslandRadialProgress>();
        // MakeImage hangs its object under container_, so the container has to exist by now.
        ring->progressRadialBackground = MakeImage("Background");
        ring->progressRadial = MakeImage("Radial");
        ring->sunbeams = MakeImage("Sunbeams");
        // Off at first, so that active sunbeams later on can only be the ring's doing.
        ring->sunbeams->gameObject().SetActive(false);
        ring->radialContainer = &container_->transform();
        ring->localOriginPosition = kOrigin;
        ring->hideOnStart = hideOnStart;
        ring->animationDuration = 1.0f;
        // With linear easing over one second, the expected place at a given time is plain
        // proportion.
        ring->moveEaseType = Ease::Linear;
        ring->scaleEaseType = Ease::Linear;
        world_.EndConstruction();
        world_.Step();
        return ring;
    }

    Image* MakeImage(const char* name) {
        GameObject* object = world_.scenes().activeScene()->CreateGameObject(name, &container_->transform());
        auto* image = object->AddComponent<Image>();
        image->type = ImageType::Filled;
        return image;
    }

    void StepFor(double seconds) {
        // The small margin in the loop absorbs the rounding of summed frame times, which could
        // otherwise cost one step too many.
        const double end = world_.time() + seconds;
        while (world_.time() < end - 1e-9) world_.Step();
    }

    // The two places differ by 100 units in y alone, so the way between them is easy to reckon:
    // half of it is y = -30.
    static constexpr Vec3 kLaidOut{10.0f, 20.0f, 0.0f};
    static constexpr Vec3 kOrigin{10.0f, -80.0f, 0.0f};

    // Must stay declared before store_: members are initialised in order of declaration, and the
    // store is opened on this folder's path.
    TemporaryFolder data_;
    Preferences& store_;
    World world_;
    GameObject* container_ = nullptr;
    CanvasGroup* group_ = nullptr;
};

struct RingCase {
    const char* name;
    std::vector<std::string> packs;  // none: the island has no entry
    float fill;
    bool complete;
};

class IslandRadialProgressFill : public IslandRadialProgressTest, public testing::WithParamInterface<RingCase> {};

TEST_P(IslandRadialProgressFill, FillsTheRingWithTheCompletedShareOfThreePatternsAPack) {
    // Without packs nothing is stored, so that row tests an island with no entry, not one with an
    // empty entry.
    if (!GetParam().packs.empty()) StoreIsland("Circus", GetParam().packs);
    StoreIsland("Pirate", {"CCC"});  // another island's progress counts nowhere else
    IslandRadialProgress* ring = MakeRing("Circus");

    EXPECT_FLOAT_EQ(ring->progressRadial->fillAmount(), GetParam().fill);
    EXPECT_EQ(ring->sunbeams->gameObject().activeSelf(), GetParam().complete);
    // The background and the sunbeams take turns: a complete island shows the beams instead of the
    // background.
    EXPECT_EQ(ring->progressRadialBackground->gameObject().activeSelf(), !GetParam().complete);
}

// Each stored pack adds 3 to the total and only its first three entries count. "CC." with "C.C"
// gives 4 of 6. In "...CC" the last two are ignored, leaving 1 of 6 with "C..". A fourth C cannot
// push a complete ring past 1. Four packs with damaged lists still make a total of 12, of which
// "C" and "C0C" supply 3.
INSTANTIATE_TEST_SUITE_P(Rings, IslandRadialProgressFill,
                         testing::Values(RingCase{"NoEntry", {}, 0.0f, false},
                                         RingCase{"TwoThirds", {"CC.", "C.C"}, 2.0f / 3.0f, false},
                                         RingCase{"LaterPatternsDoNotCount", {"...CC", "C.."}, 1.0f / 6.0f, false},
                                         RingCase{"Complete", {"CCC", "CCCC"}, 1.0f, true},
                                         RingCase{"AbsentEmptyShortAndStatelessLists", {"absent", "", "C", "C0C"},
                                                  3.0f / 12.0f, false}),
                         [](const testing::TestParamInfo<RingCase>& info) { return info.param.name; });

TEST_F(IslandRadialProgressTest, PacksLackingPatternStatesAreNamedInOneLogLine) {
    // Only Pack02 has three states. The others lack the list, its entries, a third entry or one
    // entry's state, and all four must share a single line.
    StoreIsland("Jungle", {"absent", "CCC", "", "C.", "C0C"});
    LogCapture log;
    MakeRing("Jungle");
    const std::vector<LogEntry> lines = log.Entries();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].message.find("Pack01, Pack03, Pack04, Pack05"), std::string::npos) << lines[0].message;

    // These lists are full though little is completed, so nothing is to be logged. The Jungle ring
    // is still in the world, so the capture also shows that it does not repeat its line.
    StoreIsland("Cloud", {"C..", "..."});
    LogCapture quiet;
    MakeRing("Cloud");
    EXPECT_TRUE(quiet.Entries().empty());
}

TEST_F(IslandRadialProgressTest, ACompleteIslandsSunbeamsTurnAndBreatheForEver) {
    StoreIsland("Traffic", {"CCC"});
    IslandRadialProgress* ring = MakeRing("Traffic");
    Transform& beams = ring->sunbeams->transform();
    // The beams turn 9° a second, so 10 s bring them to -90°, read as 270°. Their scale changes
    // direction each 2 s, and 10 s end the fifth leg, a growing one. The tolerances leave room for
    // the frame already stepped in MakeRing.
    StepFor(10.0);
    EXPECT_NEAR(beams.localEulerAngles().z, 270.0f, 1.0f);  // half way to −180°
    EXPECT_NEAR(beams.localScale().x, 1.1f, 0.01f);         // the end of a growing 2 s leg
    StepFor(2.0);
    EXPECT_NEAR(beams.localScale().x, 1.0f, 0.01f);  // and back
    // Now 21 s in, one second after the restart: -9° reads as 351°.
    StepFor(9.0);
    EXPECT_NEAR(beams.localEulerAngles().z, 351.0f, 1.0f);  // restarted from 0° at 20 s
}

TEST_F(IslandRadialProgressTest, HiddenOnStartTheIntroSlidesAndFadesInAfterItsDelay) {
    IslandRadialProgress* ring = MakeRing("Princess");
    EXPECT_EQ(container_->transform().localPosition(), kOrigin);
    EXPECT_FLOAT_EQ(group_->alpha, 0.0f);
    EXPECT_EQ(ring->localTargetPosition, kLaidOut);

    // Set after the ring has started, so it takes effect only if the delay is read when the intro
    // begins.
    ring->delayDuration = 0.5f;
    ring->HandleIntro();
    StepFor(0.5);
    EXPECT_EQ(container_->transform().localPosition(), kOrigin);
    StepFor(0.5);
    // Half a second of delay and half of the one second move have passed: y is -80 + 50 = -30 and
    // alpha 0.5. One frame moves about 1.7 units, hence the tolerance of 2.
    EXPECT_NEAR(container_->transform().localPosition().y, -30.0f, 2.0f);
    EXPECT_NEAR(group_->alpha, 0.5f, 0.02f);
    // This makes 1.6 s, past the end at 1.5 s, so the final values can be compared exactly.
    StepFor(0.6);
    EXPECT_EQ(container_->transform().localPosition(), kLaidOut);
    EXPECT_FLOAT_EQ(group_->alpha, 1.0f);
}

TEST_F(IslandRadialProgressTest, ResetHidesAtOnceAndStopsAnIntroOnItsWay) {
    IslandRadialProgress* ring = MakeRing("Underwater");
    ring->HandleIntro();
    StepFor(0.5);
    ring->ResetScaleAndPosition();
    EXPECT_EQ(container_->transform().localPosition(), kOrigin);
    EXPECT_FLOAT_EQ(group_->alpha, 0.0f);
    // Longer than the rest of the intro. If its tweens were still running they would carry the
    // ring back to its place by now.
    StepFor(1.0);
    EXPECT_EQ(container_->transform().localPosition(), kOrigin);
    EXPECT_FLOAT_EQ(group_->alpha, 0.0f);
}

TEST_F(IslandRadialProgressTest, ShownFromTheStartALaterIntroRunsFromWhereTheRingIs) {
    IslandRadialProgress* ring = MakeRing("Christmas", /*hideOnStart=*/false);
    EXPECT_EQ(container_->transform().localPosition(), kLaidOut);
    EXPECT_FLOAT_EQ(group_->alpha, 1.0f);
    const Vec3 moved{40.0f, 20.0f, 0.0f};
    // Moved after the ring took its target, so the intro must still end at the laid-out place.
    // Only x differs, and it has to fall from 40 to 10.
    container_->transform().SetLocalPosition(moved);
    ring->HandleIntro();  // no delay: it moves in the first step
    world_.Step();
    EXPECT_LT(container_->transform().localPosition().x, moved.x);
    StepFor(1.1);
    EXPECT_EQ(container_->transform().localPosition(), kLaidOut);
}

TEST_F(IslandRadialProgressTest, TheControllerSlidesInAndHidesEveryRing) {
    IslandRadialProgress* first = MakeRing("Cloud");
    // Kept here because the next MakeRing points container_ at the second ring.
    GameObject* firstContainer = container_;
    IslandRadialProgress* second = MakeRing("Pirate");
    auto* controller = world_.scenes().activeScene()->CreateGameObject("Rings")->AddComponent<IslandRadialProgressController>();
    controller->radialProgessElements = {first, second};

    controller->HandleIntro();
    StepFor(1.1);
    EXPECT_EQ(firstContainer->transform().localPosition(), kLaidOut);
    EXPECT_EQ(container_->transform().localPosition(), kLaidOut);

    controller->DoReset();
    // Read without a step in between: the reset has to hide both rings at once.
    EXPECT_EQ(firstContainer->transform().localPosition(), kOrigin);
    EXPECT_EQ(container_->transform().localPosition(), kOrigin);
}

}  // namespace
}  // namespace kivo::test
