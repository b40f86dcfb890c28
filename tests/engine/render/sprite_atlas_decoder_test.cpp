/*
 * Checks that a JSON index and the PNG it names become an atlas of named sprites, and that faulty
 * indexes are refused with a telling message. Files come from a map in memory through a reader
 * callback, so no test touches the disk. One test follows a sound index down to single pixels; a
 * table of faulty ones runs through a second.
 */
#include "engine/render/sprite_atlas_decoder.h"

#include <map>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// A 4x2 image whose pixel (x, y) has red x and green y.
std::vector<std::uint8_t> AtlasImage() {
    // Pixels go in row by row, so (3, 1) is the last of the eight. As each colour spells out its
    // own position, a flipped or swapped axis shows up at once.
    std::vector<Color32> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            pixels.push_back(Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    }
    return EncodePng(4, 2, pixels).value;
}

class AtlasFiles {
public:
    // Three bytes are too few even for the PNG signature, so "bad.png" can be read but not
    // decoded.
    std::map<std::string, std::vector<std::uint8_t>> files{{"art.png", AtlasImage()}, {"bad.png", {1, 2, 3}}};

    ReadRelatedFile Reader() {
        // The callback refers to this object, which therefore has to outlive it.
        return [this](const std::string& path) {
            const auto found = files.find(path);
            // The path goes into the message because the "gone.png" case looks for it there.
            if (found == files.end()) return Result<std::vector<std::uint8_t>>::Failure("no file " + path);
            return Result<std::vector<std::uint8_t>>::Success(found->second);
        };
    }
};

// The right sprite sets a pivot of its own, while the left one leaves it out and gets the middle,
// (0.5, 0.5).
TEST(SpriteAtlasDecoder, GivesNamedSpritesOverTheNamedImage) {
    AtlasFiles files;
    const auto decoded = DecodeSpriteAtlas("Art", R"({"image": "art.png", "pixelsPerUnit": 50, "sprites": [
        {"name": "left", "x": 0, "y": 0, "width": 2, "height": 2},
        {"name": "right", "x": 2, "y": 1, "width": 2, "height": 1, "pivot": [0, 1]}]})",
                                           files.Reader());
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    const SpriteAtlas& atlas = *decoded.value;
    EXPECT_EQ(atlas.tag(), "Art");
    EXPECT_EQ(atlas.spriteCount(), 2);
    EXPECT_EQ(atlas.GetSprite("missing"), nullptr);

    const auto right = atlas.GetSprite("right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->name(), "right");
    EXPECT_EQ(right->rect(), (SpriteRect{2, 1, 2, 1}));
    EXPECT_EQ(right->pivot(), Vec2(0, 1));
    EXPECT_EQ(right->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(right->nativeSize(), Vec2(2, 1));
    EXPECT_EQ(atlas.GetSprite("left")->pivot(), Vec2(0.5f));

    const Texture& texture = *right->texture()->texture();
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.GetPixel(3, 1), (Color32{3, 1, 0, 255}));
    // Both sprites refer to the same texture, so the image is not held once per sprite.
    EXPECT_EQ(right->texture(), atlas.GetSprite("left")->texture());
}

// An index and a piece of the message it must cause; the wording around that piece is free to
// change.
struct BadIndex {
    const char* json;
    const char* expectedFragment;
};

class SpriteAtlasDecoderRefuses : public ::testing::TestWithParam<BadIndex> {};

TEST_P(SpriteAtlasDecoderRefuses, BadIndexesWithAMessage) {
    AtlasFiles files;
    const auto decoded = DecodeSpriteAtlas("Art", GetParam().json, files.Reader());
    ASSERT_FALSE(decoded.Ok());
    // A refusal hands back no half-built atlas, and its message starts with the tag so that the
    // faulty atlas can be found.
    EXPECT_EQ(decoded.value, nullptr);
    EXPECT_NE(decoded.error.find("Sprite atlas \"Art\": "), std::string::npos) << decoded.error;
    EXPECT_NE(decoded.error.find(GetParam().expectedFragment), std::string::npos) << decoded.error;
}

// The range cases use the 4 x 2 image: x = 3 with width 2 would end at 5, past the edge. The huge
// width is the largest unsigned 64-bit number; adding x = 1 to it would wrap round to 0, so a
// plain sum would let it pass. An empty sprite, a fractional width, a pivot with one number and a
// repeated name are refused too.
INSTANTIATE_TEST_SUITE_P(
    Indexes, SpriteAtlasDecoderRefuses,
    ::testing::Values(
        BadIndex{"not json", "not a JSON object"}, BadIndex{"[1, 2]", "not a JSON object"},
        BadIndex{R"({"sprites": []})", "names no image"},
        BadIndex{R"({"image": "gone.png", "sprites": []})", "no file gone.png"},
        BadIndex{R"({"image": "bad.png", "sprites": []})", "Not a PNG image"},
        BadIndex{R"({"image": "art.png"})", "no sprite list"},
        BadIndex{R"({"image": "art.png", "pixelsPerUnit": 0, "sprites": []})", "pixelsPerUnit"},
        BadIndex{R"({"image": "art.png", "sprites": [7]})", "sprite 0 is not an object"},
        BadIndex{R"({"image": "art.png", "sprites": [{"x": 0, "y": 0, "width": 1, "height": 1}]})", "has no name"},
        BadIndex{R"({"image": "art.png", "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1.5, "height": 1}]})",
                 "no whole number \"width\""},
        BadIndex{R"({"image": "art.png", "sprites": [{"name": "a", "x": 3, "y": 0, "width": 2, "height": 1}]})",
                 "outside the 4x2 image"},
        BadIndex{R"({"image": "art.png", "sprites": [{"name": "a", "x": -1, "y": 0, "width": 1, "height": 1}]})",
                 "outside"},
        BadIndex{R"({"image": "art.png", "sprites": [{"name": "a", "x": 1, "y": 0,
                   "width": 18446744073709551615, "height": 1}]})",
                 "outside"},
        BadIndex{R"({"image": "art.png", "sprites": [{"name": "a", "x": 0, "y": 0, "width": 0, "height": 1}]})",
                 "outside"},
        BadIndex{R"({"image": "art.png", "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1, "height": 1,
                   "pivot": [0.5]}]})",
                 "pivot"},
        BadIndex{R"({"image": "art.png", "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1, "height": 1},
                   {"name": "a", "x": 1, "y": 0, "width": 1, "height": 1}]})",
                 "two sprites are named \"a\""}));

}  // namespace
}  // namespace kivo
