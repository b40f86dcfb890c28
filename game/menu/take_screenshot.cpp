#include "game/menu/take_screenshot.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/busy_indicator.h"
#include "engine/device/photo_album.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/math/color.h"
#include "engine/render/screen_capture.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/audio_manager.h"
#include "game/builder/extend_listener.h"
#include "game/menu/photo_kept_cue.h"

namespace kivo {

void TakeScreenshot::Start() {
    photoPath = PersistentDataPath() + "/Photo/";
    if (!DirectoryExists(photoPath)) {
        const Status created = CreateDirectory(photoPath);
        if (!created.Ok()) Log::Error("Failed to create the photo folder. Reason: " + created.error);
    }
    if (flash) flash->gameObject().SetActive(false);
}

void TakeScreenshot::DoTakeScreenshot() {
    if (takingPhoto_) return;
    if (ExtendListener* extensions = ExtendListener::Instance()) extensions->Close();
    StartCoroutine(DoScreenshot());
}

Routine TakeScreenshot::DoScreenshot() {
    takingPhoto_ = true;
    ShowControls(false);
    // An old file left in place would pass for the new capture, and the album would get the
    // last photo again.
    if (FileExists(PhotoFile())) {
        const Status deleted = DeleteFile(PhotoFile());
        if (!deleted.Ok()) {
            Log::Error("Failed to delete the last photo. Reason: " + deleted.error);
            Finish();
            co_return;
        }
        co_await EndOfFrame();
    }

    if (flash) {
        flash->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
        flash->gameObject().SetActive(true);
        TweenAlpha(*flash, 1.0f, kFlashSeconds).SetEase(Ease::InOutCubic).SetLoops(2, LoopType::PingPong);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXphoto();
    co_await Seconds(2.0 * kFlashSeconds);
    if (flash) flash->gameObject().SetActive(false);

    const std::shared_ptr<const ScreenCaptureOutcome> capture = ScreenCapture::CaptureScreenshot(PhotoFile());
    // The capture is drawn with this frame; the spinner, drawn over everything, starts after it
    // so that it is not in the photo.
    co_await EndOfFrame();
    BusyIndicator::Start();
    // The capture is written once the frame is drawn. A write that failed (a full disk, a
    // read-only folder) has said so and ends the wait at once; a file that never appears for
    // another reason must not leave the spinner and hidden controls for ever.
    const double giveUpAt = Time::timeAsDouble() + kCaptureTimeoutSeconds;
    const std::string file = PhotoFile();
    // A named awaiter: g++ 12 frees the captures of an awaited temporary twice.
    Until settled([file, capture, giveUpAt] {
        return FileExists(file) || (capture->tried && !capture->error.empty()) || Time::timeAsDouble() >= giveUpAt;
    });
    co_await settled;
    if (!FileExists(file)) {
        if (capture->error.empty()) {
            Log::Error("The photo " + file + " did not appear within 5 s; nothing was saved to the album");
        } else {
            Log::Error("The photo could not be written; nothing was saved to the album");
        }
        Finish();
        co_return;
    }
    co_await EndOfFrame();
    Invoke(kAlbumDelaySeconds, [this] { SaveToAlbum(); });
}

void TakeScreenshot::SaveToAlbum() {
    // The album logs its own failures; the game goes on either way.
    const bool kept = FileExists(PhotoFile()) && PhotoAlbum::SaveImage(PhotoFile(), kAlbum, fileName).Ok();
    Finish();
    if (kept && keptCue) keptCue->Show(PhotoFile());
}

void TakeScreenshot::Finish() {
    BusyIndicator::Stop();
    ShowControls(true);
    takingPhoto_ = false;
}

void TakeScreenshot::ShowControls(bool shown) {
    for (const Ref<GameObject>& control : excludedUI) SetActiveIfAlive(control, shown);
}

}  // namespace kivo
