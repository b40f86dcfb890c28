// The built pegboards, read as the builder reads them: every board the game offers has its peg
// layout among the streaming assets and its back plate in the catalog.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "game/builder/peg_layout.h"

namespace kivo {
namespace {

const std::string kContentDir = KIVO_CONTENT_DIR;
constexpr float kScaleFactor = 0.0044f;

// What one board must yield: its exact number of pegs, and whether the reader reports its layout
// as using legacy paths.
struct Board {
    const char* name;
    std::size_t pegs;
    bool legacy;
};

class PegboardContentTest : public testing::TestWithParam<Board> {};

TEST_P(PegboardContentTest, LayoutReadsCleanlyAndThePlateIsInTheCatalog) {
    const Board& board = GetParam();
    const std::string svgName = std::string(board.name) + ".svg";
    const auto svg = ReadAllText(kContentDir + "/StreamingAssets/SVG/" + svgName);
    ASSERT_TRUE(svg.Ok()) << svg.error;
    // The capture has to exist before the layout is read. A layout can be returned and still have
    // logged a warning, and the loop over the entries below turns that into a failure.
    LogCapture log;
    std::string error;
    const auto layout = ReadPegLayout(svgName, svg.value, kScaleFactor, error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->pegs.size(), board.pegs);
    EXPECT_EQ(layout->legacyPaths, board.legacy);
    for (const LogEntry& entry : log.Entries()) EXPECT_EQ(entry.level, LogLevel::Info) << entry.message;
    // Pegs must lie strictly inside the positive quadrant, so a coordinate of exactly 0 fails too.
    for (const Vec2& peg : layout->pegs) {
        EXPECT_GT(peg.x, 0.0f);
        EXPECT_GT(peg.y, 0.0f);
    }

    AssetCatalog catalog;
    ASSERT_TRUE(catalog.LoadFile(kContentDir + "/catalog.json").Ok());
    const CatalogEntry* entry = catalog.Find(std::string("Pegboards/") + board.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, "backplate");
    const auto plateText = ReadAllText(catalog.PathOf(*entry));
    ASSERT_TRUE(plateText.Ok()) << plateText.error;
    const nlohmann::json plate = nlohmann::json::parse(plateText.value);
    EXPECT_EQ(plate.at("board"), board.name);
    // This is an exact comparison, so the plate's number must parse to the same double as the
    // literal.
    EXPECT_EQ(plate.at("camPos").at(2), -2.35);
    // Three points are the fewest that can enclose an area.
    EXPECT_GE(plate.at("outline").size(), 3u);
    EXPECT_GE(plate.at("triangles").size(), 1u);
}

// A board is tested only once it has a row here. Its name selects the files and also names the
// test, so it is limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shipped, PegboardContentTest,
    testing::Values(Board{"firkant", 225, false}, Board{"stor_firkant", 841, false}, Board{"rund", 293, false},
                    Board{"sekskant", 217, true}, Board{"hjerte", 261, false}, Board{"stjerne", 178, false},
                    Board{"pony", 240, false}, Board{"delfin", 160, false}, Board{"papegoeje", 291, false},
                    Board{"sommerfugl", 316, false}, Board{"drage", 172, false}, Board{"prinsesse", 335, false}),
    [](const testing::TestParamInfo<Board>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivo
