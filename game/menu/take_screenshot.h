#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace kivo {

class GameObject;
class Image;
class PhotoKeptCue;

// The photo of an inspected piece: hides the controls, flashes the screen white with the camera
// sound, captures the screen into "Photo/photo.png" in the data folder (each photo replaces the
// last there) and copies it into the album "KIVO" of the user's pictures folder, where a photo
// never replaces an earlier one, and shows it flying into the album. The photo button's click calls DoTakeScreenshot. The scene
// builder sets excludedUI and flash.
class TakeScreenshot : public Behaviour {
public:
    static constexpr const char* kAlbum = "KIVO";
    static constexpr float kFlashSeconds = 0.25f;
    static constexpr float kAlbumDelaySeconds = 0.25f;
    // A capture whose file has not appeared by then is given up.
    static constexpr float kCaptureTimeoutSeconds = 5.0f;

    // Hidden while the photo is taken: the controls, the photo button among them.
    std::vector<Ref<GameObject>> excludedUI;
    // A full-screen white image, the camera flash.
    Ref<Image> flash;
    // Played once a photo is in the album.
    Ref<PhotoKeptCue> keptCue;
    // The data folder + "/Photo/", set at start.
    std::string photoPath;
    std::string fileName = "photo.png";

    // Takes a photo, unless one is being taken.
    void DoTakeScreenshot();
    Routine DoScreenshot();
    // Copies the captured file to the album, then gives the controls back.
    void SaveToAlbum();
    std::string PhotoFile() const { return photoPath + fileName; }
    bool IsTakingPhoto() const { return takingPhoto_; }

protected:
    void Start() override;

private:
    void ShowControls(bool shown);
    // The end of a photo, saved or not: indicator off, controls back.
    void Finish();

    bool takingPhoto_ = false;
};

}  // namespace kivo
