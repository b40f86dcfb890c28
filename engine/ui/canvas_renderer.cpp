/*
 * Flattens the UI trees into a list of overlay quads in drawing order, later quads covering
 * earlier ones. The constructor installs CollectQuads as the render system's overlay source, and
 * CollectQuads starts a Visit at each root canvas. Visit appends a node's own quads before it
 * descends to the children. The clip rectangle is passed down by value, so a mask narrows it for
 * its own subtree and leaves siblings untouched.
 */
#include "engine/ui/canvas_renderer.h"

#include <algorithm>
#include <numbers>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_updater.h"
#include "engine/ui/final_component.h"
#include "engine/ui/image.h"

namespace kivo {
namespace {

// The upright box around the four corners. A rotated mask therefore clips to its enclosing box,
// not to its tilted outline.
PixelRect Bounds(const std::array<Vec3, 4>& corners) {
    Vec2 low(corners[0]);
    Vec2 high(corners[0]);
    for (const Vec3& corner : corners) {
        low = glm::min(low, Vec2(corner));
        high = glm::max(high, Vec2(corner));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Rectangles that do not overlap give a zero size, never a negative one: spans 0 to 10 and 20 to
// 30 give x 20 and right 10, so the width is clamped to 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    return {x, y, std::max(right - x, 0.0f), std::max(top - y, 0.0f)};
}

// Angles are in radians from the top, and grow clockwise: right is a quarter turn, left three
// quarters.
float FillStart(FillOrigin origin) {
    constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;
    switch (origin) {
        case FillOrigin::Top: return 0.0f;
        case FillOrigin::Right: return kQuarter;
        case FillOrigin::Bottom: return 2.0f * kQuarter;
        case FillOrigin::Left: return 3.0f * kQuarter;
    }
    return 0.0f;
}

// False for a sprite that has no picture yet.
bool SetSprite(OverlayQuad& quad, const Sprite* sprite) {
    // No sprite counts as success: the quad keeps its default texture and is still drawn.
    if (sprite == nullptr) return true;
    if (!sprite->isBound()) return false;
    const SpriteTexture& texture = *sprite->texture();
    // Keeps the divisions below from dividing by zero.
    if (texture.width() <= 0 || texture.height() <= 0) return false;
    quad.texture = texture.texture().get();
    const SpriteRect& r = sprite->rect();
    const float width = static_cast<float>(texture.width());
    const float height = static_cast<float>(texture.height());
    // The vertical axis is flipped between sprite rectangles and texture coordinates: in a texture
    // 256 high, a sprite at y 0 with height 64 covers 0.75 to 1.
    quad.uvMin = Vec2(r.x / width, 1.0f - (r.y + r.height) / height);
    quad.uvMax = Vec2((r.x + r.width) / width, 1.0f - r.y / height);
    return true;
}

// A particle system under an overlay canvas is drawn with it, in its place among the UI: the
// canvas covers the cameras, so a camera could never show it. Each particle is a square of its
// size in screen pixels, tinted by its colour and the system's material.
void AddParticles(const ParticleSystem& system, bool clipped, const PixelRect& clip, std::vector<OverlayQuad>& quads) {
    const Material* material = system.material.get();
    const Color tint = material != nullptr ? material->color() : Color{1.0f, 1.0f, 1.0f, 1.0f};
    const Texture* texture = material != nullptr ? material->mainTexture().get() : nullptr;
    for (const Particle& particle : system.particles()) {
        const Vec2 centre(particle.position);
        const Vec2 half(particle.size * 0.5f);
        OverlayQuad quad;
        // With y pointing up, the corners run bottom left, top left, top right, bottom right.
        quad.corners = {centre - half, centre + Vec2(-half.x, half.y), centre + half, centre + Vec2(half.x, -half.y)};
        quad.texture = texture;
        const Color& c = particle.color;
        quad.color = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        quad.clipped = clipped;
        quad.clip = clip;
        if (quad.color.a > 0.0f) quads.push_back(quad);
    }
}

// A canvas inside another one is reached by the walk of the outer canvas, so starting a walk at it
// as well would draw it twice.
bool IsRootWorldSpace(const Canvas& canvas) {
    if (canvas.renderMode != CanvasRenderMode::WorldSpace) return false;
    for (Transform* up = canvas.transform().parent(); up != nullptr; up = up->parent()) {
        if (up->gameObject().GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

}  // namespace

CanvasRenderer::CanvasRenderer(World& world)
    : render_(world.Service<RenderSystem>()), canvases_(world.Service<CanvasUpdater>()) {
    render_.SetOverlaySource([this](std::vector<OverlayQuad>& quads) { CollectQuads(quads); });
}

// The source holds a pointer to this object, so it must be withdrawn before the object is gone.
CanvasRenderer::~CanvasRenderer() { render_.SetOverlaySource(nullptr); }

void CanvasRenderer::CollectQuads(std::vector<OverlayQuad>& quads) {
    // The list is topmost first, for hit-testing; both loops run it backwards so that the topmost
    // canvas is appended last. Without a main camera the world-space canvases are left out.
    const std::span<Canvas* const> topmostFirst = canvases_.CanvasesTopmostFirst();
    if (const Camera* camera = Camera::main(); camera != nullptr) {
        for (auto canvas = topmostFirst.rbegin(); canvas != topmostFirst.rend(); ++canvas) {
            if (IsRootWorldSpace(**canvas)) Visit((*canvas)->transform(), false, PixelRect{}, quads, camera);
        }
    }
    for (auto canvas = topmostFirst.rbegin(); canvas != topmostFirst.rend(); ++canvas) {
        if ((*canvas)->isRootOverlay()) Visit((*canvas)->transform(), false, PixelRect{}, quads, nullptr);
    }
}

void CanvasRenderer::Visit(Transform& node, bool clipped, PixelRect clip, std::vector<OverlayQuad>& quads,
                           const Camera* camera) {
    const GameObject& object = node.gameObject();
    // The object's own flag is enough here, as the walk has already stopped at an inactive node
    // further up.
    if (!object.activeSelf()) return;
    const RectTransform* rect = AsRectTransform(&node);
    // A node without a RectTransform ends its branch: nothing below it is drawn either.
    if (rect == nullptr) return;
    std::array<Vec3, 4> corners = rect->GetWorldCorners();
    bool onScreen = true;
    if (camera != nullptr) {
        // One corner at or behind the camera plane drops this node's image, since its projection
        // would be meaningless. The children are still visited and each is judged by its own
        // corners.
        for (Vec3& corner : corners) {
            corner = camera->WorldToScreenPoint(corner);
            onScreen = onScreen && corner.z > 0.0f;
        }
    }

    const Image* image = GetFinalComponent<Image>(object);
    if (image != nullptr && image->enabled() && onScreen) {
        OverlayQuad quad;
        for (std::size_t i = 0; i < corners.size(); ++i) quad.corners[i] = Vec2(corners[i]);
        const Color tint = image->StateTint();
        const float alpha = image->color.a * tint.a * CanvasGroup::GroupAlpha(node);
        quad.color = Color{image->color.r * tint.r, image->color.g * tint.g, image->color.b * tint.b, alpha};
        if (image->type == ImageType::Filled) {
            quad.fillAmount = image->fillAmount();
            quad.fillStart = FillStart(image->fillOrigin);
            quad.fillClockwise = image->fillClockwise;
        }
        quad.clipped = clipped;
        quad.clip = clip;
        // Invisible images are dropped before the sprite is looked at. SetSprite comes last
        // because it also fills in the quad's texture and coordinates, just before the quad is
        // stored.
        if (alpha > 0.0f && quad.fillAmount > 0.0f && SetSprite(quad, image->ShownSprite().get())) {
            quads.push_back(quad);
        }
    }

    // The cameras show the particles of a world-space canvas.
    if (const ParticleSystem* particles = object.GetComponent<ParticleSystem>();
        camera == nullptr && particles != nullptr && particles->enabled()) {
        AddParticles(*particles, clipped, clip, quads);
    }

    // Applied after the node's own image was added, so a mask clips its descendants but not
    // itself. Nested masks intersect, so an inner one can never widen the area. With a camera, the
    // corners are already projected, which keeps the clip in screen pixels.
    if (const RectMask* mask = GetFinalComponent<RectMask>(object); mask != nullptr && mask->enabled()) {
        clip = clipped ? Intersect(clip, Bounds(corners)) : Bounds(corners);
        clipped = true;
    }
    for (Transform* child : node.children()) Visit(*child, clipped, clip, quads, camera);
}

}  // namespace kivo
