/*
 * Tests the menu's mute button from the stored preference through to the sound. Each test builds a
 * small menu scene, lets Mute read the "Mute" preference as it starts, then toggles it by an
 * injected touch or a direct call. The outcome is read from the audio manager's flag, the button's
 * sprite, the saved value and whichever music or ambience comes back. An active close-gallery
 * button stands for an open gallery and decides which sound returns.
 */
#include "game/audio/mute.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/store/preferences.h"
#include "engine/ui/canvas.h"
#include "tests/game/audio/audio_fixture.h"

namespace kivo {
namespace {

// A 4 x 4 image needs exactly 16 colours. The contents do not matter, because the tests compare
// sprites by pointer.
std::shared_ptr<Sprite> MakeSprite(const char* name) {
    auto texture = std::make_shared<SpriteTexture>(name, RgbaImage{4, 4, std::vector<Color32>(16)});
    return std::make_shared<Sprite>(name, texture, SpriteRect{0, 0, 4, 4});
}

// The menu's mute button in the middle of a 1024 x 768 screen, beside a close-gallery button.
class MuteTest : public test::AudioFixture {
protected:
    // The screen size is global, so the destructor sets 1280 x 800 again for the tests that
    // follow.
    MuteTest() { Screen::SetSize(1024, 768); }
    ~MuteTest() override { Screen::SetSize(1280, 800); }

    // Builds the menu with the stored preference (none, or the integer).
    void OpenMenu(std::optional<int> stored) {
        // Opens the preferences in the test's temporary folder. Without a stored value nothing is
        // written, so a value from an earlier OpenMenu in the same test remains.
        Preferences& preferences = Preferences::OpenInstance(data_.path());
        if (stored) preferences.SetInt("Mute", *stored);
        world_.scenes().Register("MainMenu", [this](Scene& scene) {
            GameObject* canvasObject = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
            canvasObject->AddComponent<Canvas>();
            closeGallery_ = scene.CreateGameObject("CloseGalleryBtn", std::make_unique<RectTransform>(),
                                                   &canvasObject->transform());
            closeGallery_->SetActive(false);
            GameObject* button =
                scene.CreateGameObject("MuteBtn", std::make_unique<RectTransform>(), &canvasObject->transform());
            static_cast<RectTransform&>(button->transform()).SetSizeDelta({120, 120});
            image_ = button->AddComponent<Image>();
            image_->SetSprite(soundOn_);
            button_ = button->AddComponent<Button>();
            mute_ = button->AddComponent<Mute>();
            mute_->closeGalleryBtn = closeGallery_;
            mute_->audio_off = audioOff_;
        });
        world_.scenes().LoadScene("MainMenu");
        world_.Step();
    }

    // Touch down and touch up go into separate frames so that the input system sees a press
    // followed by a release. The point is the centre of the 1024 x 768 screen, where the button
    // lies.
    void Tap() {
        const Vec2 centre(512, 384);
        input_.InjectTouchDown(0, centre);
        world_.Step();
        input_.InjectTouchUp(0, centre);
        world_.Step();
    }

    // The intro reference is null until the clip has arrived, so it is tested before use.
    bool MenuMusicPlaying() { return audio_->bgmMenuIntro && audio_->bgmMenuIntro->isPlaying(); }

    TemporaryFolder data_;
    InputSystem& input_ = world_.Service<InputSystem>();
    std::shared_ptr<Sprite> soundOn_ = MakeSprite("audio_on");
    std::shared_ptr<Sprite> audioOff_ = MakeSprite("audio_off");
    Ref<GameObject> closeGallery_;
    Ref<Image> image_;
    Ref<Button> button_;
    Ref<Mute> mute_;
};

TEST_F(MuteTest, TheStoredFlagDecidesAtStart) {
    struct Case {
        std::optional<int> stored;
        bool muted;
        bool musicRequested;
    };
    // The row without a stored value must come first, since the folder is shared by all rows and
    // later ones write the key. Just the value 1 mutes; 0 and 2 both ask for the menu music, while
    // a missing key leaves the sound on but requests nothing.
    for (const Case& c : {Case{std::nullopt, false, false}, Case{1, true, false}, Case{0, false, true}, Case{2, false, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        audio_->Mute = false;
        OpenMenu(c.stored);
        world_.StepFrames(2);
        EXPECT_EQ(audio_->Mute, c.muted);
        EXPECT_EQ(image_->sprite(), c.muted ? audioOff_ : soundOn_);
        EXPECT_EQ(audio_->bgmStart != nullptr, c.musicRequested);
    }
}

TEST_F(MuteTest, ATapMutesStoresTheFlagAndLocksTheButtonForASecondAndAHalf) {
    OpenMenu(std::nullopt);
    audio_->PlayMenuMusic();
    // Four seconds take the intro past its one-second wait and its fade-in, so muting meets music
    // at full volume.
    world_.StepSeconds(4.0);
    ASSERT_TRUE(MenuMusicPlaying());

    Tap();
    EXPECT_TRUE(audio_->Mute);
    EXPECT_EQ(image_->sprite(), audioOff_);
    // Opening the instance again reads the value from disk rather than from memory, and the
    // default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Preferences::OpenInstance(data_.path()).GetInt("Mute", -1), 1);  // saved to the file
    EXPECT_FALSE(button_->interactable);
    // The fade-out takes about 1.13 s (0.85 at 0.75 per second), less than the 1.5 s lock, so the
    // tap that follows still meets a disabled button.
    StepUntil([&] { return audio_->bgmStart == nullptr; }, 2.0);

    Tap();  // locked: nothing happens
    EXPECT_TRUE(audio_->Mute);
    world_.StepSeconds(1.5);
    EXPECT_TRUE(button_->interactable);

    Tap();
    EXPECT_FALSE(audio_->Mute);
    EXPECT_EQ(image_->sprite(), soundOn_);
    EXPECT_EQ(Preferences::Instance().GetInt("Mute", -1), 0);
    StepUntil([&] { return MenuMusicPlaying(); }, 2.0);
}

TEST_F(MuteTest, UnmutingInTheGalleryRestartsTheGalleryAmbienceAtTheEndOfTheFrame) {
    OpenMenu(1);
    world_.Step();
    closeGallery_->SetActive(true);

    // Called directly because Tap steps the world, and the old sprite has to be seen before the
    // frame ends.
    mute_->ToggleAudio();
    EXPECT_EQ(image_->sprite(), audioOff_);  // shown once the frame has ended
    world_.Step();
    EXPECT_EQ(image_->sprite(), soundOn_);
    // The toggle completes in the previous step; this one gives the requested ambience time to
    // arrive.
    world_.Step();
    ASSERT_NE(audio_->ambience, nullptr);
    EXPECT_EQ(audio_->ambience->clip()->name(), "PersonligsamlingSS");
    EXPECT_EQ(audio_->bgmStart, nullptr);
}

}  // namespace
}  // namespace kivo
