#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/render/mesh_builders.h"
#include "game/finishing/gallery_input_lock.h"
#include "game/finishing/gallery_templates.h"
#include "game/finishing/pearl_properties.h"
#include "game/finishing/populate_gallery.h"
#include "game/finishing/simple_data_stream.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo::test {

inline constexpr int kPieceLayer = 9;

// A menu scene as the game's holds the gallery: the gallery object with its contents and a
// stand-in for the spinner's input lock, the planet, two rainbow objects, the places' parent
// and the three buttons; the gallery's templates and materials; a temporary data folder for
// the piece files.
class GalleryFixture : public ::testing::Test {
protected:
    GalleryFixture() {
        SetPersistentDataPath(data_.path());
        world_.scenes().Register("MainMenu", [this](Scene& scene) { BuildMenu(scene); });
    }
    ~GalleryFixture() override { SetPersistentDataPath({}); }

    void BuildMenu(Scene& scene) {
        GameObject* galleryObject = scene.CreateGameObject("Gallery");
        lock_ = galleryObject->AddComponent<GalleryInputLock>();
        gallery_ = galleryObject->AddComponent<PopulateGallery>();
        gallery_->meltedPearl = bead_;
        SetGalleryLooks(*gallery_, materials_, kPieceLayer);

        planet_ = &scene.CreateGameObject("newPlanet")->transform();
        planet_->SetPosition({0.3f, 2.0f, 1.0f});
        gallery_->planetParent = planet_;
        gallery_->rainbowObj = &scene.CreateGameObject("Rainbow")->transform();
        gallery_->rainbowRotator = &scene.CreateGameObject("RainbowRotator")->transform();
        gallery_->galleryParent = &scene.CreateGameObject("GalleryParent")->transform();
        gallery_->openGalleryBtn = scene.CreateGameObject("OpenGalleryBtn");
        gallery_->pearlsNextBtn = scene.CreateGameObject("PearlsNextBtn");
        gallery_->pearlsPrevBtn = scene.CreateGameObject("PearlsPrevBtn");
    }

    void OpenMenu() { world_.scenes().LoadScene("MainMenu"); }

    std::string PiecePath(const std::string& name) const { return kivo::PiecePath(data_.path(), name); }
    std::string WritePiece(const std::string& name, const SimpleData& data) {
        return kivo::WritePiece(data_.path(), name, data);
    }
    // Pieces of 1 to count beads named by successive days, oldest first: piece i has i + 1 beads.
    std::vector<std::string> WritePieces(int count) { return WriteDailyPieces(data_.path(), count, 1); }

    int LiveObjectsNamed(std::string_view name) const {
        int count = 0;
        for (const auto& object : world_.objects()) count += object != nullptr && object->name() == name;
        return count;
    }

    static bool Shown(const Ref<GameObject>& object) { return object->activeSelf(); }

    TemporaryFolder data_;
    World world_;
    LogCapture log_;
    std::shared_ptr<Mesh> bead_ = MeshBuilders::RoundedTube(1.35f, 0.55f, 0.5f, 0.2f, 12);
    GalleryMaterials materials_ = CreateGalleryMaterials();
    PopulateGallery* gallery_ = nullptr;
    GalleryInputLock* lock_ = nullptr;
    Transform* planet_ = nullptr;
};

}  // namespace kivo::test
