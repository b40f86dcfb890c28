/*
 * Checks that the month on the clock decides the menu's season and that the scenery follows it. A
 * test sets a fake month, MakeMenu builds a controller with its objects and runs one step, and the
 * test reads back the stored season, the active objects and the playing particles. A second group
 * skips the clock, writes PublicStaticVars::activeSeason itself and checks that a background and a
 * menu image take it over. That static value and the clock source outlive a test, so the fixture
 * clears them afterwards.
 */
#include "game/menu/season_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/date_time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/frame/public_static_vars.h"
#include "game/menu/background_controller.h"
#include "game/menu/season_controller_menu.h"

namespace kivo::test {
namespace {

// The menu's seasonal objects on a clock set to a day of the given month.
class SeasonTest : public ::testing::Test {
protected:
    SeasonTest() { PublicStaticVars::Reset(); }
    ~SeasonTest() override {
        // Left in place, the source would give later tests this test's month.
        SetNowSource(nullptr);
        PublicStaticVars::Reset();
    }

    static void SetMonth(int month) {
        // The lambda holds its own copy of month, because it is called after SetMonth has
        // returned. Noon on the 15th keeps clear of the month's edges.
        SetNowSource([month] { return DateTime{2026, month, 15, 12, 0, 0, 0}; });
    }

    GameObject* Make(const char* name) { return world_.scenes().activeScene()->CreateGameObject(name); }
    ParticleSystem* MakeParticles(const char* name) {
        auto* particles = Make(name)->AddComponent<ParticleSystem>();
        // With this off, a system found playing was started by the code under test; looping keeps
        // it from running out before the check.
        particles->playOnAwake = false;
        particles->loop = true;
        return particles;
    }

    SeasonController* MakeMenu(int month) {
        // The month is set before anything is built, and the references below are filled in before
        // EndConstruction and the first step, so the controller finds both when it starts.
        SetMonth(month);
        world_.BeginConstruction();
        auto* seasons = Make("SeasonController")->AddComponent<SeasonController>();
        seasons->summerPlanet = Make("SummerPlanet");
        seasons->winterPlanet = Make("WinterPlanet");
        seasons->summerBackground = Make("SummerBackground");
        seasons->winterBackground = Make("WinterBackground");
        seasons->snowParticles = MakeParticles("Snow");
        seasons->snowBling = MakeParticles("SnowBling");
        world_.EndConstruction();
        world_.Step();
        return seasons;
    }

    World world_;
};

struct MonthCase {
    int month;
    Seasons season;
};

class SeasonByMonth : public SeasonTest, public testing::WithParamInterface<MonthCase> {};

TEST_P(SeasonByMonth, DecidesTheSeasonAndShowsItsPlanetAndBackground) {
    // Starts from the opposite season, so the expected one cannot be a leftover: March expects
    // summer and begins with winter stored.
    PublicStaticVars::activeSeason = GetParam().season == Seasons::winter ? Seasons::summer : Seasons::winter;
    SeasonController* seasons = MakeMenu(GetParam().month);
    const bool winter = GetParam().season == Seasons::winter;

    EXPECT_EQ(PublicStaticVars::activeSeason, GetParam().season);
    EXPECT_EQ(seasons->summerPlanet->activeSelf(), !winter);
    EXPECT_EQ(seasons->summerBackground->activeSelf(), !winter);
    EXPECT_EQ(seasons->winterPlanet->activeSelf(), winter);
    EXPECT_EQ(seasons->winterBackground->activeSelf(), winter);
    EXPECT_EQ(seasons->snowBling->isPlaying(), winter);
    EXPECT_EQ(seasons->snowBling->playOnAwake, winter);
    // Falling snow is off in winter too; it waits for ToggleSnow, unlike the bling.
    EXPECT_FALSE(seasons->snowParticles->isPlaying());
}

// The pairs 2 and 3, and 10 and 11, sit on either side of the two changes of season.
INSTANTIATE_TEST_SUITE_P(Months, SeasonByMonth,
                         testing::Values(MonthCase{1, Seasons::winter}, MonthCase{2, Seasons::winter},
                                         MonthCase{3, Seasons::summer}, MonthCase{7, Seasons::summer},
                                         MonthCase{10, Seasons::summer}, MonthCase{11, Seasons::winter},
                                         MonthCase{12, Seasons::winter}));

TEST_F(SeasonTest, InWinterTheGalleryViewBringsFallingSnowAndClosingItStopsIt) {
    SeasonController* seasons = MakeMenu(12);
    seasons->ToggleSnow(true);
    EXPECT_TRUE(seasons->snowParticles->isPlaying());
    seasons->ToggleSnow(false);
    EXPECT_FALSE(seasons->snowParticles->isPlaying());
}

TEST_F(SeasonTest, InSummerTheGalleryViewHasNoSnowAndStopsAnyStillFalling) {
    SeasonController* seasons = MakeMenu(6);
    seasons->ToggleSnow(true);
    EXPECT_FALSE(seasons->snowParticles->isPlaying());
    // Started by hand, so that the next ToggleSnow(true) has something to stop. Without this the
    // last check would repeat the first.
    seasons->snowParticles->Play();
    seasons->ToggleSnow(true);
    EXPECT_FALSE(seasons->snowParticles->isPlaying());
}

TEST_F(SeasonTest, InSummerAReactivatedSparkleStaysOff) {
    SeasonController* seasons = MakeMenu(5);
    // Going inactive and active again would restart a system whose playOnAwake is set.
    seasons->snowBling->gameObject().SetActive(false);
    seasons->snowBling->gameObject().SetActive(true);
    EXPECT_FALSE(seasons->snowBling->isPlaying());
}

class OtherScenesFollowTheSeason : public SeasonTest, public testing::WithParamInterface<Seasons> {};

TEST_P(OtherScenesFollowTheSeason, BackgroundsAndTheMenuImageTakeTheStoredSeason) {
    // No month is set here: the components have to follow the stored season, not the clock.
    PublicStaticVars::activeSeason = GetParam();
    const bool winter = GetParam() == Seasons::winter;
    // Both sprites are blank, but they are separate objects, so the comparison at the end tells
    // them apart by pointer.
    const auto own = std::make_shared<Sprite>();
    const auto snowy = std::make_shared<Sprite>();
    world_.BeginConstruction();
    auto* background = Make("Background")->AddComponent<BackgroundController>();
    background->winterBackground = Make("Winter");
    background->summerBackground = Make("Summer");
    auto* menu = Make("MenuSeason")->AddComponent<SeasonControllerMenu>();
    menu->menuImage = Make("MenuImage")->AddComponent<Image>();
    menu->menuImage->SetSprite(own);
    menu->snowMenuSprite = snowy;
    world_.EndConstruction();
    world_.Step();

    EXPECT_EQ(background->winterBackground->activeSelf(), winter);
    EXPECT_EQ(background->summerBackground->activeSelf(), !winter);
    EXPECT_EQ(menu->menuImage->activeSprite(), winter ? snowy : own);
}

INSTANTIATE_TEST_SUITE_P(Seasons, OtherScenesFollowTheSeason, testing::Values(Seasons::winter, Seasons::summer));

}  // namespace
}  // namespace kivo::test
