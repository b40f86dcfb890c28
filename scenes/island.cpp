#include "scenes/island.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/builder/board_frame.h"
#include "game/islands/cloud_controller.h"
#include "game/islands/content_container_ui_progress.h"
#include "game/islands/hover_islands.h"
#include "game/islands/island_asset.h"
#include "game/islands/island_name_controlled_image.h"
#include "game/islands/island_setup.h"
#include "game/islands/parallax_scroll_rect.h"
#include "game/islands/select_pattern_ui_controller.h"
#include "game/islands/selectable_pattern.h"
#include "game/islands/sprite_extraction.h"
#include "game/menu/background_controller.h"
#include "game/menu/scale_on_click.h"
#include "game/menu/season_controller_menu.h"
#include "game/scene_flow/ui_navigation.h"
#include "game/sheet/print_sheet.h"
#include "scenes/kept_objects.h"
#include "scenes/ui_art.h"
#include "scenes/ui_parts.h"

namespace kivo {
namespace {

// The menu strip's buttons, one per island, each showing its island's badge.
constexpr std::array<const char*, 9> kIslandButtons{"Traffic", "Circus",  "Princess",    "Christmas", "Underwater",
                                                    "Cloud",   "Pirate",  "Fluorescent", "Jungle"};
constexpr const char* kIslandBadgeAtlas = "IslandBadges";

constexpr float kStripButtonSize = 84.0f;
constexpr float kStripMargin = 20.0f;
// Height in canvas units of a hill layer's content, and the height the hill picture in it starts
// with.
constexpr float kHillsHeight = 560.0f;
// Pattern buttons show the 192-pixel previews at 1.3 times; on a screen of 1200 canvas units or
// more all three show at once, narrower ones scroll.
constexpr float kPatternButtonSize = 220.0f;
// Applied as the button's local scale, so its children grow with it: the 220-unit button covers
// 286 canvas units and its 110-unit padlock covers 143.
constexpr float kPatternButtonScale = 1.3f;
// Distance between the centres of neighbouring buttons. With 286 units per scaled button it leaves
// gaps of 74, and the three reach from −503 to 503 round the middle, well inside the content's
// width.
constexpr float kPatternSpacing = 360.0f;
constexpr float kPatternContentWidth = 1200.0f;

// Makes a rectangle fill its parent and follow it when it resizes: the anchors span the whole
// parent, and the size delta, which adds to that span, is zero. It returns the same rectangle so
// that the call can wrap AddRect.
RectTransform& Stretch(RectTransform& rect) {
    rect.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect.SetSizeDelta(Vec2(0.0f));
    return rect;
}

// Gives a rectangle a fixed size at one point of its parent. Both anchors are the same point, so
// the size delta is the size itself and the position is the pivot's offset from that point. With
// anchor (1, 0) and position (−110, 110) the pivot lies 110 units in from the right edge and 110
// up from the bottom.
RectTransform& Place(RectTransform& rect, Vec2 anchor, Vec2 position, Vec2 size) {
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Adds a picture that takes no taps, so a touch on it reaches whatever lies behind. The sprite may
// be null: the pattern buttons pass none for their glow and picture, and those are filled in later
// through the pattern's fields.
Image* Decoration(Scene& scene, const std::string& name, Transform& parent, std::shared_ptr<Sprite> sprite) {
    Image* image = AddRect(scene, name, &parent).gameObject().AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->raycastTarget = false;
    return image;
}

// Wraps a whole texture as one sprite. The name and the size must be read before the pointer is
// moved into the SpriteTexture, because the moved-from pointer is empty afterwards.
std::shared_ptr<Sprite> TextureSprite(const std::string& name, std::shared_ptr<Texture> texture) {
    texture->name = name;
    const auto width = static_cast<float>(texture->width());
    const auto height = static_cast<float>(texture->height());
    return std::make_shared<Sprite>(name, std::make_shared<SpriteTexture>(std::move(texture)),
                                    SpriteRect{0.0f, 0.0f, width, height});
}

// A row of soft hills, for the parallax layers; rows count from the top.
std::shared_ptr<Sprite> HillsSprite(const std::string& name, Color32 colour, int height, float waves) {
    // The texture is always 512 pixels wide and gets stretched to the layer's width, so the wave
    // count carries the scale: a layer 2048 units wide passes 2048 / 512 = 4 waves, one for every
    // 512 units.
    constexpr int kWidth = 512;
    auto texture = std::make_shared<Texture>(kWidth, height);
    for (int x = 0; x < kWidth; ++x) {
        const float phase = static_cast<float>(x) / kWidth * 6.2831853f * waves;
        // The row where the hill begins in this column. The two sines shift it by at most 0.28 of
        // the height, so it stays between 0.07 and 0.63 of it: rows 21 to 189 in a texture 300
        // high. The second sine runs at 2.7 times the first, which keeps the humps from all
        // looking alike.
        const float top = height * (0.35f + 0.2f * std::sin(phase) + 0.08f * std::sin(phase * 2.7f));
        for (int y = 0; y < height; ++y) {
            Color32 pixel = colour;
            // Rows above the ridge get alpha 0 and rows below it the full alpha, with one blended
            // row between. With the ridge at 105.4, row 105 gets 0, row 106 gets 0.6 of the alpha
            // and row 107 all of it; without the blend the ridge would show steps.
            pixel.a = static_cast<std::uint8_t>(colour.a * std::clamp(y - top, 0.0f, 1.0f));
            texture->SetPixel(x, y, pixel);
        }
    }
    return TextureSprite(name, std::move(texture));
}

// Light rays from the middle, fading outwards: what turns behind the pattern to play next.
std::shared_ptr<Sprite> SunbeamSprite() {
    constexpr int kSize = 256;
    auto texture = std::make_shared<Texture>(kSize, kSize);
    const float radius = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured from the pixel's middle. The centre of the picture falls between pixels, so
            // dx and dy are never zero and the angle below is always defined.
            const float dx = x + 0.5f - radius;
            const float dy = y + 0.5f - radius;
            const float distance = std::hypot(dx, dy) / radius;
            // The cosine of twelve times the angle peaks twelve times in a full turn, which gives
            // twelve rays. It exceeds 0.3 over about 12 of each 30 degrees; the gaps between keep
            // a quarter of the strength instead of going dark.
            const float ray = std::cos(std::atan2(dy, dx) * 12.0f) > 0.3f ? 1.0f : 0.25f;
            // Fades evenly from the middle to nothing at the rim; the corners lie beyond distance
            // 1 and are clamped to 0. Halfway out, a ray has alpha 220 × 0.5 = 110 and a gap about
            // 27.
            const float alpha = std::clamp(1.0f - distance, 0.0f, 1.0f) * ray;
            texture->SetPixel(x, y, Color32{255, 240, 150, static_cast<std::uint8_t>(220.0f * alpha)});
        }
    }
    return TextureSprite("Sunbeams", std::move(texture));
}

// The selection screen's own backdrop, whatever island lies behind: a calm dusk blue, lighter
// in the middle where the patterns stand. Mid-toned, so black shapes, white silhouettes and the
// patterns' colours all stand out on it; stretched over the screen.
std::shared_ptr<Sprite> SelectionBackdropSprite() {
    constexpr int kSize = 128;
    constexpr Color32 kTop{126, 152, 208, 255};
    constexpr Color32 kBottom{84, 104, 168, 255};
    auto texture = std::make_shared<Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float down = (y + 0.5f) / kSize;
            const float fromMiddle = std::hypot((x + 0.5f) / kSize - 0.5f, down - 0.5f) * 2.0f;
            const float light = 0.18f * std::clamp(1.0f - fromMiddle, 0.0f, 1.0f);
            const auto channel = [&](std::uint8_t top, std::uint8_t bottom) {
                const float base = top + (bottom - top) * down;
                return static_cast<std::uint8_t>(std::lround(base + (255.0f - base) * light));
            };
            texture->SetPixel(x, y, Color32{channel(kTop.r, kBottom.r), channel(kTop.g, kBottom.g),
                                            channel(kTop.b, kBottom.b), 255});
        }
    }
    return TextureSprite("SelectionBackdrop", std::move(texture));
}

