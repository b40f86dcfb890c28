#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kivo {

class Image;
class Sprite;

// A menu image with a snowy variant: in winter (activeSeason, decided by the main menu) the
// image shows snowMenuSprite in place of its own sprite. The scene builder sets both fields.
class SeasonControllerMenu : public Behaviour {
public:
    std::shared_ptr<Sprite> snowMenuSprite;
    Ref<Image> menuImage;

protected:
    void Start() override;
};

}  // namespace kivo
