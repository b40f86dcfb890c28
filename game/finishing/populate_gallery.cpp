/*
 * Shows saved piece files on ten places around a planet, one page at a time. Awake finds or
 * creates the folder and makes the places, but reads no piece until the gallery is first opened.
 * RefreshGallery then lists the folder afresh, picks the page at curFirstGalleryObj and passes
 * each path through LoadSimpleMesh to BuildPiece, which appends the finished object to pearlList.
 * Page turns and deletions change the index or the files and go back through RefreshGallery, so
 * the disk decides what is shown. LateUpdate keeps the places facing the camera while the content
 * is visible.
 */
#include "game/finishing/populate_gallery.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "engine/core/log.h"
#include "engine/device/busy_indicator.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/math/bounds.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/finishing/bead_mesh.h"
#include "game/finishing/pearl_properties.h"
#include "game/finishing/simple_data_stream.h"
#include "game/light/bead_materials.h"
#include "game/light/combined_pearls_light_behaviour.h"
#include "game/light/light_control.h"

namespace kivo {
namespace {

// World positions of the ten places around the planet; place k holds a page's k-th piece.
constexpr std::array<Vec3, PopulateGallery::kPageSize> kPlacePositions{{
    {1.4595f, 0.09944f, -2.2293f},
    {2.86857f, -0.6114f, 0.79994f},
    {-2.6225f, -1.5883f, -1.6651f},
    {-0.0134f, -2.9479f, -2.7498f},
    {2.35569f, -3.3398f, -0.8508f},
    {0.78751f, -3.6186f, 2.13292f},
    {0.51065f, -0.2259f, 2.78825f},
    {-2.3778f, -0.3412f, 1.63134f},
    {-1.5129f, 1.20401f, -0.2396f},
    {-1.6939f, -4.0864f, 0.31466f},
}};
// A local scale, so a place's final size also depends on the scale of galleryParent.
constexpr Vec3 kPlaceScale{0.1f};
// The z of the lit holder and of the dark container alike, so both looks of a piece lie at the
// same depth.
constexpr float kPieceDepth = -0.05f;
constexpr float kGlowDepth = -0.001f;

}  // namespace

// At creation rather than at the first frame: the menu controller's Start may open the gallery
// at once (back from ironing), and then the folder and the places must already be there.
void PopulateGallery::Awake() {
    // May be null; the page lock checks it before each use.
    spinGallery = gameObject().GetComponent<GalleryInputLock>();
    pearlPath = PersistentDataPath() + pearlFolder;
    if (DirectoryExists(pearlPath)) {
        const auto listed = ListFiles(pearlPath, "*" + fileExtension);
        if (!listed.Ok()) Log::Error(listed.error);
        numberOfGalleryItems_ = static_cast<std::int32_t>(listed.value.size());
    } else {
        // A failure is only logged: the places are still made below, and a later refresh lists the
        // folder again.
        if (const Status created = CreateDirectory(pearlPath); !created.Ok()) Log::Error(created.error);
        numberOfGalleryItems_ = 0;
    }

    const Vec3 sphereCentre{0.0f, sphereOffset, 0.0f};
    for (const Ref<Transform>& centred : {planetParent, rainbowObj, rainbowRotator}) {
        if (centred) centred->SetPosition(sphereCentre);
    }
    // CreatePlaces sets world positions, so kPlacePositions holds for the planet at this turn of
    // 180 degrees. The turn to 213.5 has to come after it, carrying whatever hangs under the
    // planet 33.5 degrees further; turning first would leave the places at the unturned positions.
    if (planetParent) planetParent->SetLocalEulerAngles({0.0f, 180.0f, 90.0f});
    ToggleGalleryContent(false);
    CreatePlaces();
    if (planetParent) planetParent->SetLocalEulerAngles({0.0f, 213.5f, 90.0f});
}

// Appends to markers without clearing it, so it must run once: markers[k] has to stay the place at
// kPlacePositions[k].
void PopulateGallery::CreatePlaces() {
    for (std::size_t k = 0; k < kPlacePositions.size(); ++k) {
        GameObject* place = gameObject().scene()->CreateGameObject(std::to_string(k));
        markers.emplace_back(place);
        // Parent first: the local scale is relative to it, and the world position below is
        // resolved against it.
        place->transform().SetParent(galleryParent.Get());
        place->transform().SetLocalScale(kPlaceScale);
        place->transform().SetPosition(kPlacePositions[k]);
    }
}

// Rebuilds the current page from the folder. Stop is called on both ways out, even when
// showActivity is false and Start was not called here.
void PopulateGallery::RefreshGallery(bool showActivity) {
    if (showActivity) BusyIndicator::Start();
    // Cleared because the listing below already reflects earlier deletions; left set, the next
    // hiding of the gallery would rebuild the page again for nothing.
    objWasDeleted = false;
    // The list can hold references whose object is already gone, hence the check before Destroy.
    for (const Ref<GameObject>& piece : pearlList) {
        if (piece) gameObject().world().Destroy(piece.Get());
    }
    pearlList.clear();

    auto listed = ListFiles(pearlPath, "*" + fileExtension);
    if (!listed.Ok()) Log::Error(listed.error);
    curFiles = std::move(listed.value);
    numberOfGalleryItems_ = static_cast<std::int32_t>(curFiles.size());
    if (curFiles.empty()) {
        Log::Info("no files available");
        SetActiveIfAlive(openGalleryBtn, false);
        // An empty gallery has no pages to go to.
        SetActiveIfAlive(pearlsPrevBtn, false);
        SetActiveIfAlive(pearlsNextBtn, false);
        BusyIndicator::Stop();
        return;
    }

    sortedNames = curFiles;
    // Descending order of the whole path, compared character by character and not as numbers: in
    // one folder a name starting with 9 comes before one starting with 10.
    std::sort(sortedNames.begin(), sortedNames.end(), std::greater<>());
    // A page past the end (the next button pressed after a deletion on the page before, or
    // files gone meanwhile) shows the last page instead of an empty one.
    const auto count = static_cast<std::int32_t>(sortedNames.size());
    // Integer division rounds down to the start of a page. With 20 files and an index of 20, (20 -
    // 1) / 10 * 10 gives 10, the second page. The max below handles the other end, where stepping
    // back from 0 gives -10.
    if (curFirstGalleryObj >= count) curFirstGalleryObj = (count - 1) / kPageSize * kPageSize;
    curFirstGalleryObj = std::max(curFirstGalleryObj, 0);

    const auto pageBegin = sortedNames.begin() + curFirstGalleryObj;
    // The index is now within 0 to count - 1, so the range stays inside sortedNames. With 23 files
    // and an index of 20, min(10, 3) takes the last three.
    fileNames.assign(pageBegin, pageBegin + std::min(kPageSize, count - curFirstGalleryObj));
    for (const std::string& path : fileNames) LoadSimpleMesh(path);
    // A file that failed to load added nothing to pearlList, so later pieces move up and the gap
    // falls at the end of the page. An index here therefore need not match the same index in
    // fileNames.
    for (std::size_t k = 0; k < pearlList.size() && k < markers.size(); ++k) {
        if (pearlList[k] && markers[k]) PlaceOnPage(pearlList[k]->transform(), markers[k]->transform());
    }

    SetActiveIfAlive(pearlsPrevBtn, curFirstGalleryObj > 0);
    // With 25 files the button shows at index 10, as 15 > 10, and hides at index 20, as 5 is not.
    SetActiveIfAlive(pearlsNextBtn, numberOfGalleryItems_ - curFirstGalleryObj > kPageSize);
    BusyIndicator::Stop();
}

// The piece takes its place's turn, mirrored in x as the writer stores it.
void PopulateGallery::PlaceOnPage(Transform& piece, Transform& place) {
    piece.SetParent(&place);
    piece.SetLocalPosition(Vec3(0.0f));
    piece.SetLocalRotation(kIdentityRotation);
    Vec3 scale = piece.localScale();
    scale.x = -scale.x;
    piece.SetLocalScale(scale);
    FacePlacesToCamera();
}

// After the sphere has moved this frame: a piece turned with the sphere would show its edge at
// the sphere's sides, so each place looks at the camera from wherever the spin has taken it.
void PopulateGallery::LateUpdate() {
    if (galleryParent && galleryParent->gameObject().activeInHierarchy()) FacePlacesToCamera();
}

// Without a main camera the places keep their last rotation.
void PopulateGallery::FacePlacesToCamera() {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const Transform& view = camera->transform();
    const Quat turn = Euler(pieceTurn);
    for (const Ref<GameObject>& marker : markers) {
        if (!marker) continue;
        Transform& place = marker->transform();
        // The look direction runs from the camera out through the place. pieceTurn stands on the
        // right of the product, so it turns the place about its own axes after it has been aimed.
        place.SetRotation(LookRotation(place.position() - view.position(), view.up()) * turn);
    }
}

// The first opening loads the page, and later ones only show it again. Pages changed by deletions
// are rebuilt on hiding, after the content is switched off, so the gaps close out of sight and the
// next opening finds a full page.
void PopulateGallery::ToggleGalleryContent(bool enabled) {
    if (enabled) {
        if (!galleryLoaded) {
            RefreshGallery(false);
            galleryLoaded = true;
        }
        if (galleryParent) galleryParent->gameObject().SetActive(true);
        return;
    }
    if (galleryParent) galleryParent->gameObject().SetActive(false);
    if (objWasDeleted) RefreshGallery(true);
}

// Gives a null reference for an empty page. After a deletion this is the first remaining piece,
// which may stand at a place other than the first until the next refresh.
Ref<GameObject> PopulateGallery::ReturnFirstObj() const {
    return pearlList.empty() ? Ref<GameObject>() : pearlList.front();
}

// fileName must be the full path as listed, since it is both matched against sortedNames and
// passed to DeleteFile. The remaining pieces keep their places until a refresh.
void PopulateGallery::RemovePearlObj(GameObject* obj, const std::string& fileName) {
    std::erase(sortedNames, fileName);
    std::erase_if(pearlList, [obj](const Ref<GameObject>& piece) { return piece == obj; });
    // If the file can't be deleted the piece still leaves the page, but it comes back at the next
    // refresh, which reads the folder.
    if (const Status deleted = DeleteFile(fileName); !deleted.Ok()) {
        Log::Error("Failed to delete file. Reason: " + deleted.error);
    }
    if (obj != nullptr) gameObject().world().Destroy(obj);
    objWasDeleted = true;
    // Emptying a later page steps back at once, for example from index 20 to 10. An emptied first
    // page waits for the refresh on hiding, with objWasDeleted still set.
    if (pearlList.empty() && curFirstGalleryObj > 0) {
        curFirstGalleryObj -= kPageSize;
        RefreshGallery(true);
    }
}

void PopulateGallery::NextPearls() { ChangePage(kPageSize); }

void PopulateGallery::PrevPearls() { ChangePage(-kPageSize); }

// Does not check the step against the number of files, because RefreshGallery brings the index
// back into range. setupLock drops presses that arrive before DeactivateLock has run out, so a
// quick double press turns one page.
void PopulateGallery::ChangePage(std::int32_t step) {
    if (setupLock) return;
    setupLock = true;
    if (spinGallery) spinGallery->inputLock = true;
    curFirstGalleryObj += step;
    RefreshGallery(true);
    StartCoroutine(DeactivateLock());
}

// Outlives the ChangePage call that starts it: the page is already rebuilt when the wait begins,
// and both flags set there are cleared together after it.
Routine PopulateGallery::DeactivateLock() {
    co_await Seconds(kPageLockSeconds);
    if (spinGallery) spinGallery->inputLock = false;
    setupLock = false;
}

GameObject* PopulateGallery::LoadSimpleMesh(const std::string& path) {
    // Reset first, so that a failed load leaves an empty record and not the previous piece's data.
    simpleData = SimpleData{};
    const Result<std::vector<std::uint8_t>> bytes = ReadStoredBytes(path, kMaxPieceFileBytes);
    if (!bytes.Ok()) {
        Log::Error("Failed to load file. Reason: " + bytes.error);
        return nullptr;
    }
    Result<SimpleData> read = ReadSimpleDataStream(bytes.value);
    if (!read.Ok()) {
        Log::Error("Failed to load file. Reason: " + path + " is not a piece: " + read.error);
        return nullptr;
    }
    simpleData = std::move(read.value);
    return BuildPiece(path);
}

// Works on the simpleData member, which LoadSimpleMesh must have filled; path serves only for the
// piece's properties and the log. On failure nothing is added to pearlList and the objects made so
// far are destroyed.
GameObject* PopulateGallery::BuildPiece(const std::string& path) {
    GameObject* dark = nullptr;
    // A file may hold the fluorescent record with a null map: it has no dark meshes, and the
    // piece keeps the fallback look rather than vanishing in the dark.
    if (simpleData.fluroscentCombinedData && simpleData.fluroscentCombinedData->combinedData) {
        dark = LoadDarkMeshesContainerWithFluorscentBeads(*simpleData.fluroscentCombinedData);
    }

    std::vector<Vec3> positions;
    std::vector<Color32> colors;
    positions.reserve(simpleData.pos.size());
    colors.reserve(simpleData.colors.size());
    for (const SerializableVector3& position : simpleData.pos) positions.push_back(position.V3());
    for (const SerializableColor32& color : simpleData.colors) colors.push_back(color.C32());
    const std::size_t n = positions.size();
    // The first mesh takes up to the limit and the extra mesh the rest: with a limit of 1000, 2500
    // beads split into 1000 and 1500.
    const std::size_t mainCount = std::min(n, BeadsPerMesh());
    meshPearls = BeadMesh(positions, colors, 0, mainCount);
    // 32-bit indices: the extra mesh takes every bead beyond the first mesh, however many.
    std::shared_ptr<Mesh> extraMesh = n > mainCount ? BeadMesh(positions, colors, mainCount, n - mainCount) : nullptr;
    Bounds picture = meshPearls->bounds();
    if (extraMesh != nullptr) picture.Encapsulate(extraMesh->bounds());

    World& world = gameObject().world();
    GameObject* piece = ironedPearlsPrefab ? world.Instantiate(ironedPearlsPrefab, Vec3(0.0f), kIdentityRotation) : nullptr;
    Transform* combined = piece != nullptr ? piece->transform().Find("CombinedPearls") : nullptr;
    if (combined == nullptr || !ShowMesh(*combined, meshPearls)) {
        Log::Error("The piece template has no \"CombinedPearls\" mesh holder to show " + path);
        if (piece != nullptr) world.DestroyImmediate(piece);
        // The dark container is not yet attached to the piece at this point, so destroying the
        // piece would leave it behind in the scene.
        if (dark != nullptr) world.DestroyImmediate(dark);
        return nullptr;
    }
    if (auto* properties = piece->GetComponent<PearlProperties>()) properties->SetFilePath(path);

    const Vec3 meshPosition{simpleData.offsetX, simpleData.offsetY, kPieceDepth};
    combined->SetLocalPosition(meshPosition);
    // Where the picture is and no larger: a tap beside a small piece picks the piece drawn there.
    if (auto* collider = piece->GetComponent<BoxCollider>()) {
        // The bounds are in mesh coordinates while the collider sits on the piece itself, so the
        // centre needs the same offset as the holder: a picture centred at x = 1 with an offsetX
        // of 0.5 gives 1.5.
        collider->SetCenter(meshPosition + picture.Center());
        collider->SetSize(picture.Size());
    }
    auto* light = piece->GetComponent<CombinedPearlsLightBehaviour>();
    if (light != nullptr) light->lightSubObject = &combined->gameObject();
    if (dark != nullptr) {
        // Beside the lit holder and not under it, since a child disappears when its parent is
        // deactivated and the two looks have to switch independently.
        dark->transform().SetParent(combined->parent());
        dark->transform().SetLocalPosition(meshPosition);
        if (light != nullptr) light->fluorescentChildObject = dark;
    }
    combined->gameObject().SetActive(true);

    Transform* extra = piece->transform().Find("ExtraPearls");
    if (extraMesh != nullptr && extra != nullptr && ShowMesh(*extra, std::move(extraMesh))) {
        // Under the lit holder, which places it, so that the dark hides the extra beads with
        // the others instead of leaving them lit over the dark meshes.
        extra->SetParent(combined, false);
        // Zero because the parent already carries meshPosition; setting it here too would apply
        // the offset twice.
        extra->SetLocalPosition(Vec3(0.0f));
        extra->gameObject().SetActive(true);
    }
    // The light behaviour takes the switch's look at its Start, a frame from now: until then a
    // piece with dark meshes would show both looks (and in a scene without a switch, for ever).
    if (light != nullptr && dark != nullptr) {
        const LightControl* lightControl = LightControl::Find();
        // A scene without a light control counts as lit.
        light->ToggleLight(lightControl == nullptr || lightControl->isLightOn);
    }
    pearlList.emplace_back(piece);
    return piece;
}

// Returns a container even if no material matched. Each entry of the map becomes one child, and an
// entry whose material is unknown is logged and skipped without stopping the others.
GameObject* PopulateGallery::LoadDarkMeshesContainerWithFluorscentBeads(
    const FluorescentCombinedData& fluorescentCombinedData) {
    GameObject* container = gameObject().scene()->CreateGameObject("Dark Combined Pearls");
    if (!fluorescentCombinedData.combinedData) return container;
    for (const auto& [materialName, beads] : *fluorescentCombinedData.combinedData) {
        if (GameObject* subMesh = GenerateBeadMeshObject(materialName, beads)) {
            subMesh->transform().SetParent(&container->transform());
        }
    }
    return container;
}

GameObject* PopulateGallery::GenerateBeadMeshObject(
    const std::string& materialName, const std::vector<SerializableVector3Color32>& serializableVector3Color32List) {
    // Takes the first material with exactly this name; empty slots in the list are passed over
    // before their name is read.
    const auto found = std::find_if(darkBeadMaterials.begin(), darkBeadMaterials.end(),
                                    [&](const auto& material) { return material && material->name == materialName; });
    if (found == darkBeadMaterials.end()) {
        Log::Error("material " + materialName + " is null");
        return nullptr;
    }
    return GenerateBeadMeshObject(*found, serializableVector3Color32List);
}

// material must not be null, as its name is read below; the overload above guarantees that. Beads
// are split between two meshes as in BuildPiece.
GameObject* PopulateGallery::GenerateBeadMeshObject(
    const std::shared_ptr<Material>& material, const std::vector<SerializableVector3Color32>& serializableVector3Color32List) {
    const bool lowQuality = IsUsingLowQualityGlow(material);
    std::vector<Vec3> positions;
    std::vector<Color32> colors;
    positions.reserve(serializableVector3Color32List.size());
    colors.reserve(serializableVector3Color32List.size());
    for (const SerializableVector3Color32& bead : serializableVector3Color32List) {
        positions.push_back(bead.serializableVector3.V3());
        colors.push_back(bead.serializableColor32.C32());
    }
    const std::size_t n = positions.size();
    const std::size_t mainCount = std::min(n, BeadsPerMesh());

    GameObject* object = CreateMeshObject("Dark Beads Sub Mesh " + material->name,
                                          BeadMesh(positions, colors, 0, mainCount), material);
    if (n > mainCount) {
        GameObject* extra = CreateMeshObject("Dark Beads Sub Mesh (Extra Beads) " + material->name,
                                             BeadMesh(positions, colors, mainCount, n - mainCount), material);
        extra->transform().SetParent(&object->transform());
    }
    // Uses the full lists and not the split ones, so a single glow mesh covers the extra beads
    // too.
    if (lowQuality) CreateLowQualityGlow(positions, colors)->transform().SetParent(&object->transform());
    return object;
}

// Compares identity, not name, and a null material never counts, even when the low quality field
// is unset.
bool PopulateGallery::IsUsingLowQualityGlow(const std::shared_ptr<Material>& material) const {
    return material != nullptr && material == lowQualityBeadFlourescentMaterial;
}

// Every bead's quad is the template's quad moved to the bead, so the template is made once and
// its mesh, coloured once per glow material, combined at each bead: the same mesh as one quad
// object per bead would give, without a thousand objects made and destroyed per piece.
GameObject* PopulateGallery::CreateLowQualityGlow(std::span<const Vec3> positions, std::span<const Color32> colors32) {
    GameObject* container = gameObject().scene()->CreateGameObject("Low Quality Glow Container");
    std::vector<CombineInstance> quads;
    World& world = gameObject().world();
    GameObject* quad = lowQualityGlowPrefab ? world.Instantiate(lowQualityGlowPrefab, Vec3(0.0f), kIdentityRotation) : nullptr;
    MeshFilter* quadFilter = quad != nullptr ? quad->GetComponentInChildren<MeshFilter>(true) : nullptr;
    if (quadFilter != nullptr && quadFilter->sharedMesh() != nullptr) {
        // The template stands at the origin unrotated, so this matrix holds just the quad's own
        // offset, turn and size within it. Multiplying by a bead's translation on the left moves
        // that whole frame to the bead.
        const Mat4 quadFrame = quadFilter->transform().localToWorldMatrix();
        // One coloured copy per glow material, found by its address: 1000 beads in three glow
        // colours make three copies. The addresses stay valid as keys because
        // lowQualityGlowMaterials keeps the materials alive.
        std::vector<std::pair<const Material*, std::shared_ptr<const Mesh>>> coloured;
        quads.reserve(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const std::shared_ptr<Material> glow = GetGlowMaterialFromColor(colors32[i]);
            // A bead whose colour has no glow material gets no quad.
            if (glow == nullptr) continue;
            auto mesh = std::find_if(coloured.begin(), coloured.end(), [&](const auto& c) { return c.first == glow.get(); });
            if (mesh == coloured.end()) {
                std::shared_ptr<Mesh> copy = quadFilter->sharedMesh()->Clone();
                // If the name yields no colour, the copy keeps the template's own vertex colours.
                if (const auto colour = LowQualityGlowColour(glow->name, kGalleryLowQualityGlowMaterialPrefix)) {
                    SetVertexColors(*copy, *colour);
                }
                // The insertion may move the vector's storage, so the iterator is taken from its
                // result.
                mesh = coloured.insert(coloured.end(), {glow.get(), std::move(copy)});
            }
            const Vec3 at = positions[i] + Vec3(0.0f, 0.0f, kGlowDepth);
            quads.push_back({mesh->second, glm::translate(Mat4(1.0f), at) * quadFrame});
        }
    }
    // quadFilter must not be used after this. The collected quads share ownership of their mesh
    // copies and so outlast the template.
    if (quad != nullptr) world.DestroyImmediate(quad);

    auto combinedMesh = std::make_shared<Mesh>("CombinedGlow");
    combinedMesh->CombineMeshes(quads);
    // All quads share one material, so the differences in colour come from the vertex colours set
    // above. Without a usable template the mesh is combined from no quads, and the caller still
    // gets a container to attach.
    GameObject* combined = CreateMeshObject("CombinedGlow", std::move(combinedMesh), vertexColorGlow);
    auto* renderer = combined->GetComponent<MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    combined->transform().SetParent(&container->transform());
    return container;
}

// The loop does not stop at a match, so the last entry wins if a colour is listed twice.
std::shared_ptr<Material> PopulateGallery::GetGlowMaterialFromColor(Color32 color32) const {
    std::shared_ptr<Material> found;
    for (const FluorescentColorAndMaterial& entry : lowQualityGlowMaterials) {
        if (entry.color32 == color32) found = entry.lowQualityMaterial;
    }
    return found;
}

void PopulateGallery::SetVertexColors(Mesh& mesh, Color32 col) { mesh.SetColor(col); }

GameObject* PopulateGallery::CreateMeshObject(std::string name, std::shared_ptr<Mesh> mesh,
                                              std::shared_ptr<Material> material) {
    GameObject* object = gameObject().scene()->CreateGameObject(std::move(name));
    object->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

// first + count must lie within both spans, as subspan does not check it; colors therefore needs
// an entry for every position. Without a meltedPearl the result is an empty mesh and not null, so
// callers may read its bounds directly.
std::shared_ptr<Mesh> PopulateGallery::BeadMesh(std::span<const Vec3> positions, std::span<const Color32> colors,
                                                std::size_t first, std::size_t count) const {
    if (meltedPearl == nullptr) return std::make_shared<Mesh>();
    return BuildBeadMesh(*meltedPearl, positions.subspan(first, count), colors.subspan(first, count));
}

// Returns false, with nothing shown, if the holder has no mesh filter; BuildPiece gives up on the
// piece for the main holder but only leaves out the extra beads for the other.
bool PopulateGallery::ShowMesh(Transform& holder, std::shared_ptr<Mesh> mesh) {
    auto* filter = holder.gameObject().GetComponent<MeshFilter>();
    if (filter == nullptr) return false;
    filter->SetMesh(std::move(mesh));
    return true;
}

// At least 1, so the first mesh gets a bead whenever there is one. A negative limit is raised
// before the cast, which would otherwise turn it into a huge unsigned count: -5 gives 1.
std::size_t PopulateGallery::BeadsPerMesh() const { return static_cast<std::size_t>(std::max(meshLimit, 1)); }

}  // namespace kivo