// A cloud of three overlapping discs.
std::shared_ptr<Sprite> CloudSprite() {
    constexpr int kWidth = 160;
    constexpr int kHeight = 80;
    auto texture = std::make_shared<Texture>(kWidth, kHeight);
    // Each entry is a disc: x and y are its centre in pixels with rows counted from the top, z its
    // radius. All three fit the 160 by 80 texture; the first reaches down to 52 + 28 = 80, the
    // last row, so a larger one would be cut off.
    const std::array<Vec3, 3> discs{Vec3(45.0f, 52.0f, 28.0f), Vec3(82.0f, 40.0f, 36.0f), Vec3(118.0f, 52.0f, 26.0f)};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float cover = 0.0f;
            for (const Vec3& disc : discs) {
                // Takes the strongest cover of the three discs rather than their sum, so overlaps
                // look no denser than the rest. The cover fades over the last pixel inside the
                // rim: 35.4 from the centre of the disc with radius 36 it is 0.6.
                cover = std::max(cover, std::clamp(disc.z - std::hypot(x + 0.5f - disc.x, y + 0.5f - disc.y), 0.0f, 1.0f));
            }
            texture->SetPixel(x, y, Color32{255, 255, 255, static_cast<std::uint8_t>(235.0f * cover)});
        }
    }
    return TextureSprite("Cloud", std::move(texture));
}

