// fuzz-libs: engine_render
// The atlas index reader on arbitrary text, over a small valid image: it accepts or refuses, and
// every sprite it gives lies inside the image.
#include <cstdlib>
#include <string_view>

#include "engine/render/sprite_atlas_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kivo;
    static const std::vector<std::uint8_t> image = EncodePng(16, 8, std::vector<Color32>(128)).value;
    const ReadRelatedFile read = [](const std::string&) { return Result<std::vector<std::uint8_t>>::Success(image); };
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const auto decoded = DecodeSpriteAtlas("Fuzz", json, read);
    if (!decoded.Ok()) return 0;
    for (const char* name : {"a", "b", "sprite"}) {
        const auto sprite = decoded.value->GetSprite(name);
        if (sprite == nullptr) continue;
        const SpriteRect& r = sprite->rect();
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > 16 || r.y + r.height > 8)
            std::abort();
    }
    return 0;
}
