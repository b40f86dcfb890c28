#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace kivo {

inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kMainTextureProperty = "_MainTex";

// How a surface is drawn: a shader, its named colours, numbers and textures, and the render
// queue that orders it among the others. Materials are shared between renderers; a renderer's
// own instance (Renderer::material) is a Clone.
class Material : public Object {
public:
    explicit Material(std::string name = {}, ShaderKind shader = ShaderKind::Lit);

    // An instance: the same name, shader, queue and properties, changed on its own from now on.
    // It keeps the name so that lookups by material name still find it.
    std::shared_ptr<Material> Clone() const;

    std::string name;

    ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind shader) { shader_ = shader; }

    // The shader's own queue unless one was set.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : DefaultRenderQueue(shader_); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    bool HasColor(std::string_view property) const;
    // An unknown property reads as opaque black.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& color);
    // "_Color"; white for a new material.
    Color color() const { return GetColor(kColorProperty); }
    void SetColor(const Color& color) { SetColor(kColorProperty, color); }

    // An unknown property reads as 0.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    // None for an unknown property.
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTextureProperty); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTextureProperty, std::move(texture)); }

private:
    template <class T>
    using Properties = std::vector<std::pair<std::string, T>>;

    ShaderKind shader_;
    int renderQueue_ = -1;
    Properties<Color> colors_;
    Properties<float> floats_;
    Properties<std::shared_ptr<Texture>> textures_;
};

}  // namespace kivo