// The season's sky behind everything: summer blue, winter pale and cool.
void AddBackground(Scene& scene, RectTransform& canvas) {
    // Both seasons' pictures are built and stacked here; BackgroundController receives them at the
    // end and decides which one shows.
    RectTransform& holder = Stretch(AddRect(scene, "Background", &canvas));
    auto* seasons = holder.gameObject().AddComponent<BackgroundController>();
    Image* summer = AddImage(scene, "SummerBackground", holder, Color32{150, 205, 245, 255});
    Stretch(*summer->rectTransform());
    Image* winter = AddImage(scene, "WinterBackground", holder, Color32{205, 220, 235, 255});
    Stretch(*winter->rectTransform());
    // The night island and the sea floor bring their own skies in either season.
    const std::shared_ptr<Sprite> night = PlainSprite("NightSky", Color32{45, 25, 90, 255});
    const std::shared_ptr<Sprite> deepSea = PlainSprite("DeepSea", Color32{40, 120, 170, 255});
    // Both pictures get the same treatment, so a named island keeps its sky whichever season is
    // shown. The plain sprite that AddImage made is kept as the default for the islands not
    // listed.
    for (Image* image : {summer, winter}) {
        image->raycastTarget = false;
        auto* sky = image->gameObject().AddComponent<IslandNameControlledImage>();
        sky->defaultSprite = image->sprite();
        sky->islandNamesAndRelatedImages = {{night, {"Fluorescent"}}, {deepSea, {"Underwater"}}};
    }
    seasons->summerBackground = &summer->gameObject();
    seasons->winterBackground = &winter->gameObject();
}

