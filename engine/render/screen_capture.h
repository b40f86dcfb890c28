#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace kivo {

// The current world's screen, as its render back-end draws it.
namespace ScreenCapture {
// Writes the screen as a PNG file once the current frame has been drawn, replacing the file;
// a failure is logged and leaves no file.
void CaptureScreenshot(std::string path);
// The screen as last drawn: a screen-sized RGBA texture, rows from the top.
std::shared_ptr<Texture> CaptureScreenshotAsTexture();
}  // namespace ScreenCapture

}  // namespace kivo
