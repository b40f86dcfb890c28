#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace kivo {

// A screen capture to a file: tried once the frame it was asked in is drawn; error says why a
// tried capture was not written.
struct ScreenCaptureOutcome {
    bool tried = false;
    std::string error;
};

// The current world's screen, as its render back-end draws it.
namespace ScreenCapture {
// Writes the screen as a PNG file once the current frame has been drawn, replacing the file;
// a failure is logged and leaves no file. The outcome tells when the write has been tried
// and how it went, so a waiter need not wait for a file that will never come.
std::shared_ptr<const ScreenCaptureOutcome> CaptureScreenshot(std::string path);
// The screen as last drawn: a screen-sized RGBA texture, rows from the top.
std::shared_ptr<Texture> CaptureScreenshotAsTexture();
}  // namespace ScreenCapture

}  // namespace kivo
