#pragma once

#include "engine/core/component.h"

namespace kivo {

class Image;
class RectTransform;

// The bar on the loading screen that fills as a part of the content arrives: on a page, an
// island's pictures and sounds the first time it is opened. It shows only over the loading
// screen's background, fading with it, and only while something is being fetched; without
// words, so a child reads it as the wait filling up.
class ContentDownloadBar : public Behaviour {
public:
    Ref<Image> loadingBackground;
    Ref<Image> track;  // the bar itself; the fill is inside it
    Ref<Image> fill;

protected:
    void Update() override;
};

}  // namespace kivo
