#pragma once

#include <string>

namespace kivo {

// A WebGL 2 context on the page's canvas (#canvas) without depth, samples or alpha of its
// own, as the renderer draws into buffers of its own; current once made. 0, with the reason
// in error, when the browser gives none.
int CreateCanvasWebGl2Context(std::string& error);

}  // namespace kivo
