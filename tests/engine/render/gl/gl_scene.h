#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace kivo {

// A small world drawn by the GL back-end on an offscreen context of its own. Cameras sit at
// z = -10 looking along +z, so a quad at z = 0 faces them; kUnitsHigh world units fill the
// screen's height there.
class GlScene {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    explicit GlScene(GlApi api = GlApi::DesktopCore) : previousWidth_(Screen::width()), previousHeight_(Screen::height()) {
        Screen::SetSize(kWidth, kHeight);
        auto made = MakeOffscreenGlRenderBackend(api, error_);
        backend_ = made.get();
        if (made != nullptr) world.Service<RenderSystem>().SetBackend(std::move(made));
    }
    ~GlScene() { Screen::SetSize(previousWidth_, previousHeight_); }

    bool ready() const { return backend_ != nullptr; }
    const std::string& error() const { return error_; }
    GlRenderBackend& backend() const { return *backend_; }

    Camera* AddCamera(const std::string& name, float depth, Color background,
                      CameraClearFlags clear = CameraClearFlags::SolidColor) {
        auto* camera = world.CreateGameObject(name)->AddComponent<Camera>();
        camera->depth = depth;
        camera->backgroundColor = background;
        camera->clearFlags = clear;
        camera->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
        return camera;
    }

    GameObject* AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        Vec3 position = Vec3(0.0f)) {
        GameObject* object = world.CreateGameObject(name);
        object->transform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return object;
    }

    GameObject* AddQuad(const std::string& name, Vec2 size, std::shared_ptr<Material> material,
                        Vec3 position = Vec3(0.0f)) {
        return AddMesh(name, MeshBuilders::Quad(size.x, size.y), std::move(material), position);
    }

    // Steps one frame and reads the screen it drew.
    std::shared_ptr<Texture> Frame() {
        world.Step();
        return world.Service<RenderSystem>().CaptureScreenshotAsTexture();
    }

    World world;

private:
    int previousWidth_;
    int previousHeight_;
    std::string error_;
    GlRenderBackend* backend_ = nullptr;
};

inline constexpr Color32 kRed32{255, 0, 0, 255};
inline constexpr Color32 kGreen32{0, 255, 0, 255};
inline constexpr Color32 kBlue32{0, 0, 255, 255};
inline constexpr Color32 kWhite32{255, 255, 255, 255};

inline void PrintTo(const Color32& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

inline std::shared_ptr<Material> MakeMaterial(ShaderKind shader, Color color) {
    auto material = std::make_shared<Material>("test", shader);
    material->SetColor(color);
    return material;
}

// The pixel at (x, y) from the top-left corner, as people read a screenshot.
inline Color32 PixelAt(const Texture& image, int x, int y) { return image.GetPixel(x, y); }

// The pixel under a world point, as the main camera of the scene sees it.
inline Color32 PixelUnder(const Texture& image, const Camera& camera, Vec3 world) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    return image.GetPixel(static_cast<int>(screen.x), image.height() - 1 - static_cast<int>(screen.y));
}

}  // namespace kivo

#define KIVO_REQUIRE_GL(scene) \
    if (!(scene).ready()) GTEST_SKIP() << "No offscreen OpenGL on this machine: " << (scene).error()
