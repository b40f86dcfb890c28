/*
 * Draws each sheet mark into a small image and compares the images byte for byte, so that no mark
 * is blank or identical to another.
 */
#include "game/sheet/sheet_symbols.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/sheet/sheet_font.h"

namespace kivo {
namespace {

// The mark as black pixels on white, 32 pixels across.
std::string Pixels(int symbol) {
    constexpr int kSize = 32;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    // A radius of 12.8 pixels around the centre at 16 leaves a margin of 3.2.
    DrawSheetSymbol(cr, symbol, kSize / 2.0, kSize / 2.0, kSize * 0.4);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Copied before the surface is destroyed, because the data belongs to it.
    const std::string pixels(reinterpret_cast<const char*>(data),
                             static_cast<std::size_t>(cairo_image_surface_get_stride(surface) * kSize));
    cairo_surface_destroy(surface);
    return pixels;
}

// More marks than the palette has colours (31 standard and 3 fluorescent), shapes and letters.
TEST(SheetSymbolsTest, EveryMarkIsDrawnAndNoTwoLookAlike) {
    std::map<std::string, int> seen;
    for (int symbol = 0; symbol < 40; ++symbol) {
        const std::string pixels = Pixels(symbol);
        EXPECT_NE(pixels.find_first_not_of('\0'), std::string::npos) << "mark " << symbol << " draws nothing";
        // If the image is already there, emplace returns the earlier entry, which names the twin.
        const auto [twin, fresh] = seen.emplace(pixels, symbol);
        EXPECT_TRUE(fresh) << "mark " << symbol << " looks like mark " << twin->second;
    }
    ReleaseSheetFonts();
}

}  // namespace
}  // namespace kivo
