#include "engine/io/png.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Every channel takes several values, transparent and half-transparent pixels included.
void FillPattern(Texture& texture) {
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            texture.SetPixel(x, y, Color32{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 90),
                                           static_cast<std::uint8_t>(255 - x * y),
                                           static_cast<std::uint8_t>((x + y) * 50)});
        }
    }
}

TEST(Png, EncodedImagesDecodeToTheSamePixels) {
    Texture original(5, 3);
    FillPattern(original);
    const auto encoded = EncodePng(original);
    ASSERT_TRUE(encoded.Ok()) << encoded.error;

    Texture decoded;
    const IoStatus status = DecodePng(encoded.value, decoded);
    ASSERT_TRUE(status.Ok()) << status.error;
    EXPECT_EQ(decoded.width(), 5);
    EXPECT_EQ(decoded.height(), 3);
    EXPECT_EQ(decoded.pixels(), original.pixels());
}

TEST(Png, FilesRoundTrip) {
    TemporaryFolder folder;
    Texture original(4, 4);
    FillPattern(original);
    ASSERT_TRUE(WritePngFile(folder / "photo.png", original).Ok());

    Texture read;
    const IoStatus status = ReadPngFile(folder / "photo.png", read);
    ASSERT_TRUE(status.Ok()) << status.error;
    EXPECT_EQ(read.pixels(), original.pixels());
    EXPECT_FALSE(ReadPngFile(folder / "missing.png", read).Ok());
}

// Images our own encoder never writes: 8-bit gray, and a palette with transparency.
TEST(Png, OtherColourTypesDecodeToRgba) {
    const std::vector<std::uint8_t> gray = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0xd1, 0x49, 0x20, 0x56, 0x00,
        0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0xf8, 0x0f, 0x00, 0x01, 0x02, 0x01,
        0x00, 0x42, 0xbe, 0xbc, 0x68, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::vector<std::uint8_t> palette = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
        0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0xd2, 0x87, 0xef, 0x71,
        0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x40, 0x93, 0x6b, 0x71, 0xda, 0x00, 0x00, 0x00,
        0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0xbf,
        0x7a, 0x3f, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

    Texture texture;
    ASSERT_TRUE(DecodePng(gray, texture).Ok());
    EXPECT_EQ(texture.pixels(), (std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}}));
    ASSERT_TRUE(DecodePng(palette, texture).Ok());
    EXPECT_EQ(texture.pixels(), (std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 0x40}}));
}

TEST(Png, BadDataFailsWithAMessageAndLeavesTheTextureEmpty) {
    Texture good(3, 2);
    FillPattern(good);
    const std::vector<std::uint8_t> encoded = EncodePng(good).value;
    const std::vector<std::uint8_t> truncated(encoded.begin(), encoded.begin() + encoded.size() / 2);
    std::vector<std::uint8_t> corrupted = encoded;
    corrupted[corrupted.size() / 2] ^= 0x5a;
    // A valid file whose header claims 100000 x 100000 pixels.
    const std::vector<std::uint8_t> huge = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x01, 0x86, 0xa0, 0x00, 0x01, 0x86, 0xa0, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa8, 0x52, 0x0b, 0xc8, 0x00,
        0x00, 0x00, 0x08, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x48, 0x06,
        0x89, 0xd2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

    for (const auto& bytes : {std::vector<std::uint8_t>{}, text, truncated, corrupted, huge}) {
        Texture texture(2, 2);
        const IoStatus status = DecodePng(bytes, texture);
        EXPECT_FALSE(status.Ok());
        EXPECT_FALSE(status.error.empty());
        EXPECT_EQ(texture.width(), 0);
        EXPECT_TRUE(texture.pixels().empty());
    }
    EXPECT_NE(DecodePng(huge, good).error.find("too large"), std::string::npos);
}

TEST(Png, AnEmptyTextureIsNotEncoded) {
    Texture empty;
    EXPECT_FALSE(EncodePng(empty).Ok());
}

}  // namespace
}  // namespace kivo
