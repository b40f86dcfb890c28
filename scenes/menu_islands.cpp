/*
 * Builds one floating menu island out of vertex-coloured shapes. BuildMenuIsland looks the name up
 * through ThemeOf, lays a rock and a ground disc in the theme's palette, then hands an empty "Top"
 * group to the theme's decorate function, which hangs its shapes there. The ground's upper face
 * lies at y = 0 of the island, so heights in the decorate functions are measured from the ground,
 * and negative z is the front. Traffic alone writes to the MenuIsland it is given; the other
 * themes only add shapes.
 */
#include "scenes/menu_islands.h"

#include <array>
#include <string>

#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"

namespace kivo {
namespace {

struct Palette {
    Color32 rock;
    Color32 ground;
};

constexpr Color32 kBrownRock{139, 101, 72, 255};
constexpr Color32 kGrass{110, 190, 80, 255};
constexpr Color32 kWhite{250, 250, 247, 255};
constexpr Color32 kRed{222, 34, 38, 255};
constexpr Color32 kYellow{255, 214, 10, 255};
constexpr Color32 kGreen{50, 170, 70, 255};
constexpr Color32 kDarkGreen{20, 110, 60, 255};
constexpr Color32 kBrown{110, 65, 35, 255};
constexpr Color32 kGold{240, 190, 40, 255};
constexpr Color32 kPink{245, 130, 170, 255};
constexpr Color32 kLilac{190, 160, 220, 255};
constexpr Color32 kOrange{255, 140, 26, 255};
constexpr Color32 kSand{235, 210, 150, 255};
constexpr Color32 kNavy{30, 50, 140, 255};
constexpr Color32 kLightBlue{120, 190, 240, 255};

// A cone's vertices alternate between two colours round its rim: a striped roof.
void Stripe(GameObject& shape, Color32 a, Color32 b, int segments) {
    // The colours are written into the shape's own mesh and replace the single colour that
    // ShapeKit::Add gave it.
    Mesh& mesh = *shape.GetComponent<MeshFilter>()->sharedMesh();
    std::vector<Color32> colours(static_cast<std::size_t>(mesh.vertexCount()), a);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Takes the vertex's place within its ring and gives the odd places colour b. The segments
        // passed must be those the cone was built with, and even: with 12, places 11 and 0 meet in
        // different colours, while with 9, places 8 and 0 would both get a.
        if ((i % static_cast<std::size_t>(segments)) % 2 == 1) colours[i] = b;
    }
    mesh.SetColors32(std::move(colours));
}

void Tree(ShapeKit& kit, Transform& top, Vec3 at, float size) {
    kit.Post("Trunk", &top, 0.05f * size, 0.25f * size, kBrown, at);
    for (int tier = 0; tier < 3; ++tier) {
        const float radius = (0.32f - 0.08f * tier) * size;
        kit.Spire("Branches", &top, radius, 0.32f * size, kDarkGreen,
                  at + Vec3(0.0f, (0.18f + 0.17f * tier) * size, 0.0f));
    }
}

void PalmTree(ShapeKit& kit, Transform& top, Vec3 at, float height) {
    kit.Post("Trunk", &top, 0.04f, height, kBrown, at, 6);
    // The leaves are flattened spheres centred on the trunk's top, turned to 45, 135, 225 and 315
    // degrees. They go through Add because Ball sets a rotation of its own. Their size does not
    // follow height, which only lengthens the trunk.
    for (int leaf = 0; leaf < 4; ++leaf) {
        const float angle = 90.0f * leaf + 45.0f;
        kit.Add("Leaf", &top, MeshBuilders::Sphere(0.2f, 10, 6), kGreen,
                {at + Vec3(0.0f, height, 0.0f), Vec3(1.0f, 0.25f, 0.45f), Vec3(0.0f, angle, -20.0f)});
    }
}

// Fills all five pointers of island.traffic, which stay null on every other island, so code that
// animates them must know it has this one.
void Traffic(ShapeKit& kit, Transform& top, MenuIsland& island) {
    kit.Block("Road", &top, {1.35f, 0.02f, 0.34f}, Color32{80, 80, 85, 255}, {0.0f, 0.01f, -0.05f});
    for (int dash = -2; dash <= 2; ++dash) {
        // The dash's top is at 0.012 + 0.011 = 0.023, just over the road's 0.02, so the two faces
        // do not compete for the same depth.
        kit.Block("Stripe", &top, {0.12f, 0.022f, 0.03f}, kWhite, {0.25f * dash, 0.012f, -0.05f});
    }
    kit.Post("Pole", &top, 0.025f, 0.55f, Color32{60, 60, 65, 255}, {0.42f, 0.0f, 0.22f}, 6);
    // The box spans 0.53 to 0.83 in height and so swallows the last 0.02 of the 0.55 pole. The
    // lamps are its children, placed from its centre: z = -0.05 is its front face, from which half
    // of the red and green balls stands out.
    GameObject* housing =
        kit.Block("Lights", &top, {0.14f, 0.3f, 0.1f}, Color32{40, 40, 45, 255}, {0.42f, 0.68f, 0.22f});
    TrafficParts& parts = island.traffic;
    parts.redLight = kit.Ball("RedLight", &housing->transform(), 0.04f, kRed, {0.0f, 0.08f, -0.05f});
    parts.greenLight = kit.Ball("GreenLight", &housing->transform(), 0.04f, kGreen, {0.0f, -0.08f, -0.05f});
    kit.Ball("YellowLight", &housing->transform(), 0.035f, Color32{90, 80, 30, 255}, {0.0f, 0.0f, -0.045f});
    // A halo starts at scale zero and so cannot be seen; its transform is returned so that the
    // scale can be raised later.
    auto glow = [&](const char* name, Color32 colour, float y) {
        GameObject* halo = kit.Add(name, &housing->transform(), MeshBuilders::Disc(0.5f, 16), colour,
                                   {{0.0f, y, -0.07f}, Vec3(0.0f), Vec3(0.0f)});
        return &halo->transform();
    };
    parts.redHighlight = glow("RedHighlight", Color32{255, 120, 110, 255}, 0.08f);
    parts.greenHighlight = glow("GreenHighlight", Color32{150, 255, 140, 255}, -0.08f);
    // The lights start on red: the green ball stays off until it is activated through
    // TrafficParts.
    parts.greenLight->SetActive(false);

    // The car bobs between its body's place here and the animation's fixed target just below.
    GameObject* car = kit.Group("Car", &top, {{0.0f, 0.2f, -0.08f}});
    // The roof and wheels are children of the body, so moving carBody alone carries the whole car
    // along.
    GameObject* body = kit.Block("CarBody", &car->transform(), {0.36f, 0.1f, 0.18f}, kRed, {-0.124f, -0.118f, 0.005f});
    kit.Block("Roof", &body->transform(), {0.2f, 0.08f, 0.16f}, Color32{250, 236, 140, 255}, {-0.02f, 0.08f, 0.0f});
    for (const Vec3 wheel : {Vec3(-0.11f, -0.06f, -0.09f), Vec3(0.11f, -0.06f, -0.09f), Vec3(-0.11f, -0.06f, 0.09f),
                             Vec3(0.11f, -0.06f, 0.09f)}) {
        // Post would stand the cylinder up. Left unturned, its axis runs along z, across a car
        // that is longer along x.
        kit.Add("Wheel", &body->transform(), MeshBuilders::Cylinder(0.045f, 0.03f, 10), Color32{25, 25, 28, 255},
                {wheel});
    }
    parts.carBody = &body->transform();
    Tree(kit, top, {-0.5f, 0.0f, 0.3f}, 0.8f);
}

void Circus(ShapeKit& kit, Transform& top, MenuIsland&) {
    kit.Post("Tent", &top, 0.38f, 0.3f, kRed, {0.0f, 0.0f, 0.05f}, 12);
    // The base sits on the tent's top at 0.3 and overhangs its radius by 0.07. The tip is at 0.7,
    // so the flag pole, starting at 0.68, is slightly sunk into it.
    GameObject* roof = kit.Spire("BigTop", &top, 0.45f, 0.4f, kRed, {0.0f, 0.3f, 0.05f}, 12);
    // The 12 must equal the segment count given to Spire just above.
    Stripe(*roof, kRed, kWhite, 12);
    kit.Post("FlagPole", &top, 0.012f, 0.18f, kBrown, {0.0f, 0.68f, 0.05f}, 6);
    kit.Block("Flag", &top, {0.12f, 0.07f, 0.01f}, kYellow, {0.06f, 0.82f, 0.05f});
    // The tent's front is at z = 0.05 - 0.38 = -0.33, so the door straddles the wall and its outer
    // half shows.
    kit.Block("Door", &top, {0.16f, 0.22f, 0.02f}, kYellow, {0.0f, 0.11f, -0.33f});
    for (int ball = 0; ball < 3; ++ball) {
        static constexpr std::array<Color32, 3> kBalls{kYellow, Color32{30, 110, 220, 255}, kGreen};
        kit.Ball("Ball", &top, 0.07f, kBalls[ball], {-0.45f + 0.45f * ball, 0.07f, -0.5f});
    }
}

void Princess(ShapeKit& kit, Transform& top, MenuIsland&) {
    kit.Block("Wall", &top, {0.7f, 0.28f, 0.16f}, kLilac, {0.0f, 0.14f, 0.0f});
    kit.Block("Gate", &top, {0.16f, 0.18f, 0.02f}, kGold, {0.0f, 0.09f, -0.085f});
    const std::array<Vec3, 3> towers{Vec3(0.0f, 0.0f, 0.1f), Vec3(-0.38f, 0.0f, 0.0f), Vec3(0.38f, 0.0f, 0.0f)};
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const float height = i == 0 ? 0.62f : 0.42f;
        kit.Post("Tower", &top, 0.12f, height, kLilac, towers[i], 10);
        kit.Spire("Roof", &top, 0.16f, 0.26f, kPink, towers[i] + Vec3(0.0f, height, 0.0f), 10);
        // The ball covers the roof's point. On the tall tower the tip is at 0.62 + 0.26 = 0.88 and
        // the ball's centre at 0.90, with a radius of 0.035.
        kit.Ball("Gold", &top, 0.035f, kGold, towers[i] + Vec3(0.0f, height + 0.28f, 0.0f));
    }
    kit.Ball("Bush", &top, 0.1f, kPink, {-0.5f, 0.05f, -0.35f});
    kit.Ball("Bush", &top, 0.1f, kPink, {0.5f, 0.05f, -0.35f});
}