// A hill layer that scrolls at a fraction of the island's speed. Its master is found by name:
// the scroll view "ScrollRect" beside the layers' holder. Some islands dress it in their own
// hills; a tall sprite (Christmas's snow drifts) takes a taller rectangle.
void AddParallaxLayer(Scene& scene, RectTransform& holder, const std::string& name, float modifier, float width,
                      Color32 colour, float y) {
    RectTransform& view = Stretch(AddRect(scene, name, &holder));
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->horizontal = false;  // moved by the island, never dragged
    // Anchor and pivot both sit on the left edge, so position 0 lines the content up with the
    // view's left side, and a change of width moves only the right end.
    RectTransform& content = Place(AddRect(scene, "Content", &view), {0.0f, 0.5f}, Vec2(0.0f), {width, kHillsHeight});
    content.SetPivot({0.0f, 0.5f});
    scroll->content = &content;
    Image* hills = Decoration(scene, "Hills", content, HillsSprite(name + "Hills", colour, 300, width / 512.0f));
    Place(*hills->rectTransform(), {0.5f, 0.5f}, {0.0f, y}, {width, kHillsHeight});
    // Replaces the fixed width that Place set: the picture now spans the content from left to
    // right, with no extra width and a height of its own. It follows the content when that is
    // resized, and keeps the vertical offset y given above.
    hills->rectTransform()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    hills->rectTransform()->SetSizeDelta({0.0f, kHillsHeight});
    auto* dressing = hills->gameObject().AddComponent<IslandNameControlledImage>();
    dressing->defaultSprite = hills->sprite();
    // These sprites are painted for every layer, whichever island is open; the component picks by
    // island name. They reuse the layer's wave count, so the ridges keep their spacing, and the
    // snow version is 400 pixels high instead of 300.
    dressing->islandNamesAndRelatedImages = {
        {HillsSprite(name + "Snow", Color32{245, 248, 252, 255}, 400, width / 512.0f), {"Christmas"}},
        {HillsSprite(name + "Night", Color32{60, 30, 110, 255}, 300, width / 512.0f), {"Fluorescent"}},
        {HillsSprite(name + "Reef", Color32{20, 120, 150, 255}, 300, width / 512.0f), {"Underwater"}},
    };
    view.gameObject().AddComponent<ParallaxScrollRect>()->parallaxModifier = modifier;
}

// Builds the two hill layers and, beside their holder, the view the island itself scrolls in. The
// name "ScrollRect" and its place next to "Parallax" matter, since the layers find their master
// that way. The view gets no content here: that comes with the island asset. Both scenes below use
// this function.
ScrollRect* AddIslandView(Scene& scene, RectTransform& canvas) {
    RectTransform& holder = Stretch(AddRect(scene, "IslandView", &canvas));
    RectTransform& layers = Stretch(AddRect(scene, "Parallax", &holder));
    // Their ridges rise above the island's ground, whose top lies near y = 40.
    AddParallaxLayer(scene, layers, "FarHills", 0.25f, 2048.0f, Color32{150, 195, 170, 220}, 140.0f);
    // Added after the far layer so that it stands in front of it, with twice its modifier: nearer
    // hills pass faster than distant ones, though both lag behind the island.
    AddParallaxLayer(scene, layers, "NearHills", 0.5f, 2048.0f, Color32{110, 170, 120, 200}, 60.0f);
    // Hangs from the screen's left edge; the island controller gives it the screen's width.
    RectTransform& view = Place(AddRect(scene, "ScrollRect", &holder), {0.0f, 0.5f}, Vec2(0.0f),
                                {1024.0f, IslandSetup::kIslandHeight});
    // With the pivot on the left as well, the view grows to the right only when its width is set,
    // and its left edge stays on the screen's edge.
    view.SetPivot({0.0f, 0.5f});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollMovement::Elastic;
    return scroll;
}

GameObject* AddClouds(Scene& scene, RectTransform& canvas) {
    RectTransform& sky = Stretch(AddRect(scene, "Clouds", &canvas));
    sky.gameObject().AddComponent<CloudController>()->speed = 12.0f;
    const std::shared_ptr<Sprite> cloud = CloudSprite();
    // x and y are the offset from the middle of the canvas, z a size factor: the second cloud,
    // with 0.7, measures 112 by 56 units instead of 160 by 80. One sprite serves all four.
    const std::array<Vec3, 4> places{Vec3(-380.0f, 300.0f, 1.0f), Vec3(-40.0f, 330.0f, 0.7f), Vec3(260.0f, 290.0f, 1.2f),
                                     Vec3(560.0f, 320.0f, 0.8f)};
    for (std::size_t i = 0; i < places.size(); ++i) {
        Image* image = Decoration(scene, "Cloud" + std::to_string(i), sky, cloud);
        Place(*image->rectTransform(), Vec2(0.5f), Vec2(places[i]), Vec2(160.0f, 80.0f) * places[i].z);
    }
    return &sky.gameObject();
}

