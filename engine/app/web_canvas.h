#pragma once

#include <memory>
#include <string>

namespace kivo {

// The page's canvas (#canvas) with a WebGL 2 context, current on the main thread. Its
// drawable follows the size the page lays the canvas out at, times the device's pixel ratio.
class WebCanvas {
public:
    // None, with the reason in error, when the browser gives no WebGL 2.
    static std::unique_ptr<WebCanvas> Open(std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Takes the laid-out size again after a resize or a rotation.
    void Fit();

    double cssWidth() const { return cssWidth_; }  // in CSS pixels
    double cssHeight() const { return cssHeight_; }
    int drawableWidth() const { return drawableWidth_; }  // in pixels
    int drawableHeight() const { return drawableHeight_; }

private:
    explicit WebCanvas(int context) : context_(context) {}

    int context_;
    double cssWidth_ = 1.0;
    double cssHeight_ = 1.0;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
};

}  // namespace kivo
