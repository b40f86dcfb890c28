/*
 * Packs small sprites into an atlas and hands the result to the engine's own decoder, so the
 * writer is held to what the game can read. The sprites are then looked up by name, and their
 * pixels are compared in the decoded picture at the rectangles the index gives. Input that cannot
 * make an atlas has to come back as an error that begins with the picture's name.
 */
#include "tools/patterns/atlas_writer.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_atlas_decoder.h"

namespace kivo {
namespace {

// One colour throughout, so the first pixel can stand for the whole sprite in the comparison.
RgbaImage Filled(int width, int height, Color32 color) {
    return {width, height, std::vector<Color32>(static_cast<std::size_t>(width * height), color)};
}

TEST(AtlasWriterTest, TheGamesAtlasReaderFindsEverySpriteWithItsPixels) {
    // The colours differ so that swapped rectangles show. The half clear blue would come back as
    // 128 instead of 255 if its colour were multiplied by its alpha.
    const std::vector<AtlasSprite> sprites{{"a", Filled(6, 6, {255, 0, 0, 255})},
                                           {"b", Filled(6, 6, {0, 255, 0, 255})},
                                           {"c", Filled(6, 6, {0, 0, 255, 128})}};
    const auto files = PackSpriteAtlas("TestPatterns.png", sprites);
    ASSERT_TRUE(files.Ok()) << files.error;
    // The decoder asks for the picture by name, and the callback answers from memory, so no file
    // is written.
    const auto atlas = DecodeSpriteAtlas("TestPatterns", files.value.indexJson, [&](const std::string& path) {
        EXPECT_EQ(path, "TestPatterns.png");
        return Result<std::vector<std::uint8_t>>::Success(files.value.png);
    });
    ASSERT_TRUE(atlas.Ok()) << atlas.error;
    const auto image = DecodePng(files.value.png);
    ASSERT_TRUE(image.Ok());
    for (const AtlasSprite& sprite : sprites) {
        const auto found = atlas.value->GetSprite(sprite.name);
        ASSERT_NE(found, nullptr) << sprite.name;
        const SpriteRect rect = found->rect();
        EXPECT_EQ(rect.width, 6.0f);
        EXPECT_EQ(found->pivot(), Vec2(0.5f));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const std::size_t at = static_cast<std::size_t>((static_cast<int>(rect.y) + y) * image.value.width +
                                                                static_cast<int>(rect.x) + x);
                EXPECT_EQ(image.value.pixels[at], sprite.image.pixels.front()) << sprite.name;
            }
        }
        // A transparent gap keeps filtering from taking in a neighbour.
        const std::size_t left =
            static_cast<std::size_t>(static_cast<int>(rect.y) * image.value.width + static_cast<int>(rect.x) - 1);
        // The pixel looked at is one column left of the sprite's first row. This needs a rectangle
        // that starts at column 1 or later, or the index would slip to the row above.
        EXPECT_EQ(image.value.pixels[left].a, 0);
    }
}

TEST(AtlasWriterTest, RefusesAnEmptyAtlasAndTwoSpritesOfOneName) {
    EXPECT_EQ(PackSpriteAtlas("X.png", {}).error, "X.png: an atlas needs a sprite");
    const std::vector<AtlasSprite> twice{{"a", Filled(2, 2, {})}, {"a", Filled(2, 2, {})}};
    EXPECT_EQ(PackSpriteAtlas("X.png", twice).error, "X.png: two sprites are named a");
}

}  // namespace
}  // namespace kivo
