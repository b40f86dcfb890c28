/*
 * Holds the point resolvers that game code registers by name, together with its test for a ready
 * scene, and consults them on request. The free functions forward to the service of whichever
 * world is current when they are called.
 */
#include "engine/app/automation_hooks.h"

namespace kivo {

void AutomationHooks::RegisterPointResolver(std::string name, PointResolver resolver) {
    // A second registration under the same name replaces the first.
    resolvers_.insert_or_assign(std::move(name), std::move(resolver));
}

void AutomationHooks::UnregisterPointResolver(std::string_view name) {
    // The map's transparent comparison finds the name without building a string; an unknown name
    // is ignored.
    if (auto found = resolvers_.find(name); found != resolvers_.end()) resolvers_.erase(found);
}

PointResult AutomationHooks::ResolvePoint(std::string_view name, std::string_view argument) const {
    auto found = resolvers_.find(name);
    if (found != resolvers_.end()) return found->second(argument);
    std::string known;
    // Lists the registered names, in the map's sorted order, so a misspelt name is easy to spot in
    // the message.
    for (const auto& [registered, resolver] : resolvers_) known += (known.empty() ? "" : ", ") + registered;
    return PointResult::Missing("no point resolver \"" + std::string(name) + "\" is registered" +
                                (known.empty() ? std::string() : " (there are: " + known + ")"));
}

bool AutomationHooks::IsSceneReady(std::string_view sceneName) const {
    return sceneReady_ == nullptr || sceneReady_(sceneName);
}

void RegisterPointResolver(std::string name, AutomationHooks::PointResolver resolver) {
    World::Current().Service<AutomationHooks>().RegisterPointResolver(std::move(name), std::move(resolver));
}

void UnregisterPointResolver(std::string_view name) {
    World::Current().Service<AutomationHooks>().UnregisterPointResolver(name);
}

void SetSceneReadyPredicate(AutomationHooks::SceneReadyPredicate predicate) {
    World::Current().Service<AutomationHooks>().SetSceneReadyPredicate(std::move(predicate));
}

}  // namespace kivo
