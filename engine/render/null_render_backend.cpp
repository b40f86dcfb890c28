/*
 * Remembers one colour instead of a screen picture: BeginFrame resets it to black, DrawCamera
 * replaces it when a pass clears to a solid colour, and ReadScreen fills the image with it.
 */
#include "engine/render/null_render_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/device/screen.h"
#include "engine/render/render_texture.h"

namespace kivo {
namespace {

// Clamped before scaling, so 1.5 gives 255 and −0.2 gives 0; 0.5 scales to 127.5, which lround
// takes up to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

Color32 ToColor32(const Color& color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

}  // namespace

// Taken from Screen so that ReadScreen has a size even before the first BeginFrame.
NullRenderBackend::NullRenderBackend() : width_(Screen::width()), height_(Screen::height()) {}

// A frame starts black, as a freshly cleared window would show it.
void NullRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    screenColor_ = Color32{0, 0, 0, 255};
}

void NullRenderBackend::DrawCamera(const CameraPass& pass) {
    if (pass.clearFlags != CameraClearFlags::SolidColor) return;
    const Color32 color = ToColor32(pass.backgroundColor);
    if (pass.target == nullptr) {
        screenColor_ = color;
        return;
    }
    std::fill(pass.target->pixels().begin(), pass.target->pixels().end(), color);
    pass.target->MarkChanged();
}

void NullRenderBackend::ReadScreen(Texture& image) {
    if (image.width() != width_ || image.height() != height_) image.Resize(width_, height_);
    std::fill(image.pixels().begin(), image.pixels().end(), screenColor_);
    image.MarkChanged();
}

}  // namespace kivo
