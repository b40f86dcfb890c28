/*
 * Ties the page's canvas to a WebGL context and keeps its pixel size in step with the page layout.
 * Open makes the context first and then runs Fit once, so a returned canvas already has measured
 * sizes; later layout changes need another Fit.
 */
#include "engine/app/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/render/gl/webgl_context.h"

namespace kivo {
namespace {

constexpr const char* kCanvas = "#canvas";

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Open(std::string& error) {
    const int context = CreateCanvasWebGl2Context(error);
    if (context == 0) return nullptr;
    auto canvas = std::unique_ptr<WebCanvas>(new WebCanvas(context));
    canvas->Fit();
    return canvas;
}

WebCanvas::~WebCanvas() { emscripten_webgl_destroy_context(context_); }

void WebCanvas::Fit() {
    emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
    cssWidth_ = std::max(cssWidth_, 1.0);
    cssHeight_ = std::max(cssHeight_, 1.0);
    const double ratio = emscripten_get_device_pixel_ratio();
    // At ratio 1.5 a canvas 101 CSS pixels wide gets lround(151.5) = 152 pixels. The floor of 1
    // keeps a collapsed canvas from a zero-sized drawable.
    drawableWidth_ = std::max(static_cast<int>(std::lround(cssWidth_ * ratio)), 1);
    drawableHeight_ = std::max(static_cast<int>(std::lround(cssHeight_ * ratio)), 1);
    emscripten_set_canvas_element_size(kCanvas, drawableWidth_, drawableHeight_);
}

}  // namespace kivo
