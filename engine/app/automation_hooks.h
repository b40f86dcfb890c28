#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/math/types.h"

namespace kivo {

// A screen point a resolver found, in the engine's screen pixels (origin bottom-left, as
// touches and Camera::WorldToScreenPoint have them), or why there is none.
struct PointResult {
    bool found = false;
    Vec2 screen{0.0f};
    std::string error;

    static PointResult Found(Vec2 screen) { return {true, screen, {}}; }
    static PointResult Missing(std::string why) { return {false, Vec2(0.0f), std::move(why)}; }
};

// What game code tells the automation driver about itself: the points that scripts name
// as `NAME:ARGUMENT` (the builder's "peg:3"), and when a loaded scene is ready for input.
class AutomationHooks : public WorldService {
public:
    using PointResolver = std::function<PointResult(std::string_view argument)>;
    using SceneReadyPredicate = std::function<bool(std::string_view sceneName)>;

    explicit AutomationHooks(World&) {}

    // A component that registers a resolver unregisters it when it goes.
    void RegisterPointResolver(std::string name, PointResolver resolver);
    void UnregisterPointResolver(std::string_view name);
    PointResult ResolvePoint(std::string_view name, std::string_view argument) const;

    // A loaded scene counts as ready once this also holds (the game's loading screen has
    // gone); without one, loaded is ready.
    void SetSceneReadyPredicate(SceneReadyPredicate predicate) { sceneReady_ = std::move(predicate); }
    bool IsSceneReady(std::string_view sceneName) const;

private:
    std::map<std::string, PointResolver, std::less<>> resolvers_;
    SceneReadyPredicate sceneReady_;
};

// Shorthands on the current world.
void RegisterPointResolver(std::string name, AutomationHooks::PointResolver resolver);
void UnregisterPointResolver(std::string_view name);
void SetSceneReadyPredicate(AutomationHooks::SceneReadyPredicate predicate);

}  // namespace kivo