// Little islets floating in the sky's corners, each hovering to its own noise.
GameObject* AddHoveringIslets(Scene& scene, RectTransform& canvas) {
    RectTransform& holder = Stretch(AddRect(scene, "HoveringIslets", &canvas));
    const std::shared_ptr<Sprite> islet = RoundSprite("Islet", Color32{110, 180, 90, 255}, 64);
    // x and y are the offset from a top corner, z the islet's own offset into the noise; equal
    // offsets would bring the islets' movements closer together.
    const std::array<Vec3, 3> places{Vec3(80.0f, -150.0f, 0.0f), Vec3(-90.0f, -190.0f, 3.7f), Vec3(-200.0f, -120.0f, 7.1f)};
    for (std::size_t i = 0; i < places.size(); ++i) {
        Image* image = Decoration(scene, "Islet" + std::to_string(i), holder, islet);
        // The first islet hangs from the top left corner and the others from the top right, which
        // is why only the first has a positive x: each offset points into the screen.
        const Vec2 anchor = i == 0 ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 1.0f);
        Place(*image->rectTransform(), anchor, {places[i].x, places[i].y}, {64.0f, 40.0f});
        auto* hover = image->gameObject().AddComponent<HoverIslands>();
        hover->perlinYOffset = places[i].z;
        // The islets get 0.6, 0.8 and 1.0, so they differ in this as well as in their offset.
        hover->perlinXMultiplier = 0.6f + 0.2f * static_cast<float>(i);
    }
    return &holder.gameObject();
}

struct MenuStrip {
    GameObject* view = nullptr;
    Button* home = nullptr;  // "MenuKivo"
};

// The strip along the top: "MenuKivo" back to the menu, then a button per island, named by
// the island (the island controller hides the current one and binds the others).
MenuStrip AddMenuStrip(Scene& scene, RectTransform& canvas, IslandSetup& setup) {
    // Across the safe area's width: on narrow screens it scrolls, wide ones show more of it.
    RectTransform& view = AddRect(scene, "IslandMenu", &canvas);
    view.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    view.SetAnchoredPosition({0.0f, -60.0f});
    view.SetSizeDelta({-2.0f * kStripMargin, 100.0f});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollMovement::Clamped;
    RectTransform& content = Place(AddRect(scene, "MenuContainer", &view), {0.0f, 0.5f}, Vec2(0.0f), {900.0f, 100.0f});
    content.SetPivot({0.0f, 0.5f});
    auto* row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12.0f;
    row->padding = RectPadding{8.0f, 8.0f, 8.0f, 8.0f};
    row->fitContentSize = true;
    scroll->content = &content;

    Image* home = AddArtImage(scene, "MenuKivo", content, UiSprites::kBack);
    home->rectTransform()->SetSizeDelta(Vec2(kStripButtonSize));
    auto* homeButton = home->gameObject().AddComponent<Button>();
    ShowButtonArt(*home, *homeButton, UiSprites::kBack);
    homeButton->onClick.AddListener([] {
        if (UINavigation* navigation = UINavigation::Instance()) navigation->GoToScene("MainMenu");
    });
    for (const char* island : kIslandButtons) {
        Image* image = AddImage(scene, island, content, Color32{255, 255, 255, 255});
        image->SetSprite(Sprite::LateBound(kIslandBadgeAtlas, island));
        image->rectTransform()->SetSizeDelta(Vec2(kStripButtonSize));
        image->gameObject().AddComponent<Button>();
        image->gameObject().AddComponent<ScaleOnClick>();
    }
    setup.menuScrollRect = scroll;
    setup.menuContainer = &content;
    return {&view.gameObject(), homeButton};
}

