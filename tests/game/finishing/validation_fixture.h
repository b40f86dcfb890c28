/*
 * Sets up a small builder scene for tests of bead validation. Wanted beads go into the pattern
 * through Want and placed beads into the pool through Place; the positions of the markers used
 * come back from Marked, to be compared with MarkerAt.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "game/audio/fx_manager.h"
#include "game/audio/fx_templates.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/position_key.h"
#include "game/finishing/iron_combine.h"
#include "game/finishing/pattern_creator.h"
#include "game/frame/public_static_vars.h"

namespace kivo::test {

inline constexpr Color32 kRed{222, 34, 38, 255};
inline constexpr Color32 kBlue{30, 110, 220, 255};

// The builder's controller (bead input and ironing), the pattern and a pool of eight error
// markers; beads are placed straight into the pool, each with its coloured body as first child.
template <class Base = ::testing::Test>
class ValidationFixture : public Base {
protected:
    static constexpr int kMarkers = 8;

    ValidationFixture() {
        world_.scenes().Register("Builder", [](Scene&) {});
        world_.scenes().LoadScene("Builder");
        GameObject* controller = world_.CreateGameObject("Controller");
        iron_ = controller->AddComponent<IronCombine>();
        pearls_ = controller->AddComponent<PearlInteraction>();
        pearls_->pearlParent = &world_.CreateGameObject("Pearls")->transform();
        pattern_ = world_.CreateGameObject("Pattern")->AddComponent<PatternCreator>();
        fx_ = world_.CreateGameObject("FX")->AddComponent<FXManager>();
        fx_->validationErrorPrefab = ValidationErrorTemplate();
        fx_->errorContainer = &world_.CreateGameObject("Errors")->transform();
        // The prefab and the container are set first, because the pool of markers is prepared from
        // them here.
        fx_->PrepareValidationError(kMarkers);
        // Static values outlive a test, so leftovers are cleared before patternFile is set, and
        // the destructor clears them again.
        PublicStaticVars::Reset();
        PublicStaticVars::patternFile = "hjerte";
    }
    ~ValidationFixture() override { PublicStaticVars::Reset(); }

    void Want(float x, float y, Color32 colour) { pattern_->patternDict.Add(PositionKey(x, y), colour); }
    // Keeps pearlPool and pearlMeshFilters in step, so index i means the same bead in both, and
    // curPearl equal to the number of beads in the pool.
    void Place(float x, float y, Color32 colour) {
        GameObject* bead = world_.CreateGameObject("Pearl", pearls_->pearlParent.Get());
        bead->transform().SetLocalPosition(Vec3(x, y, 0.0f));
        GameObject* body = world_.CreateGameObject("Body", &bead->transform());
        auto* filter = body->AddComponent<MeshFilter>();
        filter->SetMesh(MeshBuilders::Quad(0.01f, 0.01f));
        filter->mesh()->SetColor(colour);
        pearls_->pearlPool.emplace_back(bead);
        pearls_->curPearl = static_cast<std::int32_t>(pearls_->pearlPool.size());
        iron_->pearlMeshFilters.emplace_back(filter);
    }
    // Where the markers were put, in the order they were used.
    std::vector<Vec3> Marked() const {
        std::vector<Vec3> marked;
        // curError bounds the loop to the markers already used, so the idle ones in the pool are
        // left out.
        for (int i = 0; i < fx_->curError; ++i) marked.push_back(fx_->errorArray.at(i)->transform().position());
        return marked;
    }
    // Markers are expected with x and y negated and a fixed z, so a bead at (1, 2) is marked at
    // (-1, -2, -0.04).
    static Vec3 MarkerAt(float x, float y) { return Vec3(-x, -y, -0.04f); }

    World world_;
    IronCombine* iron_ = nullptr;
    PearlInteraction* pearls_ = nullptr;
    PatternCreator* pattern_ = nullptr;
    FXManager* fx_ = nullptr;
};

}  // namespace kivo::test
