/*
 * Draws SVG files over one another on a single Cairo image surface and converts the result to
 * straight RGBA. RasteriseLayers loads each layer with LoadSvg, lets the first one fix the size of
 * the surface, and renders all of them through the same context, so later layers cover earlier
 * ones. ToStraightRgba then copies the finished surface into an image that no longer depends on
 * Cairo. The library objects are held by unique_ptr, so an early return on an error releases them
 * too.
 */
#include "tools/uiatlas/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace kivo {
namespace {

// An RsvgHandle is a GObject and is given back by dropping its reference. unique_ptr does not call
// a deleter for null, so none of these three needs a check.
struct GObjectRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Handle = std::unique_ptr<RsvgHandle, GObjectRelease>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

struct LoadedSvg {
    Handle handle;
    int width = 0;
    int height = 0;
};

Result<LoadedSvg> LoadSvg(const std::string& path) {
    using Outcome = Result<LoadedSvg>;
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_file(path.c_str(), &error));
    if (handle == nullptr) {
        // The message belongs to the GError, so it is copied into a string before the error is
        // freed.
        const std::string reason = error != nullptr ? error->message : "unreadable";
        if (error != nullptr) g_error_free(error);
        return Outcome::Failure(path + ": " + reason);
    }
    double width = 0.0;
    double height = 0.0;
    // The size call returns false when the SVG's size cannot be worked out in pixels, for example
    // with a percentage width. Refusing anything below 1 also means that rounding never yields an
    // empty surface.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width < 1.0 || height < 1.0)
        return Outcome::Failure(path + ": the SVG gives no width and height in pixels");
    return Outcome::Success({std::move(handle), static_cast<int>(std::lround(width)),
                            static_cast<int>(std::lround(height))});
}

// Cairo keeps premultiplied ARGB in native-endian words; the atlas wants straight RGBA.
RgbaImage ToStraightRgba(cairo_surface_t* surface, int width, int height) {
    // Cairo may still hold pending drawing; the flush has to come before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    RgbaImage image{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by stride, in bytes, because Cairo may pad a row beyond width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            // Adding a / 2 rounds to the nearest value: a channel of 64 at alpha 128 gives (16320
            // + 64) / 128 = 128. Alpha 0 would divide by zero and carries no colour, so it becomes
            // 0.
            const auto unpremultiply = [a](std::uint32_t channel) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : (channel * 255 + a / 2) / a);
            };
            image.pixels[static_cast<std::size_t>(y) * width + x] =
                Color32{unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF),
                        unpremultiply(argb & 0xFF), static_cast<std::uint8_t>(a)};
        }
    }
    return image;
}

}  // namespace

Result<RgbaImage> RasteriseLayers(const std::string& folder, std::span<const SvgLayer> layers) {
    using Outcome = Result<RgbaImage>;
    if (layers.empty()) return Outcome::Failure("a sprite needs a layer");
    Surface surface;
    Context context;
    int width = 0;
    int height = 0;
    for (const SvgLayer& layer : layers) {
        Result<LoadedSvg> svg = LoadSvg(folder + "/" + layer.file);
        if (!svg.Ok()) return Outcome::Failure(svg.error);
        // Only the first layer finds no surface yet; its size becomes the sprite's. Later layers
        // are compared after rounding, so 24.3 and 24 pixels count as equal.
        if (surface == nullptr) {
            width = svg.value.width;
            height = svg.value.height;
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
            context.reset(cairo_create(surface.get()));
        } else if (svg.value.width != width || svg.value.height != height) {
            return Outcome::Failure(layer.file + " is " + std::to_string(svg.value.width) + " x " +
                                   std::to_string(svg.value.height) + " pixels, the sprite " + std::to_string(width) +
                                   " x " + std::to_string(height));
        }
        // The viewport keeps the full sprite size and only shifts its origin, so a move does not
        // rescale the layer; whatever is pushed past the edge of the surface is cut off.
        const RsvgRectangle viewport{static_cast<double>(layer.dx), static_cast<double>(layer.dy),
                                     static_cast<double>(width), static_cast<double>(height)};
        GError* error = nullptr;
        if (!rsvg_handle_render_document(svg.value.handle.get(), context.get(), &viewport, &error)) {
            const std::string reason = error != nullptr ? error->message : "cannot be drawn";
            if (error != nullptr) g_error_free(error);
            return Outcome::Failure(layer.file + ": " + reason);
        }
    }
    return Outcome::Success(ToStraightRgba(surface.get(), width, height));
}

}  // namespace kivo
