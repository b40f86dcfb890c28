/*
 * Builds a sprite atlas from a JSON index and the image it names, with the sprites sharing one
 * texture. The index's own fields are checked before the image is read, and the image is decoded
 * before the sprite entries are looked at, because each rectangle is checked against the decoded
 * size. An entry passes CheckEntry before MakeSprite reads it without further checks. The first
 * problem found ends the work with a failure that carries the atlas tag, so a partly filled atlas
 * is not returned.
 */
#include "engine/render/sprite_atlas_decoder.h"

#include <set>

#include <nlohmann/json.hpp>

namespace kivo {
namespace {

using Json = nlohmann::json;
using AtlasResult = Result<std::shared_ptr<SpriteAtlas>>;

// Goes by how the number is written: 64 passes, while 64.0 is parsed as a float and refused.
bool IsWholeNumber(const Json& value) { return value.is_number_integer() || value.is_number_unsigned(); }

// The problem with one sprite entry, or empty when it is sound.
std::string CheckEntry(const Json& entry, int imageWidth, int imageHeight) {
    if (!entry.is_object()) return "is not an object";
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) return "has no name";
    for (const char* field : {"x", "y", "width", "height"}) {
        const auto value = entry.find(field);
        if (value == entry.end() || !IsWholeNumber(*value)) return std::string("has no whole number \"") + field + "\"";
    }
    const long long x = entry["x"].get<long long>();
    const long long y = entry["y"].get<long long>();
    const long long width = entry["width"].get<long long>();
    const long long height = entry["height"].get<long long>();
    // The size is compared with the room left instead of adding x and width, so huge values cannot
    // overflow. In an image 64 wide, x = 40 leaves 24: a width of 24 passes and 25 fails. An
    // unsigned number too big for long long has turned negative by now and is refused as well.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > imageWidth || y > imageHeight || width > imageWidth - x ||
        height > imageHeight - y) {
        return "has a rectangle outside the " + std::to_string(imageWidth) + "x" + std::to_string(imageHeight) +
               " image";
    }
    if (const auto pivot = entry.find("pivot"); pivot != entry.end()) {
        if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() || !(*pivot)[1].is_number()) {
            return "has a pivot that is not two numbers";
        }
    }
    return {};
}

// Needs an entry that CheckEntry has passed: operator[] on a const Json must not be given a
// missing key. Without a pivot the sprite turns about its centre.
std::shared_ptr<Sprite> MakeSprite(const Json& entry, const std::shared_ptr<SpriteTexture>& texture,
                                   float pixelsPerUnit) {
    Vec2 pivot(0.5f);
    if (const auto found = entry.find("pivot"); found != entry.end()) {
        pivot = Vec2((*found)[0].get<float>(), (*found)[1].get<float>());
    }
    const SpriteRect rect{entry["x"].get<float>(), entry["y"].get<float>(), entry["width"].get<float>(),
                          entry["height"].get<float>()};
    return std::make_shared<Sprite>(entry["name"].get<std::string>(), texture, rect, pivot, pixelsPerUnit);
}

}  // namespace

AtlasResult DecodeSpriteAtlas(const std::string& tag, std::string_view indexJson, const ReadRelatedFile& readFile) {
    const std::string context = "Sprite atlas \"" + tag + "\": ";
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const Json index = Json::parse(indexJson, nullptr, false);
    if (index.is_discarded() || !index.is_object())
        return AtlasResult::Failure(context + "the index is not a JSON object");

    const auto image = index.find("image");
    if (image == index.end() || !image->is_string() || image->get<std::string>().empty()) {
        return AtlasResult::Failure(context + "the index names no image");
    }
    float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    if (const auto found = index.find("pixelsPerUnit"); found != index.end()) {
        if (!found->is_number() || found->get<double>() <= 0.0) {
            return AtlasResult::Failure(context + "pixelsPerUnit is not a positive number");
        }
        pixelsPerUnit = found->get<float>();
    }
    const auto entries = index.find("sprites");
    if (entries == index.end() || !entries->is_array())
        return AtlasResult::Failure(context + "the index has no sprite list");

    const Result<std::vector<std::uint8_t>> bytes = readFile(image->get<std::string>());
    if (!bytes.Ok()) return AtlasResult::Failure(context + bytes.error);
    Result<RgbaImage> pixels = DecodePng(bytes.value);
    if (!pixels.Ok()) return AtlasResult::Failure(context + pixels.error);
    const int width = pixels.value.width;
    const int height = pixels.value.height;
    // The pixels are moved out here, which is why width and height were copied first.
    auto texture = std::make_shared<SpriteTexture>(tag, std::move(pixels.value));

    std::vector<std::shared_ptr<Sprite>> sprites;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const Json& entry = (*entries)[i];
        const std::string problem = CheckEntry(entry, width, height);
        if (!problem.empty()) return AtlasResult::Failure(context + "sprite " + std::to_string(i) + " " + problem);
        sprites.push_back(MakeSprite(entry, texture, pixelsPerUnit));
        // The atlas keeps its sprites in a map by name, so of two with the same name just one
        // could be found; the index is refused instead.
        if (!names.insert(sprites.back()->name()).second) {
            return AtlasResult::Failure(context + "two sprites are named \"" + sprites.back()->name() + "\"");
        }
    }
    return AtlasResult::Success(std::make_shared<SpriteAtlas>(tag, std::move(texture), std::move(sprites)));
}

}  // namespace kivo
