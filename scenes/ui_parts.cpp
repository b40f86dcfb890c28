/*
 * Draws simple sprites pixel by pixel in memory and assembles the UI elements that scenes are laid
 * out with. AddRect is the base of the layout helpers: images, art buttons and confirmation panels
 * are each a rectangle object with components added and its placement set. Art buttons take their
 * pictures from the UI atlas, while the plain, round and ring sprites need no content at all. The
 * order in which children are created matters where they overlap, as later ones are drawn over
 * earlier ones.
 */
#include "scenes/ui_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/safe_area_rect.h"
#include "game/frame/device_back_button.h"
#include "game/scene_flow/back_key_controls.h"
#include "scenes/ui_art.h"

namespace kivo {

std::shared_ptr<Sprite> PlainSprite(const std::string& name, Color32 colour) {
    // A few pixels are enough, since they all have the same colour and look alike at whatever size
    // the sprite is stretched to.
    constexpr int kSize = 4;
    auto texture = std::make_shared<Texture>(kSize, kSize);
    texture->name = name;
    for (Color32& pixel : texture->pixels()) pixel = colour;
    return std::make_shared<Sprite>(name, std::make_shared<SpriteTexture>(texture),
                                    SpriteRect{0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)});
}

std::shared_ptr<Sprite> RoundSprite(const std::string& name, Color32 colour, int size) {
    auto texture = std::make_shared<Texture>(size, size);
    texture->name = name;
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances run from pixel centres, hence the 0.5, which keeps the disc symmetric. For
            // size 100 the radius is 50: alpha is full up to a distance of 49, fades to 0 at 50,
            // and the corners stay transparent.
            const float distance = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            Color32 pixel = colour;
            // One pixel of soft edge, and a slightly darker rim for a pressed-in look.
            pixel.a = static_cast<std::uint8_t>(colour.a * std::clamp(radius - distance, 0.0f, 1.0f));
            // For size 100 the darker rim starts beyond 41 pixels from the centre. Only the colour
            // channels are scaled, so the soft edge worked out above is kept.
            if (distance > radius * 0.82f) {
                pixel.r = static_cast<std::uint8_t>(pixel.r * 0.8f);
                pixel.g = static_cast<std::uint8_t>(pixel.g * 0.8f);
                pixel.b = static_cast<std::uint8_t>(pixel.b * 0.8f);
            }
            texture->SetPixel(x, y, pixel);
        }
    }
    const auto side = static_cast<float>(size);
    return std::make_shared<Sprite>(name, std::make_shared<SpriteTexture>(texture), SpriteRect{0.0f, 0.0f, side, side});
}

std::shared_ptr<Sprite> RingSprite(const std::string& name, Color32 colour, int size, float innerFraction) {
    auto texture = std::make_shared<Texture>(size, size);
    texture->name = name;
    const float outer = size * 0.5f;
    // For size 100 and a fraction of 0.6, outer is 50 and inner is 30. Coverage is the smaller
    // distance to either rim, so it is full from 31 to 49 and falls to 0 at 30 and at 50.
    const float inner = outer * innerFraction;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float distance = std::hypot(x + 0.5f - outer, y + 0.5f - outer);
            // One pixel of soft edge on both rims.
            const float coverage = std::clamp(std::min(outer - distance, distance - inner), 0.0f, 1.0f);
            Color32 pixel = colour;
            pixel.a = static_cast<std::uint8_t>(colour.a * coverage);
            texture->SetPixel(x, y, pixel);
        }
    }
    const auto side = static_cast<float>(size);
    return std::make_shared<Sprite>(name, std::make_shared<SpriteTexture>(texture), SpriteRect{0.0f, 0.0f, side, side});
}

RectTransform& AddRect(Scene& scene, const std::string& name, Transform* parent) {
    GameObject* object = scene.CreateGameObject(name, std::make_unique<RectTransform>(), parent);
    // The cast holds because the object was created with a RectTransform as its transform.
    return static_cast<RectTransform&>(object->transform());
}

RectTransform& AddSafeArea(Scene& scene, RectTransform& canvas) {
    RectTransform& area = AddRect(scene, "SafeArea", &canvas);
    area.gameObject().AddComponent<SafeAreaRect>();
    return area;
}

Image* AddImage(Scene& scene, const std::string& name, Transform& parent, Color32 colour) {
    Image* image = AddRect(scene, name, &parent).gameObject().AddComponent<Image>();
    image->SetSprite(PlainSprite(name, colour));
    return image;
}

Button* AddArtButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                     std::string_view art, float size) {
    Image* image = AddRect(scene, name, &parent).gameObject().AddComponent<Image>();
    RectTransform& rect = *image->rectTransform();
    // Both anchors lie on one point, so the button keeps its own size and does not stretch with
    // its parent.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta({size, size});
    rect.SetAnchoredPosition(position);
    auto* button = image->gameObject().AddComponent<Button>();
    // The art goes on last because it sets the normal sprite on the image and the pressed one on
    // the button, so both must exist.
    ShowButtonArt(*image, *button, art);
    return button;
}

ConfirmPanel AddConfirmPanel(Scene& scene, RectTransform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                             std::string_view buttonArt, float size) {
    ConfirmPanel result;
    RectTransform& panel = AddRect(scene, name + "Panel", &parent);
    panel.SetAnchors(anchor, anchor);
    panel.SetSizeDelta({size, size});
    panel.SetAnchoredPosition(position);
    result.panel = &panel.gameObject();
    result.strip = AddArtImage(scene, name + "Strip", panel, UiSprites::kConfirmStrip);
    // The pivot on the left edge keeps that edge in place when the width changes, so the strip
    // grows to the right only. With size 100 it is 81 wide and 79 high, and its left edge is
    // offset by -40.
    result.strip->rectTransform()->SetPivot({0.0f, 0.5f});
    result.strip->rectTransform()->SetSizeDelta({size * 0.81f, size * 0.79f});
    result.strip->rectTransform()->SetAnchoredPosition({-size * 0.4f, 0.0f});
    result.confirm =
        AddArtButton(scene, name + "ConfirmButton", panel, Vec2(0.5f), Vec2(0.0f), UiSprites::kConfirm, size);
    // Scaled to 0.7, the confirm button is 70 units across for size 100, so the full-size main
    // button at the same point covers it until it slides out.
    result.confirm->transform().SetLocalScale(Vec3(0.7f, 0.7f, 1.0f));
    result.button = AddArtButton(scene, name + "Button", panel, Vec2(0.5f), Vec2(0.0f), buttonArt, size);
    return result;
}

void AddBackKey(Scene& scene, const std::vector<Button*>& controls) {
    GameObject* backKey = scene.CreateGameObject("DeviceBackButton");
    backKey->AddComponent<DeviceBackButton>();
    auto* routing = backKey->AddComponent<BackKeyControls>();
    // The order given is kept and is an order of priority, so a dialog's close button must come
    // before the scene's own back button if it is to be tried first.
    for (Button* control : controls) routing->controls.emplace_back(control);
}

}  // namespace kivo
