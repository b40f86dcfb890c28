#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_loader.h"
#include "engine/assets/load_queue.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/png.h"
#include "game/frame/public_static_vars.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo::test {

// Writes a 1×n strip of one-pixel sprites of the given names as the atlas "Atlasses/" + tag
// of the loader's catalog, whose content root is content.
inline void WriteTestAtlas(AssetLoader& loader, const TemporaryFolder& content, const std::string& tag,
                           const std::vector<std::string>& spriteNames) {
    EXPECT_TRUE(CreateDirectory(content / "atlases").Ok());
    std::string sprites;
    for (std::size_t i = 0; i < spriteNames.size(); ++i) {
        if (!sprites.empty()) sprites += ", ";
        sprites += R"({"name": ")" + spriteNames[i] + R"(", "x": )" + std::to_string(i) +
                   R"(, "y": 0, "width": 1, "height": 1})";
    }
    const std::string file = "atlases/" + tag;
    EXPECT_TRUE(WriteAllText(content / (file + ".json"),
                             R"({"image": ")" + tag + R"(.png", "sprites": [)" + sprites + "]}")
                    .Ok());
    const int width = static_cast<int>(spriteNames.size());
    const std::vector<Color32> pixels(spriteNames.size(), Color32{200, 100, 50, 255});
    EXPECT_TRUE(WriteAllBytes(content / (file + ".png"), EncodePng(width, 1, pixels).value).Ok());
    loader.catalog().Register({"Atlasses/" + tag, file + ".json", "atlas"});
}

// A world whose catalog holds small atlases written for the test: each a 1×n strip of
// one-pixel sprites of the given names.
class AtlasFixture : public ::testing::Test {
protected:
    AtlasFixture() : loader_(world_.Service<AssetLoader>()) {
        PublicStaticVars::Reset();
        loader_.catalog().SetContentRoot(content_.path());
    }
    ~AtlasFixture() override { PublicStaticVars::Reset(); }

    void AddAtlas(const std::string& tag, const std::vector<std::string>& spriteNames) {
        WriteTestAtlas(loader_, content_, tag, spriteNames);
    }

    // Loads deliver this many frames after they are asked for.
    void SetLoadLatency(int frames) { world_.Service<LoadQueue>().SetLatencyFrames(frames); }

    TemporaryFolder content_;
    World world_;
    AssetLoader& loader_;
};

}  // namespace kivo::test