void Christmas(ShapeKit& kit, Transform& top, MenuIsland&) {
    Tree(kit, top, {0.0f, 0.0f, 0.1f}, 1.5f);
    kit.Ball("Star", &top, 0.07f, kGold, {0.0f, 0.98f, 0.1f});
    for (const Vec3 bauble : {Vec3(-0.2f, 0.35f, -0.15f), Vec3(0.18f, 0.55f, -0.1f), Vec3(-0.08f, 0.72f, -0.06f),
                              Vec3(0.25f, 0.3f, -0.12f)}) {
        kit.Ball("Bauble", &top, 0.045f, kRed, bauble);
    }
    GameObject* present =
        kit.Block("Present", &top, {0.2f, 0.16f, 0.2f}, kRed, {0.42f, 0.08f, -0.3f}, {0.0f, 20.0f, 0.0f});
    // As a child the ribbon shares the present's 20 degree turn. It is 0.01 taller and deeper than
    // the box, so it shows on those faces instead of lying hidden inside.
    kit.Block("Ribbon", &present->transform(), {0.05f, 0.17f, 0.21f}, kGold, {});
    kit.Ball("Snowman", &top, 0.13f, kWhite, {-0.45f, 0.12f, -0.3f});
    kit.Ball("SnowmanHead", &top, 0.09f, kWhite, {-0.45f, 0.32f, -0.3f});
    // An unturned cone points along +z, so half a turn about y aims it forwards. The head's front
    // is at z = -0.39 and the nose spans -0.38 to -0.46, which keeps its base inside the head.
    kit.Add("Nose", &top, MeshBuilders::Cone(0.02f, 0.08f, 6), kOrange,
            {{-0.45f, 0.32f, -0.12f - 0.3f}, Vec3(1.0f), {0.0f, 180.0f, 0.0f}});
}

