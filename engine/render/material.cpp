/*
 * Stores a material's properties as three lists of name and value, for colours, floats and
 * textures, each searched from the front by exact name. Reading goes through Find and writing
 * through Set, so a missing name gives a default and is not added by being read.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace kivo {
namespace {

// The pointer leads into the list and can dangle once a new name is added, so the getters copy the
// value at once.
template <class T>
const T* Find(const std::vector<std::pair<std::string, T>>& properties, std::string_view name) {
    const auto found = std::find_if(properties.begin(), properties.end(), [&](const auto& p) { return p.first == name; });
    return found != properties.end() ? &found->second : nullptr;
}

template <class T>
void Set(std::vector<std::pair<std::string, T>>& properties, std::string_view name, T value) {
    const auto found = std::find_if(properties.begin(), properties.end(), [&](const auto& p) { return p.first == name; });
    // Overwriting in place keeps each name in the list once, so Find's first match is the only
    // one.
    if (found != properties.end()) {
        found->second = std::move(value);
    } else {
        properties.emplace_back(std::string(name), std::move(value));
    }
}

}  // namespace

Material::Material(std::string name, ShaderKind shader) : name(std::move(name)), shader_(shader) {
    SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name, shader_);
    // The raw value is copied, so −1 stays −1 and the clone's queue still follows its shader.
    copy->renderQueue_ = renderQueue_;
    copy->colors_ = colors_;
    copy->floats_ = floats_;
    // The clone shares the Texture objects; only the list of them is its own.
    copy->textures_ = textures_;
    return copy;
}

bool Material::HasColor(std::string_view property) const { return Find(colors_, property) != nullptr; }

Color Material::GetColor(std::string_view property) const {
    const Color* found = Find(colors_, property);
    return found != nullptr ? *found : Color{};
}

void Material::SetColor(std::string_view property, const Color& color) { Set(colors_, property, color); }

float Material::GetFloat(std::string_view property) const {
    const float* found = Find(floats_, property);
    return found != nullptr ? *found : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { Set(floats_, property, value); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const std::shared_ptr<Texture>* found = Find(textures_, property);
    return found != nullptr ? *found : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Set(textures_, property, std::move(texture));
}

}  // namespace kivo
