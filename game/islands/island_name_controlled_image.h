#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace kivo {

struct IslandNamesAndImageRelation {
    std::shared_ptr<Sprite> sprite;
    std::vector<std::string> islandNames;
};

// Dresses a picture of the island scene for the island shown: the image on this object takes
// the sprite of the first relation that names the island; a sprite more than 333 pixels high
// is a tall picture, shown in a rectangle of size (0, 405). No relation: the image keeps its
// own sprite.
class IslandNameControlledImage : public Behaviour {
public:
    static constexpr float kTallSpriteHeight = 333.0f;
    static constexpr float kTallRectHeight = 405.0f;

    std::shared_ptr<Sprite> defaultSprite;  // not read: the image's own sprite is the default
    std::vector<IslandNamesAndImageRelation> islandNamesAndRelatedImages;

protected:
    void Start() override;
};

}  // namespace kivo
