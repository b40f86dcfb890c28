/*
 * Forwards both kinds of screen capture to the render system of whichever world is current at the
 * call, and keeps no state itself.
 */
#include "engine/render/screen_capture.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace kivo::ScreenCapture {

std::shared_ptr<const ScreenCaptureOutcome> CaptureScreenshot(std::string path) {
    return World::Current().Service<RenderSystem>().CaptureScreenshot(std::move(path));
}

std::shared_ptr<Texture> CaptureScreenshotAsTexture() {
    return World::Current().Service<RenderSystem>().CaptureScreenshotAsTexture();
}

}  // namespace kivo::ScreenCapture