void Underwater(ShapeKit& kit, Transform& top, MenuIsland&) {
    kit.Add("Water", &top, MeshBuilders::Sphere(0.66f, 18, 10), Color32{60, 170, 200, 255},
            {{0.0f, 0.0f, 0.0f}, Vec3(1.0f, 0.55f, 1.0f), Vec3(-90.0f, 0.0f, 0.0f)});
    for (const Vec3 coral : {Vec3(-0.35f, 0.2f, -0.3f), Vec3(0.4f, 0.15f, -0.25f), Vec3(-0.1f, 0.25f, -0.45f)}) {
        kit.Spire("Coral", &top, 0.07f, 0.3f, Color32{255, 110, 90, 255}, coral, 8);
        kit.Ball("CoralTip", &top, 0.06f, Color32{255, 150, 170, 255}, coral + Vec3(0.0f, 0.3f, 0.0f));
    }
    const std::array<std::pair<Vec3, Color32>, 2> fishes{std::pair{Vec3(0.05f, 0.42f, -0.42f), kOrange},
                                                         std::pair{Vec3(0.3f, 0.52f, -0.2f), kYellow}};
    for (const auto& [at, colour] : fishes) {
        kit.Ball("Fish", &top, 0.1f, colour, at, Vec3(1.0f, 0.6f, 0.6f));
        // The turn of -90 degrees about y points the cone's tip at the body, leaving the wide end
        // as the fin. It spans 0.09 to 0.21 from the fish's centre, so the tip just enters the
        // body, whose radius along x is 0.1.
        kit.Add("Tail", &top, MeshBuilders::Cone(0.07f, 0.12f, 8), colour,
                {at + Vec3(0.15f, 0.0f, 0.0f), Vec3(1.0f), {0.0f, -90.0f, 0.0f}});
        kit.Ball("Eye", &top, 0.018f, Color32{25, 25, 28, 255}, at + Vec3(-0.05f, 0.02f, -0.05f));
    }
    for (int bubble = 0; bubble < 4; ++bubble) {
        kit.Ball("Bubble", &top, 0.025f + 0.01f * bubble, Color32{210, 240, 255, 255},
                 {-0.2f + 0.05f * bubble, 0.6f + 0.12f * bubble, -0.3f});
    }
}

