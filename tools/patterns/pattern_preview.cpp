/*
 * Draws a pattern's beads as a small square image, and a matching blurred glow. PreviewFrame is
 * built first from the beads; it fixes the scale and centre that both drawing functions use to
 * turn board positions into pixels. Passing the same frame to both is what makes halo and beads
 * line up. Both visit just the pixels around each bead and, where beads overlap, keep the stronger
 * coverage instead of adding the two.
 */
#include "tools/patterns/pattern_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kivo {
namespace {

// A bead fills a little less than its spacing. Its hole is drawn narrower than the bead model's
// (radii 1.2 and 0.55), so that a small preview still reads by its colours.
constexpr double kBeadRadius = 0.46;
constexpr double kHoleRadius = 0.16;
// Holes smaller than this many pixels only speckle a small preview.
constexpr double kSmallestHole = 1.5;
// Small patterns would otherwise show a few huge beads.
constexpr double kLargestSpacingPixels = 26;
constexpr double kRimDarkening = 0.82;
// Above half a spacing, so the discs of neighbouring beads overlap and their light runs together.
constexpr double kGlowDiscRadius = 0.65;
// Repeated box blurs approach a Gaussian, which hides the square shape of a single one.
constexpr int kGlowBlurPasses = 3;
// However small the beads, a halo is a few pixels soft.
constexpr double kGlowBlurPixels = 5;
// Blurring spreads the light thin, so alpha is raised again afterwards: 0.4 becomes 0.72, and
// anything from about 0.56 up is capped at 1.
constexpr double kGlowStrength = 1.8;

// Only x changes sign, as y already grows downwards in the image.
glm::dvec2 Screen(Vec2 position) { return {-static_cast<double>(position.x), static_cast<double>(position.y)}; }

// Takes the distance inside an edge in pixels and fades over one pixel: 0.5 inside is full, on the
// edge is half, 0.5 outside is nothing.
double Coverage(double edgeDistance) { return std::clamp(edgeDistance + 0.5, 0.0, 1.0); }

std::uint8_t Byte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

// Premultiplied colour, so that blurring does not darken the edges.
struct Light {
    double r = 0, g = 0, b = 0, a = 0;
};

// A running sum along each row, then each column.
void BoxBlur(std::vector<Light>& pixels, int size, int radius) {
    std::vector<Light> line(static_cast<std::size_t>(size));
    // The divisor stays the full window even at the image border, so whatever lies outside counts
    // as dark and transparent.
    const double n = 2.0 * radius + 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int across = 0; across < size; ++across) {
            const auto at = [&](int along) -> Light& {
                return pass == 0 ? pixels[static_cast<std::size_t>(across * size + along)]
                                 : pixels[static_cast<std::size_t>(along * size + across)];
            };
            Light sum;
            const auto add = [&sum](const Light& p, double sign) {
                sum = {sum.r + sign * p.r, sum.g + sign * p.g, sum.b + sign * p.b, sum.a + sign * p.a};
            };
            // Primes the sum with the pixels before the first step's new one. With radius 5 this
            // adds 0 to 4; step 0 then adds 5, and step 6 adds 11 and drops 0, leaving 1 to 11.
            for (int k = 0; k < std::min(size, radius); ++k) add(at(k), 1);
            for (int along = 0; along < size; ++along) {
                if (along + radius < size) add(at(along + radius), 1);
                if (along - radius - 1 >= 0) add(at(along - radius - 1), -1);
                // Kept aside until the line is done, because later steps still subtract the
                // unblurred pixels.
                line[static_cast<std::size_t>(along)] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
            }
            for (int along = 0; along < size; ++along) at(along) = line[static_cast<std::size_t>(along)];
        }
    }
}

}  // namespace

PreviewFrame::PreviewFrame(std::span<const PreviewBead> beads, float spacing, double marginSpacings,
                           double marginPixels) {
    glm::dvec2 low(0.0);
    glm::dvec2 high(0.0);
    for (std::size_t i = 0; i < beads.size(); ++i) {
        const glm::dvec2 point = Screen(beads[i].position);
        // The first bead replaces the zeros, so the board's origin does not stretch the bounds.
        // Without beads both corners stay at zero.
        low = i == 0 ? point : glm::min(low, point);
        high = i == 0 ? point : glm::max(high, point);
    }
    const glm::dvec2 extent = (high - low) / static_cast<double>(spacing);
    // The bounds run between bead centres, so a bead radius is added on both sides.
    const double spacingsAcross = std::max(extent.x, extent.y) + 2 * kBeadRadius + 2 * marginSpacings;
    // Ten spacings of extent with margins of 0.5 spacings and 4 pixels give 184 / 11.92, about
    // 15.4 pixels. A single bead would get 95.8 and is held to 26.
    pixelsPerSpacing_ = std::min((kPreviewPixels - 2 * marginPixels) / spacingsAcross, kLargestSpacingPixels);
    pixelsPerBoardUnit_ = pixelsPerSpacing_ / spacing;
    screenCentre_ = (low + high) * 0.5;
}

