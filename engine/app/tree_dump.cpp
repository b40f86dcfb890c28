/*
 * Builds one JSON document from the world by walking each scene's root objects and recursing
 * through their transforms. All objects of a scene land in one flat array, so the hierarchy shows
 * only in their paths and order.
 */
#include "engine/app/tree_dump.h"

#include <nlohmann/json.hpp>

#include "engine/app/screen_points.h"

namespace kivo {
namespace {

void AddObject(const GameObject& object, const std::string& parentPath, nlohmann::json& out) {
    // A root's path is its bare name, with no leading slash; a child "Wheel" of root "Car" becomes
    // "Car/Wheel".
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    const Vec3 position = object.transform().position();
    nlohmann::json entry = {
        {"path", path},
        {"active", object.activeInHierarchy()},
        {"position", {position.x, position.y, position.z}},
        {"screenRect", nullptr},
    };
    if (const std::optional<PixelRect> screen = ObjectScreenRect(object)) {
        const PixelRect rect = ScreenToScriptRect(*screen);
        entry["screenRect"] = {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
    }
    // Pushed before the recursion, so a parent's entry precedes those of its children.
    out.push_back(std::move(entry));
    for (const Transform* child : object.transform().children()) AddObject(child->gameObject(), path, out);
}

nlohmann::json SceneJson(const Scene& scene) {
    nlohmann::json objects = nlohmann::json::array();
    for (const GameObject* root : scene.GetRootGameObjects()) AddObject(*root, "", objects);
    return {{"name", scene.name()}, {"objects", std::move(objects)}};
}

}  // namespace

std::string SceneTreeJson(World& world) {
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& scene : world.scenes().loadedScenes()) scenes.push_back(SceneJson(*scene));
    // Kept objects live in a scene of their own, which the loop over loaded scenes does not visit.
    scenes.push_back(SceneJson(world.scenes().keptScene()));
    // Object names come from content: replace bytes that are not UTF-8 rather than fail.
    return nlohmann::json{{"scenes", std::move(scenes)}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace kivo
