#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/frame/singleton.h"

namespace kivo {

// The one place that plays sound: the menu music (an intro, then a loop), one ambience at a
// time, and the short effects, each on its own source of the kept audio object. While Mute is
// set nothing new starts.
class AudioManager : public Singleton<AudioManager> {
public:
    Ref<AudioSource> bgmMenuIntro;
    Ref<AudioSource> bgmMenuLoop;
    Ref<AudioSource> ambience;
    Ref<Transform> ambienceParent;

    Ref<AudioSource> pSEnter;
    Ref<AudioSource> pSExit;
    Ref<AudioSource> islandSelection;
    Ref<AudioSource> backBtn;
    Ref<AudioSource> deleteBtn;
    Ref<AudioSource> deletePearlsBtn;
    Ref<AudioSource> selectColorBtn;
    Ref<AudioSource> selectPegboard;
    Ref<AudioSource> photo;
    Ref<AudioSource> swipeBoards;
    Ref<AudioSource> genericBtn;
    Ref<AudioSource> fanfare;
    Ref<AudioSource> fanfareLong;
    Ref<AudioSource> paper;
    Ref<AudioSource> ironing;
    Ref<AudioSource> puffCloud;
    Ref<AudioSource> dropBoard;
    Ref<AudioSource> particlesToPadlock;
    Ref<AudioSource> unlockPattern;

    Ref<Transform> beads;
    Ref<Transform> beadsDelete;
    std::vector<Ref<AudioSource>> beadArray;
    std::vector<Ref<AudioSource>> beadDeleteArray;
    std::int32_t curBead = 0;
    std::int32_t curDel = 0;

    bool fadingIn = false;
    bool ironingWasStopped = false;
    std::array<std::string, 2> scoreAddresses{"Music/BGM_menu_loop", "Music/BGM_menu_intro"};
    Ref<GameObject> bgmLoop;
    Ref<GameObject> bgmStart;
    // Global mute, read and written by the mute button.
    bool Mute = false;
    RoutineHandle _resetPitchForSFXInvalidPatternSelectedCoroutine;
    float lastSwipeStartTime = 0.0f;
    float coolDown = 0.75f;

    static constexpr float kMenuMusicVolume = 0.85f;
    static constexpr float kAmbienceVolume = 0.75f;
    static constexpr float kFadeInRate = 0.3f;   // volume per second
    static constexpr float kFadeOutRate = 0.75f; // volume per second
    static constexpr double kMenuLoopStart = 47.212;
    static constexpr float kIroningSilence = 5.0f;

    // Music and ambience.
    void PlayMenuMusic();
    void StopMenuMusic();
    void PlayAmbianceForIsland(const std::string& island);
    void AmbiencePersonligSamling();
    void AmbienceStop();

    // Effects: "restart" plays from the start even while playing, "once" not while playing.
    void SFXpsEnter();
    void SFXpsExit();
    void SFXislandSelection();
    void SFXback();
    void SFXdelete();
    void SFXdeletePearls();
    void SFXselectColor();
    void SfxToggleLight();
    void SFXselectPegboard();
    void SFXContentContainerSelected();
    void SFXphoto();
    void SFXgenericBtn();
    void SFXfanfare();
    void SFXfanfareLong();
    void SFXpaper();
    void SFXpuff();
    void SFXdropBoard(float delay);
    void SFXParticlesToPadlock();
    void SFXUnlockPattern();
    void SFXInvalidPatternSelected(float optionalPitch = 1.0f);
    void SFXstartIroning();
    void SFXstopIroning();
    void SFXbead();
    void SFXdeleteBead();
    void SFXStartSwipeRainbow();
    void SetSwipeRainbowVolume(float vol);
    void SFXStopSwipeRainbow();
    void SFXStartSwipeIslands();

    // Routines on the kept object, so a fade outlives the scene that asked for it.
    Routine FadeIn(Ref<AudioSource> nextAudio, float targetVolume, float delay, float playDelay);
    Routine FadeOut(Ref<AudioSource> curAudio);

protected:
    void Awake() override;

private:
    void ReceivedMusic(const std::vector<LoadedAsset>& assets);
    void LoadAmbience(std::string_view address, std::string_view clipName);
    void AmbienceBGM(GameObject* loaded);
    bool IsCurrentAmbience(std::string_view clipName) const;
    void RememberLoadedSound(GameObject* object);
    bool IsLoadedSound(const GameObject& object) const;
    Routine ResetPitchWhenFinished(Ref<AudioSource> source);
    Routine ClearIroningStopped();
    AssetLoader& loader() const;

    // Ambience requests made before the latest AmbienceStop are stale when they arrive.
    std::uint64_t ambienceStops_ = 0;
    RoutineHandle ironingSilence_;
    std::vector<Ref<GameObject>> loadedSounds_;
};

}  // namespace kivo
