/*
 * Holds sprites and the textures under them. A SpriteTexture starts with either a finished texture
 * or bare pixels, which the first texture() call turns into one; its size is known from the start
 * in both cases. A late-bound sprite starts with a name and tag only and is filled in by BindTo.
 */
#include "engine/render/sprite.h"

namespace kivo {

// The size is read before the pointer is moved because members initialise in declaration order and
// texture_ comes last.
SpriteTexture::SpriteTexture(std::shared_ptr<Texture> texture)
    : width_(texture->width()), height_(texture->height()), texture_(std::move(texture)) {}

SpriteTexture::SpriteTexture(std::string name, RgbaImage pixels)
    : name_(std::move(name)), width_(pixels.width), height_(pixels.height), pending_(std::move(pixels)) {}

const std::shared_ptr<Texture>& SpriteTexture::texture() const {
    if (texture_ == nullptr) {
        texture_ = std::make_shared<Texture>();
        texture_->name = name_;
        // Resize sets the dimensions and a blank buffer, which the decoded pixels then replace.
        texture_->Resize(width_, height_);
        texture_->pixels() = std::move(pending_.pixels);
        pending_ = RgbaImage{};
    }
    return texture_;
}

Sprite::Sprite(std::string name, std::shared_ptr<SpriteTexture> texture, SpriteRect rect, Vec2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::LateBound(std::string atlasTag, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name_ = std::move(name);
    sprite->atlasTag_ = std::move(atlasTag);
    return sprite;
}

// The name and atlas tag stay the sprite's own.
void Sprite::BindTo(const Sprite& source) {
    texture_ = source.texture_;
    rect_ = source.rect_;
    pivot_ = source.pivot_;
    pixelsPerUnit_ = source.pixelsPerUnit_;
}

}  // namespace kivo
