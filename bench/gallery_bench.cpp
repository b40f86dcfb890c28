// A gallery page of ten 1,000-bead pieces built from their files: reading, meshing and placing
// them, as opening the gallery or turning a page does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocation_counter.h"
#include "bench/bench_pieces.h"
#include "engine/core/world.h"
#include "engine/io/paths.h"
#include "game/builder/pearl_templates.h"
#include "game/finishing/gallery_templates.h"
#include "game/finishing/populate_gallery.h"
#include "game/light/bead_materials.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo {
namespace {

constexpr int kPieces = 10;
constexpr int kBeads = 1000;
constexpr Color32 kFluorescentGreen{120, 255, 80, 255};

// A 1,000-bead piece; with glow, every fourth bead fluorescent, as a device without the glow
// shader saves it (those beads get glow quads in the gallery).
SimpleData BenchPiece(bool glow) {
    SimpleData data = PieceWithBeads(kBeads);
    if (glow) {
        for (int i = 0; i < kBeads; i += 4) data.colors[i].Fill(kFluorescentGreen);
        GroupByMaterial(data, [](int i) {
            return i % 4 == 0 ? kFluorescentBeadSimpleMaterialName : kBeadDarkMaterialName;
        });
    }
    return data;
}

PopulateGallery* OpenGallery(World& world, const GalleryMaterials& materials) {
    PopulateGallery* gallery = nullptr;
    world.scenes().Register("MainMenu", [&](Scene& scene) {
        gallery = scene.CreateGameObject("Gallery")->AddComponent<PopulateGallery>();
        gallery->meltedPearl = GalleryPearlMesh();
        gallery->ironedPearlsPrefab = IronedPearlsTemplate(materials.pieceMaterial, materials.pieceDarkMaterial, 9);
        gallery->darkBeadMaterials = materials.darkBeadMaterials;
        gallery->lowQualityBeadFlourescentMaterial = materials.lowQualityBeadFlourescentMaterial;
        gallery->lowQualityGlowPrefab = LowQualityGlowTemplate();
        gallery->lowQualityGlowMaterials = materials.lowQualityGlowMaterials;
        gallery->vertexColorGlow = materials.vertexColorGlow;
        gallery->planetParent = &scene.CreateGameObject("newPlanet")->transform();
        gallery->galleryParent = &scene.CreateGameObject("GalleryParent")->transform();
    });
    world.scenes().LoadScene("MainMenu");
    gallery->ToggleGalleryContent(true);
    return gallery;
}

// Arg 0: plain pieces; 1: pieces with glowing beads.
void BM_GalleryPageFromFiles(benchmark::State& state) {
    const bool glow = state.range(0) != 0;
    TemporaryFolder data;
    SetPersistentDataPath(data.path());
    if (!bench::WriteBenchPieces(data.path(), BenchPiece(glow), kPieces)) {
        state.SkipWithError("could not write the piece files");
        return;
    }
    const GalleryMaterials materials = CreateGalleryMaterials();
    World world;
    PopulateGallery* gallery = OpenGallery(world, materials);

    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        gallery->RefreshGallery(false);
        state.PauseTiming();
        world.Step();  // the page before is destroyed at the end of the frame
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(gallery->pearlList.size());
    state.counters["allocs_per_page"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    SetPersistentDataPath({});
}
BENCHMARK(BM_GalleryPageFromFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