void Cloud(ShapeKit& kit, Transform& top, MenuIsland&) {
    static constexpr std::array<Color32, 6> kRainbow{
        kRed, kOrange, kYellow, kGreen, Color32{30, 110, 220, 255}, Color32{120, 60, 170, 255}};
    for (std::size_t band = 0; band < kRainbow.size(); ++band) {
        // The rings stand upright, and their lower halves vanish in the ground and rock, leaving
        // arches. Radii shrink by 0.045 per band, from 0.5 to 0.275, while a tube is 0.048 thick,
        // so neighbours overlap a little and no gap shows.
        kit.Add("RainbowBand", &top, MeshBuilders::Torus(0.5f - 0.045f * band, 0.024f, 28, 6), kRainbow[band],
                {{0.0f, 0.0f, 0.1f}});
    }
    for (const Vec3 puff : {Vec3(-0.45f, 0.08f, 0.05f), Vec3(0.45f, 0.08f, 0.05f), Vec3(-0.3f, 0.1f, -0.2f),
                            Vec3(0.3f, 0.1f, -0.2f), Vec3(0.0f, 0.06f, -0.3f)}) {
        kit.Ball("CloudPuff", &top, 0.2f, kWhite, puff, Vec3(1.0f, 0.7f, 1.0f));
    }
    kit.Ball("Sun", &top, 0.12f, kYellow, {0.45f, 0.55f, 0.2f});
}

