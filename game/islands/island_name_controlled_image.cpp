/*
 * Chooses the sprite once, at Start, from the island name held at that moment; a later change of
 * island does not update the picture.
 */
#include "game/islands/island_name_controlled_image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/public_static_vars.h"

namespace kivo {

void IslandNameControlledImage::Start() {
    const auto names = [](const IslandNamesAndImageRelation& relation) {
        return std::ranges::find(relation.islandNames, PublicStaticVars::island) != relation.islandNames.end();
    };
    const auto match = std::ranges::find_if(islandNamesAndRelatedImages, names);
    Image* image = gameObject().GetComponent<Image>();
    if (match == islandNamesAndRelatedImages.end() || image == nullptr) return;
    // A matching relation without a sprite still replaces the image's own sprite, but leaves the
    // size alone.
    image->SetSprite(match->sprite);
    if (match->sprite != nullptr && match->sprite->rect().height > kTallSpriteHeight) {
        image->rectTransform()->SetSizeDelta({0.0f, kTallRectHeight});
    }
}

}  // namespace kivo
