/*
 * Maps each shader kind to its default place in the draw order and to a printable name.
 */
#include "engine/render/shader.h"

namespace kivo {

int DefaultRenderQueue(ShaderKind kind) {
    return kind == ShaderKind::Transparent || kind == ShaderKind::Additive ? kTransparentQueue : kOpaqueQueue;
}

const char* ShaderName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit: return "Lit";
        case ShaderKind::Unlit: return "Unlit";
        case ShaderKind::Transparent: return "Transparent";
        case ShaderKind::Additive: return "Additive";
        case ShaderKind::Fluorescent: return "Fluorescent";
    }
    // Reached only when the value matches no enumerator, for example after a cast from an integer.
    return "Unknown";
}

}  // namespace kivo
