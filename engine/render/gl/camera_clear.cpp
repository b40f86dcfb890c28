/*
 * Fills the bound framebuffer with the main camera's background colour, or opaque black without
 * such a camera or with other clear flags, and clears depth too.
 */
#include "engine/render/gl/camera_clear.h"

#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"

namespace kivo {

void ClearToMainCamera(int width, int height) {
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    if (const Camera* camera = Camera::main(); camera != nullptr && camera->clearFlags == CameraClearFlags::SolidColor) {
        color = camera->backgroundColor;
    }
    glViewport(0, 0, width, height);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace kivo
