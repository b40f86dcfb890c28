#pragma once

namespace kivo {

// Until a renderer is plugged in, a window shows the main camera's clear colour: clears the
// current context's default framebuffer of that size to it (black without a main camera).
void ClearToMainCamera(int width, int height);

}  // namespace kivo
