/*
 * Starts, fades and stops the game's sounds. Menu music and ambience come through the asset
 * loader, and their callbacks check again that the manager lives and is not muted before playing.
 * Loaded objects are recorded in loadedSounds_, which tells FadeOut whether to release a source's
 * object or only stop it. Fades run as coroutines over many frames and share the fadingIn flag,
 * which cuts a fade-out short. The short effects use small helpers that restart a source, play it
 * only when idle, or take several in turn.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/interpolation.h"

namespace kivo {
namespace {

// Ties an island to its ambience's address and to the clip name by which IsCurrentAmbience knows
// it once loaded. Circus, for example, loads Music/CircusSS but is recognised as CirkusSS; a wrong
// clipName would load an ambience again while it is already playing.
struct AmbienceRow {
    std::string_view island;
    std::string_view address;
    std::string_view clipName;
};

// The clip names are those the assets carry, which differ from the island names.
constexpr AmbienceRow kIslandAmbiences[] = {
    {"Traffic", "Music/TrafficSS", "TrafficSS"},
    {"Circus", "Music/CircusSS", "CirkusSS"},
    {"Princess", "Music/PrincessSS", "PrinsesseSS"},
    {"Christmas", "Music/ChristmasSS", "ChristmasSS"},
    {"Underwater", "Music/UnderwaterSS", "UnderwaterSS"},
    {"Cloud", "Music/CloudSS", "CloudSS"},
    {"Pirate", "Music/PirateSS", "PiratSS"},
    {"Fluorescent", "Music/FluorescentSS", "FluorescentSS"},
    {"Jungle", "Music/JungleSS", "JungleSS"},
};
constexpr std::string_view kGalleryAmbienceAddress = "Music/PersonligSamlingSS";
constexpr std::string_view kGalleryAmbienceClip = "PersonligsamlingSS";
constexpr float kPaperDelay = 0.5f;

void Restart(const Ref<AudioSource>& source) {
    if (source) source->Play();
}

void Once(const Ref<AudioSource>& source, float delay = 0.0f) {
    if (source && !source->isPlaying()) source->PlayDelayed(delay);
}

void PlayInRotation(const std::vector<Ref<AudioSource>>& sources, std::int32_t& next) {
    if (sources.empty()) return;
    // The index lives in a public field of the manager, so it is checked before use. With four
    // sources, 3 is followed by 0.
    if (next < 0 || next >= static_cast<std::int32_t>(sources.size())) next = 0;
    Restart(sources[static_cast<std::size_t>(next)]);
    next = (next + 1) % static_cast<std::int32_t>(sources.size());
}

std::vector<Ref<AudioSource>> SourcesUnder(const Ref<Transform>& parent) {
    std::vector<Ref<AudioSource>> sources;
    if (!parent) return sources;
    for (AudioSource* source : parent->gameObject().GetComponentsInChildren<AudioSource>()) {
        sources.emplace_back(source);
    }
    return sources;
}

}  // namespace

void AudioManager::Awake() {
    DontDestroyOnLoad(&gameObject());
    // The lists are taken once: a source added under these parents later does not join the
    // rotation.
    beadArray = SourcesUnder(beads);
    beadDeleteArray = SourcesUnder(beadsDelete);
}

AssetLoader& AudioManager::loader() const { return gameObject().world().Service<AssetLoader>(); }

void AudioManager::PlayMenuMusic() {
    if (Mute) return;
    // The load can finish after this object is gone. The Ref then reads as null, where a captured
    // this would dangle.
    Ref<AudioManager> self(this);
    loader().LoadAll(
        std::vector<std::string>(scoreAddresses.begin(), scoreAddresses.end()),
        [](const LoadedAsset& asset) {
            if (asset.Ok()) Log::Info("Downloaded: " + asset.name);
        },
        [self](const std::vector<LoadedAsset>& assets) {
            if (self) self->ReceivedMusic(assets);
        });
}

void AudioManager::ReceivedMusic(const std::vector<LoadedAsset>& assets) {
    // Relies on the results keeping the order of scoreAddresses: the loop first, then the intro.
    // Swapping the addresses would swap the two roles.
    std::shared_ptr<const Template> loopAsset = assets[0].As<Template>();
    std::shared_ptr<const Template> introAsset = assets[1].As<Template>();
    for (const LoadedAsset& asset : assets) {
        // Reports assets that arrived but are of the wrong kind; a failed load is not Ok and is
        // passed over here.
        if (asset.Ok() && asset.As<Template>() == nullptr) Log::Error("Not a sound object: " + asset.address);
    }
    if (loopAsset == nullptr || introAsset == nullptr) return;

    World& world = gameObject().world();
    // Made in the current scene, so they go with it and a return to the menu makes them anew.
    if (!bgmLoop) {
        bgmLoop = world.Instantiate(*loopAsset, Vec3(0.0f), kIdentityRotation);
        RememberLoadedSound(bgmLoop.Get());
    }
    if (!bgmStart) {
        bgmStart = world.Instantiate(*introAsset, Vec3(0.0f), kIdentityRotation);
        RememberLoadedSound(bgmStart.Get());
    }
    bgmMenuLoop = bgmLoop ? bgmLoop->GetComponent<AudioSource>() : nullptr;
    bgmMenuIntro = bgmStart ? bgmStart->GetComponent<AudioSource>() : nullptr;
    if (!bgmMenuIntro || !bgmMenuLoop) return;
    // Muted while the music was on its way: it must not start now.
    if (Mute) return;

    // An intro already playing at full menu volume is left alone. One below that volume, such as
    // one partly faded out, starts over from silence.
    if (!bgmMenuIntro->isPlaying() || bgmMenuIntro->volume() < kMenuMusicVolume) {
        StartCoroutine(FadeIn(bgmMenuIntro, kMenuMusicVolume, 0.0f, 1.0f));
        bgmMenuLoop->SetVolume(kMenuMusicVolume);
        // The intro starts 1 second from now and the loop 47.212 seconds from now, so the loop
        // enters 46.212 seconds into the intro. Changing the play delay above or kMenuLoopStart
        // alone moves the join.
        bgmMenuLoop->PlayScheduled(AudioSettings::dspTime() + kMenuLoopStart);
    }
}

void AudioManager::StopMenuMusic() {
    if (bgmMenuIntro && bgmMenuIntro->isPlaying()) StartCoroutine(FadeOut(bgmMenuIntro));
    if (bgmMenuLoop && bgmMenuLoop->isPlaying()) StartCoroutine(FadeOut(bgmMenuLoop));
}

void AudioManager::PlayAmbianceForIsland(const std::string& island) {
    if (Mute) return;
    // An island without a row leaves the current ambience as it is.
    for (const AmbienceRow& row : kIslandAmbiences) {
        if (row.island == island) {
            LoadAmbience(row.address, row.clipName);
            return;
        }
    }
}

void AudioManager::AmbiencePersonligSamling() {
    if (Mute) return;
    LoadAmbience(kGalleryAmbienceAddress, kGalleryAmbienceClip);
}

bool AudioManager::IsCurrentAmbience(std::string_view clipName) const {
    return ambience && ambience->clip() != nullptr && ambience->clip()->name() == clipName;
}

void AudioManager::LoadAmbience(std::string_view address, std::string_view clipName) {
    if (IsCurrentAmbience(clipName)) return;
    InstantiateOptions options;
    options.owner = this;
    Ref<AudioManager> self(this);
    // AmbienceStop does not cancel a load, it only raises the counter. A request made at 2 that
    // finds 3 on arrival was stopped in between and releases its instance.
    const std::uint64_t stopsAtRequest = ambienceStops_;
    loader().InstantiateAsync(std::string(address), options, [self, stopsAtRequest](const InstanceResult& result) {
        if (!self || result.instance == nullptr) return;
        // Stopped or muted while it was loading: left playing, it would go on unreferenced.
        if (self->ambienceStops_ != stopsAtRequest || self->Mute) {
            self->loader().Release(result.instance);
            return;
        }
        self->AmbienceBGM(result.instance);
    });
}

void AudioManager::AmbienceBGM(GameObject* loaded) {
    loaded->transform().SetParent(ambienceParent ? ambienceParent.Get() : &transform());
    RememberLoadedSound(loaded);
    ambience = loaded->GetComponent<AudioSource>();
    // FadeIn waits 1 second before it starts the source. Until then ambience is set but silent,
    // the case AmbienceStop handles by releasing it directly.
    if (ambience && !ambience->isPlaying()) StartCoroutine(FadeIn(ambience, kAmbienceVolume, 1.0f, 0.0f));
}

void AudioManager::AmbienceStop() {
    // Raised even when there is no current ambience, so that one still loading is dropped on
    // arrival.
    ++ambienceStops_;
    if (!ambience) return;
    if (ambience->isPlaying()) {
        StartCoroutine(FadeOut(ambience));
    } else {
        // Arrived but still waiting for its fade-in: release it now, or it would start later
        // with nothing left to stop it.
        loader().Release(&ambience->gameObject());
    }
    // The fade holds its own Ref, so clearing the field does not interrupt it and the next
    // ambience can take its place.
    ambience = nullptr;
}

// The delay passes before anything happens, while playDelay is handed to the source and the volume
// already climbs during it. From 0 to 0.85 at 0.3 per second takes about 2.8 seconds, so the menu
// intro, with a playDelay of 1, is at about 0.3 when first heard.
Routine AudioManager::FadeIn(Ref<AudioSource> nextAudio, float targetVolume, float delay, float playDelay) {
    // No wait at all for no delay, so the menu loop joins the intro exactly where it should.
    if (delay > 0.0f) co_await Seconds(delay);
    // The source may have been released during the wait, as AmbienceStop does.
    if (!nextAudio) co_return;
    fadingIn = true;
    nextAudio->SetVolume(0.0f);
    nextAudio->PlayDelayed(playDelay);
    while (nextAudio && nextAudio->volume() < targetVolume) {
        nextAudio->SetVolume(MoveTowards(nextAudio->volume(), targetVolume, kFadeInRate * Time::deltaTime()));
        co_await NextFrame();
    }
    // Also reached when the source vanishes mid-fade; a flag left set would cut later fade-outs
    // short.
    fadingIn = false;
}

// Lowers the volume by 0.75 per second, so an ambience at full volume takes one second, and then
// stops the source. While a fade-in is climbing, the loop ends at once and the sound stops without
// fading further.
Routine AudioManager::FadeOut(Ref<AudioSource> curAudio) {
    while (curAudio && curAudio->volume() > 0.0f && !fadingIn) {
        curAudio->SetVolume(MoveTowards(curAudio->volume(), 0.0f, kFadeOutRate * Time::deltaTime()));
        co_await NextFrame();
    }
    if (!curAudio) co_return;
    curAudio->Stop();
    // Only loaded music and ambience go back to the loader; an effect source of this object
    // (the swipe sound) is only stopped, since releasing it would silence it for good.
    if (IsLoadedSound(curAudio->gameObject())) loader().Release(&curAudio->gameObject());
}

void AudioManager::RememberLoadedSound(GameObject* object) {
    if (object == nullptr) return;
    // Entries whose objects are gone are dropped first, so the list does not grow with each
    // ambience played.
    std::erase_if(loadedSounds_, [](const Ref<GameObject>& loaded) { return loaded == nullptr; });
    loadedSounds_.emplace_back(object);
}

bool AudioManager::IsLoadedSound(const GameObject& object) const {
    return std::any_of(loadedSounds_.begin(), loadedSounds_.end(),
                       [&object](const Ref<GameObject>& loaded) { return loaded == &object; });
}

void AudioManager::SFXpsEnter() {
    if (!Mute) Restart(pSEnter);
}

void AudioManager::SFXpsExit() {
    if (!Mute) Restart(pSExit);
}

void AudioManager::SFXislandSelection() {
    if (!Mute) Restart(islandSelection);
}

void AudioManager::SFXback() {
    if (!Mute) Restart(backBtn);
}

void AudioManager::SFXdelete() {
    if (!Mute) Restart(deleteBtn);
}

void AudioManager::SFXdeletePearls() {
    if (!Mute) Restart(deletePearlsBtn);
}

void AudioManager::SFXselectColor() {
    if (!Mute) Once(selectColorBtn);
}

void AudioManager::SfxToggleLight() { SFXselectColor(); }

void AudioManager::SFXselectPegboard() {
    if (!Mute) Once(selectPegboard);
}

void AudioManager::SFXContentContainerSelected() { SFXselectPegboard(); }

void AudioManager::SFXphoto() {
    if (!Mute) Once(photo);
}

void AudioManager::SFXgenericBtn() {
    if (!Mute) Once(genericBtn);
}

void AudioManager::SFXfanfare() {
    if (!Mute) Once(fanfare);
}

void AudioManager::SFXfanfareLong() {
    if (!Mute) Once(fanfareLong);
}

void AudioManager::SFXpaper() {
    if (!Mute) Once(paper, kPaperDelay);
}

void AudioManager::SFXpuff() {
    if (!Mute) Once(puffCloud);
}

void AudioManager::SFXdropBoard(float delay) {
    if (!Mute) Once(dropBoard, delay);
}

void AudioManager::SFXParticlesToPadlock() {
    if (!Mute) Restart(particlesToPadlock);
}

void AudioManager::SFXUnlockPattern() {
    if (!Mute) Restart(unlockPattern);
}

// Changes the pitch of the source that SFXdeletePearls also plays, so the pitch has to be put back
// afterwards. The deleteBtn sound plays along at its own pitch.
void AudioManager::SFXInvalidPatternSelected(float optionalPitch) {
    if (Mute) return;
    if (deletePearlsBtn) {
        deletePearlsBtn->SetPitch(optionalPitch);
        deletePearlsBtn->Play();
    }
    if (_resetPitchForSFXInvalidPatternSelectedCoroutine) {
        StopCoroutine(_resetPitchForSFXInvalidPatternSelectedCoroutine);
        _resetPitchForSFXInvalidPatternSelectedCoroutine = {};
    }
    // A pitch of 1 has already undone an earlier change, so no reset is needed.
    if (optionalPitch != 1.0f) {
        _resetPitchForSFXInvalidPatternSelectedCoroutine = StartCoroutine(ResetPitchWhenFinished(deletePearlsBtn));
    }
    Restart(deleteBtn);
}

Routine AudioManager::ResetPitchWhenFinished(Ref<AudioSource> source) {
    // A source destroyed while playing ends the wait too, hence the check before the pitch is set.
    co_await While([source] { return source && source->isPlaying(); });
    if (source) source->SetPitch(1.0f);
}

// Requests within kIroningSilence seconds of a stop are ignored, so those that keep coming do not
// bring the sound straight back.
void AudioManager::SFXstartIroning() {
    if (!Mute && !ironingWasStopped) Once(ironing);
}

void AudioManager::SFXstopIroning() {
    if (Mute) return;
    ironingWasStopped = true;
    if (ironing && ironing->isPlaying()) ironing->Stop();
    // A later stop restarts the silence, so it always lasts its full time from the last stop.
    if (ironingSilence_) StopCoroutine(ironingSilence_);
    // Stops at 0 and 3 seconds end the silence at 8, not at 5.
    ironingSilence_ = StartCoroutine(ClearIroningStopped());
}

Routine AudioManager::ClearIroningStopped() {
    co_await Seconds(kIroningSilence);
    ironingWasStopped = false;
}

void AudioManager::SFXbead() {
    if (!Mute) PlayInRotation(beadArray, curBead);
}

void AudioManager::SFXdeleteBead() {
    if (!Mute) PlayInRotation(beadDeleteArray, curDel);
}

// A completed fade-out leaves this source at volume 0, so SetSwipeRainbowVolume has to follow to
// make it heard again. That call acts only on a playing source, so start first and set the volume
// after.
void AudioManager::SFXStartSwipeRainbow() {
    if (!Mute) Once(swipeBoards);
}

void AudioManager::SetSwipeRainbowVolume(float vol) {
    if (swipeBoards && swipeBoards->isPlaying()) swipeBoards->SetVolume(vol);
}

void AudioManager::SFXStopSwipeRainbow() {
    if (swipeBoards && swipeBoards->isPlaying()) StartCoroutine(FadeOut(swipeBoards));
}

void AudioManager::SFXStartSwipeIslands() {
    const float now = Time::time();
    if (now - lastSwipeStartTime > coolDown) lastSwipeStartTime = now;
}

}  // namespace kivo
