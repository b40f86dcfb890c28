#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/io/png.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "tools/patterns/bead_palette.h"

namespace kivo {

// One shape of an island's picture, in pixels from the picture's top-left corner.
struct LookShape {
    enum class Kind { Circle, Ellipse, Glow, Rect, Triangle };
    Kind kind = Kind::Circle;
    // circle: x y r; ellipse: x y rx ry; glow: x y r; rect: x y w h; triangle: x1 y1 x2 y2 x3 y3
    std::vector<float> numbers;
    Color32 colour{};
    float repeat = 0.0f;  // drawn again every this many pixels along the island; 0: once
};

// How an island looks, authored in content/islands/<Island>.look:
//   ground green dark_green 430    # the island's body from y = 430 down, and its underside
//   platform beige                 # the stand under every pack
//   bead yellow                    # the pack's progress beads
//   sky light_blue                 # behind the island on its badge (light blue if not given)
//   repeat 600                     # the shapes below repeat every 600 pixels
//   circle 120 400 60 dark_green
//   ellipse 120 400 60 20 red      # radii across and down
//   glow 120 400 90 yellow         # a soft halo, fading out to its radius: a light at night
//   rect 300 360 40 80 brown
//   triangle 0 430 60 300 120 430 grey
//   once                           # the shapes below are drawn once
// Colours are the bead palette's names. The picture's sky is clear: the scene's season
// background and parallax hills show through it.
struct IslandLook {
    Color32 ground{};
    Color32 underside{};
    float groundTop = 430.0f;
    Color32 platform{};
    Color32 bead{};
    Color32 sky{120, 190, 240, 255};
    std::vector<LookShape> shapes;
};

Result<IslandLook> ParseIslandLook(std::string_view text, const BeadPalette& palette);

// The wide picture: the floating island's body, the shapes, and a stand at each place.
RgbaImage PaintIsland(const IslandLook& look, int width, int height, const std::vector<Vec2>& standCentres);

// The island's badge, a disc of that diameter in a white rim: the island's first stretch, its
// shapes over its ground, painted as a picture of that height, in its sky. The strip of islands
// shows it, so the child knows each island by its picture.
RgbaImage PaintBadge(const IslandLook& look, int height, int size);

// A white disc of that diameter with a soft edge and a darker rim: a progress bead.
RgbaImage PaintBead(Color32 colour, int size);
// A soft round halo, opaque in its middle and clear at its edge: a pack's glow.
RgbaImage PaintGlow(Color32 colour, int size);

}  // namespace kivo
