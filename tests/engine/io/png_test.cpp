/*
 * Checks PNG encoding and decoding against each other, against byte arrays stored here and against
 * damaged input. Pattern builds an image that goes through the encoder and back through the
 * decoder, in memory or by way of a file in a temporary folder, and has to come out unchanged.
 * Success and failure are both read from the returned result, so the round-trip tests assert Ok
 * before they compare pixels.
 */
#include "engine/io/png.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Every channel takes several values, transparent and half-transparent pixels included; rows differ.
RgbaImage Pattern(int width, int height) {
    // The pixel vector starts empty and grows row by row with x running fastest, so it ends with
    // width * height entries.
    RgbaImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap modulo 256: in a 5 x 3 image the last pixel has alpha (4 + 2) * 50 =
            // 300, stored as 44. The first pixel is {0, 0, 255, 0}, so a round trip must also keep
            // the colour beneath a fully transparent pixel.
            image.pixels.push_back(Color32{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 90),
                                           static_cast<std::uint8_t>(255 - x * y),
                                           static_cast<std::uint8_t>((x + y) * 50)});
        }
    }
    return image;
}

TEST(Png, EncodedImagesDecodeToTheSamePixels) {
    // The sides differ, so a swap of width and height on the way would show.
    const RgbaImage original = Pattern(5, 3);
    const auto encoded = EncodePng(original.width, original.height, original.pixels);
    ASSERT_TRUE(encoded.Ok()) << encoded.error;

    const Result<RgbaImage> decoded = DecodePng(encoded.value);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_EQ(decoded.value.width, 5);
    EXPECT_EQ(decoded.value.height, 3);
    EXPECT_EQ(decoded.value.pixels, original.pixels);
}

TEST(Png, FilesRoundTrip) {
    TemporaryFolder folder;
    const RgbaImage original = Pattern(4, 4);
    ASSERT_TRUE(WritePngFile(folder / "photo.png", original.width, original.height, original.pixels).Ok());

    const Result<RgbaImage> read = ReadPngFile(folder / "photo.png");
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.value.pixels, original.pixels);
    // A file that cannot be read has to come back as a failed result, not as an empty image that
    // counts as read.
    EXPECT_FALSE(ReadPngFile(folder / "missing.png").Ok());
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

    // A gray value is repeated in red, green and blue, and alpha is filled in as opaque.
    EXPECT_EQ(DecodePng(gray).value.pixels, (std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}}));
    // Transparency belongs to the palette entry: the first colour stays opaque, while the second
    // brings its alpha of 0x40 into the pixel.
    EXPECT_EQ(DecodePng(palette).value.pixels, (std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 0x40}}));
}

TEST(Png, BadDataFailsWithAMessage) {
    const RgbaImage good = Pattern(3, 2);
    const std::vector<std::uint8_t> encoded = EncodePng(good.width, good.height, good.pixels).value;
    const std::vector<std::uint8_t> truncated(encoded.begin(), encoded.begin() + encoded.size() / 2);
    std::vector<std::uint8_t> corrupted = encoded;
    // XOR with a nonzero value is sure to change the byte, whatever the encoder wrote there, while
    // the length stays right. This leaves the decoder to notice damaged content rather than a
    // missing end.
    corrupted[corrupted.size() / 2] ^= 0x5a;
    // A valid file whose header claims 100000 x 100000 pixels.
    const std::vector<std::uint8_t> huge = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x01, 0x86, 0xa0, 0x00, 0x01, 0x86, 0xa0, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa8, 0x52, 0x0b, 0xc8, 0x00,
        0x00, 0x00, 0x08, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x48, 0x06,
        0x89, 0xd2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

    for (const auto& bytes : {std::vector<std::uint8_t>{}, text, truncated, corrupted, huge}) {
        const Result<RgbaImage> decoded = DecodePng(bytes);
        EXPECT_FALSE(decoded.Ok());
        // A failed decode must not hand out the pixels it had managed to read before the error.
        EXPECT_TRUE(decoded.value.pixels.empty());
    }
    // 100000 x 100000 is 10^10 pixels, 40 GB at four bytes each. Checking the message proves that
    // the size itself was refused, and not some later step such as running out of pixel data.
    EXPECT_NE(DecodePng(huge).error.find("too large"), std::string::npos);
}

TEST(Png, EncodingRefusesAnEmptyImageOrAPixelCountThatDoesNotFit) {
    EXPECT_FALSE(EncodePng(0, 0, {}).Ok());
    // A 2 x 2 image needs four pixels, so three must be refused before the encoder reads past the
    // end of the vector.
    const std::vector<Color32> three(3);
    EXPECT_FALSE(EncodePng(2, 2, three).Ok());
}

}  // namespace
}  // namespace kivo
