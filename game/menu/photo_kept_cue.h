#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kivo {

class Image;

// Shows without words that a photo was kept: a thumbnail of the photo shrinks from the middle of
// the screen into the album icon in the bottom-left corner, which pops up, gulps it and goes.
// The scene builder sets the images: the thumbnail (a white frame) and the album hidden under a
// full-screen rectangle, the thumbnail's anchors and pivot at its centre, and the picture inside
// the frame.
class PhotoKeptCue : public Behaviour {
public:
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kFlySeconds = 0.7f;
    static constexpr float kGulpSeconds = 0.15f;
    static constexpr float kStaySeconds = 0.8f;
    static constexpr float kFadeSeconds = 0.4f;
    // From the start of the flight to the album gone.
    static constexpr float kTotalSeconds = kPopSeconds + kFlySeconds + 2 * kGulpSeconds + kStaySeconds + kFadeSeconds;

    Ref<Image> thumbnail;
    Ref<Image> picture;
    Ref<Image> album;

    // Plays the cue with the photo in that PNG file; a file that cannot be read is logged and
    // shows nothing.
    void Show(const std::string& photoFile);

private:
    void FlyIntoAlbum();
    // The album swallows the photo, stays a moment and fades.
    void Gulp();
};

}  // namespace kivo
