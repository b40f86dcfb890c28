/*
 * Checks each way of moving between menu, island and builder against a table of expected effects.
 * A row gives the starting scene, sounds and shared context, the call to make, and what must
 * follow: the transition sound, fades, multi-touch, the loaded scene and the context. One
 * parameterised test plays every row in a fixed order: open the scene, bring the sounds to full
 * volume, set the context, navigate, look at the early effects, then wait for the overlay to go
 * and look at the lasting ones. Sounds are watched through the audio manager's sources and the
 * backend's events.
 */
#include "game/scene_flow/ui_navigation.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "tests/game/frame/frame_fixture.h"

namespace kivo {
namespace {

using Context = PublicStaticVars;

// One row of the navigation table, observed through the real audio manager.
struct NavigationCase {
    // Also used as the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* from;              // the scene the player is in
    bool menuMusicBefore = false;  // the menu music plays
    const char* ambienceBefore = nullptr;  // the ambience of this island plays
    bool multiTouchBefore = false;
    std::function<void()> before = nullptr;  // shared context before
    std::function<void(UINavigation&)> go = nullptr;
    const char* sound = nullptr;  // the transition sound's source, or none
    bool stopsMenuMusic = false;
    bool stopsAmbience = false;
    bool multiTouchAfter = false;
    const char* loads = nullptr;
    const char* ambienceAfter = nullptr;  // clip of the ambience playing after the load
    bool menuMusicAfter = false;
    std::function<void()> after = nullptr;  // expectations on the shared context
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures;
// without it the struct would be dumped as raw bytes.
void PrintTo(const NavigationCase& row, std::ostream* out) { *out << row.name; }

// Fields left out keep their defaults, and those defaults are checked as well: a row without a
// sound demands that none of the three transition sounds starts, and one without menuMusicAfter
// that the menu music is silent at the end. Designated initialisers must follow the order of the
// members.
const NavigationCase kRows[] = {
    {.name = "GoToSceneMainMenuFromTheIsland",
     .from = "Island",
     .ambienceBefore = "Pirate",
     .multiTouchBefore = true,
     .go = [](UINavigation& n) { n.GoToScene("MainMenu"); },
     .sound = "islandSelection",
     .stopsAmbience = true,
     .loads = "MainMenu",
     .menuMusicAfter = true},
    {.name = "GoToSceneFromAPatternsBuilderGoesBackToItsIsland",
     .from = "Builder",
     .ambienceBefore = "Pirate",
     .multiTouchBefore = true,
     .before = [] {
         // A set pattern file marks a builder opened from an island, so asking for the main menu
         // leads back to that island. The returning flag starts out true to show that the
         // navigation clears it.
         Context::patternFile = "Car1";
         Context::island = "Pirate";
         Context::returningFromBuilder = true;
     },
     .go = [](UINavigation& n) { n.GoToScene("MainMenu"); },
     .sound = "backBtn",
     .loads = "Island",
     .ambienceAfter = "PiratSS",
     .after = [] {
         EXPECT_EQ(Context::island, "Pirate");
         EXPECT_FALSE(Context::returningFromBuilder);
     }},
    {.name = "GoToSceneFromAFreePegboardGoesToTheMenu",
     .from = "Builder",
     .ambienceBefore = "Cloud",
     .multiTouchBefore = true,
     .before = [] { Context::pegBoardName = "hjerte.svg"; },
     .go = [](UINavigation& n) { n.GoToScene("MainMenu"); },
     .sound = "backBtn",
     .stopsAmbience = true,
     .loads = "MainMenu",
     .menuMusicAfter = true},
    {.name = "GoToSceneOfAnotherSceneOnlyLoadsIt",
     .from = "MainMenu",
     .menuMusicBefore = true,
     .multiTouchBefore = true,
     .go = [](UINavigation& n) { n.GoToScene("Island"); },
     .sound = "backBtn",
     .multiTouchAfter = true,
     .loads = "Island"},
    {.name = "GoToIslandFromTheMenu",
     .from = "MainMenu",
     .menuMusicBefore = true,
     .ambienceBefore = "Jungle",
     .multiTouchBefore = true,
     .go = [](UINavigation& n) { n.GoToIsland("Circus"); },
     .sound = "islandSelection",
     .stopsMenuMusic = true,
     .stopsAmbience = true,
     .loads = "Island",
     .ambienceAfter = "CirkusSS",
     .after = [] { EXPECT_EQ(Context::island, "Circus"); }},
    {.name = "GoToIslandFromTheBuilderKeepsSound",
     .from = "Builder",
     .ambienceBefore = "Pirate",
     .multiTouchBefore = true,
     .before = [] { Context::patternFile = "Car1"; },
     .go = [](UINavigation& n) { n.GoToIsland("Pirate"); },
     .loads = "Island",
     .ambienceAfter = "PiratSS",
     .after = [] { EXPECT_EQ(Context::island, "Pirate"); }},
    {.name = "GoToMainMenuAndPlayMenuMusic",
     .from = "Island",
     .multiTouchBefore = true,
     .go = [](UINavigation& n) { n.GoToMainMenuAndPlayMenuMusic(); },
     .loads = "MainMenu",
     .menuMusicAfter = true},
    {.name = "GoToBuilderWithAFreePegboard",
     .from = "MainMenu",
     .menuMusicBefore = true,
     .ambienceBefore = "Pirate",
     .before = [] {
         // Values as an earlier pattern would leave them. Opening a free pegboard has to clear all
         // three, or the builder would take it for a pattern of that island.
         Context::patternFile = "Car1";
         Context::island = "Pirate";
         Context::doGrayScalePattern = true;
     },
     .go = [](UINavigation& n) { n.GoToBuilder("hjerte.svg"); },
     .sound = "selectPegboard",
     .stopsMenuMusic = true,
     .stopsAmbience = true,
     .multiTouchAfter = true,
     .loads = "Builder",
     .ambienceAfter = "PersonligsamlingSS",
     .after = [] {
         EXPECT_EQ(Context::pegBoardName, "hjerte.svg");
         EXPECT_EQ(Context::patternFile, "");
         EXPECT_EQ(Context::island, "");
         EXPECT_FALSE(Context::doGrayScalePattern);
     }},
    {.name = "GoToPatternBuilderKeepsTheIslandAndItsAmbience",
     .from = "Island",
     .menuMusicBefore = true,
     .ambienceBefore = "Pirate",
     .before = [] {
         Context::island = "Pirate";
         // Set beforehand to show that the plain pattern builder switches it off; the grayscale
         // row below expects it on.
         Context::doGrayScalePattern = true;
     },
     .go = [](UINavigation& n) { n.GoToPatternBuilder("Ship2"); },
     .sound = "selectPegboard",
     .stopsMenuMusic = true,
     .multiTouchAfter = true,
     .loads = "Builder",
     .ambienceAfter = "PiratSS",
     .after = [] {
         // The board name and the pattern file exclude each other: a pattern leaves the name
         // empty, a free pegboard leaves the file empty.
         EXPECT_EQ(Context::pegBoardName, "");
         EXPECT_EQ(Context::patternFile, "Ship2");
         EXPECT_EQ(Context::island, "Pirate");
         EXPECT_FALSE(Context::doGrayScalePattern);
     }},
    {.name = "GoToGrayscaleBuilder",
     .from = "Island",
     .menuMusicBefore = true,
     .ambienceBefore = "Pirate",
     .before = [] { Context::island = "Pirate"; },
     .go = [](UINavigation& n) { n.GoToGrayscaleBuilder("Ship3"); },
     .sound = "selectPegboard",
     .stopsMenuMusic = true,
     .multiTouchAfter = true,
     .loads = "Builder",
     .ambienceAfter = "PiratSS",
     .after = [] {
         EXPECT_EQ(Context::pegBoardName, "");
         EXPECT_EQ(Context::patternFile, "Ship3");
         EXPECT_EQ(Context::island, "Pirate");
         EXPECT_TRUE(Context::doGrayScalePattern);
     }},
};

class NavigationTest : public test::FrameFixture, public ::testing::WithParamInterface<NavigationCase> {
protected:
    // The volume is a lower bound, so 0.0 accepts music at any volume, even while it fades in.
    bool MenuMusicAt(float volume) const {
        return audio_->bgmMenuIntro && audio_->bgmMenuIntro->isPlaying() && audio_->bgmMenuIntro->volume() >= volume;
    }
    // Clip names differ from island names: the island "Pirate" plays "PiratSS". The rows therefore
    // give the island for the start and the clip for the end.
    bool AmbiencePlays(const char* clip) const {
        return audio_->ambience && audio_->ambience->isPlaying() && audio_->ambience->clip()->name() == clip;
    }
    // Waits until each sound has reached its full volume, because the test later recognises a fade
    // by a volume below it.
    void StartSounds(const NavigationCase& row) {
        if (row.menuMusicBefore) {
            audio_->PlayMenuMusic();
            StepUntil([&] { return MenuMusicAt(AudioManager::kMenuMusicVolume); });
        }
        if (row.ambienceBefore != nullptr) {
            audio_->PlayAmbianceForIsland(row.ambienceBefore);
            StepUntil([&] {
                return audio_->ambience && audio_->ambience->volume() >= AudioManager::kAmbienceVolume;
            });
        }
    }
};

TEST_P(NavigationTest, FollowsItsRowOfTheTable) {
    const NavigationCase& row = GetParam();
    Open(row.from);
    StartSounds(row);
    // Runs after the scene is open and the sounds play, so that the row's context is what the
    // navigation finds.
    if (row.before) row.before();
    Input::SetMultiTouchEnabled(row.multiTouchBefore);
    // Holds on to the sources playing now, since the audio manager may point to others once the
    // next scene has loaded.
    const Ref<AudioSource> ambience = audio_->ambience;
    const Ref<AudioSource> menuIntro = audio_->bgmMenuIntro;
    // Forgets the sounds started during the setup, so that Starts counts only those the navigation
    // causes.
    backend().ClearEvents();

    row.go(*UINavigation::Instance());
    // Checked before any frame runs: the switch happens in the call itself and not when the scene
    // arrives.
    EXPECT_EQ(Input::multiTouchEnabled(), row.multiTouchAfter);
    // Time for the transition sound to start and for a fade to bring the volume measurably down.
    world_.StepSeconds(0.3);
    // All three sounds are checked in every row, so a wrong or additional sound fails as well as a
    // missing one.
    for (const char* sound : {"islandSelection", "backBtn", "selectPegboard"}) {
        const bool expected = row.sound != nullptr && std::string_view(sound) == row.sound;
        EXPECT_EQ(Starts(sound), expected ? 1 : 0) << sound;
    }
    if (menuIntro) {
        // Works in both directions: music the row does not stop must still be at full volume.
        EXPECT_EQ(menuIntro->volume() < AudioManager::kMenuMusicVolume, row.stopsMenuMusic) << "menu music fading";
    }
    if (ambience) {
        EXPECT_EQ(ambience->volume() < AudioManager::kAmbienceVolume, row.stopsAmbience) << "ambience fading";
    }

    StepUntilOverlayGone();
    EXPECT_TRUE(IsLoaded(row.loads));
    // The scene that was left has to be unloaded, and not merely covered by the new one.
    EXPECT_EQ(world_.scenes().loadedSceneNames().size(), 1u);
    EXPECT_EQ(Input::multiTouchEnabled(), row.multiTouchAfter);
    if (row.ambienceAfter != nullptr) {
        // The new ambience need not be playing at the moment the overlay goes, so this steps on
        // until it does.
        StepUntil([&] { return AmbiencePlays(row.ambienceAfter); }, 5.0);
    } else {
        // Without an expected ambience there may be none or the one from before, but no new
        // source.
        EXPECT_TRUE(!audio_->ambience || audio_->ambience == ambience.Get());
    }
    if (row.menuMusicAfter) {
        StepUntil([&] { return MenuMusicAt(0.0f); }, 5.0);
    } else {
        // Gives a fade-out time to finish and would also catch menu music that starts late.
        world_.StepSeconds(3.0);
        EXPECT_FALSE(MenuMusicAt(0.0f));
    }
    if (row.after) row.after();
}

INSTANTIATE_TEST_SUITE_P(EveryRow, NavigationTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<NavigationCase>& info) { return info.param.name; });

using NavigationLogTest = test::FrameFixture;

TEST_F(NavigationLogTest, SaysWhenItSwitchesMultiTouch) {
    LogCapture log;
    Open("MainMenu");
    UINavigation::Instance()->GoToBuilder("hjerte.svg");
    EXPECT_EQ(log.Count("enabling multitouch"), 1);
    // The first move must be over before the next one starts from the builder.
    StepUntilOverlayGone();
    UINavigation::Instance()->GoToIsland("Cloud");
    EXPECT_EQ(log.Count("disabling multitouch"), 1);
}

}  // namespace
}  // namespace kivo
