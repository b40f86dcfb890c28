/*
 * Builds one board of the menu's ring as a single mesh under an object that carries the collider.
 * BuildRingBoard reads the peg layout, then the back plate, and hands both to BoardMesh, or uses
 * PlaceholderMesh when either is absent. Read and parse failures are logged and become an empty
 * optional, so the caller still gets a board.
 */
#include "scenes/menu_boards.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/content_path.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builders.h"
#include "game/builder/back_plate.h"
#include "game/builder/board_frame.h"
#include "game/builder/board_templates.h"
#include "game/builder/peg_layout.h"

namespace kivo {
namespace {

// A peg of the ring's boards: plain, few vertices, a little darker than the builder's.
constexpr float kPegRadius = 0.015f;
constexpr float kPegHeight = 0.02f;
// Each peg's vertices are copied into the combined mesh, so a higher count costs once per peg.
constexpr int kPegSegments = 6;
constexpr Color32 kRingPegColor{215, 212, 205, 255};
constexpr float kPlaceholderRadius = 0.5f;
constexpr float kColliderDepth = 0.1f;

std::optional<PegLayout> ReadLayout(std::string_view name) {
    const std::string file = std::string(name) + ".svg";
    Result<std::string> text = ReadStoredText(StreamingAssetsPath() + "/SVG/" + file, kMaxContentFileBytes);
    if (!text.Ok()) {
        Log::Error("Failed to load file. Reason: " + text.error);
        return std::nullopt;
    }
    Result<PegLayout> layout = ReadPegLayout(file, text.value, kBuilderScaleFactor);
    if (!layout.Ok()) {
        Log::Error("Failed to load file. Reason: " + layout.error);
        return std::nullopt;
    }
    return std::move(layout.value);
}

std::optional<BackPlateData> ReadPlate(const AssetCatalog& catalog, std::string_view name) {
    Result<std::string> json = catalog.ReadTextNow("Pegboards/" + std::string(name));
    if (!json.Ok()) {
        Log::Error("Failed to load file. Reason: " + json.error);
        return std::nullopt;
    }
    Result<BackPlateData> plate = ReadBackPlate(name, json.value);
    if (!plate.Ok()) {
        Log::Error("Failed to load file. Reason: " + plate.error);
        return std::nullopt;
    }
    return plate.value;
}

// The board as the builder shows it, about its centre: the plate turned by its plateRot, and
// the pegs where board (x, y) lies at world (−x, −y), rising towards the camera.
std::shared_ptr<Mesh> BoardMesh(const PegLayout& layout, const BackPlateData& plate) {
    std::vector<CombineInstance> parts;
    std::shared_ptr<Mesh> plateMesh = BackPlateMesh(plate);
    // Colours go into the meshes before the merge, because one lit material draws plate and pegs
    // together.
    plateMesh->SetColor(plate.color);
    parts.push_back({plateMesh, glm::mat4_cast(Euler(plate.plateRot))});

    std::shared_ptr<Mesh> peg = MeshBuilders::Cylinder(kPegRadius, kPegHeight, kPegSegments);
    peg->SetColor(kRingPegColor);
    // The plate stays at the mesh's origin, so a peg is placed relative to it: world (−x, −y)
    // minus platePos. With platePos (2, 1) and a peg at (3, 4), centre is (−2, −1) and local is
    // (−5, −5).
    const Vec2 centre(-plate.platePos.x, -plate.platePos.y);
    for (const Vec2& position : layout.pegs) {
        const Vec2 local = centre - position;
        parts.push_back({peg, glm::translate(Mat4(1.0f), Vec3(local, -kPegHeight * 0.5f))});
    }
    auto mesh = std::make_shared<Mesh>("RingBoard");
    mesh->CombineMeshes(parts);
    return mesh;
}

std::shared_ptr<Mesh> PlaceholderMesh() {
    std::shared_ptr<Mesh> disc = MeshBuilders::Disc(kPlaceholderRadius, 24);
    disc->SetColor(kPegColor);
    return disc;
}

}  // namespace

GameObject* BuildRingBoard(ShapeKit& kit, const AssetCatalog& catalog, std::string_view name, Transform& parent,
                           int layer) {
    GameObject* board = kit.Group(std::string(name), &parent);
    board->SetLayer(layer);
    const std::optional<PegLayout> layout = ReadLayout(name);
    // A board needs both files, so after a failed layout the plate is not read and only one error
    // is logged.
    const std::optional<BackPlateData> plate = layout ? ReadPlate(catalog, name) : std::nullopt;
    std::shared_ptr<Mesh> mesh = layout && plate ? BoardMesh(*layout, *plate) : PlaceholderMesh();
    // Taken before the next line moves the mesh away and leaves this pointer empty.
    const Bounds bounds = mesh->bounds();
    kit.AddWith("Look", &board->transform(), std::move(mesh), kit.litMaterial());
    auto* collider = board->AddComponent<BoxCollider>();
    // Width and height follow the chosen mesh, placeholder included; the depth is fixed, reaching
    // from −0.05 to 0.05 about the object.
    collider->SetCenter({(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f, 0.0f});
    collider->SetSize({bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y, kColliderDepth});
    return board;
}

}  // namespace kivo