void Pirate(ShapeKit& kit, Transform& top, MenuIsland&) {
    // The sea is wider than the ground disc, 0.8 against 0.75, and its top is at -0.01, just under
    // the ground's. It is therefore seen as a narrow rim round the island.
    kit.Add("Sea", &top, MeshBuilders::Cylinder(0.8f, 0.06f, 20), kNavy,
            {{0.0f, -0.04f, 0.0f}, Vec3(1.0f), {-90.0f, 0.0f, 0.0f}});
    // Deck, mast, sail and flag are placed from the hull's centre, so the ship moves as one when
    // the hull does. The hull's top is 0.08 above that centre, where the mast starts.
    GameObject* hull = kit.Block("Hull", &top, {0.6f, 0.16f, 0.22f}, Color32{140, 90, 50, 255}, {-0.1f, 0.08f, -0.22f});
    kit.Block("Deck", &hull->transform(), {0.5f, 0.04f, 0.2f}, Color32{190, 140, 90, 255}, {0.0f, 0.09f, 0.0f});
    kit.Post("Mast", &hull->transform(), 0.02f, 0.55f, kBrown, {0.0f, 0.08f, 0.0f}, 6);
    kit.Block("Sail", &hull->transform(), {0.3f, 0.26f, 0.02f}, kWhite, {0.0f, 0.38f, -0.03f});
    kit.Block("Flag", &hull->transform(), {0.1f, 0.06f, 0.01f}, Color32{25, 25, 28, 255}, {0.05f, 0.62f, 0.0f});
    kit.Ball("Sand", &top, 0.3f, kSand, {0.35f, 0.0f, 0.25f}, Vec3(1.0f, 0.35f, 1.0f));
    PalmTree(kit, top, {0.38f, 0.05f, 0.28f}, 0.5f);
    kit.Block("Chest", &top, {0.14f, 0.1f, 0.1f}, kGold, {0.15f, 0.08f, 0.15f});
}

void Fluorescent(ShapeKit& kit, Transform& top, MenuIsland&) {
    static constexpr std::array<Color32, 3> kNeon{Color32{120, 255, 80, 255}, Color32{255, 70, 190, 255},
                                                  Color32{70, 200, 255, 255}};
    const std::array<Vec3, 5> crystals{Vec3(-0.3f, 0.0f, -0.1f), Vec3(0.05f, 0.0f, 0.15f), Vec3(0.35f, 0.0f, -0.15f),
                                       Vec3(-0.05f, 0.0f, -0.4f), Vec3(0.45f, 0.0f, 0.25f)};
    for (std::size_t i = 0; i < crystals.size(); ++i) {
        // Height and colour both repeat every three crystals: the heights run 0.35, 0.47, 0.59,
        // 0.35, 0.47, so the first and fourth match in both.
        kit.Spire("Crystal", &top, 0.09f, 0.35f + 0.12f * (i % 3), kNeon[i % kNeon.size()], crystals[i], 6);
    }
    kit.Ball("Moon", &top, 0.1f, Color32{250, 236, 140, 255}, {-0.45f, 0.7f, 0.2f});
    for (int spot = 0; spot < 4; ++spot) {
        kit.Ball("Glow", &top, 0.035f, kNeon[spot % kNeon.size()], {-0.5f + 0.3f * spot, 0.04f, -0.55f});
    }
}