glm::dvec2 PreviewFrame::ToPixel(Vec2 position) const {
    // The middle of the beads' bounds lands on the middle of the image.
    return (Screen(position) - screenCentre_) * pixelsPerBoardUnit_ + glm::dvec2(kPreviewPixels / 2.0);
}

RgbaImage DrawBeads(std::span<const PreviewBead> beads, const PreviewFrame& frame) {
    RgbaImage image{kPreviewPixels, kPreviewPixels,
                    std::vector<Color32>(kPreviewPixels * kPreviewPixels, Color32{0, 0, 0, 0})};
    const double outer = kBeadRadius * frame.pixelsPerSpacing();
    const double hole = kHoleRadius * frame.pixelsPerSpacing();
    // True from about 9.4 pixels per spacing upwards.
    const bool holes = hole >= kSmallestHole;
    for (const PreviewBead& bead : beads) {
        const glm::dvec2 centre = frame.ToPixel(bead.position);
        // One pixel of extra room takes in the soft edge, and clamping keeps the indices within
        // the image.
        const int left = std::max(0, static_cast<int>(std::floor(centre.x - outer - 1)));
        const int right = std::min(kPreviewPixels - 1, static_cast<int>(std::ceil(centre.x + outer + 1)));
        const int top = std::max(0, static_cast<int>(std::floor(centre.y - outer - 1)));
        const int bottom = std::min(kPreviewPixels - 1, static_cast<int>(std::ceil(centre.y + outer + 1)));
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const double d = glm::distance(glm::dvec2(x + 0.5, y + 0.5), centre);
                double coverage = Coverage(outer - d);
                if (holes) coverage *= Coverage(d - hole);
                if (coverage <= 0) continue;
                // A darker rim tells neighbouring beads of one colour apart.
                const double shade = d > outer * 0.75 ? kRimDarkening : 1.0;
                Color32& pixel = image.pixels[static_cast<std::size_t>(y * kPreviewPixels + x)];
                const std::uint8_t alpha = Byte(coverage * bead.color.a);
                // On a tie the bead drawn first stays. Colour is stored unblended, with the
                // coverage in alpha alone.
                if (alpha <= pixel.a) continue;
                pixel = {Byte(bead.color.r * shade), Byte(bead.color.g * shade), Byte(bead.color.b * shade), alpha};
            }
        }
    }
    return image;
}

RgbaImage DrawGlow(std::span<const PreviewBead> beads, const PreviewFrame& frame) {
    std::vector<Light> light(kPreviewPixels * kPreviewPixels);
    const double radius = kGlowDiscRadius * frame.pixelsPerSpacing();
    for (const PreviewBead& bead : beads) {
        const glm::dvec2 centre = frame.ToPixel(bead.position);
        for (int y = std::max(0, static_cast<int>(centre.y - radius - 1));
             y <= std::min(kPreviewPixels - 1, static_cast<int>(centre.y + radius + 1)); ++y) {
            for (int x = std::max(0, static_cast<int>(centre.x - radius - 1));
                 x <= std::min(kPreviewPixels - 1, static_cast<int>(centre.x + radius + 1)); ++x) {
                const double coverage = Coverage(radius - glm::distance(glm::dvec2(x + 0.5, y + 0.5), centre));
                Light& p = light[static_cast<std::size_t>(y * kPreviewPixels + x)];
                if (coverage <= p.a) continue;
                p = {bead.color.r * coverage, bead.color.g * coverage, bead.color.b * coverage, coverage};
            }
        }
    }
    // At 26 pixels per spacing the radius is 16; at 8 the minimum of 5 applies.
    const int blur = static_cast<int>(std::lround(std::max(kGlowBlurPixels, frame.pixelsPerSpacing() * 0.6)));
    for (int pass = 0; pass < kGlowBlurPasses; ++pass) BoxBlur(light, kPreviewPixels, blur);

    RgbaImage image{kPreviewPixels, kPreviewPixels, std::vector<Color32>(light.size(), Color32{0, 0, 0, 0})};
    for (std::size_t i = 0; i < light.size(); ++i) {
        const Light& p = light[i];
        // Avoids dividing by zero where no light arrived.
        if (p.a <= 0) continue;
        // Dividing by alpha undoes the premultiplication, so a faint halo keeps its bead's full
        // colour.
        image.pixels[i] = {Byte(p.r / p.a), Byte(p.g / p.a), Byte(p.b / p.a),
                           Byte(std::min(1.0, p.a * kGlowStrength) * 255)};
    }
    return image;
}

}  // namespace kivo
