#pragma once

#include <memory>
#include <string>

#include "engine/io/png.h"
#include "engine/math/types.h"
#include "engine/render/texture.h"

namespace kivo {

// The texture under one or more sprites. An atlas decoded on a loader thread
// holds only pixels; the texture object is made from them on first use,
// because engine objects are made on the main thread only.
class SpriteTexture {
public:
    explicit SpriteTexture(std::shared_ptr<Texture> texture);
    SpriteTexture(std::string name, RgbaImage pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    // Main thread only.
    const std::shared_ptr<Texture>& texture() const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    mutable RgbaImage pending_;
    mutable std::shared_ptr<Texture> texture_;
};

// A rectangle of texture pixels; x and y count from the texture's top-left corner.
struct SpriteRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

// A picture cut from a texture. A sprite that names an atlas tag but has no
// texture yet is late bound: it takes its pixels when that atlas arrives
// (SpriteAtlasManager).
class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    Sprite() = default;
    Sprite(std::string name, std::shared_ptr<SpriteTexture> texture, SpriteRect rect, Vec2 pivot = Vec2(0.5f),
           float pixelsPerUnit = kDefaultPixelsPerUnit);
    // A late-bound sprite waiting for the atlas of that tag.
    static std::shared_ptr<Sprite> LateBound(std::string atlasTag, std::string name);

    const std::string& name() const { return name_; }
    const std::string& atlasTag() const { return atlasTag_; }
    bool isBound() const { return texture_ != nullptr; }
    const std::shared_ptr<SpriteTexture>& texture() const { return texture_; }
    const SpriteRect& rect() const { return rect_; }
    // Within the rectangle, 0…1 from its bottom-left corner.
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rectangle's size in pixels.
    Vec2 nativeSize() const { return {rect_.width, rect_.height}; }

    // Takes the picture of another sprite (the one of the same name in an arrived atlas).
    void BindTo(const Sprite& source);

private:
    std::string name_;
    std::string atlasTag_;
    std::shared_ptr<SpriteTexture> texture_;
    SpriteRect rect_;
    Vec2 pivot_{0.5f};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

}  // namespace kivo
