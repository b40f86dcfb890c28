/*
 * Runs a chain of three stages, each started by the completion callback of a tween in the one
 * before: Show pops up the album, FlyIntoAlbum shrinks the frame onto it, and Gulp hides the frame
 * and fades the album. The callbacks test their Ref and each stage checks its images again, as
 * either may be gone by then.
 */
#include "game/menu/photo_kept_cue.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/png.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace kivo {
namespace {

// The photo starts at this share of the screen and ends this wide on the album's page.
constexpr float kStartShare = 0.7f;
constexpr float kEndWidth = 56.0f;

}  // namespace

void PhotoKeptCue::Show(const std::string& photoFile) {
    if (!thumbnail || !picture || !album) return;
    Result<RgbaImage> photo = ReadPngFile(photoFile);
    if (!photo.Ok()) {
        Log::Error("The kept photo cannot be shown: " + photo.error);
        return;
    }
    const auto width = static_cast<float>(photo.value.width);
    const auto height = static_cast<float>(photo.value.height);
    auto texture = std::make_shared<SpriteTexture>("KeptPhoto", std::move(photo.value));
    picture->SetSprite(std::make_shared<Sprite>("KeptPhoto", texture, SpriteRect{0.0f, 0.0f, width, height}));

    // Cuts off a cue still running, whose pending fade could otherwise hide the album during the
    // new one. A finished fade leaves the alpha at 0, hence the reset.
    Tweens().Kill(&thumbnail->transform());
    Tweens().Kill(&album->transform());
    Tweens().Kill(album.Get());
    album->color.a = 1.0f;
    album->gameObject().SetActive(true);
    album->transform().SetLocalScale(Vec3(0.0f));
    Tweens().Scale(album->transform(), 1.0f, kPopSeconds).SetEase(Ease::OutBack).OnComplete([self = Ref<PhotoKeptCue>(this)] {
        if (self) self->FlyIntoAlbum();
    });

    RectTransform& frame = *thumbnail->rectTransform();
    const Vec2 screen = static_cast<RectTransform*>(frame.parent())->rect().size();
    // The smaller ratio makes the whole photo fit: 2000 by 1000 on a 1000 by 800 screen gives 0.5
    // × 0.7 = 0.35, so 700 by 350.
    const float scale = std::min(screen.x / width, screen.y / height) * kStartShare;
    frame.SetSizeDelta({width * scale, height * scale});
    frame.SetAnchoredPosition(Vec2(0.0f));
    thumbnail->gameObject().SetActive(true);
}

void PhotoKeptCue::FlyIntoAlbum() {
    if (!thumbnail || !album) return;
    RectTransform& frame = *thumbnail->rectTransform();
    const Vec2 start = frame.sizeDelta();
    const Vec2 screen = static_cast<RectTransform*>(frame.parent())->rect().size();
    // The album's centre, from the centre of the screen.
    const Vec2 target = album->rectTransform()->anchoredPosition() - screen * 0.5f;
    TweenAnchoredPosition(frame, target, kFlySeconds).SetEase(Ease::InCubic);
    // One factor for both sides keeps the shape: 700 by 350 ends as 56 by 28. Only this one of the
    // two equally long tweens calls Gulp, which must run once.
    TweenSizeDelta(frame, start * (kEndWidth / start.x), kFlySeconds).SetEase(Ease::InCubic).OnComplete([self = Ref<PhotoKeptCue>(this)] {
        if (self) self->Gulp();
    });
}

void PhotoKeptCue::Gulp() {
    if (!thumbnail || !album) return;
    thumbnail->gameObject().SetActive(false);
    Tweens().Scale(album->transform(), 1.25f, kGulpSeconds).SetEase(Ease::OutQuad).SetLoops(2, LoopType::PingPong);
    // Starts along with the gulp, so the delay spans its two halves and the stay: 2 × 0.15 + 0.8 =
    // 1.1 s.
    TweenAlpha(*album, 0.0f, kFadeSeconds)
        .SetDelay(2 * kGulpSeconds + kStaySeconds)
        .OnComplete([self = Ref<PhotoKeptCue>(this)] {
            if (self && self->album) self->album->gameObject().SetActive(false);
        });
}

}  // namespace kivo
