#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/finishing/gallery_input_lock.h"
#include "game/finishing/piece_file.h"
#include "game/finishing/simple_data.h"
#include "game/light/fluorescent_color_and_material.h"

namespace kivo {

// The gallery's contents in the main menu: the finished-piece files, newest first, ten to a
// page on ten places around the gallery planet; each piece rebuilt from its file as one mesh
// of melted beads for the light and, with fluorescent beads, meshes per dark-mode material
// with cheap glow quads where the glow shader does not run.
class PopulateGallery : public Behaviour {
public:
    static constexpr std::int32_t kMeshLimit = 520;
    static constexpr std::int32_t kPageSize = 10;
    static constexpr float kPageLockSeconds = 0.5f;

    // Piece building: the templates and materials.
    std::shared_ptr<Mesh> meltedPearl;
    // A root with PearlProperties and CombinedPearlsLightBehaviour, and two inactive mesh
    // holders "CombinedPearls" and "ExtraPearls".
    Template ironedPearlsPrefab;
    // The dark-mode bead materials a file may name.
    std::vector<std::shared_ptr<Material>> darkBeadMaterials;
    // The dark-mode material of fluorescent beads where the glow shader does not run; its beads
    // get glow quads.
    std::shared_ptr<Material> lowQualityBeadFlourescentMaterial;
    // One glow quad: a mesh filter on the root or below.
    Template lowQualityGlowPrefab;
    std::vector<FluorescentColorAndMaterial> lowQualityGlowMaterials;
    // Draws the combined glow quads in their vertex colours.
    std::shared_ptr<Material> vertexColorGlow;
    std::int32_t meshLimit = kMeshLimit;
    // The main mesh of the piece built last.
    std::shared_ptr<Mesh> meshPearls;
    // The record read last.
    SimpleData simpleData;
    // The pieces of the current page, in build order.
    std::vector<Ref<GameObject>> pearlList;

    // The gallery: scene objects.
    // Parent of the ten places; shown only while the gallery is open.
    Ref<Transform> galleryParent;
    Ref<Transform> planetParent;
    Ref<Transform> rainbowObj;
    Ref<Transform> rainbowRotator;
    float sphereOffset = -0.8f;
    // The turn about the view axis with which a piece shows as the builder showed its board;
    // every place faces the main camera turned so, as an inspected piece does.
    Vec3 pieceTurn{0.0f};
    Ref<GameObject> openGalleryBtn;
    Ref<GameObject> pearlsNextBtn;
    Ref<GameObject> pearlsPrevBtn;

    std::string pearlFolder{kPieceFolder};
    std::string fileExtension{kPieceExtension};
    // Persistent data folder + pearlFolder.
    std::string pearlPath;
    // Full paths of the piece files found at the last refresh, of all of them newest first, and
    // of the current page's.
    std::vector<std::string> curFiles;
    std::vector<std::string> sortedNames;
    std::vector<std::string> fileNames;
    // The ten places "0" to "9".
    std::vector<Ref<GameObject>> markers;
    // Index in sortedNames of the current page's first file.
    std::int32_t curFirstGalleryObj = 0;
    // The gallery spinner on the same object.
    Ref<GalleryInputLock> spinGallery;
    bool galleryLoaded = false;
    // A piece was deleted since the last refresh.
    bool objWasDeleted = false;
    // A page change is in progress.
    bool setupLock = false;

    // Piece files counted at creation or at the last refresh; deletions do not lower it.
    std::int32_t NumberOfGalleryItems() const { return numberOfGalleryItems_; }
    void SetNumberOfGalleryItems(std::int32_t count) { numberOfGalleryItems_ = count; }

    // Shows or hides the pieces: the first page is built on first show, and a page that lost a
    // piece is rebuilt when the gallery is hidden.
    void ToggleGalleryContent(bool enabled);
    // The first piece of the page (the newest on the first page), or none.
    Ref<GameObject> ReturnFirstObj() const;
    // Deletes a piece and its file.
    void RemovePearlObj(GameObject* obj, const std::string& fileName);
    void NextPearls();
    void PrevPearls();
    void RefreshGallery(bool showActivity);

    // Reads a piece file and builds its piece, appended to pearlList; none for a file that is
    // not a piece.
    GameObject* LoadSimpleMesh(const std::string& path);
    GameObject* LoadDarkMeshesContainerWithFluorscentBeads(const FluorescentCombinedData& fluorescentCombinedData);
    // None when no dark bead material bears the name.
    GameObject* GenerateBeadMeshObject(const std::string& materialName,
                                       const std::vector<SerializableVector3Color32>& serializableVector3Color32List);
    GameObject* GenerateBeadMeshObject(const std::shared_ptr<Material>& material,
                                       const std::vector<SerializableVector3Color32>& serializableVector3Color32List);
    bool IsUsingLowQualityGlow(const std::shared_ptr<Material>& material) const;
    // One glow quad per bead whose colour has a glow material, all in one mesh "CombinedGlow".
    // Takes the beads' own colours, index for index with positions.
    GameObject* CreateLowQualityGlow(std::span<const Vec3> positions, std::span<const Color32> colors32);
    // The lowQualityMaterial of the last entry with the colour, or none.
    std::shared_ptr<Material> GetGlowMaterialFromColor(Color32 color32) const;
    static void SetVertexColors(Mesh& mesh, Color32 col);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    GameObject* BuildPiece(const std::string& path);
    // A new object of this scene drawing the mesh with the material.
    GameObject* CreateMeshObject(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    // The bead mesh of beads first to first + count − 1.
    std::shared_ptr<Mesh> BeadMesh(std::span<const Vec3> positions, std::span<const Color32> colors,
                                   std::size_t first, std::size_t count) const;
    std::size_t BeadsPerMesh() const;
    // Gives a holder of the piece template its mesh; false when it has no mesh filter.
    static bool ShowMesh(Transform& holder, std::shared_ptr<Mesh> mesh);
    void CreatePlaces();
    void PlaceOnPage(Transform& piece, Transform& place);
    void FacePlacesToCamera();
    void ChangePage(std::int32_t step);
    Routine DeactivateLock();

    std::int32_t numberOfGalleryItems_ = 0;
};

}  // namespace kivo
