#pragma once

#include <vector>

#include "engine/core/world.h"

namespace kivo {

class Animator;

// Advances the world's enabled animators in the frame's advance phase, after the tweens (0) and
// the spinning bodies (10).
class AnimatorSystem : public WorldService {
public:
    static constexpr int kAdvanceOrder = 20;

    explicit AnimatorSystem(World& world);

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void AdvanceAll();

    World& world_;
    std::vector<Animator*> animators_;
    bool advancing_ = false;
};

}  // namespace kivo