// Sets up one burst of sparks that waits to be started. Nothing streams, since the rate is 0: all
// sparks leave at time 0, and at 260 units a second for 1.2 seconds each can get about 312 units
// away while it shrinks and fades. The limit equals the burst, so a restart while sparks still fly
// can't go beyond that count.
ParticleSystem* AddSparkles(Scene& scene, const std::string& name, Transform& parent, int count) {
    auto* particles = AddRect(scene, name, &parent).gameObject().AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->duration = 1.0f;
    particles->startLifetime = 1.2f;
    particles->startSpeed = 260.0f;
    particles->startSize = 22.0f;
    particles->endSize = 4.0f;
    particles->startColor = Color{1.0f, 0.92f, 0.4f, 1.0f};
    particles->endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
    particles->rateOverTime = 0.0f;
    particles->bursts = {{0.0f, count}};
    particles->maxParticles = count;
    // Drawn with the canvas (no camera could show it over the UI): soft round sparks.
    auto material = std::make_shared<Material>("Sparkle", ShaderKind::Additive);
    // The particle material needs the bare texture, so it is taken out of the round sprite.
    material->SetMainTexture(RoundSprite("Sparkle", Color32{255, 255, 255, 255}, 32)->texture()->texture());
    particles->material = std::move(material);
    return particles;
}

// A pattern button: its first child (the picture with its glow behind) stays upright when the
// button turns; the padlock sits in a place of its own, where the padlock particles play.
SelectablePattern* AddPatternButton(Scene& scene, Transform& row, int index) {
    // The face is fully transparent, yet it carries the button and is the one part that takes
    // taps, because all its children have raycastTarget off.
    Image* face = AddImage(scene, "Pattern" + std::to_string(index), row, Color32{255, 255, 255, 0});
    // Index 1 is the middle one: the indices 0, 1 and 2 land at −360, 0 and 360.
    Place(*face->rectTransform(), Vec2(0.5f), {kPatternSpacing * static_cast<float>(index - 1), 0.0f},
          Vec2(kPatternButtonSize));
    face->transform().SetLocalScale(Vec3(kPatternButtonScale, kPatternButtonScale, 1.0f));
    face->gameObject().AddComponent<Button>();
    auto* press = face->gameObject().AddComponent<ScaleOnClick>();
    auto* pattern = face->gameObject().AddComponent<SelectablePattern>();
    pattern->scaleOnClick = press;

    // Has to be created before the padlock's place, because the first child is the one kept
    // upright.
    RectTransform& upright = Place(AddRect(scene, "Upright", &face->transform()), Vec2(0.5f), Vec2(0.0f),
                                   Vec2(kPatternButtonSize));
    // Created before the picture so that it lies behind it, and hidden until the pattern calls for
    // it.
    Image* glow = Decoration(scene, "Glow", upright, nullptr);
    glow->gameObject().SetActive(false);
    pattern->glowImage = glow;
    Image* picture = Decoration(scene, "Picture", upright, nullptr);
    Place(*picture->rectTransform(), Vec2(0.5f), Vec2(0.0f), Vec2(kPatternButtonSize * 0.9f));
    pattern->patternImage = picture;

    // A point without size, 66 units below the button's middle before the button's scale. It marks
    // the spot for the particles independently of the padlock image, which may move or change
    // within it.
    RectTransform& padlockPlace = Place(AddRect(scene, "PadlockPlace", &face->transform()), Vec2(0.5f),
                                        {0.0f, -kPatternButtonSize * 0.3f}, Vec2(0.0f));
    Image* padlock = AddArtImage(scene, "Padlock", padlockPlace, UiSprites::kPadlock);
    padlock->raycastTarget = false;
    padlock->rectTransform()->SetSizeDelta(Vec2(110.0f));
    pattern->lockImage = padlock;
    return pattern;
}