void Jungle(ShapeKit& kit, Transform& top, MenuIsland&) {
    PalmTree(kit, top, {-0.3f, 0.0f, 0.1f}, 0.6f);
    PalmTree(kit, top, {0.25f, 0.0f, 0.25f}, 0.45f);
    for (const Vec3 bush : {Vec3(-0.45f, 0.06f, -0.35f), Vec3(0.05f, 0.07f, -0.4f), Vec3(0.45f, 0.06f, -0.2f)}) {
        kit.Ball("Bush", &top, 0.14f, kDarkGreen, bush, Vec3(1.2f, 0.8f, 1.0f));
        kit.Ball("Flower", &top, 0.04f, kOrange, bush + Vec3(0.05f, 0.1f, -0.1f));
    }
    // Hangs on the front of the first palm, just under its crown at 0.6; it has to be moved
    // together with that tree.
    kit.Ball("Coconut", &top, 0.04f, kBrown, {-0.3f, 0.56f, 0.05f});
}

void Plain(ShapeKit& kit, Transform& top, MenuIsland&) { Tree(kit, top, {0.0f, 0.0f, 0.0f}, 1.0f); }

// Decorate is a plain function pointer, which lets the table be constexpr. All themes share one
// signature, though most ignore the MenuIsland.
struct Theme {
    std::string_view name;
    Palette palette;
    void (*decorate)(ShapeKit&, Transform&, MenuIsland&);
};

// Matched by name, so the order here is free, but the spelling must agree with kIslandNames: a
// name without an entry silently becomes the plain island.
constexpr std::array kThemes{
    Theme{"Traffic", {kBrownRock, kGrass}, Traffic},
    Theme{"Circus", {kBrownRock, Color32{250, 220, 120, 255}}, Circus},
    Theme{"Princess", {Color32{200, 160, 190, 255}, Color32{250, 196, 214, 255}}, Princess},
    Theme{"Christmas", {Color32{170, 200, 225, 255}, kWhite}, Christmas},
    Theme{"Underwater", {Color32{70, 120, 150, 255}, Color32{230, 215, 160, 255}}, Underwater},
    Theme{"Cloud", {kWhite, Color32{235, 245, 255, 255}}, Cloud},
    Theme{"Pirate", {kBrownRock, kSand}, Pirate},
    Theme{"Fluorescent", {Color32{60, 30, 100, 255}, Color32{90, 50, 150, 255}}, Fluorescent},
    Theme{"Jungle", {kBrownRock, Color32{70, 160, 60, 255}}, Jungle},
};

// The result refers to static data on both paths, so it stays valid after the call.
const Theme& ThemeOf(std::string_view name) {
    static constexpr Theme kPlain{"", {kBrownRock, kGrass}, Plain};
    for (const Theme& theme : kThemes) {
        if (theme.name == name) return theme;
    }
    return kPlain;
}

}  // namespace

MenuIsland BuildMenuIsland(ShapeKit& kit, std::string_view name, Transform& parent) {
    const Theme& theme = ThemeOf(name);
    MenuIsland island;
    island.island = kit.Group(std::string(name), &parent);
    Transform& root = island.island->transform();
    // The rock hangs below the ground with its tip down.
    kit.Add("Rock", &root, MeshBuilders::Cone(0.72f, 0.8f, 9), theme.palette.rock,
            {{0.0f, -0.5f, 0.0f}, Vec3(1.0f), {90.0f, 0.0f, 0.0f}});
    // The disc fills y from -0.14 to 0 and the rock's wide end is at -0.5 + 0.4 = -0.1, so the two
    // overlap by 0.04 and leave no gap.
    kit.Add("Ground", &root, MeshBuilders::Cylinder(0.75f, 0.14f, 18), theme.palette.ground,
            {{0.0f, -0.07f, 0.0f}, Vec3(1.0f), {-90.0f, 0.0f, 0.0f}});
    Transform& top = kit.Group("Top", &root)->transform();
    theme.decorate(kit, top, island);
    return island;
}

}  // namespace kivo
