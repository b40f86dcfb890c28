#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/io/png.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/islands/content_container.h"
#include "game/islands/island_asset.h"
#include "game/islands/island_setup.h"
#include "scenes/island.h"
#include "tests/game/frame/frame_fixture.h"
#include "tests/game/islands/atlas_fixture.h"
#include "tests/scenes/ui_tap.h"

namespace kivo::test {

// One pack of a test island: its name and its patterns' names, the first unlocked.
struct TestPack {
    std::string name;
    std::vector<std::string> patterns;
};

// The real island scene over a small island "Traffic" written for each test (one-pixel
// pictures, the packs given) with its pattern atlas, on the frame fixture's kept objects.
class IslandFixture : public FrameFixture {
protected:
    IslandFixture() {
        Screen::SetSize(1024, 768);
        world_.Service<EventSystem>();
        world_.scenes().Register(kIslandScene, BuildIslandScene);
        PublicStaticVars::island = "Traffic";
    }
    // The screen size is static and outlives the fixture, so 1280 by 800 is set for whichever test
    // runs next.
    ~IslandFixture() override { Screen::SetSize(1280, 800); }

    void WriteIsland(const std::vector<TestPack>& packs) {
        std::vector<std::string> patternNames;
        std::string list;
        for (std::size_t p = 0; p < packs.size(); ++p) {
            const TestPack& pack = packs[p];
            std::string patterns;
            for (std::size_t i = 0; i < pack.patterns.size(); ++i) {
                if (!patterns.empty()) patterns += ", ";
                patterns += R"({"spritePath": ")" + pack.patterns[i] + R"(", "unlocked": )" + (i == 0 ? "true" : "false") +
                            R"(, "useGreyScaleBuilder": false})";
                // A name shared by several packs goes into the atlas once: two packs of three
                // patterns with one in common give five names, not six.
                if (std::ranges::find(patternNames, pack.patterns[i]) == patternNames.end()) {
                    patternNames.push_back(pack.patterns[i]);
                }
            }
            if (!list.empty()) list += ", ";
            // The cast keeps the sum signed; in std::size_t the -700 would wrap. Pack 0 stands at
            // x -700, pack 1 at -400.
            list += R"({"name": ")" + pack.name + R"(", "x": )" + std::to_string(-700 + 300 * static_cast<int>(p)) +
                    R"(, "y": 0, "size": 180, "glow": true, "beads": true, "patterns": [)" + patterns + "]}";
        }
        EXPECT_TRUE(CreateDirectory(content_ / "islands").Ok());
        const std::string island = R"({"island": "Traffic", "width": 2048, "height": 768, "atlas": {"image": "Traffic.png",
            "sprites": [{"name": "Island", "x": 0, "y": 0, "width": 1, "height": 1},
                        {"name": "Glow", "x": 1, "y": 0, "width": 1, "height": 1},
                        {"name": "Bead", "x": 2, "y": 0, "width": 1, "height": 1}]}, "packs": [)" +
                                   list + "]}";
        EXPECT_TRUE(WriteAllText(content_ / "islands/Traffic.json", island).Ok());
        // Three pixels in one row, one for each sprite rectangle at x 0, 1 and 2 above.
        const std::vector<Color32> pixels(3, Color32{90, 170, 80, 255});
        EXPECT_TRUE(WriteAllBytes(content_ / "islands/Traffic.png", EncodePng(3, 1, pixels).value).Ok());
        loader_.catalog().Register({"Islands/Traffic", "islands/Traffic.json", kIslandKind});
        WriteTestAtlas(loader_, content_, "TrafficPatterns", patternNames);
    }

    // The island as the content build made it, with its pattern atlas: the built folders are
    // linked into the fixture's content.
    void UseBuiltIsland(const std::string& island) {
        // The folders are links, not copies, so a later WriteIsland in the same test would write
        // through them into the built content.
        const std::filesystem::path built(KIVO_CONTENT_DIR);
        for (const char* folder : {"islands", "atlases"}) {
            std::error_code error;
            std::filesystem::create_directory_symlink(built / folder, content_.path() + "/" + folder, error);
        }
        loader_.catalog().Register({"Islands/" + island, "islands/" + island + ".json", kIslandKind});
        loader_.catalog().Register(
            {"Atlasses/" + island + "Patterns", "atlases/" + island + "Patterns.json", "atlas"});
    }

    // Opens the island at once, without the loading screen, and lets the island arrive.
    void OpenIsland() {
        Open(kIslandScene);
        StepUntil([] { return !PublicStaticVars::isWaitingForIsland; }, 1.0);
        world_.StepFrames(2);
    }

    // Comes back to the island as ironing does: from the builder, through the loading screen.
    void ReturnFromBuilderWith(const std::string& patternFile) {
        Open("Builder");
        world_.Step();
        // Both statics are set after the builder has run a frame and before the navigation starts,
        // so they are in place when the island loads. The target is fixed to the island of
        // WriteIsland.
        PublicStaticVars::returningFromBuilder = true;
        PublicStaticVars::patternFile = patternFile;
        UINavigation::Instance()->GoToIsland("Traffic");
    }

    IslandSetup& TheIslandSetup() const { return *IslandSetup::Instance(); }

    // Inactive objects are passed over, so null can also mean that the object exists but is
    // hidden. With duplicate names the first active one wins.
    GameObject* Named(const std::string& name) const {
        for (const auto& object : world_.objects()) {
            if (object != nullptr && object->name() == name && object->activeInHierarchy()) return object.get();
        }
        return nullptr;
    }
    // Dereferences without a check: the name must belong to an active object that has a
    // ContentContainer.
    ContentContainer& Pack(const std::string& name) const { return *Named(name)->GetComponent<ContentContainer>(); }

    void Tap(const std::string& name) {
        GameObject* object = Named(name);
        ASSERT_NE(object, nullptr) << name;
        TapMiddleOf(world_, *object);
    }
};

}  // namespace kivo::test