// The printer button of the selection screen: the sheet of the pattern the screen puts forward
// (the sunbeams' one, to play next), and the white flash over everything that says it was made.
void AddPrint(Scene& scene, RectTransform& container, SelectPatternUIController& screen) {
    Image* printImage = AddArtImage(scene, "PrintButton", AddSafeArea(scene, container), UiSprites::kPrint);
    Place(*printImage->rectTransform(), {1.0f, 0.0f}, {-80.0f, 80.0f}, Vec2(100.0f));
    auto* printButton = printImage->gameObject().AddComponent<Button>();
    ShowButtonArt(*printImage, *printButton, UiSprites::kPrint);

    Image* flash = AddImage(scene, "PrintFlash", container, Color32{255, 255, 255, 255});
    Stretch(*flash->rectTransform());
    flash->raycastTarget = false;
    flash->gameObject().SetActive(false);
    auto* print = container.gameObject().AddComponent<PrintSheet>();
    print->flash = flash;
    print->svgScaleFactor = kBuilderScaleFactor;
    printButton->onClick.AddListener(
        [print = Ref<PrintSheet>(print), screen = Ref<SelectPatternUIController>(&screen)] {
            if (!print || !screen) return;
            if (const SelectablePattern* pattern = screen->GetUncompletedUnlockedPattern()) {
                print->PrintPattern(pattern->PatternFileName(), pattern->state->useGreyScaleBuilder);
            }
        });
}

// The overlay that opens on a pack: its own backdrop, the three pattern buttons with sunbeams behind the
// one to play next, the bead row, the back button, the white flash and the padlock particles.
SelectPatternUIController* AddSelectionScreen(Scene& scene, RectTransform& canvas) {
    RectTransform& overlay = Stretch(AddRect(scene, "SelectPatternUI", &canvas));
    auto* screen = overlay.gameObject().AddComponent<SelectPatternUIController>();
    RectTransform& container = Stretch(AddRect(scene, "Container", &overlay));
    container.gameObject().SetActive(false);
    screen->container = &container.gameObject();
    Image* backdrop = AddImage(scene, "Backdrop", container, Color32{255, 255, 255, 255});
    backdrop->SetSprite(SelectionBackdropSprite());
    Stretch(*backdrop->rectTransform());

    RectTransform& view = Stretch(AddRect(scene, "PatternScroll", &container));
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollMovement::Clamped;
    RectTransform& content = Place(AddRect(scene, "Content", &view), Vec2(0.5f), Vec2(0.0f),
                                   {kPatternContentWidth, 500.0f});
    scroll->content = &content;
    screen->scrollRect = scroll;

    RectTransform& sunbeamGroup = Place(AddRect(scene, "SunbeamGroup", &content), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    Image* sunbeams = Decoration(scene, "Sunbeams", sunbeamGroup, SunbeamSprite());
    sunbeams->rectTransform()->SetSizeDelta(Vec2(kPatternButtonSize * kPatternButtonScale * 1.8f));
    screen->sunBeams = sunbeams;
    sunbeamGroup.gameObject().SetActive(false);

    RectTransform& row = Place(AddRect(scene, "Row", &content), Vec2(0.5f), Vec2(0.0f), {kPatternContentWidth, 500.0f});
    for (int i = 0; i < 3; ++i) screen->selectablePatterns.emplace_back(AddPatternButton(scene, row, i));

    Image* back = AddArtImage(scene, "BackButton", AddSafeArea(scene, container), UiSprites::kBack);
    Place(*back->rectTransform(), {0.0f, 1.0f}, {70.0f, -70.0f}, Vec2(100.0f));
    auto* backButton = back->gameObject().AddComponent<Button>();
    ShowButtonArt(*back, *backButton, UiSprites::kBack);
    screen->backButton = backButton;

    RectTransform& beadRow = Place(AddRect(scene, "BeadRow", &container), {0.5f, 0.0f}, {0.0f, 80.0f}, Vec2(0.0f));
    auto* beads = beadRow.gameObject().AddComponent<ContentContainerUIProgress>();
    const std::shared_ptr<Sprite> bead = RoundSprite("ProgressBead", Color32{255, 200, 40, 255}, 48);
    for (int i = 0; i < 3; ++i) {
        Image* image = Decoration(scene, "Bead" + std::to_string(i), beadRow, bead);
        Place(*image->rectTransform(), Vec2(0.5f), {60.0f * static_cast<float>(i - 1), 0.0f}, Vec2(48.0f));
        beads->beadProgressIndicators.emplace_back(image);
    }
    screen->beadProgress = beads;

    // A soft veil while a completion plays; the reveal flashes it brighter for a moment.
    Image* flash = AddImage(scene, "WhiteFlash", container, Color32{255, 255, 255, 255});
    flash->color = Color{1.0f, 1.0f, 1.0f, 0.35f};
    Stretch(*flash->rectTransform());
    flash->raycastTarget = false;
    flash->gameObject().SetActive(false);
    screen->whiteFlash = flash;
    screen->unlockPadlockParticles = AddSparkles(scene, "PadlockParticles", container, 24);
    AddPrint(scene, container, *screen);
    return screen;
}

// The star that pops in over the island after an unlock and bobs, inviting to play on; a tap
// sends it away again.
GameObject* AddInvitation(Scene& scene, RectTransform& canvas) {
    Image* star = AddArtImage(scene, "InvitationButton", canvas, UiSprites::kStar);
    Place(*star->rectTransform(), {1.0f, 0.0f}, {-110.0f, 110.0f}, Vec2(130.0f));
    // Scale 0 is what hides the star: the object stays active, and whoever shows it only has to
    // raise the scale. The tap below uses the same state.
    star->transform().SetLocalScale(Vec3(0.0f));
    auto* button = star->gameObject().AddComponent<Button>();
    button->onClick.AddListener([target = Ref<Transform>(&star->transform())] {
        if (target) target->SetLocalScale(Vec3(0.0f));
    });
    return &star->gameObject();
}

}  // namespace

