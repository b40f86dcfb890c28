#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/glow_effect.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_manager_object.h"
#include "game/light/light_control.h"

namespace kivo::test {

// A scene lit as the builder and the gallery are: the main camera with its glow effect, the
// light switch with a world root and a UI root, and the kept audio object whose switch sound
// is a short clip. Objects are made inside the scene build, so their fields are set before
// they wake, as in the game.
class LightFixture : public ::testing::Test {
protected:
    static constexpr const char* kSwitchClip = "switch";

    LightFixture() {
        Log::SetEchoToStandardError(false);
        audio_ = CreateAudioManagerObject(world_.scenes().keptScene())->GetComponent<AudioManager>();
        audio_->selectColorBtn->SetClip(std::make_shared<AudioClip>(kSwitchClip, 1000, 1, std::vector<float>(100)));
    }

    // Builds the scene; extra adds the test's objects inside the same build.
    void BuildScene(const std::function<void(Scene&)>& extra = {}) {
        world_.scenes().Register("Lit", [this, extra](Scene& scene) {
            GameObject* camera = scene.CreateGameObject("Main Camera");
            camera->AddComponent<Camera>()->isMain = true;
            glow_ = camera->AddComponent<GlowEffect>();
            root_ = &scene.CreateGameObject("World")->transform();
            uiRoot_ = &scene.CreateGameObject("Canvas")->transform();
            light_ = scene.CreateGameObject("LightControl")->AddComponent<LightControl>();
            light_->root = root_;
            light_->uiRoot = uiRoot_;
            if (extra) extra(scene);
        });
        world_.scenes().LoadScene("Lit");
        world_.Step();
    }

    // Switches the light and lets the switch sound end.
    void Toggle(bool silently = false) {
        light_->ToggleLight(silently);
        world_.StepSeconds(0.2);
    }

    int SwitchSounds() {
        auto& backend = static_cast<NullAudioBackend&>(world_.Service<AudioSystem>().backend());
        return backend.Count(NullAudioBackend::EventKind::Start, kSwitchClip);
    }

    // An object drawing a quad, with a renderer for a light behaviour to switch.
    static GameObject* Drawn(Scene& scene, const std::string& name, Transform* parent) {
        GameObject* object = scene.CreateGameObject(name, parent);
        object->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilders::Quad(1.0f, 1.0f));
        object->AddComponent<MeshRenderer>();
        return object;
    }

    static std::shared_ptr<Material> MaterialOf(const GameObject& object) {
        return object.GetComponent<MeshRenderer>()->sharedMaterial();
    }

    World world_;
    LogCapture log_;
    AudioManager* audio_ = nullptr;
    GlowEffect* glow_ = nullptr;
    Transform* root_ = nullptr;
    Transform* uiRoot_ = nullptr;
    LightControl* light_ = nullptr;
};

}  // namespace kivo::test
