// The built pegboards, read as the builder reads them: every board the game offers has its peg
// layout among the streaming assets and its back plate in the catalog.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cmath>
#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "game/builder/board_templates.h"
#include "game/builder/palette_content.h"
#include "game/builder/peg_layout.h"

namespace kivo {
namespace {

const std::string kContentDir = KIVO_CONTENT_DIR;
constexpr float kScaleFactor = 0.0044f;

// One row of expectations. The name does triple duty: it is the stem of the SVG file, the part of
// the catalog address after "Pegboards/", and the value the plate's own "board" field must hold,
// so all three have to change together.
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
    // The capture has to exist before the layout is read, or the reader's messages would be
    // missed. A layout that reads successfully but logs anything other than Info still fails the
    // loop below.
    LogCapture log;
    const auto layout = ReadPegLayout(svgName, svg.value, kScaleFactor);
    ASSERT_TRUE(layout.Ok()) << layout.error;
    EXPECT_EQ(layout.value.pegs.size(), board.pegs);
    EXPECT_EQ(layout.value.legacyPaths, board.legacy);
    for (const LogEntry& entry : log.Entries()) EXPECT_EQ(entry.level, LogLevel::Info) << entry.message;
    for (const Vec2& peg : layout.value.pegs) {
        EXPECT_GT(peg.x, 0.0f);
        EXPECT_GT(peg.y, 0.0f);
    }

    AssetCatalog catalog;
    ASSERT_TRUE(catalog.LoadFile(kContentDir + "/catalog.json").Ok());
    const CatalogEntry* entry = catalog.Find(std::string("Pegboards/") + board.name);
    // Stops the test here, because the entry is dereferenced in the next lines.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, "backplate");
    const auto plateText = ReadAllText(catalog.PathOf(*entry));
    ASSERT_TRUE(plateText.Ok()) << plateText.error;
    const nlohmann::json plate = nlohmann::json::parse(plateText.value);
    EXPECT_EQ(plate.at("board"), board.name);
    // An exact comparison of doubles, so the file must hold a number that parses to the same value
    // as this literal; there is no tolerance. at() throws on a missing field, which also fails the
    // test.
    EXPECT_EQ(plate.at("camPos").at(2), -2.35);
    EXPECT_GE(plate.at("outline").size(), 3u);
    EXPECT_GE(plate.at("triangles").size(), 1u);
}

// A colour in CIE L*a*b* (D65), where distances follow what the eye tells apart.
Vec3 Lab(Color32 colour) {
    // Undoes the sRGB transfer curve, with its straight segment near black. Channel 10 gives c =
    // 0.0392, below the threshold, and so 0.0392 / 12.92 = 0.0030.
    auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(colour.r), g = linear(colour.g), b = linear(colour.b);
    // The straight piece replaces the cube root near zero, where the root is infinitely steep. Its
    // offset makes f(0) = 16 / 116, so black comes out as L* = 116 * 16 / 116 - 16 = 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    // Dividing by the white point brings white to about 1 on all three axes (Y needs no divisor),
    // which puts white near (100, 0, 0).
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return Vec3(116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z));
}

// Every bead colour, white and black included, and the bare pegs stand out on the plate: a
// distance of 24 in L*a*b* is a difference a child sees at a glance.
TEST_P(PegboardContentTest, EveryPaletteColourAndThePegsStandOutOnThePlate) {
    constexpr float kStandsOut = 24.0f;
    AssetCatalog catalog;
    ASSERT_TRUE(catalog.LoadFile(kContentDir + "/catalog.json").Ok());
    const CatalogEntry* entry = catalog.Find(std::string("Pegboards/") + GetParam().name);
    ASSERT_NE(entry, nullptr);
    const nlohmann::json colour = nlohmann::json::parse(ReadAllText(catalog.PathOf(*entry)).value).at("color");
    const Color32 plate{colour.at(0).get<std::uint8_t>(), colour.at(1).get<std::uint8_t>(),
                        colour.at(2).get<std::uint8_t>(), 255};
    std::vector<Color32> shown = PaletteColours();
    shown.push_back(kPegColor);
    for (const Color32& bead : shown) {
        // Plain Euclidean distance. On a neutral plate of L* 50, a grey bead passes at L* 26 or
        // below, or at 74 or above. Alpha plays no part, as Lab reads just the three colour
        // channels.
        EXPECT_GE(glm::distance(Lab(bead), Lab(plate)), kStandsOut)
            << "RGBA(" << int(bead.r) << ", " << int(bead.g) << ", " << int(bead.b) << ") on the plate";
    }
}

// Both tests run for each of these rows. The lambda puts the board's name in the test's name, so
// names must be unique and keep to letters, digits and underscores, as GoogleTest requires. Peg
// counts are exact: a changed layout needs its number changed here.
INSTANTIATE_TEST_SUITE_P(
    Shipped, PegboardContentTest,
    testing::Values(Board{"firkant", 225, false}, Board{"stor_firkant", 841, false}, Board{"rund", 293, false},
                    Board{"sekskant", 217, true}, Board{"hjerte", 261, false}, Board{"stjerne", 178, false},
                    Board{"pony", 240, false}, Board{"delfin", 160, false}, Board{"papegoeje", 291, false},
                    Board{"sommerfugl", 316, false}, Board{"drage", 172, false}, Board{"prinsesse", 335, false}),
    [](const testing::TestParamInfo<Board>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivo
