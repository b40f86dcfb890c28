/*
 * Reads the text description of an island into an IslandLook and paints pictures from it.
 * ParseIslandLook checks how many numbers each shape has, and PaintShape relies on that when it
 * picks them out by position. PaintIsland lays down the ground, then the shapes in the order of
 * their lines, then the stands, so later things cover earlier ones; PaintBadge shrinks a narrow
 * island painted the same way into a disc. They draw through Canvas, which clips and blends, while
 * PaintGlow sets its pixels directly.
 */
#include "tools/islands/island_picture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/patterns/source_lines.h"

namespace kivo {
namespace {

using Outcome = Result<IslandLook>;

constexpr float kStandWidth = 250.0f;
constexpr float kStandHeight = 56.0f;
// Both the width of the island painted for a badge and the height of the part of it that is shown,
// in pixels.
constexpr float kBadgeSpan = 520.0f;
constexpr float kGlowStrength = 0.7f;

// The whole word must be a number: "12px" leaves end on the p, and an empty word leaves it at the
// start. Words such as "inf", and values too large for a float, are refused by isfinite. The
// output is overwritten even on failure.
bool ReadNumber(const std::string& word, float& out) {
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::isfinite(out);
}

// Moves from a (t = 0) to b (t = 1), alpha included; t outside that range is clamped, which
// PaintGround relies on. From 200 to 100 at 0.35 gives 165.
Color32 Mix(Color32 a, Color32 b, float t) {
    const auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// Draws on an image it only refers to, so the image must outlive it. The shapes all end in Blend,
// which drops pixels outside the picture, so they may hang over its edges.
class Canvas {
public:
    explicit Canvas(RgbaImage& image) : image_(image) {}

    // Lays colour over the pixel by coverage (0…1), in straight alpha: over a clear pixel an
    // edge keeps its own colour and only grows fainter.
    void Blend(int x, int y, Color32 colour, float coverage) {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || coverage <= 0.0f) return;
        Color32& pixel = image_.pixels[static_cast<std::size_t>(y) * image_.width + x];
        const float over = std::clamp(coverage * colour.a / 255.0f, 0.0f, 1.0f);
        // The old pixel counts only as far as the new colour lets it through. An opaque 200 at
        // coverage 0.5 over an opaque 100 gives 0.5 + 0.5 = alpha 1 and colour 150; over a clear
        // pixel under is 0, so the colour stays 200 and the alpha becomes 128.
        const float under = pixel.a / 255.0f * (1.0f - over);
        const float alpha = over + under;
        // A clear colour over a clear pixel has no alpha to divide by.
        if (alpha <= 0.0f) return;
        const auto channel = [&](std::uint8_t top, std::uint8_t bottom) {
            return static_cast<std::uint8_t>(std::lround((top * over + bottom * under) / alpha));
        };
        pixel = {channel(colour.r, pixel.r), channel(colour.g, pixel.g), channel(colour.b, pixel.b),
                 static_cast<std::uint8_t>(std::lround(alpha * 255.0f))};
    }

    // Tests pixel centres in a box one pixel larger than the ellipse, to leave room for the soft
    // edge. Both radii must be above zero, as they are divided by.
    void Ellipse(Vec2 centre, Vec2 radius, Color32 colour) {
        for (int y = static_cast<int>(centre.y - radius.y) - 1; y <= static_cast<int>(centre.y + radius.y) + 1; ++y) {
            for (int x = static_cast<int>(centre.x - radius.x) - 1; x <= static_cast<int>(centre.x + radius.x) + 1;
                 ++x) {
                const Vec2 d{(x + 0.5f - centre.x) / radius.x, (y + 0.5f - centre.y) / radius.y};
                // About one pixel of soft edge.
                const float edge = (1.0f - std::sqrt(d.x * d.x + d.y * d.y)) * std::min(radius.x, radius.y);
                // A centre right on the outline gets coverage 0.5. Distance is scaled by the
                // smaller radius, so a flat ellipse is softer at its far ends: a stand of radii
                // 125 and 28 changes by 28 / 125 a pixel there and fades over about 4.5 pixels.
                Blend(x, y, colour, std::clamp(edge + 0.5f, 0.0f, 1.0f));
            }
        }
    }

    // Strongest in its middle, fading out to nothing at its radius.
    void Glow(Vec2 centre, float radius, Color32 colour) {
        for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius); ++y) {
            for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius); ++x) {
                // The fade is squared to fall off quickly: halfway out the coverage is 0.7 * 0.25
                // = 0.175.
                const float fade = std::clamp(1.0f - std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) / radius, 0.0f, 1.0f);
                Blend(x, y, colour, kGlowStrength * fade * fade);
            }
        }
    }

    void Rect(float x0, float y0, float w, float h, Color32 colour) {
        // Both ends are cut to whole pixels in the same way, so rectangles that share an edge
        // leave no gap and do not overlap: 10.6 with width 5 covers 10 to 14, and the next one,
        // from 15.6, starts at 15. A size of zero or less paints nothing.
        for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x) Blend(x, y, colour, 1.0f);
        }
    }

    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color32 colour) {
        // Twice the signed area of p, q, r; the sign tells on which side of the line p to q the
        // point r lies.
        const auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        const float area = side(a, b, c);
        // Corners on one line enclose nothing, and the weights below divide by the area.
        if (area == 0.0f) return;
        const int minX = static_cast<int>(std::min({a.x, b.x, c.x}));
        const int maxX = static_cast<int>(std::max({a.x, b.x, c.x}));
        const int minY = static_cast<int>(std::min({a.y, b.y, c.y}));
        const int maxY = static_cast<int>(std::max({a.y, b.y, c.y}));
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                const Vec2 p{x + 0.5f, y + 0.5f};
                // Dividing by the area cancels its sign, so the corners may come in either turning
                // direction. The three weights add up to 1 and are all non-negative only inside or
                // on an edge: for corners (0,0), (4,0), (0,4) the centre (0.5,0.5) gets 0.75,
                // 0.125 and 0.125.
                const float w0 = side(b, c, p) / area;
                const float w1 = side(c, a, p) / area;
                const float w2 = side(a, b, p) / area;
                if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f) Blend(x, y, colour, 1.0f);
            }
        }
    }

private:
    RgbaImage& image_;
};

// The numbers are read by position without a check, so a shape needs as many as ParseIslandLook
// demands for its kind. The shift dx is added to x positions only, never to radii or sizes.
void PaintShape(Canvas& canvas, const LookShape& shape, float dx) {
    const std::vector<float>& n = shape.numbers;
    switch (shape.kind) {
        case LookShape::Kind::Circle: canvas.Ellipse({n[0] + dx, n[1]}, Vec2(n[2]), shape.colour); break;
        case LookShape::Kind::Ellipse: canvas.Ellipse({n[0] + dx, n[1]}, {n[2], n[3]}, shape.colour); break;
        case LookShape::Kind::Glow: canvas.Glow({n[0] + dx, n[1]}, n[2], shape.colour); break;
        case LookShape::Kind::Rect: canvas.Rect(n[0] + dx, n[1], n[2], n[3], shape.colour); break;
        case LookShape::Kind::Triangle:
            canvas.Triangle({n[0] + dx, n[1]}, {n[2] + dx, n[3]}, {n[4] + dx, n[5]}, shape.colour);
            break;
    }
}

// The island's body: a gently rolling top from groundTop down, over a darker underside that
// narrows to a rounded point below, so the island floats.
void PaintGround(Canvas& canvas, const IslandLook& look, int width, int height) {
    const float bottom = height - 40.0f;
    for (int x = 0; x < width; ++x) {
        // Two waves of different length keep the top from looking regular; together they move it
        // by less than 16 pixels either way.
        const float top = look.groundTop + 10.0f * std::sin(x / 95.0f) + 6.0f * std::sin(x / 37.0f);
        const float share = std::abs((x + 0.5f) / width * 2.0f - 1.0f);
        // The cube keeps the middle deep and pulls the sides up steeply. With height 768 and
        // groundTop 300 the underside is at 728 in the middle, about 686 halfway out and 390 at
        // the sides.
        const float underside = bottom - (bottom - look.groundTop - 90.0f) * share * share * share;
        for (int y = static_cast<int>(top); y < static_cast<int>(underside); ++y) {
            // Measured from the rolling top, so the bands follow it: 70 rows of plain ground, then
            // a change over 60 rows, half done at 100 below the top.
            const Color32 colour = y < top + 70.0f ? look.ground : Mix(look.ground, look.underside, (y - top - 70.0f) / 60.0f);
            canvas.Blend(x, y, colour, 1.0f);
        }
    }
}

// Clear, so that what is not painted shows what lies behind.
RgbaImage ClearImage(int width, int height) {
    return {width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height, Color32{0, 0, 0, 0})};
}

}  // namespace

// Stops at the first line it cannot read and names its number. Shapes pile up in order, while a
// repeated ground, platform, bead or sky line replaces the earlier one.
Result<IslandLook> ParseIslandLook(std::string_view text, const BeadPalette& palette) {
    IslandLook look;
    // Carried from line to line: a repeat line applies to the shapes after it until the next
    // repeat or once. Zero means painted a single time.
    float repeat = 0.0f;
    // Each word with its kind and how many numbers stand before the colour; the counts must match
    // what PaintShape reads.
    const std::map<std::string, std::pair<LookShape::Kind, std::size_t>> shapes{
        {"circle", {LookShape::Kind::Circle, 3}},
        {"ellipse", {LookShape::Kind::Ellipse, 4}},
        {"glow", {LookShape::Kind::Glow, 3}},
        {"rect", {LookShape::Kind::Rect, 4}},
        {"triangle", {LookShape::Kind::Triangle, 6}}};
    for (const SourceLine& line : SourceLines(text)) {
        const auto fail = [&](const std::string& why) {
            return Outcome::Failure("line " + std::to_string(line.number) + ": " + why);
        };
        const std::vector<std::string>& w = line.words;
        const auto colour = [&](const std::string& name, Color32& out) {
            const int index = palette.Find(name);
            if (index == BeadPalette::kNone) return false;
            out = palette[index].color;
            return true;
        };
        // Relies on SourceLines giving no line without words.
        const std::string& word = w[0];
        // A known word with the wrong number of words falls through to the last branch and is
        // reported as unreadable.
        if (word == "ground" && w.size() == 4) {
            if (!colour(w[1], look.ground) || !colour(w[2], look.underside)) return fail("unknown colour");
            if (!ReadNumber(w[3], look.groundTop)) return fail("ground needs its top as a number");
        } else if (word == "platform" && w.size() == 2) {
            if (!colour(w[1], look.platform)) return fail("unknown colour");
        } else if (word == "bead" && w.size() == 2) {
            if (!colour(w[1], look.bead)) return fail("unknown colour");
        } else if (word == "sky" && w.size() == 2) {
            if (!colour(w[1], look.sky)) return fail("unknown colour");
        } else if (word == "repeat" && w.size() == 2) {
            if (!ReadNumber(w[1], repeat) || repeat <= 0.0f) return fail("repeat needs a positive spacing");
        } else if (word == "once" && w.size() == 1) {
            repeat = 0.0f;
        } else if (const auto shape = shapes.find(word); shape != shapes.end()) {
            const auto [kind, count] = shape->second;
            // The word itself and the colour make up the 2, so a circle line has 5 words.
            if (w.size() != count + 2) return fail(word + " needs " + std::to_string(count) + " numbers and a colour");
            LookShape made{kind, std::vector<float>(count), {}, repeat};
            for (std::size_t i = 0; i < count; ++i) {
                if (!ReadNumber(w[i + 1], made.numbers[i])) return fail("\"" + w[i + 1] + "\" is not a number");
            }
            const bool round = kind == LookShape::Kind::Circle || kind == LookShape::Kind::Ellipse ||
                               kind == LookShape::Kind::Glow;
            // For round kinds everything after the centre's x and y is a radius, which the canvas
            // divides by.
            if (round && std::any_of(made.numbers.begin() + 2, made.numbers.end(), [](float r) { return r <= 0.0f; })) {
                return fail(word + " needs a positive radius");
            }
            if (!colour(w.back(), made.colour)) return fail("unknown colour \"" + w.back() + "\"");
            look.shapes.push_back(std::move(made));
        } else {
            return fail("cannot read \"" + word + "\"");
        }
    }
    return Outcome::Success(std::move(look));
}

RgbaImage PaintIsland(const IslandLook& look, int width, int height, const std::vector<Vec2>& standCentres) {
    RgbaImage image = ClearImage(width, height);
    Canvas canvas(image);
    PaintGround(canvas, look, width, height);
    for (const LookShape& shape : look.shapes) {
        if (shape.repeat <= 0.0f) {
            PaintShape(canvas, shape, 0.0f);
            continue;
        }
        // Copies go only to the right of the shape's own place. With repeat 520 on a picture 1200
        // wide, a circle at x 260 is painted at 260, 780 and 1300, and the last shows only if it
        // reaches back in.
        for (float dx = 0.0f; dx < static_cast<float>(width); dx += shape.repeat) PaintShape(canvas, shape, dx);
    }
    const Color32 shadow = Mix(look.platform, Color32{0, 0, 0, 255}, 0.35f);
    for (const Vec2& centre : standCentres) {
        // The darker ellipse goes first and 8 pixels lower, so just its lower rim shows, as the
        // thickness of the stand.
        canvas.Ellipse(centre + Vec2(0.0f, 8.0f), Vec2(kStandWidth * 0.5f, kStandHeight * 0.5f), shadow);
        canvas.Ellipse(centre, Vec2(kStandWidth * 0.5f, kStandHeight * 0.5f), look.platform);
    }
    return image;
}

RgbaImage PaintBadge(const IslandLook& look, int height, int size) {
    // The island's first stretch from its top, a square as wide as the shapes' scenes are.
    const int span = static_cast<int>(kBadgeSpan);
    // Painted at the island's full height, so the ground and shapes keep their vertical places,
    // but without stands. Rows up to 519 are read below, so height must be at least 520.
    const RgbaImage island = PaintIsland(look, span, height, {});
    RgbaImage badge = ClearImage(size, size);
    Canvas canvas(badge);
    const float radius = size * 0.5f;
    // A white disc under everything; what the picture leaves uncovered becomes the border.
    canvas.Ellipse(Vec2(radius), Vec2(radius - 0.5f), Color32{255, 255, 255, 255});
    const float inner = radius - std::max(2.0f, size / 20.0f);
    const float border = radius - inner;
    // Picture pixels per badge pixel. A badge of size 100 has a border of 5 and an inner radius of
    // 45, so the scale is 520 / 90, about 5.8. The size must be above 4, or no inner radius is
    // left to divide by.
    const float scale = kBadgeSpan / (2.0f * inner);
    constexpr int kSamples = 4;
    const auto source = [&](float badgeAt) {
        // The clamp holds samples at the rim, where the soft edge reaches just past the inner
        // disc, to the picture's first or last pixel.
        return std::clamp(static_cast<int>((badgeAt - border) * scale), 0, span - 1);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float cover = std::clamp(inner - std::hypot(x + 0.5f - radius, y + 0.5f - radius) + 0.5f, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            // The picture over its sky, averaged over the part of it this pixel shows.
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Takes 16 evenly spaced points inside the badge pixel, at 0.125, 0.375, 0.625
                    // and 0.875 each way; a single point would skip most of the picture pixels it
                    // stands for.
                    const Color32 p = island.pixels[static_cast<std::size_t>(source(y + (sy + 0.5f) / kSamples)) * span +
                                                    source(x + (sx + 0.5f) / kSamples)];
                    // The painted colour is made opaque and its alpha used as the share instead,
                    // so a clear pixel gives plain sky and the sums need no weighting.
                    const Color32 over = Mix(look.sky, Color32{p.r, p.g, p.b, 255}, p.a / 255.0f);
                    sum[0] += over.r;
                    sum[1] += over.g;
                    sum[2] += over.b;
                }
            }
            const auto mean = [](float total) {
                return static_cast<std::uint8_t>(std::lround(total / static_cast<float>(kSamples * kSamples)));
            };
            canvas.Blend(x, y, Color32{mean(sum[0]), mean(sum[1]), mean(sum[2]), 255}, cover);
        }
    }
    return badge;
}

RgbaImage PaintBead(Color32 colour, int size) {
    RgbaImage image = ClearImage(size, size);
    Canvas canvas(image);
    const float radius = size * 0.5f;
    // Dark rim, body and dark hole, each painted over the last: at size 40 the radii are 19.5,
    // 15.6 and 6. The half pixel taken off the rim keeps its soft edge inside the picture.
    canvas.Ellipse(Vec2(radius), Vec2(radius - 0.5f), Mix(colour, Color32{0, 0, 0, 255}, 0.3f));
    canvas.Ellipse(Vec2(radius), Vec2(radius * 0.78f), colour);
    canvas.Ellipse(Vec2(radius), Vec2(radius * 0.3f), Mix(colour, Color32{0, 0, 0, 255}, 0.3f));
    return image;
}

RgbaImage PaintGlow(Color32 colour, int size) {
    RgbaImage image{size, size, std::vector<Color32>(static_cast<std::size_t>(size) * size)};
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius) / radius;
            const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Each pixel gets the full colour, even where alpha is 0, so smoothing between
            // neighbours does not darken the edge. Halfway out the alpha is 255 * 0.25, rounded to
            // 64.
            image.pixels[static_cast<std::size_t>(y) * size + x] =
                Color32{colour.r, colour.g, colour.b, static_cast<std::uint8_t>(std::lround(255.0f * alpha * alpha))};
        }
    }
    return image;
}

}  // namespace kivo