// Fills in only the canvas and the scroll view of the controller. The menu strip, invitation,
// unlock effect and selection screen stay unset, so whatever the controller does in this scene has
// to cope without them.
void BuildPortVersion1SavesScene(Scene& scene) {
    RegisterIslandKind(scene.world().Service<AssetLoader>());
    RectTransform& canvasRect = AddRect(scene, "PortCanvas", nullptr);
    auto* canvas = canvasRect.gameObject().AddComponent<Canvas>();
    canvas->SetEnabled(false);
    ScrollRect* islandView = AddIslandView(scene, canvasRect);
    auto* setup = scene.CreateGameObject("IslandController")->AddComponent<IslandSetup>();
    setup->canvas = canvas;
    setup->scrollRect = islandView;
}

void BuildIslandScene(Scene& scene) {
    EnsureKeptObjects(scene);
    RegisterIslandKind(scene.world().Service<AssetLoader>());

    RectTransform& canvasRect = AddRect(scene, "Canvas", nullptr);
    auto* canvas = canvasRect.gameObject().AddComponent<Canvas>();
    AddBackground(scene, canvasRect);
    ScrollRect* islandView = AddIslandView(scene, canvasRect);
    GameObject* clouds = AddClouds(scene, canvasRect);
    GameObject* islets = AddHoveringIslets(scene, canvasRect);

    GameObject* controller = scene.CreateGameObject("IslandController");
    auto* setup = controller->AddComponent<IslandSetup>();
    controller->AddComponent<SpriteExtraction>();
    controller->AddComponent<UINavigation>();
    setup->canvas = canvas;
    setup->scrollRect = islandView;
    // The scroll position the pack, pattern and strip taps store is the one the child left.
    islandView->onValueChanged.AddListener([setup = Ref<IslandSetup>(setup)](Vec2) {
        if (setup) setup->UpdateScrollAmount();
    });
    RectTransform& controls = AddSafeArea(scene, canvasRect);
    const MenuStrip strip = AddMenuStrip(scene, controls, *setup);
    GameObject* invitation = AddInvitation(scene, controls);
    setup->invitationBtn = invitation;
    setup->unlockFX = AddSparkles(scene, "UnlockFX", canvasRect, 40);

    SelectPatternUIController* screen = AddSelectionScreen(scene, canvasRect);
    screen->islandObjectsToDisableWhenShowing = {clouds, islets, strip.view, invitation};
    setup->selectPatternUIController = screen;
    screen->backButton->onClick.AddListener([screen = Ref<SelectPatternUIController>(screen)] {
        if (screen) screen->Hide();
    });
    AddBackKey(scene, {screen->backButton.Get(), strip.home});
}

}  // namespace kivo
