/*
 * Builds in code the templates from which FXManager makes its particle effects and error markers.
 * A template is a callable that adds a new object to the scene it is given; its mesh and material
 * are made once, along with the template, and shared by the objects it produces. The three
 * particle effects differ only in the EffectLook they pass on, while the marker is an unlit ring.
 * AddEffects puts an FXManager in a scene and hands it all four.
 */
#include "game/audio/fx_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/audio/fx_manager.h"

namespace kivo {
namespace {

// About a peg's width: the spacing of pegs on a board is 0.044.
constexpr float kMarkerRadius = 0.024f;
constexpr float kMarkerThickness = 0.006f;

constexpr int kSoftParticleSize = 32;

}  // namespace

std::shared_ptr<Texture> SoftParticleTexture() {
    auto texture = std::make_shared<Texture>(kSoftParticleSize, kSoftParticleSize);
    texture->name = "SoftParticle";
    const float radius = kSoftParticleSize * 0.5f;
    for (int y = 0; y < kSoftParticleSize; ++y) {
        for (int x = 0; x < kSoftParticleSize; ++x) {
            // Measured from pixel centres, hence the 0.5: with a radius of 16, pixel (15, 15)
            // gives about 0.96 and a corner about -0.37. The clamp has to come before the
            // squaring, or the corners' negative values would turn positive and show.
            const float edge = 1.0f - std::hypot(x + 0.5f - radius, y + 0.5f - radius) / radius;
            // Bright in the middle, falling off smoothly to nothing at the rim.
            const float alpha = std::clamp(edge, 0.0f, 1.0f);
            texture->SetPixel(x, y, Color32{255, 255, 255, static_cast<std::uint8_t>(255.0f * alpha * alpha)});
        }
    }
    return texture;
}

namespace {

std::shared_ptr<Material> ParticleMaterial(const char* name) {
    auto material = std::make_shared<Material>(name, ShaderKind::Additive);
    material->SetMainTexture(SoftParticleTexture());
    return material;
}

// Everything an effect sets beyond the particle system's defaults.
struct EffectLook {
    // The template keeps only this pointer, so the text must outlive it, as a string literal does.
    const char* name;
    float duration;
    bool loop;
    float startLifetime;
    float startSpeed;
    float startSize;
    float endSize;
    Color startColor;
    Color endColor;
    float gravityModifier;
    float rateOverTime;
    int burst;
    Vec3 emitBoxSize;
    std::uint32_t randomSeed;
};

Template EffectTemplate(const EffectLook& look) {
    std::shared_ptr<Material> material = ParticleMaterial(look.name);
    // Captured by value, since the template runs after this function has returned.
    return [look, material](Scene& scene) {
        GameObject* root = scene.CreateGameObject(look.name);
        auto* effect = root->AddComponent<ParticleSystem>();
        effect->playOnAwake = false;
        effect->duration = look.duration;
        effect->loop = look.loop;
        effect->startLifetime = look.startLifetime;
        effect->startSpeed = look.startSpeed;
        effect->startSize = look.startSize;
        effect->endSize = look.endSize;
        effect->startColor = look.startColor;
        effect->endColor = look.endColor;
        effect->gravityModifier = look.gravityModifier;
        effect->rateOverTime = look.rateOverTime;
        if (look.burst > 0) effect->bursts = {ParticleSystem::Burst{0.0f, look.burst}};
        // Room for the burst, the particles alive at the steady rate, and 8 to spare: SecretFX
        // gets 12 + 30 * 1.2 + 8 = 56, PuffFX 24 + 0 + 8 = 32.
        effect->maxParticles = look.burst + static_cast<int>(look.rateOverTime * look.startLifetime) + 8;
        effect->emitBoxSize = look.emitBoxSize;
        effect->randomSeed = look.randomSeed;
        effect->material = material;
        return root;
    };
}

}  // namespace

Template PuffFxTemplate() {
    // The values go by position, so reordering the fields of EffectLook would silently change the
    // effects.
    return EffectTemplate({"PuffFX", 0.6f, false, 0.55f, 0.5f, 0.05f, 0.14f, {1.0f, 1.0f, 1.0f, 0.9f},
                           {0.9f, 0.95f, 1.0f, 0.0f}, 0.0f, 0.0f, 24, Vec3(0.03f), 11});
}

Template SecretFxTemplate() {
    // The only effect that loops and emits at a steady rate besides its burst, so it needs
    // stopping through StopSecretFX.
    return EffectTemplate({"SecretFX", 2.0f, true, 1.2f, 0.25f, 0.05f, 0.0f, {1.0f, 0.92f, 0.35f, 1.0f},
                           {1.0f, 0.55f, 0.9f, 0.0f}, -0.05f, 30.0f, 12, Vec3(0.6f, 0.6f, 0.1f), 23});
}

Template PickupStarFxTemplate() {
    return EffectTemplate({"PickupStarFX", 1.0f, false, 0.9f, 1.4f, 0.07f, 0.01f, {1.0f, 0.95f, 0.3f, 1.0f},
                           {1.0f, 0.6f, 0.1f, 0.0f}, 0.25f, 0.0f, 40, Vec3(0.05f), 37});
}

Template ValidationErrorTemplate() {
    // Made outside the lambda so that a whole pool of markers shares one mesh and material;
    // recolouring that material recolours them all.
    std::shared_ptr<Mesh> ring = MeshBuilders::Torus(kMarkerRadius, kMarkerThickness, 16, 6);
    auto material = std::make_shared<Material>("ValidationError", ShaderKind::Unlit);
    material->SetColor(Color{1.0f, 0.1f, 0.15f, 1.0f});
    return [ring, material](Scene& scene) {
        GameObject* marker = scene.CreateGameObject("ValidationError");
        marker->AddComponent<MeshFilter>()->SetSharedMesh(ring);
        marker->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return marker;
    };
}

FXManager& AddEffects(Scene& scene) {
    auto* fx = scene.CreateGameObject("FXManager")->AddComponent<FXManager>();
    // The component exists before its templates are set, so effects can be made from them only
    // later, as FXManager does at its start.
    fx->puffFxPrefab = PuffFxTemplate();
    fx->secretPrefab = SecretFxTemplate();
    fx->pickupStarPrefab = PickupStarFxTemplate();
    fx->validationErrorPrefab = ValidationErrorTemplate();
    fx->errorContainer = &scene.CreateGameObject("ValidationErrors")->transform();
    return *fx;
}

}  // namespace kivo
